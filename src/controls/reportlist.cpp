#include "controls/reportlist.h"

#include "common/window.h"
#include "controls/cuttext.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace {

Qt::Alignment toQt(ReportList::Align align)
{
    switch (align) {
    case ReportList::Align::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case ReportList::Align::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case ReportList::Align::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// The same order sortItems() gives for texts: code unit by code unit, case-sensitive,
// so "10" comes before "9".
bool textLess(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseSensitive) < 0;
}

} // namespace

// A row takes the alignment of its column's heading, unless a cell was given
// its own: one value per column instead of one per cell.
QVariant ReportList::Row::data(int column, int role) const
{
    const QTreeWidget *list = treeWidget();
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        // Every cell of a defined column holds a text, empty ones too, so that they sort as "".
        if (column >= 0 && (column < m_texts.size() || (list && column < list->columnCount())))
            return cell(column);
        return QVariant();
    }
    if (role == Qt::TextAlignmentRole) {
        const QVariant own = QTreeWidgetItem::data(column, role);
        if (own.isValid() || !list || column < 0 || column >= list->columnCount())
            return own;
        return list->headerItem()->data(column, role);
    }
    return QTreeWidgetItem::data(column, role);
}

void ReportList::Row::setData(int column, int role, const QVariant &value)
{
    if ((role == Qt::DisplayRole || role == Qt::EditRole) && column >= 0) {
        if (column >= m_texts.size())
            m_texts.resize(column + 1);
        m_texts[column] = value.toString();
        emitDataChanged();
        return;
    }
    QTreeWidgetItem::setData(column, role, value);
}

ReportList::ReportList(QWidget *parent)
    : QTreeWidget(parent)
{
    setColumnCount(0);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    // Qt's own header sorting toggles between ascending and descending on every click;
    // this list only ever sorts ascending, so the clicks are handled here instead.
    setSortingEnabled(false);

    QHeaderView *head = header();
    head->setSectionsClickable(true);
    head->setSectionsMovable(false); // positions reported for heading clicks stay the defined ones
    head->setStretchLastSection(false);
    head->setSortIndicatorShown(false);
    head->viewport()->installEventFilter(this);

    connect(head, &QHeaderView::sectionClicked, this,
            [this](int logicalIndex) { emit headingClicked(logicalIndex + 1); });
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item, int) {
        const int index = indexOfTopLevelItem(item);
        if (index >= 0)
            emit rowClicked(index + 1);
    });
}

void ReportList::setHeadingToolTip(int column, const QString &fullName)
{
    m_headingTips.insert(column, fullName);
}

QString ReportList::cellToolTip(const QPoint &viewportPos) const
{
    const QModelIndex index = indexAt(viewportPos);
    if (!index.isValid())
        return QString();
    const int room = cuttext::textWidth(visualRect(index).width(), this, m_checkBoxes && index.column() == 0);
    return cuttext::toolTip(index.data().toString(), fontMetrics(), room);
}

QString ReportList::headingToolTip(const QPoint &headerPos) const
{
    const QHeaderView *head = header();
    const int column = head->logicalIndexAt(headerPos);
    if (column < 0)
        return QString();
    const int margin = head->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, head);
    return cuttext::toolTip(headerItem()->text(column), head->fontMetrics(), head->sectionSize(column) - 2 * margin,
                            m_headingTips.value(column));
}

namespace {
// Shows 'tip' at the help event's place, or takes a tooltip shown before away.
bool showTip(QEvent *event, QWidget *over, const QString &tip)
{
    const auto *help = static_cast<QHelpEvent *>(event);
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), tip, over);
    }
    return true;
}
} // namespace

bool ReportList::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip)
        return showTip(event, viewport(), cellToolTip(static_cast<QHelpEvent *>(event)->pos()));
    return QTreeWidget::viewportEvent(event);
}

bool ReportList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == header()->viewport() && event->type() == QEvent::ToolTip)
        return showTip(event, header()->viewport(), headingToolTip(static_cast<QHelpEvent *>(event)->pos()));
    return QTreeWidget::eventFilter(watched, event);
}

void ReportList::addColumn(const QString &heading, int widthTwips, Align align)
{
    const int column = columnCount();
    setColumnCount(column + 1);
    const Qt::Alignment qtAlign = toQt(align);
    headerItem()->setText(column, heading);
    headerItem()->setTextAlignment(column, qtAlign);

    const int pixels = kx::twipsToPixelsX(widthTwips, this);
    // Narrow flag columns are narrower than the header's default minimum.
    if (pixels < header()->minimumSectionSize())
        header()->setMinimumSectionSize(std::max(pixels, 1));
    setColumnWidth(column, pixels);
}

void ReportList::clearRows()
{
    clear(); // QTreeWidget::clear() removes the items and keeps the header
}

QTreeWidgetItem *ReportList::makeItem(const QStringList &texts) const
{
    auto *item = new Row(texts);
    if (m_checkBoxes)
        item->setCheckState(0, Qt::Unchecked);
    else
        item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
    return item;
}

void ReportList::setRows(const QList<QStringList> &rows, const QList<QVariant> &values)
{
    clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QTreeWidgetItem *item = makeItem(rows.at(i));
        if (i < values.size())
            item->setData(0, RowValueRole, values.at(i));
        items.append(item);
    }
    // One insertion for all rows: the view lays itself out once, not once per row.
    addTopLevelItems(items);
    if (m_sorted)
        resort();
}

QVariant ReportList::rowValue(int row) const
{
    const QTreeWidgetItem *item = topLevelItem(row - 1);
    return item ? item->data(0, RowValueRole) : QVariant();
}

int ReportList::addRow(const QStringList &texts)
{
    QTreeWidgetItem *item = makeItem(texts);

    int index = topLevelItemCount();
    if (m_sorted && m_sortKey >= 0 && m_sortKey < columnCount()) {
        // After the rows that sort equal, as a stable sort of all rows would place it.
        const QString key = item->text(m_sortKey);
        int lo = 0;
        int hi = topLevelItemCount();
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (textLess(key, topLevelItem(mid)->text(m_sortKey)))
                hi = mid;
            else
                lo = mid + 1;
        }
        index = lo;
    }
    insertTopLevelItem(index, item);
    return index + 1;
}

int ReportList::rowCount() const
{
    return topLevelItemCount();
}

QString ReportList::text(int row, int column) const
{
    const auto *item = static_cast<const Row *>(topLevelItem(row - 1));
    if (!item || column < 0)
        return QString();
    return item->cell(column);
}

QStringList ReportList::rowTexts(int row) const
{
    QStringList texts;
    const auto *item = static_cast<const Row *>(topLevelItem(row - 1));
    if (!item)
        return texts;
    const int columns = std::max(columnCount(), item->cellCount());
    for (int c = 0; c < columns; ++c)
        texts << item->cell(c);
    return texts;
}

void ReportList::setSortKey(int column)
{
    m_sortKey = column;
    if (m_sorted)
        resort();
}

void ReportList::setSorted(bool on)
{
    m_sorted = on;
    if (on)
        resort();
}

void ReportList::resort()
{
    if (m_sortKey < 0 || m_sortKey >= columnCount())
        return;
    sortItems(m_sortKey, Qt::AscendingOrder);
}

void ReportList::setCheckBoxes(bool on)
{
    m_checkBoxes = on;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = topLevelItem(i);
        if (on) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
        } else {
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
            item->setData(0, Qt::CheckStateRole, QVariant());
        }
    }
}

void ReportList::setRowChecked(int row, bool checked)
{
    QTreeWidgetItem *item = topLevelItem(row - 1);
    if (!item || !m_checkBoxes)
        return;
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

bool ReportList::isRowChecked(int row) const
{
    const QTreeWidgetItem *item = topLevelItem(row - 1);
    return item && m_checkBoxes && item->checkState(0) == Qt::Checked;
}

void ReportList::keyPressEvent(QKeyEvent *event)
{
    const QTreeWidgetItem *before = currentItem();
    QTreeWidget::keyPressEvent(event);
    QTreeWidgetItem *now = currentItem();
    if (now && now != before && now->isSelected()) {
        const int index = indexOfTopLevelItem(now);
        if (index >= 0)
            emit rowClicked(index + 1);
    }
}

void ReportList::clickRow(int row)
{
    QTreeWidgetItem *item = topLevelItem(row - 1);
    if (!item)
        return;
    setCurrentItem(item);
    scrollToItem(item);
    emit rowClicked(row);
}
