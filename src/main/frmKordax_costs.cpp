// The main window's "Kimutatás" menu: "Költségek" shows what the vehicle in
// Combo1 cost, from its fuel log and the service log.

#include "costs/costs.h"
#include "costs/frmKoltsegek.h"
#include "controls/messages.h"
#include "main/frmKordax.h"
#include "main/fuellog.h"
#include "storage/folderfiles.h"
#include "storage/recordfile.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

using namespace kx::storage;

void frmKordax::connectCosts()
{
    connect(mnuKoltsegek, &QAction::triggered, this, &frmKordax::mnuKoltsegek_Click);
}

void frmKordax::mnuKoltsegek_Click()
{
    const QString plate = currentPlate();
    const QString notDone = QStringLiteral("Így nincs mit kimutatni...");
    if (plate.isEmpty()) {
        kx::controls::msg::error(this, QStringLiteral("Nincs megadva rendszám!\r\n") + notDone);
        Combo1->setFocus();
        return;
    }
    const std::optional<QString> folder = m_folder.vehicleFolder(plate);
    if (!folder || !QFileInfo(*folder).isDir()) {
        kx::controls::msg::error(this, QStringLiteral("Nincs felvéve ilyen rendszámú jármű: %1!\r\n").arg(plate) + notDone);
        Combo1->setFocus();
        return;
    }
    // Both files are read whole and closed before the window opens.
    const kx::costs::Report report = kx::costs::build(kx::main::fuellog::readLog(*m_folder.vehicleFile(plate, kx::storage::files::Napiadat)),
                                              readAll<SzervizRekord>(m_folder), plate);
    frmKoltsegek window(plate, report, this);
    window.exec();
}
