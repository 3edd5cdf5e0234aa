#include "controls/window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kx {

namespace {
QScreen *screenOf(const QWidget *widget)
{
    if (widget && widget->screen())
        return widget->screen();
    return QGuiApplication::primaryScreen();
}

int twipsToPixels(int twips, qreal dpi)
{
    return qRound(twips * dpi / 1440.0);
}
} // namespace

int twipsToPixelsX(int twips, const QWidget *widget)
{
    QScreen *s = screenOf(widget);
    return twipsToPixels(twips, s ? s->logicalDotsPerInchX() : 96.0);
}

int twipsToPixelsY(int twips, const QWidget *widget)
{
    QScreen *s = screenOf(widget);
    return twipsToPixels(twips, s ? s->logicalDotsPerInchY() : 96.0);
}

void centerOnScreen(QWidget *window)
{
    QScreen *s = QGuiApplication::primaryScreen();
    if (!s || !window)
        return;
    const QRect area = s->availableGeometry();
    const QSize frame = window->frameGeometry().size();
    window->move(area.left() + (area.width() - frame.width()) / 2,
                 area.top() + (area.height() - frame.height()) / 2);
}

} // namespace kx
