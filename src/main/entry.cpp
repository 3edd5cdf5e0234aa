/*
 * Does the arithmetic and the text conversion behind a fuel-log entry, without any window. Field
 * texts go through withDefaults, so that blank number boxes count as zero, and then through
 * fillRecord. The consumption is worked out apart from these by consumptionWalk, which reads the
 * log through a function it is given.
 */
#include "main/entry.h"

#include "common/dates.h"
#include "common/format.h"
#include "common/numbers.h"

namespace fuelentry {

Walk consumptionWalk(qint64 count, const std::function<NapiadatRekord(qint64)> &record, kx::Currency litres,
                     qint64 km, const kx::Locale &loc)
{
    Walk w;
    // Example: the new entry has 30 litres at km 1500, the last record 10 litres without a full
    // tank, the one before it is a full tank at km 1000. The sum is 40 litres over 500 km, so 40 /
    // 5 gives 8.00.
    for (qint64 i = count; i >= 2; --i) {
        const NapiadatRekord r = record(i);
        if (!r.Teletank) {
            litres += r.TankoltLiter;
            continue;
        }
        // A full tank entered without litres is passed over, and the walk goes on to older
        // records.
        if (r.TankoltLiter.isZero())
            continue;
        w.found = true;
        w.distance = km - qint64(r.KmOra);
        // The same odometer as the previous full tank gives no consumption, not a division by zero.
        if (w.distance != 0)
            w.consumption = consumptionFromText(
                kx::formatPattern(litres.toDouble() / (double(w.distance) / 100.0), u"##.00", loc), loc);
        break;
    }
    return w;
}

kx::Currency consumptionFromText(const QString &text, const kx::Locale &loc)
{
    // When fromDouble yields no value the result is 0, which the caller cannot tell from a real 0.
    return kx::Currency::fromDouble(kx::readBackNumber(text, loc)).value_or(kx::Currency());
}

Fields withDefaults(Fields f)
{
    for (QString *box : {&f.alkatreszKtg, &f.megjKtg, &f.ftPerLiter, &f.tankoltKtg, &f.tankoltLiter}) {
        if (box->trimmed().isEmpty())
            *box = QStringLiteral("0");
    }
    return f;
}

std::optional<InputError> fillRecord(NapiadatRekord &r, const Fields &f, const kx::Locale &loc)
{
    const std::optional<qint32> kmOra = kx::toInt32(f.kmOra, loc);
    if (!kmOra)
        return InputError{QStringLiteral("Km óra állás")};
    const std::optional<kx::Currency> litres = kx::toCurrency(f.tankoltLiter, loc);
    if (!litres)
        return InputError{QStringLiteral("Liter")};
    const std::optional<qint32> cost = kx::toInt32(f.tankoltKtg, loc);
    if (!cost)
        return InputError{QStringLiteral("Tankolt költség")};
    const std::optional<kx::Currency> price = kx::toCurrency(f.ftPerLiter, loc);
    if (!price)
        return InputError{QStringLiteral("Üzemanyag ár")};
    const std::optional<qint32> partCost = kx::toInt32(f.alkatreszKtg, loc);
    if (!partCost)
        return InputError{QStringLiteral("Alkatrész költség")};
    const std::optional<qint32> noteCost = kx::toInt32(f.megjKtg, loc);
    if (!noteCost)
        return InputError{QStringLiteral("Költség")};

    // All six numbers have been read before the first assignment, which is what keeps the record
    // whole on an error.
    r.Alkatresz = f.alkatresz;
    r.AlkatreszKtg = *partCost;
    r.MegjKtg = *noteCost;
    r.Datum = kx::toDateValue(f.datum);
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

std::optional<QString> pricePerLitre(const QString &costText, const QString &litresText, const kx::Locale &loc)
{
    if (kx::leadingNumber(costText) == 0 || kx::leadingNumber(litresText) == 0)
        return std::nullopt;
    const std::optional<qint64> cost = kx::toWholeNumber(costText, loc);
    const std::optional<kx::Currency> litres = kx::toCurrency(litresText, loc);
    // The litres are tested again as converted, because this is the value that divides. A cost of
    // 6000 for 40 litres gives 150.00.
    if (!cost || !litres || litres->isZero())
        return std::nullopt;
    return kx::formatPattern(double(*cost) / litres->toDouble(), u"###.00", loc);
}

} // namespace fuelentry
