#include "print/printrows.h"

#include "common/numbers.h"
#include "controls/reportlist.h"
#include "storage/recordfile.h"
#include "storage/records.h"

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

QList<Row> printRows(const ReportList &list, const QString &logPath)
{
    const int recColumn = columnOf(list, QStringLiteral("rec"));
    const int kmColumn = columnOf(list, QStringLiteral("Km óra"));
    const QList<NapiadatRekord> log = readAll<NapiadatRekord>(logPath);
    QList<Row> rows;
    rows.reserve(list.rowCount());
    for (int i = 1; i <= list.rowCount(); ++i) {
        Row row;
        row.kmOra = number(list.text(i, kmColumn));
        const double rec = number(list.text(i, recColumn));
        if (rec >= 1 && rec <= double(log.size()))
            row.record = log.at(qsizetype(rec) - 1);
        rows.append(row);
    }
    return rows;
}

QList<Row> printRows(const QList<NapiadatRekord> &listed, const QList<qint64> &records,
                     const QList<NapiadatRekord> &log)
{
    QList<Row> rows;
    rows.reserve(records.size());
    for (const qint64 rec : records) {
        Row row;
        if (rec >= 1 && rec <= listed.size())
            row.kmOra = listed.at(rec - 1).KmOra;
        if (rec >= 1 && rec <= log.size())
            row.record = log.at(rec - 1);
        rows.append(std::move(row));
    }
    return rows;
}

} // namespace kx::print
