// The service log's rules without its window: which jobs a filter lets
// through, the cost total, the cells of a row and the number boxes.

#include "common/dates.h"
#include "common/locale.h"
#include "service/servicelog.h"

#include <QTest>

// Table-driven checks of the service log's free functions, run on records built in memory, so no
// data file or window is needed. A filter is made from the raw box texts by makeFilter, then tried
// on one record by matches or on a whole list by select, which returns record numbers and a cost
// total. The remaining tests take the display side: totalText and rowTexts turn numbers and
// records into strings for a given locale, and numberField goes the other way, from typed text to
// a 32-bit number. The declaration here lets a Locale travel as a column of a test table.
Q_DECLARE_METATYPE(kx::common::Locale)

namespace {

// Sets just the four fields that filtering and totalling look at; rowTexts adds the date and the
// odometer reading itself.
SzervizRekord job(const QString &plate, const QString &description, const QString &parts, qint32 cost = 0)
{
    SzervizRekord r;
    r.Rendszam = plate;
    r.Megnevezes = description;
    r.Alkatresz = parts;
    r.Koltseg = cost;
    return r;
}

} // namespace

class TestServiceLog : public QObject {
    Q_OBJECT

private slots:
    void matches_data()
    {
        QTest::addColumn<QString>("storedPlate");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("parts");
        QTest::addColumn<QString>("chosenPlate");
        QTest::addColumn<bool>("allVehicles");
        QTest::addColumn<QString>("descriptionFilter");
        QTest::addColumn<QString>("partsFilter");
        QTest::addColumn<bool>("listed");

        // Stored texts carry their padding, as they come from the file.
        const QString oil = QStringLiteral("Olajcsere").leftJustified(80);
        // The parts text also contains "olaj", so a row that filters the description has to use a
        // word found in one text alone to prove which one was searched, as the "castrol" row does.
        const QString filter = QStringLiteral("Castrol olaj, MANN szűrő").leftJustified(80);
        QTest::newRow("padded plates match trimmed") << "ABC-123   " << oil << filter << " ABC-123 " << false << "" << "" << true;
        QTest::newRow("another vehicle is passed over") << "XYZ-999   " << oil << filter << "ABC-123" << false << "" << "" << false;
        QTest::newRow("all vehicles ignore the plate") << "XYZ-999   " << oil << filter << "ABC-123" << true << "" << "" << true;
        // Plates are compared case-sensitively, unlike the two text filters, where "olaj" finds
        // "Olajcsere".
        QTest::newRow("plates differ in case") << "abc-123   " << oil << filter << "ABC-123" << false << "" << "" << false;
        QTest::newRow("olaj finds Olajcsere") << "ABC-123   " << oil << filter << "ABC-123" << false << "olaj" << "" << true;
        QTest::newRow("filter text trimmed") << "ABC-123   " << oil << filter << "ABC-123" << false << "  csere " << "" << true;
        // Case folding has to reach beyond ASCII: "SZŰRŐ" must find "szűrő", so Ű and Ő need
        // folding too.
        QTest::newRow("accented capitals") << "ABC-123   " << oil << filter << "ABC-123" << false << "" << "SZŰRŐ" << true;
        QTest::newRow("both texts must match") << "ABC-123   " << oil << filter << "ABC-123" << false << "olaj" << "gyertya" << false;
        QTest::newRow("description filter only looks at the description")
            << "ABC-123   " << oil << filter << "ABC-123" << false << "castrol" << "" << false;
        QTest::newRow("inner spaces are kept") << "ABC-123   " << oil << filter << "ABC-123" << false << "olaj csere" << "" << false;
        // One letter longer than the stored word. After "Olajcsere" come padding blanks, so the
        // extra "k" finds nothing.
        QTest::newRow("a stored text beyond what is typed") << "ABC-123   " << oil << filter << "ABC-123" << false << "olajcserek" << "" << false;
    }

    void matches()
    {
        QFETCH(QString, storedPlate);
        QFETCH(QString, description);
        QFETCH(QString, parts);
        QFETCH(QString, chosenPlate);
        QFETCH(bool, allVehicles);
        QFETCH(QString, descriptionFilter);
        QFETCH(QString, partsFilter);
        QFETCH(bool, listed);
        const kx::service::Filter f = kx::service::makeFilter(chosenPlate, allVehicles, descriptionFilter, partsFilter);
        QCOMPARE(kx::service::matches(job(storedPlate, description, parts), f), listed);
    }

    // Record numbers count from 1 in file order; the total is of the listed jobs
    // only and does not wrap beyond 32 bits.
    void selectNumbersAndTotal()
    {
        const QList<SzervizRekord> jobs = {
            job("ABC-123", "Olajcsere", "", 2000000000),
            job("XYZ-999", "Olajcsere", "", 5),
            job("ABC-123", "Fékbetét", "", -300),
            job("ABC-123 ", "olaj utántöltés", "", 2000000000),
        };
        const kx::service::Listing oil = kx::service::select(jobs, kx::service::makeFilter("ABC-123", false, "OLAJ", ""));
        // Job 2 is another vehicle's and job 3 has no "olaj" in its description. Job 4 stays
        // although its plate carries a trailing space. The total is 2000000000 + 2000000000,
        // beyond the 2147483647 a qint32 can hold, so summing in the field's own type would fail
        // here.
        QCOMPARE(oil.numbers, (QList<qint64>{1, 4}));
        QCOMPARE(oil.total, Q_INT64_C(4000000000));

        const kx::service::Listing vehicle = kx::service::select(jobs, kx::service::vehicleOnly("ABC-123"));
        QCOMPARE(vehicle.numbers, (QList<qint64>{1, 3, 4}));
        // A negative cost is subtracted: 4000000000 - 300.
        QCOMPARE(vehicle.total, Q_INT64_C(3999999700));

        const kx::service::Listing none = kx::service::select(jobs, kx::service::makeFilter("ABC-123", true, "nincs ilyen", ""));
        QVERIFY(none.numbers.isEmpty());
        QCOMPARE(none.total, Q_INT64_C(0));
    }

    void totalText_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("text");
        // An empty group of three digits still leaves its separating space: 7 has two empty groups
        // and gets two blanks, 1234 has one and gets one, 1234567 has none.
        QTest::newRow("0 keeps two leading spaces") << Q_INT64_C(0) << "  0";
        QTest::newRow("one digit") << Q_INT64_C(7) << "  7";
        QTest::newRow("1234") << Q_INT64_C(1234) << " 1 234";
        QTest::newRow("1234567") << Q_INT64_C(1234567) << "1 234 567";
        QTest::newRow("ten digits fill the left group") << Q_INT64_C(4000000000) << "4000 000 000";
    }

    void totalText()
    {
        QFETCH(qint64, total);
        QFETCH(QString, text);
        // The spaces are the pattern's own, not the locale's grouping.
        QCOMPARE(kx::service::totalText(total, kx::common::Locale::hungarian()), text);
        QCOMPARE(kx::service::totalText(total, kx::common::Locale::english()), text);
    }

    void rowTexts_data()
    {
        QTest::addColumn<kx::common::Locale>("locale");
        QTest::addColumn<QString>("day");
        QTest::newRow("hungarian") << kx::common::Locale::hungarian() << "2013.03.05.";
        QTest::newRow("qt hungarian") << kx::common::Locale::qtHungarian() << "2013. 03. 05.";
        QTest::newRow("english") << kx::common::Locale::english() << "3/5/13";
    }

    void rowTexts()
    {
        QFETCH(kx::common::Locale, locale);
        QFETCH(QString, day);
        // The description has blanks on both sides and comes out trimmed, while the plate keeps
        // its padding. March 5 tells month-first from day-first order.
        SzervizRekord r = job("ABC-123   ", QStringLiteral("  Olajcsere").leftJustified(80),
                              QStringLiteral("Castrol").leftJustified(80), -1500);
        r.Datum = kx::common::toDateValue(QDate(2013, 3, 5));
        r.KmOra = 123456;
        // Cost and odometer reading appear without grouping in each locale. The last cell is the
        // record number passed in, 17, since the record does not hold it.
        QCOMPARE(kx::service::rowTexts(r, 17, locale),
                 (QStringList{"ABC-123   ", day, "Olajcsere", "Castrol", "-1500", "123456", "17"}));
    }

    void numberField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<int>("value");
        // Text without a number counts as 0 and fits; an empty result is kept for numbers outside
        // the qint32 range.
        QTest::newRow("empty") << "" << true << 0;
        QTest::newRow("no number") << "abc" << true << 0;
        QTest::newRow("blanks skipped") << " 12 345" << true << 12345;
        QTest::newRow("comma ends the number") << "45,5" << true << 45;
        QTest::newRow("half to even down") << "2.5" << true << 2;
        QTest::newRow("half to even up") << "3.5" << true << 4;
        QTest::newRow("negative") << "-700 Ft" << true << -700;
        QTest::newRow("largest") << "2147483647" << true << 2147483647;
        QTest::newRow("smallest") << "-2147483648" << true << int(-2147483648LL);
        QTest::newRow("one beyond") << "2147483648" << false << 0;
        // The range is judged after rounding: 2147483647.5 goes to the even neighbour 2147483648,
        // one too many.
        QTest::newRow("rounds beyond") << "2147483647.5" << false << 0;
        QTest::newRow("one below") << "-2147483649" << false << 0;
        QTest::newRow("beyond 64 bits") << "99999999999999999999999" << false << 0;
        // 400 nines exceed even a double, which ends near 1.8e308.
        QTest::newRow("hundreds of digits") << QString(400, u'9') << false << 0;
    }

    void numberField()
    {
        QFETCH(QString, text);
        QFETCH(bool, fits);
        QFETCH(int, value);
        const std::optional<qint32> n = kx::service::numberField(text);
        QCOMPARE(n.has_value(), fits);
        // An empty optional must not be dereferenced, so the value column is ignored in rows that
        // do not fit.
        if (fits)
            QCOMPARE(*n, value);
    }
};

// Starts a QCoreApplication, so the test needs no display; widgets cannot be created here.
QTEST_GUILESS_MAIN(TestServiceLog)
#include "test_servicelog.moc"
