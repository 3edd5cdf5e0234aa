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

// The rows of a printout as they come from a log: the log as read, and for
// each list row, in list order, its "Km óra" figure and which record of the
// log it prints (-1 for none: the row prints an empty record). The records
// stay in the log; a row only points at its own.
struct LogRows {
    struct Ref {
        double kmOra = 0;
        qsizetype record = -1;
    };
    QList<NapiadatRekord> log;
    QList<Ref> rows;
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

// A page handed over one piece at a time, as it is drawn: first every rule,
// then every text, each in the order a Page lists them. A text's string is
// only lent for the call; a sink that keeps it copies it.
class PageSink {
public:
    virtual ~PageSink() = default;
    virtual void line(const Line &line) = 0;
    virtual void text(double x, double y, double pointSize, bool bold, const QString &text, double width) = 0;
};

inline constexpr int RowsPerPage = 40;
inline constexpr double HeaderPointSize = 12;
inline constexpr double TablePointSize = 8;

// The cells of one row, left to right, as they are printed.
QString dateCell(double datum, const kx::common::Locale &loc = kx::common::locale());
// The same written over 'text', which keeps its room from day to day.
void writeDateCell(QString &text, double datum, const kx::common::Locale &loc = kx::common::locale());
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
// division into pages and the totals are worked out at once; the rows stay
// records of the log, and the texts of a page are made when the page is
// handed over (visit()) or asked for (page()): a printout of a long list
// holds at most one page's texts at a time, and drawing holds none of them.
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
    ListLayout(LogRows rows, QString header, double lineHeight,
               double pageHeight = std::numeric_limits<double>::infinity(), const kx::common::Locale &loc = kx::common::locale());

    int pageCount() const { return m_pages; }
    // Page i (from 0) with its texts and rules.
    Page page(int i) const;
    // Page i handed to 'sink' piece by piece, the same rules and texts as page(i).
    void visit(int i, PageSink &sink) const;

private:
    void divide(double pageHeight);
    const NapiadatRekord &record(qsizetype row) const;
    // A part or note field as printed: trimmed, and the same text shared by every equal field.
    const QString &trimmed(const QString &field) const;

    LogRows m_rows;
    QString m_header;
    double m_lineHeight;
    kx::common::Locale m_loc;
    int m_pages = 1;
    bool m_totalsApart = false; // the totals on a page of their own
    double m_totalsY = 0;       // the first total's top on the last page
    kx::common::Currency m_litres;
    // A long log repeats its litre figures: each is formatted once for the whole printout,
    // kept by its centilitres when it has whole ones (as fuel is sold), by its value otherwise.
    mutable QList<QString> m_litresByCentilitre;
    mutable QHash<qint64, QString> m_litreTexts;
    const QString &litreText(kx::common::Currency litres) const;
    // Parts and notes come from pick lists and repeat too: each is trimmed once.
    mutable QHash<QString, QString> m_trimmed;
    // The characters of the last blank field met.
    mutable const QChar *m_blank = nullptr;
    mutable qsizetype m_blankSize = 0;
};

// Every page of the printout at once (see ListLayout).
QList<Page> layoutList(const QList<Row> &rows, const QString &header, double lineHeight,
                       double pageHeight = std::numeric_limits<double>::infinity(),
                       const kx::common::Locale &loc = kx::common::locale());

} // namespace kx::print
