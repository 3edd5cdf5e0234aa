#pragma once

// The service log without its window: which jobs a list shows, what their
// rows say, the cost total and how the number boxes are read.

#include "common/locale.h"
#include "storage/records.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace kx::service {

// What a list of jobs is narrowed to.
struct Filter {
    QString plate;            // the chosen vehicle, compared trimmed
    bool allVehicles = false; // true: the plate narrows nothing
    QString description;      // trimmed, in capitals; empty narrows nothing
    QString parts;            // trimmed, in capitals; empty narrows nothing
};

// The filter the boxes give: both texts trimmed and in capitals, so that the
// containment test ignores case.
Filter makeFilter(const QString &plate, bool allVehicles, const QString &description, const QString &parts);
// Only the chosen vehicle, no text narrowing: the list after opening, saving and deleting.
Filter vehicleOnly(const QString &plate);

bool matches(const SzervizRekord &job, const Filter &filter);

// The listed jobs in file order, as record numbers from 1, with the sum of their costs.
struct Listing {
    QList<qint64> numbers;
    qint64 total = 0; // 64 bits: a long log of 32-bit costs may exceed 32 bits
};
Listing select(const QList<SzervizRekord> &jobs, const Filter &filter);

// The seven cells of a job's row: the plate as stored, the day in the short
// date format, description and parts trimmed, cost and odometer as plain
// digits, and the record number.
QStringList rowTexts(const SzervizRekord &job, qint64 number, const kx::common::Locale &loc = kx::common::locale());

// The cost total as "### ### ##0": 1234 -> " 1 234", 0 -> "  0".
QString totalText(qint64 total, const kx::common::Locale &loc = kx::common::locale());

// A number box of a job: its leading number rounded to a whole number with
// halves to even; a box without a number gives 0. nullopt when the number
// does not fit the 32-bit field.
std::optional<qint32> numberField(QStringView text);

} // namespace kx::service
