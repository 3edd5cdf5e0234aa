#pragma once

#include <QObject>
#include <QString>

class QAbstractItemView;
class QPoint;

// The whole text of a list's cut cells as a tooltip, for every item view: the
// ReportList asks cellTip() too, and answers for its headings itself.
namespace kx::controls {

// The tooltip for the cell under 'viewportPos': its whole text when the cell shows
// it cut, shortened within the cell or reaching past the visible part of the list;
// else nothing.
QString cellTip(const QAbstractItemView *view, const QPoint &viewportPos);

// Lets 'view' show cellTip() as its tooltips from now on.
void showCutCells(QAbstractItemView *view);

} // namespace kx::controls
