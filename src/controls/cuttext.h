#pragma once

#include <QString>

class QFontMetrics;
class QStyle;
class QWidget;

// Whether a list cell or heading shows its text whole, apart from any list: the
// lists use it for their tooltips, which give a cut text in full.
namespace kx::controls::cuttext {

// True when 'text' drawn with 'metrics' is wider than 'width' pixels.
bool isCut(const QString &text, const QFontMetrics &metrics, int width);

// The pixels of a cell's or heading's width left for its text: the style's margins on
// both sides, and a check box when the cell has one.
int textWidth(int cellWidth, const QWidget *view, bool withCheckBox = false);

// The tooltip of a cell or heading that shows 'text' in 'width' pixels for its text:
// 'full' (the text itself when empty) when the text is cut, else nothing.
QString toolTip(const QString &text, const QFontMetrics &metrics, int width, const QString &full = QString());

} // namespace kx::controls::cuttext
