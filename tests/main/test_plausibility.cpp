// The check of a new entry before saving: the findings against the log and
// the tank, and the question the entry panel asks with them.

#include "modal.h"
#include "testhelpers.h"

#include "common/clock.h"
#include "common/dates.h"
#include "common/locale.h"
#include "controls/datepicker.h"
#include "main/frmKordax.h"
#include "main/plausibility.h"
#include "setup/extrasettings.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace kx::storage;

namespace {

const QString Plate = QStringLiteral("ABC-123");
const QDate Day(2024, 5, 10);

NapiadatRekord entry(qint32 km, QDate day, double litres = 0, double price = 0)
{
    NapiadatRekord r;
    r.KmOra = km;
    r.Datum = kx::common::toDateValue(day);
    r.TankoltLiter = *kx::common::Currency::fromDouble(litres);
    r.FtPerLiter = *kx::common::Currency::fromDouble(price);
    return r;
}

// Ten fills at 600 Ft a litre, 500 km apart, ten days apart, the last on Day.
QList<NapiadatRekord> tenFills()
{
    QList<NapiadatRekord> log;
    for (int i = 0; i < 10; ++i)
        log << entry(10000 + 500 * i, Day.addDays(10 * (i - 9)), 40, 600);
    return log;
}

// The question's text as shown, written here with '_' for the non-breaking spaces
// that keep each figure and date on one line.
QString shown(QString text)
{
    return text.replace(u'_', QChar::Nbsp);
}

QStringList shown(QStringList lines)
{
    for (QString &line : lines)
        line = shown(line);
    return lines;
}

} // namespace

class TestPlausibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { kx::common::setLocale(kx::common::Locale::hungarian()); }

    void findings_data()
    {
        QTest::addColumn<QList<NapiadatRekord>>("log");
        QTest::addColumn<NapiadatRekord>("newEntry");
        QTest::addColumn<qint16>("tank");
        QTest::addColumn<QStringList>("expected");

        const QList<NapiadatRekord> fills = tenFills(); // the latest: 14 500 km on Day
        QTest::newRow("looks right") << fills << entry(15000, Day.addDays(7), 45, 610) << qint16(50) << QStringList{};
        QTest::newRow("empty log") << QList<NapiadatRekord>{} << entry(15000, Day, 45, 610) << qint16(50)
                                   << QStringList{};
        QTest::newRow("odometer below the latest")
            << fills << entry(14400, Day.addDays(3), 40, 600) << qint16(50)
            << QStringList{"A km óra állás (14_400) kisebb, mint a 2024.05.10. napi bejegyzésé (14_500)."};
        // Typed in late: compared with the entry before it by date, not with the last one in the file.
        QTest::newRow("a day in the past") << fills << entry(12100, Day.addDays(-45), 40, 600) << qint16(50)
                                           << QStringList{};
        QTest::newRow("3 000 km a day is still possible")
            << fills << entry(20500, Day.addDays(2), 40, 600) << qint16(50) << QStringList{};
        QTest::newRow("more than 3 000 km a day")
            << fills << entry(20502, Day.addDays(2), 40, 600) << qint16(50)
            << QStringList{"A 2024.05.10. napi bejegyzés óta 6_002 km, napi 3_001 km: ez több, mint napi 3_000 km."};
        QTest::newRow("same day counts as one") << fills << entry(17501, Day, 40, 600) << qint16(50)
                                                << QStringList{"A 2024.05.10. napi bejegyzés óta 3_001 km, napi "
                                                               "3_001 km: ez több, mint napi 3_000 km."};
        QTest::newRow("5 % over the tank") << fills << entry(15000, Day.addDays(7), 52.5, 600) << qint16(50)
                                           << QStringList{};
        QTest::newRow("more than 5 % over the tank")
            << fills << entry(15000, Day.addDays(7), 52.51, 600) << qint16(50)
            << QStringList{"A tankolt mennyiség (52,51 liter) több, mint a tank mérete (50 liter)."};
        QTest::newRow("no tank size") << fills << entry(15000, Day.addDays(7), 90, 600) << qint16(0) << QStringList{};
        QTest::newRow("twice the median") << fills << entry(15000, Day.addDays(7), 40, 1200) << qint16(50)
                                          << QStringList{};
        QTest::newRow("above twice the median")
            << fills << entry(15000, Day.addDays(7), 40, 1200.01) << qint16(50)
            << QStringList{"A literenkénti ár (1_200,01 Ft) messze esik az utóbbi tankolásokétól (középérték: 600,00 Ft)."};
        QTest::newRow("below half the median")
            << fills << entry(15000, Day.addDays(7), 40, 299.99) << qint16(50)
            << QStringList{"A literenkénti ár (299,99 Ft) messze esik az utóbbi tankolásokétól (középérték: 600,00 Ft)."};

        // Only the ten latest fills by date count: an old price far away moves nothing,
        // nor does a note without litres.
        QList<NapiadatRekord> older = fills;
        older.prepend(entry(9000, Day.addDays(-400), 40, 100));
        older.append(entry(14500, Day.addDays(-95), 0, 0));
        QTest::newRow("older fills and notes left out") << older << entry(15000, Day.addDays(7), 40, 310) << qint16(50)
                                                        << QStringList{};
        // An entry without litres is never compared by price.
        QTest::newRow("a note only") << fills << entry(15000, Day.addDays(7), 0, 0) << qint16(50) << QStringList{};
        QTest::newRow("everything at once")
            << fills << entry(14000, Day.addDays(1), 60, 100) << qint16(50)
            << QStringList{"A km óra állás (14_000) kisebb, mint a 2024.05.10. napi bejegyzésé (14_500).",
                           "A tankolt mennyiség (60 liter) több, mint a tank mérete (50 liter).",
                           "A literenkénti ár (100,00 Ft) messze esik az utóbbi tankolásokétól (középérték: 600,00 Ft)."};
    }

    void findings()
    {
        QFETCH(QList<NapiadatRekord>, log);
        QFETCH(NapiadatRekord, newEntry);
        QFETCH(qint16, tank);
        QFETCH(QStringList, expected);
        QCOMPARE(kx::main::plausibility::findings(log, newEntry, tank), shown(expected));
    }

    // A date format with spaces in it: the date stays whole as well.
    void wholeDates()
    {
        kx::common::Locale loc = kx::common::Locale::hungarian();
        loc.shortDateFormat = QStringLiteral("yyyy. MM. dd.");
        QCOMPARE(kx::main::plausibility::findings(tenFills(), entry(14400, Day.addDays(3)), 50, loc),
                 shown(QStringList{"A km óra állás (14_400) kisebb, mint a 2024._05._10. napi bejegyzésé (14_500)."}));
    }

    // The median of an even number of prices is the mean of the middle two.
    void evenMedian()
    {
        QList<NapiadatRekord> log;
        for (double price : {500.0, 600.0, 700.0, 800.0})
            log << entry(10000, Day, 40, price);
        QCOMPARE(kx::main::plausibility::findings(log, entry(10100, Day, 40, 1300), 50), QStringList{});
        QCOMPARE(kx::main::plausibility::findings(log, entry(10100, Day, 40, 1300.5), 50).size(), 1);
    }

    // The entry panel: the question before "Biztos JÓK…"; "Nem" keeps the fields
    // and writes nothing, "Igen" goes on; switched off, nothing is asked.
    void beforeSaving_data()
    {
        QTest::addColumn<QByteArray>("settings"); // empty: no settings file
        QTest::addColumn<QList<QMessageBox::StandardButton>>("buttons");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("saved");
        using B = QList<QMessageBox::StandardButton>;
        QTest::newRow("no, for correcting") << QByteArray() << B{QMessageBox::No} << true << false;
        QTest::newRow("yes, then the usual question") << QByteArray() << B{QMessageBox::Yes, QMessageBox::Yes} << true
                                                      << true;
        QTest::newRow("switched off") << QByteArray(R"({"ellenorzesRogzitesElott": false})") << B{QMessageBox::Yes}
                                      << false << true;
        QTest::newRow("damaged settings: on") << QByteArray("{\"ellenorzesRogz") << B{QMessageBox::No} << true
                                              << false;
    }

    void beforeSaving()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QList<QMessageBox::StandardButton>, buttons);
        QFETCH(bool, checked);
        QFETCH(bool, saved);
        kx::common::setFixedNow(QDateTime(Day.addDays(1), QTime(10, 0)));
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        writeVehicles(folder, {Plate});
        writeSettings(folder, false, Plate);
        writeVehicleLog(folder, Plate, tenFills());
        const QString settingsFile = folder.file(kx::setup::extrasettings::FileName);
        if (!settings.isEmpty()) {
            QFile f(settingsFile);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(settings);
        }
        const QString log = *folder.vehicleFile(Plate, kx::storage::files::Napiadat);
        const QByteArray before = fileBytes(log);

        frmKordax w(folder);
        w.Form_Load();
        w.txKmOra->setText(QStringLiteral("14000"));
        w.txTankoltLiter->setText(QStringLiteral("40"));
        w.txTankoltKtg->setText(QStringLiteral("24000"));
        ModalAnswers answers;
        for (QMessageBox::StandardButton b : buttons)
            answers.push(b);
        w.cmd_rogzit->click();
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.count(), buttons.size());
        if (checked) {
            QCOMPARE(answers.seen(0).title, kx::main::plausibility::Title);
            QCOMPARE(answers.seen(0).text, shown(QStringLiteral("Biztosan így rögzíted?\r\n\r\nA km óra állás (14_000) "
                                                                "kisebb, mint a 2024.05.10. napi bejegyzésé (14_500).")));
            QCOMPARE(answers.seen(0).icon, QMessageBox::Question);
        }
        if (saved) {
            QCOMPARE(answers.seen(buttons.size() - 1).text, QStringLiteral("Biztos JÓK az adatok ?\r\nMehet a rögzítés ?"));
            QCOMPARE(readAll<NapiadatRekord>(log).size(), 11);
        } else {
            QCOMPARE(fileBytes(log), before);
            QCOMPARE(w.txKmOra->text(), QStringLiteral("14000"));
            QCOMPARE(w.txTankoltLiter->text(), QStringLiteral("40"));
        }
        // Reading the settings never writes them.
        QCOMPARE(fileBytes(settingsFile), settings);
        kx::common::setFixedNow({});
    }
    // The check compares with the log the list was read from, without reading
    // the file again, while the file is the very one it was read from; a file
    // written behind the window is read again, even when it keeps the length.
    void comparesWithTheListedLog_data()
    {
        QTest::addColumn<int>("records");  // records written behind the window, over the ten listed (0: none)
        QTest::addColumn<qint32>("newestKm");
        QTest::addColumn<QString>("compared");
        QTest::newRow("untouched: the listed log") << 0 << 0 << QStringLiteral("(14_500)");
        QTest::newRow("same length: read again") << 10 << 14300 << QStringLiteral("(14_300)");
        QTest::newRow("one more: read again") << 11 << 15000 << QStringLiteral("(15_000)");
        QTest::newRow("one fewer: read again") << 9 << 14200 << QStringLiteral("(14_200)");
    }

    void comparesWithTheListedLog()
    {
        QFETCH(int, records);
        QFETCH(qint32, newestKm);
        QFETCH(QString, compared);
        kx::common::setFixedNow(QDateTime(Day.addDays(1), QTime(10, 0)));
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        writeVehicles(folder, {Plate});
        writeSettings(folder, false, Plate);
        writeVehicleLog(folder, Plate, tenFills());

        frmKordax w(folder);
        w.Form_Load();
        if (records > 0) {
            QList<NapiadatRekord> behind = tenFills().mid(0, records - 1);
            while (behind.size() < records - 1)
                behind << entry(14600, Day, 40, 600);
            behind << entry(newestKm, Day, 40, 600);
            QVERIFY(QFile::remove(*folder.vehicleFile(Plate, kx::storage::files::Napiadat)));
            writeVehicleLog(folder, Plate, behind);
        }

        w.txKmOra->setText(QStringLiteral("14000"));
        w.txTankoltLiter->setText(QStringLiteral("40"));
        w.txTankoltKtg->setText(QStringLiteral("24000"));
        ModalAnswers answers;
        answers.push(QMessageBox::No);
        w.cmd_rogzit->click();
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.seen(0).title, kx::main::plausibility::Title);
        QVERIFY2(answers.seen(0).text.contains(shown(compared)), qPrintable(answers.seen(0).text));
        kx::common::setFixedNow({});
    }
};

QTEST_MAIN(TestPlausibility)
#include "test_plausibility.moc"
