#include "common/placement.h"

namespace kx::common {

Placement placeWithin(const QSize &size, const QSize &minimum, const QMargins &frame, const QRect &area,
                      const std::optional<QPoint> &wanted)
{
    const int extraW = frame.left() + frame.right();
    const int extraH = frame.top() + frame.bottom();
    const QSize fitted(qMax(qMin(size.width(), area.width() - extraW), minimum.width()),
                       qMax(qMin(size.height(), area.height() - extraH), minimum.height()));
    const int frameW = fitted.width() + extraW;
    const int frameH = fitted.height() + extraH;
    const QPoint centred(area.left() + (area.width() - frameW) / 2, area.top() + (area.height() - frameH) / 2);
    const QPoint from = wanted.value_or(centred);
    // Right and bottom first, so that a window too large for the area ends at its top left.
    const int x = qMax(qMin(from.x(), area.left() + area.width() - frameW), area.left());
    const int y = qMax(qMin(from.y(), area.top() + area.height() - frameH), area.top());
    return {QPoint(x, y), fitted};
}

} // namespace kx::common
