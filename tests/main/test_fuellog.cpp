// The fuel-log figures without the window: list rows and their order, the
// "Km" column, the summary boxes, the statistics of a clicked entry and the
// per-day figures, over small tables of records.

#include "filehelpers.h"

#include "common/dates.h"
#include "common/locale.h"
#include "main/fuellog.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Builds small in-memory tables of records, runs them through the fuellog functions and compares
// the formatted texts and figures with worked results. Most tables are made with entry(), and
// their list order stands for file order, so a record's number is its list position plus one.
// Summary cases feed the rows from listRows() back into summarize() together with the same log,
// while the pace, tank and statistics cases work from the records directly. Functions called
// without a locale argument rely on the Hungarian locale that init() sets before each run.
// Optional results separate a text to show, which may be empty, from no new text at all.
Q_DECLARE_METATYPE(NapiadatRekord)

using kx::main::fuellog::Filter;
using kx::main::fuellog::PerDay;
using kx::common::Currency;

namespace {

// Sets just four fields; costs, prices and the other marks keep the record's defaults, so tests
// that need them assign them afterwards. Litres are held in a Currency value, and the result of
// fromDouble() is dereferenced unchecked, so pass only amounts that Currency can represent.
NapiadatRekord entry(qint32 km, QDate day, double litres = 0, bool full = false)
{
    NapiadatRekord r;
    r.KmOra = km;
    r.Datum = kx::common::toDateValue(day);
    r.TankoltLiter = *Currency::fromDouble(litres);
    r.Teletank = full;
    return r;
}

// Picks one column out of the rows, top to bottom, so a whole column can be compared in one step.
// The index must exist in each row, because at() asserts on a bad one.
QStringList column(const QList<kx::main::fuellog::Row> &rows, int c)
{
    QStringList out;
    for (const kx::main::fuellog::Row &r : rows)
        out << r.texts.at(c);
    return out;
}

const QDate Mar1(2013, 3, 1);

} // namespace

// Qt Test runs the private slots as tests; a slot with the suffix _data supplies the table for the
// test of the same name, and init() is not a test itself. A new case therefore has to be a private
// slot to be run.
class TestFuelLog : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and again for each data row, so a changed global locale
    // cannot leak from one case into the next.
    void init() { kx::common::setLocale(kx::common::Locale::hungarian()); }

    void readLogTakesWholeRecordsOnly()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("napiadat.dat");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(entry(1000, Mar1, 30, true).encode());
        f.write(entry(1500, Mar1.addDays(1), 35, true).encode());
        f.write(QByteArray(40, 'x')); // a record cut short
        // Closing flushes the buffered writes; readLog() opens the file by path and would
        // otherwise possibly see less than was written.
        f.close();
        const QList<NapiadatRekord> log = kx::main::fuellog::readLog(path);
        // A failing QCOMPARE leaves the test function at once, so this size check also protects
        // the at(1) below it.
        QCOMPARE(log.size(), 2);
        QCOMPARE(log.at(1).KmOra, 1500);
        // The directory does not exist, so the file cannot be opened; that has to give an empty
        // log.
        QVERIFY(kx::main::fuellog::readLog(dir.filePath("nincs/napiadat.dat")).isEmpty());
    }

    void rowTexts()
    {
        NapiadatRekord r = entry(123456, QDate(2013, 3, 5), 0.5);
        r.Olajcsere = true;
        r.Gyertyacsere = true;
        // The blanks around this text and after the next one must be gone in the row, while the
        // blank-free inner text stays as it is.
        r.Alkatresz = QStringLiteral("  olajszűrő   ");
        r.Megjegyzes = QStringLiteral("Tankolás ");
        const auto rows = kx::main::fuellog::listRows({entry(1000, Mar1), r}, Filter::All, {});
        // The newest record comes first, so this is record 2. Half a litre shows as ",50" without
        // a leading zero, the distance is 123456 - 1000 = 122456, and the empty cell between the
        // two X marks is the one flag left unset.
        QCOMPARE(rows.first().texts, (QStringList{"2013.03.05.", "123456", ",50", "122456", "X", "", "X",
                                                  "olajszűrő", "Tankolás", "2"}));
        QCOMPARE(rows.first().rec, 2);
    }

    // The worked example: three full tanks, all listed.
    void threeEntries_data()
    {
        QTest::addColumn<QString>("localeName");
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<QString>("litres");
        QTest::addColumn<QString>("consumption");
        QTest::addColumn<QString>("litreCell");
        QTest::newRow("hu") << "hu" << QStringList{"2013.03.21.", "2013.03.11.", "2013.03.01."}
                            << sp("_105,_Liter") << sp("_6,5_Liter/100Km") << "40,00";
        QTest::newRow("en") << "en" << QStringList{"3/21/13", "3/11/13", "3/1/13"}
                            << sp("_105._Liter") << sp("_6.5_Liter/100Km") << "40.00";
    }

    void threeEntries()
    {
        QFETCH(QString, localeName);
        QFETCH(QStringList, dates);
        QFETCH(QString, litres);
        QFETCH(QString, consumption);
        QFETCH(QString, litreCell);
        const kx::common::Locale loc = localeName == "hu" ? kx::common::Locale::hungarian() : kx::common::Locale::english();
        // Consumption leaves out the newest filling, since those litres have not been driven on
        // yet: (30 + 35 + 40 - 40) / (2000 - 1000) * 100 = 6.5. The oldest row shows 0 km because
        // no listed row precedes it.
        const QList<NapiadatRekord> log{entry(1000, Mar1, 30, true), entry(1500, Mar1.addDays(10), 35, true),
                                        entry(2000, Mar1.addDays(20), 40, true)};
        const auto rows = kx::main::fuellog::listRows(log, Filter::All, {}, loc);
        QCOMPARE(column(rows, kx::main::fuellog::ColDatum), dates);
        QCOMPARE(column(rows, kx::main::fuellog::ColKmOra), (QStringList{"2000", "1500", "1000"}));
        QCOMPARE(column(rows, kx::main::fuellog::ColKm), (QStringList{"500", "500", "0"}));
        QCOMPARE(column(rows, kx::main::fuellog::ColRec), (QStringList{"3", "2", "1"}));
        QCOMPARE(rows.first().texts.at(kx::main::fuellog::ColLiter), litreCell);

        const kx::main::fuellog::Summary s = kx::main::fuellog::summarize(rows, log, loc);
        QCOMPARE(s.distance, sp("_1_000_Km."));
        QCOMPARE(s.litres, litres);
        QCOMPARE(s.consumption, consumption);
    }

    // Newest day first by the date itself; the same day newest record first.
    void orderByDate()
    {
        // English date texts make the case meaningful: sorted as text, "9/30/13" would come before
        // "10/1/13", and "12/31/12" would beat "10/1/13" although it is a year older.
        const kx::common::Locale en = kx::common::Locale::english();
        const QList<NapiadatRekord> log{entry(100, QDate(2013, 9, 30)), entry(200, QDate(2013, 10, 1)),
                                        entry(300, QDate(2013, 9, 30)), entry(50, QDate(2012, 12, 31)),
                                        entry(400, QDate(2013, 10, 1))};
        const auto rows = kx::main::fuellog::listRows(log, Filter::All, {}, en);
        QCOMPARE(column(rows, kx::main::fuellog::ColRec), (QStringList{"5", "2", "3", "1", "4"}));
        QCOMPARE(column(rows, kx::main::fuellog::ColDatum), (QStringList{"10/1/13", "10/1/13", "9/30/13", "9/30/13", "12/31/12"}));
    }

    void kmColumn_data()
    {
        QTest::addColumn<QList<int>>("odometers");
        QTest::addColumn<QStringList>("cellsInFileOrder");
        QTest::newRow("distances") << QList<int>{1000, 1500, 1400} << QStringList{"0", "500", "-100"};
        // An odometer of 0 still counts as a reading for its own row, 0 - 1000 = -1000, but not as
        // a starting point for the next one: 1200 gets 0 rather than 1200.
        QTest::newRow("after an odometer of 0") << QList<int>{1000, 0, 1200, 1300} << QStringList{"0", "-1000", "0", "100"};
        // With no earlier reading other than 0, the 700 has nothing to be measured from and also
        // shows 0.
        QTest::newRow("first ones 0") << QList<int>{0, 0, 700} << QStringList{"0", "0", "0"};
    }

    void kmColumn()
    {
        QFETCH(QList<int>, odometers);
        QFETCH(QStringList, cellsInFileOrder);
        QList<NapiadatRekord> log;
        for (int i = 0; i < odometers.size(); ++i)
            log << entry(odometers.at(i), Mar1.addDays(i));
        auto rows = kx::main::fuellog::listRows(log, Filter::All, {});
        // Each record is a day later than the one before, so the newest-first list is exactly the
        // file order reversed; turning it round lets the cells line up with the odometers.
        std::reverse(rows.begin(), rows.end());
        QCOMPARE(column(rows, kx::main::fuellog::ColKm), cellsInFileOrder);
    }

    void filter_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("recs");
        QTest::addColumn<QStringList>("kms");
        QTest::newRow("all") << 0 << QStringList{"5", "4", "3", "2", "1"} << QStringList{"100", "100", "100", "100", "0"};
        // Distances are taken between listed rows only. Record 2 is 100 km after record 1, but
        // record 1 falls in 2012 and is filtered out, so record 2 becomes the oldest row and shows
        // 0.
        QTest::newRow("year 2013") << 1 << QStringList{"5", "4", "3", "2"} << QStringList{"100", "100", "100", "0"};
        // The month filter compares the year too: record 1 is from March 2012 and stays out.
        QTest::newRow("March 2013") << 2 << QStringList{"5", "4"} << QStringList{"100", "0"};
    }

    void filter()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, recs);
        QFETCH(QStringList, kms);
        const QList<NapiadatRekord> log{entry(1000, QDate(2012, 3, 10)), entry(1100, QDate(2013, 2, 10)),
                                        entry(1200, QDate(2013, 2, 20)), entry(1300, QDate(2013, 3, 2)),
                                        entry(1400, QDate(2013, 3, 30))};
        // The integer modes are cast straight to Filter, so the data rows depend on the order of
        // its values. The date gives the year and month to keep; its day, the 15th, matches no
        // record.
        const auto rows = kx::main::fuellog::listRows(log, Filter(mode), QDate(2013, 3, 15));
        QCOMPARE(column(rows, kx::main::fuellog::ColRec), recs);
        QCOMPARE(column(rows, kx::main::fuellog::ColKm), kms);
    }

    void summaryShortLists()
    {
        NapiadatRekord r = entry(1000, Mar1, 30, true);
        r.TankoltKtg = 123456;
        r.AlkatreszKtg = 1000;
        r.MegjKtg = 500;
        const QList<NapiadatRekord> one{r};
        // One row gives costs but no distance, litres or consumption, since those need a second
        // entry. Other costs are 1000 + 500 = 1500, and the total is 123456 + 1500 = 124956.
        QCOMPARE(kx::main::fuellog::summarize(kx::main::fuellog::listRows(one, Filter::All, {}), one),
                 (kx::main::fuellog::Summary{sp("_124_956_Ft."), sp("_123_456_Ft."), sp("_1_500_Ft."), "", "", ""}));
        // The figures follow the listed rows, not the log: with no rows the summary stays at its
        // defaults even though the log holds a record.
        QCOMPARE(kx::main::fuellog::summarize({}, one), kx::main::fuellog::Summary{});

        // The same odometer twice: no distance to spread the litres over.
        const QList<NapiadatRekord> same{entry(1000, Mar1, 30, true), entry(1000, Mar1.addDays(1), 20, true)};
        const kx::main::fuellog::Summary s = kx::main::fuellog::summarize(kx::main::fuellog::listRows(same, Filter::All, {}), same);
        // A distance of zero leaves the number out but keeps the unit, whereas the consumption
        // text is empty altogether, as it would need a division by that zero.
        QCOMPARE(s.distance, sp("___Km."));
        QCOMPARE(s.litres, sp("_50,_Liter"));
        QCOMPARE(s.consumption, QString());
    }

    void summaryFigures()
    {
        // Costs far beyond 32 bits in total; the newest litres taken back with their decimals.
        NapiadatRekord a = entry(1000, Mar1, 30, true);
        a.TankoltKtg = 2000000000;
        a.AlkatreszKtg = 2000000000;
        NapiadatRekord b = entry(1500, Mar1.addDays(1), 35.5, true);
        b.TankoltKtg = 2000000000;
        const QList<NapiadatRekord> log{a, b};
        const kx::main::fuellog::Summary s = kx::main::fuellog::summarize(kx::main::fuellog::listRows(log, Filter::All, {}), log);
        // The total is 2 + 2 + 2 thousand million. Only the last two groups of three digits are
        // set apart, so the leading 6000 stays in one piece.
        QCOMPARE(s.total, sp("6000_000_000_Ft."));
        QCOMPARE(s.fuel, sp("4000_000_000_Ft."));
        QCOMPARE(s.other, sp("2000_000_000_Ft."));
        QCOMPARE(s.litres, sp("_65,5_Liter"));
        QCOMPARE(s.consumption, sp("_6,_Liter/100Km")); // (65.5 - 35.5) / 500 * 100
    }

    void tank()
    {
        RendszRekord a{QStringLiteral("ABC-123 "), 40};
        RendszRekord b{QStringLiteral("XYZ-987"), 55};
        RendszRekord a2{QStringLiteral("ABC-123"), 60};
        // Blanks around the plate are ignored on both sides, so a and a2 both match; the later
        // record wins and gives 60 rather than 40.
        QCOMPARE(kx::main::fuellog::tankSize({a, b, a2}, QStringLiteral(" ABC-123 ")), qint16(60));
        QCOMPARE(kx::main::fuellog::tankSize({a, b}, QStringLiteral("XYZ-987")), qint16(55));
        // An unknown plate gives 0, the same value that makes statistics() stop for want of a tank
        // size.
        QCOMPARE(kx::main::fuellog::tankSize({a, b}, QStringLiteral("QQQ-111")), qint16(0));
    }

    void pace_data()
    {
        // QFETCH can carry a list of records only because the record type is declared as a
        // metatype. Streamed values must have the exact column type, hence the qint64 casts on the
        // expected figures.
        QTest::addColumn<QList<NapiadatRekord>>("log");
        QTest::addColumn<qint64>("expected"); // -1: none
        const QDate jan1(2013, 1, 1);
        // The pace is measured from record 2, not record 1, to the last usable fuel entry: (1500 -
        // 1000) / 30 = 16.67, cut to 16.
        QTest::newRow("500 km in 30 days") << QList<NapiadatRekord>{entry(900, jan1.addDays(-5), 10, true),
                                                                    entry(1000, jan1, 30, true),
                                                                    entry(1500, jan1.addDays(30), 40, true)}
                                           << qint64(16);
        // The walk back from the end passes over record 5, which has fuel but an odometer of 0,
        // and record 4, which has no fuel. It stops at record 3: (1600 - 1000) / 20 = 30.
        QTest::newRow("trailing entries without fuel") << QList<NapiadatRekord>{entry(900, jan1.addDays(-5), 10),
                                                                                entry(1000, jan1, 30),
                                                                                entry(1600, jan1.addDays(20), 40),
                                                                                entry(1700, jan1.addDays(25), 0),
                                                                                entry(0, jan1.addDays(26), 30)}
                                                       << qint64(30);
        // Here the end point lies before the starting point, record 2, so distance and days are
        // both negative and the signs cancel: (10000 - 10800) / -19 = 42.1, cut to 42.
        QTest::newRow("only fuel entry is record 1") << QList<NapiadatRekord>{entry(10000, QDate(2013, 3, 1), 40, true),
                                                                              entry(10800, QDate(2013, 3, 20)),
                                                                              entry(11500, QDate(2013, 4, 10))}
                                                     << qint64(42);
        QTest::newRow("one record") << QList<NapiadatRekord>{entry(1000, jan1, 30)} << qint64(-1);
        // Start and end are the same record, so there are no days to divide by and no pace.
        QTest::newRow("last fuel entry is record 2") << QList<NapiadatRekord>{entry(900, jan1, 10), entry(1000, jan1, 30)}
                                                     << qint64(-1);
        QTest::newRow("no fuel entry at all") << QList<NapiadatRekord>{entry(900, jan1), entry(1000, jan1.addDays(3))}
                                              << qint64(-1);
    }

    void pace()
    {
        QFETCH(QList<NapiadatRekord>, log);
        QFETCH(qint64, expected);
        // The value -1 stands for an empty result, which is why no data row may expect it as a
        // real pace.
        QCOMPARE(kx::main::fuellog::kmPerDay(log).value_or(-1), expected);
    }

    // Records 1 to 4 at 900 (full), 1000 (full, 40 l), 1300 (not full, 20 l),
    // 1500 (full, 15 l); record 5 without fuel.
    void statistics_data()
    {
        QTest::addColumn<qint64>("r");
        QTest::addColumn<QString>("pill");
        QTest::addColumn<QString>("datum");
        QTest::addColumn<QString>("km");
        QTest::addColumn<QString>("ftKm");
        // Pace 500 km in 20 days = 25 km a day; range 50 / 6.55 * 100 = 763 km, 30 days.
        QTest::newRow("last fuel entry") << qint64(4) << "7,00" << "2013.03.02." << "500" << sp("_26,2_Ft/Km");
        // For an entry other than the last fuel one the km figure is not reduced by elapsed time:
        // 30 days * 25 = 750. Consumption is 40 / (1000 - 900) * 100 = 40.
        QTest::newRow("record 2") << qint64(2) << "40,00" << "2013.02.10." << "750" << sp("_26,2_Ft/Km");
        // No full tank lies before record 1, so the consumption is set to empty text rather than
        // left alone.
        QTest::newRow("record 1") << qint64(1) << "" << "2013.01.31." << "750" << sp("_26,2_Ft/Km");
        QTest::newRow("not full") << qint64(3) << "Nem volt teletankolva!" << "2013.02.20." << "750" << sp("_26,2_Ft/Km");
        // Record 5 has no price per litre, so the cost per km comes out without digits, while date
        // and distance are still forecast from its own day, February 3.
        QTest::newRow("no fuel") << qint64(5) << "Nem volt tankolás!" << "2013.03.05." << "750" << sp("_,_Ft/Km");
    }

    void statistics()
    {
        QFETCH(qint64, r);
        QFETCH(QString, pill);
        QFETCH(QString, datum);
        QFETCH(QString, km);
        QFETCH(QString, ftKm);
        const QDate jan1(2013, 1, 1);
        QList<NapiadatRekord> log{entry(900, jan1, 30, true), entry(1000, jan1.addDays(10), 40, true),
                                  entry(1300, jan1.addDays(20), 20, false), entry(1500, jan1.addDays(30), 15, true),
                                  entry(1600, jan1.addDays(33), 0, false)};
        // Only the four fuel entries get a price. At 6.55 litres per 100 km, 400 * 6.55 / 100
        // gives the expected 26.2 per km.
        for (int i = 0; i < 4; ++i)
            log[i].FtPerLiter = Currency::fromWhole(400);
        const kx::main::fuellog::Statistics st =
            kx::main::fuellog::statistics(log, r, 50, sp("_6,55_Liter/100Km"), QDate(2013, 2, 10));
        QVERIFY(!st.stopped);
        // An empty optional means the label keeps its present text; the marker "<kept>" tells that
        // apart from a label deliberately set to empty text.
        QCOMPARE(st.pillAtlag.value_or("<kept>"), pill);
        QCOMPARE(st.datum.value_or("<kept>"), datum);
        QCOMPARE(st.km.value_or("<kept>"), km);
        QCOMPARE(st.ftKm.value_or("<kept>"), ftKm);
    }

    // What the labels show where no figure can be worked out.
    void statisticsWithoutFigures()
    {
        const QDate jan1(2013, 1, 1);
        const QList<NapiadatRekord> full{entry(1000, jan1, 30, true), entry(1000, jan1.addDays(10), 40, true),
                                         entry(1500, jan1.addDays(30), 40, true)};
        QVERIFY(kx::main::fuellog::statistics(full, 2, 0, "6", jan1).stopped);  // no tank size
        QVERIFY(kx::main::fuellog::statistics(full, 0, 50, "6", jan1).stopped); // nothing selected

        // Same odometer as the previous full tank, and no average yet: the consumption keeps
        // its text, the forecast is emptied rather than left from another entry.
        kx::main::fuellog::Statistics st = kx::main::fuellog::statistics(full, 2, 50, "", jan1);
        QVERIFY(!st.pillAtlag);
        QCOMPARE(*st.datum, QString());
        QCOMPARE(*st.km, QString());
        QCOMPARE(*st.ftKm, sp("_,_Ft/Km"));

        // A log of one entry, and a log without any fuel entry: nothing to forecast.
        st = kx::main::fuellog::statistics({entry(1000, jan1, 30, true)}, 1, 50, "6", jan1);
        // This is a set but empty text, unlike the unset consumption in the cases before and
        // after; dereferencing relies on the field being set.
        QCOMPARE(*st.pillAtlag, QString());
        QCOMPARE(*st.datum, QString());
        QCOMPARE(*st.km, QString());
        const QList<NapiadatRekord> noFuel{entry(1000, jan1), entry(1200, jan1.addDays(2)), entry(1300, jan1.addDays(4))};
        st = kx::main::fuellog::statistics(noFuel, 3, 50, "6", jan1);
        QVERIFY(!st.pillAtlag); // the walk may not go back at all
        QCOMPARE(*st.datum, QString());
        QCOMPARE(*st.km, QString());
    }

    void perDay_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("localeName");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("tip"); // "<none>": tooltip left as it is
        const int cost = int(PerDay::Cost), litres = int(PerDay::Litres), dist = int(PerDay::Distance);
        // The box text is parsed back into a number and divided by the days: 123456 / 30 = 4115.2,
        // shown as a whole number without grouping.
        QTest::newRow("cost") << cost << "hu" << 5 << 30 << sp("_123_456_Ft.") << "4115,-Ft/nap";
        // An empty box counts as 0 and still produces a text.
        QTest::newRow("empty box") << cost << "hu" << 5 << 30 << "" << "0,-Ft/nap";
        QTest::newRow("litres") << litres << "hu" << 5 << 30 << sp("1_234,_Liter") << "41,13 liter/nap";
        QTest::newRow("litres with decimals") << litres << "hu" << 5 << 30 << sp("1_234,56_Liter") << "41,15 liter/nap";
        QTest::newRow("en litres") << litres << "en" << 5 << 30 << sp("1_234.56_Liter") << "41.15 liter/nap";
        // Kilometres are rounded, not cut as in kmPerDay(): 12345 / 30 = 411.5 becomes 412.
        QTest::newRow("km") << dist << "hu" << 5 << 30 << sp("_12_345_Km.") << "412 km/nap";
        // The km figure has at least two digits, so 150 / 30 = 5 is padded to "05".
        QTest::newRow("km two digits") << dist << "hu" << 5 << 30 << sp("_150_Km.") << "05 km/nap";
        QTest::newRow("km grouped") << dist << "hu" << 5 << 30 << sp("_45_000_Km.") << sp("1_500_km/nap");
        QTest::newRow("en km grouped") << dist << "en" << 5 << 30 << sp("_45_000_Km.") << "1,500 km/nap";
        // A daily average needs more than one row and more than one day between the dates; this
        // row and the two after it each miss one of these and get no text, which also avoids
        // dividing by zero days.
        QTest::newRow("one row") << cost << "hu" << 1 << 30 << sp("_123_456_Ft.") << "<none>";
        QTest::newRow("one day") << cost << "hu" << 3 << 1 << sp("_123_456_Ft.") << "<none>";
        QTest::newRow("same day") << dist << "hu" << 3 << 0 << sp("_150_Km.") << "<none>";
    }

    void perDay()
    {
        QFETCH(int, kind);
        QFETCH(QString, localeName);
        QFETCH(int, rows);
        QFETCH(int, days);
        QFETCH(QString, box);
        QFETCH(QString, tip);
        const kx::common::Locale loc = localeName == "hu" ? kx::common::Locale::hungarian() : kx::common::Locale::english();
        const QDate newest(2013, 3, 31);
        // The dates go in as newest, then oldest. The locale must match the one the box text was
        // written in, as its decimal and grouping signs are read back from there.
        QCOMPARE(kx::main::fuellog::perDayText(PerDay(kind), rows, newest, newest.addDays(-days), box, loc).value_or("<none>"), tip);
    }
};

// Supplies main() for this test program. The moc output is included after it because the Q_OBJECT
// class is defined in this source file rather than in a header.
QTEST_MAIN(TestFuelLog)
#include "test_fuellog.moc"
