/*
 * Compares a text's drawn width with the room its cell leaves: callers work that out with
 * textWidth() and pass it to toolTip().
 */
#include "controls/cuttext.h"

#include <QFontMetrics>
#include <QStyle>
#include <QWidget>

namespace kx::controls::cuttext {

bool isCut(const QString &text, const QFontMetrics &metrics, int width)
{
    return metrics.horizontalAdvance(text) > width;
}

int textWidth(int cellWidth, const QWidget *view, bool withCheckBox)
{
    const QStyle *style = view->style();
    // Item views keep the focus frame's margin and one pixel on each side of the text.
    int room = cellWidth - 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    if (withCheckBox)
        room -= style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, view)
            + 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    // Not clamped: a 4-pixel cell with a margin of 2 gives 4 - 2 * 3 = -2.
    return room;
}

QString toolTip(const QString &text, const QFontMetrics &metrics, int width, const QString &full)
{
    // Measured trimmed, so blanks at the ends never bring up a tooltip by themselves.
    if (!isCut(text.trimmed(), metrics, width))
        return QString();
    return full.isEmpty() ? text.trimmed() : full;
}

} // namespace kx::controls::cuttext
