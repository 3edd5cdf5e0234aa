// The "Súgó" menu: its place among the menus, the guide opened in the browser,
// in the program's own viewer or reported missing, and the about window.

#include "modal.h"
#include "testhelpers.h"

#include "common/locale.h"
#include "common/version.h"
#include "help/desktop.h"
#include "help/frmNevjegy.h"
#include "help/guide.h"
#include "main/frmKordax.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

using namespace kx::storage;

namespace {

// Keeps the & mnemonic marks, so the comparisons below pin the access keys as well as the wording
// and order.
QStringList menuTexts(QMenuBar *bar)
{
    QStringList out;
    for (QAction *a : bar->actions())
        out << a->text();
    return out;
}

} // namespace

class TestHelp : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and each data row, so the Hungarian texts
    // compared below don't depend on what ran earlier.
    void init() { kx::common::setLocale(kx::common::Locale::hungarian()); }

    void menu()
    {
        QTemporaryDir tmp;
        frmKordax window{DataFolder(tmp.path())};
        const QStringList first{"&Kilépés", "&Beállítások", "&Gumik", "&Javítások - Szervíz", "Ny&omtatás"};
        // Only the first five and the last menu are pinned; menus between them may change without
        // breaking this.
        QCOMPARE(menuTexts(window.menuBar()).mid(0, 5), first);
        QCOMPARE(menuTexts(window.menuBar()).constLast(), "&Súgó");
        QCOMPARE(window.mnuSugo->objectName(), "mnuSugo");

        QCOMPARE(window.mnuKezikonyv->text(), "&Kézikönyv");
        QCOMPARE(window.mnuKezikonyv->shortcut(), QKeySequence(Qt::Key_F1));
        QCOMPARE(window.mnuNevjegy->text(), "&Névjegy");
        QCOMPARE(window.mnuSugo->actions(), (QList<QAction *>{window.mnuKezikonyv, window.mnuNevjegy}));

        // Menus added afterwards, the way further windows add theirs, come before it.
        const QStringList before = menuTexts(window.menuBar());
        // One entry with a submenu and one plain action, since both ways of extending the bar must
        // leave "&Súgó" last. The expected list is the earlier one without its last entry, then
        // the two new texts, then "&Súgó".
        window.menuBar()->addMenu("&Adatok");
        window.menuBar()->addAction("&Egyéb");
        QCOMPARE(menuTexts(window.menuBar()), before.mid(0, before.size() - 1) + QStringList({"&Adatok", "&Egyéb", "&Súgó"}));
    }

    void guidePlaces()
    {
        QTemporaryDir tmp;
        QVERIFY(QDir().mkpath(tmp.filePath("share/kordax/kezikonyv")));
        QFile page(tmp.filePath("share/kordax/kezikonyv/index.html"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        // The page stays empty: the search has to accept it because it exists, whatever its
        // content.
        page.close();

        // Installed: beside the program only.
        const QStringList installed = kx::help::guidePlaces(tmp.filePath("bin"));
        QCOMPARE(installed, QStringList{tmp.filePath("share/kordax/kezikonyv/index.html")});
        QCOMPARE(kx::help::findGuide(installed), installed.first());
        // Neither candidate is a usable file: the first doesn't exist and the second exists but is
        // a folder. The result is then an empty string.
        QCOMPARE(kx::help::findGuide({tmp.filePath("none.html"), tmp.path()}), QString());

        // Run from the build folder: the guide of the source tree.
        const QStringList built = kx::help::guidePlaces(QCoreApplication::applicationDirPath());
        QCOMPARE(built.size(), 2);
        // Comparing as QFileInfo asks whether both name the same file, so a differently spelled
        // path still matches. The guide found must be the last of the two places.
        QCOMPARE(QFileInfo(kx::help::findGuide(built)), QFileInfo(built.last()));
    }

    // The desktop's opener as the program runs it, with a stand-in xdg-open on the PATH.
    void openOnDesktop_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("contextLives");
        QTest::addColumn<bool>("failed");
        QTest::newRow("opened") << 0 << true << false;
        QTest::newRow("nothing could open it") << 3 << true << true;
        // Same exit status as the row above, yet no callback is expected, because the context
        // object is destroyed before the script ends.
        QTest::newRow("asker gone meanwhile") << 3 << false << false;
    }
    void openOnDesktop()
    {
        QFETCH(int, status);
        QFETCH(bool, contextLives);
        QFETCH(bool, failed);
        QTemporaryDir tmp;
        QFile script(tmp.filePath("xdg-open"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script records its first argument, lingers 0.2 seconds and exits with the row's
        // status. The delay leaves time to destroy the context while the process is still running.
        // The '%s' survives arg(), which replaces only % followed by a digit.
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\nsleep 0.2\nexit %2\n")
                         .arg(tmp.filePath("asked"))
                         .arg(status)
                         .toUtf8());
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", tmp.path().toLocal8Bit() + ':' + path);

        auto context = std::make_unique<QObject>();
        int failures = 0;
        const QUrl url = QUrl::fromLocalFile(tmp.filePath("kézikönyv/index.html"));
        kx::help::openOnDesktop(url, context.get(), [&] { ++failures; });
        // Restored at once so later rows and tests see the usual PATH; the opener therefore has to
        // look up and launch the program within the call above.
        qputenv("PATH", path);
        if (!contextLives)
            context.reset();
        QTRY_VERIFY(QFileInfo::exists(tmp.filePath("asked")));
        // Runs the event loop well past the script's 0.2 seconds, so that the end of the process
        // is handled and an unwanted callback would also be counted.
        QTest::qWait(600);
        QCOMPARE(failures, failed ? 1 : 0);
        // Compared as URLs, so it doesn't matter whether the é was passed on percent-encoded.
        QCOMPARE(QUrl(QString::fromUtf8(fileBytes(tmp.filePath("asked")))), url);
    }

    void kezikonyv_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("browserTakesIt");
        QTest::newRow("browser") << true << true;
        QTest::newRow("no browser: own viewer") << true << false;
        QTest::newRow("guide missing") << false << true;
    }
    void kezikonyv()
    {
        QFETCH(bool, present);
        QFETCH(bool, browserTakesIt);
        QTemporaryDir tmp;
        const QString guide = tmp.filePath("kk/index.html");
        QVERIFY(QDir().mkpath(tmp.filePath("kk")));
        if (present) {
            QFile f(guide);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The file is flushed and closed when f leaves this block, before the window can read
            // it.
            f.write("<html><body><h1>Kordax kézikönyv</h1></body></html>");
        }
        frmKordax window{DataFolder(tmp.path())};
        // The first place never exists, so the search must go on to the second; when both are
        // absent, the message must list them in this order.
        window.guidePlaces = {tmp.filePath("elsewhere/index.html"), guide};
        QList<QUrl> opened;
        // Replaces the real opener and reports failure before returning, so the fallback has
        // already run when keyClick returns.
        window.openUrl = [&](const QUrl &u, std::function<void()> failed) {
            opened << u;
            if (!browserTakesIt)
                failed();
        };
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        // Qt delivers a window's shortcuts only while that window is active; without this wait F1
        // could go unnoticed.
        QVERIFY(QTest::qWaitForWindowActive(&window));

        ModalAnswers answers;
        // Queued before the key press, because the message box appears while keyClick is still
        // running.
        if (!present)
            answers.push(QMessageBox::Ok);
        QTest::keyClick(&window, Qt::Key_F1);
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));

        if (!present) {
            QCOMPARE(answers.count(), 1);
            QCOMPARE(answers.seen(0).title, " H i b a !");
            QCOMPARE(answers.seen(0).text, "A kézikönyv nem található. Itt kerestem:\r\n" + tmp.filePath("elsewhere/index.html") +
                                               "\r\n" + guide);
            QVERIFY(opened.isEmpty());
            return;
        }
        QCOMPARE(answers.count(), 0);
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(guide)});
        if (browserTakesIt) {
            // The program's own viewer must not even be created when the browser took the guide.
            QVERIFY(!window.guideViewer);
            return;
        }
        QVERIFY(window.guideViewer && window.guideViewer->isVisible());
        auto *browser = window.guideViewer->findChild<QTextBrowser *>("txKezikonyv");
        QVERIFY(browser);
        QCOMPARE(browser->source(), QUrl::fromLocalFile(guide));
        QVERIFY(browser->toPlainText().contains("Kordax kézikönyv"));
    }

    void nevjegy_data()
    {
        QTest::addColumn<bool>("fileManagerTakesIt");
        QTest::newRow("folder opened") << true;
        QTest::newRow("no file manager") << false;
    }
    void nevjegy()
    {
        QFETCH(bool, fileManagerTakesIt);
        QTemporaryDir tmp;
        frmKordax window{DataFolder(tmp.path())};
        QList<QUrl> opened;
        window.openUrl = [&](const QUrl &u, std::function<void()> failed) {
            opened << u;
            if (!fileManagerTakesIt)
                failed();
        };
        ModalAnswers answers;
        if (!fileManagerTakesIt)
            answers.push(QMessageBox::Ok);
        QStringList shown;
        bool seen = false;
        // Registered before the trigger, since the about window is handled while trigger() runs.
        // The texts are copied out here for comparison after it has closed.
        onModalWindow<frmNevjegy>([&](frmNevjegy *w) {
            seen = true;
            shown << w->windowTitle() << w->lbProgram->text() << w->lbVerzio->text() << w->lbMappa->text()
                  << w->lbLicenc->text();
            // The folder button comes first because OK ends the dialog. In the failing row the
            // queued Ok answers the message box this click brings up.
            w->cmdMappa->click();
            w->cmdOK->click();
        });
        window.mnuNevjegy->trigger();
        // Without this check, a window that never appeared would show up only as empty texts, as
        // value() returns an empty string for a missing index.
        QVERIFY(seen);
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));

        QCOMPARE(shown.value(0), "Névjegy");
        QVERIFY(shown.value(1).contains("Kordax költség nyilvántartó"));
        QCOMPARE(shown.value(2), "Változat: " + kx::common::programVersion() + "\nKészült: " +
                                     kx::help::buildDateText(KORDAX_BUILD_DATE));
        // The comparison above uses buildDateText on both sides, so the format needs its own
        // check: "2024. 05. 01." would match, "2024. 5. 1." would not.
        QVERIFY(QRegularExpression("^\\d{4}\\. \\d\\d\\. \\d\\d\\.$").match(kx::help::buildDateText(KORDAX_BUILD_DATE)).hasMatch());
        QCOMPARE(shown.value(3), "Adatmappa: " + tmp.path());
        QCOMPARE(shown.value(4), kx::help::licenceText());
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(tmp.path())});
        QCOMPARE(answers.count(), fileManagerTakesIt ? 0 : 1);
        if (!fileManagerTakesIt)
            QCOMPARE(answers.seen(0).text, "Az adatmappát nem sikerült megnyitni a fájlkezelőben:\r\n" + tmp.path());
    }
};

QTEST_MAIN(TestHelp)
#include "test_help.moc"
