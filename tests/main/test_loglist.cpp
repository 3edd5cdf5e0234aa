// The fuel-log list in the main window: what start-up and "Listázás" show,
// the filter panel, a click on an entry and the per-day tooltips, on record
// files written into a fresh data folder.

#include "modal.h"
#include "testhelpers.h"

#include "charts/chartpanel.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/locale.h"
#include "controls/window.h"
#include "controls/datepicker.h"
#include "controls/reportlist.h"
#include "main/frmKordax.h"
#include "main/fuellog.h"
#include "print/listlayout.h"
#include "setup/extrasettings.h"
#include "storage/recordfile.h"
#include "storage/records.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QSignalSpy>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QHeaderView>
#include <QTest>

using namespace kx::storage;

namespace {

// The plate ties the fixtures together: setUpVehicle registers it, makes it the plate selected at
// start-up and writes the log under it, and the tests look the log file up by it. Changing it in
// one of those places alone would leave the window reading another vehicle.
const QString Plate = QStringLiteral("ABC-123");

// Builds one log record with the fields these tests vary; the rest keep their defaults until a
// caller sets them. The litres go through Currency::fromDouble, whose optional result is
// dereferenced unchecked, so pass amounts that a Currency can hold. Leaving out the litres gives
// an entry without fuel.
NapiadatRekord entry(qint32 km, QDate day, double litres = 0, bool full = false, qint32 cost = 0)
{
    NapiadatRekord r;
    r.KmOra = km;
    r.Datum = kx::common::toDateValue(day);
    r.TankoltLiter = *kx::common::Currency::fromDouble(litres);
    r.Teletank = full;
    r.TankoltKtg = cost;
    return r;
}

// A vehicle with its folder, its log and the settings that select it at start-up.
void setUpVehicle(const DataFolder &folder, const QList<NapiadatRekord> &log, qint16 tank = 50)
{
    {
        // The inner block closes the vehicle file before the settings and the log are written and
        // before a window opens it. A failing QVERIFY here leaves this helper but not the calling
        // test, which carries on with an incomplete folder.
        RecordFile v(folder.file(kx::storage::files::Rendsz), RendszRekord::Length);
        QVERIFY(v.append(RendszRekord{Plate, tank}));
    }
    writeSettings(folder, false, Plate);
    writeVehicleLog(folder, Plate, log);
}

// The order of the six texts is a contract: compareWithFreshRead sets them against total, fuel,
// other, litres, distance and consumption of a Summary, and the tests spell out their expected
// lists in the same order.
QStringList summary(const frmKordax &w)
{
    return {w.tx_teljes_ktg->text(), w.ob_ktg->text(), w.txAlkatreszKoltseg->text(),
            w.tx_liter->text(),      w.tx_megtett_km->text(), w.tx_fogyaszt->text()};
}

// The pointer moved over the box with no button pressed, delivered through the
// window as the window system delivers it: the box sees it only when it tracks
// the mouse. (The real pointer is not moved; other tests share the display.)
void hover(QWidget *box)
{
    // The step runs through 2, 4, 6, 8, 0 over successive calls, so the first call moves to x = 7
    // and 8 and the next to 9 and 10. Two calls in a row thus never end on the same spot, and
    // hovering the same box again is still a movement.
    static int step = 0;
    step = (step + 2) % 10;
    // The window must have been shown first, because windowHandle() is null for a window that has
    // no native counterpart yet. The callers wait until it is exposed.
    QWidget *window = box->window();
    QTest::mouseMove(window->windowHandle(), box->mapTo(window, QPoint(5 + step, 5)));
    QTest::mouseMove(window->windowHandle(), box->mapTo(window, QPoint(6 + step, 5)));
}

// A log of many days with several entries on some, an odometer of 0, blank
// and accented texts, over three years.
// Entries that look mistyped are saved as they are, without the check's question.
bool saveWithoutCheck(const DataFolder &folder)
{
    // The other settings stay at their defaults. The tests write this file before they construct
    // the window, so the switch is in place whenever the window reads it. The result must be
    // checked by the caller, since a failed save would bring the question back.
    kx::setup::extrasettings::Settings settings;
    settings.checkBeforeSave = false;
    return kx::setup::extrasettings::save(folder.file(kx::setup::extrasettings::FileName), settings);
}

// Deterministic, so a failure can be repeated: each irregularity hangs on the index i with its own
// period, which makes them fall together in changing combinations. Record numbers count from 1, so
// index i becomes record i + 1.
QList<NapiadatRekord> variedLog()
{
    QList<NapiadatRekord> log;
    qint32 km = 50000;
    QDate day(2011, 11, 20);
    for (int i = 0; i < 60; ++i) {
        // The odometer grows by 150 to 449 km per entry: 50150 for the first, then 187 more,
        // 50337, for the second.
        km += 150 + (i * 37) % 300;
        // Each fourth entry keeps the day of the one before it. Records 3 and 4 both fall on
        // 2011-12-21, as do records 59 and 60 on the last day, so the order within a day matters
        // too.
        if (i % 4 != 3)
            day = day.addDays(5 + (i * 11) % 17);
        // Record 21 gets the odometer of 0 while km itself runs on, so the entries after it are
        // unaffected. An index with remainder 4 by 5 has no litres but still a cost, and one with
        // remainder 1 by 3 is not a full tank.
        NapiadatRekord r = entry(i == 20 ? 0 : km, day, i % 5 == 4 ? 0 : 25 + (i % 7) * 1.25, i % 3 != 1,
                                 9000 + i * 13);
        r.Olajcsere = i % 9 == 0;
        r.Szurocsere = i % 11 == 0;
        r.Gyertyacsere = i % 13 == 0;
        r.AlkatreszKtg = i % 6 == 0 ? 4500 : 0;
        r.MegjKtg = i % 8 == 0 ? 700 : 0;
        r.Alkatresz = i % 6 == 0 ? QStringLiteral("ékszíj %1").arg(i) : QString();
        r.Megjegyzes = i % 8 == 0 ? QStringLiteral("Mosás, őszi gumi") : QString();
        log.append(r);
    }
    return log;
}

// The list, its row values and the summary boxes are what a fresh read of the
// log shows, cell by cell; so are the statistics of a click on 'clickRow'.
void compareWithFreshRead(frmKordax &w, const QString &path, int clickRow)
{
    // The expected values come from the file through the same fuellog functions, with the filter
    // and day the window holds at this moment. The check therefore shows that the window's kept
    // state agrees with the file, not that the functions calculate correctly; the tests with
    // literal figures do that.
    const QList<NapiadatRekord> log = kx::main::fuellog::readLog(path);
    const QList<kx::main::fuellog::Row> rows = kx::main::fuellog::listRows(log, kx::main::fuellog::Filter(w.SzuroMod), w.DTPSzürö->day());
    QCOMPARE(w.ListView1->rowCount(), int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        // Rows of the list control count from 1, those of the freshly built list from 0.
        QCOMPARE(w.ListView1->rowTexts(i + 1), rows.at(i).texts);
        QCOMPARE(w.ListView1->rowValue(i + 1).toDate(), rows.at(i).date);
    }
    const kx::main::fuellog::Summary fresh = kx::main::fuellog::summarize(rows, log);
    QCOMPARE(summary(w), (QStringList{fresh.total, fresh.fuel, fresh.other, fresh.litres, fresh.distance,
                                      fresh.consumption}));
    // Passing 0, or the row count of an empty list, compares the list and the boxes without
    // clicking.
    if (clickRow < 1 || clickRow > rows.size())
        return;
    // The question marks show which labels the click really wrote. Where a statistic has no value
    // the label must be left alone, so the "?" has to survive, and value_or("?") expects just
    // that. Text from an earlier click could otherwise pass for a fresh result.
    for (QLabel *l : {w.lbPillAtlag, w.lbDatum, w.lbKm, w.lb_ft_km})
        l->setText(QStringLiteral("?"));
    w.ListView1->clickRow(clickRow);
    // The 50 is the default tank size of setUpVehicle. A test that sets up another size can't use
    // this comparison with a click. The clicked row is turned into its record number, since the
    // statistics work on the whole log and not on the filtered rows.
    const kx::main::fuellog::Statistics st =
        kx::main::fuellog::statistics(log, rows.at(clickRow - 1).rec, 50, w.tx_fogyaszt->text(), kx::common::today());
    QCOMPARE(w.lbPillAtlag->text(), st.pillAtlag.value_or(QStringLiteral("?")));
    QCOMPARE(w.lbDatum->text(), st.datum.value_or(QStringLiteral("?")));
    QCOMPARE(w.lbKm->text(), st.km.value_or(QStringLiteral("?")));
    QCOMPARE(w.lb_ft_km->text(), st.ftKm.value_or(QStringLiteral("?")));
}

} // namespace

// Each test builds a temporary data folder, has setUpVehicle fill it, and only then constructs
// frmKordax and calls Form_Load, which lists the log. After that it drives the window through its
// controls and handlers and reads the labels, boxes and list rows back. Dialogs are answered
// through ModalAnswers, whose answer must be queued before the call that opens the dialog, because
// that call doesn't return until the dialog is closed.
class TestLogList : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test and each data row. Expected texts use the Hungarian decimal comma and
    // date form, and the forecasts count from today, so both the locale and the day, 2013-03-15,
    // have to be pinned.
    void init()
    {
        kx::common::setLocale(kx::common::Locale::hungarian());
        kx::common::setFixedNow(QDateTime(QDate(2013, 3, 15), QTime(10, 30)));
    }
    // An invalid date-time takes the fixed clock away again, so the pinned day doesn't outlast the
    // test.
    void cleanup() { kx::common::setFixedNow({}); }

    void changesShowAsAFreshReadWould_data()
    {
        // The filter is the number held by SzuroMod: 0 lists the whole log, 1 the year and 2 the
        // month of filterDay. The row numbers refer to the list as it stands at that step, after
        // the changes before it.
        QTest::addColumn<int>("filter");
        QTest::addColumn<QDate>("filterDay");
        QTest::addColumn<QDate>("savedDay");
        QTest::addColumn<int>("modifiedRow");
        QTest::addColumn<QDate>("modifiedDay");
        QTest::addColumn<int>("deletedRow");

        QTest::newRow("whole log, entry moved back") << 0 << QDate(2013, 3, 1) << QDate(2013, 3, 15) << 3
                                                     << QDate(2012, 1, 9) << 10;
        QTest::newRow("whole log, newest deleted") << 0 << QDate(2013, 3, 1) << QDate(2012, 6, 2) << 40
                                                   << QDate(2013, 1, 2) << 1;
        // The saved entry of 2013 belongs in the file but not in the list of 2012, so the record
        // numbers grow while the rows stay the same.
        QTest::newRow("year, saved outside it") << 1 << QDate(2012, 5, 1) << QDate(2013, 3, 15) << 2
                                                << QDate(2012, 12, 30) << 5;
        // Here the modified entry moves from 2012 to 2011 and has to leave the list, which becomes
        // one row shorter before the deletion.
        QTest::newRow("year, modified out of it") << 1 << QDate(2012, 5, 1) << QDate(2012, 2, 2) << 4
                                                  << QDate(2011, 12, 1) << 2;
        // The saved and the modified day are the last and the first of August, so both edges of
        // the month must count as inside it.
        QTest::newRow("month") << 2 << QDate(2012, 8, 1) << QDate(2012, 8, 31) << 1 << QDate(2012, 8, 1) << 1;
    }

    // Save, modify and delete change the list by one row, not by reading it again.
    void changesShowAsAFreshReadWould()
    {
        QFETCH(int, filter);
        QFETCH(QDate, filterDay);
        QFETCH(QDate, savedDay);
        QFETCH(int, modifiedRow);
        QFETCH(QDate, modifiedDay);
        QFETCH(int, deletedRow);

        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        setUpVehicle(folder, variedLog());
        QVERIFY(saveWithoutCheck(folder));
        const QString path = *folder.vehicleFile(Plate, kx::storage::files::Napiadat);
        frmKordax w{folder};
        w.Form_Load();
        w.Timer1->stop();
        w.SzuroMod = qint16(filter);
        // The noon time shows that the filter goes by the day alone; the fresh read it is compared
        // with is given day().
        w.DTPSzürö->setValue(QDateTime(filterDay, QTime(12, 0)));
        w.beolvas();
        compareWithFreshRead(w, path, 0);
        // The spy is set up after the last full read, so a reset counted from here on comes from
        // saving, modifying or deleting.
        QSignalSpy resets(w.ListView1->model(), &QAbstractItemModel::modelReset);

        // One object serves all three steps: done() is checked after each to see that the queued
        // Yes was used, and the count at the end proves that no further dialog appeared.
        ModalAnswers answers;
        answers.push(QMessageBox::Yes);
        w.DTPicker1->setValue(QDateTime(savedDay, QTime(9, 0)));
        w.txKmOra->setText(QStringLiteral("99000"));
        // The decimal comma fits the Hungarian locale set in init().
        w.txTankoltLiter->setText(QStringLiteral("41,25"));
        w.txTankoltKtg->setText(QStringLiteral("24750"));
        w.txAlkatresz->setEditText(QStringLiteral("fékbetét"));
        w.cmd_rogzit_Click();
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        compareWithFreshRead(w, path, 1);

        // A row number beyond the filtered list would mean that the data row no longer fits
        // variedLog(), and this says so before the click.
        QVERIFY(modifiedRow <= w.ListView1->rowCount());
        w.ListView1->clickRow(modifiedRow);
        answers.push(QMessageBox::Yes);
        w.DTPicker1->setValue(QDateTime(modifiedDay, QTime(9, 0)));
        w.txKmOra->setText(QStringLiteral("77777"));
        w.txMegjegyzes->setEditText(QStringLiteral("átírva"));
        w.cmd_modosit_Click();
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        // The filter may leave a single row after the change, hence the smaller of 2 and the row
        // count.
        compareWithFreshRead(w, path, std::min(2, w.ListView1->rowCount()));

        QVERIFY(deletedRow <= w.ListView1->rowCount());
        w.ListView1->clickRow(deletedRow);
        answers.push(QMessageBox::Yes);
        w.cmd_del_Click();
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        // Clicks the last row, the oldest one listed. If the deletion emptied the list this passes
        // 0 and the click is left out.
        compareWithFreshRead(w, path, w.ListView1->rowCount());
        QCOMPARE(answers.count(), 3);
        // No reset means the list was patched row by row. The matching contents alone wouldn't
        // tell, as a complete reload would give them too.
        QCOMPARE(resets.count(), 0);
        // 60 entries, one saved and one deleted: modifying replaces a record in place and adds
        // none.
        QCOMPARE(kx::main::fuellog::readLog(path).size(), 60);
    }

    // The kept log stands in for the file only while the file is the very one
    // it was read from or the window itself last wrote: a rewrite behind the
    // window that keeps the length is printed, and clicked, as the file holds
    // it; a file nothing else touched is not read again for the printout.
    void keptLogOnlyWhileTheFileIsIt()
    {
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        setUpVehicle(folder, variedLog());
        QVERIFY(saveWithoutCheck(folder));
        const QString path = *folder.vehicleFile(Plate, kx::storage::files::Napiadat);
        {
            // Older than any write below, so that the rewrite shows in the file's
            // times even where the system keeps them coarsely.
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
        }
        frmKordax w{folder};
        w.Form_Load();
        w.Timer1->stop();
        w.beolvas();
        // Compares addresses, not contents. A QList shares its data when copied, so equal
        // addresses mean the printout uses the very log the list keeps, while a second read of the
        // file would give equal entries at another address. The cast yields null when the list has
        // some other source, and the answer is then false.
        const auto printsKeptLog = [&w, &path] {
            const auto *kept = dynamic_cast<const kx::main::fuellog::Listing *>(w.ListView1->source());
            return kept && w.printedRows(path).log.constData() == kept->log().constData();
        };
        QVERIFY(printsKeptLog());

        // The newest entry, listed first, rewritten in place by another program.
        {
            RecordFile f(path, NapiadatRekord::Length);
            // Records count from 1 in the file, so record 60 is element 59 of a log that has been
            // read. Writing it back to its own place keeps the file length, which leaves the
            // length useless as a sign of the change.
            NapiadatRekord r = f.read<NapiadatRekord>(60);
            r.KmOra += 1234;
            r.TankoltLiter = *kx::common::Currency::fromDouble(12.5);
            r.Teletank = true;
            QVERIFY(f.write(60, r));
        }
        const QList<NapiadatRekord> now = kx::main::fuellog::readLog(path);
        const kx::print::LogRows printed = w.printedRows(path);
        QCOMPARE(printed.log.size(), now.size());
        QCOMPARE(printed.log.at(59).KmOra, now.at(59).KmOra);
        QCOMPARE(printed.log.at(59).TankoltLiter, now.at(59).TankoltLiter);
        // Records 59 and 60 share their day, and the later one is listed first, so row 1 is the
        // rewritten record. Its statistics must come from the new odometer and litres although the
        // list hasn't been read again.
        w.ListView1->clickRow(1);
        QCOMPARE(w.KijeloltRekord, 60);
        const kx::main::fuellog::Statistics st =
            kx::main::fuellog::statistics(now, 60, 50, w.tx_fogyaszt->text(), kx::common::today());
        QCOMPARE(w.lbPillAtlag->text(), st.pillAtlag.value_or(QString()));
        QCOMPARE(w.lbKm->text(), st.km.value_or(QString()));

        // The window's own save, modify and delete leave the kept log standing for the file.
        w.beolvas();
        // After the rewrite the kept log was out of date; the read just above makes it stand for
        // the file again, which the three changes below start from.
        QVERIFY(printsKeptLog());
        ModalAnswers answers;
        answers.push(QMessageBox::Yes);
        w.txKmOra->setText(QStringLiteral("99000"));
        w.txTankoltLiter->setText(QStringLiteral("41,25"));
        w.cmd_rogzit_Click();
        QVERIFY(printsKeptLog());
        w.ListView1->clickRow(3);
        answers.push(QMessageBox::Yes);
        w.txKmOra->setText(QStringLiteral("77777"));
        w.cmd_modosit_Click();
        QVERIFY(printsKeptLog());
        w.ListView1->clickRow(2);
        answers.push(QMessageBox::Yes);
        w.cmd_del_Click();
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.count(), 3);
        QVERIFY(printsKeptLog());
        // Sharing the data proves nothing about its content, so the list is finally checked
        // against the file as well.
        compareWithFreshRead(w, path, 1);
    }

    void startUpListsTheWholeLog()
    {
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        setUpVehicle(folder, {entry(1000, QDate(2012, 3, 1), 30, true, 12000), entry(1500, QDate(2013, 3, 11), 35, true, 14000),
                              entry(2000, QDate(2013, 3, 21), 40, true, 16000)});
        // The file ends in a partial record, which is no entry.
        {
            QFile f(*folder.vehicleFile(Plate, kx::storage::files::Napiadat));
            QVERIFY(f.open(QIODevice::Append));
            f.write(QByteArray(70, '\0'));
        }
        frmKordax w{folder};
        w.SzuroMod = 2; // start-up lists everything whatever was chosen before
        w.Form_Load();
        QCOMPARE(w.SzuroMod, qint16(0));

        QCOMPARE(w.ListView1->columnCount(), 10);
        // Newest first, including the entry of 21 March, which lies after the fixed today.
        QCOMPARE(column(w.ListView1, 0), (QStringList{"2013.03.21.", "2013.03.11.", "2012.03.01."}));
        // The 500 is the distance from the entry before, 2000 - 1500, and the last column holds
        // the record number, 3 for the last one in the file.
        QCOMPARE(w.ListView1->rowTexts(1), (QStringList{"2013.03.21.", "2000", "40,00", "500", "", "", "", "", "", "3"}));
        // Costs add up to 12000 + 14000 + 16000 = 42000, litres to 30 + 35 + 40 = 105, and the
        // distance is 2000 - 1000 = 1000 km. The 6,5 matches 30 + 35 = 65 litres over those 1000
        // km, without the last 40.
        QCOMPARE(summary(w), (QStringList{sp("_42_000_Ft."), sp("_42_000_Ft."), sp("___Ft."), sp("_105,_Liter"),
                                          sp("_1_000_Km."), sp("_6,5_Liter/100Km")}));
    }

    // The ten columns: heading, alignment of the heading and of every cell below it, width.
    void listColumns_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<int>("align");
        QTest::addColumn<int>("twips");
        QTest::addColumn<QString>("tip"); // the heading's tooltip: the full name of a cut heading
        const int left = Qt::AlignLeft, right = Qt::AlignRight, centre = Qt::AlignHCenter;
        // Just the three columns of 300 twips, too narrow for their headings, have a tooltip; an
        // empty string expects none.
        const char *tips[10] = {"", "", "", "", "Olajcsere", "Szűrőbetét csere", "Gyertya csere", "", "", ""};
        const struct {
            const char *heading;
            int align;
            int twips;
        } columns[] = {{"Dátum", left, 1000},    {"Km óra", right, 1000},   {"liter", right, 700},
                       {"Km", left, 500},        {"Olaj", centre, 300},     {"Szürő", centre, 300},
                       {"Gyertya", centre, 300}, {"Alkatrész", left, 2500}, {"Megjegyzés", left, 3000},
                       {"rec", right, 1440}};
        for (int c = 0; c < 10; ++c)
            QTest::newRow(columns[c].heading) << c << QString::fromUtf8(columns[c].heading) << columns[c].align
                                              << columns[c].twips << QString::fromUtf8(tips[c]);
    }

    void listColumns()
    {
        // This local hides the helper column() used by the other tests, so the helper can't be
        // called within this function.
        QFETCH(int, column);
        QFETCH(QString, heading);
        QFETCH(int, align);
        QFETCH(int, twips);
        QFETCH(QString, tip);
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        NapiadatRekord r = entry(1000, QDate(2013, 3, 1), 30, true);
        r.Olajcsere = true;
        r.Alkatresz = QStringLiteral("olajszűrő");
        setUpVehicle(folder, {r});
        frmKordax w{folder};
        w.Form_Load();
        QCOMPARE(w.ListView1->columnCount(), 10);
        const QAbstractItemModel *model = w.ListView1->model();
        QCOMPARE(model->headerData(column, Qt::Horizontal).toString(), heading);
        // The mask drops the vertical alignment flags, so the comparison is about left, right and
        // centre alone.
        QCOMPARE(model->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
                 align);
        QCOMPARE(w.ListView1->cellIndex(1, column).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
                 align);
        // The day column is widened to show the whole day in the fonts of the system.
        if (column == 0)
            QVERIFY(w.ListView1->columnWidth(column) >= kx::controls::twipsToPixelsX(twips, w.ListView1));
        else
            QCOMPARE(w.ListView1->columnWidth(column), kx::controls::twipsToPixelsX(twips, w.ListView1));
        const QHeaderView *head = w.ListView1->header();
        // The tooltip is looked up by position, so the point is taken from the middle of the
        // heading's section in the coordinates of the header's viewport.
        const QPoint middle(head->sectionViewportPosition(column) + head->sectionSize(column) / 2, head->height() / 2);
        QCOMPARE(w.ListView1->headingToolTip(middle), tip);
    }

    // No folder, an unsafe plate or no plate: an empty list and empty boxes, and no message.
    void noLogToRead_data()
    {
        QTest::addColumn<QString>("plate");
        QTest::newRow("no folder") << "XYZ-987";
        QTest::newRow("empty plate") << "   ";
        QTest::newRow("leaves the data folder") << "../ABC-123";
    }

    void noLogToRead()
    {
        QFETCH(QString, plate);
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        setUpVehicle(folder, {entry(1000, QDate(2013, 3, 1), 30, true, 1000), entry(1500, QDate(2013, 3, 11), 35, true)});
        frmKordax w{folder};
        w.Form_Load();
        // Two rows and filled boxes to begin with, so the emptiness checked below must come from
        // the read.
        QCOMPARE(w.ListView1->rowCount(), 2);

        ModalAnswers answers;
        w.Combo1->setEditText(plate);
        w.beolvas();
        QCOMPARE(w.ListView1->rowCount(), 0);
        // Six empty strings, one for each summary box.
        QCOMPARE(summary(w), QStringList(6));
        QCOMPARE(answers.count(), 0);
        // Looking up a plate that has no folder must not create one.
        QVERIFY(!QDir(folder.root()).exists("XYZ-987"));
    }

    void listaButton()
    {
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        setUpVehicle(folder, {});
        frmKordax w{folder};
        w.Form_Load();
        // isVisible() is true only when the whole chain of parents is shown, so the panel can't be
        // tested in a window that isn't.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        w.cmd_lista->click();
        QVERIFY(w.FrameSzürö->isVisible());
        w.cmd_lista->click();
        QVERIFY(w.FrameSzürö->isHidden());
        // Picking a plate from the vehicle list does the same.
        emit w.Combo1->activated(0);
        QVERIFY(w.FrameSzürö->isVisible());

        // With the chart panel over the list the filter panel still shows, not behind it.
        w.FrmGrafikon->show();
        w.FrmGrafikon->raise();
        // Lets pending layout and move events through before the positions are taken; both
        // rectangles are mapped to the window so that they can be compared.
        QCoreApplication::processEvents();
        const QRect filter(w.FrameSzürö->mapTo(&w, QPoint()), w.FrameSzürö->size());
        const QRect chart(w.FrmGrafikon->mapTo(&w, QPoint()), w.FrmGrafikon->size());
        QVERIFY(!filter.intersects(chart));
        w.FrmGrafikon->hide();

        ModalAnswers answers;
        answers.push(QMessageBox::Ok);
        w.Combo1->setEditText(QString());
        w.cmd_lista->click();
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.seen(0).title, QStringLiteral(" H i b a !"));
        QCOMPARE(answers.seen(0).text, QStringLiteral("Nincs megadva rendszám!\r\nÍgy nem listázható..."));
        QCOMPARE(answers.seen(0).icon, QMessageBox::Critical);
        QCOMPARE(answers.seen(0).buttons, QMessageBox::Ok);
        // Without a plate the click reports the error and does not toggle the panel, which was
        // open. focusWidget() names the child last given the focus and so works even if the window
        // isn't the active one.
        QVERIFY(w.FrameSzürö->isVisible());
        QCOMPARE(w.focusWidget(), w.Combo1);
    }

    void filterPanel()
    {
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        setUpVehicle(folder, {entry(1000, QDate(2012, 3, 1)), entry(1100, QDate(2013, 2, 10)),
                              entry(1200, QDate(2013, 2, 20)), entry(1300, QDate(2013, 3, 2)),
                              entry(1400, QDate(2013, 3, 30))});
        frmKordax w{folder};
        w.Form_Load();
        QCOMPARE(w.ListView1->rowCount(), 5);
        w.cmd_lista->click();

        w.DTPSzürö->setValue(QDate(2013, 3, 15));
        w.opSzürö[2]->click();
        QCOMPARE(w.SzuroMod, qint16(2));
        QVERIFY(w.DTPSzürö->isEnabled());
        QCOMPARE(w.ListView1->rowCount(), 5); // read again only by "Listázás"
        w.cmdSzürés->click();
        QVERIFY(w.FrameSzürö->isHidden());
        // March 2013 holds records 4 and 5. The distance of record 5 is 1400 - 1300 = 100, while
        // record 4, the first of the filtered list, shows 0 and not the 100 km from record 3 of
        // February.
        QCOMPARE(column(w.ListView1, 9), (QStringList{"5", "4"}));
        QCOMPARE(column(w.ListView1, 3), (QStringList{"100", "0"}));

        w.opSzürö[0]->click();
        QCOMPARE(w.SzuroMod, qint16(0));
        QVERIFY(!w.DTPSzürö->isEnabled());
        // Choosing the whole log switches the date box off, yet the two rows of March stay until
        // the filter button is pressed.
        QCOMPARE(w.ListView1->rowCount(), 2);
        w.opSzürö[1]->click();
        w.cmdSzürés->click();
        QCOMPARE(w.SzuroMod, qint16(1));
        QCOMPARE(column(w.ListView1, 9), (QStringList{"5", "4", "3", "2"}));
    }

    void clickShowsStatistics()
    {
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        const QDate jan1(2013, 1, 1);
        setUpVehicle(folder, {entry(900, jan1, 30, true), entry(1000, jan1.addDays(10), 40, true),
                              entry(1300, jan1.addDays(20), 20, false), entry(1500, jan1.addDays(30), 15, true)});
        frmKordax w{folder};
        w.Form_Load();
        // A consumption the log itself wouldn't give, so the forecast below shows that it is taken
        // from this box.
        w.tx_fogyaszt->setText(sp("_6,55_Liter/100Km"));

        w.ListView1->clickRow(1); // the newest entry, record 4
        QCOMPARE(w.KijeloltRekord, 4);
        QVERIFY(w.cmd_modosit->isEnabled());
        QVERIFY(w.cmd_del->isEnabled());
        // From the full tank at 1000 km to the one at 1500 km, 20 + 15 = 35 litres went in: 35 /
        // 500 * 100 = 7,00. The partial fill at 1300 km is counted with the full one after it.
        QCOMPARE(w.lbPillAtlag->text(), QStringLiteral("7,00"));
        // 50 litres at 6,55 per 100 km last 763 km. At 500 km in 20 days, 25 km a day, that is 30
        // whole days from 31 January, ending on 2 March.
        QCOMPARE(w.lbDatum->text(), QStringLiteral("2013.03.02."));
        // 2 March lies 13 days before the fixed today, so the figure is negative: -13 * 25 = -325.
        QCOMPARE(w.lbKm->text(), QString::number(kx::common::today().daysTo(QDate(2013, 3, 2)) * 25));
        QCOMPARE(w.lb_ft_km->text(), sp("_,_Ft/Km"));

        w.ListView1->clickRow(2);
        QCOMPARE(w.KijeloltRekord, 3);
        // Record 3 was not a full tank, so a notice takes the place of the average.
        QCOMPARE(w.lbPillAtlag->text(), QStringLiteral("Nem volt teletankolva!"));
    }

    // The forecast of the clicked entry, or nothing: never the figures an earlier click left.
    void forecast_data()
    {
        QTest::addColumn<QList<NapiadatRekord>>("log");
        QTest::addColumn<QDate>("month"); // "Havi lista" of this month; the whole log when not valid
        QTest::addColumn<int>("rec");
        QTest::addColumn<QString>("datum");
        QTest::addColumn<QString>("km");
        const QDate jan1(2013, 1, 1);
        const QList<NapiadatRekord> worked{entry(900, jan1, 30, true), entry(1000, jan1, 40, true),
                                           entry(1300, jan1.addDays(15), 20), entry(1500, QDate(2013, 1, 31), 15, true)};
        // Average 75 / 500 * 100 = 15 l; range 50 / 15 * 100 = 333 km at 500 \ 30 = 16 km a day: 20 days,
        // 23 days before today.
        QTest::newRow("worked example") << worked << QDate() << 4 << "2013.02.20." << "-368";
        QList<NapiadatRekord> lateMarch = worked;
        lateMarch[3].Datum = kx::common::toDateValue(QDate(2013, 3, 1));
        QTest::newRow("month of one entry: no average") << lateMarch << QDate(2013, 3, 1) << 4 << "" << "";
        const QList<NapiadatRekord> sameDay{entry(900, jan1, 30, true), entry(1000, jan1.addDays(5), 40, true),
                                            entry(1300, jan1.addDays(5), 20, true)};
        // Records 2 and 3 share their day: zero days between them give no daily distance to divide
        // by.
        QTest::newRow("baseline and last fuel entry on one day") << sameDay << QDate() << 3 << "" << "";
        const QList<NapiadatRekord> slow{entry(900, jan1, 30, true), entry(1000, jan1.addDays(1), 40, true),
                                         entry(1010, jan1.addDays(30), 20, true)};
        // From record 2 to record 3 it is 10 km in 29 days, which is 0 in whole kilometres a day,
        // so no number of days can be worked out.
        QTest::newRow("under one km a day") << slow << QDate() << 3 << "" << "";
        // Only record 1 has fuel: 40 l over 1500 km, 2,67 l; range 1873 km at (−800 \ −19) = 42 km a day: 44 days.
        const QList<NapiadatRekord> first{entry(10000, QDate(2013, 3, 1), 40, true), entry(10800, QDate(2013, 3, 20)),
                                          entry(11500, QDate(2013, 4, 10))};
        // Record 3 is dated after today, and its kilometres cover all 44 days from 10 April to 24
        // May: 44 * 42 = 1848.
        QTest::newRow("only record 1 has fuel, record 3 clicked") << first << QDate() << 3 << "2013.05.24." << "1848";
        // The 44 days run from 1 March to 14 April. That is 30 days after today, and 30 * 42 =
        // 1260.
        QTest::newRow("only record 1 has fuel, record 1 clicked") << first << QDate() << 1 << "2013.04.14." << "1260";
    }

    void forecast()
    {
        QFETCH(QList<NapiadatRekord>, log);
        QFETCH(QDate, month);
        QFETCH(int, rec);
        QFETCH(QString, datum);
        QFETCH(QString, km);
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        setUpVehicle(folder, log);
        frmKordax w{folder};
        w.Form_Load();
        if (month.isValid()) {
            w.opSzürö[2]->click();
            w.DTPSzürö->setValue(month);
            w.cmdSzürés->click();
        }
        // Leftovers of an imagined earlier click. Rows that expect empty texts pass only if the
        // click clears these.
        w.lbDatum->setText(QStringLiteral("2013.12.24."));
        w.lbKm->setText(QStringLiteral("999"));
        int row = 1;
        // Finds the row by its record number in the last column. The loop stops at the last row
        // even without a match, so the comparison after it is what reports a missing record.
        while (row < w.ListView1->rowCount() && w.ListView1->text(row, 9) != QString::number(rec))
            ++row;
        QCOMPARE(w.ListView1->text(row, 9), QString::number(rec));
        w.ListView1->clickRow(row);
        QCOMPARE(w.lbDatum->text(), datum);
        QCOMPARE(w.lbKm->text(), km);
    }

    // Without a tank size the click selects the entry and leaves the labels alone.
    void clickWithoutTankSize()
    {
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        setUpVehicle(folder, {entry(900, QDate(2013, 1, 1), 30, true), entry(1000, QDate(2013, 1, 5), 40, true)}, 0);
        frmKordax w{folder};
        w.Form_Load();
        w.lbPillAtlag->setText(QStringLiteral("előző"));
        w.ListView1->clickRow(1);
        QCOMPARE(w.KijeloltRekord, 2);
        QVERIFY(w.cmd_del->isEnabled());
        QCOMPARE(w.lbPillAtlag->text(), QStringLiteral("előző"));
    }

    void perDayTooltips()
    {
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        setUpVehicle(folder, {entry(900, QDate(2012, 6, 1)), entry(1000, QDate(2013, 3, 1), 600, true, 23456),
                              entry(13345, QDate(2013, 3, 31), 634, true, 100000)});
        frmKordax w{folder};
        w.Form_Load();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        hover(w.tx_teljes_ktg);
        // The move arrives through the event loop, so the tooltip is awaited. 123456 / 303 is
        // 407,4 and shows as 407.
        QTRY_COMPARE(w.tx_teljes_ktg->toolTip(), QStringLiteral("407,-Ft/nap")); // 123456 over 303 days

        w.DTPSzürö->setValue(QDate(2013, 3, 15));
        w.opSzürö[2]->click();
        w.cmdSzürés->click();
        QCOMPARE(w.ListView1->rowCount(), 2);

        hover(w.tx_teljes_ktg);
        // The two entries of March are 30 days apart: 123456 / 30 = 4115,2.
        QTRY_COMPARE(w.tx_teljes_ktg->toolTip(), QStringLiteral("4115,-Ft/nap"));
        hover(w.ob_ktg);
        QTRY_COMPARE(w.ob_ktg->toolTip(), QStringLiteral("4115,-Ft/nap"));
        hover(w.txAlkatreszKoltseg);
        QTRY_COMPARE(w.txAlkatreszKoltseg->toolTip(), QStringLiteral("0,-Ft/nap"));
        hover(w.tx_liter);
        QTRY_COMPARE(w.tx_liter->toolTip(), QStringLiteral("41,13 liter/nap"));
        hover(w.tx_megtett_km);
        // 13345 - 1000 = 12345 km over 30 days is 411,5, rounded up to 412; the litres above are
        // 1234 / 30 = 41,13.
        QTRY_COMPARE(w.tx_megtett_km->toolTip(), QStringLiteral("412 km/nap"));

        // Filtered down to one entry: the figure of the longer list stays.
        w.DTPSzürö->setValue(QDate(2012, 6, 15));
        w.cmdSzürés->click();
        QCOMPARE(w.ListView1->rowCount(), 1);
        hover(w.tx_teljes_ktg);
        // A fixed wait, because the expected text is already there: QTRY_COMPARE would succeed at
        // once, before the hover had been handled. One entry spans no days, so there is nothing to
        // divide by.
        QTest::qWait(100);
        QCOMPARE(w.tx_teljes_ktg->toolTip(), QStringLiteral("4115,-Ft/nap"));
    }

    // A long log is read, listed and summed at once.
    void longLog()
    {
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        setUpVehicle(folder, {});
        {
            QFile f(*folder.vehicleFile(Plate, kx::storage::files::Napiadat));
            QVERIFY(f.open(QIODevice::WriteOnly));
            QByteArray bytes;
            // Three entries a day and 50 km between entries. The records are encoded into one
            // block and written in one go, which is much quicker than 30000 separate appends.
            for (int i = 0; i < 30000; ++i) {
                NapiadatRekord r = entry(1000 + 50 * i, QDate(2000, 1, 1).addDays(i / 3), 4.5, i % 2 == 0, 2000);
                r.Megjegyzes = QStringLiteral("Tankolás");
                bytes += r.encode();
            }
            f.write(bytes);
        }
        frmKordax w{folder};
        w.show();
        QElapsedTimer t;
        t.start();
        w.Form_Load();
        QCoreApplication::processEvents();
        const qint64 loadMs = t.restart();
        w.beolvas();
        QCoreApplication::processEvents();
        const qint64 readMs = t.restart();
        w.ListView1->clickRow(15000);
        const qint64 clickMs = t.elapsed();
        // The times are reported and not compared with a limit, so a slow machine doesn't fail the
        // test.
        qInfo("30000 entries: start-up %lld ms, read again %lld ms, click %lld ms", loadMs, readMs, clickMs);

        QCOMPARE(w.ListView1->rowCount(), 30000);
        QCOMPARE(w.ListView1->text(1, 9), QStringLiteral("30000"));
        QCOMPARE(w.ob_ktg->text(), sp("60_000_000_Ft."));
        // The odometer runs from 1000 to 1000 + 50 * 29999 = 1500950, which leaves 1499950 km; the
        // cost is 30000 * 2000.
        QCOMPARE(w.tx_megtett_km->text(), sp("1_499_950_Km."));
        QCOMPARE(QString::number(w.KijeloltRekord), w.ListView1->text(15000, 9));
    }
};

QTEST_MAIN(TestLogList)
#include "test_loglist.moc"
