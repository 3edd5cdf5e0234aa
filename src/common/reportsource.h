#pragma once

#include <QString>
#include <QVariant>

namespace kx::common {

// Where a list's rows come from when the program keeps them itself: the list
// asks for the texts of the rows it paints, so a list of tens of thousands of
// rows costs no more than the rows that are seen.
class ReportSource {
public:
    virtual ~ReportSource() = default;
    virtual int rowCount() const = 0;
    // The text of column 'column' (from 0) of row 'row' (from 0, in display order).
    virtual QString text(int row, int column) const = 0;
    // The value the program reads back for the row with ReportList::rowValue().
    virtual QVariant value(int row) const { Q_UNUSED(row); return {}; }
};

} // namespace kx::common
