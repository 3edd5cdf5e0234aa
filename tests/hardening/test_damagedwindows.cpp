// The windows on damaged, empty and missing files: a file whose length is
// not a multiple of its record length shows exactly its whole records, as
// the intact file does; an empty or a missing file shows none; and a save
// behind a partial tail lands where the next record belongs.

#include "folder.h"
#include "modal.h"

#include "common/clock.h"
#include "common/locale.h"
#include "main/frmKordax.h"
#include "service/frmSzerviz.h"
#include "tyres/frmGumik.h"
#include "warnings/figy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>

using namespace kx::storage;

namespace {

// What a window shows of one file, as a number of lines.
using Probe = std::function<int(const DataFolder &)>;

int mainWindow(const DataFolder &folder, const std::function<int(frmKordax &)> &look)
{
    frmKordax w(folder);
    w.Form_Load();
    return look(w);
}

int warningWindow(const DataFolder &folder, const std::function<int(figy &)> &look)
{
    figy w(folder, [] { return Plate; });
    w.Form_Load();
    return look(w);
}

// Rows that lead back to a record (a list with no records shows one line saying so).
int recordRows(const ReportList *list, int recColumn)
{
    int n = 0;
    for (int row = 1; row <= list->rowCount(); ++row)
        n += list->text(row, recColumn).toInt() > 0 ? 1 : 0;
    return n;
}

struct Shown {
    QString file;   // relative to the data folder
    int length;     // its record length
    int records;    // records of the intact file that the window lists
    Probe probe;
};

QList<Shown> everyFile()
{
    return {
        {Plate + u'/' + kx::storage::files::Napiadat, NapiadatRekord::Length, 3,
         [](const DataFolder &f) { return mainWindow(f, [](frmKordax &w) { return w.ListView1->rowCount(); }); }},
        {kx::storage::files::Rendsz, RendszRekord::Length, 2,
         [](const DataFolder &f) { return mainWindow(f, [](frmKordax &w) { return w.Combo1->count(); }); }},
        {kx::storage::files::Alkatr, AlkatrRekord::Length, 3,
         [](const DataFolder &f) { return mainWindow(f, [](frmKordax &w) { return w.txAlkatresz->count(); }); }},
        {kx::storage::files::Megjegyz, MegjegyzRekord::Length, 2,
         [](const DataFolder &f) { return mainWindow(f, [](frmKordax &w) { return w.txMegjegyzes->count(); }); }},
        // The start-up vehicle and the warnings switch come from record 1.
        {kx::storage::files::Set, SetRekord::Length, 1,
         [](const DataFolder &f) {
             return mainWindow(f, [](frmKordax &w) { return w.currentPlate() == Plate ? 1 : 0; });
         }},
        {kx::storage::files::Gumik, GumiRekord::Length, 3,
         [](const DataFolder &f) {
             frmGumik w(f, Plate);
             w.Form_Load();
             w.BeolvasOsszesGumi();
             return w.ListViewGumi->rowCount();
         }},
        // The jobs of the main window's vehicle: two of the three.
        {kx::storage::files::Szerviz, SzervizRekord::Length, 2,
         [](const DataFolder &f) {
             frmSzerviz w(f, Plate);
             w.Form_Load();
             return recordRows(w.ListViewSzerviz, w.ListViewSzerviz->columnCount() - 1);
         }},
        // One of the three km warnings is a free slot.
        {kx::storage::files::Figyel, FigyelRekord::Length, 2,
         [](const DataFolder &f) { return warningWindow(f, [](figy &w) { return recordRows(w.ListView1, 3); }); }},
        {kx::storage::files::FigyDatum, FigyDatumRekord::Length, 3,
         [](const DataFolder &f) { return warningWindow(f, [](figy &w) { return recordRows(w.ListView2, 3); }); }},
    };
}

using Damage = std::function<void(const QString &path, int length)>;

} // namespace

Q_DECLARE_METATYPE(Damage)

class TestDamagedWindows : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        kx::common::setLocale(kx::common::Locale::hungarian());
        kx::common::setFixedNow(QDateTime(QDate(2013, 3, 15), QTime(10, 30)));
    }
    void cleanup() { kx::common::setFixedNow({}); }
    void windowShowsWholeRecords_data();
    void windowShowsWholeRecords();
    void saveBehindPartialTail();
};

void TestDamagedWindows::windowShowsWholeRecords_data()
{
    QTest::addColumn<int>("file");
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<bool>("keepsRecords");
    const QList<std::tuple<const char *, Damage, bool>> damages = {
        {"partial tail", [](const QString &path, int length) {
             QFile f(path);
             QVERIFY(f.open(QIODevice::Append));
             QCOMPARE(f.write(QByteArray(length - 1, 'Z')), length - 1);
         }, true},
        {"empty", [](const QString &path, int) { QVERIFY(QFile::resize(path, 0)); }, false},
        {"missing", [](const QString &path, int) { QVERIFY(QFile::remove(path)); }, false},
    };
    const QList<Shown> shown = everyFile();
    for (int i = 0; i < shown.size(); ++i)
        for (const auto &[kind, damage, keeps] : damages)
            QTest::addRow("%s, %s", qPrintable(shown[i].file), kind) << i << damage << keeps;
}

void TestDamagedWindows::windowShowsWholeRecords()
{
    QFETCH(int, file);
    QFETCH(Damage, damage);
    QFETCH(bool, keepsRecords);
    const Shown s = everyFile().at(file);

    ModalAnswers answers; // none expected: one that appears is closed and reported
    QTemporaryDir dir;
    const DataFolder folder(dir.path());
    makeFolder(folder);
    QCOMPARE(s.probe(folder), s.records);

    damage(dir.filePath(s.file), s.length);
    QCOMPARE(s.probe(folder), keepsRecords ? s.records : 0);
    QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
}

void TestDamagedWindows::saveBehindPartialTail()
{
    QTemporaryDir dir;
    const DataFolder folder(dir.path());
    makeFolder(folder);
    const QString log = *folder.vehicleFile(Plate, kx::storage::files::Napiadat);
    const QByteArray whole = fileBytes(log);
    {
        QFile f(log);
        QVERIFY(f.open(QIODevice::Append));
        f.write("tail");
    }

    frmKordax w(folder);
    w.Form_Load();
    ModalAnswers answers;
    answers.push(QMessageBox::Yes);
    w.txKmOra->setText(QStringLiteral("1900"));
    w.txTankoltLiter->setText(QStringLiteral("30"));
    w.txTankoltKtg->setText(QStringLiteral("12000"));
    w.ChkTeletank->setChecked(true);
    w.cmd_rogzit_Click();
    QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));

    const QByteArray after = fileBytes(log);
    QCOMPARE(after.size(), whole.size() + NapiadatRekord::Length);
    QCOMPARE(after.left(whole.size()), whole);
    QCOMPARE(NapiadatRekord::decode(after.mid(whole.size())).KmOra, 1900);
    QCOMPARE(w.ListView1->rowCount(), 4);
}

QTEST_MAIN(TestDamagedWindows)
#include "test_damagedwindows.moc"
