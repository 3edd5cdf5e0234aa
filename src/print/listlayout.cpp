#include "print/listlayout.h"

#include "common/dates.h"
#include "common/format.h"

#include <QHash>

#include <algorithm>
#include <charconv>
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

Text headerText(const QString &header)
{
    return Text{HeaderX, HeaderY, HeaderPointSize, false, header, RuleRight - HeaderX};
}

// Header, headings and the grid of a new page that will hold 'rowsOnPage' rows.
Page startPage(const QString &header, int rowsOnPage)
{
    Page page;
    page.texts.reserve(1 + qsizetype(std::size(Columns)) * (rowsOnPage + 1) + 2);
    page.lines.reserve(2 + rowsOnPage + qsizetype(std::size(VerticalRules)));
    page.texts.append(headerText(header));
    page.lines.append(rule(GridTop));
    for (int c = 0; c < int(std::size(Columns)); ++c)
        page.texts.append(Text{Columns[c].x, HeadingY, TablePointSize, false, QString::fromUtf8(Columns[c].heading), room(c)});
    page.lines.append(rule(HeadingRule));
    const double bottom = GridTop + RowPitch * (rowsOnPage + 1);
    for (double x : VerticalRules)
        page.lines.append(Line{x, GridTop, x, bottom});
    return page;
}

} // namespace

QString dateCell(double datum, const Locale &loc)
{
    // The cell holds 10 characters and must keep the whole day. A closing full stop goes first
    // ("2013.03.15." -> "2013.03.15"); a text still too long loses its spaces before it is cut,
    // so "30 Nov 2013" prints as "30Nov2013" and not with its year cut to "201".
    QString text = shortDateText(dateFromValue(datum), loc);
    if (text.size() > 10 && text.endsWith(u'.'))
        text.chop(1);
    if (text.size() <= 10)
        return text;
    text.remove(QChar(u' '));
    text.remove(QChar(0x00A0));
    return text.left(10);
}

QString kmCell(qint32 kmOra)
{
    // A number is printed with a place for its sign and a space after it.
    char buf[16];
    char *at = buf;
    if (kmOra >= 0)
        *at++ = ' ';
    at = std::to_chars(at, buf + sizeof buf - 1, kmOra).ptr;
    *at++ = ' ';
    return QString::fromLatin1(buf, at - buf);
}

QString litreCell(Currency litres, const Locale &loc)
{
    // Padded on the left to nine characters, so that the litres stand roughly right-aligned.
    const QString value = formatPattern(litres.toDouble(), u"##.00", loc);
    return value.size() < 9 ? QString(9 - value.size(), QChar(u' ')) + value : value;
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

ListLayout::ListLayout(QList<Row> rows, QString header, double lineHeight, double pageHeight, const Locale &loc)
    : m_rows(std::move(rows)), m_header(std::move(header)), m_lineHeight(lineHeight), m_loc(loc)
{
    const int n = int(m_rows.size());
    for (const Row &row : std::as_const(m_rows))
        m_litres += row.record.TankoltLiter;
    m_pages = std::max(1, (n + RowsPerPage - 1) / RowsPerPage);
    // The headings end their line; each row ends one line below its top.
    const int onLastPage = n - (m_pages - 1) * RowsPerPage;
    double flowY = (n > 0 ? HeadingY + RowPitch * onLastPage : HeadingY) + lineHeight;
    // One empty line, then the two totals in bold, wherever the last row left the flow.
    flowY += lineHeight;
    if (flowY + 2 * lineHeight > pageHeight) {
        // Below the printable area they would be lost: both go onto a page of
        // their own, under its header line, where a first row would stand.
        m_totalsApart = true;
        ++m_pages;
        flowY = HeadingY + RowPitch;
    }
    m_totalsY = flowY;
}

Page ListLayout::page(int i) const
{
    Page page;
    if (i < 0 || i >= m_pages)
        return page;
    const int n = int(m_rows.size());
    if (m_totalsApart && i == m_pages - 1) {
        page.texts.append(headerText(m_header));
    } else {
        const int first = i * RowsPerPage;
        const int last = std::min(n, first + RowsPerPage);
        page = startPage(m_header, last - first);
        // Entries of one day follow each other: their day's text is made once.
        double lastDatum = 0;
        QString lastDay;
        double y = HeadingY;
        for (int k = first; k < last; ++k) {
            y += RowPitch;
            const NapiadatRekord &r = m_rows.at(k).record;
            if (lastDay.isNull() || r.Datum != lastDatum) {
                lastDatum = r.Datum;
                lastDay = dateCell(r.Datum, m_loc);
            }
            auto litre = m_litreTexts.constFind(r.TankoltLiter.raw());
            if (litre == m_litreTexts.cend())
                litre = m_litreTexts.insert(r.TankoltLiter.raw(), litreCell(r.TankoltLiter, m_loc));
            for (int c = 0; c < int(std::size(Columns)); ++c) {
                QString text;
                switch (c) {
                case 0: text = lastDay; break;
                case 1: text = kmCell(r.KmOra); break;
                case 2: text = *litre; break;
                case 3: text = changeCell(r.Olajcsere); break;
                case 4: text = changeCell(r.Szurocsere); break;
                case 5: text = changeCell(r.Gyertyacsere); break;
                case 6: text = trimmed(r.Alkatresz); break;
                default: text = trimmed(r.Megjegyzes); break;
                }
                page.texts.append(Text{Columns[c].x, y, TablePointSize, false, std::move(text), room(c)});
            }
            page.lines.append(rule(y + 3));
        }
    }
    if (i == m_pages - 1) {
        const double km = n > 0 ? m_rows.first().kmOra - m_rows.last().kmOra : 0;
        page.texts.append(Text{TotalsX, m_totalsY, TablePointSize, true, kmTotalText(km, m_loc)});
        page.texts.append(Text{TotalsX, m_totalsY + m_lineHeight, TablePointSize, true, litreTotalText(m_litres, m_loc)});
    }
    return page;
}

const QString &ListLayout::trimmed(const QString &field) const
{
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
