#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class QWidget;

namespace kx {

// 1440 twips are one logical inch of the screen the widget is on (the primary screen without one).
int twipsToPixelsX(int twips, const QWidget *widget = nullptr);
int twipsToPixelsY(int twips, const QWidget *widget = nullptr);

// Where a window goes within 'area', the part of a screen left free by panels and
// taskbars. 'size' is the window's own size, 'minimum' the least its layout allows,
// 'frame' what the window manager draws around it. The size is kept where the framed
// window fits and shrunk to fit otherwise, never below 'minimum'. The frame's corner
// goes to 'wanted' moved as little as needed to keep the window inside, or centres
// the window without one; never left of or above the area, so the title bar and the
// menu stay reachable even when the window is larger than the screen.
struct Placement {
    QPoint framePos;
    QSize size;
};
Placement placeWithin(const QSize &size, const QSize &minimum, const QMargins &frame, const QRect &area,
                      const std::optional<QPoint> &wanted = std::nullopt);

// Shrinks the window to the available area of the primary screen where it is larger, and
// centres it there: left = (area width - frame width) / 2, top = (area height - frame height) / 2.
void centerOnScreen(QWidget *window);
// Shrinks the window to the available area of the primary screen where it is larger, and
// moves it as little as needed to stand whole within it.
void keepOnScreen(QWidget *window);

// "major.minor.revision" without leading zeros: (2, 0, 12) -> "2.0.12".
QString versionText(int major, int minor, int revision);
// The program's own version from the build.
QString programVersion();

} // namespace kx
