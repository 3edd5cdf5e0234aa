/*
 * Works out the figures of a fuel-log entry and turns the texts of the entry fields into a record.
 * No state is kept here: records come in through a callback, and number reading and formatting
 * follow the locale passed in. withDefaults() prepares the fields so that fillRecord() does not
 * stop at an empty cost, price or litre box.
 */
#include "main/entry.h"

#include "common/dates.h"
#include "common/format.h"
#include "common/numbers.h"

namespace kx::main::entry {

Walk consumptionWalk(qint64 count, const std::function<NapiadatRekord(qint64)> &record, kx::common::Currency litres,
                     qint64 km, const kx::common::Locale &loc)
{
    Walk w;
    // Example: the new entry has 30 litres at 10500 km, record 5 is a part fill of 10 litres,
    // record 4 a full tank at 10000 km. The litres grow to 40, the distance is 500, and 40 / 5
    // gives 8.00.
    for (qint64 i = count; i >= 2; --i) {
        const NapiadatRekord r = record(i);
        if (!r.Teletank) {
            litres += r.TankoltLiter;
            continue;
        }
        // A full tank without litres does not end the walk; an older one is looked for.
        if (r.TankoltLiter.isZero())
            continue;
        w.found = true;
        w.distance = km - qint64(r.KmOra);
        // The same odometer as the previous full tank gives no consumption, not a division by zero.
        if (w.distance != 0)
            w.consumption = consumptionFromText(
                kx::common::formatPattern(litres.toDouble() / (double(w.distance) / 100.0), u"##.00", loc), loc);
        break;
    }
    return w;
}

kx::common::Currency consumptionFromText(const QString &text, const kx::common::Locale &loc)
{
    // A number that Currency cannot hold becomes 0.
    return kx::common::Currency::fromDouble(kx::common::readBackNumber(text, loc)).value_or(kx::common::Currency());
}

Fields withDefaults(Fields f)
{
    // The odometer is left out on purpose of this list: an empty one stays empty.
    for (QString *box : {&f.alkatreszKtg, &f.megjKtg, &f.ftPerLiter, &f.tankoltKtg, &f.tankoltLiter}) {
        if (box->trimmed().isEmpty())
            *box = QStringLiteral("0");
    }
    return f;
}

std::optional<kx::common::InputError> fillRecord(NapiadatRekord &r, const Fields &f, const kx::common::Locale &loc)
{
    const std::optional<qint32> kmOra = kx::common::toInt32(f.kmOra, loc);
    if (!kmOra)
        return kx::common::InputError{QStringLiteral("Km óra állás")};
    const std::optional<kx::common::Currency> litres = kx::common::toCurrency(f.tankoltLiter, loc);
    if (!litres)
        return kx::common::InputError{QStringLiteral("Liter")};
    const std::optional<qint32> cost = kx::common::toInt32(f.tankoltKtg, loc);
    if (!cost)
        return kx::common::InputError{QStringLiteral("Tankolt költség")};
    const std::optional<kx::common::Currency> price = kx::common::toCurrency(f.ftPerLiter, loc);
    if (!price)
        return kx::common::InputError{QStringLiteral("Üzemanyag ár")};
    const std::optional<qint32> partCost = kx::common::toInt32(f.alkatreszKtg, loc);
    if (!partCost)
        return kx::common::InputError{QStringLiteral("Alkatrész költség")};
    const std::optional<qint32> noteCost = kx::common::toInt32(f.megjKtg, loc);
    if (!noteCost)
        return kx::common::InputError{QStringLiteral("Költség")};

    // Writing starts only after all six texts have been converted, which is what leaves 'r' whole
    // on an error.
    r.Alkatresz = f.alkatresz;
    r.AlkatreszKtg = *partCost;
    r.MegjKtg = *noteCost;
    r.Datum = kx::common::toDateValue(f.datum);
    r.FtPerLiter = *price;
    r.Gyertyacsere = f.gyertyacsere;
    r.KmOra = *kmOra;
    r.Megjegyzes = f.megjegyzes;
    r.Olajcsere = f.olajcsere;
    r.Szurocsere = f.szurocsere;
    r.TankoltKtg = *cost;
    r.TankoltLiter = *litres;
    r.Teletank = f.teletank;
    return std::nullopt;
}

std::optional<QString> pricePerLitre(const QString &costText, const QString &litresText, const kx::common::Locale &loc)
{
    if (kx::common::leadingNumber(costText) == 0 || kx::common::leadingNumber(litresText) == 0)
        return std::nullopt;
    const std::optional<qint64> cost = kx::common::toWholeNumber(costText, loc);
    const std::optional<kx::common::Currency> litres = kx::common::toCurrency(litresText, loc);
    // Tested again after the conversion, because the converted litres are the divisor. A cost of
    // 18000 and 40 litres give 450.
    if (!cost || !litres || litres->isZero())
        return std::nullopt;
    return kx::common::formatPattern(double(*cost) / litres->toDouble(), u"###.00", loc);
}

} // namespace kx::main::entry
