/*
 * Reads fuel logs and service records from CSV files, plain or zipped, of several programs into
 * one Parsed result. parse drives it: csvBytes unpacks, csv::decode gives text, recognise picks
 * the format, csv::split makes rows, and one read function per layout walks them. Most fuel rows
 * become a Fill that Reader::add converts, completes and checks; readOwn and the service readers
 * build their records themselves. A bad row becomes a problem with its line number and reading
 * goes on, while a text in Parsed::refused makes parse drop the entries and jobs at the end.
 */
#include "transfer/csvimport.h"

#include "common/dates.h"
#include "transfer/csvexport.h"

#include <zip.h>

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace kx::transfer::csvimport {

namespace {

constexpr int NoteWidth = 50;
constexpr qint64 Scale = kx::common::Currency::Scale;
// These limits are in whole units. check multiplies those for litres and price by Scale, because
// the record holds these two in ten-thousandths; odometer and costs are compared as whole numbers.
constexpr qint64 MaxOdometer = 9'999'999;
constexpr qint64 MaxLitres = 2'000;
constexpr qint64 MaxPricePerLitre = 100'000;
constexpr qint64 MaxCost = 99'999'999;

// Put into Parsed::refused wherever a reader meets miles or gallons. The reader does not stop
// there, so problems in later rows are still gathered, but parse throws the entries away.
const QString UnitsRefused = QStringLiteral(
    "A fájl mérföldben vagy gallonban adja meg az adatokat. A program csak kilométert és litert kezel, "
    "ezért ez a fájl nem tölthető be.");

// A text as a note: line breaks as spaces, trimmed, cut to the field.
QString noteText(QString text)
{
    // CRLF goes first, so that it becomes one space and not two. The second trim removes a space
    // that the cut may have left at the end.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text.trimmed().left(NoteWidth).trimmed();
}

// Ten-thousandths rounded to whole units, halves away from zero.
qint64 wholeOf(qint64 raw)
{
    // Integer division drops the fraction, so half a unit is added first, and negative values are
    // mirrored to round the same way: 25000 (2.5) gives 3, 24999 gives 2 and -25000 gives -3.
    return raw >= 0 ? (raw + Scale / 2) / Scale : -((-raw + Scale / 2) / Scale);
}

// a * b / c in ten-thousandths, rounded, without overflowing 64 bits for the figures a fuel log holds.
qint64 mulDiv(qint64 a, qint64 b, qint64 c)
{
    if (c == 0)
        return 0;
    // The product of two scaled figures can pass 64 bits before the division brings it back, hence
    // the floating-point step. For 40 litres at 600.5: 400000 * 6005000 / 10000 = 240200000, which
    // is 24020 forints.
    const long double v = (long double)a * (long double)b / (long double)c;
    return qint64(std::llround(v));
}

QString key(const QString &header)
{
    // Both sides of a header comparison go through this, so "Date " and "DATE" are the same name.
    // Literals compared with a key must therefore be in lower case.
    return header.trimmed().toCaseFolded();
}

// The column of a header whose name is 'name' (case and spaces aside); -1 when none.
int columnOf(const QStringList &header, const QString &name)
{
    // A name left empty in a mapping means that there is no such column; without this test it
    // would match a column with an empty heading.
    if (name.trimmed().isEmpty())
        return -1;
    const QString wanted = key(name);
    for (int i = 0; i < header.size(); ++i) {
        if (key(header.at(i)) == wanted)
            return i;
    }
    return -1;
}

// The first column whose name starts with 'prefix'; -1 when none.
int columnStarting(const QStringList &header, const QString &prefix)
{
    // For headings that carry a unit after the name, such as "Price / ...". Unlike columnOf, an
    // empty prefix would match the first column, so callers have to pass some text.
    const QString wanted = key(prefix);
    for (int i = 0; i < header.size(); ++i) {
        if (key(header.at(i)).startsWith(wanted))
            return i;
    }
    return -1;
}

QString cell(const kx::transfer::csv::Row &row, int column)
{
    // A column that was not found (-1) or lies beyond the end of a short row reads as empty, so
    // callers can pass the result of columnOf without testing it.
    return column >= 0 && column < row.cells.size() ? row.cells.at(column).trimmed() : QString();
}

bool yes(const QString &text)
{
    // Words are compared after key, so they must be listed case-folded. Anything else, an empty
    // cell included, counts as no.
    static const QStringList words{QStringLiteral("1"),   QStringLiteral("true"), QStringLiteral("yes"),
                                   QStringLiteral("igen"), QStringLiteral("full"), QStringLiteral("si"),
                                   QStringLiteral("sí"),  QStringLiteral("sim"),  QStringLiteral("ja"),
                                   QStringLiteral("tak"), QStringLiteral("x"),    QStringLiteral("-1")};
    return words.contains(key(text));
}

// The time stays an invalid QTime when the text held a date alone.
struct When {
    QDate date;
    QTime time;
};

// A date, maybe followed by a time of day, in one of the formats.
std::optional<When> readWhen(const QString &text, const QStringList &formats)
{
    const QString t = text.trimmed();
    // The formats are tried in order and the first that fits the whole text wins, which settles
    // ambiguous dates: with "d/M/yyyy", "3/4/2024" is 3 April. Since no text may be left over,
    // "2024-05-01 07:30" fails as a bare date and is taken by the " HH:mm" variant.
    for (const QString &f : formats) {
        for (const QString &timePart : {QString(), QStringLiteral(" HH:mm"), QStringLiteral(" HH:mm:ss")}) {
            const QString pattern = f + timePart;
            if (timePart.isEmpty()) {
                const QDate d = QDate::fromString(t, f);
                if (d.isValid())
                    return When{d, QTime()};
            } else {
                const QDateTime dt = QDateTime::fromString(t, pattern);
                if (dt.isValid())
                    return When{dt.date(), dt.time()};
            }
        }
    }
    return std::nullopt;
}

// The checks every fuel-log entry passes, whatever file it came from.
std::optional<QString> check(const NapiadatRekord &r, const QDate &day, const QDate &today)
{
    // The first rule broken gives the message, so a row has one reason at most. The day is passed
    // beside the record, as the record holds it already converted to a number.
    if (day.year() < 1900)
        return QStringLiteral("a dátum 1900 előtti (%1)").arg(day.toString(QStringLiteral("yyyy-MM-dd")));
    if (day > today)
        return QStringLiteral("a dátum a jövőben van (%1)").arg(day.toString(QStringLiteral("yyyy-MM-dd")));
    if (r.KmOra < 0)
        return QStringLiteral("negatív km óra állás (%1)").arg(r.KmOra);
    if (r.KmOra > MaxOdometer)
        return QStringLiteral("képtelen km óra állás (%1)").arg(r.KmOra);
    if (r.TankoltLiter.raw() < 0)
        return QStringLiteral("negatív mennyiség");
    if (r.TankoltLiter.raw() > MaxLitres * Scale)
        return QStringLiteral("képtelen mennyiség (%1 liter)").arg(kx::transfer::csvexport::amountText(r.TankoltLiter));
    if (r.FtPerLiter.raw() < 0)
        return QStringLiteral("negatív egységár");
    if (r.FtPerLiter.raw() > MaxPricePerLitre * Scale)
        return QStringLiteral("képtelen egységár (%1 Ft/liter)").arg(kx::transfer::csvexport::amountText(r.FtPerLiter));
    // The cost fields are whole forints, so they are compared with MaxCost without Scale.
    for (const qint32 cost : {r.TankoltKtg, r.AlkatreszKtg, r.MegjKtg}) {
        if (cost < 0)
            return QStringLiteral("negatív költség (%1 Ft)").arg(cost);
        if (cost > MaxCost)
            return QStringLiteral("képtelen költség (%1 Ft)").arg(cost);
    }
    return std::nullopt;
}

// What one row of a foreign file gives; every number as read, in ten-thousandths.
struct Fill {
    // The line in the source file where the row starts; it goes into the entry or the problem, so
    // that a message can point to the place.
    int line = 0;
    QString dateText;
    QStringList dateFormats;
    // Still the text of the cells; Reader::add parses them. One left empty counts as 0, so a
    // reader sets just those its format has.
    QString odometer, litres, total, price, note, noteCost;
    bool full = false;
    bool missed = false;
    // How readAmount is to read the figures above. readMapped sets this and the next flag from the
    // mapping; the other readers that fill a Fill keep the decimal point and strict reading.
    QChar decimal = u'.';
    bool lenient = false;
};

// Collects the results of the readers of foreign formats. It writes straight into the Parsed it
// was given, which must outlive it, and it keeps no state between rows.
class Reader {
public:
    Reader(Parsed &out, const QDate &today) : m_out(out), m_today(today) {}

    void problem(int line, const QString &why) { m_out.problems.append({line, why}); }
    // For service rows, which have no fuel-log record: a default record is handed to check so that
    // the same date limits apply to them.
    std::optional<QString> checkDay(const QDate &day) const { return check(NapiadatRekord(), day, m_today); }

    // A fill-up or a note entry, or a problem.
    void add(const Fill &f)
    {
        const std::optional<When> when = readWhen(f.dateText, f.dateFormats);
        if (!when)
            return problem(f.line, QStringLiteral("a dátum nem olvasható („%1”)").arg(f.dateText));
        // Reports the unreadable figure itself, so the caller just leaves when it returns false.
        // An empty text is no error but 0.
        auto number = [&](const QString &text, const QString &what, qint64 *raw) -> bool {
            if (text.trimmed().isEmpty()) {
                *raw = 0;
                return true;
            }
            const std::optional<qint64> v = readAmount(text, f.decimal, f.lenient);
            if (!v) {
                problem(f.line, QStringLiteral("%1 nem szám („%2”)").arg(what, text));
                return false;
            }
            *raw = *v;
            return true;
        };
        qint64 km = 0, litres = 0, total = 0, price = 0, noteCost = 0;
        // The chain stops at the first figure that cannot be read, so a row with several bad ones
        // gives one problem.
        if (!number(f.odometer, QStringLiteral("a km óra állás"), &km)
            || !number(f.litres, QStringLiteral("a mennyiség"), &litres)
            || !number(f.total, QStringLiteral("az összeg"), &total)
            || !number(f.price, QStringLiteral("az egységár"), &price)
            || !number(f.noteCost, QStringLiteral("a költség"), &noteCost))
            return;
        // A total that is missing is worked out from the price, but one written as 0 is kept. The
        // test is on the text because both cases have the same number by now.
        if (f.total.trimmed().isEmpty() && price != 0)
            total = mulDiv(litres, price, Scale);
        // Comes after the total, which may just have been derived. With 40 litres for 24020
        // forints: 240200000 * 10000 / 400000 = 6005000, a price of 600.5. The test of litres
        // keeps a note entry from dividing by zero.
        if (price == 0 && litres != 0)
            price = mulDiv(total, Scale, litres);
        // Has to come before the casts to qint32 below: a larger number would be cut to some other
        // value, which could then pass the limits in check.
        const qint64 limit = std::numeric_limits<qint32>::max();
        const qint64 kmWhole = wholeOf(km), totalWhole = wholeOf(total), noteWhole = wholeOf(noteCost);
        if (std::abs(kmWhole) > limit || std::abs(totalWhole) > limit || std::abs(noteWhole) > limit)
            return problem(f.line, QStringLiteral("képtelenül nagy szám"));

        Entry e;
        e.line = f.line;
        e.time = when->time;
        e.missed = f.missed;
        NapiadatRekord &r = e.rec;
        r.KmOra = qint32(kmWhole);
        r.Datum = kx::common::toDateValue(when->date);
        r.TankoltLiter = kx::common::Currency::fromRaw(litres);
        r.TankoltKtg = qint32(totalWhole);
        r.FtPerLiter = kx::common::Currency::fromRaw(price);
        // An entry without litres is never a full tank, as when typed in.
        r.Teletank = f.full && litres != 0;
        r.MegjKtg = qint32(noteWhole);
        r.Megjegyzes = noteText(f.note);
        // The record is complete at this point and is checked as a whole; the row ends either as
        // an entry or as a problem, not as both.
        if (const std::optional<QString> bad = check(r, when->date, m_today))
            return problem(f.line, *bad);
        m_out.entries.append(e);
    }

private:
    Parsed &m_out;
    QDate m_today;
};

// A row of one cell: a section title or a blank line.
bool singleCell(const kx::transfer::csv::Row &row)
{
    return row.cells.size() == 1;
}

// --- our own export ---

void readOwn(const QList<kx::transfer::csv::Row> &rows, const QDate &today, Parsed &out)
{
    const int columns = int(kx::transfer::csvexport::fuelLogHeader().size());
    // Row 0 is the header that recognise has matched, so the data starts at 1. The column numbers
    // below are the positions in fuelLogFields.
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const kx::transfer::csv::Row &row = rows.at(i);
        if (row.blank())
            continue;
        if (row.cells.size() != columns) {
            out.problems.append({row.line, QStringLiteral("%1 oszlop van benne, %2 kellene").arg(row.cells.size()).arg(columns)});
            continue;
        }
        // Our own files have a decimal comma and no grouping, so the strict form of readAmount is
        // used: "36,125" gives 361250, and an empty cell is an error here, not 0.
        auto amount = [&](int c, std::optional<qint64> *v) {
            *v = readAmount(row.cells.at(c).trimmed(), u',');
            return v->has_value();
        };
        // toInt also fails on a number beyond 32 bits, so no separate range test is needed before
        // check.
        auto whole = [&](int c, qint32 *v) {
            bool ok = false;
            *v = row.cells.at(c).trimmed().toInt(&ok);
            return ok;
        };
        // Stricter than yes: anything but 1 or 0 makes the row unreadable and does not pass for a
        // no.
        auto flag = [&](int c, bool *v) {
            const QString t = row.cells.at(c).trimmed();
            *v = t == u'1';
            return t == u'1' || t == u'0';
        };
        NapiadatRekord r;
        std::optional<qint64> litres, price, consumption;
        // A spreadsheet that saved the file again writes its own short date.
        QDate day;
        for (const QString &f : {QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy.MM.dd."), QStringLiteral("yyyy. MM. dd.")}) {
            if (!day.isValid())
                day = QDate::fromString(row.cells.at(1).trimmed(), f);
        }
        // Stops at the first cell that fails, so the three optionals may be unset; they are read
        // further down, after ok has been tested. Columns 10 and 12 are free text and cannot fail.
        const bool ok = whole(0, &r.KmOra) && day.isValid() && flag(2, &r.Teletank) && amount(3, &litres)
                        && whole(4, &r.TankoltKtg) && whole(5, &r.AlkatreszKtg) && amount(6, &price)
                        && flag(7, &r.Olajcsere) && flag(8, &r.Szurocsere) && flag(9, &r.Gyertyacsere)
                        && whole(11, &r.MegjKtg) && amount(13, &consumption);
        if (!ok) {
            // The day was parsed before the chain, so an unreadable date is named even when an
            // earlier column failed as well.
            out.problems.append({row.line, day.isValid() ? QStringLiteral("egy szám vagy jelző nem olvasható")
                                                         : QStringLiteral("a dátum nem olvasható („%1”)").arg(row.cells.at(1))});
            continue;
        }
        r.Datum = kx::common::toDateValue(day);
        r.TankoltLiter = kx::common::Currency::fromRaw(*litres);
        r.FtPerLiter = kx::common::Currency::fromRaw(*price);
        r.Fogyasztas = kx::common::Currency::fromRaw(*consumption);
        r.Alkatresz = noteText(row.cells.at(10));
        r.Megjegyzes = noteText(row.cells.at(12));
        if (const std::optional<QString> bad = check(r, day, today)) {
            out.problems.append({row.line, *bad});
            continue;
        }
        Entry e;
        e.rec = r;
        e.line = row.line;
        // Marks that the consumption came with the file. Of the readers here this is the one that
        // sets it, as the others take no consumption figure from their rows.
        e.keepsConsumption = true;
        out.entries.append(e);
    }
}

// --- Fuelio ---

QString markerName(const kx::transfer::csv::Row &row)
{
    // Gives the section name of a marker row, "Log" for "## Log", and an empty string for any
    // other row. A filled cell further on means data whose first cell happens to start with '#'. A
    // row of bare '#' signs gives an empty name too.
    QString first = row.cells.value(0).trimmed();
    if (!first.startsWith(u'#'))
        return QString();
    // Drivvo writes the marker alone on its line; Fuelio's may be padded with empty cells.
    for (qsizetype i = 1; i < row.cells.size(); ++i) {
        if (!row.cells.at(i).trimmed().isEmpty())
            return QString();
    }
    while (first.startsWith(u'#'))
        first.remove(0, 1);
    return first.trimmed();
}

void readFuelio(const QList<kx::transfer::csv::Row> &rows, Reader &reader, Parsed &out)
{
    // A marker starts a section and clears the header; the next row that is not blank becomes the
    // header, and rows after it are data until the next marker. Sections other than vehicle, log
    // and costs are passed over.
    QString section;
    QStringList header;
    QStringList dateFormats{QStringLiteral("yyyy-MM-dd")};
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const kx::transfer::csv::Row &row = rows.at(i);
        if (row.blank())
            continue;
        if (const QString name = markerName(row); !name.isEmpty()) {
            section = name.toCaseFolded();
            header.clear();
            continue;
        }
        if (header.isEmpty()) {
            header = row.cells;
            if (section == u"log") {
                const QString odo = key(header.value(1)), fuel = key(header.value(2));
                // The units stand in the headings of the log itself, so they are tested here as
                // well as in the vehicle section.
                if (odo.contains(QStringLiteral("(mi")) || fuel.contains(QStringLiteral("gallon")))
                    out.refused = UnitsRefused;
            }
            continue;
        }
        if (section == u"vehicle") {
            out.vehicleName = cell(row, columnOf(header, QStringLiteral("Name")));
            const QString plate = cell(row, columnOf(header, QStringLiteral("Plate")));
            // The plate, when there is one, takes the place of the name.
            if (!plate.isEmpty())
                out.vehicleName = plate;
            const QString dist = cell(row, columnOf(header, QStringLiteral("DistUnit")));
            const QString fuel = cell(row, columnOf(header, QStringLiteral("FuelUnit")));
            // A unit column that is absent or empty is accepted; a value other than 0 refuses the
            // file.
            if ((!dist.isEmpty() && dist != u'0') || (!fuel.isEmpty() && fuel != u'0'))
                out.refused = UnitsRefused;
            const QString pattern = cell(row, columnOf(header, QStringLiteral("ImportCSVDateFormat")));
            // The file's own pattern is tried before the default one. It applies to the rows read
            // after this point, so the vehicle section has to come before the log for it to count
            // there.
            if (!pattern.isEmpty() && pattern != dateFormats.first())
                dateFormats.prepend(pattern);
            // Rounded to whole litres, "47.5" to 48, and clamped so that it fits the qint16. A
            // capacity that cannot be read leaves tankSize untouched and is not reported.
            if (const std::optional<qint64> tank = readAmount(cell(row, columnOf(header, QStringLiteral("Tank1Capacity"))), u'.'))
                out.tankSize = qint16(std::clamp<qint64>(wholeOf(*tank), 0, 999));
        } else if (section == u"log") {
            // Log rows are read by position, up to column 10. Column 13, the price, may be
            // missing: cell then gives an empty text and Reader::add derives the price from the
            // total.
            if (row.cells.size() < 11) {
                reader.problem(row.line, QStringLiteral("%1 oszlop van benne, legalább 11 kellene").arg(row.cells.size()));
                continue;
            }
            Fill f;
            f.line = row.line;
            f.dateText = cell(row, 0);
            f.dateFormats = dateFormats;
            f.odometer = cell(row, 1);
            f.litres = cell(row, 2);
            f.full = cell(row, 3) == u'1';
            f.total = cell(row, 4);
            const QString notes = cell(row, 9);
            // Column 8 stands in when column 9 holds no note.
            f.note = notes.isEmpty() ? cell(row, 8) : notes;
            f.missed = cell(row, 10) == u'1';
            f.price = cell(row, 13);
            reader.add(f);
        } else if (section == u"costs") {
            const int title = columnOf(header, QStringLiteral("CostTitle")), date = columnOf(header, QStringLiteral("Date")),
                      odo = columnOf(header, QStringLiteral("Odo")), notes = columnOf(header, QStringLiteral("Notes")),
                      cost = columnOf(header, QStringLiteral("Cost")), templ = columnOf(header, QStringLiteral("isTemplate")),
                      income = columnOf(header, QStringLiteral("isIncome"));
            // Reminder templates and refunds are not money spent.
            if (cell(row, templ) == u'1' || cell(row, income) == u'1')
                continue;
            // Costs are found by column name, unlike the log. Litres, total and price stay empty
            // and so become 0; the amount goes to the note's cost, which makes this a note entry.
            Fill f;
            f.line = row.line;
            f.dateText = cell(row, date);
            f.dateFormats = dateFormats;
            f.odometer = cell(row, odo);
            f.noteCost = cell(row, cost);
            const QString text = cell(row, notes);
            // Title and notes are joined, as in "Parking: city centre"; noteText cuts the result
            // to its width later.
            f.note = text.isEmpty() ? cell(row, title) : cell(row, title) + QStringLiteral(": ") + text;
            reader.add(f);
        }
    }
}

// --- Drivvo ---

void readDrivvo(const QList<kx::transfer::csv::Row> &rows, Reader &reader, Parsed &out)
{
    // What the rows of the current section are, decided from its header row; a new marker sets it
    // back to None.
    enum class Kind { None, Refuel, Expense, Service } kind = Kind::None;
    QStringList header;
    bool inSection = false;
    // One service visit is a row per item, all with the same odometer and timestamp.
    struct Visit {
        Job job;
        // The date cell as written, time of day included, so that two visits on one day at the
        // same odometer stay apart.
        QString stamp;
        QStringList types, notes;
        // Summed in ten-thousandths and rounded once at the end: two items of 100.4 make 201,
        // where rounding them one by one would make 200.
        qint64 cost = 0;
    };
    QList<Visit> visits;
    const QStringList formats{QStringLiteral("yyyy-MM-dd"), QStringLiteral("d/M/yyyy")};
    for (const kx::transfer::csv::Row &row : rows) {
        if (row.blank())
            continue;
        // The second test catches a marker made of '#' signs alone, for which markerName gives an
        // empty string.
        if (!markerName(row).isEmpty() || (singleCell(row) && row.cells.first().trimmed().startsWith(u'#'))) {
            inSection = true;
            header.clear();
            kind = Kind::None;
            continue;
        }
        if (!inSection)
            continue;
        if (header.isEmpty()) {
            header = row.cells;
            // The headings tell the kind of section, not the marker's text; a header with neither
            // of the two columns is taken as expenses.
            if (columnStarting(header, QStringLiteral("Volume")) >= 0)
                kind = Kind::Refuel;
            else if (columnStarting(header, QStringLiteral("Type of service")) >= 0)
                kind = Kind::Service;
            else
                kind = Kind::Expense;
            const QString odo = key(header.value(0));
            if (odo.contains(QStringLiteral("(mi")) || columnStarting(header, QStringLiteral("Price / gal")) >= 0)
                out.refused = UnitsRefused;
            continue;
        }
        // When the names are not found, the first column is taken as the odometer and the second
        // as the date.
        const int odo = std::max(columnStarting(header, QStringLiteral("Odometer")), 0);
        const int date = columnOf(header, QStringLiteral("Date")) >= 0 ? columnOf(header, QStringLiteral("Date")) : 1;
        const int total = columnOf(header, QStringLiteral("Total cost"));
        const int notes = columnOf(header, QStringLiteral("Notes"));
        if (row.cells.size() < header.size()) {
            reader.problem(row.line, QStringLiteral("%1 oszlop van benne, %2 kellene").arg(row.cells.size()).arg(header.size()));
            continue;
        }
        if (kind == Kind::Refuel) {
            Fill f;
            f.line = row.line;
            f.dateText = cell(row, date);
            f.dateFormats = formats;
            f.odometer = cell(row, odo);
            // Searched by its beginning, because the heading goes on with the unit.
            f.price = cell(row, columnStarting(header, QStringLiteral("Price /")));
            f.total = cell(row, total);
            f.litres = cell(row, columnOf(header, QStringLiteral("Volume")));
            f.full = yes(cell(row, columnOf(header, QStringLiteral("Filled tank completely"))));
            const QString text = cell(row, notes);
            f.note = text.isEmpty() ? cell(row, columnOf(header, QStringLiteral("Gas station"))) : text;
            reader.add(f);
        } else if (kind == Kind::Expense) {
            Fill f;
            f.line = row.line;
            f.dateText = cell(row, date);
            f.dateFormats = formats;
            f.odometer = cell(row, odo);
            f.noteCost = cell(row, total);
            const QString text = cell(row, notes);
            f.note = text.isEmpty() ? cell(row, columnOf(header, QStringLiteral("Type of expense"))) : text;
            reader.add(f);
        } else {
            // Service rows do not pass through Reader::add, so an empty odometer or cost is an
            // error here and not 0.
            const std::optional<When> when = readWhen(cell(row, date), formats);
            const std::optional<qint64> km = readAmount(cell(row, odo), u'.');
            const std::optional<qint64> cost = readAmount(cell(row, total), u'.');
            if (!when || !km || !cost) {
                reader.problem(row.line, QStringLiteral("a dátum, a km óra állás vagy az összeg nem olvasható"));
                continue;
            }
            if (const std::optional<QString> bad = reader.checkDay(when->date)) {
                reader.problem(row.line, *bad);
                continue;
            }
            // Tested before the casts to qint32 that follow, which rely on both figures being
            // within their limits.
            if (*cost < 0 || wholeOf(*cost) > MaxCost || *km < 0 || wholeOf(*km) > MaxOdometer) {
                reader.problem(row.line, QStringLiteral("negatív vagy képtelen összeg vagy km óra állás"));
                continue;
            }
            const QString stamp = cell(row, date);
            const qint32 reading = qint32(wholeOf(*km));
            // Rows belong to one visit when the rounded odometer and the text of the date are both
            // the same; they need not follow each other in the file.
            auto same = [&](const Visit &v) { return v.job.job.KmOra == reading && v.stamp == stamp; };
            auto found = std::find_if(visits.begin(), visits.end(), same);
            // The first row of a visit gives its line number, date and odometer; later ones add
            // their type, notes and cost.
            if (found == visits.end()) {
                Visit v;
                v.job.line = row.line;
                v.job.job.Datum = kx::common::toDateValue(when->date);
                v.job.job.KmOra = reading;
                v.stamp = stamp;
                visits.append(v);
                // Taken anew, as append may have moved the list's storage and found pointed to the
                // old end.
                found = visits.end() - 1;
            }
            Visit *visit = &*found;
            visit->types.append(cell(row, columnOf(header, QStringLiteral("Type of service"))));
            if (const QString text = cell(row, notes); !text.isEmpty())
                visit->notes.append(text);
            visit->cost += *cost;
        }
    }
    // Jobs are made after the last row, since any row can still add to an earlier visit.
    for (Visit &v : visits) {
        QString text = v.types.join(QStringLiteral(", "));
        if (!v.notes.isEmpty())
            text += QStringLiteral(" – ") + v.notes.join(QStringLiteral("; "));
        // Types come first, then the notes after a dash, as in "Oil, Filter – note 1; note 2", so
        // the cut at 80 characters falls on the notes first.
        v.job.job.Megnevezes = text.left(80);
        // The items passed the limit one by one, but their sum may exceed it, so it is clamped
        // before the cast.
        v.job.job.Koltseg = qint32(std::clamp<qint64>(wholeOf(v.cost), 0, MaxCost));
        out.jobs.append(v.job);
    }
}

// --- fuelly.com ---

void readFuelly(const QList<kx::transfer::csv::Row> &rows, Reader &reader, Parsed &out)
{
    // first() needs at least one row; parse has turned away an empty list before this is called.
    const QStringList header = rows.first().cells;
    for (const QString &name : header) {
        const QString k = key(name);
        if (k == u"mpg" || k == u"miles" || k == u"gallons")
            out.refused = UnitsRefused;
    }
    const int date = columnOf(header, QStringLiteral("fuelup_date")), odo = columnOf(header, QStringLiteral("odometer")),
              litres = columnOf(header, QStringLiteral("litres")), price = columnOf(header, QStringLiteral("price")),
              notes = columnOf(header, QStringLiteral("notes")), partial = columnOf(header, QStringLiteral("partial_fuelup")),
              missed = columnOf(header, QStringLiteral("missed_fuelup")), brand = columnOf(header, QStringLiteral("brand"));
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const kx::transfer::csv::Row &row = rows.at(i);
        if (row.blank())
            continue;
        if (row.cells.size() < header.size()) {
            reader.problem(row.line, QStringLiteral("%1 oszlop van benne, %2 kellene").arg(row.cells.size()).arg(header.size()));
            continue;
        }
        // No total is set, as the file is read for litres and price: Reader::add multiplies them.
        Fill f;
        f.line = row.line;
        f.dateText = cell(row, date);
        f.dateFormats = {QStringLiteral("yyyy-MM-dd")};
        f.odometer = cell(row, odo);
        f.litres = cell(row, litres);
        f.price = cell(row, price);
        // The column marks partial fill-ups, so the sense is reversed; when it is missing or
        // empty, the tank counts as full.
        f.full = cell(row, partial) != u'1';
        f.missed = cell(row, missed) == u'1';
        const QString text = cell(row, notes);
        f.note = text.isEmpty() ? cell(row, brand) : text;
        reader.add(f);
    }
}

// --- LubeLogger's service records ---

void readLubeLoggerService(const QList<kx::transfer::csv::Row> &rows, Reader &reader, Parsed &out)
{
    const QStringList header = rows.first().cells;
    const int date = columnOf(header, QStringLiteral("Date")), what = columnOf(header, QStringLiteral("Description")),
              cost = columnOf(header, QStringLiteral("Cost")), notes = columnOf(header, QStringLiteral("Notes")),
              odo = columnOf(header, QStringLiteral("Odometer"));
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const kx::transfer::csv::Row &row = rows.at(i);
        if (row.blank())
            continue;
        // Month first: "3/4/2024" is 4 March.
        const std::optional<When> when = readWhen(cell(row, date), {QStringLiteral("M/d/yyyy")});
        // Lenient, so that currency signs and grouping commas are accepted: "$38,500.00" gives
        // 385000000.
        const std::optional<qint64> km = readAmount(cell(row, odo), u'.', true);
        const std::optional<qint64> money = readAmount(cell(row, cost), u'.', true);
        // The cells were read before the width is tested; cell allows this by giving empty texts
        // for a short row.
        if (row.cells.size() < header.size() || !when || !km || !money) {
            reader.problem(row.line, QStringLiteral("a dátum, a km óra állás vagy az összeg nem olvasható"));
            continue;
        }
        if (const std::optional<QString> bad = reader.checkDay(when->date)) {
            reader.problem(row.line, *bad);
            continue;
        }
        if (*money < 0 || wholeOf(*money) > MaxCost || *km < 0 || wholeOf(*km) > MaxOdometer) {
            reader.problem(row.line, QStringLiteral("negatív vagy képtelen összeg vagy km óra állás"));
            continue;
        }
        Job j;
        j.line = row.line;
        j.job.Datum = kx::common::toDateValue(when->date);
        j.job.KmOra = qint32(wholeOf(*km));
        j.job.Koltseg = qint32(wholeOf(*money));
        j.job.Megnevezes = noteText(cell(row, what)).left(80);
        j.job.Alkatresz = cell(row, notes).left(80);
        out.jobs.append(j);
    }
}

// --- any table, through a mapping ---

void readMapped(const QList<kx::transfer::csv::Row> &rows, const Mapping &m, Reader &reader, Parsed &out)
{
    // The header: the first line naming the date column (aCar puts sections before it).
    qsizetype start = -1;
    // With no date column named yet, the first row that is not blank is taken as the header, so
    // that its names can be returned for choosing.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i).blank())
            continue;
        if (m.date.isEmpty() || columnOf(rows.at(i).cells, m.date) >= 0) {
            start = i;
            break;
        }
    }
    if (start < 0) {
        if (!rows.isEmpty())
            out.columns = rows.first().cells;
        out.refused = QStringLiteral("A fájlban nincs „%1” nevű oszlop. Adja meg, melyik oszlop mit tartalmaz.").arg(m.date);
        // Tells the caller that naming other columns may help, in contrast to a refusal for units.
        // The columns set above are what there is to choose from.
        out.needsMapping = true;
        return;
    }
    const QStringList header = rows.at(start).cells;
    for (const QString &c : header)
        out.columns.append(c.trimmed());
    if (m.date.isEmpty() || m.odometer.isEmpty()) {
        out.refused = QStringLiteral("Adja meg legalább a dátum és a km óra állás oszlopát.");
        out.needsMapping = true;
        return;
    }
    // Points at the names in m, which outlives the list. The column stays -1 for a name left
    // empty, and cell then reads it as an empty text.
    struct Wanted {
        const QString *name;
        int column = -1;
    };
    // The order matters: the loop over the rows picks the columns by index, 0 for the date up to 7
    // for the missed flag.
    QList<Wanted> wanted{{&m.date}, {&m.odometer}, {&m.litres}, {&m.total}, {&m.pricePerLitre}, {&m.full}, {&m.note}, {&m.missed}};
    int needed = 0;
    for (Wanted &w : wanted) {
        if (w.name->isEmpty())
            continue;
        w.column = columnOf(header, *w.name);
        if (w.column < 0) {
            out.refused = QStringLiteral("A fájlban nincs „%1” nevű oszlop.").arg(*w.name);
            out.needsMapping = true;
            return;
        }
        // The width a row must have is that of the last mapped column: with columns 0, 3 and 7 in
        // use it is 8. Shorter rows than the header pass as long as they reach that far.
        needed = std::max(needed, w.column + 1);
        const QString k = key(*w.name);
        if (k.contains(QStringLiteral("gallon")) || k.contains(QStringLiteral("(mi")) || k == u"miles")
            out.refused = UnitsRefused;
    }
    // Optional columns that give the unit row by row. When they are absent the cells read as empty
    // and refuse nothing.
    const int distUnit = columnOf(header, QStringLiteral("Distance Unit"));
    const int volumeUnit = columnOf(header, QStringLiteral("Volume Unit"));
    for (qsizetype i = start + 1; i < rows.size(); ++i) {
        const kx::transfer::csv::Row &row = rows.at(i);
        if (row.blank())
            continue;
        // A title alone on its line ends the table. A table with a single column is exempt,
        // because its data rows look the same.
        if (singleCell(row) && header.size() > 1)
            break; // the next section
        if (row.cells.size() < needed) {
            reader.problem(row.line, QStringLiteral("%1 oszlop van benne, legalább %2 kellene").arg(row.cells.size()).arg(needed));
            continue;
        }
        const QString dist = key(cell(row, distUnit)), volume = key(cell(row, volumeUnit));
        if (dist.startsWith(QStringLiteral("mi")) || volume.startsWith(QStringLiteral("gal")))
            out.refused = UnitsRefused;
        Fill f;
        f.line = row.line;
        f.dateText = cell(row, wanted[0].column);
        f.dateFormats = {m.dateFormat};
        f.odometer = cell(row, wanted[1].column);
        f.litres = cell(row, wanted[2].column);
        f.total = cell(row, wanted[3].column);
        f.price = cell(row, wanted[4].column);
        // Without a flag column every fill-up counts as full: the default chosen here is turned by
        // the next line into true in either sense. With fullMeansPartial, a "Yes" in the column
        // gives flag true and full false.
        const bool flag = wanted[5].column < 0 ? !m.fullMeansPartial : yes(cell(row, wanted[5].column));
        f.full = m.fullMeansPartial ? !flag : flag;
        f.note = cell(row, wanted[6].column);
        f.missed = yes(cell(row, wanted[7].column));
        f.decimal = m.decimal;
        // The figures may carry units or grouping, depending on the program that wrote the table,
        // so the lenient form is used.
        f.lenient = true;
        reader.add(f);
    }
}

bool isLubeLoggerFuel(const QStringList &h)
{
    return columnOf(h, QStringLiteral("FuelConsumed")) >= 0 && columnOf(h, QStringLiteral("IsFillToFull")) >= 0;
}

bool isLubeLoggerService(const QStringList &h)
{
    // Date has to be the first column; the other names may stand anywhere. The names are common
    // ones, so position and width narrow the match.
    return h.size() >= 5 && columnOf(h, QStringLiteral("Description")) >= 0 && columnOf(h, QStringLiteral("Odometer")) >= 0
           && columnOf(h, QStringLiteral("Cost")) >= 0 && columnOf(h, QStringLiteral("Date")) == 0;
}

QString firstLine(const QString &text)
{
    // A text with lone CR line ends comes back whole; recognise looks at the first row of the
    // split, so that does no harm.
    qsizetype end = text.indexOf(u'\n');
    QString line = text.left(end < 0 ? text.size() : end);
    if (line.endsWith(u'\r'))
        line.chop(1);
    return line;
}

} // namespace

QString formatName(Format f)
{
    // No default branch, so that the compiler can warn about a format added without a name; a
    // value outside the enum falls through to the empty string.
    switch (f) {
    case Format::Own: return QStringLiteral("a program saját exportja");
    case Format::Fuelio: return QStringLiteral("Fuelio");
    case Format::Drivvo: return QStringLiteral("Drivvo");
    case Format::Fuelly: return QStringLiteral("fuelly.com");
    case Format::LubeLoggerFuel: return QStringLiteral("LubeLogger (tankolások)");
    case Format::LubeLoggerService: return QStringLiteral("LubeLogger (szerviz)");
    case Format::ACar: return QStringLiteral("aCar");
    case Format::Generic: return QStringLiteral("általános CSV");
    }
    return QString();
}

QString presetName(Preset p)
{
    switch (p) {
    case Preset::None: return QStringLiteral("Nincs");
    case Preset::ACar: return QStringLiteral("aCar");
    case Preset::LubeLogger: return QStringLiteral("LubeLogger");
    }
    return QString();
}

Mapping preset(Preset p)
{
    // Preset::None returns the mapping as constructed, with no column filled in here.
    Mapping m;
    switch (p) {
    case Preset::None:
        break;
    case Preset::ACar:
        m.date = QStringLiteral("Date");
        m.odometer = QStringLiteral("Odometer Reading");
        m.litres = QStringLiteral("Volume");
        m.total = QStringLiteral("Total Cost");
        m.pricePerLitre = QStringLiteral("Price per Unit");
        m.full = QStringLiteral("Partial Fill-Up?");
        // The column named above says yes for a partial fill, so readMapped must turn it round.
        m.fullMeansPartial = true;
        m.missed = QStringLiteral("Previously Missed Fill-Ups?");
        m.note = QStringLiteral("Notes");
        m.dateFormat = QStringLiteral("M/d/yyyy");
        m.decimal = u'.';
        m.separator = u',';
        break;
    case Preset::LubeLogger:
        m.date = QStringLiteral("Date");
        m.odometer = QStringLiteral("Odometer");
        m.litres = QStringLiteral("FuelConsumed");
        m.total = QStringLiteral("Cost");
        // This column says yes for a full tank, so fullMeansPartial is left alone. No price column
        // is named either, which makes Reader::add derive the price from cost and litres.
        m.full = QStringLiteral("IsFillToFull");
        m.missed = QStringLiteral("MissedFuelUp");
        m.note = QStringLiteral("Notes");
        m.dateFormat = QStringLiteral("M/d/yyyy");
        m.decimal = u'.';
        m.separator = u',';
        break;
    }
    return m;
}

std::optional<qint64> readAmount(QString text, QChar decimal, bool lenient)
{
    // Plain, no-break and narrow no-break spaces are removed wherever they stand, as they serve as
    // grouping: "38 500,25" with a decimal comma gives 385002500.
    text.remove(u' ');
    text.remove(QChar(0x00A0));
    text.remove(QChar(0x202F));
    // The group sign is whichever of comma and point is not the decimal one. It is dropped in
    // lenient reading alone; otherwise "1,234.5" stops at the comma and is refused.
    const QChar group = decimal == u',' ? u'.' : u',';
    if (lenient) {
        // Currency signs and units around the number ("$38,500.00", "1 200 Ft").
        static const QRegularExpression around(QStringLiteral("^[^0-9+\\-.,]+|[^0-9.,]+$"));
        text.remove(around);
        text.remove(group);
    }
    if (text.isEmpty())
        return std::nullopt;
    bool negative = false;
    qsizetype i = 0;
    if (text.at(0) == u'-' || text.at(0) == u'+') {
        negative = text.at(0) == u'-';
        ++i;
    }
    qint64 whole = 0;
    int wholeDigits = 0;
    for (; i < text.size() && text.at(i).isDigit(); ++i, ++wholeDigits) {
        // Fourteen digits at most: below 10^14, times Scale, stays below 10^18 and fits 64 bits.
        // Leading zeros count too.
        if (wholeDigits >= 14)
            return std::nullopt;
        whole = whole * 10 + text.at(i).digitValue();
    }
    qint64 fraction = 0;
    int fractionDigits = 0;
    bool roundUp = false;
    if (i < text.size() && text.at(i) == decimal) {
        // Four decimals are kept, the fifth decides the rounding and the rest are passed over:
        // "1.23456" keeps 2345, rounds up and gives 12346.
        for (++i; i < text.size() && text.at(i).isDigit(); ++i, ++fractionDigits) {
            if (fractionDigits < 4)
                fraction = fraction * 10 + text.at(i).digitValue();
            else if (fractionDigits == 4)
                roundUp = text.at(i).digitValue() >= 5;
        }
        if (fractionDigits == 0 && wholeDigits == 0)
            return std::nullopt;
    }
    // Anything left over refuses the text, as does a lack of digits. "5." and ".5" are both
    // accepted.
    if (i != text.size() || (wholeDigits == 0 && fractionDigits == 0))
        return std::nullopt;
    // Brings a shorter fraction to four places: the 5 of "0.5" becomes 5000.
    for (int d = std::min(fractionDigits, 4); d < 4; ++d)
        fraction *= 10;
    // The rounding is added to the scaled sum, so it carries into the whole part: "0.99995" is
    // 9999 + 1 = 10000, which is 1. The sign comes last, so negative numbers round away from zero.
    const qint64 raw = whole * Scale + fraction + (roundUp ? 1 : 0);
    return negative ? -raw : raw;
}

std::optional<QByteArray> csvBytes(const QByteArray &fileBytes, QString *why)
{
    // The two signatures are those of a zip with entries and of an empty one. Other bytes are
    // returned as they are and why stays untouched; on failure it is written without a null test,
    // so it must point to a string.
    if (!fileBytes.startsWith("PK\x03\x04") && !fileBytes.startsWith("PK\x05\x06"))
        return fileBytes;
    zip_error_t error;
    zip_error_init(&error);
    // With 0 for the free flag, libzip reads from the caller's buffer and does not take it over,
    // so fileBytes must stay alive and unchanged until the archive is closed.
    zip_source_t *source = zip_source_buffer_create(fileBytes.constData(), zip_uint64_t(fileBytes.size()), 0, &error);
    zip_t *archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!archive) {
        // A successful open hands the source to the archive; after a failed one it still belongs
        // to this function and has to be freed here.
        if (source)
            zip_source_free(source);
        *why = QStringLiteral("A zip fájl nem olvasható: %1").arg(QString::fromUtf8(zip_error_strerror(&error)));
        zip_error_fini(&error);
        return std::nullopt;
    }
    zip_error_fini(&error);
    std::optional<QByteArray> out;
    const zip_int64_t n = zip_get_num_entries(archive, 0);
    // The first CSV that can be read ends the search, in the order of the archive; further ones
    // are not looked at.
    for (zip_int64_t i = 0; i < n && !out; ++i) {
        zip_stat_t st;
        // An entry whose size is not known is skipped, because the buffer below is allocated from
        // it.
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            continue;
        const QString name = QString::fromUtf8(st.name);
        // A link or a folder is no CSV; nothing bigger than a phone could export is read.
        if (!name.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) || st.size > 512u * 1024u * 1024u)
            continue;
        zip_file_t *f = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (!f)
            continue;
        QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t got = zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
        // A short or failed read leaves out unset, so the loop goes on to the next entry.
        if (got == zip_int64_t(st.size))
            out = bytes;
    }
    zip_close(archive);
    if (!out)
        *why = QStringLiteral("A zip fájlban nincs olvasható CSV fájl.");
    return out;
}

Format recognise(const QString &text)
{
    const QString first = firstLine(text);
    // Guessed from the whole text, because the first line may be a marker without any separator in
    // it.
    const QChar sep = kx::transfer::csv::guessSeparator(text);
    const std::optional<QList<kx::transfer::csv::Row>> head = kx::transfer::csv::split(first, sep);
    const QStringList cells = head && !head->isEmpty() ? head->first().cells : QStringList();
    QStringList trimmed;
    for (const QString &c : cells)
        trimmed.append(c.trimmed());
    // The list must match in full, names and order; one extra column makes it some other format.
    if (trimmed == kx::transfer::csvexport::fuelLogHeader())
        return Format::Own;
    const QString marker = trimmed.value(0);
    // Tested before the single '#' below, which these markers would match too. "## Log" and
    // "##Log" are taken here; a "##" followed by another word without a space goes to the next
    // test.
    if (marker.startsWith(QStringLiteral("## ")) || marker == u"##Vehicle" || marker == u"##Log")
        return Format::Fuelio;
    if (marker.startsWith(u'#'))
        return Format::Drivvo;
    if (columnOf(trimmed, QStringLiteral("fuelup_date")) >= 0 && columnOf(trimmed, QStringLiteral("car_name")) >= 0)
        return Format::Fuelly;
    if (isLubeLoggerFuel(trimmed))
        return Format::LubeLoggerFuel;
    if (isLubeLoggerService(trimmed))
        return Format::LubeLoggerService;
    // "Metadata" alone would be a weak sign, so the heading of the fill-up section is looked for
    // in the whole text as well.
    if (marker == u"Metadata" && text.contains(QStringLiteral("\nFill-Up Records")))
        return Format::ACar;
    return Format::Generic;
}

Parsed parse(const QByteArray &fileBytes, const Mapping &mapping, const QDate &today, const kx::transfer::csv::Progress &progress)
{
    Parsed out;
    QString why;
    const std::optional<QByteArray> bytes = csvBytes(fileBytes, &why);
    if (!bytes) {
        out.refused = why;
        return out;
    }
    const kx::transfer::csv::Decoded decoded = kx::transfer::csv::decode(*bytes, mapping.encoding);
    out.encoding = decoded.encoding;
    out.format = recognise(decoded.text);
    Mapping m = mapping;
    // For these two formats the preset replaces the caller's whole mapping. The caller's encoding
    // still counts, as it was used for decoding above.
    if (out.format == Format::ACar)
        m = preset(Preset::ACar);
    else if (out.format == Format::LubeLoggerFuel)
        m = preset(Preset::LubeLogger);
    QChar sep = m.separator;
    // The caller's separator is heeded for Format::Generic alone; a recognised format has it
    // guessed, even when the mapping names one.
    if (sep.isNull() || out.format != Format::Generic)
        sep = kx::transfer::csv::guessSeparator(decoded.text);
    const std::optional<QList<kx::transfer::csv::Row>> rows = kx::transfer::csv::split(decoded.text, sep, progress);
    // split returns nullopt when progress asked it to stop; nothing has been read into entries
    // yet.
    if (!rows) {
        out.refused = QStringLiteral("A beolvasás megszakadt.");
        return out;
    }
    // The read functions below rely on there being at least one row.
    if (rows->isEmpty()) {
        out.refused = QStringLiteral("A fájl üres.");
        return out;
    }
    Reader reader(out, today);
    switch (out.format) {
    case Format::Own: readOwn(*rows, today, out); break;
    case Format::Fuelio: readFuelio(*rows, reader, out); break;
    case Format::Drivvo: readDrivvo(*rows, reader, out); break;
    case Format::Fuelly: readFuelly(*rows, reader, out); break;
    case Format::LubeLoggerService: readLubeLoggerService(*rows, reader, out); break;
    case Format::LubeLoggerFuel:
    case Format::ACar:
    case Format::Generic: readMapped(*rows, m, reader, out); break;
    }
    // A refusal applies to the file as a whole, so rows read before or after it was found are
    // dropped. Problems, columns and the recognised format stay for the caller to show.
    if (!out.refused.isEmpty()) {
        out.entries.clear();
        out.jobs.clear();
    }
    return out;
}

} // namespace kx::transfer::csvimport
