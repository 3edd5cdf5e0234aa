// The tyre register without its window: the condition column, the season
// texts, the list rows and how the typed fields become a record.

#include "common/locale.h"
#include "tyres/tyres.h"

#include <QTest>

namespace {

// Runs the functions of kx::tyres on records built in memory and on typed text, using Qt Test's
// data-driven slots: a slot ending in _data fills a table, and the slot of the same name runs once
// per row. The helper here fixes the size and the mounting km, so a case names only the fields it
// varies. The input readers are judged both by the first line of the problem they return and by
// the record they leave behind. The number format is shared state, so the tests depend on its
// being set again before each run.
GumiRekord gumi(const QString &plate, const QString &tipus, qint16 evszak, qint32 maxKm, qint32 azota, qint16 fentVan)
{
    GumiRekord r;
    r.Rendszam = plate;
    r.KmFelszerelKor = 12000;
    r.Evszak = evszak;
    r.Tipus = tipus;
    r.Meret = QStringLiteral("195/65 R15");
    r.MaxKm = maxKm;
    r.FentVan = fentVan;
    r.AzotaFutottKm = azota;
    return r;
}

} // namespace

namespace {

// The error box's first line, empty when the fields can be stored.
QString messageOf(const std::optional<kx::common::InputError> &problem)
{
    // A problem whose message were empty would look like success here, so callers can compare with
    // an empty string only while messages have text.
    return problem ? problem->message : QString();
}

} // namespace

class TestTyres : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row, so a row that switched to
    // English cannot affect the next one. The _data slots run before it and must not depend on the
    // locale.
    void init() { kx::common::setLocale(kx::common::Locale::hungarian()); }

    // The expected texts follow 100 - azota / divisor, where the divisor is MaxKm / 100 rounded
    // half to even and the quotient drops its fraction.
    void allapot_data()
    {
        QTest::addColumn<int>("maxKm");
        QTest::addColumn<int>("azota");
        QTest::addColumn<QString>("text");

        // 40000 / 100 = 400, 10000 / 400 = 25, and 100 - 25 leaves 75.
        QTest::newRow("a quarter run") << 40000 << 10000 << "75%-os";
        QTest::newRow("all run") << 40000 << 40000 << "0%-os";
        QTest::newRow("run beyond") << 40000 << 48000 << "-20%-os";
        QTest::newRow("new") << 40000 << 0 << "100%-os";
        // 450.5 goes to 450: 45000 / 450 = 100, where 451 would give 99.
        QTest::newRow("45050 divides by 450") << 45050 << 45000 << "0%-os";
        // 1.5 goes to 2, 2.5 to 2 as well.
        QTest::newRow("150 divides by 2") << 150 << 3 << "99%-os";
        // Rounding 2.5 up to 3 would give 5 / 3 = 1 and 99%; the even 2 gives 5 / 2 = 2 and 98%.
        QTest::newRow("250 divides by 2") << 250 << 5 << "98%-os";
        // 0.51 rounds to 1, so 51 is the smallest MaxKm that still yields a percentage.
        QTest::newRow("51 divides by 1") << 51 << 1 << "99%-os";
        // The quotient is cut toward zero, also below zero.
        QTest::newRow("cut, not rounded") << 40000 << 399 << "100%-os";
        // -401 / 400 is cut to -1, hence 101; rounding down to -2 would give 102.
        QTest::newRow("cut toward zero") << 40000 << -401 << "101%-os";
        // The divisor is 21474836 and the quotient just over 100, which is cut to 100.
        QTest::newRow("largest numbers") << 2147483647 << 2147483647 << "0%-os";
        // Nothing to divide by.
        QTest::newRow("MaxKm 50") << 50 << 10 << "";
        QTest::newRow("MaxKm 0") << 0 << 0 << "";
        // The divisor would be -400, not zero, yet the text stays empty: a percentage needs a
        // positive divisor.
        QTest::newRow("MaxKm negative") << -40000 << 100 << "";
    }

    void allapot()
    {
        // QFETCH finds the column by the variable's name and checks its type, so a rename or type
        // change must be made in the _data slot too.
        QFETCH(int, maxKm);
        QFETCH(int, azota);
        QFETCH(QString, text);
        QCOMPARE(kx::tyres::allapotText(maxKm, azota), text);
    }

    void evszakText_data()
    {
        // The column is int because the streamed literals are; Qt Test requires the two types to
        // match. The test narrows the value to qint16 in the call.
        QTest::addColumn<int>("evszak");
        QTest::addColumn<QString>("text");
        QTest::newRow("winter") << 0 << "Téli";
        QTest::newRow("summer") << 1 << "Nyári";
        // The leading blank belongs to the expected text, and the list rows expect it as well.
        QTest::newRow("all seasons") << 2 << " 4 évszak";
        QTest::newRow("no season") << 3 << "";
        QTest::newRow("negative") << -1 << "";
    }

    void evszakText()
    {
        QFETCH(int, evszak);
        QFETCH(QString, text);
        QCOMPARE(kx::tyres::evszakText(qint16(evszak)), text);
    }

    // Plate as stored, type trimmed, km and the record number as plain digits,
    // the check mark only for FentVan 1; only the vehicle's sets, numbered by file position.
    void rows()
    {
        // The first and third records hold the same plate padded differently, and the third also
        // has a MaxKm too small for a percentage and a FentVan that is neither 0 nor 1.
        const QList<GumiRekord> records = {
            gumi("ABC-123   ", "Michelin Alpin                ", 0, 40000, 10000, 1),
            gumi("XYZ-987   ", "Nokian", 1, 30000, 0, 0),
            gumi(" ABC-123", "Dunlop", 2, 50, -12, 2),
        };
        using S = kx::tyres::GumiSor;
        // The searched plate has blanks of its own, so a match requires ignoring outer blanks on
        // both sides.
        const QList<S> abc = kx::tyres::gumiSorok(records, QStringLiteral(" ABC-123  "));
        // The second row carries number 3, not 2, because the skipped XYZ-987 record still counts.
        QCOMPARE(abc, (QList<S>{
                          S{{"ABC-123   ", "Michelin Alpin", "Téli", "10000", "75%-os", "1"}, true},
                          S{{" ABC-123", "Dunlop", " 4 évszak", "-12", "", "3"}, false},
                      }));
        // The start of a plate is not enough to match.
        QCOMPARE(kx::tyres::gumiSorok(records, QStringLiteral("ABC")), QList<S>{});
        // An empty plate is still a filter and finds nothing here; only std::nullopt lists every
        // record.
        QCOMPARE(kx::tyres::gumiSorok(records, QString()), QList<S>{});
        const QList<S> all = kx::tyres::gumiSorok(records, std::nullopt);
        QCOMPARE(all.size(), 3);
        QCOMPARE(all.at(1), (S{{"XYZ-987   ", "Nokian", "Nyári", "0", "100%-os", "2"}, false}));
    }

    void leadingWhole32_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<int>("value");
        QTest::newRow("digits") << "12345" << true << 12345;
        QTest::newRow("blanks skipped") << " 12 345" << true << 12345;
        // If the comma were a decimal sign, 45.5 would round to the even 46; 45 shows that reading
        // stopped before it.
        QTest::newRow("comma ends the number") << "45,5" << true << 45;
        QTest::newRow("half to even down") << "2.5" << true << 2;
        QTest::newRow("half to even up") << "3.5" << true << 4;
        // Text without a number counts as 0 and not as a failure; only a value outside 32 bits
        // gives no result.
        QTest::newRow("no number") << "abc" << true << 0;
        QTest::newRow("empty") << "" << true << 0;
        QTest::newRow("negative") << "-7 km" << true << -7;
        QTest::newRow("largest") << "2147483647" << true << 2147483647;
        // Written as a subtraction because 2147483648 does not fit an int, so negating it would
        // give a wider type than the column's.
        QTest::newRow("smallest") << "-2147483648" << true << int(-2147483647 - 1);
        QTest::newRow("one beyond") << "2147483648" << false << 0;
        QTest::newRow("one below") << "-2147483649" << false << 0;
        // The number itself is below 2147483648 but rounds up to it, so the range has to be
        // checked after rounding.
        QTest::newRow("rounds beyond") << "2147483647.5" << false << 0;
        QTest::newRow("many digits") << "99999999999999999999999999" << false << 0;
        // 400 digits exceed even the range of a double, so this must be refused without relying on
        // a finite value.
        QTest::newRow("hundreds of digits") << QString(400, u'9') << false << 0;
    }

    void leadingWhole32()
    {
        QFETCH(QString, text);
        QFETCH(bool, fits);
        QFETCH(int, value);
        const std::optional<qint32> v = kx::tyres::leadingWhole32(text);
        // QCOMPARE leaves the function on a mismatch, so the value is read below only when there
        // is one. In refused rows the 0 is a filler.
        QCOMPARE(v.has_value(), fits);
        if (fits)
            QCOMPARE(*v, value);
    }

    // The upper area becomes a record as typed: texts unchanged (the file cuts
    // them), "Max. km" by the locale's number format, the other numbers by their leading number.
    void readBevitel()
    {
        // The fields are filled by position: plate, type, size, Max. km, km at mounting, season,
        // FentVan, km run since.
        const kx::tyres::GumiBevitel in{" ABC-123 ", "Michelin Alpin A6", "195/65 R15", "40 000,5", "123 456 km",
                                    2, true, "45,7"};
        GumiRekord r;
        QCOMPARE(messageOf(kx::tyres::readBevitel(in, r)), QString());
        QCOMPARE(r.Rendszam, QStringLiteral(" ABC-123 "));
        QCOMPARE(r.Tipus, QStringLiteral("Michelin Alpin A6"));
        QCOMPARE(r.Meret, QStringLiteral("195/65 R15"));
        // 40000.5 lies halfway and goes to the even 40000; 40001.5 further down goes to 40002.
        QCOMPARE(r.MaxKm, 40000);
        QCOMPARE(r.KmFelszerelKor, 123456);
        QCOMPARE(r.Evszak, qint16(2));
        QCOMPARE(r.FentVan, qint16(1));
        // The comma ends this number, though the same sign is a decimal comma in Max. km; rounding
        // 45.7 would give 46.
        QCOMPARE(r.AzotaFutottKm, 45);

        kx::tyres::GumiBevitel off = in;
        off.fentVan = false;
        off.maxKm = "40001,5";
        QCOMPARE(messageOf(kx::tyres::readBevitel(off, r)), QString());
        QCOMPARE(r.FentVan, qint16(0));
        QCOMPARE(r.MaxKm, 40002);
    }

    void maxKmByLocale_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxKm"); // -1: refused
        QTest::newRow("hu grouped") << false << "40 000" << 40000;
        QTest::newRow("hu decimal comma") << false << "40000,5" << 40000;
        QTest::newRow("hu point") << false << "40.000" << -1;
        QTest::newRow("en grouped") << true << "40,000" << 40000;
        QTest::newRow("en decimal point") << true << "40000.5" << 40000;
        QTest::newRow("en space") << true << "40 000" << -1;
    }

    // "Max. km" is read in the system's number format, whichever it is.
    void maxKmByLocale()
    {
        QFETCH(bool, english);
        QFETCH(QString, text);
        QFETCH(int, maxKm);
        // Replaces the Hungarian format that init() has just set, and must come before the text is
        // read.
        kx::common::setLocale(english ? kx::common::Locale::english() : kx::common::Locale::hungarian());
        GumiRekord r;
        // All the other fields are acceptable, so a problem can only come from Max. km.
        const QString problem = messageOf(kx::tyres::readBevitel({"ABC-123", "", "", text, "0", 0, false, "0"}, r));
        QCOMPARE(problem.isEmpty(), maxKm >= 0);
        if (maxKm >= 0)
            QCOMPARE(r.MaxKm, maxKm);
    }

    void fieldProblems_data()
    {
        QTest::addColumn<QString>("maxKm");
        QTest::addColumn<QString>("kmFelszerelKor");
        QTest::addColumn<int>("evszak");
        QTest::addColumn<QString>("azota");
        QTest::addColumn<QString>("problem");

        QTest::newRow("no season") << "40000" << "0" << -1 << "0" << "Nincs kiválasztva a gumi évszaka!";
        // Max. km must be a number, unlike leadingWhole32, where empty text gives 0.
        QTest::newRow("Max. km empty") << "" << "0" << 0 << "0" << "A Max. km nem szám!";
        QTest::newRow("Max. km text") << "40000 km" << "0" << 0 << "0" << "A Max. km nem szám!";
        QTest::newRow("Max. km point") << "40000.5" << "0" << 0 << "0" << "A Max. km nem szám!";
        QTest::newRow("Max. km beyond") << "3 000 000 000" << "0" << 0 << "0" << "A Max. km túl nagy szám!";
        QTest::newRow("Max. km of hundreds of digits") << QString(400, u'9') << "0" << 0 << "0"
                                                       << "A Max. km túl nagy szám!";
        QTest::newRow("mounted at beyond") << "40000" << "99999999999" << 0 << "0"
                                           << "A Km. óra állása felszereléskor túl nagy szám!";
        // A number too far below zero gets the same "too large" message.
        QTest::newRow("run beyond") << "40000" << "0" << 1 << "-99999999999" << "Az Azóta futott Km. túl nagy szám!";
        QTest::newRow("run of hundreds of digits") << "40000" << "0" << 1 << QString(400, u'9')
                                                   << "Az Azóta futott Km. túl nagy szám!";
        // All three fields are bad, and the expected message shows that Max. km is checked before
        // the mounting km and the season.
        QTest::newRow("the first field first") << "x" << "99999999999" << -1 << "0" << "A Max. km nem szám!";
    }

    // A field that cannot be stored is named, and the record stays as it was;
    // in the modify frame a missing season is no problem: the stored one stays.
    void fieldProblems()
    {
        QFETCH(QString, maxKm);
        QFETCH(QString, kmFelszerelKor);
        QFETCH(int, evszak);
        QFETCH(QString, azota);
        QFETCH(QString, problem);

        const GumiRekord before = gumi("ABC-123", "Régi", 1, 30000, 500, 1);
        GumiRekord r = before;
        QCOMPARE(messageOf(kx::tyres::readBevitel({"ABC-123", "Új", "175/70", maxKm, kmFelszerelKor, evszak, false, azota}, r)),
                 problem);
        // Comparing the encoded records covers all encoded fields at once, so a field written
        // before the problem was found would show up.
        QCOMPARE(r.encode(), before.encode());

        // True for the first row only: the last row also lacks a season, but its problem is Max.
        // km, which modifying refuses too.
        const bool seasonOnly = evszak == -1 && problem.startsWith("Nincs");
        QCOMPARE(messageOf(kx::tyres::readModositas({"Új", "175/70", maxKm, kmFelszerelKor, evszak, azota}, r)),
                 seasonOnly ? QString() : problem);
        // In the season-only row the modification succeeds and changes the record, so it is not
        // compared with the old one.
        if (!seasonOnly)
            QCOMPARE(r.encode(), before.encode());
    }

    // Modifying keeps plate and FentVan, and the season when none is chosen.
    void readModositas()
    {
        const GumiRekord before = gumi("ABC-123   ", "Régi", 1, 30000, 500, 1);
        GumiRekord r = before;
        QCOMPARE(messageOf(kx::tyres::readModositas({"Új", "175/70 R14", "35000", "15000", -1, "800"}, r)), QString());
        // Starting from the old record means that the padded plate, FentVan 1 and season 1 must
        // survive, while the five fields set below must change.
        GumiRekord want = before;
        want.Tipus = "Új";
        want.Meret = "175/70 R14";
        want.MaxKm = 35000;
        want.KmFelszerelKor = 15000;
        want.AzotaFutottKm = 800;
        QCOMPARE(r.encode(), want.encode());

        // Season 0 is a real choice and replaces the stored 1; only -1 means none chosen.
        QCOMPARE(messageOf(kx::tyres::readModositas({"Új", "175/70 R14", "35000", "15000", 0, "800"}, r)), QString());
        QCOMPARE(r.Evszak, qint16(0));
    }
};

QTEST_MAIN(TestTyres)
#include "test_tyres.moc"
