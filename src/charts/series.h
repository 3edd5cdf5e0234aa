#pragma once

// The chart series over the fuel log: which records a series reads, how the
// records become points, and the text that describes a selected point. Plain
// functions over records; the main window reads the records and loads the
// points into its chart.

#include "common/currency.h"
#include "common/locale.h"
#include "storage/records.h"

#include <QDate>
#include <QList>
#include <QString>

namespace kx::charts {

// One point of a series: the label under its row and its value.
struct Point {
    QString label;
    kx::common::Currency value;
    bool operator==(const Point &) const = default;
};
using Series = QList<Point>;

// Records first..last (from 1) of the log; empty when first > last.
struct RecordRange {
    qint64 first = 1;
    qint64 last = 0;
    qint64 size() const { return last >= first ? last - first + 1 : 0; }
    bool operator==(const RecordRange &) const = default;
};

// The records a series reads from a log of n records: the last 'threshold'
// records, or from 'firstWhenShort' to n when the log is shorter than that.
RecordRange seriesWindow(qint64 n, qint64 threshold, qint64 firstWhenShort);

// The seven series, numbered by the code the chart chooser gives them.
enum class Kind {
    Consumption = 1, // per fill: Fogyasztas
    Price = 2,       // per fill: FtPerLiter
    MonthlyCost = 3,
    MonthlyKm = 4,
    MonthlyLitres = 5,
    MonthlyAverage = 6,
    MonthlyCostOf100Km = 7,
};

struct KindInfo {
    Kind kind;
    QString title;          // the chart's title
    qint64 threshold;       // at most this many records are read
    qint64 firstWhenShort;  // first record read from a shorter log
};
const KindInfo &info(Kind kind);
// The unit of the series' values, written along the chart's value axis.
QString valueUnit(Kind kind);
bool isPerFill(Kind kind);

// "2013. 5. hó": a monthly point's label.
QString monthLabel(const QDate &date);

// A per-fill series: one point for each record whose price (or consumption)
// is above 0, labelled with the record's day in the short date form.
Series perFillSeries(const QList<NapiadatRekord> &records, Kind kind, const kx::common::Locale &loc = kx::common::locale());

// A monthly series: consecutive fuellings (TankoltKtg > 0) in the same month
// number make one point; every record, fuelling or not, sets the month the
// next fuelling is compared with. Only the month number is compared.
// 'consumption' is the average consumption per 100 km that the cost-of-100-km
// series prices (unused by the others).
Series monthlySeries(const QList<NapiadatRekord> &records, Kind kind, double consumption = 0);

// Any of the seven over the records of its window.
Series buildSeries(const QList<NapiadatRekord> &records, Kind kind, double consumption = 0,
                   const kx::common::Locale &loc = kx::common::locale());

// The description a selected point writes into the chart's title, for the
// chart of 'code' (1 to 7); empty for any other code.
QString pointDescription(int code, const QString &label, kx::common::Currency value, const kx::common::Locale &loc = kx::common::locale());

} // namespace kx::charts
