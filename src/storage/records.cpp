/*
 * Turns the record types into fixed-length bytes and back. An encode() passes its fields in file
 * order to a Writer, which collects them and hands over the finished bytes; the matching decode()
 * tests the size, then takes the same fields in the same order through a Reader. Nothing in the
 * bytes names a field, so position alone gives it meaning. A field added, moved or widened in one
 * method must change likewise in its counterpart and in Length, and files already written would
 * then no longer fit.
 */
#include "storage/records.h"

#include "storage/codepage.h"

#include <QtEndian>

#include <bit>

using kx::common::Currency;

namespace {

// Fields are appended in file order; the record's length is checked at the end
// so that a field of the wrong width cannot slip through silently.
class Writer {
public:
    explicit Writer(int length) : m_length(length) { m_bytes.reserve(length); }

    void i16(qint16 v) { put(v); }
    void i32(qint32 v) { put(v); }
    // The cast fixes the width: put() writes as many bytes as its argument has, and a plain int
    // would take 4 instead of 2. True goes out as FF FF, so a flag that was read as 1 is written
    // back as -1.
    void flag(bool v) { put(qint16(v ? -1 : 0)); }
    void currency(Currency v) { put(v.raw()); }
    // The bits of the double go out unchanged through an integer of the same size, so no fraction
    // of a day is rounded.
    void date(double v) { put(std::bit_cast<quint64>(v)); }
    void text(const QString &v, int width) { m_bytes += kx::storage::encodeText(v, width); }

    QByteArray done()
    {
        Q_ASSERT(m_bytes.size() == m_length);
        return m_bytes;
    }

private:
    // The argument's type decides how many bytes are appended, lowest byte first on any machine:
    // i32(258) gives 02 01 00 00.
    template <class T> void put(T v)
    {
        char buf[sizeof(T)];
        qToLittleEndian(v, buf);
        m_bytes.append(buf, sizeof(T));
    }

    QByteArray m_bytes;
    int m_length;
};

// Reads fields in file order from a view whose size the caller has checked.
class Reader {
public:
    explicit Reader(QByteArrayView bytes) : m_bytes(bytes) {}

    qint16 i16() { return get<qint16>(); }
    qint32 i32() { return get<qint32>(); }
    // Files from other programs may hold 1 for true: any non-zero value is set.
    bool flag() { return get<qint16>() != 0; }
    Currency currency() { return Currency::fromRaw(get<qint64>()); }
    double date() { return std::bit_cast<double>(get<quint64>()); }
    QString text(int width)
    {
        const QString out = kx::storage::decodeText(m_bytes.sliced(m_pos, width));
        // Moves on by the whole field width, whatever the text holds, so that padding never shifts
        // the fields after it.
        m_pos += width;
        return out;
    }

private:
    // Relies on the size test in decode() to stay inside the view. Fields need not be aligned (in
    // NapiadatRekord, Datum starts at byte 4), which qFromLittleEndian() accepts from a raw
    // pointer.
    template <class T> T get()
    {
        const T v = qFromLittleEndian<T>(m_bytes.data() + m_pos);
        m_pos += sizeof(T);
        return v;
    }

    // Only a view: the caller's bytes must outlive the Reader.
    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
};

} // namespace

// ---- NapiadatRekord

QByteArray NapiadatRekord::encode() const
{
    // The widths add up to 4+8+2+8+4+4+8+2+2+2+50+4+50+8 = 156, the Length that done() compares
    // with.
    Writer w(Length);
    w.i32(KmOra);
    w.date(Datum);
    w.flag(Teletank);
    w.currency(TankoltLiter);
    w.i32(TankoltKtg);
    w.i32(AlkatreszKtg);
    w.currency(FtPerLiter);
    w.flag(Olajcsere);
    w.flag(Szurocsere);
    w.flag(Gyertyacsere);
    w.text(Alkatresz, 50);
    w.i32(MegjKtg);
    w.text(Megjegyzes, 50);
    w.currency(Fogyasztas);
    return w.done();
}

NapiadatRekord NapiadatRekord::decode(QByteArrayView bytes)
{
    NapiadatRekord r;
    if (bytes.size() != Length)
        return r;
    Reader in(bytes);
    r.KmOra = in.i32();
    r.Datum = in.date();
    r.Teletank = in.flag();
    r.TankoltLiter = in.currency();
    r.TankoltKtg = in.i32();
    r.AlkatreszKtg = in.i32();
    r.FtPerLiter = in.currency();
    r.Olajcsere = in.flag();
    r.Szurocsere = in.flag();
    r.Gyertyacsere = in.flag();
    r.Alkatresz = in.text(50);
    r.MegjKtg = in.i32();
    r.Megjegyzes = in.text(50);
    r.Fogyasztas = in.currency();
    return r;
}

// ---- GumiRekord

QByteArray GumiRekord::encode() const
{
    Writer w(Length);
    w.text(Rendszam, 10);
    w.i32(KmFelszerelKor);
    w.i16(Evszak);
    w.text(Tipus, 30);
    w.text(Meret, 15);
    w.i32(MaxKm);
    // A plain number, not a flag: mounted is stored as 1, where flag() would store -1.
    w.i16(FentVan);
    w.i32(AzotaFutottKm);
    return w.done();
}

GumiRekord GumiRekord::decode(QByteArrayView bytes)
{
    GumiRekord r;
    if (bytes.size() != Length)
        return r;
    Reader in(bytes);
    r.Rendszam = in.text(10);
    r.KmFelszerelKor = in.i32();
    r.Evszak = in.i16();
    r.Tipus = in.text(30);
    r.Meret = in.text(15);
    r.MaxKm = in.i32();
    r.FentVan = in.i16();
    r.AzotaFutottKm = in.i32();
    return r;
}

// ---- SzervizRekord

QByteArray SzervizRekord::encode() const
{
    Writer w(Length);
    w.text(Rendszam, 10);
    w.date(Datum);
    w.text(Megnevezes, 80);
    w.text(Alkatresz, 80);
    w.i32(Koltseg);
    w.i32(KmOra);
    return w.done();
}

SzervizRekord SzervizRekord::decode(QByteArrayView bytes)
{
    SzervizRekord r;
    if (bytes.size() != Length)
        return r;
    Reader in(bytes);
    r.Rendszam = in.text(10);
    r.Datum = in.date();
    r.Megnevezes = in.text(80);
    r.Alkatresz = in.text(80);
    r.Koltseg = in.i32();
    r.KmOra = in.i32();
    return r;
}

// ---- AlkatrRekord, MegjegyzRekord

QByteArray AlkatrRekord::encode() const
{
    Writer w(Length);
    w.text(Szoveg, 50);
    return w.done();
}

AlkatrRekord AlkatrRekord::decode(QByteArrayView bytes)
{
    AlkatrRekord r;
    if (bytes.size() == Length)
        r.Szoveg = Reader(bytes).text(50);
    return r;
}

QByteArray MegjegyzRekord::encode() const
{
    Writer w(Length);
    w.text(Szoveg, 50);
    return w.done();
}

// Has the same layout as AlkatrRekord, so bytes of either decode as the other without complaint;
// only the choice of file tells them apart.
MegjegyzRekord MegjegyzRekord::decode(QByteArrayView bytes)
{
    MegjegyzRekord r;
    if (bytes.size() == Length)
        r.Szoveg = Reader(bytes).text(50);
    return r;
}

// ---- FigyelRekord

FigyelRekord FigyelRekord::blank(const QString &plate)
{
    FigyelRekord r;
    r.Beirva = QString(10, u' ');
    r.Szoveg = QString(40, u' ');
    // left() cuts first because leftJustified() pads but does not shorten: a plate of 12
    // characters keeps its first 10, one of 7 gains 3 spaces, and an empty one becomes 10 spaces.
    r.Rendszam = plate.left(10).leftJustified(10, u' ');
    return r;
}

QByteArray FigyelRekord::encode() const
{
    Writer w(Length);
    w.i32(KmMulva);
    w.i32(KmAllas);
    w.text(Beirva, 10);
    w.text(Szoveg, 40);
    w.text(Rendszam, 10);
    return w.done();
}

FigyelRekord FigyelRekord::decode(QByteArrayView bytes)
{
    FigyelRekord r;
    if (bytes.size() != Length)
        return r;
    Reader in(bytes);
    r.KmMulva = in.i32();
    r.KmAllas = in.i32();
    r.Beirva = in.text(10);
    r.Szoveg = in.text(40);
    r.Rendszam = in.text(10);
    return r;
}

// ---- FigyDatumRekord

QByteArray FigyDatumRekord::encode() const
{
    Writer w(Length);
    w.date(Mikor);
    w.text(Beirva, 10);
    w.text(Szoveg, 40);
    w.text(Rendszam, 10);
    return w.done();
}

// The size test cannot tell this record from a FigyelRekord: both are 68 bytes, with Mikor lying
// where the two kilometre numbers are there.
FigyDatumRekord FigyDatumRekord::decode(QByteArrayView bytes)
{
    FigyDatumRekord r;
    if (bytes.size() != Length)
        return r;
    Reader in(bytes);
    r.Mikor = in.date();
    r.Beirva = in.text(10);
    r.Szoveg = in.text(40);
    r.Rendszam = in.text(10);
    return r;
}

// ---- RendszRekord

QByteArray RendszRekord::encode() const
{
    Writer w(Length);
    // The plate is 8 wide here but 10 in the other records, so padded texts of one plate differ in
    // length and must be trimmed before they are compared.
    w.text(Rendszam, 8);
    w.i16(TankMeret);
    return w.done();
}

RendszRekord RendszRekord::decode(QByteArrayView bytes)
{
    RendszRekord r;
    if (bytes.size() != Length)
        return r;
    Reader in(bytes);
    r.Rendszam = in.text(8);
    r.TankMeret = in.i16();
    return r;
}

// ---- SetRekord

QByteArray SetRekord::encode() const
{
    Writer w(Length);
    w.flag(Riasztas);
    w.text(UtolsoRendszam, 10);
    return w.done();
}

SetRekord SetRekord::decode(QByteArrayView bytes)
{
    SetRekord r;
    if (bytes.size() != Length)
        return r;
    Reader in(bytes);
    r.Riasztas = in.flag();
    r.UtolsoRendszam = in.text(10);
    return r;
}
