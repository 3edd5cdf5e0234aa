/*
 * Shows report rows in a tree view used as a flat table. ReportModel answers the view either from
 * its own m_rows or, while m_source is set, from that source, with the ticks of source rows kept
 * apart in m_sourceChecks. ReportList is the model's friend and changes these fields directly, so
 * it must also send the model signals that go with each change. Its row calls count from 1 and the
 * model from 0, except the sourceRow calls, which count from 0. Sorting or adding a row first
 * turns source rows into own rows through ownRows().
 */
#include "controls/reportlist.h"

#include "common/dates.h"
#include "controls/celldelegate.h"
#include "controls/celltips.h"
#include "controls/cuttext.h"
#include "controls/window.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace {

// Left is also the fallback after the switch. Each result includes vertical centring, because a
// horizontal flag alone would leave the vertical place open.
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

// ---- The model

int ReportModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells have no rows below them; without this the tree view
    // would see the whole table again under each row.
    if (parent.isValid())
        return 0;
    return m_source ? m_source->rowCount() : int(m_rows.size());
}

int ReportModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QModelIndex ReportModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || column >= m_columns.size())
        return {};
    // Asks the source for its present count, so an index past its end comes out invalid.
    if (row >= (m_source ? m_source->rowCount() : int(m_rows.size())))
        return {};
    return createIndex(row, column);
}

QString ReportModel::cell(int row, int column) const
{
    if (m_source)
        return m_source->text(row, column);
    // An own row may hold fewer texts than there are columns; the missing cells read as empty. The
    // row itself must be in range.
    const QStringList &texts = m_rows.at(row).texts;
    return column < texts.size() ? texts.at(column) : QString();
}

QVariant ReportModel::data(const QModelIndex &index, int role) const
{
    // An index may outlive its row, so its place is checked against the present size before the
    // rows are touched.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cell(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return int(m_columns.at(index.column()).align);
    case Qt::CheckStateRole:
        // An empty variant means no check box at all, while Unchecked would draw an empty one.
        if (!m_checkBoxes || index.column() != 0)
            return {};
        // value() gives false past the end, so m_sourceChecks may be shorter than the source or
        // empty: a row without an entry is unticked.
        return (m_source ? m_sourceChecks.value(index.row()) : m_rows.at(index.row()).checked) ? Qt::Checked
                                                                                                : Qt::Unchecked;
    default:
        return {};
    }
}

// Takes ticks only; texts cannot be changed through the model.
bool ReportModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !m_checkBoxes || !index.isValid() || index.column() != 0)
        return false;
    // A partly checked state counts as not ticked.
    const bool on = value.toInt() == Qt::Checked;
    if (m_source) {
        // After setSource() the list of ticks is empty and grows at the first tick. Ticking index
        // 2 of a 5-row source makes five entries, with only the third true.
        if (index.row() >= m_sourceChecks.size())
            m_sourceChecks.resize(rowCount());
        m_sourceChecks[index.row()] = on;
    } else {
        m_rows[index.row()].checked = on;
    }
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

QVariant ReportModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns.at(section).heading;
    if (role == Qt::TextAlignmentRole)
        return int(m_columns.at(section).align);
    return {};
}

Qt::ItemFlags ReportModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The rows are the only level: a view laying them out need not ask each for rows below it.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (m_checkBoxes && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

// ---- The view

ReportList::ReportList(QWidget *parent)
    : QTreeView(parent), m_model(new ReportModel(this))
{
    setModel(m_model);
    setItemDelegate(new CellDelegate(this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // Lets the view measure one row and use its height for all, which keeps long lists quick; it
    // holds only while no row needs a height of its own.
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
    // The header is a widget with its own viewport, so its tooltip events do not reach
    // viewportEvent() and have to be caught in eventFilter().
    head->viewport()->installEventFilter(this);

    connect(head, &QHeaderView::sectionClicked, this,
            [this](int logicalIndex) { emit headingClicked(logicalIndex + 1); });
    // Covers the mouse only; keyPressEvent() reports moves made with the keyboard.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            emit rowClicked(index.row() + 1);
    });
}

void ReportList::setHeadingToolTip(int column, const QString &fullName)
{
    m_headingTips.insert(column, fullName);
}

QString ReportList::cellToolTip(const QPoint &viewportPos) const
{
    return kx::controls::cellTip(this, viewportPos);
}

QString ReportList::headingToolTip(const QPoint &headerPos) const
{
    const QHeaderView *head = header();
    const int column = head->logicalIndexAt(headerPos);
    // The point lies beyond the last heading.
    if (column < 0)
        return QString();
    const int margin = head->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, head);
    // The text has the section less a margin on both sides: 80 pixels with a margin of 4 leave 72.
    // A column with no full name set passes an empty string.
    return kx::controls::cuttext::toolTip(heading(column), head->fontMetrics(), head->sectionSize(column) - 2 * margin,
                            m_headingTips.value(column));
}

namespace {
// Shows 'tip' at the help event's place, or takes a tooltip shown before away.
bool showTip(QEvent *event, QWidget *over, const QString &tip)
{
    const auto *help = static_cast<QHelpEvent *>(event);
    // An empty tip also clears one left from a neighbouring cell. Both branches end in true, so
    // the base class does not handle the event as well.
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
    return QTreeView::viewportEvent(event);
}

bool ReportList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == header()->viewport() && event->type() == QEvent::ToolTip)
        return showTip(event, header()->viewport(), headingToolTip(static_cast<QHelpEvent *>(event)->pos()));
    return QTreeView::eventFilter(watched, event);
}

void ReportList::addColumn(const QString &heading, int widthTwips, Align align)
{
    const int column = columnCount();
    // The new column's index is the count before the append, taken before the model changes.
    m_model->beginInsertColumns({}, column, column);
    m_model->m_columns.append({heading, toQt(align)});
    m_model->endInsertColumns();

    const int pixels = kx::controls::twipsToPixelsX(widthTwips, this);
    // Narrow flag columns are narrower than the header's default minimum.
    if (pixels < header()->minimumSectionSize())
        header()->setMinimumSectionSize(std::max(pixels, 1));
    // The header's minimum has to be lowered before this, or the header would hold the column at
    // the old minimum. That minimum applies to all columns and is kept at 1 or more.
    setColumnWidth(column, pixels);
}

void ReportList::widenForDays(int column)
{
    // Two-digit month and day and many 8s make a long text in the short format.
    const QString widest = kx::common::shortDateText(QDate(2888, 12, 28));
    // Never narrows the column: at 60 pixels with a text of 70 it becomes 86, at 100 it stays 100.
    setColumnWidth(column, std::max(columnWidth(column), fontMetrics().horizontalAdvance(widest) + 16));
}

QString ReportList::heading(int column) const
{
    return m_model->m_columns.value(column).heading;
}

void ReportList::clearRows()
{
    // A reset makes the views drop their current row and selection. The source is let go too, so
    // the list is back to own rows.
    m_model->beginResetModel();
    m_model->m_rows.clear();
    m_model->m_source.reset();
    m_model->m_sourceChecks.clear();
    m_model->endResetModel();
}

// Rows beyond the end of 'values' get an invalid variant, and every row starts unticked.
void ReportList::setRows(const QList<QStringList> &rows, const QList<QVariant> &values)
{
    m_model->beginResetModel();
    m_model->m_source.reset();
    m_model->m_sourceChecks.clear();
    m_model->m_rows.clear();
    m_model->m_rows.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        m_model->m_rows.append({rows.at(i), values.value(i), false});
    m_model->endResetModel();
    if (m_sorted)
        resort();
}

// With sorting on and a valid sort key, resort() copies the texts at once and lets the source go:
// source() is then nullptr and later changes in the source do not show.
void ReportList::setSource(std::shared_ptr<const kx::common::ReportSource> source)
{
    m_model->beginResetModel();
    m_model->m_rows.clear();
    m_model->m_source = std::move(source);
    m_model->m_sourceChecks.clear();
    m_model->endResetModel();
    if (m_sorted)
        resort();
}

// For use while a source is shown; m_rows is left alone. Ticks must stay with their rows:
// inserting at 1 turns true, false, true into true, false, false, true. If the ticks end before
// 'row' nothing is inserted, as a missing entry already means unticked.
void ReportList::sourceRowInserted(int row)
{
    m_model->beginInsertRows({}, row, row);
    if (m_model->m_checkBoxes && row <= m_model->m_sourceChecks.size())
        m_model->m_sourceChecks.insert(row, false);
    m_model->endInsertRows();
}

void ReportList::sourceRowRemoved(int row)
{
    m_model->beginRemoveRows({}, row, row);
    // Closes the gap, so the ticks of later rows move up with them.
    if (row < m_model->m_sourceChecks.size())
        m_model->m_sourceChecks.remove(row);
    m_model->endRemoveRows();
}

void ReportList::sourceRowsChanged(int first, int last)
{
    // 'last' is included in the range. An empty range or a list without columns has no cells to
    // report.
    if (first > last || columnCount() == 0)
        return;
    emit m_model->dataChanged(m_model->index(first, 0), m_model->index(last, columnCount() - 1),
                              {Qt::DisplayRole});
}

// Turns a source's rows into rows of the list's own, for the operations that
// reorder or add rows themselves.
void ReportList::ownRows()
{
    // Does nothing for a list that already has its own rows. No signal is sent for the change,
    // because the number, order, texts and ticks of the rows stay the same.
    if (!m_model->m_source)
        return;
    // Moving leaves m_source null, and the local pointer keeps the source alive while it is
    // copied.
    const std::shared_ptr<const kx::common::ReportSource> source = std::move(m_model->m_source);
    QList<ReportModel::Row> rows;
    const int n = source->rowCount();
    rows.reserve(n);
    for (int r = 0; r < n; ++r) {
        QStringList texts;
        texts.reserve(columnCount());
        for (int c = 0; c < columnCount(); ++c)
            texts.append(source->text(r, c));
        rows.append({texts, source->value(r), m_model->m_sourceChecks.value(r)});
    }
    m_model->m_rows = std::move(rows);
    m_model->m_sourceChecks.clear();
}

QVariant ReportList::rowValue(int row) const
{
    // Row 0, which currentRow() gives when nothing is highlighted, ends here. Rows added with
    // addRow() also have an invalid value.
    if (row < 1 || row > rowCount())
        return {};
    return m_model->m_source ? m_model->m_source->value(row - 1) : m_model->m_rows.at(row - 1).value;
}

int ReportList::addRow(const QStringList &texts)
{
    ownRows();
    int index = int(m_model->m_rows.size());
    // The search relies on the rows being in key order already.
    if (m_sorted && m_sortKey >= 0 && m_sortKey < columnCount()) {
        // After the rows that sort equal, as a stable sort of all rows would place it.
        const QString key = texts.value(m_sortKey);
        // Finds the first row whose key is greater than the new one. Adding "b" to "a", "b", "b",
        // "c": mid 2 is "b", so lo becomes 3; mid 3 is "c", so hi becomes 3; the row goes to index
        // 3 and 4 is returned.
        int lo = 0;
        int hi = index;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (textLess(key, m_model->cell(mid, m_sortKey)))
                hi = mid;
            else
                lo = mid + 1;
        }
        index = lo;
    }
    m_model->beginInsertRows({}, index, index);
    m_model->m_rows.insert(index, {texts, {}, false});
    m_model->endInsertRows();
    return index + 1;
}

int ReportList::rowCount() const
{
    return m_model->rowCount();
}

QString ReportList::text(int row, int column) const
{
    if (row < 1 || row > rowCount() || column < 0)
        return QString();
    if (!m_model->m_source && column >= m_model->m_rows.at(row - 1).texts.size())
        return QString();
    return m_model->cell(row - 1, column);
}

QStringList ReportList::rowTexts(int row) const
{
    QStringList texts;
    if (row < 1 || row > rowCount())
        return texts;
    // An own row with more texts than columns gives all of them. With 3 columns, 5 texts give 5
    // entries and 2 texts give 3, the last one empty.
    const int columns =
        m_model->m_source ? columnCount() : std::max(columnCount(), int(m_model->m_rows.at(row - 1).texts.size()));
    for (int c = 0; c < columns; ++c)
        texts << text(row, c);
    return texts;
}

// While sorting is off the key is only remembered.
void ReportList::setSortKey(int column)
{
    m_sortKey = column;
    if (m_sorted)
        resort();
}

// Turning sorting off leaves the rows as they stand; the order from before is not kept. Rows added
// later then go to the end.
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
    ownRows();
    const int key = m_sortKey;
    QList<int> order(m_model->m_rows.size());
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    const auto &rows = m_model->m_rows;
    // Sorts row numbers rather than rows, so that each row's old place is still known afterwards.
    // Equal keys keep their order, and a row with no text in the key column sorts as empty, before
    // the others.
    std::stable_sort(order.begin(), order.end(), [&rows, key](int a, int b) {
        return textLess(rows.at(a).texts.value(key), rows.at(b).texts.value(key));
    });
    // The highlighted row stays highlighted where the sort puts it.
    emit m_model->layoutAboutToBeChanged();
    // Read only after layoutAboutToBeChanged(), on which views and the selection store the indexes
    // they want kept.
    const QModelIndexList before = m_model->persistentIndexList();
    QList<ReportModel::Row> sorted;
    sorted.reserve(order.size());
    // newPlace is the inverse of 'order'. For "c", "a", "b" the order is 1, 2, 0, so old row 0
    // goes to 2, old row 1 to 0 and old row 2 to 1.
    QList<int> newPlace(order.size());
    for (int i = 0; i < order.size(); ++i) {
        sorted.append(rows.at(order.at(i)));
        newPlace[order.at(i)] = i;
    }
    m_model->m_rows = std::move(sorted);
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &i : before)
        after.append(m_model->index(newPlace.value(i.row()), i.column()));
    m_model->changePersistentIndexList(before, after);
    emit m_model->layoutChanged();
}

// Turning the boxes on or off clears every tick, also when the setting does not change.
void ReportList::setCheckBoxes(bool on)
{
    m_model->m_checkBoxes = on;
    for (ReportModel::Row &r : m_model->m_rows)
        r.checked = false;
    m_model->m_sourceChecks = on && m_model->m_source ? QList<bool>(m_model->m_source->rowCount(), false) : QList<bool>();
    if (rowCount() > 0)
        emit m_model->dataChanged(m_model->index(0, 0), m_model->index(rowCount() - 1, 0), {Qt::CheckStateRole});
}

void ReportList::setRowChecked(int row, bool checked)
{
    if (row < 1 || row > rowCount() || !m_model->m_checkBoxes)
        return;
    // Goes through setData(), which picks the right store for the tick and tells the view.
    m_model->setData(m_model->index(row - 1, 0), checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

bool ReportList::isRowChecked(int row) const
{
    if (row < 1 || row > rowCount() || !m_model->m_checkBoxes)
        return false;
    return m_model->data(m_model->index(row - 1, 0), Qt::CheckStateRole).toInt() == Qt::Checked;
}

int ReportList::currentRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

QModelIndex ReportList::cellIndex(int row, int column) const
{
    // Row 0 becomes -1, for which index() gives an invalid index.
    return m_model->index(row - 1, column);
}

void ReportList::keyPressEvent(QKeyEvent *event)
{
    // Persistent, so it follows its row if handling the key moves rows about.
    const QPersistentModelIndex before = currentIndex();
    QTreeView::keyPressEvent(event);
    const QModelIndex now = currentIndex();
    // Moving within the same row is not reported, nor is a new current row that is not selected.
    if (now.isValid() && (!before.isValid() || now.row() != before.row())
        && selectionModel()->isRowSelected(now.row(), {}))
        emit rowClicked(now.row() + 1);
}

void ReportList::clickRow(int row)
{
    if (row < 1 || row > rowCount())
        return;
    const QModelIndex index = m_model->index(row - 1, 0);
    setCurrentIndex(index);
    scrollTo(index);
    // setCurrentIndex() does not emit clicked(), so the report is sent here, even when the row was
    // already the current one.
    emit rowClicked(row);
}
