#pragma once

// The printout of the main list as drawing steps in millimetres: ruled
// landscape pages of at most 40 rows, each with the header line and the
// column headings, followed by the distance and litre totals in bold.
// No printer is involved here; the steps are drawn by listprinter.h.

#include "common/currency.h"
#include "common/locale.h"
#include "storage/records.h"

#include <QHash>
#include <QList>
#include <QString>

#include <limits>

namespace kx::print {

// One list row as the printout takes it: the odometer reading its "Km óra"
// cell shows (the distance total comes from the list's first and last rows)
// and the log record the row was made from, which gives every printed cell.
struct Row {
    double kmOra = 0;
    NapiadatRekord record;
};

// A text whose top left corner is at (x, y). A text wider than 'width' mm
// (its room up to the next rule) is drawn narrowed to that width, so it never
// runs over the next column; 0 means no limit.
struct Text {
    double x = 0;
    double y = 0;
    double pointSize = 8;
    bool bold = false;
    QString text;
    double width = 0;
    bool operator==(const Text &) const = default;
};

struct Line {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    bool operator==(const Line &) const = default;
};

struct Page {
    QList<Text> texts;
    QList<Line> lines;
};

inline constexpr int RowsPerPage = 40;
inline constexpr double HeaderPointSize = 12;
inline constexpr double TablePointSize = 8;

// The cells of one row, left to right, as they are printed.
QString dateCell(double datum, const kx::common::Locale &loc = kx::common::locale());
QString kmCell(qint32 kmOra);
QString litreCell(kx::common::Currency litres, const kx::common::Locale &loc = kx::common::locale());
QString changeCell(bool changed);
QStringList cells(const NapiadatRekord &r, const kx::common::Locale &loc = kx::common::locale());
// The same with the day's and the litres' texts made already (by dateCell() and litreCell()).
QStringList cellsOf(const NapiadatRekord &r, const QString &dayText, const QString &litreText);

// The two lines under the table.
QString kmTotalText(double km, const kx::common::Locale &loc = kx::common::locale());
QString litreTotalText(kx::common::Currency litres, const kx::common::Locale &loc = kx::common::locale());

// The printout of 'rows' in list order, laid out a page at a time. Only the
// division into pages and the totals are worked out at once; the texts of a
// page are made when page() is asked for it, so a printout of a long list
// holds one page's texts at a time instead of every page's.
// 'lineHeight' is the height of one text line of the table's font in
// millimetres: the totals follow the last row in the ordinary line flow, one
// empty line below it. 'pageHeight' is the printable height of the page in
// millimetres: only when the totals would run below it (a full last page on a
// printer with wide margins) do they go onto a page of their own, under the
// header line, instead of being cut off.
class ListLayout {
public:
    ListLayout(QList<Row> rows, QString header, double lineHeight,
               double pageHeight = std::numeric_limits<double>::infinity(), const kx::common::Locale &loc = kx::common::locale());

    int pageCount() const { return m_pages; }
    // Page i (from 0) with its texts and rules.
    Page page(int i) const;

private:
    QList<Row> m_rows;
    QString m_header;
    double m_lineHeight;
    kx::common::Locale m_loc;
    int m_pages = 1;
    bool m_totalsApart = false; // the totals on a page of their own
    double m_totalsY = 0;       // the first total's top on the last page
    kx::common::Currency m_litres;
    // A long log repeats its litre figures: each is formatted once for the whole printout.
    mutable QHash<qint64, QString> m_litreTexts;
    // Parts and notes come from pick lists and repeat too: each is trimmed once.
    mutable QHash<QString, QString> m_trimmed;
    const QString &trimmed(const QString &field) const;
};

// Every page of the printout at once (see ListLayout).
QList<Page> layoutList(const QList<Row> &rows, const QString &header, double lineHeight,
                       double pageHeight = std::numeric_limits<double>::infinity(),
                       const kx::common::Locale &loc = kx::common::locale());

} // namespace kx::print
