// The rules of the setup window and the pick-lists without any window: the
// tank size box, the vehicle list line, the stored plate, the one-way
// similarity search, the duplicate question and the order of the lists.

#include "setup/setup.h"

#include <QTest>

using kx::setup::TankSize;
Q_DECLARE_METATYPE(TankSize::Status)

class TestSetup : public QObject {
    Q_OBJECT

private slots:
    void tankSize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<TankSize::Status>("status");
        QTest::addColumn<int>("litres");
        const auto Ok = TankSize::Status::Ok;
        const auto Missing = TankSize::Status::Missing;
        const auto Out = TankSize::Status::OutOfRange;

        QTest::newRow("decimal comma stops the number") << "45,5" << Ok << 45;
        QTest::newRow("half rounds to even, up") << "45.5" << Ok << 46;
        QTest::newRow("half rounds to even, down") << "44.5" << Ok << 44;
        QTest::newRow("negative passes") << "-5" << Ok << -5;
        QTest::newRow("blanks inside skipped") << " 5 0" << Ok << 50;
        QTest::newRow("not a number") << "abc" << Missing << 0;
        QTest::newRow("empty") << "" << Missing << 0;
        QTest::newRow("zero") << "0" << Missing << 0;
        QTest::newRow("reads as zero before the comma") << "0,9" << Missing << 0;
        QTest::newRow("largest") << "32767" << Ok << 32767;
        QTest::newRow("smallest") << "-32768" << Ok << -32768;
        QTest::newRow("rounds to the smallest") << "-32768.5" << Ok << -32768;
        QTest::newRow("rounds past the largest") << "32767.5" << Out << 0;
        QTest::newRow("too large") << "40000" << Out << 0;
        QTest::newRow("too small") << "-40000" << Out << 0;
        QTest::newRow("huge") << "123456789012345678901234567890" << Out << 0;
        QTest::newRow("hundreds of digits") << QString(400, u'9') << Out << 0;
    }

    void tankSize()
    {
        QFETCH(QString, text);
        QFETCH(TankSize::Status, status);
        QFETCH(int, litres);
        const TankSize t = kx::setup::readTankSize(text);
        QCOMPARE(t.status, status);
        QCOMPARE(int(t.litres), litres);
    }

    void vehicleLineAndStoredPlate()
    {
        RendszRekord r;
        r.Rendszam = kx::setup::storedPlate(QStringLiteral("ABC-123"));
        r.TankMeret = 45;
        QCOMPARE(kx::setup::vehicleLine(r), QStringLiteral("ABC-123  - 45"));
        r.Rendszam = kx::setup::storedPlate(QStringLiteral("  XY"));
        r.TankMeret = -5;
        QCOMPARE(kx::setup::vehicleLine(r), QStringLiteral("  XY     - -5"));

        QCOMPARE(kx::setup::storedPlate(QStringLiteral("ABCDEFGHIJ")), QStringLiteral("ABCDEFGH"));
        // What the code page cannot hold comes back as the file holds it.
        QCOMPARE(kx::setup::storedPlate(QStringLiteral("AB\u4E2D")), QStringLiteral("AB?     "));
        QCOMPARE(kx::setup::storedPlate(QStringLiteral("ŐŰ-1")), QStringLiteral("ŐŰ-1    "));
    }

    void similarTexts_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("similar");

        const QString padded = QStringLiteral("Olajcsere").leftJustified(50);
        QTest::newRow("part of a stored text, any case") << QStringList{padded, "Fékbetét"} << "olaj"
                                                         << QStringList{"Olajcsere"};
        QTest::newRow("containing a stored text is not similar") << QStringList{padded} << "Olajcsere hátsó"
                                                                 << QStringList{};
        QTest::newRow("accented letters upper-cased") << QStringList{"Olajszűrő"} << "SZŰRŐ"
                                                      << QStringList{"Olajszűrő"};
        QTest::newRow("typed text trimmed") << QStringList{"Olaj"} << "  olaj  " << QStringList{"Olaj"};
        QTest::newRow("spaces inside count") << QStringList{"Olajcsere"} << "olaj csere" << QStringList{};
        QTest::newRow("every match in file order")
            << QStringList{"Olajcsere", "Fék", "Gyertyacsere"} << "CSERE" << QStringList{"Olajcsere", "Gyertyacsere"};
        QTest::newRow("empty text is in every one")
            << QStringList{"a", "b", QString(50, u' ')} << "   " << QStringList{"a", "b", ""};
        QTest::newRow("nothing stored") << QStringList{} << "olaj" << QStringList{};
    }

    void similarTexts()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, typed);
        QFETCH(QStringList, similar);
        QCOMPARE(kx::setup::similarTexts(stored, typed), similar);
    }

    void duplicateQuestion()
    {
        QCOMPARE(kx::setup::duplicateQuestion(kx::setup::partNames(), QStringLiteral("Olajcsere")),
                 QStringLiteral("Ez az alkatrész már szerepel az adatbázisban\r\n \r\n'' Olajcsere ''  néven!\r\n"
                                " \r\nMég is felveszed?"));
        QCOMPARE(kx::setup::duplicateQuestion(kx::setup::noteTexts(), QStringLiteral("Mosás")),
                 QStringLiteral("Ez az megjegyzés már szerepel az adatbázisban\r\n \r\n'' Mosás ''  néven!\r\n"
                                " \r\nMég is felveszed?"));
        QCOMPARE(kx::setup::partNames().file, QStringLiteral("alkatr.dat"));
        QCOMPARE(kx::setup::partNames().tempFile, QStringLiteral("alkx.dat"));
        QCOMPARE(kx::setup::noteTexts().file, QStringLiteral("megjegyz.dat"));
        QCOMPARE(kx::setup::noteTexts().tempFile, QStringLiteral("megjx.dat"));
    }

    // Alphabetical for a Hungarian reader: accents beside their letter, "cs"
    // after "c", letter case aside.
    void pickListOrder()
    {
        QStringList texts{"Zsír", "csap", "cukor", "Ábra", "ablak", "olaj", "Olajcsere"};
        kx::setup::sortForPickList(texts);
        QCOMPARE(texts, (QStringList{"ablak", "Ábra", "cukor", "csap", "olaj", "Olajcsere", "Zsír"}));
    }
};

QTEST_GUILESS_MAIN(TestSetup)
#include "test_setup.moc"
