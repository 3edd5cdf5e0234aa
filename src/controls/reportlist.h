#pragma once

#include <QHash>
#include <QStringList>
#include <QTreeWidget>

// A report-style list: columns with heading, width in twips and alignment;
// rows of texts numbered from 1 in display order; an optional check box per
// row; sorting by a key column compared as texts, ascending.
class ReportList : public QTreeWidget {
    Q_OBJECT
public:
    enum class Align { Left, Right, Center };

    explicit ReportList(QWidget *parent = nullptr);

    void addColumn(const QString &heading, int widthTwips, Align align = Align::Left);
    int columnCountDefined() const { return columnCount(); }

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
    // A row keeps its texts as one list instead of one stored value per cell:
    // far fewer allocations when a list of tens of thousands of rows is filled
    // and thrown away again.
    class Row : public QTreeWidgetItem {
    public:
        explicit Row(QStringList texts) : m_texts(std::move(texts)) {}
        QVariant data(int column, int role) const override;
        void setData(int column, int role, const QVariant &value) override;
        QString cell(int column) const { return column < m_texts.size() ? m_texts.at(column) : QString(); }
        int cellCount() const { return int(m_texts.size()); }

    private:
        QStringList m_texts;
    };
    static constexpr int RowValueRole = Qt::UserRole + 1;
    QTreeWidgetItem *makeItem(const QStringList &texts) const;
    void resort();
    bool m_sorted = false;
    int m_sortKey = 0;
    bool m_checkBoxes = false;
    QHash<int, QString> m_headingTips;
};
