// One running program per data folder, seen from outside: the real program
// started twice on the same folder, and started again after the first one
// was killed without a chance to clean up.

#include "testhelpers.h"
#include "support/xwindows.h"

#include "controls/messages.h"
#include "main/frmKordax.h"
#include "storage/datafolder.h"
#include "storage/recordfile.h"
#include "storage/records.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace kx::storage;

namespace {

constexpr int WindowTimeoutMs = 30000;

// Every file and folder under 'root' with its bytes and modification time.
QMap<QString, QString> snapshot(const QString &root)
{
    QMap<QString, QString> out;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QString state = QString::number(info.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch());
        if (info.isFile()) {
            QFile f(path);
            state += QLatin1Char(' ') + QString::fromLatin1((f.open(QIODevice::ReadOnly) ? f.readAll() : "?").toHex());
        }
        out.insert(path.mid(root.size()), state);
    }
    return out;
}

QString mainTitle()
{
    return frmKordax::titleText({}).trimmed();
}

bool startProgram(QProcess &p, const QString &root)
{
    p.setProgram(QStringLiteral(KORDAX_EXE));
    p.setArguments({QStringLiteral("--data-dir"), root});
    p.start();
    return p.waitForStarted(10000);
}

// The main window of the program 'p', once mapped.
std::optional<XWindow> mainWindowOf(XWindows &x, const QProcess &p)
{
    const qint64 pid = p.processId();
    return x.waitFor([pid](const XWindow &w) { return w.pid == pid && w.title.startsWith(mainTitle()); },
                     WindowTimeoutMs);
}

void endProgram(QProcess &p)
{
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(10000);
    }
}

} // namespace

class TestInstances : public QObject {
    Q_OBJECT
private slots:
    // One connection for the whole test keeps the display from resetting between its functions.
    void initTestCase() { QVERIFY2(m_x.isConnected(), "needs an X display"); }
    void secondStartIsRefusedAndTouchesNothing();
    void startAfterKilledProgramSucceeds();
    void fullDiskOpensReadOnly();
    void lockOfAnotherComputerIsAskedAbout();

private:
    XWindows m_x;
};

void TestInstances::secondStartIsRefusedAndTouchesNothing()
{
    XWindows &x = m_x;
    QTemporaryDir dir;
    const DataFolder folder(dir.path());
    QVERIFY(folder.createVehicleFolder(QStringLiteral("ABC-123")));
    writeVehicles(folder, {QStringLiteral("ABC-123")});

    QProcess first;
    QVERIFY(startProgram(first, dir.path()));
    QVERIFY2(mainWindowOf(x, first), "the first program did not show its main window");
    const auto before = snapshot(dir.path());
    QVERIFY(before.contains(QStringLiteral("/kordax.lock")));

    QProcess second;
    QVERIFY(startProgram(second, dir.path()));
    const qint64 secondPid = second.processId();
    const auto refusal = x.waitFor([secondPid](const XWindow &w) { return w.pid == secondPid; }, WindowTimeoutMs);
    QVERIFY2(refusal, "the second program showed nothing");
    QCOMPARE(refusal->title, kx::controls::msg::ErrorTitle);
    // Only the box: no main window of the second program comes up behind it.
    QTest::qWait(300);
    for (const XWindow &w : x.mapped())
        QVERIFY2(w.pid != secondPid || w.title == kx::controls::msg::ErrorTitle, qPrintable(w.title));
    QCOMPARE(snapshot(dir.path()), before);

    endProgram(second);
    QCOMPARE(snapshot(dir.path()), before);
    QCOMPARE(first.state(), QProcess::Running);
    endProgram(first);
}

void TestInstances::startAfterKilledProgramSucceeds()
{
    XWindows &x = m_x;
    QTemporaryDir dir;

    QProcess first;
    QVERIFY(startProgram(first, dir.path()));
    QVERIFY2(mainWindowOf(x, first), "the first program did not show its main window");
    first.kill(); // SIGKILL: the lock file stays behind
    QVERIFY(first.waitForFinished(10000));
    const QString lockPath = dir.filePath(QStringLiteral("kordax.lock"));
    QVERIFY(QFileInfo::exists(lockPath));

    QProcess next;
    QVERIFY(startProgram(next, dir.path()));
    QVERIFY2(mainWindowOf(x, next), "the program did not start after the first one was killed");
    QFile lock(lockPath);
    QVERIFY(lock.open(QIODevice::ReadOnly));
    QCOMPARE(lock.readLine().trimmed().toLongLong(), next.processId());
    endProgram(next);
}

void TestInstances::fullDiskOpensReadOnly()
{
    // No file may grow (as on a full disk), so the lock cannot be written:
    // the program opens for viewing only and says so in its title.
    XWindows &x = m_x;
    QTemporaryDir dir;
    const DataFolder folder(dir.path());
    QVERIFY(folder.createVehicleFolder(QStringLiteral("ABC-123")));
    writeVehicles(folder, {QStringLiteral("ABC-123")});
    const auto before = snapshot(dir.path());

    QProcess p;
    p.setChildProcessModifier([] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit none {0, 0};
        setrlimit(RLIMIT_FSIZE, &none);
    });
    QVERIFY(startProgram(p, dir.path()));
    const qint64 pid = p.processId();
    const auto window = x.waitFor(
        [pid](const XWindow &w) { return w.pid == pid && w.title.startsWith(mainTitle()); }, WindowTimeoutMs);
    QVERIFY2(window, "the program showed no main window");
    QVERIFY2(window->title.endsWith(kx::controls::msg::ReadOnlyTitle), qPrintable(window->title));
    endProgram(p);
    QCOMPARE(snapshot(dir.path()), before);
}

void TestInstances::lockOfAnotherComputerIsAskedAbout()
{
    XWindows &x = m_x;
    QTemporaryDir dir;
    writeVehicles(DataFolder(dir.path()), {QStringLiteral("ABC-123")});
    {
        QFile lock(dir.filePath(QStringLiteral("kordax.lock")));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write("4242\nkordax\nmasik-gep\n");
    }
    const auto before = snapshot(dir.path());

    QProcess p;
    QVERIFY(startProgram(p, dir.path()));
    const qint64 pid = p.processId();
    const auto question = x.waitFor(
        [pid](const XWindow &w) { return w.pid == pid && w.title == QStringLiteral(" Foglalt adatmappa "); },
        WindowTimeoutMs);
    QVERIFY2(question, "the program asked nothing");
    // Only the question: no main window comes up behind it.
    for (const XWindow &w : x.mapped())
        QVERIFY2(w.pid != pid || !w.title.startsWith(mainTitle()), qPrintable(w.title));
    endProgram(p);
    QCOMPARE(snapshot(dir.path()), before);
}

QTEST_GUILESS_MAIN(TestInstances)
#include "test_instances.moc"
