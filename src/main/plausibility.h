#pragma once

// The check of a new fuel-log entry against the log and the vehicle before it
// is saved: a mistyped odometer or litres would spoil every figure worked out
// from the log afterwards. No widgets: the window asks the question.

#include "common/locale.h"
#include "storage/records.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kx::main::plausibility {

// More than this many km a day since the entry before is taken for a typing slip.
inline constexpr qint64 MaxKmPerDay = 3000;
// The tank may take this much more than its size (filler neck, a size given round).
inline constexpr double TankTolerance = 0.05;
// The price per litre is compared with the median of this many latest fuel entries.
inline constexpr int PriceSample = 10;

inline const QString Question = QStringLiteral("Biztosan így rögzíted?");
inline const QString Title = QStringLiteral(" Ellenőrzés rögzítés előtt");

// One line for each finding, in the order odometer, litres, price; none when
// the entry looks right. 'tank' 0 (not known) skips the litres check; entries
// with an odometer of 0 and entries without litres or price take no part in
// the comparisons that need them. Figures and dates are joined by non-breaking
// spaces, so that the question never wraps inside one; the lines are for showing only.
QStringList findings(const QList<NapiadatRekord> &log, const NapiadatRekord &entry, qint16 tank,
                     const kx::common::Locale &loc = kx::common::locale());

// The text of the question: its first line, an empty line and the findings.
QString questionText(const QStringList &findings);

} // namespace kx::main::plausibility
