// Writing operations of the windows when a write, flush, rename or delete
// fails at any step: every file stays byte for byte the old one or becomes
// the new one, the user sees a " H i b a !" box, and nothing claims success.
// Each operation is a row: the files it finds and the clicks that run it. A
// run without faults gives the new files and counts the steps; then each
// step fails in turn.

#include "folder.h"
#include "modal.h"

#include "common/clock.h"
#include "common/dates.h"
#include "common/locale.h"
#include "controls/messages.h"
#include "controls/reportlist.h"
#include "main/frmKordax.h"
#include "storage/datafolder.h"
#include "storage/faults.h"
#include "storage/recordfile.h"
#include "storage/records.h"
#include "testhelpers.h"
#include "storage/undo.h"
#include "service/frmSzerviz.h"
#include "setup/extrasettings.h"
#include "setup/frmSetup.h"
#include "tyres/frmGumik.h"
#include "warnings/figy.h"
#include "warnings/frmDatumFigyelmeztetes.h"
#include "warnings/riaszt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <functional>

using namespace kx::storage;

using kx::storage::faults::Op;
using kx::storage::faults::Outcome;

// Odd is a column type of oddFileHarmsNothing, and QTest keeps row values as QVariant, so the type
// has to be known to the meta type system. The macro specialises a Qt template and must therefore
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Odd)

namespace {

// The files an operation may change, relative to the data folder.
const QStringList Watched = {kx::storage::files::Gumik, Plate + u'/' + kx::storage::files::Napiadat, kx::storage::files::Rendsz, kx::storage::files::Set,
                              kx::storage::files::Alkatr, kx::storage::files::Megjegyz, kx::storage::files::Figyel, kx::storage::files::FigyDatum, kx::storage::files::Szerviz};
// None of these may exist once an operation has ended, whether it succeeded, failed at a step or
// was refused. A new temporary name in the storage code needs an entry here, or a leftover of it
// goes unnoticed.
const QStringList Temporary = {kx::storage::files::SharedTemp, Plate + u'/' + kx::storage::files::NapiadatTemp, kx::storage::files::RendszTemp,
                               kx::storage::files::AlkatrTemp, kx::storage::files::MegjegyzTemp, kx::storage::files::FigyDatumTemp};

// Runs what it is given under the fault plan.
using UnderFaults = std::function<void(const std::function<void()> &)>;

// The run is split in two so that opening and closing the window stay outside the fault plan: only
// the file steps of the clicks are counted and made to fail.
struct Operation {
    // The tests queue exactly this many answers, and the clean run of failureAtEveryStep compares
    // the number of boxes with it, so a question added to or dropped from a window has to be
    // followed here.
    int questions = 0; // Yes answers it asks for before it writes
    // Opens the window on the folder, then runs the clicks under the faults.
    std::function<void(const DataFolder &, const UnderFaults &)> run;
};

// Looks an operation up by its row name. The helpers below each open one kind of window and take
// the clicks as a function, so an entry holds only what is special to it. The names are repeated
// in OperationNames and oddCases and must match letter for letter.
Operation operationNamed(const QString &name)
{
    auto tyres = [](std::function<void(frmGumik &)> act) {
        // The clicks are captured by value because the returned function runs long after
        // operationNamed has returned. The window lives only inside this call and is gone when it
        // returns.
        return [act](const DataFolder &folder, const UnderFaults &underFaults) {
            frmGumik w(folder, Plate);
            w.Form_Load();
            w.show();
            // If the window never appears, the clicks do not run at all. That does not pass
            // silently: the clean run then finds no changed file, and the undo test finds 0 steps
            // instead of 1.
            if (QTest::qWaitForWindowExposed(&w))
                underFaults([&] { act(w); });
        };
    };
    auto mainWindow = [](std::function<void(frmKordax &)> act) {
        return [act](const DataFolder &folder, const UnderFaults &underFaults) {
            frmKordax w(folder);
            w.Form_Load();
            w.show();
            if (QTest::qWaitForWindowExposed(&w))
                underFaults([&] { act(w); });
        };
    };
    auto setupWindow = [](std::function<void(frmSetup &)> act) {
        return [act](const DataFolder &folder, const UnderFaults &underFaults) {
            // The setup window asks the main window for the current vehicle through the callback,
            // which holds a reference. The main window is therefore loaded first and declared
            // first, so that it is destroyed after the setup window.
            frmKordax main(folder);
            main.Form_Load();
            frmSetup w(folder, [&] { return main.currentPlate(); }, &main);
            w.Form_Load();
            w.show();
            if (QTest::qWaitForWindowExposed(&w))
                underFaults([&] { act(w); });
        };
    };
    auto warningWindow = [](std::function<void(figy &)> act) {
        return [act](const DataFolder &folder, const UnderFaults &underFaults) {
            figy w(folder, [] { return Plate; });
            w.Form_Load();
            w.show();
            if (QTest::qWaitForWindowExposed(&w))
                underFaults([&] { act(w); });
        };
    };
    if (name == "warnings: record a km warning") // into the free slot
        return {1, warningWindow([](figy &w) {
                    w.tx_szoveg->setText(QStringLiteral("Fékfolyadék"));
                    w.tx_km_allas->setText(QStringLiteral("1500"));
                    w.tx_km_mulva->setText(QStringLiteral("20000"));
                    w.cmd_rogzit->click();
                })};
    if (name == "warnings: delete a km warning") // blanked in place
        return {1, warningWindow([](figy &w) {
                    w.KijeloltRekord = 3; // as a click on its row leaves it
                    w.cmd_del_Click();
                })};
    if (name == "warnings: record a date warning")
        return {1, warningWindow([](figy &w) {
                    w.txtMire->setText(QStringLiteral("Biztosítás"));
                    w.cmdRogzit2->click();
                })};
    if (name == "warnings: delete a date warning")
        return {1, warningWindow([](figy &w) {
                    w.KijeloltDatumRekord = 2;
                    w.cmdDel2_Click();
                })};
    // The alarms act on the row the check selected; the test selects it by its record number.
    auto kmAlarm = [](void (riaszt::*click)()) {
        // Both buttons of the alarm need the same opening, so the handler comes in as a member
        // pointer and is called on the window made here.
        return [click](const DataFolder &folder, const UnderFaults &underFaults) {
            riaszt w(folder, Plate, 1600);
            w.Form_Load();
            w.show();
            if (QTest::qWaitForWindowExposed(&w))
                underFaults([&] {
                    // Set after Form_Load, so this choice replaces whatever row the loading
                    // selected. It only assigns a field and adds no file step to the count.
                    w.KijeloltRekord = 1;
                    (w.*click)();
                });
        };
    };
    auto dateAlarm = [](void (frmDatumFigyelmeztetes::*click)()) {
        return [click](const DataFolder &folder, const UnderFaults &underFaults) {
            frmDatumFigyelmeztetes w(folder);
            w.Form_Load();
            w.show();
            if (QTest::qWaitForWindowExposed(&w))
                underFaults([&] {
                    w.KijeloltRekord = 3;
                    (w.*click)();
                });
        };
    };
    if (name == "km alarm: delete the warning")
        return {0, kmAlarm(&riaszt::cmd_torles_Click)};
    if (name == "km alarm: done, again")
        return {1, kmAlarm(&riaszt::cmdElvegezve_Click)};
    // Unlike the delete of the km alarm, which has 0 questions, this one asks before it deletes,
    // hence the 1.
    if (name == "date alarm: delete the warning")
        return {1, dateAlarm(&frmDatumFigyelmeztetes::cmdDel_Click)};
    if (name == "date alarm: done, again")
        return {1, dateAlarm(&frmDatumFigyelmeztetes::cmdElvegezve_Click)};
    auto serviceWindow = [](std::function<void(frmSzerviz &)> act) {
        return [act](const DataFolder &folder, const UnderFaults &underFaults) {
            frmSzerviz w(folder, Plate);
            w.Form_Load();
            w.show();
            if (QTest::qWaitForWindowExposed(&w))
                underFaults([&] { act(w); });
        };
    };
    if (name == "service: record a job")
        return {0, serviceWindow([](frmSzerviz &w) {
                    w.txtSzervizMegnev->setText(QStringLiteral("Fékjavítás"));
                    w.txtAlkatresz->setText(QStringLiteral("Fékbetét"));
                    w.txtSzervizKoltseg->setText(QStringLiteral("25000"));
                    w.txtKMora->setText(QStringLiteral("1800"));
                    w.cmdRogzitSzerviz_Click();
                })};
    if (name == "service: delete a job")
        return {0, serviceWindow([](frmSzerviz &w) {
                    w.KijeloltRekord = 3; // as a click on its row leaves it
                    w.cmdDelSzerviz_Click();
                })};
    if (name == "setup: add a vehicle")
        return {0, setupWindow([](frmSetup &w) {
                    w.txRendszam->setText(QStringLiteral("NEW-001"));
                    w.txTank->setText(QStringLiteral("55"));
                    w.cmdRendszamFelvesz->click();
                })};
    if (name == "setup: remove a vehicle")
        return {0, setupWindow([](frmSetup &w) {
                    // QListWidget counts from 0, so this selects the second vehicle. The selection
                    // has to be there before the click, because click() runs the handler at once.
                    w.List1->item(1)->setSelected(true);
                    w.cmdRendszamDel->click();
                })};
    if (name == "setup: settings")
        return {0, setupWindow([](frmSetup &w) {
                    // The values must differ from what makeFolder stores. With the same settings
                    // the file would keep its bytes, and the tests would report that the operation
                    // changed nothing.
                    w.cmbRendszam->setEditText(QStringLiteral("XYZ-987"));
                    w.chkRiaszt->setChecked(true);
                    w.cmdSetup->click();
                })};
    // The one name that is not in OperationNames. Its write does not pass through the steps of the
    // record layer, so failureAtEveryStep would have nothing to fail; the undo test and the
    // read-only test add it as an extra row.
    if (name == "setup: check before saving")
        return {0, setupWindow([](frmSetup &w) { w.chkEllenorzes->click(); })};
    if (name == "setup: remove a part name")
        return {1, setupWindow([](frmSetup &w) {
                    w.listAlkatr->item(1)->setSelected(true);
                    w.cmdAlkatrDel->click();
                })};
    if (name == "setup: remove a note text")
        return {1, setupWindow([](frmSetup &w) {
                    w.listMegj->item(0)->setSelected(true);
                    w.cmdMegjDel->click();
                })};
    if (name == "tyres: record a set")
        return {0, tyres([](frmGumik &w) {
                    w.cmbRendszam->setEditText(Plate);
                    w.txtGumiTipusa->setText(QStringLiteral("Új"));
                    w.txtGumiMeret->setText(QStringLiteral("195/65 R15"));
                    w.txtGumiMaxKm->setText(QStringLiteral("40000"));
                    w.txtGumiKmFelszerelKor->setText(QStringLiteral("10000"));
                    w.opGumiEvszak[1]->setChecked(true);
                    w.txtGumiAzotaFutottKm->setText(QStringLiteral("2500"));
                    w.cmdGumiRogzites->click();
                })};
    if (name == "tyres: mount a set")
        return {0, tyres([](frmGumik &w) {
                    clickRow(w.ListViewGumi, 1);
                    w.cmdGumiFel->click();
                })};
    if (name == "tyres: modify a set")
        return {0, tyres([](frmGumik &w) {
                    clickRow(w.ListViewGumi, 2);
                    w.cmdGumiModositKeret->click();
                    w.txtMtipus->setText(QStringLiteral("Módosított"));
                    w.cmdGumiModosit->click();
                })};
    if (name == "tyres: delete a set")
        return {0, tyres([](frmGumik &w) {
                    clickRow(w.ListViewGumi, 1);
                    w.cmdGumiDel->click();
                })};
    if (name == "fuel log: save") // the append, then the mounted tyres' km
        return {1, mainWindow([](frmKordax &w) {
                    w.txKmOra->setText(QStringLiteral("1900"));
                    w.txTankoltLiter->setText(QStringLiteral("30"));
                    w.txTankoltKtg->setText(QStringLiteral("12000"));
                    w.ChkTeletank->setChecked(true);
                    w.cmd_rogzit->click();
                })};
    if (name == "main window: warnings switch")
        return {0, mainWindow([](frmKordax &w) { w.Check1->click(); })};
    if (name == "main window: add a part name")
        return {1, mainWindow([](frmKordax &w) {
                    w.txAlkatresz->setEditText(QStringLiteral("Kipufogócső"));
                    w.cmdAlkatresz->click();
                })};
    if (name == "main window: add a note text")
        return {1, mainWindow([](frmKordax &w) {
                    w.txMegjegyzes->setEditText(QStringLiteral("Útdíj"));
                    w.cmdMegjegyzes->click();
                })};
    if (name == "fuel log: modify")
        return {1, mainWindow([](frmKordax &w) {
                    clickRow(w.ListView1, 2);
                    w.txMegjKtg->setText(QStringLiteral("750"));
                    w.cmd_modosit->click();
                })};
    if (name == "fuel log: delete")
        return {1, mainWindow([](frmKordax &w) {
                    clickRow(w.ListView1, 3);
                    w.cmd_del->click();
                })};
    // An unknown name gives an operation whose run is empty. Calling it would throw
    // std::bad_function_call, which is why tests check op.run first, so a mistyped name shows up
    // as a plain failure.
    return {};
}

// The rows shared by three of the tests. Adding an operation takes an entry in operationNamed and
// its name here; a name only added there is never run by failureAtEveryStep.
const char *const OperationNames[] = {
    "tyres: record a set", "tyres: mount a set", "tyres: modify a set", "tyres: delete a set",
    "fuel log: save", "fuel log: modify", "fuel log: delete", "main window: warnings switch",
    "main window: add a part name", "main window: add a note text", "setup: add a vehicle",
    "setup: remove a vehicle", "setup: settings", "setup: remove a part name",
    "setup: remove a note text", "warnings: record a km warning",
    "warnings: delete a km warning", "warnings: record a date warning",
    "warnings: delete a date warning", "km alarm: delete the warning",
    "date alarm: delete the warning", "km alarm: done, again", "date alarm: done, again",
    "service: record a job", "service: delete a job"};

} // namespace

// Four data-driven tests over the same operations: failing steps, undo, a read-only folder and odd
// files. Every run works on a temporary folder freshly filled by makeFolder, so no run sees the
// result of another and their files can be compared byte for byte.
class TestWindowFaults : public QObject {
    Q_OBJECT
private slots:
    // QTest calls this before every data row, not once per test function.
    void init()
    {
        kx::common::setLocale(kx::common::Locale::hungarian());
        // Runs are compared byte for byte, so the time must stand still: a record stamped with the
        // real time could differ between the clean run and a later one although both did the same.
        kx::common::setFixedNow(QDateTime(QDate(2013, 3, 15), QTime(10, 30)));
    }
    // Runs after a failed row too, so the fixed time does not reach past its row.
    void cleanup() { kx::common::setFixedNow({}); }
    void failureAtEveryStep_data();
    void failureAtEveryStep();
    void undoGivesBackTheFormerBytes_data()
    {
        // This call also creates the column, so it must come before the extra row is added.
        failureAtEveryStep_data();
        QTest::newRow("setup: check before saving") << QStringLiteral("setup: check before saving");
    }
    void undoGivesBackTheFormerBytes();
    void readOnlyFolderRefusesEveryWrite_data();
    void readOnlyFolderRefusesEveryWrite();
    void oddFileHarmsNothing_data();
    void oddFileHarmsNothing();
};

// Each operation is one step of the undo history, and taking it back leaves
// every file as it was before, byte for byte.
void TestWindowFaults::undoGivesBackTheFormerBytes()
{
    QFETCH(QString, operation);
    const Operation op = operationNamed(operation);
    QTemporaryDir dir;
    const DataFolder folder(dir.path());
    makeFolder(folder);
    QMap<QString, QByteArray> before, changed, after;
    // The settings that live beside the record files are taken back too.
    const QStringList watched = Watched + QStringList{kx::setup::extrasettings::FileName};
    for (const QString &name : watched)
        before[name] = fileBytes(dir.filePath(name));
    // The windows without a main window report to this one; a main window installs its own.
    kx::storage::undo::History history;
    // Installed before the window opens, so that windows which bring no history of their own find
    // this one when they write.
    history.install();
    ModalAnswers answers;
    for (int i = 0; i < op.questions; ++i)
        answers.push(QMessageBox::Yes);
    int steps = 0;
    kx::storage::undo::UndoResult undone;
    op.run(folder, [&](const std::function<void()> &clicks) {
        clicks();
        for (const QString &name : watched)
            changed[name] = fileBytes(dir.filePath(name));
        // Asked for here instead of using the local history, since a main window has put its own
        // in place by now. It has to happen inside the callback, while that window still exists.
        kx::storage::undo::History *h = kx::storage::undo::installed();
        // A failed QVERIFY leaves only this lambda, not the test function. The steps then stay 0,
        // and the comparison below fails as well.
        QVERIFY(h);
        // Read before undoLast, which takes the step back. One step is expected even where several
        // files change: saving to the fuel log writes the log and the tyres' km, and a single undo
        // must restore both.
        steps = h->size();
        undone = h->undoLast();
    });
    QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
    // Without this check an operation that wrote nothing would pass, as its files would trivially
    // equal the former ones.
    QVERIFY(changed != before);
    QCOMPARE(steps, 1);
    QVERIFY2(undone.done, qPrintable(undone.error + undone.changedElsewhere.join(u',')));
    // Read after the window is gone, so anything written while it closes would show up as a
    // difference too.
    for (const QString &name : watched)
        after[name] = fileBytes(dir.filePath(name));
    QCOMPARE(after, before);
}

void TestWindowFaults::failureAtEveryStep_data()
{
    QTest::addColumn<QString>("operation");
    // The operation's name is also the name of the row, so a single operation can be run by giving
    // it on the command line of the test.
    for (const char *name : OperationNames)
        QTest::newRow(name) << QString::fromUtf8(name);
}

void TestWindowFaults::readOnlyFolderRefusesEveryWrite_data()
{
    failureAtEveryStep_data();
    // Written whole through a save file, outside the record layer's steps.
    QTest::newRow("setup: check before saving") << QStringLiteral("setup: check before saving");
}

void TestWindowFaults::readOnlyFolderRefusesEveryWrite()
{
    // On a folder that cannot be written, each operation says so in one box,
    // before any question of its own, and no file changes.
    QFETCH(QString, operation);
    const Operation op = operationNamed(operation);
    QVERIFY(op.run);
    QTemporaryDir dir;
    DataFolder folder(dir.path());
    makeFolder(folder);
    // Comes after makeFolder, which has to write the files first. The windows get this same
    // object, so they see the switch.
    folder.setReadOnly(true);
    QMap<QString, QByteArray> before;
    for (const QString &name : Watched)
        before[name] = fileBytes(dir.filePath(name));
    ModalAnswers answers;
    // Only an OK is queued, also for operations that normally ask. For example, "fuel log: save"
    // has 1 question; if it asked before refusing, the first box would not carry the error title
    // and the row would fail.
    answers.push(QMessageBox::Ok);
    op.run(folder, [](const std::function<void()> &clicks) { clicks(); });
    QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
    QCOMPARE(answers.count(), 1);
    QCOMPARE(answers.seen(0).title, kx::controls::msg::ErrorTitle);
    // The title is shared by all error boxes, so the text is checked too: some other error must
    // not pass for the refusal.
    QVERIFY2(answers.seen(0).text.contains(QStringLiteral("csak olvasható")), qPrintable(answers.seen(0).text));
    for (const QString &name : Watched)
        QVERIFY2(fileBytes(dir.filePath(name)) == before[name], qPrintable(name + " changed"));
    for (const QString &name : Temporary)
        QVERIFY2(!QFileInfo::exists(dir.filePath(name)), qPrintable(name));
}

void TestWindowFaults::failureAtEveryStep()
{
    QFETCH(QString, operation);
    const Operation op = operationNamed(operation);
    QVERIFY(op.run);

    struct Result {
        QMap<QString, QByteArray> files;
        QList<SeenModal> boxes;
        QStringList leftovers;
        // Indexed by the value of Op and zero at the start. The counts of the clean run are the
        // upper bounds of the fault loops below.
        std::array<int, kx::storage::faults::OpCount> seen {};
    };
    // Filled again by each attempt, so a result is always compared with the files of the very
    // folder it started from.
    QMap<QString, QByteArray> before;
    auto attempt = [&](const kx::storage::faults::Plan &plan, bool expectError) {
        Result result;
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        makeFolder(folder);
        for (const QString &name : Watched)
            before[name] = fileBytes(dir.filePath(name));
        ModalAnswers answers;
        for (int i = 0; i < op.questions; ++i)
            answers.push(QMessageBox::Yes);
        // The answers are used in order: the questions come before the writing, and the error box
        // only once a step has failed.
        if (expectError)
            answers.push(QMessageBox::Ok);
        op.run(folder, [&](const std::function<void()> &clicks) {
            // The plan is in force only while this object lives. The counts have to be read inside
            // the same block, before it is destroyed.
            kx::storage::faults::Scope faults(plan);
            clicks();
            for (Op o : {Op::Write, Op::Flush, Op::Rename, Op::Remove})
                result.seen[int(o)] = faults.seen(o);
        });
        // Read after the window has closed but before the temporary folder is deleted at the end
        // of the attempt.
        for (const QString &name : Watched)
            result.files[name] = fileBytes(dir.filePath(name));
        for (int i = 0; i < answers.count(); ++i)
            result.boxes.append(answers.seen(i));
        for (const QString &name : Temporary)
            if (QFile::exists(dir.filePath(name)))
                result.leftovers << name;
        return result;
    };

    const Result clean = attempt({}, false);
    // As many boxes as questions means that each question was asked and that a successful run
    // shows no other box.
    QCOMPARE(clean.boxes.size(), op.questions);
    QVERIFY(clean.leftovers.isEmpty());
    QVERIFY2(clean.files != before, "the operation changed nothing");

    int tried = 0;
    // Deletes are counted but not made to fail here: a temporary file that cannot be removed stays
    // behind, which the check for leftovers would reject.
    for (Op kind : {Op::Write, Op::Flush, Op::Rename}) {
        // Steps are numbered from 1. If the clean run saw 2 writes, 2 flushes and no rename, each
        // write and each flush fails in both ways, which makes 8 attempts.
        for (int k = 1; k <= clean.seen[int(kind)]; ++k) {
            for (Outcome how : {Outcome::Fail, Outcome::FailAfterPart}) {
                const QString step = QStringLiteral("step %1 of kind %2%3")
                                         .arg(k)
                                         .arg(int(kind))
                                         .arg(how == Outcome::FailAfterPart ? " (in part)" : "");
                // Just one step fails and all others go on, so the operation still has working
                // file access for cleaning up and for reporting.
                const Result r = attempt(
                    [&](Op o, int nth) { return o == kind && nth == k ? how : Outcome::Proceed; }, true);
                ++tried;
                // The rule holds per file, not for the folder as a whole. When saving to the fuel
                // log fails at the tyres, the log may already be the new one while the tyre file
                // is still the old one.
                for (const QString &name : Watched)
                    QVERIFY2(r.files[name] == before[name] || r.files[name] == clean.files[name],
                             qPrintable(step + ": " + name + " is neither the old nor the new file"));
                // At least one file must lack its change. If all were new, the error box would
                // report a failure that did not happen.
                QVERIFY2(r.files != clean.files, qPrintable(step + ": the failed step's change is there all the same"));
                QVERIFY2(r.leftovers.isEmpty(), qPrintable(step + ": left behind " + r.leftovers.join(", ")));
                // Exactly one box more than the questions: a silent failure gives too few, and a
                // second message, such as a claim of success after the error, gives too many.
                QCOMPARE(r.boxes.size(), op.questions + 1);
                QVERIFY2(r.boxes.last().answered && r.boxes.last().title == kx::controls::msg::ErrorTitle
                             && r.boxes.last().icon == QMessageBox::Critical,
                         qPrintable(step + ": no error box, but '" + r.boxes.last().title + "'"));
            }
        }
    }
    // A single step already gives two attempts, one for each way of failing. Fewer means that the
    // operation's writing never reached the counted steps and the loops above tested nothing.
    QVERIFY(tried >= 2);
}

// Each temporary file with the data file it is the copy of, and the
// operations that write it.
struct OddCase {
    QString file;
    // The same as the file above when the data file itself is the odd one; the test tells the two
    // kinds of case apart by that.
    QString dataFile;
    QStringList operations;
};

QList<OddCase> oddCases()
{
    const QString log = Plate + u'/' + kx::storage::files::Napiadat;
    return {
        {kx::storage::files::SharedTemp, kx::storage::files::Gumik, {"tyres: delete a set", "service: delete a job"}},
        {Plate + u'/' + kx::storage::files::NapiadatTemp, log, {"fuel log: delete"}},
        {kx::storage::files::RendszTemp, kx::storage::files::Rendsz, {"setup: remove a vehicle"}},
        {kx::storage::files::AlkatrTemp, kx::storage::files::Alkatr, {"setup: remove a part name"}},
        {kx::storage::files::MegjegyzTemp, kx::storage::files::Megjegyz, {"setup: remove a note text"}},
        {kx::storage::files::FigyDatumTemp, kx::storage::files::FigyDatum, {"warnings: delete a date warning", "date alarm: delete the warning"}},
        // The data files themselves; an operation that acts on a listed row
        // of the file cannot start when nothing is listed.
        {kx::storage::files::Gumik, kx::storage::files::Gumik, {"tyres: record a set", "fuel log: save"}},
        {log, log, {"fuel log: save"}},
        {kx::storage::files::Rendsz, kx::storage::files::Rendsz, {"setup: add a vehicle"}},
        {kx::storage::files::Set, kx::storage::files::Set, {"setup: settings", "main window: warnings switch"}},
        {kx::storage::files::Alkatr, kx::storage::files::Alkatr, {"main window: add a part name"}},
        {kx::storage::files::Megjegyz, kx::storage::files::Megjegyz, {"main window: add a note text"}},
        {kx::storage::files::Figyel, kx::storage::files::Figyel, {"warnings: record a km warning"}},
        {kx::storage::files::FigyDatum, kx::storage::files::FigyDatum, {"warnings: record a date warning"}},
        {kx::storage::files::Szerviz, kx::storage::files::Szerviz, {"service: record a job"}},
    };
}

void TestWindowFaults::oddFileHarmsNothing_data()
{
    // Rows carry only an index, because oddCases builds the same list in the same order each time
    // and the test can look its case up again.
    QTest::addColumn<int>("which");
    QTest::addColumn<Odd>("odd");
    const QList<OddCase> cases = oddCases();
    for (int i = 0; i < cases.size(); ++i) {
        const bool isData = cases[i].file == cases[i].dataFile;
        for (Odd odd : EveryOdd) {
            // A data file reached through a link or another name is followed
            // on purpose (a log kept in a synced folder).
            if (isData && (odd == Odd::LinkOutside || odd == Odd::HardLinkToData))
                continue;
            QTest::addRow("%s, %s", qPrintable(cases[i].file), oddName(odd)) << i << odd;
        }
    }
}

void TestWindowFaults::oddFileHarmsNothing()
{
    // Every operation on a folder where one name is taken by something odd:
    // it never hangs, leaves the file outside the folder as it was and every
    // data file either the old one or the one it makes on a sound folder,
    // and says so in at most one box of its own.
    QFETCH(int, which);
    QFETCH(Odd, odd);
    // A copy, since the list is a temporary; the references below point into this copy and stay
    // valid.
    const OddCase c = oddCases().at(which);
    const QString &file = c.file;
    const QString &dataOf = c.dataFile;
    const bool isData = file == dataOf;

    for (const QString &operation : c.operations) {
        const Operation op = operationNamed(operation);
        // Runs the operation once in a new folder, with or without the odd file. The results are
        // handed out as bytes and counts because both temporary folders are deleted on return.
        auto attempt = [&](bool withOdd, int *ownBoxes, QByteArray *outsideAfter) {
            QTemporaryDir dir;
            // A second folder, so that the target of a link really lies outside the data folder.
            QTemporaryDir elsewhere;
            const DataFolder folder(dir.path());
            makeFolder(folder);
            const QString outside = elsewhere.filePath(QStringLiteral("idegen.dat"));
            {
                QFile f(outside);
                f.open(QIODevice::WriteOnly);
                f.write("nem a programé");
            }
            if (withOdd) {
                // A data file exists already and has to make room for the odd one. A temporary
                // name is still free at this point.
                if (isData)
                    QFile::remove(dir.filePath(file));
                makeOdd(odd, dir.filePath(file), dir.filePath(dataOf), outside);
            }
            // Questions are answered Yes, boxes OK; a box the operation did not
            // ask for is closed soon, so an odd file costs no long wait.
            ModalAnswers answers(300);
            // Only the main window shows this box. The setup operations are included because their
            // helper loads a main window first; the tyre, service and warning windows open without
            // one.
            if (withOdd && isData && (operation.startsWith("main window") || operation.startsWith("fuel log")
                                      || operation.startsWith("setup")))
                answers.push(QMessageBox::Ok); // the start-up box naming the odd file
            // The number of boxes that belong to the start-up, 0 or 1, taken before the
            // operation's own answers are queued. For an odd vehicle file and "setup: add a
            // vehicle" it is 1, so counting starts at the second box.
            const int startUp = answers.pending();
            for (int i = 0; i < op.questions; ++i)
                answers.push(QMessageBox::Yes);
            // Queued in case the operation reports something. Nothing here demands that it is
            // used, as an operation may also get by without a message.
            answers.push(QMessageBox::Ok);
            op.run(folder, [](const std::function<void()> &clicks) { clicks(); });
            QMap<QString, QByteArray> after;
            // Only a regular file, or a link that leads to one, is read. Anything else gets a
            // fixed marker, so it is never opened here.
            for (const QString &n : Watched)
                after[n] = QFileInfo(dir.filePath(n)).isFile() ? fileBytes(dir.filePath(n)) : QByteArray("odd");
            *ownBoxes = 0;
            // Questions are part of the normal course, so only boxes with another icon count
            // against the limit of one.
            for (int i = startUp; i < answers.count(); ++i)
                *ownBoxes += answers.seen(i).icon == QMessageBox::Question ? 0 : 1;
            *outsideAfter = fileBytes(outside);
            return after;
        };
        int boxes = 0;
        QByteArray outside;
        QMap<QString, QByteArray> before;
        {
            QTemporaryDir dir;
            makeFolder(DataFolder(dir.path()));
            for (const QString &n : Watched)
                before[n] = fileBytes(dir.filePath(n));
        }
        // The run on a sound folder gives the new files to compare with. Its box count and outside
        // bytes are overwritten by the next call, so the checks below apply to the run with the
        // odd file.
        const QMap<QString, QByteArray> sound = attempt(false, &boxes, &outside);
        const QMap<QString, QByteArray> odded = attempt(true, &boxes, &outside);
        QVERIFY2(outside == "nem a programé", qPrintable(operation + ": the file outside changed"));
        QVERIFY2(boxes <= 1, qPrintable(operation + QStringLiteral(": %1 boxes").arg(boxes)));
        for (const QString &n : Watched) {
            // The odd file itself has no old or new state to compare. A temporary name is not
            // among the watched files, so in those cases nothing is skipped and all nine are
            // checked.
            if (n == file)
                continue;
            // Either state is accepted, as the operation may refuse or go through; a shortened or
            // mixed file is not.
            QVERIFY2(odded[n] == before[n] || odded[n] == sound[n],
                     qPrintable(operation + ": " + n + " is neither the old nor the new file"));
        }
    }
}

// The windows are real widgets that are shown and clicked, so this needs the main function that
// creates a QApplication, not the guiless one.
QTEST_MAIN(TestWindowFaults)
#include "test_windowfaults.moc"
