#include "help/desktop.h"

#include <QDesktopServices>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

namespace kx::help {

void openOnDesktop(const QUrl &url, QObject *context, std::function<void()> failed)
{
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty()) {
        if (!QDesktopServices::openUrl(url))
            failed();
        return;
    }
    // A browser started by xdg-open may stay its child until it is closed; the
    // process has no parent so that ending this program does not end the browser.
    auto *p = new QProcess;
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QPointer<QObject> alive(context);
    QObject::connect(p, &QProcess::finished, p, [p, alive, failed](int code, QProcess::ExitStatus status) {
        if (alive && (status != QProcess::NormalExit || code != 0))
            failed();
        p->deleteLater();
    });
    QObject::connect(p, &QProcess::errorOccurred, p, [p, alive, failed](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        if (alive)
            failed();
        p->deleteLater();
    });
    p->start(xdgOpen, {url.toString(QUrl::FullyEncoded)});
}

} // namespace kx::help
