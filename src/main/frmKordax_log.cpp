// The fuel-log list of the main window: reading it with its filter, the
// summary boxes, the filter panel, the statistics of a clicked entry and the
// per-day figures shown over the summary boxes.

#include "main/frmKordax.h"

#include "common/clock.h"
#include "controls/datepicker.h"
#include "controls/messages.h"
#include "controls/reportlist.h"
#include "controls/eventhook.h"
#include "main/fuellog.h"
#include "storage/folderfiles.h"
#include "storage/recordfile.h"
#include "storage/undo.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

using namespace kx::storage;

void frmKordax::connectFuelLog()
{
    connect(cmd_lista, &QPushButton::clicked, this, &frmKordax::cmd_lista_Click);
    // Picking a plate from the list, not typing one.
    connect(Combo1, &QComboBox::activated, this, &frmKordax::Combo1_Click);
    connect(opSzüröGroup, &QButtonGroup::idClicked, this, &frmKordax::opSzürö_Click);
    connect(cmdSzürés, &QPushButton::clicked, this, &frmKordax::cmdSzürés_Click);
    connect(ListView1, &ReportList::rowClicked, this, &frmKordax::ListView1_ItemClick);

    const std::pair<QLineEdit *, void (frmKordax::*)()> hovered[] = {
        {tx_teljes_ktg, &frmKordax::tx_teljes_ktg_MouseMove},
        {ob_ktg, &frmKordax::ob_ktg_MouseMove},
        {txAlkatreszKoltseg, &frmKordax::txAlkatreszKoltseg_MouseMove},
        {tx_liter, &frmKordax::tx_liter_MouseMove},
        {tx_megtett_km, &frmKordax::tx_megtett_km_MouseMove},
    };
    for (const auto &[box, handler] : hovered) {
        // Pointer movement without a button pressed reaches the box only with tracking on.
        box->setMouseTracking(true);
        kx::controls::onEvent(box, QEvent::MouseMove, [this, handler = handler](QEvent *) { (this->*handler)(); });
    }
}

void frmKordax::endSelection()
{
    // A row number means nothing in a list read anew (perhaps of another
    // vehicle): the selection ends here, until a row of the new list is clicked,
    // and so do the statistics that described the selected entry.
    KijeloltRekord = 0;
    cmd_del->setEnabled(false);
    cmd_modosit->setEnabled(false);
    clearStatistics();
}

void frmKordax::beolvas()
{
    endSelection();
    QList<NapiadatRekord> log;
    listPlate = currentPlate();
    m_keptIdentity = {};
    m_keptBeforeWrite = false;
    if (const std::optional<QString> path = m_folder.vehicleFile(currentPlate(), kx::storage::files::Napiadat)) {
        // Taken before the read: a change while it reads gives the file another identity.
        m_keptIdentity = kx::storage::undo::identityOf(*path);
        log = kx::main::fuellog::readLog(*path);
    }
    // The list makes the texts of the rows it paints from the kept log.
    m_listing = std::make_shared<kx::main::fuellog::Listing>(std::move(log), kx::main::fuellog::Filter(SzuroMod), DTPSzürö->day());
    ListView1->setSource(m_listing);
    setSummary(m_listing->summary());
    // A log that is a FIFO, a device or a folder lists as empty; the user
    // hears of it once, the first time its vehicle is listed.
    if (const std::optional<QString> path = m_folder.vehicleFile(listPlate, kx::storage::files::Napiadat);
        path && !m_toldIrregular.contains(*path) && DataFolder::isIrregular(*path))
        tellIrregular({*path});
}

kx::main::fuellog::Listing *frmKordax::keptListing(const QString &path, qint64 records)
{
    const bool wasKept = std::exchange(m_keptBeforeWrite, false);
    if (!wasKept || !m_listing || listPlate != currentPlate() || m_listing->filter() != kx::main::fuellog::Filter(SzuroMod)
        || m_listing->filterDay() != DTPSzürö->day())
        return nullptr;
    const std::optional<QString> listed = m_folder.vehicleFile(listPlate, kx::storage::files::Napiadat);
    if (!listed || *listed != path || m_listing->log().size() != records)
        return nullptr;
    // The caller makes the kept log follow the write: it is the file as it is now.
    m_keptIdentity = kx::storage::undo::identityOf(path);
    return m_listing.get();
}

void frmKordax::noteBeforeWrite(const QString &path)
{
    m_keptBeforeWrite = keptIsFile(path);
}

bool frmKordax::keptIsFile(const QString &path) const
{
    if (!m_listing)
        return false;
    const std::optional<QString> listed = m_folder.vehicleFile(listPlate, kx::storage::files::Napiadat);
    return listed && *listed == path && kx::storage::undo::identityOf(path).matches(m_keptIdentity);
}

QList<NapiadatRekord> frmKordax::logOf(const QString &path) const
{
    if (keptIsFile(path))
        return m_listing->log();
    return kx::main::fuellog::readLog(path);
}

void frmKordax::showChange(const std::optional<int> &removed, const std::optional<int> &inserted, int changedFirst,
                           int changedLast)
{
    // As after a new read: nothing stays highlighted or selected.
    endSelection();
    ListView1->clearSelection();
    ListView1->setCurrentIndex(QModelIndex());
    if (removed)
        ListView1->sourceRowRemoved(*removed);
    if (inserted)
        ListView1->sourceRowInserted(*inserted);
    ListView1->sourceRowsChanged(changedFirst, changedLast);
    setSummary(m_listing->summary());
}

void frmKordax::setSummary(const kx::main::fuellog::Summary &s)
{
    tx_teljes_ktg->setText(s.total);
    ob_ktg->setText(s.fuel);
    txAlkatreszKoltseg->setText(s.other);
    tx_liter->setText(s.litres);
    tx_megtett_km->setText(s.distance);
    tx_fogyaszt->setText(s.consumption);
}

void frmKordax::cmd_lista_Click()
{
    if (currentPlate().isEmpty()) {
        kx::controls::msg::error(this, QStringLiteral("Nincs megadva rendszám!\r\nÍgy nem listázható..."));
        Combo1->setFocus();
        return;
    }
    FrameSzürö->setVisible(FrameSzürö->isHidden());
}

void frmKordax::Combo1_Click()
{
    cmd_lista_Click();
}

void frmKordax::opSzürö_Click(int index)
{
    SzuroMod = qint16(index);
    DTPSzürö->setEnabled(index != 0);
}

void frmKordax::cmdSzürés_Click()
{
    SzuroMod = qint16(qMax(0, opSzüröGroup->checkedId()));
    FrameSzürö->hide();
    beolvas();
}

void frmKordax::ListView1_ItemClick(int row)
{
    KijeloltRekord = ListView1->text(row, kx::main::fuellog::ColRec).toInt();
    cmd_del->setEnabled(true);
    cmd_modosit->setEnabled(true);
    m_filledDay = QDate();
    // Without a tank size the fields stay as they are.
    if (!selectedEntryStatistics())
        return;
    fillFields();
}

bool frmKordax::selectedEntryStatistics()
{
    QList<NapiadatRekord> log;
    if (const std::optional<QString> path = m_folder.vehicleFile(listPlate, kx::storage::files::Napiadat))
        log = logOf(*path);
    const qint16 tank = kx::main::fuellog::tankSize(readAll<RendszRekord>(m_folder), listPlate);
    const kx::main::fuellog::Statistics st =
        kx::main::fuellog::statistics(log, KijeloltRekord, tank, tx_fogyaszt->text(), kx::common::today());
    if (st.stopped)
        return false;
    const std::pair<QLabel *, const std::optional<QString> *> labels[] = {
        {lbPillAtlag, &st.pillAtlag}, {lbDatum, &st.datum}, {lbKm, &st.km}, {lb_ft_km, &st.ftKm}};
    for (const auto &[label, caption] : labels) {
        if (*caption)
            label->setText(**caption);
    }
    return true;
}

void frmKordax::clearStatistics()
{
    for (QLabel *label : {lbPillAtlag, lbDatum, lbKm, lb_ft_km})
        label->clear();
}

void frmKordax::showPerDay(QLineEdit *box, kx::main::fuellog::PerDay kind)
{
    const int c = ListView1->rowCount();
    const std::optional<QString> tip = kx::main::fuellog::perDayText(kind, c, ListView1->rowValue(1).toDate(),
                                                           ListView1->rowValue(c).toDate(), box->text());
    if (tip)
        box->setToolTip(*tip);
}

void frmKordax::tx_teljes_ktg_MouseMove() { showPerDay(tx_teljes_ktg, kx::main::fuellog::PerDay::Cost); }
void frmKordax::ob_ktg_MouseMove() { showPerDay(ob_ktg, kx::main::fuellog::PerDay::Cost); }
void frmKordax::txAlkatreszKoltseg_MouseMove() { showPerDay(txAlkatreszKoltseg, kx::main::fuellog::PerDay::Cost); }
void frmKordax::tx_liter_MouseMove() { showPerDay(tx_liter, kx::main::fuellog::PerDay::Litres); }
void frmKordax::tx_megtett_km_MouseMove() { showPerDay(tx_megtett_km, kx::main::fuellog::PerDay::Distance); }
