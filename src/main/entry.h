#pragma once

// Saving a fuel-log entry without the window: the consumption since the
// previous full tank, the record filled from the texts of the entry fields,
// the price per litre and the kilometres of the mounted tyres.

#include "common/currency.h"
#include "common/inputerror.h"
#include "common/locale.h"
#include "storage/records.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>


namespace kx::main::entry {

// The consumption of a new entry: the log is walked back from its last record
// to record 2 (record 1 is never the previous full tank), adding the litres of
// entries that were not full tanks, up to the previous full tank with litres.
struct Walk {
    bool found = false;       // a previous full tank was found
    qint64 distance = 0;      // km since it; 0 when none was found
    kx::common::Currency consumption; // litres per 100 km as stored, two decimals; 0 when none
};

// 'count' records are in the log, 'record(n)' reads record n; the new entry
// has 'litres' and odometer 'km'.
Walk consumptionWalk(qint64 count, const std::function<NapiadatRekord(qint64)> &record, kx::common::Currency litres,
                     qint64 km, const kx::common::Locale &loc = kx::common::locale());

// A consumption as the program stores it from the text it shows with two
// decimals: messages and empty texts are 0, ",75" is 0.75.
kx::common::Currency consumptionFromText(const QString &text, const kx::common::Locale &loc = kx::common::locale());

// What the entry fields hold.
struct Fields {
    QString kmOra, tankoltLiter, tankoltKtg, ftPerLiter, alkatresz, alkatreszKtg, megjKtg, megjegyzes;
    QDate datum;
    bool teletank = false, olajcsere = false, szurocsere = false, gyertyacsere = false;
};

// The empty number boxes and the empty price read as "0".
Fields withDefaults(Fields f);

// Fills every field of 'r' but the consumption from the texts. On a text that
// is not a number or does not fit its field, 'r' is left as it was and the
// error names the box by its caption.
[[nodiscard]] std::optional<kx::common::InputError> fillRecord(NapiadatRekord &r, const Fields &f, const kx::common::Locale &loc = kx::common::locale());

// The price per litre of a cost and litres, "###.00"; none unless both read as non-zero.
std::optional<QString> pricePerLitre(const QString &costText, const QString &litresText,
                                     const kx::common::Locale &loc = kx::common::locale());

} // namespace kx::main::entry
