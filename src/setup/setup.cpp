/*
 * Turns typed vehicle data and list texts into stored form, a refusal message or a question,
 * without opening a file itself. A plate is judged after a round trip through RendszRekord, so the
 * checks see the padded or cut value and not the typed one. A tank size comes back as a status
 * with a value that counts only when the status is Ok. Both pick-lists share the same matching,
 * question and sorting code; a PickList supplies what differs.
 */
#include "setup/setup.h"

#include "common/numbers.h"
#include "storage/codepage.h"
#include "storage/datafolder.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <limits>

using namespace kx::storage;

namespace kx::setup {

QString vehicleLine(const RendszRekord &r)
{
    return r.Rendszam + QStringLiteral(" - ") + QString::number(r.TankMeret);
}

QString storedPlate(const QString &typed)
{
    RendszRekord r;
    r.Rendszam = typed;
    return RendszRekord::decode(r.encode()).Rendszam;
}

QString plateProblem(const QString &typed)
{
    if (typed.trimmed().isEmpty())
        return QStringLiteral("Nincs megadva rendszám!\r\nPótold...");
    // Has to run on the typed text, before the round trip: afterwards a replaced character looks
    // like an ordinary '?' and could no longer be reported.
    if (const QString bad = kx::storage::firstUnencodable(typed); !bad.isEmpty())
        return QStringLiteral("A rendszámban lévő „%1” karakter nem tárolható!\r\nJavítsd...").arg(bad);
    // The cut can change the verdict: eight spaces followed by "ABC" pass the blank test above but
    // are stored as eight spaces, which isSafePlate refuses.
    const QString plate = storedPlate(typed);
    if (!DataFolder::isSafePlate(plate))
        return QStringLiteral("A rendszám nem lehet mappa neve!\r\nJavítsd...");
    // The stored plate carries padding, so "SET.DAT" comes back with a trailing space and matches
    // "set.dat" only once trimmed.
    const QString name = plate.trimmed();
    for (const QString &own : kx::storage::files::all())
        if (name.compare(own, Qt::CaseInsensitive) == 0)
            return QStringLiteral("A rendszám nem lehet a program saját fájljának neve (%1)!\r\nJavítsd...").arg(own);
    return {};
}

TankSize readTankSize(QStringView text)
{
    constexpr double lowest = std::numeric_limits<qint16>::min();
    constexpr double highest = std::numeric_limits<qint16>::max();
    TankSize out;
    const double value = kx::common::leadingNumber(text);
    if (value == 0)
        return out;
    // Checked before rounding as well, so a huge figure never reaches the integer conversion.
    if (!(value >= lowest - 0.5 && value <= highest + 0.5)) {
        // NaN ends here too, since the range test is negated and NaN fails every comparison.
        out.status = TankSize::Status::OutOfRange;
        return out;
    }
    const qint64 rounded = kx::common::roundHalfEven(value);
    // The first test lets the half-way edges through: 32767.5 rounds to the even 32768 and is
    // refused here, while -32768.5 rounds to -32768 and is accepted.
    if (rounded < lowest || rounded > highest) {
        out.status = TankSize::Status::OutOfRange;
        return out;
    }
    out.status = TankSize::Status::Ok;
    out.litres = qint16(rounded);
    return out;
}

const PickList &partNames()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const PickList list{PickList::Kind::PartNames, kx::storage::files::Alkatr, kx::storage::files::AlkatrTemp,
                               QStringLiteral("Ez az alkatrész már szerepel az adatbázisban")};
    return list;
}

const PickList &noteTexts()
{
    static const PickList list{PickList::Kind::NoteTexts, kx::storage::files::Megjegyz, kx::storage::files::MegjegyzTemp,
                               QStringLiteral("Ez az megjegyzés már szerepel az adatbázisban")};
    return list;
}

QStringList similarTexts(const QStringList &stored, const QString &typed)
{
    const QString sought = typed.trimmed().toUpper();
    QStringList out;
    for (const QString &s : stored) {
        const QString t = s.trimmed();
        // Typed "szűrő" finds a stored "Olajszűrő", but typed "Olajszűrő" does not find a stored
        // "szűrő".
        if (t.toUpper().contains(sought, Qt::CaseSensitive))
            out << t;
    }
    return out;
}

QString duplicateQuestion(const PickList &list, const QString &storedTrimmed)
{
    const QString nl = QStringLiteral("\r\n");
    return list.duplicateLine + nl + QStringLiteral(" ") + nl + QStringLiteral("'' ") + storedTrimmed
        + QStringLiteral(" ''") + QStringLiteral("  néven!") + nl + QStringLiteral(" ") + nl
        + QStringLiteral("Még is felveszed?");
}

void sortForPickList(QStringList &texts)
{
    QCollator collator{QLocale(QLocale::Hungarian, QLocale::Hungary)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Stable, so texts the collator holds equal, such as "Szűrő" and "szűrő", keep the order they
    // came in.
    std::stable_sort(texts.begin(), texts.end(),
                     [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
}

} // namespace kx::setup
