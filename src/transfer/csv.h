#pragma once

// Reading and writing delimited text: the bytes of a file decoded by what
// they are (a byte-order mark, valid UTF-8, else Windows-1250), split into
// rows of cells leniently (quoted separators and line breaks inside fields,
// text after a closing quote, unquoted empties, LF, CR or CRLF), and fields
// quoted for writing. No widgets.

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kx::transfer::csv {

enum class Encoding { Auto, Utf8, Utf16, Windows1250 };

struct Decoded {
    QString text;
    Encoding encoding = Encoding::Utf8; // what was used
};

// Auto: a byte-order mark decides; else UTF-8 when the bytes are valid UTF-8;
// else Windows-1250, the code page Hungarian spreadsheets save in.
Decoded decode(const QByteArray &bytes, Encoding wanted = Encoding::Auto);

struct Row {
    int line = 0;      // the file line the row starts on, from 1
    QStringList cells;
    bool blank() const { return cells.size() == 1 && cells.first().trimmed().isEmpty(); }
};

// Called now and then with the share of the text read so far (0..100);
// returning false stops the reading.
using Progress = std::function<bool(int percent)>;

// Every row of the text; nullopt when 'progress' stopped it.
std::optional<QList<Row>> split(const QString &text, QChar separator, const Progress &progress = {});

// The separator of a text: of ';', ',' and TAB the one found most often
// outside quotes in its first line holding any of them (';' when none does).
QChar guessSeparator(const QString &text);

// A field as written into a file with 'separator': enclosed in quotes, inner
// quotes doubled, when it holds the separator, a quote, CR or LF.
QString quoted(const QString &field, QChar separator);

// One line of fields, without its line end.
QString line(const QStringList &fields, QChar separator);

} // namespace kx::transfer::csv
