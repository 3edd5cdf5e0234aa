/*
 * Turns the typed texts of the tyre window into record fields, records into list rows, and driven
 * km into the record of a mounted set. Both forms share readKms and readLeading, and a record is
 * filled only after all its number fields have been read, so an error never leaves it half
 * changed. Number fields pass through 64 bits or a double and are checked against the 32-bit
 * limits before they are narrowed. The list rows carry the record numbers by which the window
 * later finds the sets again.
 */
#include "tyres/tyres.h"

#include "common/numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace kx::storage;

namespace kx::tyres {

namespace {

constexpr qint32 Min32 = std::numeric_limits<qint32>::min();
constexpr qint32 Max32 = std::numeric_limits<qint32>::max();

// The number fields as the error boxes name them, article included.
const QString MaxKmNev = QStringLiteral("A Max. km");
const QString KmFelszerelKorNev = QStringLiteral("A Km. óra állása felszereléskor");
const QString AzotaFutottNev = QStringLiteral("Az Azóta futott Km.");

QString tulNagy(const QString &field)
{
    return field + QStringLiteral(" túl nagy szám!");
}

// "Max. km" must be a number as a whole; a half rounds to the even neighbour.
std::optional<qint32> readMaxKm(const QString &text, QString &problem)
{
    // No value can mean two things, a text that is no number or a number beyond 64 bits. isNumber
    // tells them apart, so that the message names the real reason.
    const std::optional<qint64> v = kx::common::toWholeNumber(text);
    if (!v && kx::common::isNumber(text)) {
        problem = tulNagy(MaxKmNev); // a number all the same, of more digits than 64 bits hold
        return std::nullopt;
    }
    if (!v) {
        problem = MaxKmNev + QStringLiteral(" nem szám!");
        return std::nullopt;
    }
    // 3000000000, for example, fits 64 bits but not the 32-bit field, and is refused here instead
    // of being cut by the cast.
    if (*v < Min32 || *v > Max32) {
        problem = tulNagy(MaxKmNev);
        return std::nullopt;
    }
    return qint32(*v);
}

// The only failure is a number outside 32 bits, hence the single message. 'problem' is left alone
// on success.
std::optional<qint32> readLeading(const QString &text, const QString &field, QString &problem)
{
    const std::optional<qint32> v = leadingWhole32(text);
    if (!v)
        problem = tulNagy(field);
    return v;
}

// "Max. km" and the km at fitting, checked in that order, as both forms ask them first.
bool readKms(const QString &maxKmText, const QString &kmFelszerelKorText, qint32 &maxKm, qint32 &kmFelszerelKor,
             QString &problem)
{
    const std::optional<qint32> max = readMaxKm(maxKmText, problem);
    if (!max)
        return false;
    const std::optional<qint32> fitted = readLeading(kmFelszerelKorText, KmFelszerelKorNev, problem);
    if (!fitted)
        return false;
    // Assigned only once both texts have been read, so a failure leaves both outputs as they were.
    maxKm = *max;
    kmFelszerelKor = *fitted;
    return true;
}

} // namespace

QString evszakText(qint16 evszak)
{
    switch (evszak) {
    case 0:
        return QStringLiteral("Téli");
    case 1:
        return QStringLiteral("Nyári");
    case 2:
        return QStringLiteral(" 4 évszak");
    default:
        return QString();
    }
}

std::optional<qint64> allapot(qint32 maxKm, qint32 azotaFutottKm)
{
    // At 50 the divisor below would be 0.5, which rounds to the even 0; 51 gives 0.51 and so 1,
    // the smallest divisor that can occur.
    if (maxKm <= 50)
        return std::nullopt;
    // 45050 / 100 is 450.5 exactly, which goes to 450.
    const qint64 d = kx::common::roundHalfEven(maxKm / 100.0);
    // With MaxKm 40000 the divisor is 400: 10000 km run give 100 - 25 = 75, and 50000 km give 100
    // - 125 = -25.
    return 100 - qint64(azotaFutottKm) / d; // integer division cuts toward zero
}

QString allapotText(qint32 maxKm, qint32 azotaFutottKm)
{
    const std::optional<qint64> a = allapot(maxKm, azotaFutottKm);
    return a ? QString::number(*a) + QStringLiteral("%-os") : QString();
}

GumiSor gumiSor(const GumiRekord &r, qint64 rec)
{
    GumiSor s;
    // The order is that of the list's columns. The plate goes in untrimmed, unlike the type.
    s.texts = {r.Rendszam,
               r.Tipus.trimmed(),
               evszakText(r.Evszak),
               QString::number(r.AzotaFutottKm),
               allapotText(r.MaxKm, r.AzotaFutottKm),
               QString::number(rec)};
    s.fentVan = r.FentVan == 1;
    return s;
}

QList<GumiSor> gumiSorok(const QList<GumiRekord> &records, const std::optional<QString> &plate)
{
    QList<GumiSor> rows;
    const QString wanted = plate ? plate->trimmed() : QString();
    for (qsizetype i = 0; i < records.size(); ++i) {
        // The number is the place in the whole register, not among the rows kept: if only the 2nd
        // and 4th records match, the rows carry 2 and 4. The window reads and writes records by
        // it.
        if (!plate || records.at(i).Rendszam.trimmed() == wanted)
            rows.append(gumiSor(records.at(i), i + 1));
    }
    return rows;
}

std::optional<qint32> leadingWhole32(QStringView text)
{
    const double v = kx::common::leadingNumber(text);
    // Checked before rounding, so that a text of many digits cannot saturate into range.
    if (!(v > double(Min32) - 1.0 && v < double(Max32) + 1.0))
        return std::nullopt;
    // Rounding can still step over the limit: 2147483647.5 passes the check above and becomes
    // 2147483648, which the next check refuses.
    const qint64 whole = kx::common::roundHalfEven(v);
    if (whole < Min32 || whole > Max32)
        return std::nullopt;
    return qint32(whole);
}

// The fields are checked in a fixed order, "Max. km", km at fitting, season, km run, and the first
// problem is the one reported.
std::optional<kx::common::InputError> readBevitel(const GumiBevitel &in, GumiRekord &out)
{
    QString problem;
    qint32 maxKm = 0;
    qint32 kmFelszerelKor = 0;
    if (!readKms(in.maxKm, in.kmFelszerelKor, maxKm, kmFelszerelKor, problem))
        return kx::common::InputError{problem};
    // A set without a season would take whatever season was read last.
    if (in.evszak < 0 || in.evszak > 2)
        return kx::common::InputError{QStringLiteral("Nincs kiválasztva a gumi évszaka!")};
    const std::optional<qint32> azota = readLeading(in.azotaFutottKm, AzotaFutottNev, problem);
    if (!azota)
        return kx::common::InputError{problem};

    // From here on nothing can fail, so 'out' gets all its fields together.
    out.Rendszam = in.rendszam;
    out.Tipus = in.tipus;
    out.Meret = in.meret;
    out.MaxKm = maxKm;
    out.Evszak = qint16(in.evszak);
    out.FentVan = in.fentVan ? 1 : 0;
    out.KmFelszerelKor = kmFelszerelKor;
    out.AzotaFutottKm = *azota;
    return std::nullopt;
}

// 'rec' is expected to hold the stored record already, since the fields not set here are meant to
// survive.
std::optional<kx::common::InputError> readModositas(const GumiModositas &in, GumiRekord &rec)
{
    QString problem;
    qint32 maxKm = 0;
    qint32 kmFelszerelKor = 0;
    if (!readKms(in.maxKm, in.kmFelszerelKor, maxKm, kmFelszerelKor, problem))
        return kx::common::InputError{problem};
    const std::optional<qint32> azota = readLeading(in.azotaFutottKm, AzotaFutottNev, problem);
    if (!azota)
        return kx::common::InputError{problem};

    rec.Tipus = in.tipus;
    rec.Meret = in.meret;
    rec.MaxKm = maxKm;
    if (in.evszak >= 0 && in.evszak <= 2)
        rec.Evszak = qint16(in.evszak);
    rec.KmFelszerelKor = kmFelszerelKor;
    rec.AzotaFutottKm = *azota;
    return std::nullopt;
}

WriteResult advanceTyres(RecordFile &tyres, const QString &plate, qint64 distance)
{
    if (distance <= 0)
        return {};
    // Trimmed on both sides of the comparison, as stored plates can carry padding.
    const QString wanted = plate.trimmed();
    const qint64 n = tyres.wholeCount();
    for (qint64 i = 1; i <= n; ++i) {
        GumiRekord g = tyres.read<GumiRekord>(i);
        if (g.Rendszam.trimmed() != wanted || g.FentVan != 1)
            continue;
        // The field holds 32 bits: a sum beyond them stops at the limit instead of wrapping.
        const qint64 sum = qint64(g.AzotaFutottKm) + distance;
        g.AzotaFutottKm = qint32(std::clamp<qint64>(sum, std::numeric_limits<qint32>::min(),
                                                    std::numeric_limits<qint32>::max()));
        // Ends the search at the first match; further sets of the vehicle are not looked at.
        return writeRecord(tyres, i, g);
    }
    // No mounted set of this vehicle was found, so nothing was written, the same result as for a
    // distance of 0.
    return {};
}

} // namespace kx::tyres
