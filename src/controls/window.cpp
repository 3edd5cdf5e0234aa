#include "controls/window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace kx::controls {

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

namespace {

// The frame as the window has it now: none before it is first shown.
QMargins frameOf(const QWidget *window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

// The window manager's frame of a window not yet shown is not known: a title bar
// of the style's height and thin borders stand for it when the window must shrink.
QMargins likelyFrameOf(const QWidget *window)
{
    if (window->isVisible())
        return frameOf(window);
    const int border = 4;
    return QMargins(border, window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window) + border,
                    border, border);
}

void place(QWidget *window, bool centre)
{
    QScreen *s = QGuiApplication::primaryScreen();
    if (!s || !window)
        return;
    // A window never resized takes its layout's size when it is shown.
    const QSize size = window->isVisible() || window->testAttribute(Qt::WA_Resized) ? window->size()
                                                                                    : window->sizeHint();
    const QSize minimum = window->minimumSizeHint().expandedTo(window->minimumSize());
    const std::optional<QPoint> wanted =
        centre ? std::nullopt : std::optional<QPoint>(window->frameGeometry().topLeft());
    kx::common::Placement p = kx::common::placeWithin(size, minimum, likelyFrameOf(window), s->availableGeometry(), wanted);
    // A window that fits is placed by the frame it has, as it always was.
    if (p.size == size)
        p = kx::common::placeWithin(size, minimum, frameOf(window), s->availableGeometry(), wanted);
    window->resize(p.size);
    window->move(p.framePos);
}

} // namespace

void centerOnScreen(QWidget *window)
{
    place(window, true);
}

void keepOnScreen(QWidget *window)
{
    place(window, false);
}

} // namespace kx::controls
