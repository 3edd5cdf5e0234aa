/*
 * Pairs the rows of a list with indexes into the log. One overload reads the numbers back from the
 * list's cells and loads the log from disk; the other works from records already in memory. Both
 * keep the whole log in the result, which the indexes point into.
 */
#include "print/printrows.h"

#include "common/numbers.h"
#include "controls/reportlist.h"
#include "storage/recordfile.h"
#include "storage/records.h"

using namespace kx::storage;

using namespace kx::common;

namespace kx::print {

namespace {

int columnOf(const ReportList &list, const QString &heading)
{
    for (int c = 0; c < list.columnCount(); ++c) {
        if (list.heading(c) == heading)
            return c;
    }
    return -1;
}

// The cells hold whole numbers as the list wrote them; anything else is read as a leading number.
double number(const QString &cell)
{
    bool ok = false;
    const qint64 whole = cell.toLongLong(&ok);
    return ok ? double(whole) : kx::common::leadingNumber(cell);
}

} // namespace

LogRows printRows(const ReportList &list, const QString &logPath)
{
    const int recColumn = columnOf(list, QStringLiteral("rec"));
    const int kmColumn = columnOf(list, QStringLiteral("Km óra"));
    LogRows rows;
    rows.log = readAll<NapiadatRekord>(logPath);
    rows.rows.reserve(list.rowCount());
    for (int i = 1; i <= list.rowCount(); ++i) {
        LogRows::Ref row;
        row.kmOra = number(list.text(i, kmColumn));
        const double rec = number(list.text(i, recColumn));
        // Numbers count from 1, indexes from 0: with 3 records, 3 gives index 2, while 0 or 4
        // leaves 'record' at its default.
        if (rec >= 1 && rec <= double(rows.log.size()))
            row.record = qsizetype(rec) - 1;
        rows.rows.append(row);
    }
    return rows;
}

LogRows printRows(const QList<NapiadatRekord> &listed, const QList<qint64> &records, QList<NapiadatRekord> log)
{
    LogRows rows;
    rows.log = std::move(log);
    rows.rows.resize(records.size());
    LogRows::Ref *row = rows.rows.data();
    for (const qint64 rec : records) {
        // Checked apart from the log's bound, as the lengths may differ: with 5 listed and 4
        // logged, 5 still gets its 'kmOra'.
        if (rec >= 1 && rec <= listed.size())
            row->kmOra = listed.at(rec - 1).KmOra;
        if (rec >= 1 && rec <= rows.log.size())
            row->record = qsizetype(rec) - 1;
        // Advances past out-of-range numbers too, keeping rows in step with 'records'.
        ++row;
    }
    return rows;
}

} // namespace kx::print
