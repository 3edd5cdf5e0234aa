#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace kx::common {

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

} // namespace kx::common
