// The program's own small settings file: defaults when it is missing or
// damaged, kept apart from "set.dat", and the switch of the setup window.

#include "modal.h"
#include "setupfixture.h"

#include "common/locale.h"
#include "main/frmKordax.h"
#include "setup/extrasettings.h"
#include "setup/frmSetup.h"

#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace kx::storage;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace

class TestExtraSettings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { kx::common::setLocale(kx::common::Locale::hungarian()); }

    void load_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // null: no file
        QTest::addColumn<bool>("check");
        QTest::newRow("no file") << QByteArray() << true;
        QTest::newRow("switched off") << QByteArray(R"({"ellenorzesRogzitesElott": false})") << false;
        QTest::newRow("switched on") << QByteArray(R"({"ellenorzesRogzitesElott": true})") << true;
        QTest::newRow("cut off") << QByteArray(R"({"ellenorzesRogzitesElott": fal)") << true;
        QTest::newRow("not an object") << QByteArray("[false]") << true;
        QTest::newRow("a text for the switch") << QByteArray(R"({"ellenorzesRogzitesElott": "nem"})") << true;
        QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe{", 4) << true;
        QTest::newRow("empty") << QByteArray("") << true;
    }

    void load()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, check);
        QTemporaryDir dir;
        const QString path = dir.filePath(kx::setup::extrasettings::FileName);
        if (!bytes.isNull())
            writeFile(path, bytes);
        QCOMPARE(kx::setup::extrasettings::load(path).checkBeforeSave, check);
    }

    // Something other than a file at the name gives the defaults at once:
    // the program never waits on a FIFO nor reads a device without end.
    void oddFileGivesDefaults_data()
    {
        QTest::addColumn<int>("odd");
        QTest::newRow("FIFO") << int(Odd::Fifo);
        QTest::newRow("link to a device") << int(Odd::LinkToDevice);
        QTest::newRow("folder") << int(Odd::Folder);
    }
    void oddFileGivesDefaults()
    {
        QFETCH(int, odd);
        QTemporaryDir dir;
        const QString path = dir.filePath(kx::setup::extrasettings::FileName);
        QVERIFY(makeOdd(Odd(odd), path, QString(), QString()));
        QCOMPARE(kx::setup::extrasettings::load(path), kx::setup::extrasettings::Settings{});
    }

    // A disk that fills up during the save: the old file stays as it was,
    // nothing is left beside it, and the save says it failed.
    void saveOnFullDisk()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(kx::setup::extrasettings::FileName);
        const QByteArray old = R"({"ellenorzesRogzitesElott": true})";
        writeFile(path, old);
        QString error;
        {
            FileSizeLimit full(10);
            QVERIFY(full.isSet());
            QVERIFY(!kx::setup::extrasettings::save(path, kx::setup::extrasettings::Settings{false}, &error));
        }
        QVERIFY2(error.contains(QStringLiteral("legnagyobb méretét")), qPrintable(error));
        QCOMPARE(fileBytes(path), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{kx::setup::extrasettings::FileName});
    }

    // Saving replaces a damaged file and keeps the keys of a sound one it does not know.
    void save()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(kx::setup::extrasettings::FileName);
        writeFile(path, "{\"ellenorzes");
        QVERIFY(kx::setup::extrasettings::save(path, kx::setup::extrasettings::Settings{false}));
        QCOMPARE(kx::setup::extrasettings::load(path), kx::setup::extrasettings::Settings{false});

        writeFile(path, R"({"ellenorzesRogzitesElott": false, "masik": 7})");
        QVERIFY(kx::setup::extrasettings::save(path, kx::setup::extrasettings::Settings{true}));
        const QJsonObject o = QJsonDocument::fromJson(fileBytes(path)).object();
        QCOMPARE(o.value("masik").toInt(), 7);
        QCOMPARE(o.value("ellenorzesRogzitesElott").toBool(), true);
        // Written through a temporary file: nothing else is left in the folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{kx::setup::extrasettings::FileName});

        QString error;
        QVERIFY(!kx::setup::extrasettings::save(dir.filePath("nincs/ilyen/" + kx::setup::extrasettings::FileName), kx::setup::extrasettings::Settings{}, &error));
        QVERIFY(!error.isEmpty());
    }

    // The box on "Általános" shows the setting and stores each change at once;
    // opening the window writes nothing, and "set.dat" keeps its 12 bytes.
    void setupSwitch()
    {
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        fixture::vehicles(folder, {{"ABC-123", 50}});
        writeSettings(folder, true, "ABC-123");
        const QByteArray set = fileBytes(folder.file(kx::storage::files::Set));
        const QString path = folder.file(kx::setup::extrasettings::FileName);
        writeFile(path, "damaged");

        frmKordax w(folder);
        w.Form_Load();
        {
            frmSetup s(folder, [&] { return w.currentPlate(); }, &w);
            s.Form_Load();
            QCOMPARE(s.chkEllenorzes->text(), QStringLiteral("Ellenőrzés rögzítés előtt"));
            QCOMPARE(s.chkEllenorzes->parentWidget(), s.SSTab1->widget(0));
            QVERIFY(s.chkEllenorzes->isChecked());
            QCOMPARE(fileBytes(path), QByteArray("damaged"));

            s.chkEllenorzes->click();
            QCOMPARE(kx::setup::extrasettings::load(path).checkBeforeSave, false);
            s.chkEllenorzes->click();
            QCOMPARE(kx::setup::extrasettings::load(path).checkBeforeSave, true);
            s.chkEllenorzes->click();
        }
        frmSetup again(folder, [&] { return w.currentPlate(); }, &w);
        again.Form_Load();
        QVERIFY(!again.chkEllenorzes->isChecked());
        QCOMPARE(fileBytes(folder.file(kx::storage::files::Set)), set);
    }

    // A change that cannot be stored is reported and the box shows what is stored.
    void setupSwitchWriteFails()
    {
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        fixture::vehicles(folder, {{"ABC-123", 50}});
        // A folder in the file's place: no file can be renamed there.
        QVERIFY(QDir(dir.path()).mkdir(kx::setup::extrasettings::FileName));
        frmKordax w(folder);
        w.Form_Load();
        frmSetup s(folder, [&] { return w.currentPlate(); }, &w);
        s.Form_Load();
        ModalAnswers answers;
        answers.push(QMessageBox::Ok);
        s.chkEllenorzes->click();
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.seen(0).icon, QMessageBox::Critical);
        QVERIFY(s.chkEllenorzes->isChecked());
    }
};

QTEST_MAIN(TestExtraSettings)
#include "test_extrasettings.moc"
