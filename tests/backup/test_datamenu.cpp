// The "Adatok" menu in the main window: where it stands, Ctrl+Z left to a
// text box, undo of each kind of change the window makes, a restore with its
// summary and the backup before it, and the boxes for what cannot be done.

#include "modal.h"
#include "testhelpers.h"

#include "backup/backup.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/locale.h"
#include "main/frmKordax.h"
#include "storage/faults.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace kx::storage;

namespace {

const QString Plate = QStringLiteral("ABC-123");

// Builds one log record; the date goes in as the stored date value and the litres as Currency.
// fromDouble's result is dereferenced unchecked, so pass only amounts that convert, such as 40 or
// 35.
NapiadatRekord entry(qint32 km, QDate day, double litres)
{
    NapiadatRekord r;
    r.KmOra = km;
    r.Datum = kx::common::toDateValue(day);
    r.TankoltLiter = *kx::common::Currency::fromDouble(litres);
    r.Teletank = true;
    return r;
}

// A throwaway data folder with one vehicle, ABC-123, its settings and a log of two entries: 1000
// km on 2013-01-01 and 1500 km on 2013-02-01. Tests rely on these figures, for instance in the
// restore summary and the row counts. Declare it before the window that uses it, so that the
// window is destroyed first and the directory removed last.
struct Fixture {
    QTemporaryDir dir;
    // Must stay below dir: members are initialised in declaration order, and this one reads
    // dir.path().
    DataFolder folder{dir.path()};
    Fixture()
    {
        writeVehicles(folder, {Plate});
        writeSettings(folder, true, Plate);
        writeVehicleLog(folder, Plate, {entry(1000, QDate(2013, 1, 1), 40), entry(1500, QDate(2013, 2, 1), 35)});
    }
    // Every file of the data folder but the backups, with its bytes. An empty
    // record file is what reading a missing one leaves, so it counts as none.
    QMap<QString, QByteArray> contents() const
    {
        // Keys are paths relative to the data folder, such as "set.dat" or "ABC-123/napiadat.dat",
        // so two snapshots can be compared whole with QCOMPARE. A file that appeared, vanished or
        // changed makes them differ.
        QMap<QString, QByteArray> out;
        auto add = [&out](const QString &key, const QString &path) {
            if (QByteArray bytes = fileBytes(path); !bytes.isEmpty())
                out.insert(key, bytes);
        };
        const QDir root(dir.path());
        for (const QString &name : root.entryList(QDir::Files))
            add(name, root.filePath(name));
        // Goes one level down only, which is where the vehicle logs lie. Backups are left out
        // because a restore adds one, and the folder would then never compare equal to its earlier
        // state.
        for (const QString &sub : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (sub != kx::backup::FolderName)
                for (const QString &name : QDir(root.filePath(sub)).entryList(QDir::Files))
                    add(sub + u'/' + name, root.filePath(sub + u'/' + name));
        return out;
    }
    // Written past the program, as another program would.
    void overwrite(const QString &rel, const QByteArray &bytes) const
    {
        // QFile creates a missing file but not a missing folder, so rel may only name a folder
        // that exists already, such as the one the constructor made for ABC-123.
        QFile f(folder.file(rel));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
    }
};

void type(QLineEdit *box, const QString &text)
{
    // Sends real key events instead of calling setText, so the box reacts as it does to a user and
    // keeps its own undo history, which the Ctrl+Z test needs.
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, text);
}

// Picks 'path' in the next file dialog.
void pickFile(const QString &path)
{
    // Call this before triggering the menu entry, since the trigger does not return until the
    // dialog is closed. The handler runs after pickFile has returned, hence the capture of path by
    // value.
    onModalWindow<QFileDialog>([path](QFileDialog *d) {
        d->selectFile(path);
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog *>(d)->accept();
    });
}

using Act = std::function<void(frmKordax &, ModalAnswers &)>;

// A macro and not a function, because QVERIFY2 leaves only the function it stands in: this way a
// failure ends the test itself and is reported at the line that used it.
#define ANSWERED(answers) QVERIFY2((answers).done(), qPrintable((answers).problems().join('\n')))

} // namespace

// A test builds a Fixture, opens a window on it where it needs one, and queues the answers to the
// coming message boxes before the click or trigger that raises them, because that call blocks
// until the boxes are closed. ANSWERED then checks the queue, seen(n) gives the nth box since that
// ModalAnswers was made, counted from 0, and contents() shows what happened to the files.
class TestDataMenu : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and each data row. The fixed clock is what lets tests expect exact
    // texts such as "2013.03.15. 10:30:00" and the file name with 2013-03-15.
    void init()
    {
        kx::common::setLocale(kx::common::Locale::hungarian());
        kx::common::setFixedNow(QDateTime(QDate(2013, 3, 15), QTime(10, 30)));
    }
    // Runs after a failed test too, so the fixed time does not outlive the test that used it.
    void cleanup() { kx::common::setFixedNow({}); }

    void theMenuComesAfterThePrintout()
    {
        Fixture fx;
        frmKordax w{fx.folder};
        QStringList top;
        for (QAction *a : w.menuBar()->actions())
            top << a->text();
        // Only the first six titles are compared, so a menu added after "Adatok" does not break
        // this. The & marks the access key and is part of the text.
        QCOMPARE(top.mid(0, 6), (QStringList{"&Kilépés", "&Beállítások", "&Gumik", "&Javítások - Szervíz", "Ny&omtatás", "&Adatok"}));
        QStringList entries;
        // A separator is an action as well; it is written as "-" so that its place in the order is
        // checked too.
        for (QAction *a : w.mnuAdatok->actions())
            entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(entries.mid(0, 4), (QStringList{"&Biztonsági mentés…", "&Visszaállítás…", "-", "Visszavo&nás"}));
        QCOMPARE(w.mnuVisszavon->shortcut(), QKeySequence(QKeySequence::Undo));
    }

    void undoOfEachChangeGivesTheFormerBytes_data()
    {
        // Each row pairs a change made through the window with the words the undo question must
        // use for it. An act queues its own answers, so that it can be run without knowing which
        // boxes it raises.
        QTest::addColumn<Act>("act");
        QTest::addColumn<QString>("what");
        QTest::newRow("save an entry") << Act([](frmKordax &w, ModalAnswers &a) {
            type(w.txKmOra, "1900");
            type(w.txTankoltLiter, "30");
            type(w.txTankoltKtg, "12000");
            a.push(QMessageBox::Yes);
            w.cmd_rogzit->click();
        }) << "bejegyzés rögzítése (ABC-123)";
        QTest::newRow("modify an entry") << Act([](frmKordax &w, ModalAnswers &a) {
            // clickRow counts from 1: the fixture has two entries, and the delete row below picks
            // the last one with 2.
            clickRow(w.ListView1, 1);
            type(w.txKmOra, "1600");
            a.push(QMessageBox::Yes);
            w.cmd_modosit->click();
        }) << "bejegyzés módosítása (ABC-123)";
        QTest::newRow("delete an entry") << Act([](frmKordax &w, ModalAnswers &a) {
            clickRow(w.ListView1, 2);
            a.push(QMessageBox::Yes);
            w.cmd_del->click();
        }) << "bejegyzés törlése (ABC-123)";
        QTest::newRow("add to a pick-list") << Act([](frmKordax &w, ModalAnswers &a) {
            w.txAlkatresz->setEditText(QStringLiteral("ékszíj"));
            a.push(QMessageBox::Yes);
            w.cmdAlkatresz->click();
        }) << "listaelem felvétele";
        // The check box is saved without a question, so nothing is queued and the answers
        // parameter stays unnamed.
        QTest::newRow("a setting") << Act([](frmKordax &w, ModalAnswers &) { w.Check1->click(); })
                                   << "figyelmeztetés be- vagy kikapcsolása";
    }
    void undoOfEachChangeGivesTheFormerBytes()
    {
        QFETCH(Act, act);
        QFETCH(QString, what);
        Fixture fx;
        frmKordax w{fx.folder};
        w.Form_Load();
        // Taken after Form_Load, so that anything loading writes does not count as part of the
        // change.
        const auto before = fx.contents();
        const int rows = w.ListView1->rowCount();
        {
            // The act gets its own ModalAnswers in a block of its own. The one made further down
            // therefore starts counting afresh, and its seen(0) is the undo question whatever
            // boxes the act raised.
            ModalAnswers answers;
            act(w, answers);
            ANSWERED(answers);
        }
        // Without this check an act that did nothing would pass the comparison with the former
        // bytes.
        QVERIFY(fx.contents() != before);

        ModalAnswers answers;
        answers.push(QMessageBox::Yes);
        w.mnuVisszavon->trigger();
        ANSWERED(answers);
        QCOMPARE(answers.seen(0).title, QStringLiteral(" Visszavonás "));
        QCOMPARE(answers.seen(0).text, QStringLiteral("Visszavonja: %1, 2013.03.15. 10:30:00?").arg(what));
        QCOMPARE(fx.contents(), before);
        // Shows that the list was read again, not only the files put back. It matters for the rows
        // that change the count: saving goes from 2 to 3 and back, deleting from 2 to 1 and back.
        QCOMPARE(w.ListView1->rowCount(), rows);
        // One act must leave exactly one step, and undoing it must not add a step of its own.
        QVERIFY(!w.undoHistory().canUndo());
    }

    void ctrlZInATextBoxIsTheBoxsOwnUndo()
    {
        Fixture fx;
        frmKordax w{fx.folder};
        w.Form_Load();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Other tests may run on the same display at once: make the window the
        // active one for the shortcut whatever the window manager thinks.
        QApplication::setActiveWindow(&w);
        QTRY_COMPARE(QApplication::activeWindow(), &w);
        // Gives the window something to undo. Otherwise the absence of a question below would not
        // show that the text box took the key.
        w.Check1->click();
        const auto changed = fx.contents();

        ModalAnswers answers;
        type(w.txKmOra, "12");
        QTest::keyClick(w.txKmOra, Qt::Key_Z, Qt::ControlModifier);
        // Both typed digits go in one step, and no box has appeared: the shortcut did not reach
        // the menu.
        QCOMPARE(w.txKmOra->text(), QString());
        QCOMPARE(answers.count(), 0);

        // With the focus on the list the same keys reach the menu. The answer is No, so the files
        // must stay as the check box left them.
        answers.push(QMessageBox::No);
        w.ListView1->setFocus();
        QTest::keyClick(w.ListView1, Qt::Key_Z, Qt::ControlModifier);
        ANSWERED(answers);
        QVERIFY(answers.seen(0).text.startsWith(QStringLiteral("Visszavonja: ")));
        QCOMPARE(fx.contents(), changed);
    }

    void nothingToUndoAndAFileChangedElsewhereAreSaid()
    {
        Fixture fx;
        frmKordax w{fx.folder};
        w.Form_Load();
        ModalAnswers answers;
        answers.push(QMessageBox::Ok);
        w.mnuVisszavon->trigger();
        ANSWERED(answers);
        QCOMPARE(answers.seen(0).text, QStringLiteral("Nincs visszavonható változtatás."));

        w.Check1->click();
        // Both plates are seven characters long, so the file keeps its size and only its content
        // tells that it was changed after the recorded step.
        fx.overwrite(kx::storage::files::Set, fileBytes(fx.folder.file(kx::storage::files::Set)).replace("ABC-123", "XYZ-987"));
        const auto outside = fx.contents();
        answers.push(QMessageBox::Yes).push(QMessageBox::Ok);
        w.mnuVisszavon->trigger();
        ANSWERED(answers);
        // The same ModalAnswers serves both halves: 0 was the "nothing to undo" box, 1 the undo
        // question and 2 the refusal.
        QCOMPARE(answers.seen(2).icon, QMessageBox::Critical);
        QVERIFY2(answers.seen(2).text.contains(QStringLiteral("azóta más is megváltoztatta"))
                     && answers.seen(2).text.contains(QStringLiteral("set.dat")),
                 qPrintable(answers.seen(2).text));
        // The refused undo must keep the other program's change, not bring back the older file.
        QCOMPARE(fx.contents(), outside);
    }

    void restoreShowsTheSummaryBacksUpFirstAndCanBeUndone()
    {
        Fixture fx;
        const auto original = fx.contents();
        QTemporaryDir out;
        const QString zipPath = out.filePath(QStringLiteral("mentes.zip"));
        QString error;
        // The zip is made with the backup functions directly, while the folder is still whole. Its
        // time is the fixed clock's, which the summary repeats.
        QVERIFY(kx::backup::writeZip(zipPath, *kx::backup::pack(kx::backup::collect(fx.folder), kx::common::now(), &error), &error));

        RendszRekord second;
        second.Rendszam = QStringLiteral("XYZ-9");
        // Adds a second vehicle by appending a record, then cuts the log to one entry, so the
        // folder differs from the zip in two files and in both lists of the window.
        fx.overwrite(kx::storage::files::Rendsz, fileBytes(fx.folder.file(kx::storage::files::Rendsz)) + second.encode());
        fx.overwrite(Plate + QStringLiteral("/napiadat.dat"), entry(1000, QDate(2013, 1, 1), 40).encode());
        const auto damaged = fx.contents();
        frmKordax w{fx.folder};
        w.Form_Load();
        QCOMPARE(w.Combo1->count(), 2);

        ModalAnswers answers;
        // Yes goes to the summary's question and Ok to the closing message.
        answers.push(QMessageBox::Yes).push(QMessageBox::Ok);
        pickFile(zipPath);
        w.mnuVisszaallit->trigger();
        ANSWERED(answers);
        QCOMPARE(answers.seen(0).title, QStringLiteral(" Visszaállítás "));
        // The figures come from the zip and not from the folder: one vehicle with two entries,
        // although the folder now holds two vehicles and a single entry.
        QCOMPARE(answers.seen(0).text,
                 QStringLiteral("A mentés ideje: 2013.03.15. 10:30:00\r\nJárművek: 1\r\n    ABC-123: 2 bejegyzés\r\n"
                                "Legújabb bejegyzés: 2013.02.01. (ABC-123)\r\n\r\nVisszaállítja ezt a mentést? "
                                "A mostani adatokról előtte automatikus mentés készül."));
        QCOMPARE(answers.seen(1).text, QStringLiteral("A mentés visszaállítva."));
        QCOMPARE(fx.contents(), original);
        // The lists are read again.
        QCOMPARE(w.Combo1->count(), 1);
        QCOMPARE(w.ListView1->rowCount(), 2);

        // The state before the restore went into an automatic backup.
        const QStringList autos = kx::backup::automaticBackups(fx.folder);
        QCOMPARE(autos.size(), 1);
        const auto saved = kx::backup::unpack(fileBytes(QDir(kx::backup::backupFolder(fx.folder)).filePath(autos.constFirst())), &error);
        QVERIFY(saved);
        // The listing of the automatic backup must equal one built from the damaged bytes, which
        // shows that the backup was taken before the restore wrote anything.
        QCOMPARE(kx::backup::listingOf(saved->snapshot), kx::backup::listingOf(kx::backup::Snapshot{{{"rendsz.dat", damaged.value("rendsz.dat")},
                                                                                          {"set.dat", damaged.value("set.dat")},
                                                                                          {"ABC-123/napiadat.dat", damaged.value("ABC-123/napiadat.dat")}}, {}}));

        answers.push(QMessageBox::Yes);
        w.mnuVisszavon->trigger();
        ANSWERED(answers);
        // Third box since answers was made, after the summary and the closing message. The step is
        // named after the chosen zip, without its path.
        QVERIFY(answers.seen(2).text.startsWith(QStringLiteral("Visszavonja: visszaállítás (mentes.zip), ")));
        QCOMPARE(fx.contents(), damaged);
        QCOMPARE(w.Combo1->count(), 2);
    }

    void aFullDiskDuringARestoreIsOneBoxAndChangesNothing_data()
    {
        QTest::addColumn<int>("failingWrite");
        QTest::addColumn<QString>("says");
        // The writes in order: the zip of the backup before it, the note of the
        // files' hashes beside it (hashcache.h), then the restore.
        QTest::newRow("the backup before it") << 1 << "A mostani adatokról nem készülhetett mentés";
        QTest::newRow("the restore itself") << 3 << "A visszaállítás nem sikerült";
    }
    void aFullDiskDuringARestoreIsOneBoxAndChangesNothing()
    {
        QFETCH(int, failingWrite);
        QFETCH(QString, says);
        Fixture fx;
        QTemporaryDir out;
        const QString zipPath = out.filePath(QStringLiteral("mentes.zip"));
        QString error;
        QVERIFY(kx::backup::writeZip(zipPath, *kx::backup::pack(kx::backup::collect(fx.folder), kx::common::now(), &error), &error));
        // Makes the folder differ from the zip in two ways: a log with other content, and a file
        // the zip does not have. A failed restore must leave both alone.
        fx.overwrite(Plate + QStringLiteral("/napiadat.dat"), entry(1000, QDate(2013, 1, 1), 40).encode());
        fx.overwrite(kx::storage::files::Alkatr, QByteArray(50, 'x'));
        frmKordax w{fx.folder};
        w.Form_Load();
        const auto damaged = fx.contents();

        ModalAnswers answers;
        answers.push(QMessageBox::Yes).push(QMessageBox::Ok);
        pickFile(zipPath);
        {
            // The fault lasts only for this block, so the setup and the later reading are not
            // touched. Just the one numbered write fails and later ones proceed: with 3, the
            // backup zip and its note are written and the first write of the restore breaks off.
            kx::storage::faults::Scope full([failingWrite](kx::storage::faults::Op op, int nth) {
                return op == kx::storage::faults::Op::Write && nth == failingWrite ? kx::storage::faults::Outcome::FailAfterPart
                                                                          : kx::storage::faults::Outcome::Proceed;
            });
            w.mnuVisszaallit->trigger();
        }
        ANSWERED(answers);
        // One question and one error; a failure inside the backup step must not be followed by a
        // second box about the restore.
        QCOMPARE(answers.count(), 2);
        QCOMPARE(answers.seen(1).icon, QMessageBox::Critical);
        QVERIFY2(answers.seen(1).text.startsWith(says), qPrintable(answers.seen(1).text));
        QCOMPARE(fx.contents(), damaged);
        QCOMPARE(w.ListView1->rowCount(), 1);
        // A restore that failed must not leave a step behind, as there is nothing to take back.
        QVERIFY(!w.undoHistory().canUndo());
    }

    void aForeignZipIsRefusedAndNothingChanges()
    {
        Fixture fx;
        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("idegen.zip"));
        // The four signature bytes and 18 zeros make the 22-byte end record that alone forms an
        // empty zip. The archive is thus readable, and is refused for its missing manifest, not as
        // a broken file.
        QVERIFY(kx::backup::writeZip(path, QByteArray("PK\x05\x06") + QByteArray(18, '\0'), nullptr));
        const auto before = fx.contents();
        frmKordax w{fx.folder};
        w.Form_Load();
        ModalAnswers answers;
        // Only an Ok is queued: the refusal must come before the summary question, and the last
        // check shows that it also comes before the automatic backup.
        answers.push(QMessageBox::Ok);
        pickFile(path);
        w.mnuVisszaallit->trigger();
        ANSWERED(answers);
        QCOMPARE(answers.seen(0).icon, QMessageBox::Critical);
        QVERIFY2(answers.seen(0).text.contains(QStringLiteral("hiányzik belőle a manifest.json"))
                     && answers.seen(0).text.endsWith(QStringLiteral("Az adatok nem változtak.")),
                 qPrintable(answers.seen(0).text));
        QCOMPARE(fx.contents(), before);
        QVERIFY(kx::backup::automaticBackups(fx.folder).isEmpty());
    }

    void startUpBacksUpAndAFailureIsOneBox()
    {
        Fixture fx;
        {
            // Nothing is queued, so a box would be counted: a backup that succeeds at start-up is
            // silent. The block ends this ModalAnswers before the next one is made.
            ModalAnswers answers;
            kx::main::backUpAtStartUp(fx.folder);
            QCOMPARE(answers.count(), 0);
            QCOMPARE(kx::backup::automaticBackups(fx.folder).size(), 1);
        }
        // The backups folder cannot be made: a file has its name.
        Fixture blocked;
        blocked.overwrite(kx::backup::FolderName, "not a folder");
        ModalAnswers answers;
        answers.push(QMessageBox::Ok);
        kx::main::backUpAtStartUp(blocked.folder);
        ANSWERED(answers);
        QCOMPARE(answers.count(), 1);
        QVERIFY(answers.seen(0).text.startsWith(QStringLiteral("Az automatikus biztonsági mentés nem készült el:")));
        QVERIFY2(answers.seen(0).text.contains(QStringLiteral("A mentések mappája nem hozható létre:\r\n")
                                               + QDir::toNativeSeparators(blocked.folder.file(kx::backup::FolderName))),
                 qPrintable(answers.seen(0).text));
        // The file standing in the way must not be removed or overwritten to make room for the
        // folder.
        QCOMPARE(fileBytes(blocked.folder.file(kx::backup::FolderName)), QByteArray("not a folder"));
    }

    void afterAnUndoNoStaleEntryIsPicked()
    {
        Fixture fx;
        frmKordax w{fx.folder};
        w.Form_Load();
        ModalAnswers answers;
        // Deletes the second entry and then picks the remaining one, so that a row is selected
        // when the undo changes the list from one row to two.
        clickRow(w.ListView1, 2);
        answers.push(QMessageBox::Yes);
        w.cmd_del->click();
        clickRow(w.ListView1, 1);
        QVERIFY(w.cmd_del->isEnabled());
        answers.push(QMessageBox::Yes);
        w.mnuVisszavon->trigger();
        ANSWERED(answers);
        QCOMPARE(w.ListView1->rowCount(), 2);
        // 0 means that no entry is picked. A number kept from before the undo could point to
        // another entry in the reloaded list, and delete or modify would then act on that one.
        QCOMPARE(w.KijeloltRekord, 0);
        QVERIFY(!w.cmd_del->isEnabled());
        QVERIFY(!w.cmd_modosit->isEnabled());
    }

    void aBackupByHandGoesWhereTheUserSays()
    {
        Fixture fx;
        frmKordax w{fx.folder};
        w.Form_Load();
        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("kézi.zip"));
        ModalAnswers answers;
        answers.push(QMessageBox::Ok);
        QString proposed;
        // Does the work of pickFile, but reads the proposed name first, because selectFile
        // replaces it. Capturing by reference is possible here since the dialog closes before
        // trigger() returns. value(0) gives an empty string if nothing is proposed, so the
        // comparison fails instead of the program stopping.
        onModalWindow<QFileDialog>([&](QFileDialog *d) {
            proposed = QFileInfo(d->selectedFiles().value(0)).fileName();
            d->selectFile(path);
            static_cast<QDialog *>(d)->accept();
        });
        w.mnuMentes->trigger();
        ANSWERED(answers);
        QCOMPARE(proposed, QStringLiteral("kordax-mentes-2013-03-15.zip"));
        QString error;
        const auto found = kx::backup::unpack(fileBytes(path), &error);
        QVERIFY2(found, qPrintable(error));
        // The vehicle list, the settings and the one log; the backup holds nothing else.
        QCOMPARE(found->snapshot.files.size(), 3);
    }
};

QTEST_MAIN(TestDataMenu)
#include "test_datamenu.moc"
