/*
 * Turns a fuel log and a service log into cost figures by month, year and in total, and lays those
 * out as table cells, CSV text or printed pages. build groups the entries by date, has logFigures
 * work out each group and adds the service costs itself, as they come from other records. The
 * Report it returns is what csv and layout read. cells and csvCells give their texts in the order
 * of Headings after the label column, so a change of columns touches all three and the column
 * width in layout.
 */
#include "costs/costs.h"

#include "common/dates.h"
#include "common/format.h"
#include "common/numbers.h"
#include "main/fuellog.h"

#include <QMap>

#include <algorithm>
#include <iterator>

namespace kx::costs {

namespace {

// The figures of the listed rows, worked out as the summary boxes work them out.
Figures logFigures(const QList<kx::main::fuellog::Row> &rows, const QList<NapiadatRekord> &log, const kx::common::Locale &loc)
{
    Figures f;
    double litres = 0;
    for (const kx::main::fuellog::Row &row : rows) {
        // row.rec points into the list the rows were made from, so 'log' must be the very list
        // that was given to listRows.
        const NapiadatRekord r = kx::main::fuellog::recordAt(log, row.rec);
        f.fuel += r.TankoltKtg;
        f.parts += r.AlkatreszKtg;
        f.other += r.MegjKtg;
        litres += r.TankoltLiter.toDouble();
    }
    // One entry has costs but no distance: the sums are returned and km and consumption stay
    // unset.
    if (rows.size() < 2)
        return f;
    // Relies on listRows giving the newest entry first; with the opposite order the distance would
    // change its sign and the wrong fill would be left out below.
    const kx::main::fuellog::Row &newest = rows.first();
    const kx::main::fuellog::Row &oldest = rows.last();
    // Each reading is cut to whole kilometres before the subtraction: 15000 and 14000 give 1000.
    const qint64 km = qint64(kx::common::leadingNumber(newest.texts.at(kx::main::fuellog::ColKmOra)))
        - qint64(kx::common::leadingNumber(oldest.texts.at(kx::main::fuellog::ColKmOra)));
    f.km = km;
    // The newest entry's fuel was bought after the distance was run.
    const double burnt = litres - kx::common::readBackNumber(newest.texts.at(kx::main::fuellog::ColLiter), loc);
    // With 90 litres in all, 30 of them in the newest entry, and 1000 km: 60 / 1000 * 100 = 6
    // litres per 100 km. The test keeps a zero distance from being divided by.
    if (km != 0)
        f.consumption = burnt / double(km) * 100.0;
    return f;
}

// QString::number writes a point whatever the locale, so the replacement gives the same file on
// every machine: 6.5 with two decimals becomes "6,50".
QString csvNumber(double value, int decimals)
{
    return QString::number(value, 'f', decimals).replace(u'.', u',');
}

// A missing figure becomes an empty cell and is not left out, so later figures stay under their
// headings.
QStringList csvCells(const Figures &f)
{
    const std::optional<double> perKm = f.costPerKm();
    return {QString::number(f.fuel),
            QString::number(f.parts),
            QString::number(f.other),
            QString::number(f.service),
            QString::number(f.total()),
            f.km ? QString::number(*f.km) : QString(),
            perKm ? csvNumber(*perKm, 2) : QString(),
            f.consumption ? csvNumber(*f.consumption, 2) : QString()};
}

} // namespace

// A total of 50000 over 1000 km gives 50. A distance of zero or below, as from readings that do
// not rise, gives no figure.
std::optional<double> Figures::costPerKm() const
{
    if (!km || *km <= 0)
        return std::nullopt;
    return double(total()) / double(*km);
}

Report build(const QList<NapiadatRekord> &log, const QList<SzervizRekord> &jobs, const QString &plate,
             const kx::common::Locale &loc)
{
    // The entries of each year and month in file order: listed alone they give
    // the rows, in the same order, that the year or month filter gives over the
    // whole log, without walking the whole log for every month.
    QMap<int, QMap<int, QList<NapiadatRekord>>> entries;
    QMap<int, QList<NapiadatRekord>> years;
    for (const NapiadatRekord &r : log) {
        const QDate day = kx::common::dateFromValue(r.Datum);
        // A damaged day belongs to no year, as no year filter lists it; the whole log still counts it.
        if (!day.isValid())
            continue;
        entries[day.year()][day.month()].append(r);
        years[day.year()].append(r);
    }
    // Month 0 holds the year's own service total; a month with a job and no entry is there too.
    QMap<int, QMap<int, qint64>> service;
    qint64 undatedService = 0;
    const QString wanted = plate.trimmed();
    for (const SzervizRekord &job : jobs) {
        if (job.Rendszam.trimmed() != wanted)
            continue;
        const QDate day = kx::common::dateFromValue(job.Datum);
        // Without a day (its month would be taken for the year's own total) it counts in the total only.
        if (!day.isValid()) {
            undatedService += job.Koltseg;
            continue;
        }
        service[day.year()][day.month()] += job.Koltseg;
        service[day.year()][0] += job.Koltseg;
        // operator[] adds an empty list where the month has no entry and leaves an existing one as
        // it is. The loop below walks 'entries' only, so without this a month or year with nothing
        // but jobs would be missing from the report.
        entries[day.year()][day.month()];
    }
    // The parts are already cut by date, so listRows is asked for all rows and needs no day.
    auto figuresOf = [&loc](const QList<NapiadatRekord> &part) {
        return logFigures(kx::main::fuellog::listRows(part, kx::main::fuellog::Filter::All, QDate(), loc), part, loc);
    };

    Report report;
    qint64 allService = undatedService;
    // QMap runs through its keys in ascending order, which gives the years oldest first and the
    // months in calendar order without sorting.
    for (auto y = entries.cbegin(); y != entries.cend(); ++y) {
        Year year;
        year.year = y.key();
        for (auto m = y.value().cbegin(); m != y.value().cend(); ++m) {
            Month month;
            month.month = m.key();
            month.figures = figuresOf(m.value());
            // value() gives 0 for a year or month without a job and adds nothing to the map.
            month.figures.service = service.value(year.year).value(month.month);
            year.months.append(month);
        }
        // Worked out from the year's entries, not added up from the months, because the distance
        // between two months belongs to neither. Readings 10000 and 10400 in January, 10700 and
        // 11000 in February give 400 and 300 km for the months but 1000 for the year.
        year.figures = figuresOf(years.value(year.year));
        year.figures.service = service.value(year.year).value(0);
        allService += year.figures.service;
        report.years.append(year);
    }
    // For the same reason the total takes the whole log and not the sum of the years; this also
    // brings in the entries without a valid day.
    report.total = figuresOf(log);
    report.total.service = allService;
    return report;
}

// A number outside 1 to 12 gives an empty text and never reaches the array, whose first name has
// index 0.
QString monthName(int month)
{
    static const char *const names[] = {"január",  "február", "március",  "április", "május",    "június",
                                        "július",  "augusztus", "szeptember", "október", "november", "december"};
    return month >= 1 && month <= 12 ? QString::fromUtf8(names[month - 1]) : QString();
}

QStringList cells(const Figures &f, const kx::common::Locale &loc)
{
    auto grouped = [&loc](double v) { return kx::common::formatPattern(v, u"### ### ##0", loc).trimmed(); };
    auto decimals = [&loc](double v) { return kx::common::formatPattern(v, u"### ##0.00", loc).trimmed(); };
    const std::optional<double> perKm = f.costPerKm();
    return {grouped(double(f.fuel)),
            grouped(double(f.parts)),
            grouped(double(f.other)),
            grouped(double(f.service)),
            grouped(double(f.total())),
            f.km ? grouped(double(*f.km)) : QString(),
            perKm ? decimals(*perKm) : QString(),
            f.consumption ? decimals(*f.consumption) : QString()};
}

// The figures carry a decimal comma, so a comma between cells would split them. No cell is quoted,
// as none holds a semicolon or a line break.
QString csv(const Report &report)
{
    const QString end = QStringLiteral("\r\n");
    const QString sep = QStringLiteral(";");
    QString out = Headings.join(sep) + end;
    for (const Year &y : report.years) {
        out += (QStringList{QString::number(y.year)} + csvCells(y.figures)).join(sep) + end;
        for (const Month &m : y.months)
            out += (QStringList{QStringLiteral("%1.%2").arg(y.year).arg(m.month, 2, 10, QChar(u'0'))}
                    + csvCells(m.figures))
                       .join(sep)
                + end;
    }
    out += (QStringList{TotalLabel} + csvCells(report.total)).join(sep) + end;
    return out;
}

QList<kx::print::Page> layout(const Report &report, const QString &header, const kx::common::Locale &loc)
{
    using kx::print::Line;
    using kx::print::Page;
    using kx::print::Text;
    constexpr double Left = 9;
    constexpr double Right = 280;
    constexpr double HeaderY = 15;
    constexpr double GridTop = 25;
    constexpr double HeadingY = 26;
    constexpr double Pitch = 4;
    constexpr double Pt = kx::print::TablePointSize;
    // The label column is wider; the eight figures share the rest.
    constexpr double LabelWidth = 40;
    // (280 - 9 - 40) / 8 = 28.875, so the first figure column starts at 49 and the next at 77.875.
    const double figureWidth = (Right - Left - LabelWidth) / 8.0;
    auto columnX = [&](int c) { return c == 0 ? Left : Left + LabelWidth + figureWidth * (c - 1); };

    struct PrintRow {
        QString label;
        QStringList cells;
        bool bold = false;
    };
    QList<PrintRow> rows;
    for (const Year &y : report.years) {
        rows.append({QString::number(y.year), cells(y.figures, loc), true});
        for (const Month &m : y.months)
            rows.append({QStringLiteral("   ") + monthName(m.month), cells(m.figures, loc), false});
    }
    rows.append({TotalLabel, cells(report.total, loc), true});

    QList<Page> pages;
    // Draws all of a page but its rows. The row count is needed beforehand because the vertical
    // rules are drawn here, down to the last row's line: for 3 rows 25 + 4 * 4 = 41, where the row
    // loop puts the third line too (26 + 3 * 4 + 3).
    auto startPage = [&](int rowsOnPage) {
        Page page;
        page.texts.append(Text{Left + 1, HeaderY, kx::print::HeaderPointSize, false, header, Right - Left});
        page.lines.append(Line{Left, GridTop, Right, GridTop});
        for (int c = 0; c < Headings.size(); ++c)
            page.texts.append(Text{columnX(c) + 1, HeadingY, Pt, false, Headings.at(c),
                                   (c == 0 ? LabelWidth : figureWidth) - 1.5});
        page.lines.append(Line{Left, GridTop + Pitch, Right, GridTop + Pitch});
        const double bottom = GridTop + Pitch * (rowsOnPage + 1);
        // One rule more than there are columns: the last one closes the table at the right edge.
        for (int c = 0; c <= Headings.size(); ++c) {
            const double x = c == Headings.size() ? Right : columnX(c);
            page.lines.append(Line{x, GridTop, x, bottom});
        }
        pages.append(page);
    };
    const int n = int(rows.size());
    // Starting with a full page makes the first row open page one. The total row is always there,
    // so at least one page comes out.
    int onPage = kx::print::RowsPerPage;
    double y = HeadingY;
    for (int i = 0; i < n; ++i) {
        if (onPage == kx::print::RowsPerPage) {
            startPage(std::min(kx::print::RowsPerPage, n - i));
            onPage = 0;
            y = HeadingY;
        }
        ++onPage;
        y += Pitch;
        const PrintRow &row = rows.at(i);
        // Taken only after startPage, since appending a page can move the list's elements and
        // leave an earlier reference dangling.
        Page &page = pages.last();
        page.texts.append(Text{columnX(0) + 1, y, Pt, row.bold, row.label, LabelWidth - 1.5});
        for (int c = 0; c < row.cells.size(); ++c)
            page.texts.append(Text{columnX(c + 1) + 1, y, Pt, row.bold, row.cells.at(c), figureWidth - 1.5});
        page.lines.append(Line{Left, y + 3, Right, y + 3});
    }
    return pages;
}

} // namespace kx::costs
