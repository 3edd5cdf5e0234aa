// The record layer when things go wrong: a write, flush, rename or delete
// that fails at any step, a process killed at any step of a delete by copy,
// and files that are damaged, empty or missing. Whatever happens, a file is
// whole (the old one or the new one, byte for byte), a failure is reported,
// and the next operation works.

#include "filehelpers.h"

#include "storage/datafolder.h"
#include "storage/faults.h"
#include "storage/recordfile.h"
#include "storage/records.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

using namespace kx::storage;

using kx::storage::faults::Op;
using kx::storage::faults::Outcome;

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray withoutRecord(const QByteArray &file, int length, int number)
{
    return file.left((number - 1) * length) + file.mid(number * length);
}

const char *opName(Op op)
{
    switch (op) {
    case Op::Write: return "write";
    case Op::Flush: return "flush";
    case Op::Rename: return "rename";
    case Op::Remove: return "delete";
    }
    return "?";
}

// One storage operation on a file made for it.
struct Operation {
    QByteArray before;   // the file as the operation finds it
    QByteArray after;    // the file once the operation succeeded
    QString temp;        // a temporary file the operation may leave, relative to the folder
    // Runs it on 'path'; false with 'error' set when it failed.
    std::function<bool(const QString &path, const QString &tempPath, QString *error)> run;
};

constexpr int Len = NapiadatRekord::Length;

Operation operationNamed(const QString &name)
{
    const QByteArray three = numberedFile(Len, 3);
    const QByteArray fresh(Len, '+');
    auto recordFileOp = [](qint64 number, QByteArray bytes) {
        return [number, bytes](const QString &path, const QString &, QString *error) {
            RecordFile file(path, Len);
            const bool ok = file.writeRaw(number < 0 ? file.wholeCount() + 1 : number, bytes);
            *error = file.errorString();
            return ok;
        };
    };
    auto deleteOp = [](qint64 number) {
        return [number](const QString &path, const QString &tempPath, QString *error) {
            return deleteByCopy(path, tempPath, Len, number, error);
        };
    };
    if (name == "append")
        return {three, three + fresh, {}, recordFileOp(-1, fresh)};
    if (name == "append over a partial tail")
        return {three + "tail", three + fresh, {}, recordFileOp(-1, fresh)};
    if (name == "replace")
        return {three, three.left(Len) + fresh + three.mid(2 * Len), {}, recordFileOp(2, fresh)};
    if (name == "replace the last record")
        return {three, three.left(2 * Len) + fresh, {}, recordFileOp(3, fresh)};
    const QByteArray five = numberedFile(Len, 5);
    if (name == "delete by copy")
        return {five, withoutRecord(five, Len, 2), kx::storage::files::NapiadatTemp, deleteOp(2)};
    if (name == "delete the only record")
        return {numbered(Len, 1), {}, kx::storage::files::NapiadatTemp, deleteOp(1)};
    return {};
}

} // namespace

class TestRecordFaults : public QObject {
    Q_OBJECT
private slots:
    void failureAtEveryStep_data();
    void failureAtEveryStep();
    void temporaryFileThatCannotBeRemoved();
    void killedAtEveryStepOfDeleteByCopy();
    void damagedFile_data();
    void damagedFile();
};

void TestRecordFaults::failureAtEveryStep_data()
{
    QTest::addColumn<QString>("operation");
    for (const char *name : {"append", "append over a partial tail", "replace", "replace the last record",
                             "delete by copy", "delete the only record"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestRecordFaults::failureAtEveryStep()
{
    QFETCH(QString, operation);
    const Operation op = operationNamed(operation);
    QVERIFY(op.run);

    int faultsTried = 0;
    for (Op kind : {Op::Write, Op::Flush, Op::Rename}) {
        for (Outcome how : {Outcome::Fail, Outcome::FailAfterPart}) {
            for (int k = 1;; ++k) {
                const QString step = QStringLiteral("%1 %2%3").arg(opName(kind)).arg(k).arg(
                    how == Outcome::FailAfterPart ? QStringLiteral(" (in part)") : QString());
                QTemporaryDir dir;
                const QString path = dir.filePath(kx::storage::files::Napiadat);
                const QString tempPath = dir.filePath(op.temp.isEmpty() ? kx::storage::files::NapiadatTemp : op.temp);
                QVERIFY(writeFile(path, op.before));
                // A longer leftover from an earlier crash must not matter.
                if (!op.temp.isEmpty())
                    QVERIFY(writeFile(tempPath, QByteArray(9 * Len, '#')));

                QString error;
                bool ok = false;
                bool hit = false;
                {
                    kx::storage::faults::Scope faults([&](Op o, int nth) {
                        return o == kind && nth == k ? how : Outcome::Proceed;
                    });
                    ok = op.run(path, tempPath, &error);
                    hit = faults.seen(kind) >= k;
                }
                if (!hit) {
                    // Past the operation's last step of this kind.
                    QVERIFY2(ok, qPrintable(step + ": " + error));
                    QCOMPARE(fileBytes(path), op.after);
                    break;
                }
                ++faultsTried;
                QVERIFY2(!ok, qPrintable(step + ": a failed step was reported as success"));
                QVERIFY2(!error.isEmpty(), qPrintable(step + ": no reason given"));
                QVERIFY2(fileBytes(path) == op.before, qPrintable(step + ": the file is not the old one"));
                QVERIFY2(!QFileInfo::exists(tempPath) || op.temp.isEmpty(),
                         qPrintable(step + ": the temporary file was left behind"));

                // Once the fault is gone, the same operation goes through.
                QVERIFY2(op.run(path, tempPath, &error), qPrintable(step + " then: " + error));
                QCOMPARE(fileBytes(path), op.after);
                QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{kx::storage::files::Napiadat});
            }
        }
    }
    // Every operation writes and flushes at least once.
    QVERIFY(faultsTried >= 4);
}

void TestRecordFaults::temporaryFileThatCannotBeRemoved()
{
    // The copy fails and then the temporary file cannot be removed either:
    // the original stays, the reason names both, and the next delete writes
    // the leftover from empty.
    QTemporaryDir dir;
    const QString path = dir.filePath(kx::storage::files::Szerviz);
    const QString tempPath = dir.filePath(kx::storage::files::SharedTemp);
    const int length = SzervizRekord::Length;
    const QByteArray original = numberedFile(length, 4);
    QVERIFY(writeFile(path, original));

    QString error;
    bool ok = true;
    {
        kx::storage::faults::Scope faults([](Op o, int nth) {
            return (o == Op::Write && nth == 1) || o == Op::Remove ? Outcome::FailAfterPart : Outcome::Proceed;
        });
        ok = deleteByCopy(path, tempPath, length, 1, &error);
        QCOMPARE(faults.seen(Op::Remove), 1);
        QCOMPARE(faults.seen(Op::Rename), 0);
    }
    QVERIFY(!ok);
    QVERIFY2(error.contains(tempPath), qPrintable(error));
    QCOMPARE(fileBytes(path), original);
    QVERIFY(QFileInfo::exists(tempPath));

    QVERIFY2(deleteByCopy(path, tempPath, length, 1, &error), qPrintable(error));
    QCOMPARE(fileBytes(path), withoutRecord(original, length, 1));
    QVERIFY(!QFileInfo::exists(tempPath));
}

void TestRecordFaults::killedAtEveryStepOfDeleteByCopy()
{
    // A child process deletes record 2 of 5 and stops itself before its
    // step-th file operation (and, last, once the delete returned); the test
    // kills it there with SIGKILL, as a power cut or the user would.
    const int length = NapiadatRekord::Length;
    const QByteArray oldFile = numberedFile(length, 5);
    const QByteArray newFile = withoutRecord(oldFile, length, 2);
    int killed = 0;
    bool sawNew = false;
    for (int step = 1;; ++step) {
        QTemporaryDir dir;
        const QString path = dir.filePath(kx::storage::files::Napiadat);
        const QString tempPath = dir.filePath(kx::storage::files::NapiadatTemp);
        QVERIFY(writeFile(path, oldFile));

        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            int seen = 0;
            kx::storage::faults::Scope stopper([&](Op, int) {
                if (++seen == step)
                    raise(SIGSTOP);
                return Outcome::Proceed;
            });
            const bool ok = deleteByCopy(path, tempPath, length, 2);
            if (++seen == step)
                raise(SIGSTOP);
            _exit(ok ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, WUNTRACED), child);
        if (WIFEXITED(status)) {
            QCOMPARE(WEXITSTATUS(status), 0);
            break; // no step left to stop at
        }
        QVERIFY(WIFSTOPPED(status));
        QCOMPARE(kill(child, SIGKILL), 0);
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ++killed;

        const QByteArray left = fileBytes(path);
        QVERIFY2(left == oldFile || left == newFile, qPrintable(QStringLiteral("step %1").arg(step)));
        // Once the new file is in place the old one never comes back.
        QVERIFY(!(sawNew && left == oldFile));
        sawNew = left == newFile;

        // The next delete works, whatever temporary file the killed one left.
        QString error;
        QVERIFY2(deleteByCopy(path, tempPath, length, 1, &error), qPrintable(error));
        QCOMPARE(fileBytes(path), left.mid(length));
        QVERIFY(!QFileInfo::exists(tempPath));
        RecordFile file(path, length);
        QVERIFY(file.append(NapiadatRekord{}));
        QCOMPARE(file.wholeCount(), left.size() / length);
    }
    // The records before and after the deleted one (a write each), the
    // flush, the rename, and after the delete.
    QCOMPARE(killed, 5);
    QVERIFY(sawNew);
}

namespace {

// Damaged, empty and missing files of one record type: count whole records,
// read only those, and append behind them without shifting any.
template <class R> void checkDamaged(const QString &kind, const QString &name)
{
    const int L = R::Length;
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QByteArray whole;
    QByteArray tail;
    if (kind == "partial tail") {
        whole = numberedFile(L, 3);
        tail = QByteArray(L - 1, 'Z');
    } else if (kind == "one byte over") {
        whole = numberedFile(L, 2);
        tail = "Z";
    }
    if (kind != "missing")
        QVERIFY(writeFile(path, whole + tail));
    const qint64 n = whole.size() / L;

    {
        RecordFile file(path, L);
        QVERIFY(file.isOpen());
        QCOMPARE(file.wholeCount(), n);
        QCOMPARE(file.count(), double(whole.size() + tail.size()) / L);
        QVERIFY(file.readRaw(n + 1).isEmpty());
        // Past the end a read gives the zero record, never bytes of the tail.
        QCOMPARE(file.template read<R>(n + 1).encode(), R{}.encode());
    }
    const QList<R> records = readAll<R>(path);
    QCOMPARE(records.size(), n);
    for (int i = 0; i < n; ++i)
        QCOMPARE(records[i].encode(), R::decode(whole.mid(i * L, L)).encode());

    R fresh = R::decode(QByteArray(L, '7'));
    {
        RecordFile file(path, L);
        QVERIFY2(file.append(fresh), qPrintable(file.errorString()));
        QVERIFY2(file.append(fresh), qPrintable(file.errorString()));
    }
    QCOMPARE(fileBytes(path), whole + fresh.encode() + fresh.encode());
}

using DamageCheck = void (*)(const QString &kind, const QString &name);

} // namespace

Q_DECLARE_METATYPE(DamageCheck)

void TestRecordFaults::damagedFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<DamageCheck>("check");
    const QList<std::pair<QString, DamageCheck>> types = {
        {kx::storage::files::Napiadat, &checkDamaged<NapiadatRekord>}, {kx::storage::files::Gumik, &checkDamaged<GumiRekord>},
        {kx::storage::files::Szerviz, &checkDamaged<SzervizRekord>},   {kx::storage::files::Alkatr, &checkDamaged<AlkatrRekord>},
        {kx::storage::files::Megjegyz, &checkDamaged<MegjegyzRekord>}, {kx::storage::files::Figyel, &checkDamaged<FigyelRekord>},
        {kx::storage::files::FigyDatum, &checkDamaged<FigyDatumRekord>}, {kx::storage::files::Rendsz, &checkDamaged<RendszRekord>},
        {kx::storage::files::Set, &checkDamaged<SetRekord>},
    };
    for (const QString kind : {"partial tail", "one byte over", "empty", "missing"})
        for (const auto &[name, check] : types)
            QTest::addRow("%s, %s", qPrintable(name), qPrintable(kind)) << kind << name << check;
}

void TestRecordFaults::damagedFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(DamageCheck, check);
    check(kind, name);
}

QTEST_GUILESS_MAIN(TestRecordFaults)
#include "test_recordfaults.moc"
