/*
 * Narrows the service log to what a filter lets through, adds up the costs and turns jobs into
 * cell texts, without keeping any state or opening a file. A filter from makeFilter or vehicleOnly
 * goes to select, which asks matches about each job; rowTexts then takes a job with its record
 * number.
 */
#include "service/servicelog.h"

#include "common/dates.h"
#include "common/format.h"
#include "common/numbers.h"

#include <limits>

namespace kx::service {

Filter makeFilter(const QString &plate, bool allVehicles, const QString &description, const QString &parts)
{
    return Filter{plate, allVehicles, description.trimmed().toUpper(), parts.trimmed().toUpper()};
}

Filter vehicleOnly(const QString &plate)
{
    return Filter{plate, false, {}, {}};
}

bool matches(const SzervizRekord &job, const Filter &filter)
{
    // Both plates are trimmed, so padding does not matter, but capitals do.
    if (!filter.allVehicles && job.Rendszam.trimmed() != filter.plate.trimmed())
        return false;
    // An empty filter text is contained in every text; it is not worth
    // upper-casing a long log's texts for it.
    const auto contains = [](const QString &text, const QString &part) {
        return part.isEmpty() || text.toUpper().contains(part);
    };
    return contains(job.Megnevezes, filter.description) && contains(job.Alkatresz, filter.parts);
}

Listing select(const QList<SzervizRekord> &jobs, const Filter &filter)
{
    Listing out;
    for (qsizetype i = 0; i < jobs.size(); ++i) {
        if (!matches(jobs.at(i), filter))
            continue;
        // Skipped jobs are counted too: when the first and third of three jobs match, the numbers
        // are 1 and 3.
        out.numbers.append(i + 1);
        out.total += jobs.at(i).Koltseg;
    }
    return out;
}

QStringList rowTexts(const SzervizRekord &job, qint64 number, const kx::common::Locale &loc)
{
    return {job.Rendszam,
            kx::common::shortDateText(kx::common::dateFromValue(job.Datum), loc),
            job.Megnevezes.trimmed(),
            job.Alkatresz.trimmed(),
            QString::number(job.Koltseg),
            QString::number(job.KmOra),
            QString::number(number)};
}

QString totalText(qint64 total, const kx::common::Locale &loc)
{
    return kx::common::formatPattern(double(total), u"### ### ##0", loc);
}

std::optional<qint32> numberField(QStringView text)
{
    // 2.5 gives 2 and 3.5 gives 4. The range is tested in 64 bits before narrowing, so 2147483648
    // gives nullopt instead of wrapping round.
    const qint64 whole = kx::common::roundHalfEven(kx::common::leadingNumber(text));
    if (whole < std::numeric_limits<qint32>::min() || whole > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(whole);
}

} // namespace kx::service
