// The seven chart series over small logs: which records each reads, how
// fuellings make monthly points, the values, and the point descriptions.

#include "charts/series.h"
#include "common/dates.h"
#include "common/locale.h"

#include <QTest>

using kx::charts::Kind;
using kx::charts::Point;
using kx::charts::RecordRange;
using kx::charts::Series;

namespace {

// Takes the value out of the optional unchecked, so it must be finite and within Currency's range.
// The amount keeps four decimals: cur(6.55) holds 65500 ten-thousandths.
kx::common::Currency cur(double v)
{
    return *kx::common::Currency::fromDouble(v);
}

// A fuelling of 'cost' Ft (0: a note or a part, no fuel) on a day.
NapiadatRekord entry(QDate day, qint32 cost, qint32 km = 0, double litres = 0, double price = 0, double cons = 0)
{
    NapiadatRekord r;
    r.Datum = kx::common::toDateValue(day);
    r.TankoltKtg = cost;
    r.KmOra = km;
    r.TankoltLiter = cur(litres);
    r.FtPerLiter = cur(price);
    r.Fogyasztas = cur(cons);
    return r;
}

QStringList labels(const Series &s)
{
    QStringList out;
    for (const Point &p : s)
        out << p.label;
    return out;
}

QList<double> values(const Series &s)
{
    QList<double> out;
    for (const Point &p : s)
        out << p.value.toDouble();
    return out;
}

} // namespace

// Qt Test runs the private slots in order of declaration and pairs a test with its rows by name:
// grouping() runs once for each row of grouping_data(). Renaming one of a pair without the other
// leaves the test without its rows.
class TestSeries : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and each row. The locale set here is process-wide, and the
    // expected labels and descriptions rely on it where no locale is passed, as with "2013.10.26."
    // and "1 234,50".
    void init() { kx::common::setLocale(kx::common::Locale::hungarian()); }

    // Record numbers count from 1. The rows sit on both sides of a kind's threshold, where the
    // window turns from a short log's fixed start to the latest records. An empty window is
    // written with last below first, as 2..0.
    void window_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("n");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("last");

        const int monthly = int(Kind::MonthlyKm);
        const int fills = int(Kind::Consumption);
        const int price = int(Kind::Price);
        QTest::newRow("monthly, empty log") << monthly << qint64(0) << qint64(2) << qint64(0);
        // A short monthly window starts at record 2, so a single record gives 2..1, which holds
        // nothing.
        QTest::newRow("monthly, one record: none") << monthly << qint64(1) << qint64(2) << qint64(1);
        QTest::newRow("monthly, 99: 2..99") << monthly << qint64(99) << qint64(2) << qint64(99);
        QTest::newRow("monthly, 100: 1..100") << monthly << qint64(100) << qint64(1) << qint64(100);
        // The window keeps the latest 100 records: 150 - 100 + 1 = 51.
        QTest::newRow("monthly, 150: 51..150") << monthly << qint64(150) << qint64(51) << qint64(150);
        QTest::newRow("consumption, 49: 2..49") << fills << qint64(49) << qint64(2) << qint64(49);
        QTest::newRow("consumption, 50: 1..50") << fills << qint64(50) << qint64(1) << qint64(50);
        QTest::newRow("consumption, 120: 71..120") << fills << qint64(120) << qint64(71) << qint64(120);
        // firstWhenShort is 1 for prices, so even a lone record lies inside the window, unlike
        // MonthlyKm.
        QTest::newRow("price, one record is read") << price << qint64(1) << qint64(1) << qint64(1);
        QTest::newRow("price, 99: 1..99") << price << qint64(99) << qint64(1) << qint64(99);
    }

    void window()
    {
        QFETCH(int, kind);
        QFETCH(qint64, n);
        QFETCH(qint64, first);
        QFETCH(qint64, last);
        const kx::charts::KindInfo &k = kx::charts::info(Kind(kind));
        const RecordRange r = kx::charts::seriesWindow(n, k.threshold, k.firstWhenShort);
        QCOMPARE(r, (RecordRange{first, last}));
        // A reversed range must have size 0; for 2..0 the plain formula would give -1.
        QCOMPARE(r.size(), last >= first ? last - first + 1 : 0);
    }

    void titles()
    {
        QCOMPARE(kx::charts::info(Kind::Price).title, QStringLiteral("Üzemanyag árak"));
        QCOMPARE(kx::charts::info(Kind::Consumption).title, QStringLiteral("Pillanatnyi fogyasztások"));
        QCOMPARE(kx::charts::info(Kind::MonthlyCost).title, QStringLiteral("Havi tankolási költségek"));
        QCOMPARE(kx::charts::info(Kind::MonthlyKm).title, QStringLiteral("Havi megtett kilométer"));
        QCOMPARE(kx::charts::info(Kind::MonthlyLitres).title, QStringLiteral("Havi tankolt üzemanyag"));
        QCOMPARE(kx::charts::info(Kind::MonthlyAverage).title, QStringLiteral("Havi átlagfogyasztás"));
        QCOMPARE(kx::charts::info(Kind::MonthlyCostOf100Km).title, QStringLiteral("100 km költség változásai."));
    }

    // Entries without a price or a consumption (parts, notes) never make a point.
    void perFill()
    {
        // One record has a price alone, one has neither value and one has both, so the same log
        // must give two price points but one consumption point.
        const QList<NapiadatRekord> log = {
            entry({2013, 10, 26}, 12000, 1000, 30, 400, 0),   // first fill: no consumption yet
            entry({2013, 10, 28}, 0),                         // a part: nothing
            entry({2013, 11, 2}, 13000, 1500, 32, 406.5, 6.4),
        };
        const Series prices = kx::charts::perFillSeries(log, Kind::Price);
        QCOMPARE(labels(prices), (QStringList{"2013.10.26.", "2013.11.02."}));
        QCOMPARE(values(prices), (QList<double>{400, 406.5}));
        const Series cons = kx::charts::perFillSeries(log, Kind::Consumption);
        QCOMPARE(labels(cons), QStringList{"2013.11.02."});
        QCOMPARE(values(cons), QList<double>{6.4});
        // The day as the main list writes it, in the locale of the system.
        QCOMPARE(labels(kx::charts::perFillSeries(log, Kind::Price, kx::common::Locale::english())),
                 (QStringList{"10/26/13", "11/2/13"}));
    }

    void grouping_data()
    {
        QTest::addColumn<QList<NapiadatRekord>>("log");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QList<double>>("costs");

        QTest::newRow("two in January, one in February")
            << QList<NapiadatRekord>{entry({2013, 1, 5}, 100), entry({2013, 1, 20}, 200), entry({2013, 2, 3}, 400)}
            << QStringList{"2013. 1. hó", "2013. 2. hó"} << QList<double>{300, 400};
        // The month number is compared without the year. With no other month between them, 100 and
        // 200 add up to 300, and the later record names the year 2014.
        QTest::newRow("Januaries of two years in a row make one point")
            << QList<NapiadatRekord>{entry({2013, 1, 25}, 100), entry({2014, 1, 10}, 200)}
            << QStringList{"2014. 1. hó"} << QList<double>{300};
        // The note adds no cost but already moves the group on to February. The fuelling on the
        // 10th then meets no new month and joins January's 100, which gives 300 under the February
        // label.
        QTest::newRow("a note in February moves the month")
            << QList<NapiadatRekord>{entry({2013, 1, 25}, 100), entry({2013, 2, 2}, 0), entry({2013, 2, 10}, 200)}
            << QStringList{"2013. 2. hó"} << QList<double>{300};
        QTest::newRow("a note first in March")
            << QList<NapiadatRekord>{entry({2013, 3, 1}, 0), entry({2013, 3, 8}, 150), entry({2013, 4, 8}, 50)}
            << QStringList{"2013. 3. hó", "2013. 4. hó"} << QList<double>{150, 50};
        QTest::newRow("no fuelling, no point")
            << QList<NapiadatRekord>{entry({2013, 3, 1}, 0), entry({2013, 3, 8}, 0)} << QStringList{}
            << QList<double>{};
        // Points follow runs of records, not a table by month: after June, the second May starts
        // afresh with 30 and is not added to the first 10.
        QTest::newRow("the same month again after another one is a new point")
            << QList<NapiadatRekord>{entry({2013, 5, 1}, 10), entry({2013, 6, 1}, 20), entry({2013, 5, 30}, 30)}
            << QStringList{"2013. 5. hó", "2013. 6. hó", "2013. 5. hó"} << QList<double>{10, 20, 30};
    }

    // Consecutive fuellings of one month number make one point, labelled by its latest record.
    void grouping()
    {
        QFETCH(QList<NapiadatRekord>, log);
        QFETCH(QStringList, expected);
        QFETCH(QList<double>, costs);
        const Series s = kx::charts::monthlySeries(log, Kind::MonthlyCost);
        QCOMPARE(labels(s), expected);
        QCOMPARE(values(s), costs);
    }

    void monthlyValues_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<NapiadatRekord>>("log");
        QTest::addColumn<double>("consumption");
        QTest::addColumn<QList<double>>("expected");

        const QList<NapiadatRekord> threeInMay = {
            entry({2013, 5, 2}, 9000, 10000, 20.5, 400, 6.5),
            entry({2013, 5, 12}, 9000, 10500, 30.25, 410, 0),
            entry({2013, 5, 22}, 9000, 11200, 25, 420.4, 7.1),
        };
        // The steps are 0, 10500 - 10000 = 500 and 11200 - 10500 = 700, together 1200.
        QTest::newRow("km: the first fuelling adds 0")
            << int(Kind::MonthlyKm) << threeInMay << 0.0 << QList<double>{1200};
        // The record at 10700 km cost nothing, so it is no fuelling and its odometer is passed
        // over: July is 11000 - 10600 = 400, not 300.
        QTest::newRow("km: distances run across months")
            << int(Kind::MonthlyKm)
            << QList<NapiadatRekord>{entry({2013, 5, 2}, 1, 10000), entry({2013, 6, 2}, 1, 10600),
                                     entry({2013, 6, 2}, 0, 10700), entry({2013, 7, 2}, 1, 11000)}
            << 0.0 << QList<double>{0, 600, 400};
        // The odometer of the first fuelling is 0, so 10000 - 0 is not taken as a distance. The
        // last distance, still 0, counts again, and 10500 - 10000 adds 500.
        QTest::newRow("km: a fuelling after one without odometer adds the last distance again")
            << int(Kind::MonthlyKm)
            << QList<NapiadatRekord>{entry({2013, 5, 2}, 1, 0), entry({2013, 5, 9}, 1, 10000),
                                     entry({2013, 5, 16}, 1, 10500)}
            << 0.0 << QList<double>{500};
        QTest::newRow("litres, four decimals kept")
            << int(Kind::MonthlyLitres) << threeInMay << 0.0 << QList<double>{75.75};
        // A fuelling with consumption 0 still counts in the divisor: (6.5 + 0 + 7.1) / 3 = 4.5333.
        QTest::newRow("average 6.5, 0, 7.1 is 4.5333")
            << int(Kind::MonthlyAverage) << threeInMay << 0.0 << QList<double>{4.5333};
        // The mean 0.00015 lies halfway between 0.0001 and 0.0002 and goes to the even last digit,
        // 2.
        QTest::newRow("average rounds halves to even")
            << int(Kind::MonthlyAverage)
            << QList<NapiadatRekord>{entry({2013, 5, 2}, 1, 0, 0, 0, 0.0001), entry({2013, 5, 3}, 1, 0, 0, 0, 0.0002)}
            << 0.0 << QList<double>{0.0002};
        QTest::newRow("100 km at 6.5 and 400 Ft is 2600")
            << int(Kind::MonthlyCostOf100Km) << QList<NapiadatRekord>{entry({2013, 5, 2}, 9000, 0, 0, 400)} << 6.5
            << QList<double>{2600};
        QTest::newRow("100 km at 6.55 and 400 Ft is 2620")
            << int(Kind::MonthlyCostOf100Km) << QList<NapiadatRekord>{entry({2013, 5, 2}, 9000, 0, 0, 400)} << 6.55
            << QList<double>{2620};
        // The price is that of 22 May, 420.4, not a mean of the three: 420.4 * 6.5 = 2732.6.
        QTest::newRow("100 km: the month's last price")
            << int(Kind::MonthlyCostOf100Km) << threeInMay << 6.5 << QList<double>{420.4 * 6.5};
        QTest::newRow("100 km without an average is 0")
            << int(Kind::MonthlyCostOf100Km) << threeInMay << 0.0 << QList<double>{0};
    }

    void monthlyValues()
    {
        QFETCH(int, kind);
        QFETCH(QList<NapiadatRekord>, log);
        QFETCH(double, consumption);
        QFETCH(QList<double>, expected);
        const Series s = kx::charts::monthlySeries(log, Kind(kind), consumption);
        // A failed QCOMPARE leaves the function, so the loop below cannot index past the end of
        // expected.
        QCOMPARE(s.size(), expected.size());
        // Comparing Currency amounts makes the check exact to four decimals and removes the binary
        // noise of a product such as 420.4 * 6.5.
        for (qsizetype i = 0; i < s.size(); ++i)
            QCOMPARE(s[i].value, cur(expected[i]));
    }

    // The code is a plain number from 0 to 7, not a Kind, because 0 must be accepted too and gives
    // an empty text.
    void description_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");

        QTest::newRow("km") << 4 << "2013. 5. hó" << 1234.5 << "Havi megtett km.: 2013. 5. hó - 1 234,50 Km.";
        QTest::newRow("average") << 6 << "2013. 5. hó" << 6.5 << "Havi átlagfogyasztás: 2013. 5. hó - 6,50 liter/100 km.";
        QTest::newRow("consumption") << 1 << "2013.10.26." << 0.75 << "Pillanatnyi fogyasztás: 2013.10.26. - ,75 liter";
        // A half goes away from zero here: 412.345 prints as 412,35, where half to even would give
        // 412,34.
        QTest::newRow("price") << 2 << "2013.10.26." << 412.345 << "Üzemanyag ár: 2013.10.26. - 412,35 Ft.";
        QTest::newRow("cost") << 3 << "2013. 5. hó" << 1234567.0 << "Havi üzemanyag költség: 2013. 5. hó - 1 234 567,00 Ft.";
        QTest::newRow("litres") << 5 << "2013. 5. hó" << 75.75 << "Havi tankolt üzemanyag: 2013. 5. hó - 75,75 liter";
        QTest::newRow("100 km") << 7 << "2013. 5. hó" << 2620.0 << "100 km költség változásai.: 2013. 5. hó - 2 620,00 Ft/100 Km";
        QTest::newRow("no chart chosen") << 0 << "2013. 5. hó" << 1.0 << "";
    }

    void description()
    {
        QFETCH(int, code);
        QFETCH(QString, label);
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(kx::charts::pointDescription(code, label, cur(value)), expected);
    }
};

// The .moc include has to follow the class: it holds the meta-object code of a Q_OBJECT class
// declared in a .cpp file.
QTEST_MAIN(TestSeries)
#include "test_series.moc"
