/*
 * Builds a modal dialog with two tabs, one for warnings due at a km reading and one for warnings
 * due on a day, each with its own record file. A list row carries the 1-based number of its
 * record; a click stores that number and the delete handler acts on it. Every write is followed by
 * emptying the list and reading the file again, which also drops the selection. A click on a km
 * warning also copies the record into the entry boxes and estimates its due day from a vehicle
 * log.
 */
#include "warnings/figy.h"

#include "common/clock.h"
#include "common/dates.h"
#include "common/numbers.h"
#include "controls/scaffold.h"
#include "controls/window.h"
#include "controls/datepicker.h"
#include "controls/messages.h"
#include "controls/named.h"
#include "controls/reportlist.h"
#include "storage/folderfiles.h"
#include "storage/recordfile.h"
#include "storage/records.h"
#include "warnings/warnings.h"
#include "storage/undo.h"

#include <QAction>
#include <algorithm>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace kx::storage;
using kx::controls::named;

namespace {

// The four columns both lists share.
void addColumns(ReportList *list)
{
    list->addColumn(QStringLiteral("Dátum"), 1100, ReportList::Align::Left);
    list->addColumn(QStringLiteral("Szöveg"), 4000, ReportList::Align::Left);
    list->addColumn(QStringLiteral("Rendszám"), 1200, ReportList::Align::Center);
    // The record number must stay the fourth column: both click handlers read it back as text from
    // index 3.
    list->addColumn(QStringLiteral("rec"), 1440, ReportList::Align::Right);
    list->widenForDays(0);
}

// Stands in for an empty list. The blank fourth column carries no record number, and the click
// handlers take a number of 0 as nothing selected.
void addPlaceholder(ReportList *list)
{
    list->addRow({QStringLiteral(" "), QStringLiteral("Nincs figyelmeztetés..."), QStringLiteral(" "),
                  QStringLiteral(" ")});
}

const QString NoSelection = QStringLiteral("A listáról nincs kijelőlve\n\ra törölni kívánt sor !");
const QString DeleteTitle = QStringLiteral(" Törlés az adatállományból !");
const QString DeleteQuestion = QStringLiteral("Biztos TÖRÖLHETŐ\n\ra listán kijelölt tétel ?");
const QString RecordTitle = QStringLiteral(" Rögzítés az adatállományban !");
const QString RecordQuestion = QStringLiteral("Biztos JÓK az adatok ?\n\rMehet a rögzítés ");

} // namespace

// The vehicle is held as a function and asked for at the moment of a forecast or a recording. The
// constructor only builds the widgets; the lists stay empty until Form_Load.
figy::figy(const DataFolder &folder, std::function<QString()> vehicleText, QWidget *parent)
    : QDialog(parent), m_folder(folder), m_vehicleText(std::move(vehicleText))
{
    setObjectName(QStringLiteral("figy"));
    setWindowTitle(QStringLiteral("Figyelmeztetés Felvitele"));
    setModal(true);

    auto *menu = new QMenuBar(this);
    mnu_bezar = menu->addAction(QStringLiteral("&Bezár"));
    mnu_bezar->setObjectName(QStringLiteral("mnu_bezar"));
    connect(mnu_bezar, &QAction::triggered, this, &figy::mnu_bezar_Click);

    SSTab1 = named(new QTabWidget, "SSTab1");
    // The order of the two addTab calls fixes the indexes, km 0 and date 1; Form_Load picks the
    // front tab by number.
    SSTab1->addTab(buildKmTab(), QStringLiteral("Kilométer"));
    SSTab1->addTab(buildDateTab(), QStringLiteral("Dátum"));

    auto *v = new QVBoxLayout(this);
    v->setMenuBar(menu);
    v->addWidget(SSTab1);

    // Enter in a box presses no button: two stray Enters would record a warning.
    kx::controls::noDefaultButtons(this);
}

// The widgets are created without a parent. The grid hands them to the tab as they are added, and
// addTab then hands the tab to SSTab1, so nothing here needs deleting by hand.
QWidget *figy::buildKmTab()
{
    tx_szoveg = named(new QLineEdit, "tx_szoveg");
    tx_km_allas = named(new QLineEdit, "tx_km_allas");
    tx_km_mulva = named(new QLineEdit, "tx_km_mulva");
    tx_atlag_km = named(new QLineEdit, "tx_atlag_km");
    Label3 = named(new QLabel(QStringLiteral("Volt az ideje!!!")), "Label3");
    Label3->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    Label3->hide();
    lb_varh_datum = named(new QLabel, "lb_varh_datum");
    // Yellow text needs a dark ground to be read.
    lb_varh_datum->setStyleSheet(
        QStringLiteral("color: yellow; background-color: #000080; font-weight: bold; padding: 2px;"));
    lb_varh_datum->setMinimumWidth(110);
    label2 = named(new QLabel, "label2");
    label2->setMinimumWidth(90);
    cmd_rogzit = named(new QPushButton(QStringLiteral("&Rögzítés")), "cmd_rogzit");
    cmd_del = named(new QPushButton(QStringLiteral("&Törlés")), "cmd_del");
    // Stays off until a row with a record number is clicked; BeolvasFigyel turns it off again on
    // each reading.
    cmd_del->setEnabled(false);
    ListView1 = named(new ReportList, "ListView1");
    addColumns(ListView1);

    connect(cmd_rogzit, &QPushButton::clicked, this, &figy::cmd_rogzit_Click);
    connect(cmd_del, &QPushButton::clicked, this, &figy::cmd_del_Click);
    connect(ListView1, &ReportList::rowClicked, this, &figy::ListView1_ItemClick);
    connect(ListView1, &ReportList::headingClicked, this, &figy::ListView1_ColumnClick);

    auto *tab = new QWidget;
    auto *g = new QGridLayout(tab);
    g->addWidget(new QLabel(QStringLiteral("Mire figyelmeztessen:")), 0, 0);
    g->addWidget(tx_szoveg, 0, 1, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Km. óra állása:")), 1, 0);
    g->addWidget(tx_km_allas, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Hány km. után:")), 1, 2);
    g->addWidget(tx_km_mulva, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Napi átlag km:")), 2, 0);
    g->addWidget(tx_atlag_km, 2, 1);
    g->addWidget(Label3, 2, 2, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Várható dátum:")), 3, 0);
    g->addWidget(lb_varh_datum, 3, 1);
    g->addWidget(label2, 3, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmd_rogzit);
    buttons->addWidget(cmd_del);
    g->addLayout(buttons, 4, 0, 1, 5);
    g->addWidget(ListView1, 5, 0, 1, 5);
    // The empty part of column 4 takes the spare width and row 5, the list, the spare height, so
    // the boxes keep their size when the window grows.
    g->setColumnStretch(4, 1);
    g->setRowStretch(5, 1);
    return tab;
}

QWidget *figy::buildDateTab()
{
    txtMire = named(new QLineEdit, "txtMire");
    DTPMikor = named(new DatePicker, "DTPMikor");
    cmdRogzit2 = named(new QPushButton(QStringLiteral("&Rögzítés")), "cmdRogzit2");
    cmdDel2 = named(new QPushButton(QStringLiteral("&Törlés")), "cmdDel2");
    cmdDel2->setEnabled(false);
    ListView2 = named(new ReportList, "ListView2");
    addColumns(ListView2);

    connect(cmdRogzit2, &QPushButton::clicked, this, &figy::cmdRogzit2_Click);
    connect(cmdDel2, &QPushButton::clicked, this, &figy::cmdDel2_Click);
    connect(ListView2, &ReportList::rowClicked, this, &figy::ListView2_ItemClick);
    connect(ListView2, &ReportList::headingClicked, this, &figy::ListView2_ColumnClick);

    auto *tab = new QWidget;
    auto *g = new QGridLayout(tab);
    g->addWidget(new QLabel(QStringLiteral("Mire figyelmeztessen:")), 0, 0);
    g->addWidget(txtMire, 0, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Mikor figyelmeztessen:")), 1, 0);
    g->addWidget(DTPMikor, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdRogzit2);
    buttons->addWidget(cmdDel2);
    g->addLayout(buttons, 2, 0, 1, 3);
    g->addWidget(ListView2, 3, 0, 1, 3);
    g->setColumnStretch(2, 1);
    g->setRowStretch(3, 1);
    return tab;
}

// Meant to run once on a new window: the two reading methods add rows without clearing, so a
// second call would list the warnings twice.
void figy::Form_Load()
{
    SSTab1->setCurrentIndex(1); // "Dátum" in front
    DTPMikor->setValue(kx::common::today());
    BeolvasFigyel();
    BeolvasFigyDatum();
    resize(kx::controls::twipsToPixelsX(9400, this), kx::controls::twipsToPixelsY(6600, this));
    kx::controls::centerOnScreen(this);
}

// Adds a row for each used record of the km file. It does not empty the list, so a caller that
// refreshes must call clearRows first.
void figy::BeolvasFigyel()
{
    // A list read anew ends the selection.
    KijeloltRekord = 0;
    cmd_del->setEnabled(false);
    const auto records = readAll<FigyelRekord>(m_folder);
    int added = 0;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const FigyelRekord &r = records.at(i);
        // Free slots are skipped but still counted by i. With slot 1 used, 2 free and 3 used, the
        // rows show records 1 and 3, which are their true places in the file.
        if (r.isFree())
            continue;
        // The first column is the day of recording here; the date list shows the due day in the
        // same place.
        ListView1->addRow({r.Beirva, r.Szoveg, r.Rendszam, QString::number(i + 1)});
        ++added;
    }
    // Counts the rows added, not the records, so a file made up of free slots also gets the
    // placeholder.
    if (added == 0)
        addPlaceholder(ListView1);
}

// The date counterpart of BeolvasFigyel, with the same need for an emptied list before a refresh.
void figy::BeolvasFigyDatum()
{
    KijeloltDatumRekord = 0;
    cmdDel2->setEnabled(false);
    const auto records = readAll<FigyDatumRekord>(m_folder);
    int added = 0;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const FigyDatumRekord &r = records.at(i);
        // In this file a record with a blank text counts as no warning. It is left out, yet i
        // still counts it, so the numbers of the later rows stay right.
        if (r.Szoveg.trimmed().isEmpty())
            continue;
        ListView2->addRow({kx::common::shortDateText(kx::common::dateFromValue(r.Mikor)), r.Szoveg, r.Rendszam,
                           QString::number(i + 1)});
        ++added;
    }
    if (added == 0)
        addPlaceholder(ListView2);
}

void figy::ListView1_ItemClick(int row)
{
    // Hidden before anything else, because forecast can return early and only ever shows this
    // label; otherwise the mark of the previously clicked warning would remain.
    Label3->hide();
    // The number comes from the row's text, not from the row's position: after sorting, record 7
    // may well stand in row 0.
    KijeloltRekord = qint32(kx::common::leadingNumber(ListView1->text(row, 3)));
    // The placeholder row ends here, before the delete button is enabled and before a record 0
    // would be read.
    if (KijeloltRekord == 0)
        return;
    cmd_del->setEnabled(true);
    FigyelRekord r;
    {
        // The inner block limits the life of the file object, so it is gone before forecast opens
        // the log.
        RecordFile f = openFile<FigyelRekord>(m_folder);
        r = f.read<FigyelRekord>(KijeloltRekord);
    }
    tx_szoveg->setText(r.Szoveg);
    tx_km_allas->setText(kx::warnings::kmText(r.KmAllas));
    tx_km_mulva->setText(kx::warnings::kmText(r.KmMulva));
    forecast();
}

// When the clicked warning falls due, judged by the daily distance in the log
// of the main window's vehicle, whatever vehicle the warning belongs to.
void figy::forecast()
{
    // No log file for the vehicle means no forecast; the boxes filled by the click stay as they
    // are.
    const auto path = m_folder.vehicleFile(m_vehicleText().trimmed(), kx::storage::files::Napiadat);
    if (!path)
        return;
    kx::warnings::LogPoint start;
    std::optional<kx::warnings::LogPoint> latest;
    {
        RecordFile log = openLog(*path);
        // The distance counts from entry 2; a log of one entry has no starting point.
        if (log.wholeCount() < 2)
            return;
        const NapiadatRekord second = log.read<NapiadatRekord>(2);
        start = {second.KmOra, kx::common::dateFromValue(second.Datum)};
        latest = kx::warnings::latestPoint(log);
    }
    if (!latest)
        return;

    // The due reading is the reading at recording plus the distance allowed: 120000 and 15000 give
    // a target of 135000 km. Both are taken from the boxes, so ListView1_ItemClick has to fill
    // them before it calls forecast.
    const double target = kx::common::leadingNumber(tx_km_allas->text()) + kx::common::leadingNumber(tx_km_mulva->text());
    const kx::warnings::Forecast f = kx::warnings::forecast(start, *latest, target, kx::common::today());
    // The results are optional one by one. Without an average nothing is shown; with an average
    // but no day count, only the average box is filled.
    if (!f.average)
        return;
    tx_atlag_km->setText(QString::number(*f.average));
    if (!f.daysLeft)
        return;
    // A negative count means the due day has passed, so -3 brings up the red mark while 0, due
    // today, does not. The expected day is still shown below.
    if (*f.daysLeft < 0)
        Label3->show();
    if (f.expected.isValid())
        showExpected(f.expected);
}

// Sets m_expected first, because lb_varh_datum_Change takes the weekday from it. QLabel has no
// signal for a changed text, so that handler is called by hand after setText.
void figy::showExpected(const QDate &day)
{
    m_expected = day;
    lb_varh_datum->setText(kx::common::shortDateText(day));
    lb_varh_datum_Change();
}

void figy::lb_varh_datum_Change()
{
    if (lb_varh_datum->text().isEmpty())
        return;
    label2->setText(kx::warnings::weekdayName(m_expected));
}

// Notes the record for deletion and nothing more: unlike the km list, a click here leaves the
// entry boxes alone. The number 0 of the placeholder does not enable the button.
void figy::ListView2_ItemClick(int row)
{
    KijeloltDatumRekord = qint32(kx::common::leadingNumber(ListView2->text(row, 3)));
    if (KijeloltDatumRekord != 0)
        cmdDel2->setEnabled(true);
}

// Headings are counted from 1 and sort keys from 0, so a click on the third heading, the plate,
// sorts by key 2.
void figy::ListView1_ColumnClick(int position)
{
    ListView1->setSortKey(position - 1);
    ListView1->setSorted(true);
}

void figy::ListView2_ColumnClick(int position)
{
    ListView2->setSortKey(position - 1);
    ListView2->setSorted(true);
}

// A km box that is not a whole number would store some other warning's figures; refuse it.
bool figy::kmValue(QLineEdit *box, const QString &name, qint32 *value)
{
    // On a refused text the caller's value is left untouched, the message names the box, and the
    // focus goes there for correction.
    const std::optional<qint32> v = kx::warnings::kmFromText(box->text());
    if (!v) {
        kx::controls::msg::error(this, QStringLiteral("A(z) \"%1\" mezőben nem egész km érték áll!\r\nÍgy nem rögzíthető...")
                             .arg(name));
        box->setFocus();
        return false;
    }
    *value = *v;
    return true;
}

// Checks the folder and the boxes before asking, so the user confirms only figures that can be
// stored. Any early return leaves the file and the boxes unchanged.
void figy::cmd_rogzit_Click()
{
    if (kx::controls::msg::refusedReadOnly(this, m_folder))
        return;
    // Lives to the end of the method, so the write below happens while the step exists.
    const kx::storage::undo::Step step(QStringLiteral("km-figyelmeztetés rögzítése"));
    FigyelRekord r;
    // The second box is not checked if the first fails, so one press gives one message.
    if (!kmValue(tx_km_allas, QStringLiteral("Km. óra állása:"), &r.KmAllas)
        || !kmValue(tx_km_mulva, QStringLiteral("Hány km. után:"), &r.KmMulva))
        return;
    if (!kx::controls::msg::question(this, RecordQuestion, RecordTitle))
        return;

    r.Szoveg = tx_szoveg->text();
    r.Beirva = kx::common::beirvaText(kx::common::today());
    r.Rendszam = m_vehicleText();
    WriteResult written;
    {
        RecordFile f = openFile<FigyelRekord>(m_folder);
        // The free slot is looked up and filled through the same open file object, so the slot
        // number belongs to the very file being written.
        written = writeRecord(f, kx::warnings::firstFreeSlot(f), r);
    }
    ListView1->clearRows();
    BeolvasFigyel();
    // Reported after the list is read again, so the user sees the message over the actual content
    // of the file.
    kx::controls::msg::reportFailure(this, written);
}

void figy::cmdRogzit2_Click()
{
    if (kx::controls::msg::refusedReadOnly(this, m_folder))
        return;
    const kx::storage::undo::Step step(QStringLiteral("dátum-figyelmeztetés rögzítése"));
    // Asked for once, so the vehicle named in the question is the one stored in the record.
    const QString vehicle = m_vehicleText();
    if (!kx::controls::msg::question(this, RecordQuestion + vehicle + QStringLiteral(" kordaxra?"), RecordTitle))
        return;

    FigyDatumRekord r;
    r.Beirva = kx::common::beirvaText(kx::common::today());
    r.Mikor = kx::common::toDateValue(DTPMikor->day());
    r.Szoveg = txtMire->text();
    r.Rendszam = vehicle;
    // Date warnings go to the end of the file, whereas km warnings are put into a free slot.
    const WriteResult written = appendRecord(m_folder, r);
    ListView2->clearRows();
    BeolvasFigyDatum();
    kx::controls::msg::reportFailure(this, written);
}

void figy::cmd_del_Click()
{
    if (kx::controls::msg::refusedReadOnly(this, m_folder))
        return;
    const kx::storage::undo::Step step(QStringLiteral("km-figyelmeztetés törlése"));
    // Guards the write on its own, without relying on the disabled button; clearSlot needs a real
    // record number.
    if (KijeloltRekord == 0) {
        kx::controls::msg::error(this, NoSelection);
        return;
    }
    if (!kx::controls::msg::question(this, DeleteQuestion, DeleteTitle))
        return;

    // Runs after the yes, so a refused question leaves the details on view.
    tx_szoveg->clear();
    tx_km_allas->clear();
    tx_km_mulva->clear();
    Label3->hide();
    lb_varh_datum->clear();
    label2->clear();

    WriteResult cleared;
    {
        RecordFile f = openFile<FigyelRekord>(m_folder);
        // The km record is cleared in its own slot, so the other warnings keep their record
        // numbers.
        cleared = kx::warnings::clearSlot(f, KijeloltRekord);
    }
    KijeloltRekord = 0;
    cmd_del->setEnabled(false);
    ListView1->clearRows();
    BeolvasFigyel();
    kx::controls::msg::reportFailure(this, cleared);
}

void figy::cmdDel2_Click()
{
    if (kx::controls::msg::refusedReadOnly(this, m_folder))
        return;
    const kx::storage::undo::Step step(QStringLiteral("dátum-figyelmeztetés törlése"));
    if (KijeloltDatumRekord == 0) {
        kx::controls::msg::error(this, NoSelection);
        return;
    }
    if (!kx::controls::msg::question(this, DeleteQuestion, DeleteTitle))
        return;

    QString error;
    // Removes the record by way of a temporary file. Numbers read before this call may no longer
    // fit the records, which is why the selection is dropped and the list read anew whether or not
    // it succeeds.
    const bool done = deleteByCopy(m_folder.file(kx::storage::files::FigyDatum), m_folder.file(kx::storage::files::FigyDatumTemp),
                                   FigyDatumRekord::Length, KijeloltDatumRekord, &error);
    KijeloltDatumRekord = 0;
    cmdDel2->setEnabled(false);
    ListView2->clearRows();
    BeolvasFigyDatum();
    if (!done)
        kx::controls::msg::fileError(this, m_folder.file(kx::storage::files::FigyDatum), error);
}

void figy::mnu_bezar_Click()
{
    close();
}
