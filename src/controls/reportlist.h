#pragma once

#include "common/reportsource.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <QTreeView>

#include <memory>

// The rows of a report list: texts held row by row, or asked of a source.
class ReportModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    // A view lays out a long list by asking for every row's index: asked here
    // without the round of virtual calls the table model's own makes.
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    friend class ReportList;
    struct Column {
        QString heading;
        Qt::Alignment align;
    };
    struct Row {
        QStringList texts;
        QVariant value;
        bool checked = false;
    };
    QString cell(int row, int column) const;
    QList<Column> m_columns;
    QList<Row> m_rows;                       // used when there is no source
    std::shared_ptr<const kx::common::ReportSource> m_source;
    QList<bool> m_sourceChecks;              // the check boxes of a source's rows
    bool m_checkBoxes = false;
};

// A report-style list: columns with heading, width in twips and alignment;
// rows of texts numbered from 1 in display order; an optional check box per
// row; sorting by a key column compared as texts, ascending.
class ReportList : public QTreeView {
    Q_OBJECT
public:
    enum class Align { Left, Right, Center };

    explicit ReportList(QWidget *parent = nullptr);

    void addColumn(const QString &heading, int widthTwips, Align align = Align::Left);
    // A day in some short date formats is wider than a column was made for:
    // the column grows to show the widest day whole.
    void widenForDays(int column);
    int columnCount() const { return int(m_model->m_columns.size()); }
    int columnCountDefined() const { return columnCount(); }
    QString heading(int column) const;

    ReportModel *reportModel() const { return m_model; }

    // Removes every row (the columns stay).
    void clearRows();
    // Adds a row at the end (or at its sort place when sorting is on) and
    // returns its 1-based position; missing texts are empty.
    int addRow(const QStringList &texts);
    // Replaces every row at once: much faster than adding them one by one on
    // long lists. 'values' (optional) gives each row a value of its own that the
    // program reads back with rowValue(); rows are in the given order, or sorted
    // when sorting is on.
    void setRows(const QList<QStringList> &rows, const QList<QVariant> &values = {});
    // Shows the rows of 'source', in its order. The source tells the list of its
    // changes through the calls below; adding or sorting by the list itself first
    // copies the source's texts into rows of the list's own.
    void setSource(std::shared_ptr<const kx::common::ReportSource> source);
    void sourceRowInserted(int row);  // from 0: the source has one row more there
    void sourceRowRemoved(int row);   // from 0: the row is gone from the source
    void sourceRowsChanged(int first, int last); // from 0: texts changed there
    // The source the rows are shown from; nullptr once the list holds rows of its own.
    const kx::common::ReportSource *source() const { return m_model->m_source.get(); }

    QVariant rowValue(int row) const;
    int rowCount() const;
    // The text of column 'column' (from 0) of row 'row' (from 1); empty when out of range.
    QString text(int row, int column) const;
    QStringList rowTexts(int row) const;

    // Sorts by 'column' (from 0), ascending by text; rows added later take their sorted place.
    void setSortKey(int column);
    void setSorted(bool on);
    bool isSorted() const { return m_sorted; }
    int sortKey() const { return m_sortKey; }

    // A check box on every row: shown ticked or not; the program never reads it back.
    void setCheckBoxes(bool on);
    void setRowChecked(int row, bool checked);
    bool isRowChecked(int row) const;

    // The highlighted row (from 1), 0 when none.
    int currentRow() const;
    // The model index of a cell (row from 1, column from 0).
    QModelIndex cellIndex(int row, int column) const;

    // The full name a heading cut by its column's width shows as its tooltip;
    // without one a cut heading shows its own text. A cut cell always shows its text.
    void setHeadingToolTip(int column, const QString &fullName);
    // The tooltip at a point of the viewport or of the heading: the whole text
    // when the cell or heading there is cut, else empty.
    QString cellToolTip(const QPoint &viewportPos) const;
    QString headingToolTip(const QPoint &headerPos) const;

    // Selects a row and reports it as clicked, as a user's click does (used by tests).
    // Moving the highlight to another row with the keyboard is reported as a click
    // on that row too, so what is highlighted is always what the buttons act on.
    void clickRow(int row);

signals:
    // A row was clicked; 'row' counts from 1 in display order.
    void rowClicked(int row);
    // A column heading was clicked; 'position' counts from 1.
    void headingClicked(int position);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ownRows();
    void resort();
    ReportModel *m_model = nullptr;
    bool m_sorted = false;
    int m_sortKey = 0;
    QHash<int, QString> m_headingTips;
};
