// Saving an entry without the window: the consumption walk, the record filled
// from the field texts, the price per litre and the tyre kilometres.

#include "filehelpers.h"

#include "common/dates.h"
#include "common/locale.h"
#include "main/entry.h"
#include "tyres/tyres.h"
#include "storage/recordfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kx::storage;

using kx::common::Currency;

// Runs the saving logic of an entry as plain function calls, with no window: texts go in, records,
// prices and file bytes come out. Log rows reach the consumption walk through a callback, so that
// test needs no file, while the tyre test works on a real record file in a temporary folder.
// Expected amounts are raw Currency numbers in ten-thousandths, so 7.00 is written 70000. The
// locale is shared by the whole process, which is why it is set again before each test. The
// declaration below makes the record known to the meta-type system, so that a list of records can
// be a test data column.
Q_DECLARE_METATYPE(NapiadatRekord)

namespace {

// Sets just the three values the consumption walk is tested on. The litres must fit a Currency,
// because the result of the conversion is dereferenced at once.
NapiadatRekord entry(qint32 km, double litres, bool full)
{
    NapiadatRekord r;
    r.KmOra = km;
    r.TankoltLiter = *Currency::fromDouble(litres);
    r.Teletank = full;
    return r;
}

// The mounted flag is a 16-bit number, 1 or 0 here, not a bool. The plate is stored as given,
// trailing blanks included, which the tyre test relies on.
GumiRekord tyre(const char *plate, qint16 mounted, qint32 run)
{
    GumiRekord g;
    g.Rendszam = QString::fromLatin1(plate);
    g.FentVan = mounted;
    g.AzotaFutottKm = run;
    g.Tipus = QStringLiteral("Téli");
    return g;
}

} // namespace

// QTest runs each private slot as a test and pairs it with the slot of the same name ending in
// _data, whose rows it runs one by one. A new data slot must keep that naming, or its rows are not
// used.
class TestEntry : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test and each data row. fillRecord is handed no locale below, so its
    // decimal commas are read correctly only with Hungarian set here.
    void init() { kx::common::setLocale(kx::common::Locale::hungarian()); }

    void walk_data()
    {
        QTest::addColumn<QList<NapiadatRekord>>("log");
        QTest::addColumn<double>("litres");
        QTest::addColumn<int>("km");
        QTest::addColumn<bool>("found");
        QTest::addColumn<qint64>("distance");
        QTest::addColumn<qint64>("consumptionRaw");
        const NapiadatRekord first = entry(900, 30, true);
        // With an empty log there is no earlier full tank, so nothing is found and both distance
        // and consumption stay 0.
        QTest::newRow("first entry") << QList<NapiadatRekord>{} << 30.0 << 900 << false << qint64(0) << qint64(0);
        QTest::newRow("second entry: record 1 is never the previous full tank")
            << QList<NapiadatRekord>{first} << 40.0 << 1000 << false << qint64(0) << qint64(0);
        // The walk goes back from the new entry to the full tank at 1000 km. The litres burnt
        // since then are 20 + 15 = 35 over 1500 - 1000 = 500 km, which gives 7.00 per 100 km, raw
        // 70000. The 40 litres of the full tank itself are not counted.
        QTest::newRow("worked example") << QList<NapiadatRekord>{first, entry(1000, 40, true), entry(1300, 20, false)}
                                        << 15.0 << 1500 << true << qint64(500) << qint64(70000);
        // The entry at 1200 km is marked full but has no litres, so the walk goes on to 1000 km:
        // 10 litres over 500 km is 2.00. Stopping at 1200 would have given a distance of 300.
        QTest::newRow("full tank without litres is passed over")
            << QList<NapiadatRekord>{first, entry(1000, 40, true), entry(1200, 0, true)} << 10.0 << 1500 << true
            << qint64(500) << qint64(20000);
        // 3 litres over 400 km is 0.75, raw 7500.
        QTest::newRow("below one litre per 100 km") << QList<NapiadatRekord>{first, entry(1000, 40, true)} << 3.0
                                                    << 1400 << true << qint64(400) << qint64(7500);
        // 20 litres over 300 km is 6.666..., rounded to 6.67 and so raw 66700, not 66667.
        QTest::newRow("rounded to two decimals") << QList<NapiadatRekord>{first, entry(1000, 40, true)} << 20.0
                                                 << 1300 << true << qint64(300) << qint64(66700);
        // A full tank is found but the distance is 0. The consumption must then be 0 and not the
        // result of a division by zero.
        QTest::newRow("same odometer as the previous full tank")
            << QList<NapiadatRekord>{first, entry(1000, 40, true)} << 15.0 << 1000 << true << qint64(0) << qint64(0);
        QTest::newRow("only record 1 was full") << QList<NapiadatRekord>{first, entry(1000, 20, false)} << 15.0
                                                << 1500 << false << qint64(0) << qint64(0);
    }

    void walk()
    {
        QFETCH(QList<NapiadatRekord>, log);
        QFETCH(double, litres);
        QFETCH(int, km);
        QFETCH(bool, found);
        QFETCH(qint64, distance);
        QFETCH(qint64, consumptionRaw);
        QList<qint64> examined;
        const kx::main::entry::Walk w = kx::main::entry::consumptionWalk(
            log.size(),
            [&](qint64 n) {
                // Records are numbered from 1 and the list from 0. The numbers asked for are kept
                // so that the test can also check which records the walk read.
                examined << n;
                return log.at(n - 1);
            },
            *Currency::fromDouble(litres), km);
        QCOMPARE(w.found, found);
        QCOMPARE(w.distance, distance);
        QCOMPARE(w.consumption.raw(), consumptionRaw);
        // Record 1 must not even be read, whatever the result: a walk that read it and then
        // ignored it would fail here.
        QVERIFY(!examined.contains(1));
    }

    void consumptionFromText_data()
    {
        QTest::addColumn<QString>("localeName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("raw");
        QTest::newRow("two decimals") << "hu" << "7,00" << qint64(70000);
        // Amounts below one are written without a leading zero, so the reader must take ",75" as
        // 0.75.
        QTest::newRow("below one") << "hu" << ",75" << qint64(7500);
        QTest::newRow("en below one") << "en" << ".75" << qint64(7500);
        // The statistics label can hold this message instead of a number. It has to read as 0, not
        // as an error.
        QTest::newRow("message") << "hu" << "Nem volt teletankolva!" << qint64(0);
        QTest::newRow("empty") << "hu" << "" << qint64(0);
    }

    void consumptionFromText()
    {
        QFETCH(QString, localeName);
        QFETCH(QString, text);
        QFETCH(qint64, raw);
        const kx::common::Locale loc = localeName == "hu" ? kx::common::Locale::hungarian() : kx::common::Locale::english();
        QCOMPARE(kx::main::entry::consumptionFromText(text, loc).raw(), raw);
    }

    void fillFromTexts()
    {
        kx::main::entry::Fields f;
        // A grouping space and a decimal part are both accepted in the odometer text; the value is
        // rounded only when the record is filled.
        f.kmOra = QStringLiteral("12 345,5");
        f.tankoltLiter = QStringLiteral("35,55");
        f.tankoltKtg = QStringLiteral("15000");
        f.ftPerLiter = QStringLiteral("421,94");
        f.alkatresz = QStringLiteral("  olajszűrő");
        f.alkatreszKtg = QStringLiteral("3500");
        f.megjKtg = QStringLiteral("");
        f.megjegyzes = QStringLiteral("Tankolás");
        f.datum = QDate(2013, 3, 15);
        f.teletank = true;
        f.szurocsere = true;
        // withDefaults turns the empty note cost into "0" and leaves texts that were typed as they
        // are. It runs before fillRecord, as it does in the refusal test.
        f = kx::main::entry::withDefaults(f);
        QCOMPARE(f.megjKtg, QStringLiteral("0"));
        QCOMPARE(f.kmOra, QStringLiteral("12 345,5"));

        NapiadatRekord r;
        // A consumption is put in beforehand to show that fillRecord leaves this field alone; 9
        // whole is raw 90000 at the end.
        r.Fogyasztas = Currency::fromWhole(9);
        QVERIFY(!kx::main::entry::fillRecord(r, f));
        QCOMPARE(r.KmOra, 12346); // halves to the even neighbour
        QCOMPARE(r.TankoltLiter.raw(), qint64(355500));
        QCOMPARE(r.TankoltKtg, 15000);
        QCOMPARE(r.FtPerLiter.raw(), qint64(4219400));
        QCOMPARE(r.Alkatresz, QStringLiteral("  olajszűrő")); // as typed
        QCOMPARE(r.AlkatreszKtg, 3500);
        QCOMPARE(r.MegjKtg, 0);
        QCOMPARE(r.Megjegyzes, QStringLiteral("Tankolás"));
        QCOMPARE(r.Datum, kx::common::toDateValue(QDate(2013, 3, 15)));
        QVERIFY(r.Teletank && r.Szurocsere && !r.Olajcsere && !r.Gyertyacsere);
        QCOMPARE(r.Fogyasztas.raw(), qint64(90000)); // not the fill's business
    }

    void refusedNumbers_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        // A qint32 ends at 2147483647, so 3000000000 must be refused rather than wrapped round.
        QTest::newRow("odometer beyond 32 bits") << "kmOra" << "3000000000" << "Km óra állás";
        // One below the smallest qint32, -2147483648, so this row tests the exact lower edge.
        QTest::newRow("cost beyond 32 bits") << "tankoltKtg" << "-2147483649" << "Tankolt költség";
        // Currency keeps ten-thousandths in 64 bits. 10^15 litres would need the raw value 10^19,
        // above the limit of about 9.22 * 10^18.
        QTest::newRow("litres beyond currency") << "tankoltLiter" << "1000000000000000" << "Liter";
        QTest::newRow("note cost not a number") << "megjKtg" << "12a" << "Költség";
        QTest::newRow("part cost beyond 32 bits") << "alkatreszKtg" << "9999999999" << "Alkatrész költség";
    }

    void refusedNumbers()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, caption);
        kx::main::entry::Fields f;
        f.kmOra = QStringLiteral("1000");
        f.datum = QDate(2013, 3, 15);
        // The pointers and the names below are matched by position, so both lists must stay in the
        // same order.
        QString *boxes[] = {&f.kmOra, &f.tankoltKtg, &f.tankoltLiter, &f.megjKtg, &f.alkatreszKtg};
        const QStringList names{"kmOra", "tankoltKtg", "tankoltLiter", "megjKtg", "alkatreszKtg"};
        *boxes[names.indexOf(field)] = text;
        NapiadatRekord r;
        // A mark to recognise later. The odometer text is valid in four of the rows, so a fill
        // that stored fields one by one before meeting the bad one would overwrite 77 with 1000.
        r.KmOra = 77;
        const std::optional<kx::common::InputError> bad = kx::main::entry::fillRecord(r, kx::main::entry::withDefaults(f));
        // The error carries just the caption of the refused field. A fill that wrongly succeeds
        // shows up as "<stored>" in the failure message.
        QCOMPARE(bad ? bad->message : QStringLiteral("<stored>"), caption);
        QCOMPARE(r.KmOra, 77);
    }

    void price_data()
    {
        QTest::addColumn<QString>("localeName");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("litres");
        QTest::addColumn<QString>("price"); // "<none>": the label is left alone
        QTest::newRow("400 per litre") << "hu" << "10000" << "25" << "400,00";
        QTest::newRow("en") << "en" << "10000" << "25" << "400.00";
        // 4500 / 10.5 is 428.571..., shown with two decimals.
        QTest::newRow("decimal litres") << "hu" << "4500" << "10,5" << "428,57";
        QTest::newRow("no litres") << "hu" << "10000" << "" << "<none>";
        QTest::newRow("no cost") << "hu" << "0" << "25" << "<none>";
    }

    void price()
    {
        QFETCH(QString, localeName);
        QFETCH(QString, cost);
        QFETCH(QString, litres);
        QFETCH(QString, price);
        const kx::common::Locale loc = localeName == "hu" ? kx::common::Locale::hungarian() : kx::common::Locale::english();
        // An empty result means that no price can be worked out, which is the case without litres
        // or without a cost.
        QCOMPARE(kx::main::entry::pricePerLitre(cost, litres, loc).value_or("<none>"), price);
    }

    // Only the first mounted set of the vehicle runs the distance.
    void tyres()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Gumik.dat");
        // The four tyres are one not mounted, one of another vehicle, and two mounted ones of
        // ABC-123. The third is the first match, and its plate has trailing blanks that must not
        // prevent it.
        const QList<GumiRekord> before{tyre("ABC-123", 0, 100), tyre("XYZ-987", 1, 200), tyre("ABC-123   ", 1, 300),
                                       tyre("ABC-123", 1, 400)};
        {
            RecordFile f(path, GumiRekord::Length);
            for (const GumiRekord &g : before)
                QVERIFY(f.append(g));
        }
        const QByteArray original = fileBytes(path);
        {
            RecordFile f(path, GumiRekord::Length);
            // The plate is passed with a leading blank, so both sides of the comparison have to be
            // trimmed.
            QVERIFY(kx::tyres::advanceTyres(f, QStringLiteral(" ABC-123"), 500));
        }
        QByteArray expected = original;
        GumiRekord advanced = before.at(2);
        advanced.AzotaFutottKm = 800;
        // The third record starts at 2 * Length. Comparing the whole file proves that 300 + 500 =
        // 800 was written there and that no other byte changed.
        expected.replace(2 * GumiRekord::Length, GumiRekord::Length, advanced.encode());
        QCOMPARE(fileBytes(path), expected);

        // Nothing to add, or an odometer typed below the previous full tank: nothing
        // written, the tyres never run backwards. A sum beyond 32 bits stops at the limit.
        for (const qint64 distance : {qint64(0), qint64(-12600)}) {
            RecordFile f(path, GumiRekord::Length);
            QVERIFY(kx::tyres::advanceTyres(f, QStringLiteral("ABC-123"), distance));
        }
        QCOMPARE(fileBytes(path), expected);
        {
            RecordFile f(path, GumiRekord::Length);
            // 3 * 2^31 is 6442450944, so adding it to 800 goes far past 2147483647. The cast comes
            // before the shift so that the shift is done in 64 bits. Record 3 counts from 1 and is
            // the tyre advanced above.
            QVERIFY(kx::tyres::advanceTyres(f, QStringLiteral("ABC-123"), qint64(3) << 31));
            QCOMPARE(f.read<GumiRekord>(3).AzotaFutottKm, std::numeric_limits<qint32>::max());
        }
    }
};

// Supplies main. The moc include after it is needed because the class with Q_OBJECT is defined in
// this source file.
QTEST_MAIN(TestEntry)
#include "test_entry.moc"
