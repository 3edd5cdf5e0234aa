#pragma once

// The fuel log as the main window shows it: the list rows, the summary boxes,
// the statistics of a clicked entry and the per-day figures of the summary.
// Plain functions over records read afresh by the caller; no widgets.

#include "common/locale.h"
#include "common/reportsource.h"
#include "storage/records.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kx::main::fuellog {

// Every whole record of a log, read in one pass; none when the file is
// missing or cannot be read (a vehicle folder that does not exist).
QList<NapiadatRekord> readLog(const QString &path);

// The record numbered n (from 1), or the zero record outside the log, as a
// read past the end of the file gives it.
NapiadatRekord recordAt(const QList<NapiadatRekord> &log, qint64 n);

// Filter of the list: every entry, the entries of one year, of one month of a year.
enum class Filter { All = 0, Year = 1, Month = 2 };

enum Column { ColDatum, ColKmOra, ColLiter, ColKm, ColOlaj, ColSzuro, ColGyertya, ColAlkatresz, ColMegjegyzes, ColRec };
inline constexpr int ColumnCount = 10;

struct Row {
    QStringList texts; // the ten cells
    qint64 rec = 0;    // the record number in the log
    QDate date;        // the entry's day
};

// The listed entries of a log, newest day first; entries of the same day
// newest record first. The "Km" cell is the distance from the entry listed
// before it in file order (0 for the first listed one and after an odometer of 0).
QList<Row> listRows(const QList<NapiadatRekord> &log, Filter filter, const QDate &filterDay,
                    const kx::common::Locale &loc = kx::common::locale());

// The texts of the six summary boxes.
struct Summary {
    QString total;       // tx_teljes_ktg
    QString fuel;        // ob_ktg
    QString other;       // txAlkatreszKoltseg
    QString litres;      // tx_liter
    QString distance;    // tx_megtett_km
    QString consumption; // tx_fogyaszt
    bool operator==(const Summary &) const = default;
};

// The summary of the listed rows (in display order, as listRows gives them).
Summary summarize(const QList<Row> &rows, const QList<NapiadatRekord> &log, const kx::common::Locale &loc = kx::common::locale());

// The listed entries of a log kept in memory, in the order and with the texts
// listRows() gives, made only for the rows that are asked for. The log can be
// changed one entry at a time; each change says which list rows it touched,
// and what is listed afterwards equals listRows() over the changed log.
class Listing : public kx::common::ReportSource {
public:
    Listing(QList<NapiadatRekord> log, Filter filter, const QDate &filterDay, const kx::common::Locale &loc = kx::common::locale());

    const QList<NapiadatRekord> &log() const { return m_log; }
    Filter filter() const { return m_filter; }
    QDate filterDay() const { return m_filterDay; }

    int rowCount() const override { return int(m_order.size()); }
    QString text(int row, int column) const override;
    QVariant value(int row) const override; // the entry's day
    qint64 recordOf(int row) const { return m_order.at(row); }
    // The listed record numbers (from 1), in display order.
    const QList<qint64> &order() const { return m_order; }
    Summary summary() const;

    // The list rows (from 0) a change touched: first the row taken out, then
    // the row put in, then the rows whose texts changed, in the rows as they
    // are after the change.
    struct Change {
        std::optional<int> removed;
        std::optional<int> inserted;
        int changedFirst = 0;
        int changedLast = -1;
    };
    // The record appended at the end of the log, kept as the log holds it: its
    // texts cut to their fields, a character the code page lacks as '?'.
    Change append(const NapiadatRekord &r);
    // Record n (from 1) replaced, kept as the log holds it.
    Change replace(qint64 n, const NapiadatRekord &r);
    // Record n (from 1) removed: the records after it move down by one.
    Change remove(qint64 n);

private:
    bool listed(qint64 julianDay) const;
    int sortedPlace(qint64 rec) const;    // where rec goes in the display order
    int displayRow(qint64 rec) const;     // -1 when not listed
    qint64 kmOf(qint64 rec) const;
    void unlist(qint64 rec, Change &c);
    void list(qint64 rec, Change &c);
    void touch(Change &c, int row) const;
    void count(const NapiadatRekord &r, int sign);

    QList<NapiadatRekord> m_log;
    QList<qint64> m_days;   // the julian day of each record's date
    QList<qint64> m_files;  // the listed record numbers, ascending
    QList<qint64> m_order;  // the listed record numbers, in display order
    Filter m_filter;
    QDate m_filterDay;
    kx::common::Locale m_loc;
    // The sums of the listed entries, kept up to date by every change.
    qint64 m_total = 0;
    qint64 m_fuel = 0;
    kx::common::Currency m_litres;
};

// The tank size of the vehicle: that of the last vehicle record with the plate, 0 when none.
qint16 tankSize(const QList<RendszRekord> &vehicles, const QString &plate);

// The captions of the four statistics labels for the clicked record r.
// A caption that is not given keeps what the label shows; the forecast labels
// are always given, empty when no forecast can be worked out.
struct Statistics {
    bool stopped = false; // no tank size or no record: nothing set, the fields are not filled either
    std::optional<QString> pillAtlag; // lbPillAtlag
    std::optional<QString> datum;     // lbDatum
    std::optional<QString> km;        // lbKm
    std::optional<QString> ftKm;      // lb_ft_km
};

// 'averageText' is the text of the average consumption box; 'today' the day of the click.
Statistics statistics(const QList<NapiadatRekord> &log, qint64 r, qint16 tank, const QString &averageText,
                      const QDate &today, const kx::common::Locale &loc = kx::common::locale());

// The average distance per day from record 2 to the last entry with litres
// and an odometer (record 1 too, when it is the only one): nullopt when the log
// has fewer than two records or no such entry, or the days are 0.
std::optional<qint64> kmPerDay(const QList<NapiadatRekord> &log);

// The per-day figure of a summary box over the days the listed rows cover,
// from the newest row's day back to the oldest's; nullopt (leave the tooltip
// as it is) for fewer than two rows or fewer than two days.
enum class PerDay { Cost, Litres, Distance };
std::optional<QString> perDayText(PerDay kind, int rowCount, const QDate &newest, const QDate &oldest,
                                  const QString &boxText, const kx::common::Locale &loc = kx::common::locale());

} // namespace kx::main::fuellog
