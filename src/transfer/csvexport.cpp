/*
 * Builds whole CSV files in memory from lists of records. The public functions turn records into
 * rows of text, and file puts the header and the rows together and encodes them. Header and row
 * are tied by position alone, so a column added, removed or moved in one must be changed likewise
 * in the other. The fuel-log layout is also read back by readOwn in csvimport.cpp, which takes its
 * cells by the same positions.
 */
#include "transfer/csvexport.h"

#include "common/dates.h"
#include "transfer/csv.h"

#include <QStringEncoder>

namespace kx::transfer::csvexport {

namespace {

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

QByteArray file(const QStringList &header, const QList<QStringList> &rows)
{
    // The header line is written even when there are no rows, so an empty list still gives a file
    // with its column names.
    QString text = kx::transfer::csv::line(header, Separator) + QStringLiteral("\r\n");
    for (const QStringList &row : rows)
        text += kx::transfer::csv::line(row, Separator) + QStringLiteral("\r\n");
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::WriteBom);
    return encoder.encode(text);
}

} // namespace

QStringList fuelLogHeader()
{
    // recognise compares a file's trimmed first row with this list, name by name and in order;
    // after a change of wording here, files written with the former names are no longer taken as
    // Format::Own.
    return {QStringLiteral("Km óra állás"),        QStringLiteral("Dátum"),
            QStringLiteral("Teletank"),            QStringLiteral("Tankolt liter"),
            QStringLiteral("Tankolt költség (Ft)"), QStringLiteral("Alkatrész költség (Ft)"),
            QStringLiteral("Üzemanyag ár (Ft/liter)"), QStringLiteral("Olajcsere"),
            QStringLiteral("Szűrőcsere"),          QStringLiteral("Gyertyacsere"),
            QStringLiteral("Alkatrész"),           QStringLiteral("Megjegyzés költség (Ft)"),
            QStringLiteral("Megjegyzés"),          QStringLiteral("Fogyasztás (liter/100 km)")};
}

QStringList serviceHeader()
{
    return {QStringLiteral("Rendszám"),      QStringLiteral("Dátum"),         QStringLiteral("Megnevezés"),
            QStringLiteral("Alkatrész"),     QStringLiteral("Költség (Ft)"), QStringLiteral("Km óra állás")};
}

QStringList tyreHeader()
{
    return {QStringLiteral("Rendszám"),  QStringLiteral("Km óra felszereléskor"),
            QStringLiteral("Évszak (0 téli, 1 nyári, 2 négyévszakos)"), QStringLiteral("Típus"),
            QStringLiteral("Méret"),     QStringLiteral("Futható km"),
            QStringLiteral("Fent van (1)"), QStringLiteral("Azóta futott km")};
}

QString amountText(kx::common::Currency value)
{
    const qint64 raw = value.raw();
    // Negating in unsigned arithmetic keeps the lowest 64-bit value from overflowing.
    const quint64 magnitude = raw < 0 ? quint64(0) - quint64(raw) : quint64(raw);
    QString text = QString::number(magnitude / quint64(kx::common::Currency::Scale));
    // The padding keeps leading zeros of the fraction: raw 500 leaves "0500", trimmed to "05",
    // giving "0,05". Raw 361250 gives "36,125", and raw 400000 loses all its decimals and gives
    // "40".
    QString decimals = QString::number(magnitude % quint64(kx::common::Currency::Scale)).rightJustified(4, u'0');
    while (decimals.endsWith(u'0'))
        decimals.chop(1);
    if (!decimals.isEmpty())
        text += u',' + decimals;
    return raw < 0 ? u'-' + text : text;
}

QString dayText(double value)
{
    return kx::common::dateFromValue(value).toString(QStringLiteral("yyyy-MM-dd"));
}

QStringList fuelLogFields(const NapiadatRekord &r)
{
    // Fourteen fields in the order of fuelLogHeader. Amounts go through amountText, while whole
    // forints and kilometres are plain integers, which readOwn expects when it reads them with
    // toInt.
    return {QString::number(r.KmOra),        dayText(r.Datum),
            flag(r.Teletank),                amountText(r.TankoltLiter),
            QString::number(r.TankoltKtg),   QString::number(r.AlkatreszKtg),
            amountText(r.FtPerLiter),        flag(r.Olajcsere),
            flag(r.Szurocsere),              flag(r.Gyertyacsere),
            r.Alkatresz.trimmed(),           QString::number(r.MegjKtg),
            r.Megjegyzes.trimmed(),          amountText(r.Fogyasztas)};
}

QByteArray fuelLog(const QList<NapiadatRekord> &log)
{
    QList<QStringList> rows;
    rows.reserve(log.size());
    for (const NapiadatRekord &r : log)
        rows.append(fuelLogFields(r));
    return file(fuelLogHeader(), rows);
}

QByteArray serviceLog(const QList<SzervizRekord> &jobs)
{
    QList<QStringList> rows;
    // The order here is that of serviceHeader.
    for (const SzervizRekord &j : jobs)
        rows.append({j.Rendszam.trimmed(), dayText(j.Datum), j.Megnevezes.trimmed(), j.Alkatresz.trimmed(),
                     QString::number(j.Koltseg), QString::number(j.KmOra)});
    return file(serviceHeader(), rows);
}

QByteArray tyres(const QList<GumiRekord> &tyres)
{
    QList<QStringList> rows;
    // The order here is that of tyreHeader; Evszak and FentVan go out as numbers, whose meaning
    // the header spells out.
    for (const GumiRekord &g : tyres)
        rows.append({g.Rendszam.trimmed(), QString::number(g.KmFelszerelKor), QString::number(g.Evszak),
                     g.Tipus.trimmed(), g.Meret.trimmed(), QString::number(g.MaxKm), QString::number(g.FentVan),
                     QString::number(g.AzotaFutottKm)});
    return file(tyreHeader(), rows);
}

} // namespace kx::transfer::csvexport
