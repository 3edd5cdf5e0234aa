// The reminder rules without windows: when warnings are due, the forecast,
// the texts of the alarms, km boxes read back, and the walks over the files.

#include "reminderfiles.h"

#include "common/locale.h"
#include "warnings/warnings.h"

#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace kx::storage;

Q_DECLARE_METATYPE(kx::common::Locale)

using kx::common::Locale;

class TestWarningsLogic : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { kx::common::setLocale(Locale::hungarian()); }

    void kmDue_data()
    {
        QTest::addColumn<QString>("warningPlate");
        QTest::addColumn<qint32>("allas");
        QTest::addColumn<qint32>("mulva");
        QTest::addColumn<QString>("vehicle");
        QTest::addColumn<qint32>("latest");
        QTest::addColumn<bool>("due");
        // A warning is due when the latest reading is greater than start plus interval, here 10
        // 000 + 1000. At 11 000 it is still silent, at 11 001 it is due.
        QTest::newRow("exactly the limit") << "ABC-123" << 10000 << 1000 << "ABC-123" << 11000 << false;
        QTest::newRow("one km beyond") << "ABC-123" << 10000 << 1000 << "ABC-123" << 11001 << true;
        QTest::newRow("plates compared trimmed") << "ABC-123   " << 10000 << 1000 << " ABC-123 " << 11001 << true;
        QTest::newRow("another vehicle") << "XYZ-987" << 10000 << 1000 << "ABC-123" << 50000 << false;
        // By the sum alone this would be due, since 0 + 0 is below 50 000. A start of 0 or less
        // therefore has to be ruled out separately, or cleared slots would raise alarms.
        QTest::newRow("blanked record") << "ABC-123" << 0 << 0 << "ABC-123" << 50000 << false;
        QTest::newRow("negative start") << "ABC-123" << -5 << 0 << "ABC-123" << 50000 << false;
        // The sum stays exact: 32-bit wrapping would make it negative and the warning due at once.
        QTest::newRow("sum beyond 32 bits") << "ABC-123" << 2000000000 << 2000000000 << "ABC-123"
                                            << std::numeric_limits<qint32>::max() << false;
    }

    void kmDue()
    {
        QFETCH(QString, warningPlate);
        QFETCH(qint32, allas);
        QFETCH(qint32, mulva);
        QFETCH(QString, vehicle);
        QFETCH(qint32, latest);
        QFETCH(bool, due);
        QCOMPARE(kx::warnings::isKmDue(fx::km(warningPlate, allas, mulva, "Olajcsere"), vehicle, latest), due);
    }

    void dateDue_data()
    {
        QTest::addColumn<int>("daysAhead");
        QTest::addColumn<bool>("due");
        QTest::newRow("in 15 days") << 15 << false;
        // The window of 14 days includes its last day, and there is no lower limit: a warning 400
        // days old is still due.
        QTest::newRow("in 14 days") << 14 << true;
        QTest::newRow("today") << 0 << true;
        QTest::newRow("long past") << -400 << true;
    }

    void dateDue()
    {
        QFETCH(int, daysAhead);
        QFETCH(bool, due);
        const QDate today(2024, 3, 31);
        QCOMPARE(kx::warnings::isDateDue(fx::date("ABC", today.addDays(daysAhead), "Műszaki"), today), due);
        QCOMPARE(kx::warnings::daysLeft(fx::date("ABC", today.addDays(daysAhead), "Műszaki"), today), qint64(daysAhead));
    }

    void daysMessage_data()
    {
        QTest::addColumn<qint64>("days");
        QTest::addColumn<QString>("text");
        QTest::newRow("today") << qint64(0) << " MA ESEDÉKES!!!!";
        QTest::newRow("in 5 days") << qint64(5) << "5 nap múlva esedékes!";
        // The minus sign stays in the text although the wording already says the day has passed.
        QTest::newRow("3 days past") << qint64(-3) << "-3 nappal túllépve!!!!";
    }

    void daysMessage()
    {
        QFETCH(qint64, days);
        QFETCH(QString, text);
        QCOMPARE(kx::warnings::daysMessage(days), text);
    }

    void forecast_data()
    {
        QTest::addColumn<int>("latestKm");
        QTest::addColumn<QDate>("latestDay");
        QTest::addColumn<double>("target");
        QTest::addColumn<bool>("hasAverage");
        QTest::addColumn<qint64>("average");
        QTest::addColumn<bool>("hasDaysLeft");
        QTest::addColumn<qint64>("daysLeft");
        const QDate march31(2024, 3, 31);
        // From entry 2 at 10 000 km on 1 March.
        QTest::newRow("500 km left") << 11500 << march31 << 12000.0 << true << qint64(50) << true << qint64(10);
        // The target lies 100 km behind the reading: -100 / 50 gives -2 days.
        QTest::newRow("overdue") << 11500 << march31 << 11400.0 << true << qint64(50) << true << qint64(-2);
        // -30 / 50 is -0.6, which is cut toward zero; rounding down would give -1.
        QTest::newRow("30 km past cuts to 0") << 11500 << march31 << 11470.0 << true << qint64(50) << true << qint64(0);
        // 1519 / 30 is 50.6 and becomes 50; the remaining 481 / 50 is 9.62 and becomes 9.
        QTest::newRow("average cut toward zero") << 11519 << march31 << 12000.0 << true << qint64(50) << true << qint64(9);
        // No days lie between the two entries, so there is nothing to divide by and no average.
        QTest::newRow("same day") << 11500 << QDate(2024, 3, 1) << 12000.0 << false << qint64(0) << false << qint64(0);
        // 20 km in 30 days cuts to an average of 0. That is still reported, but dividing by it is
        // impossible, so the days left stay empty.
        QTest::newRow("average 0") << 10020 << march31 << 12000.0 << true << qint64(0) << false << qint64(0);
    }

    void forecast()
    {
        QFETCH(int, latestKm);
        QFETCH(QDate, latestDay);
        QFETCH(double, target);
        QFETCH(bool, hasAverage);
        QFETCH(qint64, average);
        QFETCH(bool, hasDaysLeft);
        QFETCH(qint64, daysLeft);
        const QDate today(2024, 4, 15);
        const kx::warnings::Forecast f = kx::warnings::forecast({10000, QDate(2024, 3, 1)}, {latestKm, latestDay}, target, today);
        QCOMPARE(f.average.has_value(), hasAverage);
        if (hasAverage)
            QCOMPARE(*f.average, average);
        QCOMPARE(f.daysLeft.has_value(), hasDaysLeft);
        if (hasDaysLeft) {
            QCOMPARE(*f.daysLeft, daysLeft);
            QCOMPARE(f.expected, today.addDays(daysLeft));
        } else {
            QVERIFY(!f.expected.isValid());
        }
    }

    void kmBoxes_data()
    {
        QTest::addColumn<Locale>("loc");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint32>("value");
        const Locale hu = Locale::hungarian();
        const Locale en = Locale::english();
        QTest::newRow("hu grouped as shown") << hu << " 11 000" << true << 11000;
        // A space separates groups in the English locale too, because kmText writes spaces
        // whatever the locale.
        QTest::newRow("en grouped as shown") << en << " 11 000" << true << 11000;
        QTest::newRow("en comma groups") << en << "11,000" << true << 11000;
        QTest::newRow("qt hu no-break groups") << Locale::qtHungarian() << QString::fromUtf8("11\u00a0000") << true << 11000;
        // A half goes to the even neighbour: 2,5 becomes 2 and 3,5 becomes 4.
        QTest::newRow("hu half to even") << hu << "2,5" << true << 2;
        QTest::newRow("hu half up to even") << hu << "3,5" << true << 4;
        QTest::newRow("negative") << hu << "-1 000" << true << -1000;
        QTest::newRow("largest 32-bit") << hu << "2 147 483 647" << true << 2147483647;
        // One more than the largest qint32; it must be refused, not wrapped or cut to the limit.
        QTest::newRow("beyond 32 bits") << hu << "2 147 483 648" << false << 0;
        QTest::newRow("empty") << hu << "" << false << 0;
        // Two spaces are what kmText shows for 0, so they must read as 0, while the empty text
        // above is no number.
        QTest::newRow("0 as shown") << hu << "  " << true << 0;
        QTest::newRow("letters") << hu << "12a" << false << 0;
        QTest::newRow("decimal point in hu") << hu << "12.5" << false << 0;
    }

    void kmBoxes()
    {
        QFETCH(Locale, loc);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint32, value);
        const std::optional<qint32> v = kx::warnings::kmFromText(text, loc);
        QCOMPARE(v.has_value(), ok);
        if (ok)
            QCOMPARE(*v, value);
    }

    // What the window shows after a click is recorded again unchanged, in any locale.
    void kmTextReadsBack()
    {
        for (const Locale &loc : {Locale::hungarian(), Locale::english(), Locale::qtHungarian()}) {
            QCOMPARE(kx::warnings::kmText(12345, loc), QStringLiteral(" 12 345"));
            QCOMPARE(kx::warnings::kmText(0, loc), QStringLiteral("  "));
            for (qint32 km : {0, 7, 11000, 123456789, 2147483647})
                QCOMPARE(kx::warnings::kmFromText(kx::warnings::kmText(km, loc), loc), std::optional<qint32>(km));
        }
    }

    void alarmLine()
    {
        const FigyelRekord r = fx::km("ABC", 10000, 1000, "Olajcsere", "2024.01.05");
        const QString line = kx::warnings::alarmLine(r, 3);
        QCOMPARE(line, QStringLiteral("2024.01.05  Olajcsere") + QString(31, u' ') + QString(7, u' ') + "3");
        QCOMPARE(line.size(), 10 + 2 + 40 + 7 + 1);
        // Record numbers beyond four digits are written whole.
        QVERIFY(kx::warnings::alarmLine(r, 12345).endsWith(QString(7, u' ') + "12345"));
    }

    void weekdays()
    {
        const QStringList names{"Hétfő", "Kedd", "Szerda", "Csütörtök", "Péntek", "Szombat", "Vasárnap"};
        const QDate monday(2024, 4, 15);
        for (int i = 0; i < 7; ++i)
            QCOMPARE(kx::warnings::weekdayName(monday.addDays(i)), names.at(i));
    }

    void latestPoint()
    {
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        const QDate d(2024, 3, 1);
        auto latest = [&] {
            RecordFile log(*folder.vehicleFile("ABC", kx::storage::files::Napiadat), NapiadatRekord::Length);
            return kx::warnings::latestPoint(log);
        };

        fx::writeLog(folder, "ABC", {});
        QVERIFY(!latest());

        // Trailing entries without a reading are passed over.
        fx::writeLog(folder, "ABC", {{10000, d}, {11500, d.addDays(30)}, {0, d.addDays(31)}, {0, d.addDays(32)}});
        QCOMPARE(latest()->km, 11500);
        QCOMPARE(latest()->day, d.addDays(30));

        // Every reading 0: the walk stops at entry 1.
        fx::writeLog(folder, "ABC", {{0, d}, {0, d.addDays(1)}});
        QCOMPARE(latest()->km, 0);
        QCOMPARE(latest()->day, d);
    }

    void firstFreeSlot_data()
    {
        QTest::addColumn<QList<FigyelRekord>>("records");
        QTest::addColumn<qint64>("slot");
        const FigyelRekord used = fx::km("ABC", 1000, 100, "Olaj");
        const FigyelRekord freed = FigyelRekord::blank(used.Rendszam);
        QTest::newRow("empty file") << QList<FigyelRekord>{} << qint64(1);
        // With nothing to reuse, the result is one past the last record, where a new one is
        // appended; 3 for two records.
        QTest::newRow("no free slot") << QList<FigyelRekord>{used, used} << qint64(3);
        QTest::newRow("free 3 and 5") << QList<FigyelRekord>{used, used, freed, used, freed} << qint64(3);
        // A slot counts as free with or without a plate, so slot 2 wins over the freed slot 3.
        QTest::newRow("free without a plate") << QList<FigyelRekord>{used, FigyelRekord::blank(), freed} << qint64(2);
        // The text decides: spaces alone make the slot free even though its km numbers are still
        // filled in.
        QTest::newRow("empty text is free") << QList<FigyelRekord>{used, fx::km("ABC", 1000, 100, "   ")} << qint64(2);
    }

    void firstFreeSlot()
    {
        QFETCH(QList<FigyelRekord>, records);
        QFETCH(qint64, slot);
        QTemporaryDir dir;
        const QString path = dir.filePath("figyel.dat");
        fx::write(path, records);
        RecordFile f(path, FigyelRekord::Length);
        QCOMPARE(kx::warnings::firstFreeSlot(f), slot);
    }

    // Texts and numbers blank, the plate of the removed warning kept.
    void blankKeepsPlate()
    {
        const FigyelRekord b = FigyelRekord::blank(QStringLiteral("ABC-123"));
        QVERIFY(b.isFree());
        // Fixes the layout on disk: 8 zero bytes for the numbers, 50 spaces for the texts, then
        // the plate padded to 10, 68 bytes together.
        QCOMPARE(b.encode(), QByteArray(8, '\0') + QByteArray(50, ' ') + QByteArray("ABC-123   "));
    }
};


// Runs with a QCoreApplication, so no display is needed; a test that creates a widget could not
// run here.
QTEST_GUILESS_MAIN(TestWarningsLogic)
#include "test_warnings_logic.moc"
