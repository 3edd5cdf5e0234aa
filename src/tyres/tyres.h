#pragma once

// What the tyre register shows and stores, apart from its window: the season
// texts, the condition of a set, the list rows and the reading of the entry
// and modify fields into a record.

#include "common/inputerror.h"
#include "storage/recordfile.h"
#include "storage/records.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace kx::tyres {

// The season as the list shows it: 0 "Téli", 1 "Nyári", 2 " 4 évszak"; anything else empty.
QString evszakText(qint16 evszak);

// How much of its allowed distance a set has left, in percent: 100 minus the
// km run divided (cut toward zero) by MaxKm / 100 rounded halves to even.
// Negative once the set has run more than MaxKm. nullopt for a MaxKm of 50 or
// less, where the divisor would be 0 or meaningless.
std::optional<qint64> allapot(qint32 maxKm, qint32 azotaFutottKm);
// The condition as the "Állapota" column shows it: "75%-os"; empty without a condition.
QString allapotText(qint32 maxKm, qint32 azotaFutottKm);

// One row of the list: the six column texts and the row's check mark.
struct GumiSor {
    QStringList texts; // Rendszám (as stored), Gumi típusa (trimmed), Évszak, Futott Km., Állapota, rec
    bool fentVan = false;
    bool operator==(const GumiSor &) const = default;
};
GumiSor gumiSor(const GumiRekord &r, qint64 rec);

// The rows of the records in file order: those whose trimmed plate equals the
// trimmed 'plate', or all of them when 'plate' is nullopt.
QList<GumiSor> gumiSorok(const QList<GumiRekord> &records, const std::optional<QString> &plate);

// A number field of the window: its leading number rounded halves to even.
// nullopt when that does not fit a 32-bit field.
std::optional<qint32> leadingWhole32(QStringView text);

// What the upper area holds when a new set is recorded.
struct GumiBevitel {
    QString rendszam;
    QString tipus;
    QString meret;
    QString maxKm;
    QString kmFelszerelKor;
    int evszak = -1; // the chosen option, -1 for none
    bool fentVan = false;
    QString azotaFutottKm;
};

// What the modify frame holds.
struct GumiModositas {
    QString tipus;
    QString meret;
    QString maxKm;
    QString kmFelszerelKor;
    int evszak = -1; // -1: none chosen, the stored season stays
    QString azotaFutottKm;
};

// Fills 'out' from the fields. On a field that cannot be stored returns the
// error naming it, and leaves 'out' as it was.
// "Max. km" is the whole text read as a number of the locale; the other
// number fields are read by their leading number.
[[nodiscard]] std::optional<kx::common::InputError> readBevitel(const GumiBevitel &in, GumiRekord &out);
// Changes type, size, MaxKm, season (when one is chosen) and the two km fields
// of 'rec'; plate and FentVan stay. Errors as readBevitel.
[[nodiscard]] std::optional<kx::common::InputError> readModositas(const GumiModositas &in, GumiRekord &rec);


// Adds 'distance' to the km run by the first mounted tyre set of the vehicle
// in the tyre file; only that set advances, or the write says why not. A distance of 0 changes nothing and writes nothing; so does a
// negative one (an odometer typed below the previous full tank's), since tyres
// never run backwards and deleting the slip would not give the km back.
kx::storage::WriteResult advanceTyres(kx::storage::RecordFile &tyres, const QString &plate, qint64 distance);

} // namespace kx::tyres
