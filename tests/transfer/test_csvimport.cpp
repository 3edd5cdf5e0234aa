// The CSV export and import without windows: the reader, the files of other
// programs, the merge into a log and its writing.

#include "common/dates.h"
#include "main/entry.h"
#include "storage/faults.h"
#include "filehelpers.h"
#include "transfer/csv.h"
#include "transfer/csvexport.h"
#include "transfer/csvimport.h"
#include "transfer/importlog.h"

#include <QDir>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <zip.h>

using namespace kx::storage;

using kx::transfer::csvimport::Format;

namespace {

// Passed to parse as the current day, so the results don't depend on the clock. The "future" row
// of badRows is dated 2026-01-11, one day past it; moving this date means moving that row too.
const QDate Today(2026, 1, 10);

// SAMPLES_DIR is joined to the "/" at compile time, so the build has to define it as a string
// literal.
QByteArray sample(const QString &name)
{
    return fileBytes(QStringLiteral(SAMPLES_DIR "/") + name);
}

// A log record with the price per litre worked out from the other two: 23596 for 40 litres gives
// 589.9. Fogyasztas stays at its default, so a test that needs it either goes through save() or
// sets it by hand.
NapiadatRekord fill(const QDate &day, qint32 km, double litres, qint32 cost, bool full = true)
{
    NapiadatRekord r;
    r.Datum = kx::common::toDateValue(day);
    r.KmOra = km;
    r.TankoltLiter = *kx::common::Currency::fromDouble(litres);
    r.TankoltKtg = cost;
    // Zero litres stands for an entry without fuel; the price stays zero then, as there is nothing
    // to divide by.
    r.FtPerLiter = litres != 0 ? *kx::common::Currency::fromDouble(cost / litres) : kx::common::Currency();
    r.Teletank = full;
    return r;
}

// Appends as a save does: the consumption by the save's walk over the log so far.
void save(QList<NapiadatRekord> &log, NapiadatRekord r)
{
    // The walk asks for entries by a number that starts at 1, hence n - 1. It has to run before
    // the append: log.size() and the callback must cover just the entries before r.
    r.Fogyasztas = kx::main::entry::consumptionWalk(log.size(), [&log](qint64 n) { return log.at(n - 1); }, r.TankoltLiter, r.KmOra).consumption;
    log.append(r);
}

// One read row as parse would hand it over, for tests that call plan() without a file. The line
// number is not filled in.
kx::transfer::csvimport::Entry incoming(const NapiadatRekord &r, bool missed = false)
{
    kx::transfer::csvimport::Entry e;
    e.rec = r;
    e.missed = missed;
    return e;
}

// The day in the form the export writes, so that a test can compare it with plain text such as
// "2024-03-09".
QString day(const NapiadatRekord &r)
{
    return kx::transfer::csvexport::dayText(r.Datum);
}

QByteArray ownFile(const QStringList &rows)
{
    QString text = kx::transfer::csvexport::fuelLogHeader().join(u';') + QStringLiteral("\r\n");
    for (const QString &r : rows)
        text += r + QStringLiteral("\r\n");
    return text.toUtf8();
}

// Fourteen cells, as many as the header has. The figures agree with each other (40 litres at 589,9
// make 23596), so whatever badRows reports comes from the other row.
const QString GoodRow = QStringLiteral("1000;2024-03-02;1;40;23596;0;589,9;0;0;0;;0;jó;0");

} // namespace

// Each private slot is a test of its own. A slot with a twin named ..._data runs once for each row
// added there and picks up the columns by name with QFETCH, so a column's name and type must be
// the same in both. The tests go from the reader (split, readAmount, decode) over parse() to the
// merge by plan() and the saving by write().
class TestCsvImport : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after m_dir, so that it is also destroyed before the directory it was built on.
    std::unique_ptr<DataFolder> m_folder;

private slots:
    // Runs before each test and each data row, so what one of them writes is never there for the
    // next.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_folder = std::make_unique<DataFolder>(m_dir->path());
    }
    void cleanup()
    {
        // The folder object goes first; resetting m_dir then deletes the directory with all that
        // the test has written.
        m_folder.reset();
        m_dir.reset();
    }

    // The reader: quotes, separators and line breaks inside fields, the
    // malformed header cells of phone apps, every kind of line end.
    void split_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<QStringList>>("rows");
        // The line on which each row starts, counted from 1. It is not the row's number: a quoted
        // field may run over several lines.
        QTest::addColumn<QList<int>>("lines");
        // Doubled quotes inside a quoted field stand for one quote, and the line end after the
        // last row does not open another, empty row.
        QTest::newRow("quoted separator and quote") << QStringLiteral("a;\"b;c \"\"d\"\"\";e\r\n")
                                                    << QList<QStringList>{{"a", "b;c \"d\"", "e"}} << QList<int>{1};
        QTest::newRow("line break inside") << QStringLiteral("\"x\r\ny\";1\r\nz;2")
                                           << QList<QStringList>{{"x\r\ny", "1"}, {"z", "2"}} << QList<int>{1, 3};
        // What follows the closing quote is added to the cell as it stands: "Filled" and then a
        // blank and 2 become Filled 2.
        QTest::newRow("text after closing quote") << QStringLiteral("\"Filled\" 2;\"ok\"\n")
                                                  << QList<QStringList>{{"Filled 2", "ok"}} << QList<int>{1};
        // A lone CR ends a line too, and empty cells are kept at the end of a row as well as at
        // its start. Were they dropped, the columns after them would shift or the count would be
        // short.
        QTest::newRow("unquoted empties, CR ends") << QStringLiteral("1;;\r;3")
                                                   << QList<QStringList>{{"1", "", ""}, {"", "3"}} << QList<int>{1, 2};
        QTest::newRow("blank line kept") << QStringLiteral("a\n\nb\n") << QList<QStringList>{{"a"}, {""}, {"b"}}
                                         << QList<int>{1, 2, 3};
    }
    void split()
    {
        QFETCH(QString, text);
        QFETCH(QList<QStringList>, rows);
        QFETCH(QList<int>, lines);
        const std::optional<QList<kx::transfer::csv::Row>> got = kx::transfer::csv::split(text, u';');
        // The result is an optional and is dereferenced in the loop below, so a failed split has
        // to end the test here.
        QVERIFY(got);
        QList<QStringList> cells;
        QList<int> starts;
        for (const kx::transfer::csv::Row &r : *got) {
            cells.append(r.cells);
            starts.append(r.line);
        }
        QCOMPARE(cells, rows);
        QCOMPARE(starts, lines);
    }

    void readAmount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decimal");
        // Strict reading takes digits and the given decimal sign; lenient reading also drops
        // grouping signs, blanks and currency marks around them.
        QTest::addColumn<bool>("lenient");
        // The amount in ten-thousandths, so 36,125 is 361250. As a real amount -1 would be
        // -0.0001, which no row here uses, so it is free to mean "no value".
        QTest::addColumn<qint64>("raw"); // -1: not a number
        QTest::newRow("comma") << "36,125" << "," << false << qint64(361250);
        QTest::newRow("point") << "612.9" << "." << false << qint64(6129000);
        QTest::newRow("float odometer") << "153340.0" << "." << false << qint64(1533400000);
        // Four decimals are kept and the rest is rounded, not cut: 1,23456 is 12345.6
        // ten-thousandths and becomes 12346.
        QTest::newRow("fifth decimal rounds") << "1,23456" << "," << false << qint64(12346);
        QTest::newRow("negative") << "-2,5" << "," << false << qint64(-25000);
        QTest::newRow("point where comma is wanted") << "612.9" << "," << false << qint64(-1);
        // The same text read both ways: with a point as decimal sign the comma makes it no number
        // at all when strict, and 95280 when lenient. Taking the comma for a decimal sign would
        // give 95.28, a thousandth of it.
        QTest::newRow("grouped strictly") << "95,280" << "." << false << qint64(-1);
        QTest::newRow("grouped leniently") << "95,280" << "." << true << qint64(952800000);
        QTest::newRow("currency format") << "$38,500.00" << "." << true << qint64(385000000);
        QTest::newRow("forint with spaces") << "1 200 Ft" << "," << true << qint64(12000000);
        QTest::newRow("text") << "sok" << "," << true << qint64(-1);
        // An empty cell is no number, not zero; the caller has to decide what a blank means.
        QTest::newRow("empty") << "" << "," << false << qint64(-1);
    }
    void readAmount()
    {
        QFETCH(QString, text);
        QFETCH(QString, decimal);
        QFETCH(bool, lenient);
        QFETCH(qint64, raw);
        QCOMPARE(kx::transfer::csvimport::readAmount(text, decimal.at(0), lenient).value_or(-1), raw);
    }

    // A byte-order mark, valid UTF-8, or else the code page of Hungarian Windows.
    void decode()
    {
        // The byte F5 can't occur in UTF-8, so the text fails as UTF-8 and the code page is used.
        const QByteArray cp1250("\xF5\xFB\xC1\xE9;1");
        kx::transfer::csv::Decoded d = kx::transfer::csv::decode(cp1250);
        QCOMPARE(d.encoding, kx::transfer::csv::Encoding::Windows1250);
        QCOMPARE(d.text, QStringLiteral("őűÁé;1"));
        // The mark decides the encoding and is not part of the text; left in, it would stick to
        // the first header cell.
        d = kx::transfer::csv::decode(QByteArray("\xEF\xBB\xBF") + QStringLiteral("őű").toUtf8());
        QCOMPARE(d.encoding, kx::transfer::csv::Encoding::Utf8);
        QCOMPARE(d.text, QStringLiteral("őű"));
        // The two bytes of é are also two legal characters in Windows-1250. That the result is
        // UTF-8 shows that validity as UTF-8 is tested before the code page gets its turn.
        d = kx::transfer::csv::decode(QStringLiteral("é").toUtf8());
        QCOMPARE(d.encoding, kx::transfer::csv::Encoding::Utf8);
        QCOMPARE(d.text, QStringLiteral("é"));
    }

    // The export's own conventions, byte for byte, for the log, the service log and the tyres.
    void exportBytes()
    {
        NapiadatRekord r = fill(QDate(2024, 3, 2), 150000, 36.125, 21000);
        // 21000 / 36.125 is 581.31487…, so the four-decimal price is set outright and the expected
        // line does not rest on how fill() rounds.
        r.FtPerLiter = *kx::common::Currency::fromDouble(581.3149);
        r.Megjegyzes = QStringLiteral("Kártya; \"teli\" tank");
        r.Olajcsere = true;
        r.MegjKtg = 1500;
        r.Fogyasztas = *kx::common::Currency::fromDouble(6.5);
        const QByteArray bytes = kx::transfer::csvexport::fuelLog({r});
        // The mark is checked here and its three bytes are cut off before the text is split into
        // lines.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QStringList lines = QString::fromUtf8(bytes.sliced(3)).split(QStringLiteral("\r\n"));
        // Header, one record, and the empty piece after the last line end: the file must close
        // with CR LF.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0), kx::transfer::csvexport::fuelLogHeader().join(u';'));
        // Shows the rules at once: a decimal comma, no padding zeros (6,5), flags as 1 and 0, and
        // quotes only around a cell that needs them, with the quotes inside doubled.
        QCOMPARE(lines.at(1), QStringLiteral("150000;2024-03-02;1;36,125;21000;0;581,3149;1;0;0;;1500;\"Kártya; \"\"teli\"\" tank\";6,5"));
        QCOMPARE(lines.at(2), QString());

        SzervizRekord job;
        // The blanks at the end must not reach the file: the expected line starts with ABC-123 and
        // the separator.
        job.Rendszam = QStringLiteral("ABC-123   ");
        job.Datum = kx::common::toDateValue(QDate(2024, 5, 15));
        job.Megnevezes = QStringLiteral("Olajcsere");
        job.Alkatresz = QStringLiteral("olaj;szűrő");
        job.Koltseg = 28400;
        job.KmOra = 46900;
        // value(1) gives an empty text if the line isn't there, so a short export shows as a
        // failed comparison and not as a crash.
        QCOMPARE(QString::fromUtf8(kx::transfer::csvexport::serviceLog({job}).sliced(3)).split(QStringLiteral("\r\n")).value(1),
                 QStringLiteral("ABC-123;2024-05-15;Olajcsere;\"olaj;szűrő\";28400;46900"));
        GumiRekord tyre;
        tyre.Rendszam = QStringLiteral("ABC-123");
        tyre.KmFelszerelKor = 1000;
        tyre.Evszak = 2;
        // Quotes alone are enough for the cell to be quoted; there is no separator in it.
        tyre.Tipus = QStringLiteral("Téli \"X\"");
        tyre.Meret = QStringLiteral("195/65 R15");
        tyre.MaxKm = 40000;
        tyre.FentVan = 1;
        tyre.AzotaFutottKm = 1234;
        QCOMPARE(QString::fromUtf8(kx::transfer::csvexport::tyres({tyre}).sliced(3)).split(QStringLiteral("\r\n")).value(1),
                 QStringLiteral("ABC-123;1000;2;\"Téli \"\"X\"\"\";195/65 R15;40000;1;1234"));
    }

    // Export, then import into a new, empty vehicle: the very same log bytes,
    // the consumption of a modified entry included.
    void roundTrip()
    {
        QList<NapiadatRekord> log;
        save(log, fill(QDate(2024, 1, 5), 10000, 40, 23596));
        save(log, fill(QDate(2024, 1, 20), 10600, 36.125, 21100));
        // Same day as the entry before it and not a full tank. The order of the two must survive
        // the merge, or the bytes compared at the end differ.
        NapiadatRekord partial = fill(QDate(2024, 1, 20), 10700, 12.3456, 7400, false);
        partial.Alkatresz = QStringLiteral("Ablaktörlő; első");
        partial.AlkatreszKtg = 4500;
        partial.Gyertyacsere = true;
        save(log, partial);
        // An entry without fuel: a cost and a note, with zero litres and so a zero price.
        NapiadatRekord note = fill(QDate(2024, 2, 1), 11200, 0, 0, false);
        note.Megjegyzes = QStringLiteral("Parkolás \"belváros\", 1,5 óra");
        note.MegjKtg = 1200;
        save(log, note);
        NapiadatRekord modified = fill(QDate(2024, 2, 3), 11300, 41.5, 25000);
        modified.Szurocsere = true;
        modified.Olajcsere = true;
        save(log, modified);
        // A figure that does not come from the walk. The import has to take it from the file's
        // consumption column; working it out again would lose it and the logs would differ.
        log.last().Fogyasztas = *kx::common::Currency::fromDouble(9.99); // as a modify stores it
        writeVehicles(*m_folder, {"AAA-111"});
        writeVehicleLog(*m_folder, "AAA-111", log);
        const QByteArray original = fileBytes(*m_folder->vehicleFile("AAA-111", kx::storage::files::Napiadat));

        const kx::transfer::csvimport::Parsed parsed = kx::transfer::csvimport::parse(kx::transfer::csvexport::fuelLog(log), {}, Today);
        QCOMPARE(parsed.format, Format::Own);
        QVERIFY(parsed.problems.isEmpty());
        // Planned against an empty log, so nothing can be skipped as already present and no
        // earlier entry changes a consumption.
        const kx::transfer::importlog::Plan plan = kx::transfer::importlog::plan({}, parsed.entries);
        // The flag asks for a new vehicle and 45 is its tank size, as the checks on the vehicle
        // list below show. A caller that does not want the error text may pass nullptr.
        QVERIFY(kx::transfer::importlog::write(*m_folder, {"BBB-222", true, 45}, plan, nullptr));
        QCOMPARE(fileBytes(*m_folder->vehicleFile("BBB-222", kx::storage::files::Napiadat)), original);
        const auto vehicles = readAll<RendszRekord>(m_folder->file(kx::storage::files::Rendsz));
        // The new vehicle is added after the one already listed; its log alone would not be
        // enough.
        QCOMPARE(vehicles.size(), 2);
        QCOMPARE(vehicles.last().Rendszam.trimmed(), "BBB-222");
        QCOMPARE(vehicles.last().TankMeret, 45);
        // The log is written under a temporary name first, and that name must be gone once the
        // write has succeeded.
        QVERIFY(!QFile::exists(*m_folder->vehicleFile("BBB-222", kx::storage::files::NapiadatTemp)));
    }

    // Every sample file: its layout recognised and its rows read to the expected entries.
    void samples_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("jobs");
        QTest::addColumn<bool>("refused");
        // The first entry in file order: day, km, litres, total, price per litre, full, note.
        QTest::addColumn<QStringList>("first");
        QTest::newRow("fuelio") << "fuelio-sample.csv" << int(Format::Fuelio) << 10 << 0 << false
                                << QStringList{"2024-06-28", "153340", "41,25", "25282", "612,9", "1", "Példaváros - Teszt Benzinkút"};
        QTest::newRow("drivvo") << "drivvo-sample.csv" << int(Format::Drivvo) << 8 << 1 << false
                                << QStringList{"2024-06-30", "48210", "40,12", "24590", "612,9", "1", "Példaváros Teszt Kút"};
        QTest::newRow("fuelly") << "fuelly-web-sample.csv" << int(Format::Fuelly) << 6 << 0 << false
                                << QStringList{"2024-03-02", "150000", "40", "23596", "589,9", "1", "Teszt"};
        QTest::newRow("lubelogger fuel") << "lubelogger-gas-sample.csv" << int(Format::LubeLoggerFuel) << 6 << 0 << false
                                         << QStringList{"2024-03-02", "150000", "40", "23596", "589,9", "1", ""};
        QTest::newRow("lubelogger service") << "lubelogger-service-sample.csv" << int(Format::LubeLoggerService) << 0 << 3
                                            << false << QStringList();
        // The layout is still recognised when the file is refused, so format and refusal are
        // checked apart from each other.
        QTest::newRow("acar in gallons and miles") << "acar-sample.csv" << int(Format::ACar) << 0 << 0 << true << QStringList();
        // An unknown table is refused only for want of a column mapping; mappedSpreadsheet reads
        // this same file with one.
        QTest::newRow("spreadsheet, unmapped") << "export-hu-excel-sample.csv" << int(Format::Generic) << 0 << 0 << true
                                               << QStringList();
    }
    void samples()
    {
        QFETCH(QString, file);
        QFETCH(int, format);
        QFETCH(int, entries);
        QFETCH(int, jobs);
        QFETCH(bool, refused);
        QFETCH(QStringList, first);
        const kx::transfer::csvimport::Parsed p = kx::transfer::csvimport::parse(sample(file), {}, Today);
        QCOMPARE(int(p.format), format);
        // The reason for a refusal doubles as the flag: an empty text means the file was accepted.
        QCOMPARE(p.refused.isEmpty(), !refused);
        QCOMPARE(p.entries.size(), entries);
        QCOMPARE(p.jobs.size(), jobs);
        // value(0) and not first(), since the message may be put together even when the list is
        // empty.
        QVERIFY2(p.problems.isEmpty(), qPrintable(p.problems.value(0).why));
        // Files without entries leave this column empty; first() on their empty list would not be
        // allowed.
        if (!first.isEmpty()) {
            const NapiadatRekord &r = p.entries.first().rec;
            // The extra parentheses keep the commas in the braces from being taken as separators
            // of the macro's arguments.
            QCOMPARE((QStringList{day(r), QString::number(r.KmOra), kx::transfer::csvexport::amountText(r.TankoltLiter),
                                  QString::number(r.TankoltKtg), kx::transfer::csvexport::amountText(r.FtPerLiter),
                                  r.Teletank ? "1" : "0", r.Megjegyzes.trimmed()}),
                     first);
        }
    }

    // The particular rows of the phone apps: partial and missed fill-ups, notes,
    // Fuelio's costs (not its reminders or refunds), Drivvo's grouped service visit.
    void sampleDetails()
    {
        // The positions below are those of the rows in the file, which starts with the newest
        // fill-up; plan() is what puts them in order of date.
        const kx::transfer::csvimport::Parsed fuelio = kx::transfer::csvimport::parse(sample("fuelio-sample.csv"), {}, Today);
        QCOMPARE(fuelio.tankSize, 50);
        QCOMPARE(fuelio.vehicleName, "TST-001");
        QCOMPARE(fuelio.entries.at(1).rec.Megjegyzes.trimmed(), "Nyaralás előtt, \"teli\" tank");
        QVERIFY(fuelio.entries.at(3).missed);
        QVERIFY(!fuelio.entries.at(5).rec.Teletank);
        // A cost becomes a log entry without fuel: the amount goes into MegjKtg, and its title and
        // text are joined into the note.
        QCOMPARE(fuelio.entries.at(8).rec.MegjKtg, 38500);
        QCOMPARE(fuelio.entries.at(8).rec.Megjegyzes.trimmed(), "Olajcsere: Olaj, szűrő, munkadíj");
        QCOMPARE(fuelio.entries.at(9).rec.MegjKtg, 61200);
        QCOMPARE(fuelio.entries.at(9).rec.TankoltLiter, kx::common::Currency());

        // Oldest first, the missed one without consumption, the one after the partial fill over both.
        const kx::transfer::importlog::Plan plan = kx::transfer::importlog::plan({}, fuelio.entries);
        // Two lists filled side by side, so that position n in one belongs to position n in the
        // other: 4 is the entry at 151290 and 6 the one at 151700.
        QStringList order, consumption;
        for (const NapiadatRekord &r : plan.log) {
            order.append(QString::number(r.KmOra));
            consumption.append(kx::transfer::csvexport::amountText(r.Fogyasztas));
        }
        QCOMPARE(order, (QStringList{"150000", "150000", "150610", "151030", "151290", "151400", "151700", "152180",
                                     "152700", "153340"}));
        QCOMPARE(consumption.at(4), "5,51");
        QCOMPARE(consumption.at(6), "0");

        const kx::transfer::csvimport::Parsed drivvo = kx::transfer::csvimport::parse(sample("drivvo-sample.csv"), {}, Today);
        QVERIFY(!drivvo.entries.at(2).rec.Teletank);
        QCOMPARE(drivvo.entries.at(1).rec.Megjegyzes.trimmed(), "Autópálya, kb. 90%");
        QCOMPARE(drivvo.entries.at(6).rec.MegjKtg, 61200);
        const SzervizRekord job = drivvo.jobs.first().job;
        QCOMPARE(job.Koltseg, 28400);
        QCOMPARE(job.KmOra, 46900);
        // The whole visit is one job: the names of the services, then the note after a dash, with
        // a single cost and odometer reading.
        QCOMPARE(job.Megnevezes.trimmed(), "Oil Change, Oil Filter, Man-hours – 2 óra");

        const kx::transfer::csvimport::Parsed fuelly = kx::transfer::csvimport::parse(sample("fuelly-web-sample.csv"), {}, Today);
        QVERIFY(!fuelly.entries.at(2).rec.Teletank);
        QVERIFY(fuelly.entries.at(4).missed);
        QCOMPARE(fuelly.entries.at(3).rec.Megjegyzes.trimmed(), "kártya, \"kedvezmény\"");

        const kx::transfer::csvimport::Parsed service = kx::transfer::csvimport::parse(sample("lubelogger-service-sample.csv"), {}, Today);
        QCOMPARE(service.jobs.at(1).job.Koltseg, 38500);
        QCOMPARE(service.jobs.at(1).job.Megnevezes.trimmed(), "Oil and filter change");
        QCOMPARE(kx::transfer::csvexport::dayText(service.jobs.at(1).job.Datum), "2024-04-20");
    }

    // A spreadsheet's own table through the column mapping, as UTF-8 with a
    // mark and as Windows-1250 without one: the same entries.
    void mappedSpreadsheet_data()
    {
        // Only the encoding differs between the two runs; the checks on the entries are shared, so
        // both have to give the same result.
        QTest::addColumn<bool>("windows1250");
        QTest::newRow("utf-8") << false;
        QTest::newRow("windows-1250") << true;
    }
    void mappedSpreadsheet()
    {
        QFETCH(bool, windows1250);
        QByteArray bytes = sample("export-hu-excel-sample.csv");
        if (windows1250) {
            // Windows-1250 is not one of the encodings built into QStringEncoder; finding it by
            // name takes a Qt with ICU.
            QStringEncoder enc("windows-1250");
            // The mark is cut off before the text is encoded again, so nothing in the bytes names
            // the encoding and the reader has to find it out.
            bytes = enc.encode(QString::fromUtf8(bytes.sliced(3)));
        }
        // Each member holds the header text of the column to read from. Several of them have
        // accents, so they match only if the header was decoded with the right encoding.
        kx::transfer::csvimport::Mapping m;
        m.date = QStringLiteral("Dátum");
        m.odometer = QStringLiteral("Kilométeróra (km)");
        m.litres = QStringLiteral("Mennyiség (l)");
        m.total = QStringLiteral("Összeg (Ft)");
        m.pricePerLitre = QStringLiteral("Egységár (Ft/l)");
        m.full = QStringLiteral("Tele tank");
        m.missed = QStringLiteral("Előző tankolás kimaradt");
        m.note = QStringLiteral("Megjegyzés");
        const kx::transfer::csvimport::Parsed p = kx::transfer::csvimport::parse(bytes, m, Today);
        QCOMPARE(p.encoding, windows1250 ? kx::transfer::csv::Encoding::Windows1250 : kx::transfer::csv::Encoding::Utf8);
        QVERIFY2(p.refused.isEmpty(), qPrintable(p.refused));
        QVERIFY(p.problems.isEmpty());
        QCOMPARE(p.entries.size(), 8);
        QCOMPARE(p.entries.at(3).rec.Megjegyzes.trimmed(), "Kártyás fizetés; kedvezmény 1,5%");
        QCOMPARE(p.entries.at(7).rec.Megjegyzes.trimmed(), "Többsoros megjegyzés");
        QCOMPARE(kx::transfer::csvexport::amountText(p.entries.at(1).rec.FtPerLiter), "594,9");
        QVERIFY(!p.entries.at(2).rec.Teletank);
        QVERIFY(p.entries.at(4).missed);
    }

    // Rows that cannot go into a log are listed with their line and why; the good ones still come.
    void badRows_data()
    {
        // Each row differs from a good one in one respect, so the reason found can only be about
        // that. The second column is a part of the expected message, not all of it.
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("why");
        QTest::newRow("future") << "1100;2026-01-11;1;40;23596;0;589,9;0;0;0;;0;x;0" << "jövőben";
        QTest::newRow("before 1900") << "1100;1899-12-31;1;40;23596;0;589,9;0;0;0;;0;x;0" << "1900 előtti";
        // Well formed, but February 2024 has 29 days; the date has to be checked against the
        // calendar and not just against its pattern.
        QTest::newRow("bad date") << "1100;2024-02-30;1;40;23596;0;589,9;0;0;0;;0;x;0" << "dátum nem olvasható";
        QTest::newRow("negative litres") << "1100;2024-03-05;1;-40;23596;0;589,9;0;0;0;;0;x;0" << "negatív mennyiség";
        QTest::newRow("negative cost") << "1100;2024-03-05;1;40;-5;0;589,9;0;0;0;;0;x;0" << "negatív költség";
        QTest::newRow("absurd litres") << "1100;2024-03-05;1;40000;23596;0;589,9;0;0;0;;0;x;0" << "képtelen mennyiség";
        QTest::newRow("absurd odometer") << "99999999;2024-03-05;1;40;23596;0;589,9;0;0;0;;0;x;0" << "képtelen km";
        // One cell short of the fourteen. The message gives the number found, 13 here and 15 in
        // the next row, and the row is not filled up or cut to fit.
        QTest::newRow("missing column") << "1100;2024-03-05;1;40;23596;0;589,9;0;0;0;;0;x" << "13 oszlop";
        QTest::newRow("extra column") << "1100;2024-03-05;1;40;23596;0;589,9;0;0;0;;0;x;0;9" << "15 oszlop";
        // Our own files use the decimal comma and are read strictly, so 40.5 is refused and not
        // taken for 405 or 40,5.
        QTest::newRow("point decimal") << "1100;2024-03-05;1;40.5;23596;0;589,9;0;0;0;;0;x;0" << "nem olvasható";
    }
    // Saved again by Hungarian Excel: Windows-1250, no mark, its own short dates. Still our file.
    void resavedBySpreadsheet()
    {
        // ownFile() has no mark, so the whole text can be encoded again as it is. The ú of Kút
        // becomes the byte FA, which UTF-8 never uses, and that leads the reader to the code page.
        QStringEncoder enc("windows-1250");
        const QByteArray bytes = enc.encode(QString::fromUtf8(ownFile({"1000;2024.03.02.;1;40;23596;0;589,9;0;0;0;;0;Kút;0",
                                                                        "1500;2024. 03. 09.;1;30;17700;0;590;0;0;0;;0;;0"})));
        const kx::transfer::csvimport::Parsed p = kx::transfer::csvimport::parse(bytes, {}, Today);
        QCOMPARE(p.format, Format::Own);
        QCOMPARE(p.encoding, kx::transfer::csv::Encoding::Windows1250);
        QVERIFY(p.problems.isEmpty());
        QCOMPARE(p.entries.size(), 2);
        // Both short forms are understood, with and without blanks after the dots, and the dot at
        // the end does no harm.
        QCOMPARE(day(p.entries.at(1).rec), "2024-03-09");
        QCOMPARE(p.entries.at(0).rec.Megjegyzes.trimmed(), "Kút");
    }

    void badRows()
    {
        QFETCH(QString, row);
        QFETCH(QString, why);
        const kx::transfer::csvimport::Parsed p = kx::transfer::csvimport::parse(ownFile({GoodRow, row}), {}, Today);
        QCOMPARE(p.entries.size(), 1);
        // Lines are counted as in the file, header included: the good row is on 2 and the bad one
        // on 3. The good row coming first also shows that a problem further on does not undo it.
        QCOMPARE(p.entries.first().line, 2);
        QCOMPARE(p.problems.size(), 1);
        QCOMPARE(p.problems.first().line, 3);
        QVERIFY2(p.problems.first().why.contains(why), qPrintable(p.problems.first().why));
    }

    // Miles or gallons are refused as a whole, never half read.
    void otherUnits_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The changed cell is the first of the three zeros before the date format. If the sample
        // no longer has this text, replace() changes nothing, the file is accepted and the test
        // fails, so a stale pattern is noticed.
        QTest::newRow("fuelio in miles") << sample("fuelio-sample.csv").replace(",\"0\",\"0\",\"0\",\"yyyy", ",\"1\",\"0\",\"0\",\"yyyy");
        QTest::newRow("fuelly in gallons") << sample("fuelly-web-sample.csv").replace(" litres,", " gallons,");
        QTest::newRow("drivvo in miles") << sample("drivvo-sample.csv").replace("Odometer (km)", "Odometer (mi)");
    }
    void otherUnits()
    {
        QFETCH(QByteArray, bytes);
        const kx::transfer::csvimport::Parsed p = kx::transfer::csvimport::parse(bytes, {}, Today);
        // The same word is expected for the file in gallons: one message covers both units.
        QVERIFY(p.refused.contains(QStringLiteral("mérföld")));
        QVERIFY(p.entries.isEmpty());
        QVERIFY(p.jobs.isEmpty());
    }

    // Merging into a log: by date, existing entries first on the same day,
    // the already present ones skipped, the consumption worked out again only
    // where the entries before it changed, a cost without a reading at the one before it.
    void merge()
    {
        QList<NapiadatRekord> existing{fill(QDate(2024, 1, 1), 1000, 40, 24000), fill(QDate(2024, 1, 2), 1500, 30, 18000),
                                       fill(QDate(2024, 1, 5), 2500, 50, 30000)};
        // Neither figure is what the walk would give (30 litres over 500 km would be 6), so the
        // result shows which entries were left alone and which were worked out again.
        existing[1].Fogyasztas = *kx::common::Currency::fromDouble(7.77);
        existing[2].Fogyasztas = *kx::common::Currency::fromDouble(9.99);
        // Out of order on purpose: the result has to come from the dates and not from the order of
        // arrival.
        const QList<kx::transfer::csvimport::Entry> entries{
            incoming(fill(QDate(2024, 1, 5), 2600, 10, 6000, false)),
            incoming(fill(QDate(2024, 1, 3), 2000, 25, 15000)),
            incoming(fill(QDate(2024, 1, 2), 1500, 31, 18600)), // the same day and odometer as one there
            incoming(fill(QDate(2024, 1, 6), 3000, 20, 12000), true),
            incoming(fill(QDate(2024, 1, 4), 0, 0, 0, false)), // a cost without a reading
        };
        const kx::transfer::importlog::Plan plan = kx::transfer::importlog::plan(existing, entries);
        QCOMPARE(plan.skipped.size(), 1);
        // Day and odometer decide that an entry is already there. This one has 31 litres against
        // 30 and is skipped all the same; the existing entry stays as it was.
        QCOMPARE(plan.skipped.first().rec.KmOra, 1500);
        QStringList got;
        for (const NapiadatRekord &r : plan.log)
            got.append(QStringLiteral("%1 %2").arg(r.KmOra).arg(kx::transfer::csvexport::amountText(r.Fogyasztas)));
        // 1500 keeps 7,77, as nothing before it changed. 2000 gets 25 litres over 500 km, 5. The
        // cost takes over 2000 as its reading. 2500 now follows 2000 and not 1500: 50 litres over
        // 500 km give 10 in place of 9,99. 2600 comes after it on the same day, with 10 litres
        // over 100 km. 3000 was marked missed and gets 0.
        QCOMPARE(got, (QStringList{"1000 0", "1500 7,77", "2000 5", "2000 0", "2500 10", "2600 10", "3000 0"}));
    }

    // A failing disk at any step of the writing: nothing changes, nothing is left behind.
    void failingDisk_data()
    {
        QTest::addColumn<int>("op");
        // Which call of that kind fails, counted from 1.
        QTest::addColumn<int>("nth");
        QTest::newRow("first write") << int(kx::storage::faults::Op::Write) << 1;
        QTest::newRow("second write") << int(kx::storage::faults::Op::Write) << 2;
        QTest::newRow("flush") << int(kx::storage::faults::Op::Flush) << 1;
        // Here a rename has already gone through when the failure comes, so write() must put back
        // what it replaced and not merely drop its temporary files.
        QTest::newRow("second rename") << int(kx::storage::faults::Op::Rename) << 2;
        QTest::newRow("third rename") << int(kx::storage::faults::Op::Rename) << 3;
    }
    void failingDisk()
    {
        QFETCH(int, op);
        QFETCH(int, nth);
        writeVehicles(*m_folder, {"AAA-111"});
        writeVehicleLog(*m_folder, "AAA-111", {fill(QDate(2024, 1, 1), 1000, 40, 24000)});
        SzervizRekord old;
        old.Rendszam = QStringLiteral("AAA-111");
        old.Megnevezes = QStringLiteral("régi");
        {
            // In a block of its own, so that the file is closed before its bytes are read for the
            // comparison.
            RecordFile f(m_folder->file(kx::storage::files::Szerviz), SzervizRekord::Length);
            QVERIFY(f.append(old));
        }
        // Both files are kept as bytes before the write, as they must come back exactly, not just
        // with the same number of records.
        const QByteArray rendsz = fileBytes(m_folder->file(kx::storage::files::Rendsz));
        const QByteArray szerviz = fileBytes(m_folder->file(kx::storage::files::Szerviz));
        const kx::transfer::csvimport::Parsed p = kx::transfer::csvimport::parse(sample("drivvo-sample.csv"), {}, Today);
        // This sample has fill-ups as well as a service job, so the write concerns the log, the
        // service file and the vehicle list together.
        const kx::transfer::importlog::Plan plan = kx::transfer::importlog::plan({}, p.entries, p.jobs);
        QString error;
        {
            // Just the chosen call fails and the others go on. The block ends the scope before the
            // checks, so reading the files below is not affected by it.
            kx::storage::faults::Scope scope([op, nth](kx::storage::faults::Op o, int n) {
                return int(o) == op && n == nth ? kx::storage::faults::Outcome::FailAfterPart : kx::storage::faults::Outcome::Proceed;
            });
            QVERIFY(!kx::transfer::importlog::write(*m_folder, {"NEW-1", true, 40}, plan, &error));
        }
        QVERIFY(!error.isEmpty());
        QCOMPARE(fileBytes(m_folder->file(kx::storage::files::Rendsz)), rendsz);
        QCOMPARE(fileBytes(m_folder->file(kx::storage::files::Szerviz)), szerviz);
        // The folder made for the new vehicle has to go as well, or a vehicle that is not in the
        // list would leave a folder behind.
        QVERIFY(!QDir(*m_folder->vehicleFolder("NEW-1")).exists());
        QStringList left = QDir(m_folder->root()).entryList(QDir::Files);
        left.sort();
        // The list is exact, so a temporary or backup file left in the folder fails the test. The
        // expected order is that of the sorted file names, which goes by character code.
        QCOMPARE(left, (QStringList{kx::storage::files::Szerviz, kx::storage::files::Rendsz}));
    }

    // A link left at the temporary name is removed, never written through;
    // a log that is a link gets its target replaced and stays a link.
    void linksAreNotFollowed()
    {
        writeVehicles(*m_folder, {"AAA-111"});
        QVERIFY(m_folder->createVehicleFolder("AAA-111"));
        const QString outside = m_dir->filePath("outside.dat");
        const QString realLog = m_dir->filePath("real-napiadat.dat");
        // Creates the two empty targets; each file object is temporary and closes at the end of
        // its statement.
        QFile(outside).open(QIODevice::WriteOnly);
        QFile(realLog).open(QIODevice::WriteOnly);
        // The first argument is the target, the second the place of the link. Both links lie in
        // the vehicle's folder, which is why it is created first.
        QVERIFY(QFile::link(outside, *m_folder->vehicleFile("AAA-111", kx::storage::files::NapiadatTemp)));
        QVERIFY(QFile::link(realLog, *m_folder->vehicleFile("AAA-111", kx::storage::files::Napiadat)));
        const kx::transfer::importlog::Plan plan = kx::transfer::importlog::plan({}, {incoming(fill(QDate(2024, 1, 1), 1000, 40, 24000))});
        QString error;
        QVERIFY2(kx::transfer::importlog::write(*m_folder, {"AAA-111", false, 0}, plan, &error), qPrintable(error));
        // Still empty: the new log did not go through the link at the temporary name.
        QCOMPARE(fileBytes(outside), QByteArray());
        // The new content has arrived in the target. A rename straight onto the log's name would
        // have put a plain file in place of the link and left this one empty.
        QCOMPARE(fileBytes(realLog), bytesOf(plan.log));
        QVERIFY(QFileInfo(*m_folder->vehicleFile("AAA-111", kx::storage::files::Napiadat)).isSymLink());
    }

    // 100 000 lines: read with progress reports, and stopped when asked.
    void manyLines()
    {
        QStringList rows;
        rows.reserve(100000);
        // The odometer goes up by 10 with each row, from 1000 to 1000990, so no two rows share day
        // and reading although the day is the same throughout.
        for (int i = 0; i < 100000; ++i)
            rows.append(QStringLiteral("%1;2020-01-01;1;40;23596;0;589,9;0;0;0;;0;;0").arg(1000 + i * 10));
        const QByteArray bytes = ownFile(rows);
        QList<int> reports;
        // The callback gets the percentage and answers whether to go on.
        const kx::transfer::csvimport::Parsed p = kx::transfer::csvimport::parse(bytes, {}, Today, [&reports](int percent) {
            reports.append(percent);
            return true;
        });
        QCOMPARE(p.entries.size(), 100000);
        QVERIFY(reports.size() >= 10);
        // The percentage never goes back; the same value twice in a row would be allowed.
        QVERIFY(std::is_sorted(reports.begin(), reports.end()));
        // Says no at the first report of 30 or more. Stopping counts as a refusal with a reason,
        // and the rows read until then are not handed out, so a caller can't mistake them for the
        // whole file.
        const kx::transfer::csvimport::Parsed stopped = kx::transfer::csvimport::parse(bytes, {}, Today, [](int percent) { return percent < 30; });
        QVERIFY(!stopped.refused.isEmpty());
        QVERIFY(stopped.entries.isEmpty());
    }

    // Fuelio's cloud backup is read from inside its zip; a zip that is not one is refused.
    void fuelioZip()
    {
        const QString path = m_dir->filePath("vehicle-1-sync.csv.zip");
        const QByteArray csv = sample("fuelio-sample.csv");
        int err = 0;
        zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        QVERIFY(z);
        // The last argument 0 leaves the buffer with the caller. libzip reads it only in
        // zip_close, so csv has to live until then.
        zip_source_t *s = zip_source_buffer(z, csv.constData(), zip_uint64_t(csv.size()), 0);
        // Once added, the source belongs to the archive and must not be freed here.
        QVERIFY(zip_file_add(z, "vehicle-1-sync.csv", s, ZIP_FL_ENC_UTF_8) >= 0);
        // The file is written only at this point; reading it any earlier would find nothing.
        QCOMPARE(zip_close(z), 0);
        // parse() gets bytes and no file name, so the zip has to be recognised by its content.
        const kx::transfer::csvimport::Parsed p = kx::transfer::csvimport::parse(fileBytes(path), {}, Today);
        QCOMPARE(p.format, Format::Fuelio);
        QCOMPARE(p.entries.size(), 10);

        // It starts with the signature of a zip, so it is taken for one and fails on opening. The
        // message must speak of the zip; the bytes are not tried as CSV text instead.
        const kx::transfer::csvimport::Parsed bad = kx::transfer::csvimport::parse(QByteArray("PK\x03\x04 not really a zip"), {}, Today);
        QVERIFY(bad.refused.contains(QStringLiteral("zip")));
        QVERIFY(bad.entries.isEmpty());
    }
};

// The class is declared in this source file, so the moc output has to be included after it.
QTEST_MAIN(TestCsvImport)
#include "test_csvimport.moc"
