#include "print/listlayout.h"

#include "common/dates.h"
#include "common/format.h"

#include <QHash>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>

using namespace kx::common;

namespace kx::print {

namespace {

// Left edge and right end of every horizontal rule.
constexpr double RuleLeft = 9;
constexpr double RuleRight = 280;
constexpr double VerticalRules[] = {9, 29, 49, 69, 84, 99, 114, 189, 280};

constexpr double HeaderX = 10;
constexpr double HeaderY = 15;
constexpr double GridTop = 25;     // the rule above the headings
constexpr double HeadingY = 26;
constexpr double HeadingRule = 29; // the rule below the headings
constexpr double RowPitch = 4;
constexpr double TotalsX = 50;
// A cell keeps this far from the rule on its right.
constexpr double CellGap = 0.5;

struct Column {
    double x;
    const char *heading;
};
// Each cell starts one millimetre right of its column's left rule.
constexpr Column Columns[] = {
    {10, "Dátum"},    {30, "Km. óra"}, {50, "Tankolás"},  {70, "Olajcsere"},
    {85, "L. szűrő"}, {100, "Gyertya"}, {115, "Alkatrész"}, {190, "Megjegyzés"},
};

Line rule(double y)
{
    return Line{RuleLeft, y, RuleRight, y};
}

// The room of column c: from its text's left edge to just before the next rule.
double room(int c)
{
    return VerticalRules[c + 1] - Columns[c].x - CellGap;
}

// The headings of every page, made once.
const QString &heading(int c)
{
    static const QString headings[] = {
        QString::fromUtf8(Columns[0].heading), QString::fromUtf8(Columns[1].heading),
        QString::fromUtf8(Columns[2].heading), QString::fromUtf8(Columns[3].heading),
        QString::fromUtf8(Columns[4].heading), QString::fromUtf8(Columns[5].heading),
        QString::fromUtf8(Columns[6].heading), QString::fromUtf8(Columns[7].heading),
    };
    static_assert(std::size(headings) == std::size(Columns));
    return headings[c];
}

// A field of spaces only: most part and note fields are.
bool blankField(const QString &field)
{
    static const QString spaces(128, u' ');
    return field.size() <= spaces.size() && (field.isEmpty() || field.front() == u' ')
        && std::memcmp(field.constData(), spaces.constData(), size_t(field.size()) * sizeof(QChar)) == 0;
}

// The rules of a page that holds 'rowsOnPage' rows, in drawing order: the
// rule above the headings, the one below them, the nine verticals down to
// the grid's bottom, then the rule below each row.
void rulesOf(int rowsOnPage, PageSink &sink)
{
    sink.line(rule(GridTop));
    sink.line(rule(HeadingRule));
    const double bottom = GridTop + RowPitch * (rowsOnPage + 1);
    for (double x : VerticalRules)
        sink.line(Line{x, GridTop, x, bottom});
    double y = HeadingY;
    for (int k = 0; k < rowsOnPage; ++k) {
        y += RowPitch;
        sink.line(rule(y + 3));
    }
}

void header(const QString &text, PageSink &sink)
{
    sink.text(HeaderX, HeaderY, HeaderPointSize, false, text, RuleRight - HeaderX);
}

// Collects a page's pieces into a Page.
class Collector : public PageSink {
public:
    Page page;
    void line(const Line &line) override { page.lines.append(line); }
    void text(double x, double y, double pointSize, bool bold, const QString &text, double width) override
    {
        page.texts.append(Text{x, y, pointSize, bold, text, width});
    }
};

// The odometer cell's characters, as kmCell() gives them.
qsizetype kmChars(qint32 kmOra, char (&buf)[16])
{
    // A number is printed with a place for its sign and a space after it.
    char *at = buf;
    if (kmOra >= 0)
        *at++ = ' ';
    at = std::to_chars(at, buf + sizeof buf - 1, kmOra).ptr;
    *at++ = ' ';
    return at - buf;
}

} // namespace

QString dateCell(double datum, const Locale &loc)
{
    QString text;
    writeDateCell(text, datum, loc);
    return text;
}

void writeDateCell(QString &text, double datum, const Locale &loc)
{
    // The cell holds 10 characters and must keep the whole day. A closing full stop goes first
    // ("2013.03.15." -> "2013.03.15"); a text still too long loses its spaces before it is cut,
    // so "30 Nov 2013" prints as "30Nov2013" and not with its year cut to "201".
    writeShortDateText(text, dateFromValue(datum), loc);
    if (text.size() > 10 && text.endsWith(u'.'))
        text.chop(1);
    if (text.size() <= 10)
        return;
    text.remove(QChar(u' '));
    text.remove(QChar(0x00A0));
    text.truncate(10);
}

QString kmCell(qint32 kmOra)
{
    char buf[16];
    return QString::fromLatin1(buf, kmChars(kmOra, buf));
}

QString litreCell(Currency litres, const Locale &loc)
{
    // Padded on the left to nine characters, so that the litres stand roughly right-aligned.
    // "##.00": rounded to whole centilitres half away from zero, two decimals always, and no
    // digit before the point under one litre (",50"). An amount as fuel is bought is written
    // here directly; anything else (less than nothing, or beyond any tank) by the pattern.
    const qint64 raw = litres.raw();
    constexpr qint64 Direct = 1'000'000'000'000;
    if (raw < 0 || raw >= Direct) {
        const QString value = formatPattern(litres.toDouble(), u"##.00", loc);
        return value.size() < 9 ? QString(9 - value.size(), QChar(u' ')) + value : value;
    }
    const qint64 centilitres = (raw + Currency::Scale / 200) / (Currency::Scale / 100);
    char16_t text[24];
    char16_t *end = text + std::size(text);
    char16_t *at = end;
    qint64 rest = centilitres;
    for (int k = 0; k < 2; ++k, rest /= 10)
        *--at = char16_t(u'0' + rest % 10);
    *--at = loc.decimalSeparator.unicode();
    for (; rest > 0; rest /= 10)
        *--at = char16_t(u'0' + rest % 10);
    while (end - at < 9)
        *--at = u' ';
    return QString(reinterpret_cast<const QChar *>(at), end - at);
}

QString changeCell(bool changed)
{
    return changed ? QStringLiteral("   csere") : QStringLiteral(" ");
}

QStringList cells(const NapiadatRekord &r, const Locale &loc)
{
    return cellsOf(r, dateCell(r.Datum, loc), litreCell(r.TankoltLiter, loc));
}

QStringList cellsOf(const NapiadatRekord &r, const QString &dayText, const QString &litreText)
{
    return {dayText,                    kmCell(r.KmOra),           litreText,
            changeCell(r.Olajcsere),    changeCell(r.Szurocsere),  changeCell(r.Gyertyacsere),
            r.Alkatresz.trimmed(),      r.Megjegyzes.trimmed()};
}

QString kmTotalText(double km, const Locale &loc)
{
    return QStringLiteral("Kilométer összesen: ") + formatPattern(km, u"### ###", loc) + QStringLiteral(" km.");
}

QString litreTotalText(Currency litres, const Locale &loc)
{
    return QStringLiteral("Tankolás összesen:  ") + formatPattern(litres.toDouble(), u"### ###.00", loc)
        + QStringLiteral(" liter");
}

namespace {

LogRows logRowsOf(QList<Row> rows)
{
    LogRows out;
    out.log.reserve(rows.size());
    out.rows.reserve(rows.size());
    for (Row &row : rows) {
        out.rows.append(LogRows::Ref{row.kmOra, out.log.size()});
        out.log.append(std::move(row.record));
    }
    return out;
}

} // namespace

ListLayout::ListLayout(QList<Row> rows, QString header, double lineHeight, double pageHeight, const Locale &loc)
    : ListLayout(logRowsOf(std::move(rows)), std::move(header), lineHeight, pageHeight, loc)
{
}

ListLayout::ListLayout(LogRows rows, QString header, double lineHeight, double pageHeight, const Locale &loc)
    : m_rows(std::move(rows)), m_header(std::move(header)), m_lineHeight(lineHeight), m_loc(loc)
{
    // A row that points outside the log prints an empty record.
    for (LogRows::Ref &ref : m_rows.rows) {
        if (ref.record < 0 || ref.record >= m_rows.log.size())
            ref.record = -1;
    }
    divide(pageHeight);
}

void ListLayout::divide(double pageHeight)
{
    const int n = int(m_rows.rows.size());
    // Room for the litre texts up to the most centilitres fuelled, when that is an ordinary amount.
    constexpr qint64 MostCentilitres = 1 << 16;
    qint64 centilitres = -1;
    for (qsizetype k = 0; k < n; ++k) {
        const qint64 raw = record(k).TankoltLiter.raw();
        m_litres += record(k).TankoltLiter;
        if (raw >= 0 && raw % 100 == 0 && raw / 100 < MostCentilitres)
            centilitres = std::max(centilitres, raw / 100);
    }
    m_litresByCentilitre.resize(centilitres + 1);
    m_pages = std::max(1, (n + RowsPerPage - 1) / RowsPerPage);
    // The headings end their line; each row ends one line below its top.
    const int onLastPage = n - (m_pages - 1) * RowsPerPage;
    double flowY = (n > 0 ? HeadingY + RowPitch * onLastPage : HeadingY) + m_lineHeight;
    // One empty line, then the two totals in bold, wherever the last row left the flow.
    flowY += m_lineHeight;
    if (flowY + 2 * m_lineHeight > pageHeight) {
        // Below the printable area they would be lost: both go onto a page of
        // their own, under its header line, where a first row would stand.
        m_totalsApart = true;
        ++m_pages;
        flowY = HeadingY + RowPitch;
    }
    m_totalsY = flowY;
}

const NapiadatRekord &ListLayout::record(qsizetype row) const
{
    static const NapiadatRekord none;
    const qsizetype at = m_rows.rows.at(row).record;
    return at < 0 ? none : m_rows.log.at(at);
}

Page ListLayout::page(int i) const
{
    Collector collector;
    visit(i, collector);
    return std::move(collector.page);
}

void ListLayout::visit(int i, PageSink &sink) const
{
    if (i < 0 || i >= m_pages)
        return;
    const int n = int(m_rows.rows.size());
    if (m_totalsApart && i == m_pages - 1) {
        header(m_header, sink);
    } else {
        const int first = i * RowsPerPage;
        const int last = std::min(n, first + RowsPerPage);
        rulesOf(last - first, sink);
        header(m_header, sink);
        for (int c = 0; c < int(std::size(Columns)); ++c)
            sink.text(Columns[c].x, HeadingY, TablePointSize, false, heading(c), room(c));
        static const double rooms[] = {room(0), room(1), room(2), room(3), room(4), room(5), room(6), room(7)};
        // Entries of one day follow each other: their day's text is made once.
        // The day's and the odometer's texts are written over from row to row.
        double lastDatum = 0;
        bool dayMade = false;
        QString day;
        QString km;
        km.reserve(16);
        double y = HeadingY;
        for (int k = first; k < last; ++k) {
            y += RowPitch;
            const NapiadatRekord &r = record(k);
            if (!dayMade || r.Datum != lastDatum) {
                lastDatum = r.Datum;
                dayMade = true;
                writeDateCell(day, r.Datum, m_loc);
            }
            char buf[16];
            km.truncate(0);
            km.append(QLatin1StringView(buf, kmChars(r.KmOra, buf)));
            sink.text(Columns[0].x, y, TablePointSize, false, day, rooms[0]);
            sink.text(Columns[1].x, y, TablePointSize, false, km, rooms[1]);
            sink.text(Columns[2].x, y, TablePointSize, false, litreText(r.TankoltLiter), rooms[2]);
            sink.text(Columns[3].x, y, TablePointSize, false, changeCell(r.Olajcsere), rooms[3]);
            sink.text(Columns[4].x, y, TablePointSize, false, changeCell(r.Szurocsere), rooms[4]);
            sink.text(Columns[5].x, y, TablePointSize, false, changeCell(r.Gyertyacsere), rooms[5]);
            sink.text(Columns[6].x, y, TablePointSize, false, trimmed(r.Alkatresz), rooms[6]);
            sink.text(Columns[7].x, y, TablePointSize, false, trimmed(r.Megjegyzes), rooms[7]);
        }
    }
    if (i == m_pages - 1) {
        const double km = n > 0 ? m_rows.rows.first().kmOra - m_rows.rows.last().kmOra : 0;
        sink.text(TotalsX, m_totalsY, TablePointSize, true, kmTotalText(km, m_loc), 0);
        sink.text(TotalsX, m_totalsY + m_lineHeight, TablePointSize, true, litreTotalText(m_litres, m_loc), 0);
    }
}

const QString &ListLayout::litreText(Currency litres) const
{
    const qint64 raw = litres.raw();
    if (raw >= 0 && raw % 100 == 0 && raw / 100 < m_litresByCentilitre.size()) {
        QString &text = m_litresByCentilitre[raw / 100];
        if (text.isNull())
            text = litreCell(litres, m_loc);
        return text;
    }
    auto it = m_litreTexts.constFind(litres.raw());
    if (it == m_litreTexts.cend())
        it = m_litreTexts.insert(litres.raw(), litreCell(litres, m_loc));
    return *it;
}

const QString &ListLayout::trimmed(const QString &field) const
{
    static const QString none;
    // The log shares one string among its blank fields of a width: it is
    // looked at once, the others are known by being the same string.
    if (!field.isEmpty() && field.constData() == m_blank && field.size() == m_blankSize)
        return none;
    if (blankField(field)) {
        m_blank = field.constData();
        m_blankSize = field.size();
        return none;
    }
    auto it = m_trimmed.constFind(field);
    if (it == m_trimmed.cend())
        it = m_trimmed.insert(field, field.trimmed());
    return *it;
}

QList<Page> layoutList(const QList<Row> &rows, const QString &header, double lineHeight, double pageHeight,
                       const Locale &loc)
{
    const ListLayout layout(rows, header, lineHeight, pageHeight, loc);
    QList<Page> pages;
    pages.reserve(layout.pageCount());
    for (int i = 0; i < layout.pageCount(); ++i)
        pages.append(layout.page(i));
    return pages;
}

} // namespace kx::print
