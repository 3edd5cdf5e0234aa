#pragma once

// Putting read entries into a vehicle's log: entries already there (same day
// and odometer) are skipped, the rest take their place among the existing
// ones by date (existing entries first on the same day), and the stored
// consumption of every entry whose predecessors changed is worked out again
// the way a save works it out. Then the files to write. No widgets.

#include "storage/datafolder.h"
#include "storage/recordfile.h"
#include "storage/records.h"
#include "transfer/csvimport.h"

#include <QList>
#include <QString>

namespace kx::transfer::importlog {

struct Plan {
    QList<kx::transfer::csvimport::Entry> added;   // in the order they go into the log, as they will be written
    QList<kx::transfer::csvimport::Entry> skipped; // already in the log
    QList<kx::transfer::csvimport::Job> jobs;      // for the service log
    QList<NapiadatRekord> log;       // the whole new log
};

Plan plan(const QList<NapiadatRekord> &existing, const QList<kx::transfer::csvimport::Entry> &entries,
          const QList<kx::transfer::csvimport::Job> &jobs = {});

// Where the import goes: a vehicle already in the vehicle file, or a new one with its tank.
struct Target {
    QString plate;
    bool isNew = false;
    qint16 tankSize = 0;
};

// The files to replace for the plan: the log, the service log with the jobs
// appended (when there are jobs), the vehicle file with the new vehicle.
// Nullopt with 'error' set when the plate cannot name a folder.
std::optional<QList<kx::storage::Replacement>> files(const kx::storage::DataFolder &folder, const Target &target, const Plan &plan,
                                        QString *error);

// Creates the vehicle folder when needed and replaces the files together.
bool write(const kx::storage::DataFolder &folder, const Target &target, const Plan &plan, QString *error);

} // namespace kx::transfer::importlog
