// The Debian package as a user gets it: made by CPack, unpacked into a fresh
// root, every file where the menu entry and the AppStream record say, and the
// installed program started from its installed place until its main window shows.

#include "support/xwindows.h"

#include "common/version.h"
#include "help/guide.h"
#include "main/frmKordax.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// Runs a command to its end; its standard output, or a failed check.
QString run(const QString &program, const QStringList &args, int *status = nullptr)
{
    // A program that cannot be started ends in the same "did not finish" text as one that runs
    // past four minutes. In both cases *status keeps the value the caller gave it.
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(240000))
        return QStringLiteral("<%1 did not finish>").arg(program);
    // With a status pointer the caller judges the exit code. Without one, a bad exit is only
    // logged, and the caller notices it through the output or the files it expects.
    if (status)
        *status = p.exitCode();
    else if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qWarning("%s: %s", qPrintable(program), p.readAllStandardError().constData());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The keys of the [Desktop Entry] group of a .desktop file.
QMap<QString, QString> desktopEntry(const QString &path)
{
    QMap<QString, QString> out;
    QFile f(path);
    // A missing file gives an empty map, so the caller's comparison of a key is what fails.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    bool inEntry = false;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        // A header switches reading on or off, which leaves out keys of other groups. The key ends
        // at the first '=', so "Exec=a=b" gives "Exec" and "a=b"; a repeated key keeps its last
        // value.
        if (line.startsWith(u'['))
            inEntry = line == QStringLiteral("[Desktop Entry]");
        else if (inEntry && line.contains(u'='))
            out.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
    }
    return out;
}

// The texts of the elements with these names, in the order met.
QMultiMap<QString, QString> elements(const QString &path)
{
    QMultiMap<QString, QString> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&f);
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (xml.isStartElement()) {
            const QString name = xml.name().toString();
            // Names match at any depth. readElementText raises a reader error when the element has
            // child elements, and atEnd is then true, which ends the loop.
            if (name == QStringLiteral("id") || name == QStringLiteral("launchable") || name == QStringLiteral("binary"))
                out.insert(name, xml.readElementText());
        } else {
            xml.readNext();
        }
    }
    return out;
}

} // namespace

// QTest runs initTestCase first and skips the other slots if it fails, so they can rely on m_deb
// and m_usr being set.
class TestPackage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        run(QStringLiteral(KORDAX_CPACK), {"-G", "DEB", "--config", KORDAX_BINARY_DIR "/CPackConfig.cmake", "-B",
                                           m_tmp.filePath("out")});
        const QStringList debs = QDir(m_tmp.filePath("out")).entryList({"kordax_*.deb"}, QDir::Files);
        // CPack's exit code is not checked above; a failed build shows here as zero packages.
        QCOMPARE(debs.size(), 1);
        m_deb = m_tmp.filePath("out/" + debs.first());
        // Starts as a failure, because run leaves it alone when dpkg-deb does not finish.
        int status = -1;
        // Option -x only unpacks the files: no maintainer scripts run and no root rights are
        // needed.
        run("dpkg-deb", {"-x", m_deb, m_tmp.filePath("root")}, &status);
        QCOMPARE(status, 0);
        m_usr = m_tmp.filePath("root/usr");
    }

    void control()
    {
        QCOMPARE(run("dpkg-deb", {"-f", m_deb, "Package"}).trimmed(), "kordax");
        QCOMPARE(run("dpkg-deb", {"-f", m_deb, "Version"}).trimmed(), kx::common::programVersion());
        // The pattern below takes whole names only: "libc6 (>= 2.34)" matches libc6, but
        // "libc6-dev" does not. Its '$' also matches before the final newline, so the output needs
        // no trimming.
        const QString depends = run("dpkg-deb", {"-f", m_deb, "Depends"});
        // From dpkg-shlibdeps, and the translations Qt loads at run time, which it cannot see.
        for (const char *package : {"libqt6widgets6", "libqt6charts6", "libqt6datavisualization6", "libqt6printsupport6",
                                    "libc6", "qt6-translations-l10n"})
            QVERIFY2(depends.contains(QRegularExpression(QStringLiteral("(^|, )%1( |,|$)").arg(package))),
                     qPrintable(depends));
        QVERIFY(run("dpkg-deb", {"-f", m_deb, "Recommends"}).contains("xdg-utils"));
    }

    void filesWhereTheyAreNamed()
    {
        const QString desktop = m_usr + "/share/applications/" KORDAX_APP_ID ".desktop";
        const QMap<QString, QString> entry = desktopEntry(desktop);
        QCOMPARE(entry.value("Exec"), "kordax");
        QVERIFY(QFileInfo(m_usr + "/bin/" + entry.value("Exec")).isExecutable());
        const QString icon = entry.value("Icon");
        QCOMPARE(icon, KORDAX_APP_ID);
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            // Both %2 take the size, as in "16x16". A missing or unreadable picture loads as a
            // null image of size 0x0 and fails the comparison.
            const QImage png(QStringLiteral("%1/share/icons/hicolor/%2x%2/apps/%3.png").arg(m_usr).arg(size).arg(icon));
            QCOMPARE(png.size(), QSize(size, size));
        }
        // The size of a missing file is 0 as well, so this covers both absent and empty.
        QVERIFY(QFileInfo(m_usr + "/share/icons/hicolor/scalable/apps/" + icon + ".svg").size() > 0);

        const auto meta = elements(m_usr + "/share/metainfo/" KORDAX_APP_ID ".metainfo.xml");
        // Comparing with a list of one also rules out a second element of that name.
        QCOMPARE(meta.values("id"), QStringList{KORDAX_APP_ID});
        QCOMPARE(meta.values("launchable"), QStringList{QFileInfo(desktop).fileName()});
        QCOMPARE(meta.values("binary"), QStringList{"kordax"});

        // The guide where the installed program looks first, with every page and picture it links to.
        const QString guide = kx::help::guidePlaces(m_usr + "/bin").first();
        QVERIFY2(QFileInfo(guide).isFile(), qPrintable(guide));
        QDirIterator pages(QFileInfo(guide).path(), {"*.html"}, QDir::Files);
        // Counted so that the loop cannot pass by finding no pages or no links.
        int links = 0;
        while (pages.hasNext()) {
            const QString page = pages.next();
            QFile f(page);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString html = QString::fromUtf8(f.readAll());
            // Captures the path up to a '#': "a.html#top" gives "a.html", while "#top" alone does
            // not match, being a place in the same page.
            auto it = QRegularExpression(QStringLiteral("(?:src|href)=\"([^\"#:]+)[^\"]*\"")).globalMatch(html);
            while (it.hasNext()) {
                const QString target = QFileInfo(page).dir().filePath(it.next().captured(1));
                QVERIFY2(QFileInfo(target).isFile(), qPrintable(page + " -> " + target));
                ++links;
            }
        }
        QVERIFY(links > 0);
    }

    void installedProgramStarts()
    {
        XWindows x;
        QVERIFY2(x.isConnected(), "needs an X display");
        const QString exe = m_usr + "/bin/kordax";
        QVERIFY(run(exe, {"--version"}).contains(kx::common::programVersion()));

        QProcess p;
        // The folder does not exist yet; the last check of this test expects the program to have
        // made it.
        p.start(exe, {"--data-dir", m_tmp.filePath("adatok")});
        QVERIFY(p.waitForStarted(10000));
        const qint64 pid = p.processId();
        const QString title = frmKordax::titleText(kx::common::programVersion());
        // The title alone could belong to another running copy, and the process id alone to
        // another window of this one.
        const auto window = x.waitFor([&](const XWindow &w) { return w.pid == pid && w.title == title; }, 30000);
        // Stopped before the check, since a failed QVERIFY2 leaves the function at once. Waiting
        // for the end also lets all of its error output arrive.
        p.kill();
        p.waitForFinished(10000);
        QVERIFY2(window, qPrintable(QString::fromUtf8(p.readAllStandardError())));
        QVERIFY(QFileInfo(m_tmp.filePath("adatok")).isDir());
    }

private:
    // Holds the package, the unpacked root and the program's data; all of it is deleted with the
    // test object.
    QTemporaryDir m_tmp;
    QString m_deb;
    QString m_usr;
};

// Without a GUI application the test itself starts without a display; QImage and the static
// titleText do not need one here.
QTEST_GUILESS_MAIN(TestPackage)
#include "test_package.moc"
