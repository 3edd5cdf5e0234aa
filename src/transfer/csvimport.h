#pragma once

// Reading fuel logs that other programs (and this one) wrote as CSV: our own
// export, the Fuelio export (also inside its cloud backup zip), the Drivvo
// export, the fuelly.com export, LubeLogger's exports, and any other table
// through a column mapping (with presets for aCar and LubeLogger). Numbers
// are read by the convention of the file's format, never the user's locale.
// Every row becomes a log record, a service job or a line that cannot be
// read with its reason. No widgets.

#include "storage/records.h"
#include "transfer/csv.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

namespace kx::transfer::csvimport {

enum class Format { Own, Fuelio, Drivvo, Fuelly, LubeLoggerFuel, LubeLoggerService, ACar, Generic };
QString formatName(Format f);

struct Entry {
    NapiadatRekord rec;
    int line = 0;
    QTime time;                    // the time of day when the file gives one: orders a day's entries
    bool keepsConsumption = false; // our own export carries the stored consumption
    bool missed = false;           // fill-ups before it were not logged: no consumption across the gap
};

struct Job {
    SzervizRekord job; // the plate is the target vehicle's, set when imported
    int line = 0;
};

struct Problem {
    int line = 0;
    QString why;
};

// How a table with a header line maps to the fields of an entry. A column is
// named by its header text (case and surrounding spaces do not count); an
// empty name means the file has no such column.
struct Mapping {
    QString date, odometer, litres, total, pricePerLitre, full, note, missed;
    bool fullMeansPartial = false; // the flag column says "partial" rather than "full"
    QString dateFormat = QStringLiteral("yyyy-MM-dd");
    QChar decimal = u',';
    QChar separator;               // none: guessed from the file
    kx::transfer::csv::Encoding encoding = kx::transfer::csv::Encoding::Auto;
};

enum class Preset { None, ACar, LubeLogger };
QString presetName(Preset p);
Mapping preset(Preset p);

struct Parsed {
    Format format = Format::Generic;
    kx::transfer::csv::Encoding encoding = kx::transfer::csv::Encoding::Utf8;
    QList<Entry> entries; // in file order
    QList<Job> jobs;
    QList<Problem> problems;
    QString refused;      // the whole file cannot be imported, and why
    bool needsMapping = false; // 'refused' only asks for the columns of a generic table
    QStringList columns;  // the header of a generic table, for the mapping form
    QString vehicleName;  // the vehicle the file names, when it names one
    qint16 tankSize = 0;  // its tank in litres, when the file gives it
};

// The CSV text of a file's bytes: a zip (Fuelio's cloud backup) gives the CSV
// inside it. nullopt with 'why' set when the zip cannot be read or holds none.
std::optional<QByteArray> csvBytes(const QByteArray &fileBytes, QString *why);

// Which layout the text is in; Generic when none is recognised.
Format recognise(const QString &text);

// Reads the bytes (a CSV file, or a zip holding one). A recognised layout is
// read by its own rules; any other with 'mapping'. 'today' is the last day an
// entry may carry. 'progress' may stop the reading (refused is then set).
Parsed parse(const QByteArray &fileBytes, const Mapping &mapping, const QDate &today,
             const kx::transfer::csv::Progress &progress = {});

// A decimal number as ten-thousandths: 'decimal' separates the fraction;
// with 'lenient', the other one of ',' and '.' groups thousands and currency
// signs around the number are dropped. Spaces never count.
std::optional<qint64> readAmount(QString text, QChar decimal, bool lenient = false);

} // namespace kx::transfer::csvimport
