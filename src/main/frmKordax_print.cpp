// The main window's "Ny&omtatás" menu entry: checks that the list has rows and
// a vehicle with a log, then prints it (print/printlist.h).

#include "main/frmKordax.h"

#include "controls/messages.h"
#include "controls/reportlist.h"
#include "main/fuellog.h"
#include "print/printlist.h"
#include "print/printrows.h"
#include "storage/datafolder.h"
#include "storage/recordfile.h"

#include <QAction>

using namespace kx::storage;

void frmKordax::connectPrint()
{
    connect(mnuPrint, &QAction::triggered, this, &frmKordax::mnuPrint_Click);
}

kx::print::LogRows frmKordax::printedRows(const QString &logPath) const
{
    // While the list shows the kept log in its own order, its rows are known
    // without making their texts; a list sorted by a heading goes by its texts.
    // Either way each row prints the record the file holds now: the kept log
    // while the file is still the one it was read from or last written to by
    // this window, the file read anew when anything else may have changed it.
    if (m_listing && ListView1->source() == m_listing.get())
        return kx::print::printRows(m_listing->log(), m_listing->order(),
                                    keptIsFile(logPath) ? m_listing->log() : readAll<NapiadatRekord>(logPath));
    return kx::print::printRows(*ListView1, logPath);
}

void frmKordax::mnuPrint_Click()
{
    if (ListView1->rowCount() == 0) {
        kx::controls::msg::error(this, QStringLiteral("A listamező üres!\r\nÍgy nincs mit nyomtatni..."));
        return;
    }
    // The rows belong to the vehicle the list was read for. Combo1 may show
    // another plate by now (picking one does not read the list again), and
    // its log would fill these rows with another vehicle's records.
    const QString plate = listPlate;
    // A plate that names no folder reaches no log, so there is nothing to print from.
    const std::optional<QString> logPath = dataFolder().vehicleFile(plate, kx::storage::files::Napiadat);
    if (!logPath) {
        kx::controls::msg::error(this, (plate.isEmpty() ? QStringLiteral("Nincs megadva rendszám!")
                                          : QStringLiteral("Hibás rendszám!"))
                             + QStringLiteral("\r\nÍgy nem nyomtatható..."));
        return;
    }

    kx::print::printList(this, [this, path = *logPath] { return printedRows(path); }, plate);
}
