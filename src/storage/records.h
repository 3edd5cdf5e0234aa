#pragma once

// The record types of the data files. Each has exactly the byte layout that
// files from earlier installations have: little-endian numbers, flags as
// -1/0 in 16 bits, currency as 64-bit ten-thousandths, dates as the 64-bit
// day count since 1899-12-30, texts as fixed-width code page 1250 padded with spaces.
//
// Texts are held as read: the full field width with its padding. Callers trim
// where they need the trimmed text. A text longer than its field is cut when encoded.

#include "common/currency.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// A record of length L decodes from exactly L bytes; any other size
// (a read past the end of a file) yields the zero record: numbers, flags
// and dates 0, texts empty.

struct NapiadatRekord {
    static constexpr int Length = 156;
    qint32 KmOra = 0;
    double Datum = 0;
    bool Teletank = false;
    kx::common::Currency TankoltLiter;
    qint32 TankoltKtg = 0;
    qint32 AlkatreszKtg = 0;
    kx::common::Currency FtPerLiter;
    bool Olajcsere = false;
    bool Szurocsere = false;
    bool Gyertyacsere = false;
    QString Alkatresz;  // 50
    qint32 MegjKtg = 0;
    QString Megjegyzes; // 50
    kx::common::Currency Fogyasztas;

    QByteArray encode() const;
    static NapiadatRekord decode(QByteArrayView bytes);
};

// Its texts are implicitly shared strings, which may be moved in memory as bytes:
// inserting into and removing from a long log is then one move of memory.
Q_DECLARE_TYPEINFO(NapiadatRekord, Q_RELOCATABLE_TYPE);

struct GumiRekord {
    static constexpr int Length = 71;
    QString Rendszam;   // 10
    qint32 KmFelszerelKor = 0;
    qint16 Evszak = 0;  // 0 winter, 1 summer, 2 all seasons
    QString Tipus;      // 30
    QString Meret;      // 15
    qint32 MaxKm = 0;
    qint16 FentVan = 0; // 1 when mounted
    qint32 AzotaFutottKm = 0;

    QByteArray encode() const;
    static GumiRekord decode(QByteArrayView bytes);
};

struct SzervizRekord {
    static constexpr int Length = 186;
    QString Rendszam;   // 10
    double Datum = 0;
    QString Megnevezes; // 80
    QString Alkatresz;  // 80
    qint32 Koltseg = 0;
    qint32 KmOra = 0;

    QByteArray encode() const;
    static SzervizRekord decode(QByteArrayView bytes);
};

struct AlkatrRekord {
    static constexpr int Length = 50;
    QString Szoveg; // 50

    QByteArray encode() const;
    static AlkatrRekord decode(QByteArrayView bytes);
};

struct MegjegyzRekord {
    static constexpr int Length = 50;
    QString Szoveg; // 50

    QByteArray encode() const;
    static MegjegyzRekord decode(QByteArrayView bytes);
};

struct FigyelRekord {
    static constexpr int Length = 68;
    qint32 KmMulva = 0;
    qint32 KmAllas = 0;
    QString Beirva;   // 10
    QString Szoveg;   // 40; all spaces marks a free slot
    QString Rendszam; // 10

    // The record a deleted warning leaves behind: texts all spaces, numbers 0,
    // and the plate of the warning it was (files written earlier keep it too).
    // Whether a slot is free depends on the text alone.
    static FigyelRekord blank(const QString &plate = QString());
    bool isFree() const { return Szoveg.trimmed().isEmpty(); }

    QByteArray encode() const;
    static FigyelRekord decode(QByteArrayView bytes);
};

struct FigyDatumRekord {
    static constexpr int Length = 68;
    double Mikor = 0;
    QString Beirva;   // 10
    QString Szoveg;   // 40
    QString Rendszam; // 10

    QByteArray encode() const;
    static FigyDatumRekord decode(QByteArrayView bytes);
};

struct RendszRekord {
    static constexpr int Length = 10;
    QString Rendszam; // 8
    qint16 TankMeret = 0;

    QByteArray encode() const;
    static RendszRekord decode(QByteArrayView bytes);
};

struct SetRekord {
    static constexpr int Length = 12;
    bool Riasztas = false;
    QString UtolsoRendszam; // 10

    QByteArray encode() const;
    static SetRekord decode(QByteArrayView bytes);
};
