// The command line: what each argument list asks for, the data folder made or
// refused, and the real program's exit status and output for the cases that
// must end it before any window.

#include "filehelpers.h"

#include "app/cmdline.h"
#include "common/version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using Action = kx::app::cmdline::Request::Action;
// QTest::addColumn and QFETCH pass values through QVariant, which needs the enum known as a
// metatype. The macro has to stand at global scope, ahead of the first use of the type in a
// column.
Q_DECLARE_METATYPE(kx::app::cmdline::Request::Action)

namespace {

// QVERIFY returns from this helper and not from the test that called it; the test is marked as
// failed but runs on. The single byte written is what prepareDataFolder() later compares to show
// that the file was left alone.
void writeFile(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

} // namespace

class TestCmdline : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("text");     // a part of the text, or the whole for --version
        QTest::addColumn<QString>("dataDir");

        // A relative folder is expected as an absolute path, so the expected value is built from
        // the directory the test happens to run in.
        const QString cwd = QDir::currentPath();
        QTest::newRow("nothing") << QStringList{} << Action::Run << "" << "";
        QTest::newRow("relative folder") << QStringList{"--data-dir", "adat/../adatok"} << Action::Run << ""
                                         << cwd + "/adatok";
        QTest::newRow("with =") << QStringList{"--data-dir=/tmp/a/./b/"} << Action::Run << "" << "/tmp/a/b";
        // Both the option and its value have to be passed over: "offscreen" on its own would
        // otherwise look like a stray argument.
        QTest::newRow("Qt's own option") << QStringList{"-platform", "offscreen", "--data-dir", "/x"} << Action::Run
                                         << "" << "/x";
        QTest::newRow("--help") << QStringList{"--help"} << Action::Help << "  --data-dir MAPPA" << "";
        // The folder stands before -h and is valid, yet the expected data folder is empty: a
        // request for help carries no folder.
        QTest::newRow("-h wins over a folder") << QStringList{"--data-dir", "/x", "-h"} << Action::Help
                                               << "Használat: kordax [kapcsolók]" << "";
        QTest::newRow("--version") << QStringList{"--version"} << Action::Version
                                   << "Kordax költség nyilvántartó " + kx::common::programVersion() + "\n" << "";
        QTest::newRow("unknown long") << QStringList{"--adatok", "/x"} << Action::Fail << "Ismeretlen kapcsoló: --adatok"
                                      << "";
        QTest::newRow("unknown short") << QStringList{"-q"} << Action::Fail << "Ismeretlen kapcsoló: -q" << "";
        QTest::newRow("folder missing") << QStringList{"--data-dir"} << Action::Fail
                                        << "A --data-dir kapcsoló után meg kell adni a mappát." << "";
        // A lone blank is treated like no value at all, with the same message as the row above.
        QTest::newRow("folder empty") << QStringList{"--data-dir", " "} << Action::Fail
                                      << "A --data-dir kapcsoló után meg kell adni a mappát." << "";
        QTest::newRow("stray argument") << QStringList{"napiadat.dat"} << Action::Fail
                                        << "Fölösleges argumentum: napiadat.dat" << "";
    }
    void parse()
    {
        QFETCH(QStringList, args);
        QFETCH(Action, action);
        QFETCH(QString, text);
        QFETCH(QString, dataDir);

        // The first element stands for the program's own path, as in argv, so the arguments of a
        // row begin at the second one.
        const kx::app::cmdline::Request r = kx::app::cmdline::parse(QStringList{"/usr/bin/kordax"} + args);
        QCOMPARE(r.action, action);
        // The version text is compared whole, the others by a part. For the Run rows that part is
        // empty, which any text contains, so those rows test the action and the folder.
        if (action == Action::Version)
            QCOMPARE(r.text, text);
        else
            QVERIFY2(r.text.contains(text), qPrintable(r.text));
        if (action == Action::Fail)
            QVERIFY2(r.text.endsWith("A kapcsolók leírása: kordax --help\n"), qPrintable(r.text));
        QCOMPARE(r.dataDir, dataDir);
    }

    void prepareDataFolder_data()
    {
        QTest::addColumn<QString>("path");    // under a fresh folder holding the file "f"
        QTest::addColumn<QString>("problem"); // a part of the message; empty: usable
        QTest::newRow("existing") << "" << "";
        QTest::newRow("new, with parents") << "a/b/c" << "";
        QTest::newRow("a file") << "f" << "Az adatmappa helyén egy fájl van: ";
        QTest::newRow("below a file") << "f/adat" << "nem mappa.";
        // The "@" stands for the temporary folder, whose path is not known until the test body
        // replaces it.
        QTest::newRow("parent not writable") << "zart/adat" << "A(z) @/zart mappába nem lehet írni.";
        // Its parents can be made, the folder itself cannot: the parents go again.
        QTest::newRow("name too long") << "a/b/" + QString(300, u'n') << "mappa nem hozható létre.";
    }
    void prepareDataFolder()
    {
        QFETCH(QString, path);
        QFETCH(QString, problem);
        QTemporaryDir tmp;
        writeFile(tmp.filePath("f"));
        problem.replace("@", tmp.path());
        if (path.startsWith("zart/")) {
            // The superuser may write anywhere.
            if (geteuid() == 0)
                QSKIP("run as root");
            QVERIFY(QDir(tmp.path()).mkdir("zart"));
            // Reading and entering stay allowed while writing is not, so the parent can be looked
            // into but nothing can be made in it.
            QVERIFY(QFile::setPermissions(tmp.filePath("zart"), QFile::ReadOwner | QFile::ExeOwner));
        }
        // Cleaning drops the trailing slash that the empty path of the "existing" row leaves
        // behind.
        const QString dir = QDir::cleanPath(tmp.path() + '/' + path);

        const QString message = kx::app::cmdline::prepareDataFolder(dir);
        if (problem.isEmpty()) {
            QCOMPARE(message, QString());
            QVERIFY(QFileInfo(dir).isDir());
        } else {
            QVERIFY2(message.startsWith("Az adatmappa nem hozható létre: ") || message.startsWith("Az adatmappa helyén"),
                     qPrintable(message));
            QVERIFY2(message.contains(problem), qPrintable(message));
            // After a refusal the folder must hold just what the test put there. For "a/b/" with a
            // name of 300 characters, beyond the 255 bytes common file systems allow, this shows
            // that "a" and "b" were removed again.
            QStringList before{"f"};
            if (path.startsWith("zart/"))
                before << "zart";
            QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
            QCOMPARE(fileBytes(tmp.filePath("f")), QByteArray("x"));
        }
    }

    // The real program, with no display at all: anything that tried to open a
    // window would abort instead of ending with the status asked for.
    void program_data()
    {
        QTest::addColumn<QStringList>("args");  // "@" stands for a fresh folder holding the file "f"
        QTest::addColumn<QString>("xdgDataHome");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("--help") << QStringList{"--help"} << "" << 0 << "--version" << "";
        QTest::newRow("--version") << QStringList{"--version"} << "" << 0 << kx::common::programVersion() << "";
        QTest::newRow("unknown") << QStringList{"--bogus"} << "" << 2 << "" << "Ismeretlen kapcsoló: --bogus";
        QTest::newRow("folder is a file") << QStringList{"--data-dir", "@/f"} << "" << 2 << ""
                                          << "Az adatmappa helyén egy fájl van: ";
        QTest::newRow("folder below a file") << QStringList{"--data-dir", "@/f/x"} << "" << 2 << ""
                                             << "Az adatmappa nem hozható létre: ";
        // The per-user location is set to a plain file here, so no folder can be made below it
        // even though no --data-dir was given.
        QTest::newRow("per-user folder impossible") << QStringList{"-platform", "offscreen"} << "@/f" << 2 << ""
                                                    << "Az adatmappa nem hozható létre: ";
    }
    void program()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, xdgDataHome);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QTemporaryDir tmp;
        writeFile(tmp.filePath("f"));
        for (QString &a : args)
            a.replace("@", tmp.path());

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A desktop session would hand its display down to the child. The platform is set as well,
        // because an inherited "offscreen" would let a window open unnoticed.
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.insert("QT_QPA_PLATFORM", "xcb");
        // The variable is set in both cases, which keeps the child away from the data of the user
        // running the tests. The "share" folder is not created beforehand, so the last check would
        // also show it if the program had made it.
        env.insert("XDG_DATA_HOME", xdgDataHome.isEmpty() ? tmp.filePath("share") : xdgDataHome.replace("@", tmp.path()));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(KORDAX_EXE), args);
        // A program that went on into its event loop instead of ending fails here after 20
        // seconds.
        QVERIFY(p.waitForFinished(20000));
        const QString stdOut = QString::fromUtf8(p.readAllStandardOutput());
        const QString stdErr = QString::fromUtf8(p.readAllStandardError());
        // Checked ahead of the exit code, which means nothing after a crash.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), status);
        // An empty expectation demands an empty stream. Help and version must therefore leave
        // standard error blank, and the refusals must leave standard output blank.
        QVERIFY2(out.isEmpty() ? stdOut.isEmpty() : stdOut.contains(out), qPrintable(stdOut));
        QVERIFY2(err.isEmpty() ? stdErr.isEmpty() : stdErr.contains(err), qPrintable(stdErr));
        QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"f"});
    }
};

// Runs on a QCoreApplication, so the test itself needs no display either.
QTEST_GUILESS_MAIN(TestCmdline)
#include "test_cmdline.moc"
