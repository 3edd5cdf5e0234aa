// The undo history at the record layer: every kind of write gives back the
// former bytes, steps group and stack, failures leave nothing to undo, and a
// file changed behind the program's back is not overwritten.

#include "filehelpers.h"

#include "storage/datafolder.h"
#include "storage/faults.h"
#include "storage/recordfile.h"
#include "storage/undo.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <functional>

using namespace kx::storage;

namespace {

// Record length in bytes. Record numbers start at 1, so record n begins at byte (n - 1) * 12: a
// file of three records has 36 bytes, and writing record 4 appends to it.
constexpr int L = 12;

// Writes with a plain QFile, past the storage layer, so the history does not record it. The tests
// use it to lay down starting files without adding a step, and also to play the other program. A
// failed check leaves only this helper; the calling test is marked as failed but runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

using Change = std::function<bool(const QString &path, const QString &temp)>;

} // namespace

// Each test lays down files with writeFile, changes them through the storage calls, then compares
// bytes, step count and folder contents before and after undoLast. Qt Test runs init and cleanup
// around every data row too, so no row sees the files or steps of another.
class TestUndo : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Replacing the value deletes the previous test's folder with its contents. The history is
        // installed before the test body runs, because the storage calls are given no history and
        // reach it only through install.
        m_dir.emplace();
        m_history.emplace();
        m_history->install();
    }
    // Runs after a failed test as well. The history goes here, while its folder still exists; the
    // folder itself stays until the next init or the end of the test object.
    void cleanup() { m_history.reset(); }

    void eachWriteGivesBackTheFormerBytes_data()
    {
        QTest::addColumn<bool>("existed");
        QTest::addColumn<Change>("change");
        QTest::addColumn<int>("records");
        // Record 4 of a three-record file starts at byte 36, exactly at its end, so the undo has
        // to shorten the file again.
        QTest::newRow("append") << true << Change([](const QString &p, const QString &) {
            return RecordFile(p, L).writeRaw(4, numbered(L, 9));
        }) << 3;
        // Bytes 12 to 23 are replaced and the size stays 36, so the undo has to restore contents
        // and not just a length.
        QTest::newRow("write in place") << true << Change([](const QString &p, const QString &) {
            return RecordFile(p, L).writeRaw(2, numbered(L, 9));
        }) << 3;
        QTest::newRow("delete by copy") << true << Change([](const QString &p, const QString &t) {
            return deleteByCopy(p, t, L, 1);
        }) << 3;
        QTest::newRow("replace whole file") << true << Change([](const QString &p, const QString &) {
            return replaceFiles({Replacement{p, numberedFile(L, 7)}});
        }) << 3;
        // An empty optional in place of the bytes asks for the file to be removed.
        QTest::newRow("remove file") << true << Change([](const QString &p, const QString &) {
            return replaceFiles({Replacement{p, std::nullopt}});
        }) << 3;
        // With existed false the record count has no effect on the disk: the original bytes are
        // built but not written, and the undo must leave no file at all.
        QTest::newRow("first record of a new file") << false << Change([](const QString &p, const QString &) {
            return RecordFile(p, L).writeRaw(1, numbered(L, 9));
        }) << 3;
        QTest::newRow("new file replaced in") << false << Change([](const QString &p, const QString &) {
            return replaceFiles({Replacement{p, numberedFile(L, 2)}});
        }) << 3;
        // Of a long file the history keeps only the part that differs.
        QTest::newRow("append to a large file") << true << Change([](const QString &p, const QString &) {
            // 30000 records take 360000 bytes, and the new one starts right after them.
            return RecordFile(p, L).writeRaw(30001, numbered(L, 9));
        }) << 30000;
    }
    void eachWriteGivesBackTheFormerBytes()
    {
        QFETCH(bool, existed);
        QFETCH(Change, change);
        QFETCH(int, records);
        const QString path = m_dir->filePath(QStringLiteral("f.dat"));
        const QByteArray original = numberedFile(L, records);
        if (existed)
            writeFile(path, original);
        {
            // The braces matter: the step ends with its object, and the history is looked at only
            // after that.
            const kx::storage::undo::Step step(QStringLiteral("próba"));
            QVERIFY(change(path, m_dir->filePath(QStringLiteral("t.dat"))));
        }
        // For a file that existed, this proves that the change did something. Otherwise the
        // comparison after the undo would pass on a file that was never touched.
        QVERIFY(fileBytes(path) != (existed ? original : QByteArray()) || !QFileInfo::exists(path));
        QCOMPARE(m_history->size(), 1);
        // The label goes on after the step's name and a comma, so only its beginning is compared.
        QVERIFY(m_history->nextLabel().startsWith(QStringLiteral("próba, ")));

        const kx::storage::undo::UndoResult r = m_history->undoLast();
        QVERIFY2(r.done, qPrintable(r.error + r.changedElsewhere.join(u',')));
        // Existence is checked apart from the bytes, since a missing file and an empty one both
        // compare equal to an empty array below. An undo that left a file of no bytes would
        // otherwise pass.
        QCOMPARE(QFileInfo::exists(path), existed);
        QCOMPARE(fileBytes(path), existed ? original : QByteArray());
        // Hidden files are listed too, so that a temporary file with a leading dot does not escape
        // the check.
        QCOMPARE(m_history->size(), 0);
        // Nothing left behind beside the file.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), existed ? QStringList{"f.dat"} : QStringList{});
    }

    // A log kept elsewhere through a link: the change and its undo both go to
    // the target, and the link stays a link.
    void aLinkedFileStaysALink_data() { eachWriteGivesBackTheFormerBytes_data(); }
    void aLinkedFileStaysALink()
    {
        QFETCH(bool, existed);
        QFETCH(Change, change);
        QFETCH(int, records);
        // The tag is compared with the row name given in the data function, so renaming that row
        // means changing it here as well. QSKIP leaves out the current row only.
        if (!existed || QByteArray(QTest::currentDataTag()) == "remove file")
            QSKIP("only changes of an existing file keep it");
        // A second folder, so that the target does not lie beside the link and a change made by
        // renaming has to reach the right directory.
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(QStringLiteral("valodi.dat"));
        const QByteArray original = numberedFile(L, records);
        writeFile(target, original);
        const QString path = m_dir->filePath(QStringLiteral("f.dat"));
        QVERIFY(QFile::link(target, path));
        {
            const kx::storage::undo::Step step(QStringLiteral("próba"));
            QVERIFY(change(path, m_dir->filePath(QStringLiteral("t.dat"))));
        }
        // Checked before the undo as well: a change that renames a new file over the path would
        // turn the link into a plain file and leave the target as it was.
        QVERIFY(QFileInfo(path).isSymLink());
        QVERIFY(fileBytes(target) != original);

        const kx::storage::undo::UndoResult r = m_history->undoLast();
        QVERIFY2(r.done, qPrintable(r.error + r.changedElsewhere.join(u',')));
        QVERIFY2(QFileInfo(path).isSymLink(), "the undo replaced the link with a file");
        QCOMPARE(fileBytes(target), original);
    }

    void stepsStackLastFirstAndGoDeep()
    {
        const QString path = m_dir->filePath(QStringLiteral("f.dat"));
        writeFile(path, numberedFile(L, 1));
        // states.at(k) holds the file after k steps: index 0 is the starting file, and step i,
        // counted from 2, adds index i - 1.
        QList<QByteArray> states{fileBytes(path)};
        for (int i = 2; i <= 25; ++i) {
            const kx::storage::undo::Step step(QStringLiteral("lépés %1").arg(i));
            QVERIFY(RecordFile(path, L).writeRaw(i, numbered(L, i)));
            // Two writes of one step are one step.
            QVERIFY(RecordFile(path, L).writeRaw(1, numbered(L, 100 + i)));
            states << fileBytes(path);
        }
        QCOMPARE(m_history->size(), 24);
        // Undoing step i must give the state before it, at index i - 2. For i = 25 that is index
        // 23, the file as step 24 left it; for i = 2 it is index 0, the starting file. The comma
        // in the expected label keeps "lépés 2" from matching "lépés 25".
        for (int i = 25; i >= 2; --i) {
            QVERIFY(m_history->nextLabel().startsWith(QStringLiteral("lépés %1,").arg(i)));
            QVERIFY(m_history->undoLast().done);
            QCOMPARE(fileBytes(path), states.at(i - 2));
        }
        QVERIFY(!m_history->canUndo());
    }

    void unnamedWritesGroupByTurnOfTheEventLoop()
    {
        const QString path = m_dir->filePath(QStringLiteral("f.dat"));
        writeFile(path, numberedFile(L, 2));
        QVERIFY(RecordFile(path, L).writeRaw(3, numbered(L, 3)));
        QVERIFY(RecordFile(path, L).writeRaw(4, numbered(L, 4)));
        // No Step object is alive here, so this turn of the event loop is what parts the writes:
        // records 3 and 4 form one step, record 5 the next. The first undo therefore leaves four
        // records and the second leaves two.
        QCoreApplication::processEvents();
        QVERIFY(RecordFile(path, L).writeRaw(5, numbered(L, 5)));
        QCOMPARE(m_history->size(), 2);
        QVERIFY(m_history->undoLast().done);
        QCOMPARE(fileBytes(path), numberedFile(L, 4));
        QVERIFY(m_history->undoLast().done);
        QCOMPARE(fileBytes(path), numberedFile(L, 2));
    }

    void aFileChangedElsewhereIsNotOverwritten()
    {
        const QString a = m_dir->filePath(QStringLiteral("a.dat"));
        const QString b = m_dir->filePath(QStringLiteral("b.dat"));
        writeFile(a, numberedFile(L, 1));
        writeFile(b, numberedFile(L, 1));
        {
            const kx::storage::undo::Step step(QStringLiteral("két állomány"));
            QVERIFY(RecordFile(a, L).writeRaw(2, numbered(L, 2)));
            QVERIFY(RecordFile(b, L).writeRaw(2, numbered(L, 2)));
        }
        const QByteArray outside = numberedFile(L, 3);
        // The step left b with two records, 24 bytes; it now has 36, so the size alone gives the
        // change away.
        writeFile(b, outside);
        const kx::storage::undo::UndoResult r = m_history->undoLast();
        QVERIFY(!r.done);
        QCOMPARE(r.changedElsewhere, QStringList{b});
        // The refusal covers the whole step. File a was not touched from outside, yet it keeps its
        // second record, because undoing it alone would leave the step half undone. The step also
        // stays in the history.
        QCOMPARE(fileBytes(a), numberedFile(L, 2));
        QCOMPARE(fileBytes(b), outside);
        QCOMPARE(m_history->size(), 1);
    }

    // Several changes to one file in one step, each kept as only what it
    // replaced, still undo to the file's exact former bytes.
    void mixedChangesOfOneStepUndoToTheFormerBytes_data()
    {
        QTest::addColumn<QByteArray>("original");
        QTest::addColumn<Change>("changes");
        const QByteArray three = numberedFile(L, 3);
        // The last write replaces bytes that the first one of the same step added. They must not
        // come back as former bytes: the undo ends at 36 bytes, without a record 4.
        QTest::newRow("append, then write in place") << three << Change([](const QString &p, const QString &) {
            RecordFile f(p, L);
            return f.writeRaw(4, numbered(L, 40)) && f.writeRaw(2, numbered(L, 20)) && f.writeRaw(4, numbered(L, 41));
        });
        // Deleting record 2 leaves 24 bytes and the append brings the file back to 36, the
        // original size, with other contents from byte 12 on. Equal sizes must not be taken for
        // equal files.
        QTest::newRow("delete by copy, then append") << three << Change([](const QString &p, const QString &t) {
            return deleteByCopy(p, t, L, 2) && RecordFile(p, L).writeRaw(3, numbered(L, 30));
        });
        // The file has 40 bytes, three records and a tail of four. Record 4 starts at byte 36 and
        // covers the tail, so the undo has to bring back those four bytes and not cut the file to
        // whole records.
        QTest::newRow("append over a partial tail, then delete") << three + QByteArray("part")
                                                                  << Change([](const QString &p, const QString &t) {
            return RecordFile(p, L).writeRaw(4, numbered(L, 40)) && deleteByCopy(p, t, L, 1);
        });
        QTest::newRow("delete dropping a partial tail, then write in place") << three + QByteArray("part")
                                                                             << Change([](const QString &p, const QString &t) {
            return deleteByCopy(p, t, L, 3) && RecordFile(p, L).writeRaw(1, numbered(L, 10));
        });
        // The replacement in the middle makes a file of 60 bytes, and the append after it refers
        // to that file. The parts kept for each change therefore fit only when taken back in
        // reverse order.
        QTest::newRow("write in place, replace whole, append") << three << Change([](const QString &p, const QString &) {
            return RecordFile(p, L).writeRaw(1, numbered(L, 10)) && replaceFiles({Replacement{p, numberedFile(L, 5)}})
                   && RecordFile(p, L).writeRaw(6, numbered(L, 60));
        });
        // Record 3 already holds these bytes, so the first write changes nothing. That must not
        // disturb the undo of the two writes that follow it.
        QTest::newRow("a write of the same bytes among others") << three << Change([](const QString &p, const QString &) {
            RecordFile f(p, L);
            return f.writeRaw(3, numbered(L, 3)) && f.writeRaw(4, numbered(L, 40)) && f.writeRaw(3, numbered(L, 30));
        });
    }
    void mixedChangesOfOneStepUndoToTheFormerBytes()
    {
        QFETCH(QByteArray, original);
        QFETCH(Change, changes);
        const QString path = m_dir->filePath(QStringLiteral("f.dat"));
        writeFile(path, original);
        {
            const kx::storage::undo::Step step(QStringLiteral("vegyes"));
            QVERIFY(changes(path, m_dir->filePath(QStringLiteral("t.dat"))));
        }
        QVERIFY(fileBytes(path) != original);
        QCOMPARE(m_history->size(), 1);
        const kx::storage::undo::UndoResult r = m_history->undoLast();
        QVERIFY2(r.done, qPrintable(r.error + r.changedElsewhere.join(u',')));
        QCOMPARE(fileBytes(path), original);
    }

    // Another program's change that keeps the file's size is noticed too,
    // also when a later step of ours changed the file again on top of it.
    void aSameSizeChangeElsewhereIsNoticed_data()
    {
        QTest::addColumn<bool>("rewrittenByUs");
        QTest::addColumn<bool>("replacedWhole");
        QTest::newRow("a record overwritten in place") << false << false;
        QTest::newRow("the file replaced by one of the same size") << false << true;
        QTest::newRow("overwritten, then changed again by us") << true << false;
    }
    void aSameSizeChangeElsewhereIsNoticed()
    {
        QFETCH(bool, rewrittenByUs);
        QFETCH(bool, replacedWhole);
        const QString path = m_dir->filePath(QStringLiteral("f.dat"));
        writeFile(path, numberedFile(L, 2));
        {
            const kx::storage::undo::Step step(QStringLiteral("mentés"));
            QVERIFY(RecordFile(path, L).writeRaw(3, numbered(L, 3)));
        }
        // Later than the step's end by more than a clock tick of the file
        // system's coarsest timestamps.
        QThread::msleep(20);
        QByteArray outside = fileBytes(path);
        // Record 2, bytes 12 to 23, is altered, while the step wrote record 3, bytes 24 to 35. The
        // size is still 36 and the step's own bytes are intact, so comparing only those would miss
        // the change.
        outside.replace(L, L, numbered(L, 77));
        if (replacedWhole) {
            writeFile(path + QStringLiteral(".uj"), outside);
            // QFile::rename does not overwrite an existing file, so the old one has to go first.
            QVERIFY(QFile::remove(path));
            QVERIFY(QFile::rename(path + QStringLiteral(".uj"), path));
        } else {
            QFile f(path);
            // ReadWrite keeps the contents; WriteOnly alone would empty the file. Leaving this
            // block closes the file, so the bytes are on hand for the comparison below.
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.seek(L));
            QCOMPARE(f.write(numbered(L, 77)), L);
        }
        QCOMPARE(fileBytes(path), outside);
        if (rewrittenByUs) {
            {
                const kx::storage::undo::Step step(QStringLiteral("módosítás"));
                QVERIFY(RecordFile(path, L).writeRaw(3, numbered(L, 33)));
            }
            // Our own later step goes back to what the other program left.
            QVERIFY(m_history->undoLast().done);
            QCOMPARE(fileBytes(path), outside);
        }
        // In the third row our own write and its undo have both touched the file since the outside
        // change. Neither may make it pass for the file that the first step left.
        const kx::storage::undo::UndoResult r = m_history->undoLast();
        QVERIFY(!r.done);
        QCOMPARE(r.changedElsewhere, QStringList{path});
        QCOMPARE(fileBytes(path), outside);
        QCOMPARE(m_history->size(), 1);
    }

    void aFailedWriteLeavesNothingToUndo()
    {
        const QString path = m_dir->filePath(QStringLiteral("f.dat"));
        writeFile(path, numberedFile(L, 2));
        {
            // Declared before the step, so it outlives it: the step also ends while writes still
            // fail.
            kx::storage::faults::Scope full([](kx::storage::faults::Op op, int) {
                return op == kx::storage::faults::Op::Write ? kx::storage::faults::Outcome::FailAfterPart : kx::storage::faults::Outcome::Proceed;
            });
            const kx::storage::undo::Step step(QStringLiteral("hiba"));
            QVERIFY(!RecordFile(path, L).writeRaw(2, numbered(L, 9)));
        }
        QCOMPARE(fileBytes(path), numberedFile(L, 2));
        QVERIFY(!m_history->canUndo());
    }

    void replaceFilesChangesNothingWhenTheDiskIsFull()
    {
        const QString a = m_dir->filePath(QStringLiteral("a.dat"));
        const QString b = m_dir->filePath(QStringLiteral("b.dat"));
        writeFile(a, numberedFile(L, 1));
        writeFile(b, numberedFile(L, 1));
        QString error;
        {
            // The first write goes through and the second stops partway, so the call already has
            // work to take back when it fails.
            kx::storage::faults::Scope full([](kx::storage::faults::Op op, int nth) {
                return op == kx::storage::faults::Op::Write && nth == 2 ? kx::storage::faults::Outcome::FailAfterPart
                                                               : kx::storage::faults::Outcome::Proceed;
            });
            QVERIFY(!replaceFiles({Replacement{a, numberedFile(L, 5)}, Replacement{b, numberedFile(L, 5)}}, &error));
        }
        QVERIFY(!error.isEmpty());
        QCOMPARE(fileBytes(a), numberedFile(L, 1));
        QCOMPARE(fileBytes(b), numberedFile(L, 1));
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.dat", "b.dat"}));
        QVERIFY(!m_history->canUndo());
    }

    // A replacement whose second rename fails puts the first file back by a
    // rename of its own: no step, and the step before still undoes.
    void aFailedReplacementLeavesTheStepBeforeUndoable()
    {
        const QString a = m_dir->filePath(QStringLiteral("a.dat"));
        const QString b = m_dir->filePath(QStringLiteral("b.dat"));
        writeFile(a, numberedFile(L, 1));
        writeFile(b, numberedFile(L, 1));
        {
            const kx::storage::undo::Step step(QStringLiteral("mentés"));
            QVERIFY(RecordFile(a, L).writeRaw(2, numbered(L, 2)));
        }
        {
            // Only the second rename fails. A later one succeeds, which is what lets the first
            // file be put back.
            kx::storage::faults::Scope renames([](kx::storage::faults::Op op, int nth) {
                return op == kx::storage::faults::Op::Rename && nth == 2 ? kx::storage::faults::Outcome::Fail : kx::storage::faults::Outcome::Proceed;
            });
            const kx::storage::undo::Step step(QStringLiteral("importálás"));
            QVERIFY(!replaceFiles(QList<Replacement>{{a, numberedFile(L, 5), a + QStringLiteral(".tmp")},
                                                     {b, numberedFile(L, 5), b + QStringLiteral(".tmp")}}));
        }
        // Two records, not one: the failed call must return to the state after the earlier step,
        // not to the starting file.
        QCOMPARE(fileBytes(a), numberedFile(L, 2));
        QCOMPARE(fileBytes(b), numberedFile(L, 1));
        QCOMPARE(m_history->size(), 1);
        // File a has been renamed away and back since this step, and that must not count as a
        // change made elsewhere.
        const kx::storage::undo::UndoResult r = m_history->undoLast();
        QVERIFY2(r.done, qPrintable(r.error + r.changedElsewhere.join(u',')));
        QCOMPARE(fileBytes(a), numberedFile(L, 1));
    }

    // Replacements, a removal and a new file in one go, whichever rename
    // fails: the files renamed before it get their bytes back, the removed
    // one its name, no temporary file is left and there is no step.
    void aFailedRenameLeavesEveryFileAsItWas()
    {
        const QString a = m_dir->filePath(QStringLiteral("a.dat"));
        const QString b = m_dir->filePath(QStringLiteral("b.dat"));
        const QString c = m_dir->filePath(QStringLiteral("c.dat"));
        const QString d = m_dir->filePath(QStringLiteral("d.dat"));
        // The four changes cover a replacement, a removal, a file that does not exist yet and a
        // replacement with a path of its own as third member. That path, dx.dat, must be gone
        // after success and failure alike.
        const QList<Replacement> changes{{a, numberedFile(L, 5)},
                                         {b, std::nullopt},
                                         {c, numberedFile(L, 2)},
                                         {d, numberedFile(L, 4), m_dir->filePath(QStringLiteral("dx.dat"))}};
        const QStringList before{"a.dat", "b.dat", "d.dat"};
        // Empties the folder completely, c.dat and any leftovers included, then lays down the
        // three starting files. It bypasses the storage layer, so it neither adds steps nor counts
        // as a rename.
        auto reset = [&] {
            for (const QString &name : QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden))
                QFile::remove(m_dir->filePath(name));
            for (const QString &path : {a, b, d})
                writeFile(path, numberedFile(L, 1));
        };
        int renames = 0;
        {
            reset();
            // A trial run in which nothing fails, made only to count the renames. The count has to
            // be read while the scope is alive.
            kx::storage::faults::Scope count([](kx::storage::faults::Op, int) { return kx::storage::faults::Outcome::Proceed; });
            QVERIFY(replaceFiles(changes));
            renames = count.seen(kx::storage::faults::Op::Rename);
        }
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.dat", "c.dat", "d.dat"}));
        // One rename for each change, the removal included. The loop below relies on this number
        // to fail each of them once.
        QCOMPARE(renames, 4);
        // The trial run succeeded and left a step, which would make the canUndo check in the loop
        // fail.
        m_history->clear();
        // With nth 1 no rename has taken effect yet; with nth 4 three have, and all three must be
        // taken back.
        for (int nth = 1; nth <= renames; ++nth) {
            reset();
            QString error;
            {
                kx::storage::faults::Scope fail([nth](kx::storage::faults::Op op, int n) {
                    return op == kx::storage::faults::Op::Rename && n == nth ? kx::storage::faults::Outcome::Fail
                                                                    : kx::storage::faults::Outcome::Proceed;
                });
                QVERIFY(!replaceFiles(changes, &error));
            }
            QVERIFY2(!error.isEmpty(), qPrintable(QString::number(nth)));
            // The list has no c.dat, so this also proves that the new file did not stay behind.
            QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), before);
            for (const QString &path : {a, b, d})
                QVERIFY2(fileBytes(path) == numberedFile(L, 1), qPrintable(QStringLiteral("rename %1: %2").arg(nth).arg(path)));
            QVERIFY(!m_history->canUndo());
        }
    }

    void aFolderMadeByTheStepGoesWithIt()
    {
        // The step mixes two kinds of change, a new folder and a first record in a new file inside
        // it. The undo has to take back both, as the folder is not empty by then. The records here
        // are 156 bytes long, not L.
        const DataFolder folder(m_dir->path());
        {
            const kx::storage::undo::Step step(QStringLiteral("új jármű"));
            QVERIFY(folder.createVehicleFolder(QStringLiteral("XYZ-1")));
            QVERIFY(RecordFile(*folder.vehicleFile(QStringLiteral("XYZ-1"), kx::storage::files::Napiadat), 156).writeRaw(1, numbered(156, 1)));
        }
        QVERIFY(m_history->undoLast().done);
        QVERIFY(!QFileInfo::exists(*folder.vehicleFolder(QStringLiteral("XYZ-1"))));
    }

private:
    // Optional, so that init can build both members afresh for each test. Members are destroyed in
    // reverse order, so the history, declared second, goes before the folder.
    std::optional<QTemporaryDir> m_dir;
    std::optional<kx::storage::undo::History> m_history;
};

// Creates a QCoreApplication, which processEvents needs, without requiring a display.
QTEST_GUILESS_MAIN(TestUndo)
#include "test_undo.moc"
