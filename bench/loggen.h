#pragma once

// A data folder with a large fuel log of one vehicle and everything around
// it (other vehicles, tyre sets, service jobs, warnings, pick-lists and the
// settings), written through the program's own record layer. Used by the
// benchmarks and by the kordax-loggen command.

#include <QDate>
#include <QString>

namespace kx::bench {

struct LogPlan {
    int entries = 1000;                      // fuel-log entries of the vehicle
    QString plate = QStringLiteral("ABC-123");
    quint32 seed = 1;                        // the same seed gives the same bytes
    QDate firstDay {1990, 1, 2};             // the log's days run evenly from here ...
    QDate lastDay {2026, 11, 30};            // ... to here, several entries a day when there are many
    QDate today;                             // date warnings fall due after it; invalid: the clock's today
};

struct GeneratedFolder {
    QString root;
    QString plate;
    QString logPath;  // the vehicle's napiadat.dat
    int entries = 0;
    qint32 lastKm = 0;
};

// Writes the folder's files (the folder is created when missing; files of
// the same names are replaced). False with 'error' set when a write failed.
bool generateDataFolder(const QString &root, const LogPlan &plan, GeneratedFolder *out, QString *error);

} // namespace kx::bench
