// The "Súgó" menu of the main window: the user guide and the about window.

#include "help/desktop.h"
#include "help/frmNevjegy.h"
#include "help/guide.h"
#include "controls/eventhook.h"
#include "main/frmKordax.h"

#include "controls/window.h"
#include "controls/messages.h"
#include "controls/named.h"

#include <QAction>
#include <QActionEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTextBrowser>
#include <QVBoxLayout>

using kx::controls::named;

// Sets up the help menu along with the URL opener and the list of guide locations that the click
// handlers rely on, so it must run before either entry can be triggered. A guide that is found
// goes to the desktop first, and the built-in viewer is only the fallback when that reports
// failure.
void frmKordax::buildHelpMenu()
{
    openUrl = [this](const QUrl &url, std::function<void()> failed) { kx::help::openOnDesktop(url, this, std::move(failed)); };
    guidePlaces = kx::help::guidePlaces(QCoreApplication::applicationDirPath());

    mnuSugo = named(menuBar()->addMenu(QStringLiteral("&Súgó")), "mnuSugo");
    mnuSugo->menuAction()->setObjectName(QStringLiteral("mnuSugo"));
    mnuKezikonyv = named(mnuSugo->addAction(QStringLiteral("&Kézikönyv")), "mnuKezikonyv");
    mnuKezikonyv->setShortcut(QKeySequence(Qt::Key_F1));
    // Lets F1 work from the program's other windows too, not just this one.
    mnuKezikonyv->setShortcutContext(Qt::ApplicationShortcut);
    mnuNevjegy = named(mnuSugo->addAction(QStringLiteral("&Névjegy")), "mnuNevjegy");
    connect(mnuKezikonyv, &QAction::triggered, this, &frmKordax::mnuKezikonyv_Click);
    connect(mnuNevjegy, &QAction::triggered, this, &frmKordax::mnuNevjegy_Click);

    // Help is the last menu by habit: a menu added later goes before it.
    QMenuBar *bar = menuBar();
    kx::controls::onEvent(bar, QEvent::ActionAdded, [this, bar](QEvent *event) {
        QAction *help = mnuSugo->menuAction();
        // Adding the help action back below raises ActionAdded again; the first test ends that
        // round, the second leaves a menu inserted before help alone. With A, Súgó in the bar,
        // adding B gives A, Súgó, B and then A, B, Súgó.
        if (static_cast<QActionEvent *>(event)->action() == help || bar->actions().constLast() == help)
            return;
        bar->removeAction(help);
        bar->addAction(help);
    });
}

void frmKordax::mnuKezikonyv_Click()
{
    const QString guide = kx::help::findGuide(guidePlaces);
    if (guide.isEmpty()) {
        kx::controls::msg::error(this, kx::help::missingGuideText(guidePlaces));
        return;
    }
    const QUrl url = QUrl::fromLocalFile(guide);
    // The failure callback may run after this window is gone; the guarded pointer is then null and
    // no viewer is opened.
    QPointer<frmKordax> self(this);
    openUrl(url, [self, url] {
        if (self)
            self->showGuideViewer(url);
    });
}

// No browser could take the guide: the program's own simple viewer.
void frmKordax::showGuideViewer(const QUrl &page)
{
    if (!guideViewer) {
        guideViewer = named(new QWidget(this, Qt::Window), "frmKezikonyv");
        guideViewer->setAttribute(Qt::WA_DeleteOnClose);
        guideViewer->setWindowTitle(QStringLiteral("Kordax - Kézikönyv"));
        auto *browser = named(new QTextBrowser, "txKezikonyv");
        browser->setOpenExternalLinks(false);
        auto *v = new QVBoxLayout(guideViewer);
        v->setContentsMargins(0, 0, 0, 0);
        // The layout makes the viewer the browser's parent, so both are deleted together on
        // closing.
        v->addWidget(browser);
        guideViewer->resize(840, 680);
        kx::controls::centerOnScreen(guideViewer);
    }
    // Found by the name given at creation, so the two strings must change together.
    guideViewer->findChild<QTextBrowser *>(QStringLiteral("txKezikonyv"))->setSource(page);
    guideViewer->show();
    guideViewer->raise();
    guideViewer->activateWindow();
}

void frmKordax::mnuNevjegy_Click()
{
    frmNevjegy window(dataFolder().root(), openUrl, this);
    // Blocks here until the window is closed, so a local object is enough.
    window.exec();
}
