/*
 * Turns file bytes into text, text into rows of cells, and fields back into delimited lines. A
 * reader calls decode, then guessSeparator when the separator is unknown, then split; a writer
 * calls line, which passes its fields through quoted. The functions share no state, but split
 * undoes the quoting that quoted applies, so the two have to change together.
 */
#include "transfer/csv.h"

#include "storage/codepage.h"

#include <QStringDecoder>

namespace kx::transfer::csv {

Decoded decode(const QByteArray &bytes, Encoding wanted)
{
    Decoded out;
    const bool utf8Bom = bytes.startsWith("\xEF\xBB\xBF");
    const bool utf16Bom = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    if (wanted == Encoding::Auto) {
        if (utf8Bom)
            wanted = Encoding::Utf8;
        else if (utf16Bom)
            wanted = Encoding::Utf16;
        else {
            // hasError tells something once decode has run, so the probe goes through the whole
            // input before the encoding is settled.
            QStringDecoder probe(QStringDecoder::Utf8);
            out.text = probe.decode(bytes);
            wanted = probe.hasError() ? Encoding::Windows1250 : Encoding::Utf8;
        }
    }
    out.encoding = wanted;
    switch (wanted) {
    case Encoding::Auto:
    case Encoding::Utf8:
        out.text = QStringDecoder(QStringDecoder::Utf8).decode(utf8Bom ? bytes.sliced(3) : bytes);
        break;
    case Encoding::Utf16: {
        const bool big = bytes.startsWith("\xFE\xFF");
        // Without a mark the bytes are taken as little-endian; a mark is cut off so that it does
        // not become part of the first cell.
        QStringDecoder d(big ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE);
        out.text = d.decode(utf16Bom ? bytes.sliced(2) : bytes);
        break;
    }
    case Encoding::Windows1250:
        out.text = kx::storage::decodeText(bytes);
        break;
    }
    return out;
}

std::optional<QList<Row>> split(const QString &text, QChar separator, const Progress &progress)
{
    QList<Row> rows;
    const qsizetype n = text.size();
    qsizetype i = 0;
    int line = 1;
    int nextReport = 0;
    while (i < n) {
        Row row;
        row.line = line;
        QString cell;
        bool inQuotes = false;
        bool endOfRow = false;
        while (i < n && !endOfRow) {
            const QChar c = text.at(i);
            if (inQuotes) {
                if (c == u'"') {
                    // A doubled quote stands for one: the field "a""b" in quotes gives a"b.
                    if (i + 1 < n && text.at(i + 1) == u'"') {
                        cell += u'"';
                        i += 2;
                        continue;
                    }
                    inQuotes = false;
                } else {
                    // A CRLF inside quotes counts as one line: its CR is passed over here and its
                    // LF is counted.
                    if (c == u'\n' || (c == u'\r' && !(i + 1 < n && text.at(i + 1) == u'\n')))
                        ++line;
                    cell += c;
                }
                ++i;
                continue;
            }
            if (c == separator) {
                row.cells.append(cell);
                cell.clear();
            } else if (c == u'\r' || c == u'\n') {
                if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                    ++i;
                ++line;
                endOfRow = true;
            } else if (c == u'"' && cell.trimmed().isEmpty()) {
                // An opening quote; spaces before it (", " separators) are not part of the field.
                cell.clear();
                inQuotes = true;
            } else {
                // Text after a closing quote, or a stray quote: kept as it is.
                cell += c;
            }
            ++i;
        }
        // The last cell has no separator after it, so it is added here: "a;" gives two cells and
        // an empty line gives one empty cell.
        row.cells.append(cell);
        rows.append(std::move(row));
        // Reports after the first row, then after every 2000 further rows.
        if (progress && rows.size() >= nextReport) {
            nextReport = rows.size() + 2000;
            if (!progress(int(i * 100 / n)))
                return std::nullopt;
        }
    }
    return rows;
}

QChar guessSeparator(const QString &text)
{
    // The first line with any of them: section titles of one cell come before the tables.
    int semicolons = 0, commas = 0, tabs = 0;
    bool inQuotes = false;
    for (const QChar c : text) {
        // A doubled quote flips the state twice and so leaves it as it was.
        if (c == u'"')
            inQuotes = !inQuotes;
        if (inQuotes)
            continue;
        if ((c == u'\n' || c == u'\r') && semicolons + commas + tabs > 0)
            break;
        semicolons += c == u';';
        commas += c == u',';
        tabs += c == u'\t';
    }
    // Ties favour the semicolon over the comma: "1,5;2,5;3" holds two of both and gives ';', so
    // decimal commas do not win.
    if (tabs > semicolons && tabs > commas)
        return u'\t';
    if (commas > semicolons)
        return u',';
    return u';';
}

QString quoted(const QString &field, QChar separator)
{
    if (!field.contains(separator) && !field.contains(u'"') && !field.contains(u'\r') && !field.contains(u'\n'))
        return field;
    QString out = field;
    // Inner quotes are doubled before the outer pair is added; the other way round would double
    // the enclosing quotes too.
    out.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

QString line(const QStringList &fields, QChar separator)
{
    QStringList out;
    out.reserve(fields.size());
    for (const QString &f : fields)
        out.append(quoted(f, separator));
    return out.join(separator);
}

} // namespace kx::transfer::csv
