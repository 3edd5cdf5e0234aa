#include "controls/celltips.h"

#include "controls/cuttext.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

namespace kx::controls {

QString cellTip(const QAbstractItemView *view, const QPoint &viewportPos)
{
    const QModelIndex index = view->indexAt(viewportPos);
    if (!index.isValid())
        return QString();
    // A list without wrapping makes a long line as wide as its text and lets it run
    // under the edges: what counts is the part of the cell in sight.
    const QRect cell = view->visualRect(index);
    const QRect seen = cell.intersected(view->viewport()->rect());
    const int hiddenLeft = seen.left() - cell.left();
    const int hiddenRight = cell.right() - seen.right();
    const QString text = index.data().toString();
    if (hiddenLeft > 0 && !text.trimmed().isEmpty())
        return text.trimmed();
    const int room = kx::controls::cuttext::textWidth(cell.width(), view, index.flags().testFlag(Qt::ItemIsUserCheckable)) - hiddenRight;
    return kx::controls::cuttext::toolTip(text, view->fontMetrics(), room);
}

namespace {

// Answers the tooltip requests of a view's viewport.
class CellTips : public QObject {
public:
    explicit CellTips(QAbstractItemView *view) : QObject(view), m_view(view) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The type first: the viewport still sends events while the view is
        // being destroyed, when the view may no longer be asked for anything.
        if (event->type() != QEvent::ToolTip || watched != m_view->viewport())
            return false;
        const auto *help = static_cast<QHelpEvent *>(event);
        const QString tip = cellTip(m_view, help->pos());
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, m_view->viewport());
        }
        return true;
    }

private:
    QAbstractItemView *m_view;
};

} // namespace

void showCutCells(QAbstractItemView *view)
{
    view->viewport()->installEventFilter(new CellTips(view));
}

} // namespace kx::controls
