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

void drawPageWith(QPainter &painter, const Page &page, Styles &styles)
{
    const double sx = painter.device()->logicalDpiX() / MmPerInch;
    const double sy = painter.device()->logicalDpiY() / MmPerInch;

    painter.setPen(QPen(Qt::black, RuleWidthMm * sy));
    // The page's rules in one call.
    QVarLengthArray<QLineF, 64> rules;
    for (const Line &l : page.lines)
        rules.append(QLineF(l.x1 * sx, l.y1 * sy, l.x2 * sx, l.y2 * sy));
    painter.drawLines(rules.constData(), int(rules.size()));

    const Styles::Style *current = nullptr;
    for (const Text &t : page.texts) {
        const Styles::Style &style = styles.of(t.pointSize, t.bold);
        if (&style != current) {
            painter.setFont(style.font);
            current = &style;
        }
        // Blank cells (a change not made is one space) leave no mark: nothing to draw or to measure.
        if (std::all_of(t.text.cbegin(), t.text.cend(), [](QChar c) { return c == u' '; }))
            continue;
        // A text's position is its top; drawText wants the baseline.
        const QPointF at(t.x * sx, t.y * sy + style.metrics.ascent());
        // Measured only where it could be too long for its column.
        const double advance = t.width > 0 ? style.metrics.horizontalAdvance(t.text) : 0;
        if (t.width > 0 && advance > t.width * sx) {
            // Too long for its column: narrowed, so all of it stays readable
            // and none of it covers the next column.
            painter.save();
            painter.translate(at);
            painter.scale(t.width * sx / advance, 1);
            painter.drawText(QPointF(0, 0), t.text);
            painter.restore();
        } else {
            painter.drawText(at, t.text);
        }
    }
}

} // namespace

void drawPage(QPainter &painter, const Page &page, const QFont &font)
{
    Styles styles(font, painter.device());
    drawPageWith(painter, page, styles);
}

namespace {

bool drawEach(QPagedPaintDevice &device, int count, const std::function<Page(int)> &pageAt, const QFont &font)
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
        drawPageWith(painter, pageAt(i), styles);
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
    return drawEach(device, int(pages.size()), [&pages](int i) { return pages.at(i); }, font);
}

bool drawPages(QPagedPaintDevice &device, const ListLayout &layout, const QFont &font)
{
    return drawEach(device, layout.pageCount(), [&layout](int i) { return layout.page(i); }, font);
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
