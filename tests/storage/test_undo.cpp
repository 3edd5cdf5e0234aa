// The undo history at the record layer: every kind of write gives back the
// former bytes, steps group and stack, failures leave nothing to undo, and a
// file changed behind the program's back is not overwritten.

#include "testhelpers.h"

#include "storage/datafolder.h"
#include "storage/faults.h"
#include "storage/recordfile.h"
#include "storage/undo.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

constexpr int L = 12;

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

using Change = std::function<bool(const QString &path, const QString &temp)>;

} // namespace

class TestUndo : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_dir.emplace();
        m_history.emplace();
        m_history->install();
    }
    void cleanup() { m_history.reset(); }

    void eachWriteGivesBackTheFormerBytes_data()
    {
        QTest::addColumn<bool>("existed");
        QTest::addColumn<Change>("change");
        QTest::addColumn<int>("records");
        QTest::newRow("append") << true << Change([](const QString &p, const QString &) {
            return RecordFile(p, L).writeRaw(4, numbered(L, 9));
        }) << 3;
        QTest::newRow("write in place") << true << Change([](const QString &p, const QString &) {
            return RecordFile(p, L).writeRaw(2, numbered(L, 9));
        }) << 3;
        QTest::newRow("delete by copy") << true << Change([](const QString &p, const QString &t) {
            return deleteByCopy(p, t, L, 1);
        }) << 3;
        QTest::newRow("replace whole file") << true << Change([](const QString &p, const QString &) {
            return replaceFiles({Replacement{p, numberedFile(L, 7)}});
        }) << 3;
        QTest::newRow("remove file") << true << Change([](const QString &p, const QString &) {
            return replaceFiles({Replacement{p, std::nullopt}});
        }) << 3;
        QTest::newRow("first record of a new file") << false << Change([](const QString &p, const QString &) {
            return RecordFile(p, L).writeRaw(1, numbered(L, 9));
        }) << 3;
        QTest::newRow("new file replaced in") << false << Change([](const QString &p, const QString &) {
            return replaceFiles({Replacement{p, numberedFile(L, 2)}});
        }) << 3;
        // Of a long file the history keeps only the part that differs.
        QTest::newRow("append to a large file") << true << Change([](const QString &p, const QString &) {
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
            const undo::Step step(QStringLiteral("próba"));
            QVERIFY(change(path, m_dir->filePath(QStringLiteral("t.dat"))));
        }
        QVERIFY(fileBytes(path) != (existed ? original : QByteArray()) || !QFileInfo::exists(path));
        QCOMPARE(m_history->size(), 1);
        QVERIFY(m_history->nextLabel().startsWith(QStringLiteral("próba, ")));

        const undo::UndoResult r = m_history->undoLast();
        QVERIFY2(r.done, qPrintable(r.error + r.changedElsewhere.join(u',')));
        QCOMPARE(QFileInfo::exists(path), existed);
        QCOMPARE(fileBytes(path), existed ? original : QByteArray());
        QCOMPARE(m_history->size(), 0);
        // Nothing left behind beside the file.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), existed ? QStringList{"f.dat"} : QStringList{});
    }

    void stepsStackLastFirstAndGoDeep()
    {
        const QString path = m_dir->filePath(QStringLiteral("f.dat"));
        writeFile(path, numberedFile(L, 1));
        QList<QByteArray> states{fileBytes(path)};
        for (int i = 2; i <= 25; ++i) {
            const undo::Step step(QStringLiteral("lépés %1").arg(i));
            QVERIFY(RecordFile(path, L).writeRaw(i, numbered(L, i)));
            // Two writes of one step are one step.
            QVERIFY(RecordFile(path, L).writeRaw(1, numbered(L, 100 + i)));
            states << fileBytes(path);
        }
        QCOMPARE(m_history->size(), 24);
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
            const undo::Step step(QStringLiteral("két állomány"));
            QVERIFY(RecordFile(a, L).writeRaw(2, numbered(L, 2)));
            QVERIFY(RecordFile(b, L).writeRaw(2, numbered(L, 2)));
        }
        const QByteArray outside = numberedFile(L, 3);
        writeFile(b, outside);
        const undo::UndoResult r = m_history->undoLast();
        QVERIFY(!r.done);
        QCOMPARE(r.changedElsewhere, QStringList{b});
        QCOMPARE(fileBytes(a), numberedFile(L, 2));
        QCOMPARE(fileBytes(b), outside);
        QCOMPARE(m_history->size(), 1);
    }

    void aFailedWriteLeavesNothingToUndo()
    {
        const QString path = m_dir->filePath(QStringLiteral("f.dat"));
        writeFile(path, numberedFile(L, 2));
        {
            kx::faults::Scope full([](kx::faults::Op op, int) {
                return op == kx::faults::Op::Write ? kx::faults::Outcome::FailAfterPart : kx::faults::Outcome::Proceed;
            });
            const undo::Step step(QStringLiteral("hiba"));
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
            kx::faults::Scope full([](kx::faults::Op op, int nth) {
                return op == kx::faults::Op::Write && nth == 2 ? kx::faults::Outcome::FailAfterPart
                                                               : kx::faults::Outcome::Proceed;
            });
            QVERIFY(!replaceFiles({Replacement{a, numberedFile(L, 5)}, Replacement{b, numberedFile(L, 5)}}, &error));
        }
        QVERIFY(!error.isEmpty());
        QCOMPARE(fileBytes(a), numberedFile(L, 1));
        QCOMPARE(fileBytes(b), numberedFile(L, 1));
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.dat", "b.dat"}));
        QVERIFY(!m_history->canUndo());
    }

    void aFolderMadeByTheStepGoesWithIt()
    {
        const DataFolder folder(m_dir->path());
        {
            const undo::Step step(QStringLiteral("új jármű"));
            QVERIFY(folder.createVehicleFolder(QStringLiteral("XYZ-1")));
            QVERIFY(RecordFile(*folder.vehicleFile(QStringLiteral("XYZ-1"), files::Napiadat), 156).writeRaw(1, numbered(156, 1)));
        }
        QVERIFY(m_history->undoLast().done);
        QVERIFY(!QFileInfo::exists(*folder.vehicleFolder(QStringLiteral("XYZ-1"))));
    }

private:
    std::optional<QTemporaryDir> m_dir;
    std::optional<undo::History> m_history;
};

QTEST_GUILESS_MAIN(TestUndo)
#include "test_undo.moc"
