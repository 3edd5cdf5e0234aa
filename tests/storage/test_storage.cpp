// Record files: exact bytes of every record type, the code page text fields,
// the record file with its counting and checked writes, delete by copy, the
// data folder with its plate folders, and the one-program-per-folder lock.

#include "filehelpers.h"

#include "storage/codepage.h"
#include "storage/counts.h"
#include "storage/datafolder.h"
#include "storage/fileerrors.h"
#include "storage/folderfiles.h"
#include "storage/lock.h"
#include "storage/recordfile.h"
#include "storage/records.h"
#include "storage/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kx::storage;

using kx::common::Currency;

using CountFunction = CountedFile (*)(const DataFolder &);
// A pointer to one of the counting functions travels in the data table, so that one test body can
// run for both files.
Q_DECLARE_METATYPE(CountFunction)
Q_DECLARE_METATYPE(Odd)

namespace {

// A text field as the file holds it: code page 1250 bytes padded with spaces.
QByteArray text(const char *cp1250, int width)
{
    // The constructor reads a C string, so it stops at the first zero byte. In the literals passed
    // in, a \x escape swallows every hex digit that follows it: a letter from a to f right after
    // an escape has to go into a separate literal.
    QByteArray b(cp1250);
    Q_ASSERT(b.size() <= width);
    return b + QByteArray(width - b.size(), ' ');
}

// Numbers in the expected bytes are little-endian: 15000 is 0x3A98 and is written "983a0000" as a
// 4-byte field.
QByteArray hex(const char *digits)
{
    return QByteArray::fromHex(digits);
}

// A failed check in here marks the running test as failed but returns only from this helper; the
// test that called it carries on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The fields of each record type as "name=value" lines, so that a failing
// comparison names the field. Texts are trimmed: padding is checked apart.
QString f(const char *name, qint64 v) { return QStringLiteral("%1=%2").arg(name).arg(v); }
// 17 significant digits tell any two different doubles apart, so a date that is off in its last
// bit still shows up as a different line.
QString f(const char *name, double v) { return QStringLiteral("%1=%2").arg(name, QString::number(v, 'g', 17)); }
// Both values go into one arg() call, which fills the markers in a single pass.
QString f(const char *name, bool v) { return QStringLiteral("%1=%2").arg(name, v ? "true" : "false"); }
QString f(const char *name, Currency v) { return QStringLiteral("%1=%2e-4").arg(name).arg(v.raw()); }
// One arg() call with both strings keeps a "%1" inside a stored text from being taken for a
// marker.
QString f(const char *name, const QString &v) { return QStringLiteral("%1='%2'").arg(name, v.trimmed()); }

// The qint64 casts pick the overload. A narrower integer converts equally well to qint64, double
// and bool, so the call would be ambiguous without them.
QStringList fields(const NapiadatRekord &r)
{
    return {f("KmOra", qint64(r.KmOra)), f("Datum", r.Datum), f("Teletank", r.Teletank),
            f("TankoltLiter", r.TankoltLiter), f("TankoltKtg", qint64(r.TankoltKtg)),
            f("AlkatreszKtg", qint64(r.AlkatreszKtg)), f("FtPerLiter", r.FtPerLiter),
            f("Olajcsere", r.Olajcsere), f("Szurocsere", r.Szurocsere), f("Gyertyacsere", r.Gyertyacsere),
            f("Alkatresz", r.Alkatresz), f("MegjKtg", qint64(r.MegjKtg)), f("Megjegyzes", r.Megjegyzes),
            f("Fogyasztas", r.Fogyasztas)};
}
QStringList fields(const GumiRekord &r)
{
    return {f("Rendszam", r.Rendszam), f("KmFelszerelKor", qint64(r.KmFelszerelKor)),
            f("Evszak", qint64(r.Evszak)), f("Tipus", r.Tipus), f("Meret", r.Meret),
            f("MaxKm", qint64(r.MaxKm)), f("FentVan", qint64(r.FentVan)),
            f("AzotaFutottKm", qint64(r.AzotaFutottKm))};
}
QStringList fields(const SzervizRekord &r)
{
    return {f("Rendszam", r.Rendszam), f("Datum", r.Datum), f("Megnevezes", r.Megnevezes),
            f("Alkatresz", r.Alkatresz), f("Koltseg", qint64(r.Koltseg)), f("KmOra", qint64(r.KmOra))};
}
QStringList fields(const AlkatrRekord &r) { return {f("Szoveg", r.Szoveg)}; }
QStringList fields(const MegjegyzRekord &r) { return {f("Szoveg", r.Szoveg)}; }
QStringList fields(const FigyelRekord &r)
{
    return {f("KmMulva", qint64(r.KmMulva)), f("KmAllas", qint64(r.KmAllas)), f("Beirva", r.Beirva),
            f("Szoveg", r.Szoveg), f("Rendszam", r.Rendszam)};
}
QStringList fields(const FigyDatumRekord &r)
{
    return {f("Mikor", r.Mikor), f("Beirva", r.Beirva), f("Szoveg", r.Szoveg), f("Rendszam", r.Rendszam)};
}
QStringList fields(const RendszRekord &r)
{
    return {f("Rendszam", r.Rendszam), f("TankMeret", qint64(r.TankMeret))};
}
QStringList fields(const SetRekord &r)
{
    return {f("Riasztas", r.Riasztas), f("UtolsoRendszam", r.UtolsoRendszam)};
}

// Adds one row in the column order of recordBytes_data(): the encoded sample, the expected bytes,
// the fields decoded from those bytes, the sample's own fields, the fields decoded from a buffer
// one byte too short and one byte too long, and the fields of a default record. Encoding and
// decoding are each held against the hand-written bytes, so a mistake made the same way in both
// cannot cancel out.
template <class R> void goldenRow(const char *name, const R &sample, const QByteArray &expected)
{
    QTest::newRow(name) << sample.encode() << expected << fields(R::decode(expected)) << fields(sample)
                        << fields(R::decode(expected.chopped(1))) << fields(R::decode(expected + ' '))
                        << fields(R{});
}

} // namespace

class TestStorage : public QObject {
    Q_OBJECT

private slots:
    void recordBytes_data();
    void recordBytes();
    void flagsReadAnyNonZeroAsSet();
    void textField_data();
    void textField();
    void textFieldsOfRecords();
    void everyByteDecodesAsQtDecodesIt();
    void decodedFieldsTakeNoMoreThanTheirWidth();
    void blankWarning();

    void missingFileIsCreatedEmpty();
    void missingFolderOpensNothing();
    void appendReplaceRead();
    void writeThatDoesNotReachTheFileFails();
    void partialTailIsNeverARecord();
    void wholeFileReaderAndMissingFiles();
    void rangeReadsWholeRecordsOnly_data();
    void rangeReadsWholeRecordsOnly();
    void countFunctions_data();
    void countFunctions();

    void deleteByCopy_data();
    void deleteByCopy();
    void deleteByCopyFailureKeepsOriginal_data();
    void deleteByCopyFailureKeepsOriginal();
    void deleteByCopyWriteFailureKeepsOriginal();
    void deleteByCopyPastOddTemporary_data();
    void deleteByCopyPastOddTemporary();
    void preparedDeleteSeesEveryChange_data();
    void preparedDeleteSeesEveryChange();
    void linkedDataFileStaysLinked();
    void replacedFileKeepsItsPermissions_data();
    void replacedFileKeepsItsPermissions();
    void oddDataFileIsNeverOpened_data();
    void oddDataFileIsNeverOpened();

    void settingsReadAndUpdated();
    void recordTypesReachTheirFiles();

    void plateWithSpacesReachesSameFolder();
    void unsafePlateReachesNoFolder_data();
    void unsafePlateReachesNoFolder();

    void secondLockFailsWhileHeld();
    void lockOfDeadProgramIsTakenOver();
    void lockOfAnotherComputerIsAskedAbout();
};

// The columns must stay in the order in which goldenRow() streams its values. Five of the seven
// have the same type, so a swap among those would not be noticed as a type error. Samples use
// negative numbers, fractions and accented letters, because these show a wrong width, sign or code
// page.
void TestStorage::recordBytes_data()
{
    QTest::addColumn<QByteArray>("encoded");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QStringList>("decoded");
    QTest::addColumn<QStringList>("sample");
    QTest::addColumn<QStringList>("decodedShort");
    QTest::addColumn<QStringList>("decodedLong");
    QTest::addColumn<QStringList>("zero");

    {
        // The fields add up to 156 bytes with no gaps: 4+8+2+8+4+4+8+2+2+2+50+4+50+8. Flags take
        // two bytes, ffff for true; dates are 8-byte doubles counting days; Currency values are
        // 8-byte integers in ten-thousandths, so -1.5 is -15000, stored as 68c5 followed by six ff
        // bytes.
        NapiadatRekord r;
        r.KmOra = 123456;
        r.Datum = 41334.0; // 2013-03-01
        r.Teletank = true;
        r.TankoltLiter = Currency::fromRaw(351234); // 35.1234
        r.TankoltKtg = 15000;
        r.AlkatreszKtg = -2500;
        r.FtPerLiter = Currency::fromRaw(4270500); // 427.05
        r.Olajcsere = false;
        r.Szurocsere = true;
        r.Gyertyacsere = true;
        r.Alkatresz = QStringLiteral("Gyertya csere ÁÉŐŰ őű");
        r.MegjKtg = 1200;
        r.Megjegyzes = QStringLiteral("Mosás, tükör");
        r.Fogyasztas = Currency::fromRaw(-15000); // -1.5
        goldenRow("NapiadatRekord", r,
                  hex("40e20100") + hex("00000000c02ee440") + hex("ffff") + hex("025c050000000000")
                      + hex("983a0000") + hex("3cf6ffff") + hex("a429410000000000") + hex("0000")
                      + hex("ffff") + hex("ffff") + text("Gyertya csere \xC1\xC9\xD5\xDB \xF5\xFB", 50)
                      + hex("b0040000") + text("Mos\xE1s, t\xFCk\xF6r", 50) + hex("68c5ffffffffffff"));
    }
    {
        // 71 bytes: 10+4+2+30+15+4+2+4. Evszak and FentVan take two bytes while the other numbers
        // take four, so a field widened by mistake would move everything behind it.
        GumiRekord r;
        r.Rendszam = QStringLiteral("ABC-123");
        r.KmFelszerelKor = 98765;
        r.Evszak = 2;
        r.Tipus = QStringLiteral("Nyári gumi öüó");
        r.Meret = QStringLiteral("195/65 R15");
        r.MaxKm = 40000;
        r.FentVan = 1;
        r.AzotaFutottKm = -12;
        goldenRow("GumiRekord", r,
                  text("ABC-123", 10) + hex("cd810100") + hex("0200") + text("Ny\xE1ri gumi \xF6\xFC\xF3", 30)
                      + text("195/65 R15", 15) + hex("409c0000") + hex("0100") + hex("f4ffffff"));
    }
    {
        // 186 bytes: 10+8+80+80+4+4. The three quarters of a day change the date's bytes from
        // c02ee440 to d82ee440, so a date cut to whole days on the way would be caught.
        SzervizRekord r;
        r.Rendszam = QStringLiteral("XYZ 999");
        r.Datum = 41334.75; // the fraction is kept as stored
        r.Megnevezes = QStringLiteral("Olajcsere és szűrő");
        r.Alkatresz = QStringLiteral("Szűrő, olaj 5W-40");
        r.Koltseg = 23500;
        r.KmOra = 150001;
        goldenRow("SzervizRekord", r,
                  text("XYZ 999", 10) + hex("00000000d82ee440") + text("Olajcsere \xE9s sz\xFBr\xF5", 80)
                      + text("Sz\xFBr\xF5, olaj 5W-40", 80) + hex("cc5b0000") + hex("f1490200"));
    }
    {
        AlkatrRekord r;
        r.Szoveg = QStringLiteral("Gyertya csere ÁÉŐŰ őű");
        goldenRow("AlkatrRekord", r, text("Gyertya csere \xC1\xC9\xD5\xDB \xF5\xFB", 50));
    }
    {
        MegjegyzRekord r;
        r.Szoveg = QStringLiteral("Autópálya-matrica í ú");
        goldenRow("MegjegyzRekord", r, text("Aut\xF3p\xE1lya-matrica \xED \xFA", 50));
    }
    {
        // 68 bytes: 4+4+10+40+10. Beirva is a date kept as text, not as a double.
        FigyelRekord r;
        r.KmMulva = 15000;
        r.KmAllas = 123456;
        r.Beirva = QStringLiteral("2013.03.01");
        r.Szoveg = QStringLiteral("Olajcsere esedékes");
        r.Rendszam = QStringLiteral("ABC-123");
        goldenRow("FigyelRekord", r,
                  hex("983a0000") + hex("40e20100") + text("2013.03.01", 10)
                      + text("Olajcsere esed\xE9kes", 40) + text("ABC-123", 10));
    }
    {
        // Also 68 bytes, but starting with one 8-byte date where FigyelRekord has two 4-byte
        // numbers. The length alone cannot tell the two kinds apart.
        FigyDatumRekord r;
        r.Mikor = 41364.0; // 2013-03-31
        r.Beirva = QStringLiteral("2013.03.01");
        r.Szoveg = QStringLiteral("Műszaki vizsga");
        r.Rendszam = QStringLiteral("ABC-123");
        goldenRow("FigyDatumRekord", r,
                  hex("000000008032e440") + text("2013.03.01", 10) + text("M\xFBszaki vizsga", 40)
                      + text("ABC-123", 10));
    }
    {
        // The plate field is 8 bytes wide here and 10 in the other records that hold a plate. With
        // the 2-byte tank size the record takes 10 bytes.
        RendszRekord r;
        r.Rendszam = QStringLiteral("ABC-123");
        r.TankMeret = 55;
        goldenRow("RendszRekord", r, text("ABC-123", 8) + hex("3700"));
    }
    {
        SetRekord r;
        r.Riasztas = true;
        r.UtolsoRendszam = QStringLiteral("ABC-123");
        goldenRow("SetRekord", r, hex("ffff") + text("ABC-123", 10));
    }
}

void TestStorage::recordBytes()
{
    QFETCH(QByteArray, encoded);
    QFETCH(QByteArray, expected);
    QFETCH(QStringList, decoded);
    QFETCH(QStringList, sample);
    QFETCH(QStringList, decodedShort);
    QFETCH(QStringList, decodedLong);
    QFETCH(QStringList, zero);

    // Compared as spaced hex, so that a failure prints readable bytes and shows where they part.
    QCOMPARE(encoded.toHex(' '), expected.toHex(' '));
    QCOMPARE(decoded, sample);
    // A read past the end hands over a wrong-sized buffer: that is the zero record.
    QCOMPARE(decodedShort, zero);
    QCOMPARE(decodedLong, zero);
}

void TestStorage::flagsReadAnyNonZeroAsSet()
{
    // Some writers store true as 1 rather than -1.
    const SetRekord one = SetRekord::decode(hex("0100") + text("AB", 10));
    QVERIFY(one.Riasztas);
    QCOMPARE(one.encode().left(2), hex("ffff"));

    // The flag sits at offset 12, after the 4-byte KmOra and the 8-byte date; 12+2+142 makes the
    // full 156 bytes. Its value 0x8000 has a zero low byte, so a reader that looked at one byte
    // only would take it for false.
    const NapiadatRekord r = NapiadatRekord::decode(QByteArray(12, '\0') + hex("0080") + QByteArray(142, '\0'));
    QVERIFY(r.Teletank);
    QVERIFY(!r.Olajcsere);
}

// The width counts bytes in the file, which is also characters, since the code page uses one byte
// for each.
void TestStorage::textField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("padded") << QStringLiteral("abc") << 6 << QByteArray("abc   ");
    QTest::newRow("exact width") << QStringLiteral("abcdef") << 6 << QByteArray("abcdef");
    QTest::newRow("cut") << QStringLiteral("abcdefgh") << 5 << QByteArray("abcde");
    QTest::newRow("empty") << QString() << 3 << QByteArray("   ");
    QTest::newRow("accents") << QStringLiteral("ÁÉÍÓÖŐÚÜŰáéíóöőúüű") << 18
                             << QByteArray("\xC1\xC9\xCD\xD3\xD6\xD5\xDA\xDC\xDB\xE1\xE9\xED\xF3\xF6\xF5\xFA\xFC\xFB");
    QTest::newRow("accents cut") << QStringLiteral("őűőű") << 3 << QByteArray("\xF5\xFB\xF5");
    // The euro sign has a byte of its own in code page 1250 and must not turn into a question
    // mark.
    QTest::newRow("euro is in the code page") << QStringLiteral("5 €") << 4 << QByteArray("5 \x80 ");
    QTest::newRow("CJK") << QStringLiteral("a日本b") << 5 << QByteArray("a??b ");
    QTest::newRow("outside the BMP is one character") << QStringLiteral("a😀b") << 4 << QByteArray("a?b ");
    // 0x1A is a valid character of the code page and stays as it is, even when another character
    // in the same text has to be replaced by '?'.
    QTest::newRow("control 0x1A kept beside unknown") << (QStringLiteral("\x1A") + QStringLiteral("日")) << 3
                                                      << QByteArray("\x1A? ");
}

void TestStorage::textField()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QByteArray, bytes);

    QCOMPARE(kx::storage::encodeText(text, width).toHex(' '), bytes.toHex(' '));
    if (!bytes.contains('?'))
        QCOMPARE(kx::storage::decodeText(bytes), text.left(width).leftJustified(width, u' '));
}

void TestStorage::everyByteDecodesAsQtDecodesIt()
{
    QStringDecoder qt("windows-1250", QStringConverter::Flag::Stateless);
    QVERIFY(qt.isValid());
    for (int b = 0; b < 256; ++b) {
        const QByteArray one(1, char(b));
        const QString expected = qt.decode(one);
        QVERIFY2(kx::storage::decodeText(one) == expected, qPrintable(QString::number(b, 16)));
        // Inside a field and beside padding too.
        const QByteArray field = QByteArray("a") + one + QByteArray("  ");
        QCOMPARE(kx::storage::decodeText(field), QStringLiteral("a") + expected + QStringLiteral("  "));
    }
}

void TestStorage::decodedFieldsTakeNoMoreThanTheirWidth()
{
    const QByteArray note = text("Olajcsere \xE9s sz\xFBr\xF5", 50);
    const QString decoded = kx::storage::decodeText(note);
    QCOMPARE(decoded.size(), 50);
    QCOMPARE(decoded.capacity(), 50);

    // Blank fields of one width share one string instead of holding their own.
    const QString blank1 = kx::storage::decodeText(QByteArray(50, ' '));
    const QString blank2 = kx::storage::decodeText(QByteArray(50, ' '));
    QCOMPARE(blank1, QString(50, u' '));
    QCOMPARE(blank1.constData(), blank2.constData());
    // A blank field changed in place gets characters of its own: the others stay blank.
    QString changed = kx::storage::decodeText(QByteArray(50, ' '));
    changed[0] = u'x';
    changed.append(u'y');
    QCOMPARE(changed, QStringLiteral("x") + QString(49, u' ') + QStringLiteral("y"));
    QCOMPARE(blank1, QString(50, u' '));
    QCOMPARE(kx::storage::decodeText(QByteArray(50, ' ')), QString(50, u' '));
    QCOMPARE(kx::storage::decodeText(QByteArray(10, ' ')), QString(10, u' '));
    QVERIFY(kx::storage::decodeText(QByteArrayView()).isEmpty());
}

void TestStorage::textFieldsOfRecords()
{
    // A long text is cut to its field and does not spill into the next one.
    RendszRekord vehicle;
    vehicle.Rendszam = QStringLiteral("ABCDEFGHIJ");
    vehicle.TankMeret = -1;
    const QByteArray bytes = vehicle.encode();
    // Ten letters go into the 8-byte plate field and lose "IJ". The two ff bytes after it are the
    // tank size -1, untouched by the long plate.
    QCOMPARE(bytes, QByteArray("ABCDEFGH\xFF\xFF"));
    QCOMPARE(RendszRekord::decode(bytes).Rendszam, QStringLiteral("ABCDEFGH"));
    QCOMPARE(RendszRekord::decode(bytes).TankMeret, qint16(-1));

    // Texts come back as stored, padding included; all spaces trims to empty.
    AlkatrRekord part;
    part.Szoveg = QStringLiteral("Fékbetét");
    // Decoding does not trim, so callers that compare or show a text have to do it themselves.
    QCOMPARE(AlkatrRekord::decode(part.encode()).Szoveg, QStringLiteral("Fékbetét").leftJustified(50, u' '));
    part.Szoveg = QString(50, u' ');
    QVERIFY(AlkatrRekord::decode(part.encode()).Szoveg.trimmed().isEmpty());
}

void TestStorage::blankWarning()
{
    const FigyelRekord blank = FigyelRekord::blank();
    QVERIFY(blank.isFree());
    // Two zero 4-byte numbers, then 60 spaces for the three texts (10+40+10). The texts must be
    // spaces and not zero bytes, as in any record written by encode().
    QCOMPARE(blank.encode(), QByteArray(8, '\0') + QByteArray(60, ' '));
    QVERIFY(FigyelRekord::decode(blank.encode()).isFree());
}

void TestStorage::missingFileIsCreatedEmpty()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("alkatr.dat"));
    // Opening alone creates the file. count() is a fraction-capable number of records and
    // wholeCount() the integer part; both are 0 for a file of no bytes.
    RecordFile file(path, AlkatrRekord::Length);
    QVERIFY(file.isOpen());
    QCOMPARE(file.count(), 0.0);
    QCOMPARE(file.wholeCount(), 0);
    QVERIFY(QFileInfo(path).isFile());
    QCOMPARE(QFileInfo(path).size(), 0);
}

void TestStorage::missingFolderOpensNothing()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("ABC-123"));
    RecordFile file(QDir(folder).filePath(kx::storage::files::Napiadat), NapiadatRekord::Length);
    QVERIFY(!file.isOpen());
    QCOMPARE(file.count(), 0.0);
    QCOMPARE(file.wholeCount(), 0);
    QCOMPARE(fields(file.read<NapiadatRekord>(1)), fields(NapiadatRekord{}));
    QVERIFY(!file.append(NapiadatRekord{}));
    QVERIFY(!file.errorString().isEmpty());
    QVERIFY(!QFileInfo::exists(folder));
}

void TestStorage::appendReplaceRead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(kx::storage::files::Megjegyz);
    auto note = [](const char *s) {
        MegjegyzRekord r;
        r.Szoveg = QString::fromUtf8(s);
        return r;
    };
    {
        RecordFile file(path, MegjegyzRekord::Length);
        QVERIFY(file.append(note("első")));
        QVERIFY(file.append(note("második")));
        QVERIFY(file.append(note("harmadik")));
        QVERIFY(file.write(2, note("csere")));
        QCOMPARE(file.wholeCount(), 3);
        QCOMPARE(file.read<MegjegyzRekord>(2).Szoveg.trimmed(), QStringLiteral("csere"));

        // Past the end, or before the first record: the zero record, nothing read.
        QVERIFY(file.readRaw(4).isEmpty());
        QVERIFY(file.readRaw(0).isEmpty());
        QVERIFY(file.read<MegjegyzRekord>(4).Szoveg.isEmpty());

        // A gap or a record of the wrong size is refused and leaves the file as it was.
        QVERIFY(!file.writeRaw(5, note("rés").encode()));
        QVERIFY(!file.errorString().isEmpty());
        QVERIFY(!file.writeRaw(0, note("nulla").encode()));
        QVERIFY(!file.writeRaw(1, QByteArray(49, 'x')));
        QCOMPARE(file.wholeCount(), 3);
    }
    // What was written is in the file, in place, for the next operation.
    QCOMPARE(fileBytes(path), note("első").encode() + note("csere").encode() + note("harmadik").encode());
    QCOMPARE(readAll<MegjegyzRekord>(path).size(), 3);
    QCOMPARE(readAll<MegjegyzRekord>(path).at(2).Szoveg.trimmed(), QStringLiteral("harmadik"));
}

void TestStorage::writeThatDoesNotReachTheFileFails()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(kx::storage::files::Figyel);
    const QByteArray two = numberedFile(FigyelRekord::Length, 2);
    writeFile(path, two);

    RecordFile file(path, FigyelRekord::Length);
    bool appended = true;
    {
        const FileSizeLimit full(two.size());
        QVERIFY(full.isSet());
        appended = file.append(FigyelRekord::blank());
    }
    QVERIFY(!appended);
    // The system's reason in Hungarian, and no word of putting back what was never changed.
    QVERIFY2(file.errorString().contains(kx::storage::fileErrorText(EFBIG)), qPrintable(file.errorString()));
    QVERIFY2(!file.errorString().contains(QStringLiteral("visszaállítható")), qPrintable(file.errorString()));
    QCOMPARE(fileBytes(path), two);
    // The same write goes through once there is room again.
    QVERIFY(file.append(FigyelRekord::blank()));
    QVERIFY(file.errorString().isEmpty());
    QCOMPARE(file.wholeCount(), 3);
}

void TestStorage::partialTailIsNeverARecord()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(kx::storage::files::Rendsz);
    const QByteArray tail(5, 'Z');
    writeFile(path, numberedFile(RendszRekord::Length, 2) + tail);

    RecordFile file(path, RendszRekord::Length);
    QCOMPARE(file.count(), 2.5);
    QCOMPARE(file.wholeCount(), 2);
    QVERIFY(file.readRaw(3).isEmpty());
    QCOMPARE(readAll<RendszRekord>(path).size(), 2);

    // Appending writes record 3 at its own offset, over the tail: records never shift.
    const QByteArray third = numbered(RendszRekord::Length, 3);
    QVERIFY(file.writeRaw(3, third));
    QCOMPARE(fileBytes(path), numberedFile(RendszRekord::Length, 3));
}

void TestStorage::countFunctions_data()
{
    QTest::addColumn<CountFunction>("open");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("length");
    // The lengths are written out as numbers rather than taken from the record types, so a changed
    // record length fails here.
    QTest::newRow("tyres") << CountFunction(&GumiRekordszam) << QStringLiteral("Gumik.dat") << 71;
    QTest::newRow("service") << CountFunction(&SzervizRekordszam) << QStringLiteral("Szerviz.dat") << 186;
}

void TestStorage::countFunctions()
{
    QFETCH(CountFunction, open);
    QFETCH(QString, name);
    QFETCH(int, length);

    QTemporaryDir dir;
    const DataFolder folder(dir.path());
    const QString path = dir.filePath(name);
    writeFile(path, numberedFile(length, 2) + "tail");
    {
        CountedFile counted = open(folder);
        // The four bytes of "tail" count as a fraction: 4/71 of a record for the tyres, 4/186 for
        // the service file.
        QCOMPARE(counted.count, 2.0 + 4.0 / length);
        QVERIFY(counted.file.isOpen());
        // The caller writes through the file it was handed.
        QVERIFY(counted.file.writeRaw(qint64(counted.count) + 1, numbered(length, 3)));
    }
    QCOMPARE(fileBytes(path), numberedFile(length, 3));

    // The folder itself does not exist, so there is nothing to open: the count is 0 and the file
    // stays closed.
    const CountedFile missing = open(DataFolder(dir.filePath(QStringLiteral("nincs"))));
    QCOMPARE(missing.count, 0.0);
    QVERIFY(!missing.file.isOpen());
}

void TestStorage::deleteByCopy_data()
{
    // Files are made under their names on disk and reached through kx::storage::files::,
    // so a wrong name there shows up as a failed delete or a leftover file.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("tempName");
    QTest::addColumn<QString>("temp");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("leftover"); // records in a leftover temporary file, -1 for none
    QTest::addColumn<int>("tail");     // bytes of a partial last record

    QTest::newRow("only record") << "napiadat.dat" << kx::storage::files::Napiadat << "napiadatx.dat" << kx::storage::files::NapiadatTemp
                                 << 156 << 1 << 1 << -1 << 0;
    QTest::newRow("first of four") << "alkatr.dat" << kx::storage::files::Alkatr << "alkx.dat" << kx::storage::files::AlkatrTemp << 50 << 4
                                   << 1 << 0 << 0;
    QTest::newRow("middle of five, longer leftover")
        << "Szerviz.dat" << kx::storage::files::Szerviz << "xx.dat" << kx::storage::files::SharedTemp << 186 << 5 << 3 << 10 << 0;
    QTest::newRow("last of three") << "Gumik.dat" << kx::storage::files::Gumik << "xx.dat" << kx::storage::files::SharedTemp << 71 << 3 << 3
                                   << -1 << 0;
    QTest::newRow("second of three, longer leftover")
        << "megjegyz.dat" << kx::storage::files::Megjegyz << "megjx.dat" << kx::storage::files::MegjegyzTemp << 50 << 3 << 2 << 8 << 0;
    QTest::newRow("date warnings") << "figyDatum.dat" << kx::storage::files::FigyDatum << "fD.dat" << kx::storage::files::FigyDatumTemp
                                   << 68 << 2 << 1 << 2 << 0;
    QTest::newRow("partial tail is dropped") << "rendsz.dat" << kx::storage::files::Rendsz << "rendszxx.dat"
                                             << kx::storage::files::RendszTemp << 10 << 4 << 2 << -1 << 5;
}

void TestStorage::deleteByCopy()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    QFETCH(QString, tempName);
    QFETCH(QString, temp);
    QFETCH(int, length);
    QFETCH(int, count);
    QFETCH(int, number);
    QFETCH(int, leftover);
    QFETCH(int, tail);

    QTemporaryDir dir;
    const DataFolder folder(dir.path());
    writeFile(dir.filePath(name), numberedFile(length, count) + QByteArray(tail, 'Z'));
    if (leftover >= 0)
        writeFile(dir.filePath(tempName), QByteArray(leftover * length, '#'));

    QString error;
    // The leading :: is needed: inside this class the plain name means the test slot, which takes
    // no arguments.
    QVERIFY2(::deleteByCopy(folder.file(file), folder.file(temp), length, number, &error), qPrintable(error));

    QByteArray expected;
    for (int i = 1; i <= count; ++i)
        if (i != number)
            expected += numbered(length, i);
    QCOMPARE(fileBytes(dir.filePath(name)), expected);
    // The data file must be the only one left, which shows that the temporary file is gone and
    // that nothing was created under another name.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name});
}

void TestStorage::deleteByCopyFailureKeepsOriginal_data()
{
    // Each row spoils one condition of the delete. The temporary path, the record number and the
    // presence of the data file are varied separately, so a failure points at a single cause.
    QTest::addColumn<QString>("temp"); // relative to the data folder
    QTest::addColumn<bool>("tempIsFolder");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("originalExists");

    QTest::newRow("temporary file's folder missing") << "nincs/xx.dat" << false << 2 << true;
    QTest::newRow("temporary path is a folder") << "xx.dat" << true << 2 << true;
    // Emptying the temporary file would wipe the data itself if both paths were the same, so the
    // call has to refuse before it opens anything for writing.
    QTest::newRow("temporary path is the file") << "Gumik.dat" << false << 2 << true;
    QTest::newRow("record 0") << "xx.dat" << false << 0 << true;
    QTest::newRow("record past the end") << "xx.dat" << false << 4 << true;
    // A delete must not create the missing data file, although opening a RecordFile on the same
    // path would.
    QTest::newRow("file missing") << "xx.dat" << false << 1 << false;
}

void TestStorage::deleteByCopyFailureKeepsOriginal()
{
    QFETCH(QString, temp);
    QFETCH(bool, tempIsFolder);
    QFETCH(int, number);
    QFETCH(bool, originalExists);

    QTemporaryDir dir;
    const QString path = dir.filePath(kx::storage::files::Gumik);
    const QString tempPath = dir.filePath(temp);
    const QByteArray original = numberedFile(GumiRekord::Length, 3);
    if (originalExists)
        writeFile(path, original);
    if (tempIsFolder)
        QVERIFY(QDir(dir.path()).mkdir(temp));

    QString error;
    QVERIFY(!::deleteByCopy(path, tempPath, GumiRekord::Length, number, &error));
    QVERIFY(!error.isEmpty());
    if (originalExists)
        QCOMPARE(fileBytes(path), original);
    else
        QVERIFY(!QFileInfo::exists(path));
    if (tempIsFolder)
        QVERIFY(QFileInfo(tempPath).isDir());
    else if (tempPath != path)
        QVERIFY(!QFileInfo::exists(tempPath));
}

void TestStorage::deleteByCopyWriteFailureKeepsOriginal()
{
    // A disk that fills up in the middle of the copy: the process may not
    // write files past two records, so the third copied record fails.
    QTemporaryDir dir;
    const QString path = dir.filePath(kx::storage::files::Napiadat);
    const QString tempPath = dir.filePath(kx::storage::files::NapiadatTemp);
    const QByteArray original = numberedFile(NapiadatRekord::Length, 5);
    writeFile(path, original);

    QString error;
    bool ok = true;
    {
        const FileSizeLimit full(2 * NapiadatRekord::Length);
        QVERIFY(full.isSet());
        ok = ::deleteByCopy(path, tempPath, NapiadatRekord::Length, 5, &error);
    }

    QVERIFY(!ok);
    QVERIFY(!error.isEmpty());
    QCOMPARE(fileBytes(path), original);
    QVERIFY(!QFileInfo::exists(tempPath));
}

void TestStorage::preparedDeleteSeesEveryChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("unchanged");
    QTest::newRow("nothing") << "" << true;
    QTest::newRow("a record rewritten in place") << "rewrite" << false;
    QTest::newRow("a partial record appended") << "tail" << false;
    QTest::newRow("another file renamed over it") << "replace" << false;
    QTest::newRow("the temporary file replaced") << "temp" << false;
    QTest::newRow("the temporary file written to") << "temp write" << false;
    QTest::newRow("the temporary file removed") << "temp gone" << false;
}

void TestStorage::preparedDeleteSeesEveryChange()
{
    // The copy is made, then something changes before it is put in place: a
    // change to the file or to the temporary file is seen, and a copy that is
    // dropped leaves nothing behind.
    QFETCH(QString, change);
    QFETCH(bool, unchanged);
    const int L = NapiadatRekord::Length;
    QTemporaryDir dir;
    const QString path = dir.filePath(kx::storage::files::Napiadat);
    const QString tempPath = dir.filePath(kx::storage::files::NapiadatTemp);
    const QByteArray original = numberedFile(L, 5);
    writeFile(path, original);

    PreparedDelete prepared = prepareDeleteByCopy(path, tempPath, L, 2);
    QVERIFY2(prepared.ready(), qPrintable(prepared.error()));
    QVERIFY(QFileInfo::exists(tempPath));
    if (change == "rewrite") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek(3 * L));
        QCOMPARE(f.write(numbered(L, 40)), qint64(L));
    } else if (change == "tail") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::Append));
        QCOMPARE(f.write("tail"), qint64(4));
    } else if (change == "replace") {
        writeFile(path + ".new", original);
        QVERIFY(::rename(QFile::encodeName(path + ".new").constData(), QFile::encodeName(path).constData()) == 0);
    } else if (change == "temp") {
        writeFile(tempPath + ".new", original);
        QVERIFY(::rename(QFile::encodeName(tempPath + ".new").constData(), QFile::encodeName(tempPath).constData()) == 0);
    } else if (change == "temp write") {
        QFile f(tempPath);
        QVERIFY(f.open(QIODevice::Append));
        QCOMPARE(f.write("x"), qint64(1));
    } else if (change == "temp gone") {
        QVERIFY(QFile::remove(tempPath));
    }
    const QByteArray now = fileBytes(path);
    QCOMPARE(prepared.unchanged(), unchanged);
    if (unchanged) {
        QString error;
        QVERIFY2(prepared.commit(&error), qPrintable(error));
        QCOMPARE(fileBytes(path), original.left(L) + original.mid(2 * L));
    } else {
        prepared.discard();
        QCOMPARE(fileBytes(path), now);
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{kx::storage::files::Napiadat});
}

void TestStorage::deleteByCopyPastOddTemporary_data()
{
    QTest::addColumn<Odd>("odd");
    // Rows come from the list of odd kinds in the helpers, so a kind added there is tested here
    // without further change.
    for (Odd odd : EveryOdd)
        QTest::newRow(oddName(odd)) << odd;
}

void TestStorage::deleteByCopyPastOddTemporary()
{
    // Whatever a leftover temporary name is, the copy never goes through it:
    // the file outside keeps its bytes and the log is whole. A folder there
    // cannot be removed, so that delete fails and says why.
    QFETCH(Odd, odd);
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString path = dir.filePath(kx::storage::files::Napiadat);
    const QString tempPath = dir.filePath(kx::storage::files::NapiadatTemp);
    const QString outside = elsewhere.filePath(QStringLiteral("idegen.txt"));
    const QByteArray original = numberedFile(NapiadatRekord::Length, 3);
    writeFile(path, original);
    writeFile(outside, "nem a programé");
    QVERIFY(makeOdd(odd, tempPath, path, outside));

    QString error;
    const bool ok = ::deleteByCopy(path, tempPath, NapiadatRekord::Length, 2, &error);
    QCOMPARE(fileBytes(outside), QByteArray("nem a programé"));
    if (odd == Odd::Folder) {
        QVERIFY(!ok);
        QVERIFY2(error.contains(QStringLiteral("Nem szabályos fájl")), qPrintable(error));
        QCOMPARE(fileBytes(path), original);
        return;
    }
    QVERIFY2(ok, qPrintable(error));
    QCOMPARE(fileBytes(path), numbered(NapiadatRekord::Length, 1) + numbered(NapiadatRekord::Length, 3));
    QVERIFY(!QFileInfo(path).isSymLink());
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
             QStringList{kx::storage::files::Napiadat});
}

void TestStorage::linkedDataFileStaysLinked()
{
    // A log kept in another folder through a link: saves and deletes both
    // reach the target, and the link is still a link afterwards.
    QTemporaryDir dir;
    QTemporaryDir synced;
    const QString link = dir.filePath(kx::storage::files::Napiadat);
    const QString target = synced.filePath(QStringLiteral("log.dat"));
    writeFile(target, numberedFile(NapiadatRekord::Length, 3));
    QVERIFY(QFile::link(target, link));

    QString error;
    QVERIFY2(::deleteByCopy(link, dir.filePath(kx::storage::files::NapiadatTemp), NapiadatRekord::Length, 1, &error),
             qPrintable(error));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(fileBytes(target), numbered(NapiadatRekord::Length, 2) + numbered(NapiadatRekord::Length, 3));
    {
        RecordFile log(link, NapiadatRekord::Length);
        QVERIFY(log.writeRaw(3, numbered(NapiadatRekord::Length, 9)));
    }
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(fileBytes(target).size(), 3 * NapiadatRekord::Length);
    QCOMPARE(QDir(synced.path()).entryList(QDir::Files), QStringList{"log.dat"});
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
             QStringList{kx::storage::files::Napiadat});
}

void TestStorage::replacedFileKeepsItsPermissions_data()
{
    QTest::addColumn<bool>("ownTemporary");
    QTest::newRow("temporary file of its own (an import)") << true;
    QTest::newRow("temporary file of a new name (a restore)") << false;
}

// A log the user made private stays private when it is replaced whole; a
// new file gets what a new record file gets.
void TestStorage::replacedFileKeepsItsPermissions()
{
    QFETCH(bool, ownTemporary);
    QTemporaryDir dir;
    const QString log = dir.filePath(kx::storage::files::Napiadat);
    const QString fresh = dir.filePath(kx::storage::files::Szerviz);
    writeFile(log, numberedFile(NapiadatRekord::Length, 1));
    QVERIFY(QFile::setPermissions(log, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const QString temp = ownTemporary ? dir.filePath(kx::storage::files::NapiadatTemp) : QString();
    QString error;
    QVERIFY2(replaceFiles({{log, numberedFile(NapiadatRekord::Length, 2), temp},
                           {fresh, numberedFile(SzervizRekord::Length, 1)}},
                          &error),
             qPrintable(error));
    QCOMPARE(fileBytes(log), numberedFile(NapiadatRekord::Length, 2));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(log).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0600));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    QCOMPARE(::stat(QFile::encodeName(fresh).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0666 & ~mask));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{kx::storage::files::Napiadat, kx::storage::files::Szerviz}));
}

void TestStorage::oddDataFileIsNeverOpened_data()
{
    QTest::addColumn<Odd>("odd");
    QTest::addColumn<bool>("opens"); // a regular file behind it
    // Only the link to an outside file and the hard link have a regular file behind them, so only
    // these may open; the other kinds must be refused.
    for (Odd odd : EveryOdd)
        QTest::newRow(oddName(odd)) << odd << (odd == Odd::LinkOutside || odd == Odd::HardLinkToData);
    // Uses the same kind as a row above but expects the opposite, because the test leaves out the
    // outside file for this row and the link points at nothing.
    QTest::newRow("link to nowhere") << Odd::LinkOutside << false;
}

void TestStorage::oddDataFileIsNeverOpened()
{
    // A FIFO would block the open for ever, /dev/zero would be read without
    // end: neither is opened, read nor written, and the reason says so.
    // A link leading nowhere is not followed to make a file elsewhere.
    QFETCH(Odd, odd);
    QFETCH(bool, opens);
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString path = dir.filePath(kx::storage::files::Set);
    const QString outside = elsewhere.filePath(QStringLiteral("idegen.dat"));
    const QString source = dir.filePath(QStringLiteral("forras.dat"));
    writeFile(source, numberedFile(SetRekord::Length, 1));
    const bool nowhere = QByteArray(QTest::currentDataTag()) == "link to nowhere";
    if (!nowhere)
        writeFile(outside, numberedFile(SetRekord::Length, 2));
    QVERIFY(makeOdd(odd, path, source, outside));

    RecordFile file(path, SetRekord::Length);
    QCOMPARE(file.isOpen(), opens);
    if (opens)
        return;
    QCOMPARE(file.wholeCount(), 0);
    QVERIFY(readAll<SetRekord>(path).isEmpty());
    QVERIFY(!file.writeRaw(1, numbered(SetRekord::Length, 5)));
    if (odd != Odd::LinkOutside) {
        QCOMPARE(file.openError(), kx::storage::NotRegularFile);
        QVERIFY2(file.errorString().contains(QStringLiteral("Nem szabályos fájl")), qPrintable(file.errorString()));
    }
    QCOMPARE(QFileInfo::exists(outside), !nowhere);
    QCOMPARE(fileBytes(source), numberedFile(SetRekord::Length, 1));
}

void TestStorage::plateWithSpacesReachesSameFolder()
{
    QTemporaryDir dir;
    const DataFolder folder(dir.path());
    QCOMPARE(folder.vehicleFolder(QStringLiteral("  ABC-123 ")), dir.filePath(QStringLiteral("ABC-123")));
    QCOMPARE(folder.vehicleFile(QStringLiteral(" ABC-123"), kx::storage::files::Napiadat),
             folder.vehicleFile(QStringLiteral("ABC-123"), kx::storage::files::Napiadat));

    QString error;
    QVERIFY2(folder.createVehicleFolder(QStringLiteral(" ABC-123  "), &error), qPrintable(error));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"ABC-123"});
    // Once it exists, the log in it opens; adding the vehicle again is no error.
    RecordFile log(*folder.vehicleFile(QStringLiteral("ABC-123"), kx::storage::files::Napiadat), NapiadatRekord::Length);
    QVERIFY(log.isOpen());
    QVERIFY(folder.createVehicleFolder(QStringLiteral("ABC-123")));
}

void TestStorage::unsafePlateReachesNoFolder_data()
{
    QTest::addColumn<QString>("plate");
    QTest::newRow("empty") << QString();
    QTest::newRow("spaces") << QStringLiteral("   ");
    QTest::newRow("dot") << QStringLiteral(".");
    // The blanks are trimmed first, so the check has to look at ".." and not at the text as given;
    // otherwise the parent folder would be reached.
    QTest::newRow("dot dot") << QStringLiteral(" .. ");
    QTest::newRow("slash") << QStringLiteral("a/b");
    QTest::newRow("up and out") << QStringLiteral("../kint");
    QTest::newRow("backslash") << QStringLiteral("a\\b");
    // System calls end a path at the zero character, so this plate would silently lead to the
    // folder "a".
    QTest::newRow("NUL") << QString(QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"));
}

void TestStorage::unsafePlateReachesNoFolder()
{
    QFETCH(QString, plate);

    QTemporaryDir outer;
    const QString root = outer.filePath(QStringLiteral("adat"));
    QVERIFY(QDir().mkpath(root));
    const DataFolder folder(root);

    QVERIFY(!DataFolder::isSafePlate(plate));
    QVERIFY(!folder.vehicleFolder(plate));
    QVERIFY(!folder.vehicleFile(plate, kx::storage::files::Napiadat));
    QString error;
    QVERIFY(!folder.createVehicleFolder(plate, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(QDir(outer.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"adat"});
    QVERIFY(QDir(root).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
}

void TestStorage::secondLockFailsWhileHeld()
{
    QTemporaryDir dir;
    // Held through a pointer so that reset() can release the lock at a chosen moment, while the
    // second lock object lives on.
    auto first = std::make_unique<DataFolderLock>(dir.path());
    QCOMPARE(first->tryLock(), DataFolderLock::Result::Locked);
    QCOMPARE(first->lockFilePath(), dir.filePath(QStringLiteral("kordax.lock")));

    DataFolderLock second(dir.path());
    QCOMPARE(second.tryLock(), DataFolderLock::Result::HeldHere);
    first.reset();
    // The object that was refused can simply try again; a failed attempt leaves it in a usable
    // state.
    QCOMPARE(second.tryLock(), DataFolderLock::Result::Locked);
}

void TestStorage::lockOfDeadProgramIsTakenOver()
{
    // A program that crashed leaves its lock file behind, naming a process
    // that no longer runs.
    QTemporaryDir dir;
    // The child is a real process with its own id, so the lock file it leaves names a process that
    // has truly ended.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        DataFolderLock lock(dir.path());
        // _exit() runs no destructors. That leaves the lock file in place, and it also keeps the
        // child from deleting the temporary folder that the parent still needs. The outcome
        // travels back as the exit code, since a failed check in the child would not reach the
        // parent's test run.
        _exit(lock.tryLock() == DataFolderLock::Result::Locked ? 0 : 1); // leaves without unlocking
    }
    int status = 0;
    // Waiting also reaps the child. Until then it would remain in the process table and its id
    // would still look alive to the lock.
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The leftover must really be there, or the lock below would succeed on an empty folder and
    // prove nothing.
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("kordax.lock"))));

    DataFolderLock lock(dir.path());
    QCOMPARE(lock.tryLock(), DataFolderLock::Result::Locked);
}

void TestStorage::lockOfAnotherComputerIsAskedAbout()
{
    // The same folder used from another computer (a shared drive): the lock
    // file names that computer, whose processes this one cannot see.
    QTemporaryDir dir;
    QByteArray contents;
    {
        DataFolderLock mine(dir.path());
        QCOMPARE(mine.tryLock(), DataFolderLock::Result::Locked);
        contents = fileBytes(mine.lockFilePath());
    }
    QList<QByteArray> lines = contents.split('\n');
    QVERIFY(lines.size() > 3);
    lines[2] = "masik-gep";
    writeFile(dir.filePath(kx::storage::files::Lock), lines.join('\n'));
    const QDateTime since = QDateTime::currentDateTime().addSecs(-3 * 3600 - 60);
    QFile lockFile(dir.filePath(kx::storage::files::Lock));
    QVERIFY(lockFile.open(QIODevice::ReadWrite));
    QVERIFY(lockFile.setFileTime(since, QFileDevice::FileModificationTime));
    lockFile.close();

    DataFolderLock lock(dir.path());
    QCOMPARE(lock.tryLock(), DataFolderLock::Result::HeldElsewhere);
    QCOMPARE(lock.holderHost(), QStringLiteral("masik-gep"));
    const QString question = lockQuestion(lock.holderHost(), lock.lockedSince(), QDateTime::currentDateTime());
    QVERIFY2(question.contains(QStringLiteral("(masik-gep)")) && question.contains(QStringLiteral("3 órája")),
             qPrintable(question));
    // Not taken over, it is left as it was.
    QCOMPARE(fileBytes(dir.filePath(kx::storage::files::Lock)), lines.join('\n'));
    // On a folder nothing can be written to, nothing is asked: it opens for
    // viewing only, and the other computer's lock stays.
    {
        const FileSizeLimit full(0);
        QVERIFY(full.isSet());
        QCOMPARE(DataFolderLock(dir.path()).tryLock(), DataFolderLock::Result::CannotWrite);
    }
    QCOMPARE(fileBytes(dir.filePath(kx::storage::files::Lock)), lines.join('\n'));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{kx::storage::files::Lock});
    QVERIFY(lock.takeOver());
    QCOMPARE(DataFolderLock(dir.path()).tryLock(), DataFolderLock::Result::HeldHere);
}

// One reader for whole files: the records in order across its read pieces, never
// the partial tail; a missing file is made empty only when the caller says so.
void TestStorage::wholeFileReaderAndMissingFiles()
{
    QTemporaryDir dir;
    const QString made = dir.filePath(QStringLiteral("made.dat"));
    const QString left = dir.filePath(QStringLiteral("left.dat"));
    QVERIFY(readAll<AlkatrRekord>(made).isEmpty());
    QVERIFY(QFile::exists(made));
    QVERIFY(readAll<AlkatrRekord>(left, MissingFile::Leave).isEmpty());
    QVERIFY(!QFile::exists(left));
    // With the folder missing as well, the reader still returns an empty list.
    QVERIFY(readAll<AlkatrRekord>(dir.filePath(QStringLiteral("nofolder/x.dat")), MissingFile::Leave).isEmpty());

    // More records than one piece holds, and a partial one after them.
    const int count = 8192 + 3;
    {
        QFile f(left);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The three bytes of "cut" are less than a record and must not come out as a fourth record
        // after the first 8192.
        QVERIFY(f.write(numberedFile(AlkatrRekord::Length, count) + "cut") > 0);
    }
    const QList<AlkatrRekord> all = readAll<AlkatrRekord>(left, MissingFile::Leave);
    QCOMPARE(all.size(), count);
    QCOMPARE(all.first().encode(), numbered(AlkatrRekord::Length, 1));
    // List positions start at 0 and record numbers at 1, so position 8192 is record 8193, the
    // first one past 8192. A slip at the seam between two pieces would show here as a repeated or
    // missing record.
    QCOMPARE(all.at(8192).encode(), numbered(AlkatrRekord::Length, 8193));
    QCOMPARE(all.last().encode(), numbered(AlkatrRekord::Length, count));
}

void TestStorage::rangeReadsWholeRecordsOnly_data()
{
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("last");
    QTest::addColumn<int>("from"); // the first record read, 0: none
    QTest::addColumn<int>("to");
    QTest::newRow("inside") << qint64(2) << qint64(4) << 2 << 4;
    QTest::newRow("one") << qint64(3) << qint64(3) << 3 << 3;
    // Five records are there, so the range is shortened to 4..5.
    QTest::newRow("past the end") << qint64(4) << qint64(9) << 4 << 5;
    QTest::newRow("all") << qint64(1) << qint64(5) << 1 << 5;
    // A start below 1 is not shortened to the part that exists: the result is empty, although
    // records 1 to 3 are there.
    QTest::newRow("before record 1") << qint64(0) << qint64(3) << 0 << 0;
    QTest::newRow("beyond the last") << qint64(6) << qint64(8) << 0 << 0;
    QTest::newRow("backwards") << qint64(3) << qint64(2) << 0 << 0;
}

// A ranged read gives the bytes of the whole records in the range, never the
// partial tail after them.
void TestStorage::rangeReadsWholeRecordsOnly()
{
    QFETCH(qint64, first);
    QFETCH(qint64, last);
    QFETCH(int, from);
    QFETCH(int, to);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.dat"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Five records of 12 bytes and 4 more, 64 bytes in all; a range that runs past the end
        // must stop at byte 60.
        f.write(numberedFile(12, 5) + "tail");
    }
    QByteArray expected;
    // The test on "from" keeps the rows marked 0 empty; without it the loop would run once for i =
    // 0 and expect a record that does not exist.
    for (int i = from; from > 0 && i <= to; ++i)
        expected += numbered(12, i);
    const RecordFile file(path, 12);
    QCOMPARE(file.readRangeRaw(first, last), expected);
}

// set.dat: a missing file reads as the zero record; an update changes only what
// it is told to, keeping the rest of the record; a failed write says why.
void TestStorage::settingsReadAndUpdated()
{
    QTemporaryDir dir;
    const DataFolder folder(dir.path());
    const SetRekord none = readSettings(folder);
    QCOMPARE(none.UtolsoRendszam.trimmed(), QString());
    QCOMPARE(none.Riasztas, false);

    writeSettings(folder, true, QStringLiteral("ABC-123"));
    QVERIFY(updateSettings(folder, [](SetRekord &s) { s.Riasztas = false; }));
    const SetRekord after = readSettings(folder);
    QCOMPARE(after.Riasztas, false);
    QCOMPARE(after.UtolsoRendszam.trimmed(), QStringLiteral("ABC-123"));
    QCOMPARE(fileBytes(folder.file(kx::storage::files::Set)).size(), SetRekord::Length);

    // A folder in the file's place: read as zero, never written.
    QTemporaryDir other;
    const DataFolder odd(other.path());
    QVERIFY(QDir(other.path()).mkdir(kx::storage::files::Set));
    int openError = 0;
    QCOMPARE(readSettings(odd, &openError).Riasztas, false);
    QCOMPARE(openError, kx::storage::NotRegularFile);
    const WriteResult failed = updateSettings(odd, [](SetRekord &s) { s.Riasztas = true; });
    QVERIFY(failed.failed());
    QCOMPARE(failed.path(), odd.file(kx::storage::files::Set));
    QVERIFY(!failed.reason().isEmpty());
}

namespace {
// Appends one record of type R and reads it back through the folder; false
// unless it went, whole, into the file named 'name'.
template <class R> bool reachesFile(const DataFolder &folder, const QString &name)
{
    if (!appendRecord(folder, R()))
        return false;
    if (!writeRecord(folder, 2, R()))
        return false;
    return pathOf<R>(folder) == folder.file(name) && fileBytes(folder.file(name)).size() == 2 * R::Length
        && readAll<R>(folder).size() == 2 && openFile<R>(folder).recordLength() == R::Length;
}
} // namespace

// Each record type goes into its own file, in records of its own length.
void TestStorage::recordTypesReachTheirFiles()
{
    QTemporaryDir dir;
    const DataFolder folder(dir.path());
    QVERIFY(reachesFile<RendszRekord>(folder, kx::storage::files::Rendsz));
    QVERIFY(reachesFile<SetRekord>(folder, kx::storage::files::Set));
    QVERIFY(reachesFile<FigyelRekord>(folder, kx::storage::files::Figyel));
    QVERIFY(reachesFile<FigyDatumRekord>(folder, kx::storage::files::FigyDatum));
    QVERIFY(reachesFile<AlkatrRekord>(folder, kx::storage::files::Alkatr));
    QVERIFY(reachesFile<MegjegyzRekord>(folder, kx::storage::files::Megjegyz));
    QVERIFY(reachesFile<GumiRekord>(folder, kx::storage::files::Gumik));
    QVERIFY(reachesFile<SzervizRekord>(folder, kx::storage::files::Szerviz));

    // A failed write names its file and says why.
    QTemporaryDir other;
    const DataFolder odd(other.path());
    QVERIFY(QDir(other.path()).mkdir(kx::storage::files::Figyel));
    const WriteResult failed = appendRecord(odd, FigyelRekord());
    QVERIFY(failed.failed());
    QCOMPARE(failed.path(), odd.file(kx::storage::files::Figyel));
    QVERIFY(!failed.reason().isEmpty());
}

// Runs the tests with a QCoreApplication, so no display is needed. The generated .moc file has to
// be included after it because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestStorage)
#include "test_storage.moc"
