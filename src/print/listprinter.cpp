#include "print/listprinter.h"

#include "storage/fileerrors.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QPrinterInfo>
#include <QVarLengthArray>

#include <algorithm>
#include <memory>
#include <vector>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

using namespace kx::common;

namespace kx::print {

namespace {

constexpr double MmPerInch = 25.4;
constexpr double RuleWidthMm = 0.2;

PrinterLookup &printerLookup()
{
    static PrinterLookup lookup;
    return lookup;
}

} // namespace

QFont printFont()
{
    // After the wanted font, its metric twins, then a narrow serif that keeps
    // the headings inside their 15 mm columns.
    static const char *const preferred[] = {"Times New Roman CE", "Times New Roman", "Liberation Serif", "Tinos",
                                            "DejaVu Serif Condensed"};
    for (const char *name : preferred) {
        if (QFontDatabase::hasFamily(QString::fromLatin1(name)))
            return QFont(QString::fromLatin1(name));
    }
    // Fixed to the family the system matches, so the PDF and the printer get the same font.
    QFont font(QString::fromLatin1(preferred[0]));
    font.setStyleHint(QFont::Serif);
    return QFont(QFontInfo(font).family());
}

double lineHeight(const QFont &font, QPaintDevice &device)
{
    QFont f = font;
    f.setPointSizeF(TablePointSize);
    return QFontMetricsF(f, &device).lineSpacing() * MmPerInch / device.logicalDpiY();
}

double printableHeight(const QPaintDevice &device)
{
    return device.height() * MmPerInch / device.logicalDpiY();
}

namespace {

// The fonts of a printout and their metrics, made once per style (size and
// weight) instead of once per text: a long list has hundreds of thousands of texts.
class Styles {
public:
    Styles(const QFont &font, QPaintDevice *device) : m_font(font), m_device(device) {}

    struct Style {
        QFont font;
        QFontMetricsF metrics;
    };
    const Style &of(double pointSize, bool bold)
    {
        for (const auto &[key, style] : m_styles) {
            if (key.first == pointSize && key.second == bold)
                return *style;
        }
        QFont f = m_font;
        f.setPointSizeF(pointSize);
        f.setBold(bold);
        // Latin texts need none of the shaping rules: drawn without them, as they look anyway.
        f.setStyleStrategy(QFont::StyleStrategy(f.styleStrategy() | QFont::PreferNoShaping));
        m_styles.emplace_back(std::make_pair(pointSize, bold),
                              std::make_unique<Style>(Style{f, QFontMetricsF(f, m_device)}));
        return *m_styles.back().second;
    }

private:
    QFont m_font;
    QPaintDevice *m_device;
    std::vector<std::pair<std::pair<double, bool>, std::unique_ptr<Style>>> m_styles;
};

// Draws the pieces of one page as they are handed over: the rules all in
// one call before the first text, then each text.
class PageDrawer : public PageSink {
public:
    PageDrawer(QPainter &painter, Styles &styles)
        : m_painter(painter), m_styles(styles), m_sx(painter.device()->logicalDpiX() / MmPerInch),
          m_sy(painter.device()->logicalDpiY() / MmPerInch)
    {
    }
    // Ends the page: its rules are drawn even when it has no text.
    void finish() { drawRules(); }

    void line(const Line &l) override { m_rules.append(QLineF(l.x1 * m_sx, l.y1 * m_sy, l.x2 * m_sx, l.y2 * m_sy)); }

    void text(double x, double y, double pointSize, bool bold, const QString &text, double width) override
    {
        drawRules();
        const Styles::Style &style = m_styles.of(pointSize, bold);
        if (&style != m_current) {
            m_painter.setFont(style.font);
            m_current = &style;
        }
        // Blank cells (a change not made is one space) leave no mark: nothing to draw or to measure.
        if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == u' '; }))
            return;
        // A text's position is its top; drawText wants the baseline.
        const QPointF at(x * m_sx, y * m_sy + style.metrics.ascent());
        // Measured only where it could be too long for its column.
        const double advance = width > 0 ? style.metrics.horizontalAdvance(text) : 0;
        if (width > 0 && advance > width * m_sx) {
            // Too long for its column: narrowed, so all of it stays readable
            // and none of it covers the next column.
            m_painter.save();
            m_painter.translate(at);
            m_painter.scale(width * m_sx / advance, 1);
            m_painter.drawText(QPointF(0, 0), text);
            m_painter.restore();
        } else {
            m_painter.drawText(at, text);
        }
    }

private:
    void drawRules()
    {
        if (m_rulesDrawn)
            return;
        m_rulesDrawn = true;
        m_painter.setPen(QPen(Qt::black, RuleWidthMm * m_sy));
        m_painter.drawLines(m_rules.constData(), int(m_rules.size()));
    }

    QPainter &m_painter;
    Styles &m_styles;
    const double m_sx;
    const double m_sy;
    QVarLengthArray<QLineF, 64> m_rules;
    bool m_rulesDrawn = false;
    const Styles::Style *m_current = nullptr;
};

void drawPageWith(QPainter &painter, const Page &page, Styles &styles)
{
    PageDrawer drawer(painter, styles);
    for (const Line &l : page.lines)
        drawer.line(l);
    for (const Text &t : page.texts)
        drawer.text(t.x, t.y, t.pointSize, t.bold, t.text, t.width);
    drawer.finish();
}

} // namespace

void drawPage(QPainter &painter, const Page &page, const QFont &font)
{
    Styles styles(font, painter.device());
    drawPageWith(painter, page, styles);
}

namespace {

bool drawEach(QPagedPaintDevice &device, int count, const std::function<void(int, QPainter &, Styles &)> &drawAt, const QFont &font)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    bool ok = true;
    Styles styles(font, &device);
    for (int i = 0; i < count && ok; ++i) {
        if (i > 0 && !device.newPage()) {
            ok = false;
            break;
        }
        drawAt(i, painter, styles);
    }
    // Ended also after a failure, so the device lets go of its output.
    const bool ended = painter.end();
    if (auto *printer = dynamic_cast<QPrinter *>(&device); printer && printer->printerState() == QPrinter::Error)
        ok = false;
    return ok && ended;
}

} // namespace

bool drawPages(QPagedPaintDevice &device, const QList<Page> &pages, const QFont &font)
{
    return drawEach(
        device, int(pages.size()),
        [&pages](int i, QPainter &painter, Styles &styles) { drawPageWith(painter, pages.at(i), styles); },
        font);
}

bool drawPages(QPagedPaintDevice &device, const ListLayout &layout, const QFont &font)
{
    return drawEach(
        device, layout.pageCount(),
        [&layout](int i, QPainter &painter, Styles &styles) {
            PageDrawer drawer(painter, styles);
            layout.visit(i, drawer);
            drawer.finish();
        },
        font);
}

void setUpPrinter(QPrinter &printer)
{
    printer.setPageOrientation(QPageLayout::Landscape);
}

std::unique_ptr<QPrinter> pdfPrinter(const QString &path)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                       QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter));
    return printer;
}

QString placePdf(const QString &temp, const QString &path)
{
    QFile pdf(temp);
    if (!pdf.open(QIODevice::ReadOnly))
        return QStringLiteral("A PDF-fájl nem olvasható vissza. ") + kx::storage::fileErrorText(errno);
    const qint64 size = pdf.size();
    const qint64 tail = qMin<qint64>(size, 64);
    pdf.seek(size - tail);
    if (size == 0 || !pdf.read(tail).trimmed().endsWith("%%EOF"))
        return QStringLiteral("A PDF-fájl nem íródott ki teljesen; lehet, hogy megtelt a lemez.");
    if (::fsync(pdf.handle()) != 0)
        return QStringLiteral("A PDF-fájl nem került ki a lemezre. ") + kx::storage::fileErrorText(errno);
    if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0)
        return QStringLiteral("A PDF-fájl nem kaphatta meg a választott nevet. ") + kx::storage::fileErrorText(errno);
    return {};
}

std::unique_ptr<QPrinter> defaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

void setPrinterLookup(PrinterLookup lookup)
{
    printerLookup() = std::move(lookup);
}

std::unique_ptr<QPrinter> lookUpPrinter()
{
    return printerLookup() ? printerLookup()() : defaultPrinter();
}

} // namespace kx::print
