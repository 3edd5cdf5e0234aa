#pragma once

// What a vehicle costs, by year and month: the fuel log's figures as the main
// window's summary boxes show them for a year or a month, with the service
// log's jobs of the same vehicle and time beside them. Plain values; the
// window, the CSV file and the printout are made from them.

#include "common/locale.h"
#include "print/listlayout.h"
#include "storage/records.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kx::costs {

struct Figures {
    qint64 fuel = 0;    // the fuel costs of the entries
    qint64 parts = 0;   // their parts' costs
    qint64 other = 0;   // their notes' costs
    qint64 service = 0; // the service log's jobs
    // The distance from the oldest listed entry to the newest; none for fewer than two entries.
    std::optional<qint64> km;
    // Litres per 100 km as the summary works it out; none without a distance.
    std::optional<double> consumption;

    qint64 total() const { return fuel + parts + other + service; }
    // The total over the distance; none without a distance above 0.
    std::optional<double> costPerKm() const;
    bool operator==(const Figures &) const = default;
};

struct Month {
    int month = 0;
    Figures figures;
};

struct Year {
    int year = 0;
    Figures figures;
    QList<Month> months; // those with an entry or a job, in calendar order
};

struct Report {
    QList<Year> years; // those with an entry or a job, oldest first
    Figures total;     // the whole log and every job of the vehicle
};

// 'log' is the vehicle's fuel log; 'jobs' the whole service log, of which the
// jobs with the plate (compared trimmed) count by their day.
Report build(const QList<NapiadatRekord> &log, const QList<SzervizRekord> &jobs, const QString &plate,
             const kx::common::Locale &loc = kx::common::locale());

inline const QStringList Headings{
    QStringLiteral("Év"),     QStringLiteral("Üzemanyag"), QStringLiteral("Alkatrész"),
    QStringLiteral("Egyéb"),  QStringLiteral("Szerviz"),   QStringLiteral("Összesen"),
    QStringLiteral("Km"),     QStringLiteral("Ft/km"),     QStringLiteral("Liter/100Km")};
inline const QString TotalLabel = QStringLiteral("Összesen");

// The Hungarian name of a month: 1 -> "január".
QString monthName(int month);

// The eight figure cells of a row as the window shows them: costs and km
// grouped, Ft/km and litres with two decimals, empty where a figure is missing.
QStringList cells(const Figures &f, const kx::common::Locale &loc = kx::common::locale());

// The report as CSV: the headings, a row per year followed by its months
// ("2024.03"), and the total row; ";" between cells, decimal comma, no
// grouping, CRLF line ends. The caller writes it as UTF-8 with a BOM.
QString csv(const Report &report);

// The printout of the table: the header line, then ruled landscape pages with
// the headings, the years in bold, their months under them, and the total row in bold.
QList<kx::print::Page> layout(const Report &report, const QString &header, const kx::common::Locale &loc = kx::common::locale());

} // namespace kx::costs
