#include "charts/chartcontrol.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QLineSeries>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QtDataVisualization/Q3DBars>
#include <QtDataVisualization/Q3DCamera>
#include <QtDataVisualization/Q3DScene>
#include <QtDataVisualization/Q3DSurface>
#include <QtDataVisualization/Q3DTheme>
#include <QtDataVisualization/QBar3DSeries>
#include <QtDataVisualization/QBarDataProxy>
#include <QtDataVisualization/QCategory3DAxis>
#include <QtDataVisualization/QSurface3DSeries>
#include <QtDataVisualization/QSurfaceDataProxy>
#include <QtDataVisualization/QValue3DAxis>
#include <QtDataVisualization/QValue3DAxisFormatter>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

std::optional<bool> glOverride;

// Rows with many points carry a label only at every step-th row, so that the
// labels stay readable.
int labelStep(qsizetype rows, int room)
{
    const int most = std::max(2, room);
    return rows <= most ? 1 : int((rows + most - 1) / most);
}

// The value range of the grid, never empty. Bars and areas stand on 0, so their
// range holds it; a line need not, so that its changes fill the chart's height.
std::pair<double, double> valueRange(const QList<QList<double>> &data, int columns, bool fromZero = true)
{
    std::optional<double> low, high;
    for (int c = 0; c < columns && c < data.size(); ++c)
        for (double v : data[c]) {
            low = std::min(low.value_or(v), v);
            high = std::max(high.value_or(v), v);
        }
    double lo = low.value_or(0), hi = high.value_or(0);
    if (fromZero) {
        lo = std::min(lo, 0.0);
        hi = std::max(hi, 0.0);
    } else if (hi > lo) {
        // A little room above and below the line, so its lowest and highest points are not on the frame.
        const double room = (hi - lo) * 0.05;
        lo -= room;
        hi += room;
    }
    if (hi - lo <= 0) {
        if (fromZero || lo == 0) {
            hi = lo + 1;
        } else {
            const double room = std::abs(lo) * 0.05;
            lo -= room;
            hi += room;
        }
    }
    return {lo, hi};
}

// How many decimals the value axes show: the 2D and the 3D charts alike.
int valueDecimals(double span)
{
    return span >= 50 ? 0 : span >= 5 ? 1 : 2;
}

// A round top for a 3D value axis and the number of segments that divide it evenly.
std::pair<double, int> niceTop(double hi)
{
    if (hi <= 0)
        return {1.0, 5};
    const double magnitude = std::pow(10.0, std::floor(std::log10(hi)));
    for (const auto &[factor, segments] : {std::pair{1.0, 5}, {1.5, 3}, {2.0, 4}, {2.5, 5}, {3.0, 3},
                                                   {4.0, 4}, {5.0, 5}, {6.0, 3}, {8.0, 4}})
        if (factor * magnitude >= hi * 1.0001)
            return {factor * magnitude, segments};
    return {10.0 * magnitude, 5};
}

// Round ends for a 3D value axis that need not start at 0, and the number of
// segments between them, each a round step of 1, 2 or 5 times a power of ten.
struct AxisRange {
    double low;
    double high;
    int segments;
};
AxisRange niceRange(double lo, double hi)
{
    const double rough = (hi - lo) / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    double step = 10 * magnitude;
    for (double factor : {1.0, 2.0, 5.0})
        if (factor * magnitude >= rough) {
            step = factor * magnitude;
            break;
        }
    const double low = std::floor(lo / step) * step;
    const double high = std::ceil(hi / step) * step;
    return {low, high, std::max(1, int(std::lround((high - low) / step)))};
}

// Whole numbers for large values, decimals where the values are small (consumption).
QString valueFormat(double span)
{
    return QStringLiteral("%.%1f").arg(valueDecimals(span));
}

// The 3D graphs' labels without boxes, so that the axis without labels shows nothing,
// and in a large bold font: the graph draws them small, in proportion to itself.
void plainTheme(QAbstract3DGraph *graph)
{
    Q3DTheme *theme = graph->activeTheme();
    theme->setLabelBackgroundEnabled(false);
    theme->setLabelBorderEnabled(false);
    theme->setAmbientLightStrength(0.45f);
    QFont font = QGuiApplication::font();
    font.setPointSizeF(36);
    font.setBold(true);
    theme->setFont(font);
}

// Value axis figures as the 2D charts write them: in the user's own number
// format, grouped and with the decimal comma ("4 000", "5,0" in Hungarian);
// the stock formatter prints them in the C format.
class LocalValueFormatter : public QValue3DAxisFormatter {
public:
    LocalValueFormatter() { setLocale(QLocale()); }

protected:
    QValue3DAxisFormatter *createNewInstance() const override { return new LocalValueFormatter; }
    QString stringForValue(qreal value, const QString &) const override
    {
        return QLocale().toString(value, 'f', valueDecimals(axis()->max() - axis()->min()));
    }
};

// The x axis of the surface graphs shows the row labels at whole row positions.
class RowLabelFormatter : public QValue3DAxisFormatter {
public:
    QStringList labels;
    int step = 1;

protected:
    QValue3DAxisFormatter *createNewInstance() const override { return new RowLabelFormatter; }
    void populateCopy(QValue3DAxisFormatter &copy) const override
    {
        QValue3DAxisFormatter::populateCopy(copy);
        auto &c = static_cast<RowLabelFormatter &>(copy);
        c.labels = labels;
        c.step = step;
    }
    void recalculate() override
    {
        gridPositions().clear();
        subGridPositions().clear();
        labelPositions().clear();
        labelStrings().clear();
        const double lo = axis()->min(), hi = axis()->max();
        if (hi <= lo)
            return;
        for (int i = 0; i < labels.size(); i += step) {
            const float pos = float((i - lo) / (hi - lo));
            if (pos < 0 || pos > 1)
                continue;
            gridPositions() << pos;
            labelPositions() << pos;
            labelStrings() << labels[i];
        }
    }
};

// How much longer than a numeric date the longest of 'labels' is (0 when none
// is), in the graph's label font. The 3D graphs draw their labels in proportion
// to themselves, so a longer date format hangs further down and left under the
// floor, and the camera has to stand further away for it.
float extraLabelLength(const QAbstract3DGraph *graph, const QStringList &labels)
{
    const QFontMetricsF metrics(graph->activeTheme()->font());
    const double numeric = metrics.horizontalAdvance(QStringLiteral("2026. 12. 31."));
    double longest = 0;
    for (const QString &label : labels)
        longest = std::max(longest, metrics.horizontalAdvance(label));
    return float(std::max(0.0, longest / numeric - 1.0));
}

// The surface graphs' camera: from the left and above, aimed below the middle
// and far enough away that the turned date labels under the strip stay whole;
// for longer labels further away and aimed lower (as far as the camera can aim:
// the bottom of the graph).
void aimAtSurface(Q3DSurface *graph, float extra)
{
    Q3DCamera *camera = graph->scene()->activeCamera();
    camera->setCameraPosition(-35, 22, 72.0f / (1.0f + 0.35f * extra));
    camera->setTarget(QVector3D(0.0f, std::max(-1.0f, -0.7f - 0.35f * extra), 0.0f));
}

// The points a line or area draws. A long series has far more points than the
// chart has pixels; it is drawn by the lowest and highest point of each of
// about a thousand slices, which looks the same and draws in a moment.
constexpr qsizetype OutlineSlices = 1000;
// A filled area of thousands of points is drawn from the lowest and highest
// point of each of these slices: at chart widths it looks the same, and the
// fill's outline has a few hundred corners instead of thousands.
constexpr qsizetype AreaSlices = 300;
// Up to this many points an area's edges are smoothed.
constexpr int AreaSmoothedPoints = 400;

QList<QPointF> drawnPoints(const QList<double> &values, qsizetype slices = OutlineSlices)
{
    const qsizetype n = values.size();
    QList<QPointF> out;
    if (n <= 2 * slices) {
        out.reserve(n);
        for (qsizetype i = 0; i < n; ++i)
            out.append(QPointF(double(i), values[i]));
        return out;
    }
    out.reserve(2 * slices + 2);
    for (qsizetype s = 0; s < slices; ++s) {
        const qsizetype from = s * n / slices, to = (s + 1) * n / slices;
        qsizetype lo = from, hi = from;
        for (qsizetype i = from; i < to; ++i) {
            if (values[i] < values[lo])
                lo = i;
            if (values[i] > values[hi])
                hi = i;
        }
        const qsizetype a = std::min(lo, hi), b = std::max(lo, hi);
        out.append(QPointF(double(a), values[a]));
        if (b != a)
            out.append(QPointF(double(b), values[b]));
    }
    return out;
}

// The outline of many bars: the highest bar of each slice across the slice.
QList<QPointF> barTops(const QList<double> &values)
{
    const qsizetype n = values.size();
    QList<QPointF> out;
    out.reserve(2 * OutlineSlices);
    for (qsizetype s = 0; s < OutlineSlices; ++s) {
        const qsizetype from = s * n / OutlineSlices, to = (s + 1) * n / OutlineSlices;
        double top = 0;
        for (qsizetype i = from; i < to; ++i)
            top = std::max(top, values[i]);
        out.append(QPointF(from - 0.5, top));
        out.append(QPointF(to - 0.5, top));
    }
    return out;
}

} // namespace

ChartControl::ChartControl(QWidget *parent) : QWidget(parent)
{
    m_data.resize(1);
    m_columnLabels.resize(1);

    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("chartTitle"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    QFont f = m_titleLabel->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    m_titleLabel->setFont(f);

    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("chartNote"));
    m_note->setWordWrap(true);
    m_note->setStyleSheet(QStringLiteral("color: #8a5a00;"));
    m_note->hide();

    m_view2D = new QChartView(new QChart, this);
    m_view2D->setRenderHint(QPainter::Antialiasing);
    m_view2D->chart()->legend()->hide();
    // Axis figures in the user's own number format ("20,0" in Hungarian), as every other figure.
    m_view2D->chart()->setLocalizeNumbers(true);
    m_view2D->chart()->setLocale(QLocale());
    // Room on the right for the turned label of a line's or area's last point.
    m_view2D->chart()->setMargins(QMargins(4, 4, 20, 4));

    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(2);
    box->addWidget(m_titleLabel);
    m_stack = new QStackedLayout;
    m_stack->addWidget(m_view2D);
    box->addLayout(m_stack, 1);
    box->addWidget(m_note);
    setMinimumSize(200, 150);
    scheduleDraw();
}

ChartControl::~ChartControl() = default;

// ---- the grid ----

void ChartControl::setRowCount(int n)
{
    n = std::max(0, n);
    m_labels.resize(n);
    for (auto &column : m_data)
        column.resize(n, 0.0);
    scheduleDraw();
}

void ChartControl::setColumnCount(int n)
{
    n = std::max(1, n);
    m_columns = n;
    m_data.resize(n);
    for (auto &column : m_data)
        column.resize(m_labels.size(), 0.0);
    m_columnLabels.resize(n);
    scheduleDraw();
}

void ChartControl::setRow(int row)
{
    m_row = row;
}

void ChartControl::setColumn(int column)
{
    m_column = column;
}

bool ChartControl::validCell() const
{
    return m_row >= 1 && m_row <= RowCount() && m_column >= 1 && m_column <= m_columns;
}

QString ChartControl::RowLabel() const
{
    return m_row >= 1 && m_row <= RowCount() ? m_labels[m_row - 1] : QString();
}

void ChartControl::setRowLabel(const QString &label)
{
    if (m_row < 1 || m_row > RowCount())
        return;
    m_labels[m_row - 1] = label;
    scheduleDraw();
}

QString ChartControl::ColumnLabel() const
{
    return m_column >= 1 && m_column <= m_columns ? m_columnLabels[m_column - 1] : QString();
}

void ChartControl::setColumnLabel(const QString &label)
{
    if (m_column < 1 || m_column > m_columns)
        return;
    m_columnLabels[m_column - 1] = label;
}

double ChartControl::Data() const
{
    return validCell() ? m_data[m_column - 1][m_row - 1] : 0.0;
}

void ChartControl::setData(double value)
{
    if (!validCell())
        return;
    m_data[m_column - 1][m_row - 1] = value;
    scheduleDraw();
}

double ChartControl::value(int row, int column) const
{
    if (row < 1 || row > RowCount() || column < 1 || column > m_columns)
        return 0.0;
    return m_data[column - 1][row - 1];
}

QList<double> ChartControl::Values() const
{
    return m_data.value(0);
}

void ChartControl::setTitleText(const QString &title)
{
    m_title = title;
    showTitle();
}

void ChartControl::showTitle()
{
    m_titleLabel->setText(m_title);
    m_titleLabel->setVisible(!m_title.isEmpty());
}

void ChartControl::setChartType(int type)
{
    if (type < Bar3D || type > Area2D)
        return;
    m_type = type;
    scheduleDraw();
}

void ChartControl::setRepaint(bool on)
{
    m_repaint = on;
    if (on)
        scheduleDraw();
}

void ChartControl::setValueUnit(const QString &unit)
{
    m_unit = unit;
    scheduleDraw();
}

std::pair<double, double> ChartControl::ValueAxisRange() const
{
    if (m_drawn3D) {
        const QValue3DAxis *axis = m_type == Bar3D ? m_bars->valueAxis() : m_surface->axisY();
        return {axis->min(), axis->max()};
    }
    const auto vertical = m_view2D->chart()->axes(Qt::Vertical);
    const auto *axis = vertical.isEmpty() ? nullptr : qobject_cast<const QValueAxis *>(vertical.first());
    return axis ? std::pair{axis->min(), axis->max()} : std::pair{0.0, 0.0};
}

std::pair<double, double> ChartControl::RowAxisEnds() const
{
    const auto horizontal = m_view2D->chart()->axes(Qt::Horizontal);
    const auto *axis = horizontal.isEmpty() ? nullptr : qobject_cast<const QCategoryAxis *>(horizontal.first());
    if (!axis || axis->max() <= axis->min() || RowCount() == 0)
        return {0.0, 0.0};
    const double span = axis->max() - axis->min();
    return {(0 - axis->min()) / span, (RowCount() - 1 - axis->min()) / span};
}

QString ChartControl::NoteText() const
{
    return m_note->isHidden() ? QString() : m_note->text();
}

// ---- drawing ----

bool ChartControl::openGLAvailable()
{
    if (glOverride)
        return *glOverride;
    static const bool available = [] {
        // These platforms draw without a GPU context, and the 3D graphs would crash on them.
        const QString platform = QGuiApplication::platformName();
        if (platform == u"offscreen" || platform == u"minimal" || platform == u"vnc" || platform == u"linuxfb")
            return false;
        QOpenGLContext context;
        if (!context.create())
            return false;
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        if (!surface.isValid() || !context.makeCurrent(&surface))
            return false;
        context.doneCurrent();
        return true;
    }();
    return available;
}

void ChartControl::setOpenGLOverride(std::optional<bool> available)
{
    glOverride = available;
}

void ChartControl::scheduleDraw()
{
    if (m_pending || !m_repaint)
        return;
    m_pending = true;
    QMetaObject::invokeMethod(this, &ChartControl::draw, Qt::QueuedConnection);
}

void ChartControl::Refresh()
{
    draw();
}

void ChartControl::draw()
{
    m_pending = false;
    const bool want3D = m_type == Bar3D || m_type == Line3D || m_type == Area3D;
    const bool can3D = want3D && openGLAvailable();
    m_note->setText(want3D && !can3D
                        ? QStringLiteral("Térhatású rajzoláshoz nincs OpenGL: a grafikon síkban látszik.")
                        : QString());
    m_note->setVisible(want3D && !can3D);
    m_drawn3D = can3D;
    if (!can3D) {
        const int flat = m_type == Bar3D ? Bar2D : m_type == Line3D ? Line2D : m_type == Area3D ? Area2D : m_type;
        draw2D(flat);
        m_stack->setCurrentWidget(m_view2D);
    } else if (m_type == Bar3D) {
        drawBars3D();
        m_stack->setCurrentWidget(m_barsBox);
    } else {
        drawSurface3D(m_type == Area3D);
        m_stack->setCurrentWidget(m_surfaceBox);
    }
    showTitle();
}

QAbstractAxis *ChartControl::rowAxis(QChart *chart)
{
    auto *axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    const int n = RowCount();
    if (n == 0) {
        axis->setRange(0, 1);
    } else {
        // Half a row before the first point and after the last, for bars as for
        // lines and areas: the labels of the first and the last point stay whole.
        axis->setRange(-0.5, n - 0.5);
        axis->setStartValue(-0.5);
        const int room = std::max(2, chart->plotArea().width() > 0 ? int(chart->plotArea().width() / 28) : 24);
        const int step = labelStep(n, room);
        // The axis keeps one label per text; days and months may repeat, so
        // repeated texts are told apart by invisible marks.
        QHash<QString, int> seen;
        for (int i = 0; i < n; i += step) {
            QString text = m_labels[i];
            const int k = seen[text]++;
            text += QString(k, QChar(0x200B));
            axis->append(text, i);
        }
        const int shown = (n + step - 1) / step;
        axis->setLabelsAngle(shown > 8 ? -60 : 0);
    }
    axis->setGridLineVisible(false);
    axis->setTruncateLabels(false);
    chart->addAxis(axis, Qt::AlignBottom);
    return axis;
}

void ChartControl::draw2D(int kind2D)
{
    QChart *chart = m_view2D->chart();
    chart->removeAllSeries();
    for (QAbstractAxis *a : chart->axes())
        chart->removeAxis(a), delete a;
    chart->setTitle(QString());

    const int n = RowCount();
    // A filled area of hundreds of points looks the same without smoothing its
    // edges, and fills many times faster; lines and bars keep it.
    m_view2D->setRenderHint(QPainter::Antialiasing, !(kind2D == Area2D && n > AreaSmoothedPoints));
    const auto [lo, hi] = valueRange(m_data, m_columns, kind2D != Line2D);
    auto *values = new QValueAxis;
    values->setRange(lo, hi);
    values->applyNiceNumbers();
    values->setLabelFormat(valueFormat(values->max() - values->min()));
    values->setTitleText(m_unit);
    chart->addAxis(values, Qt::AlignLeft);
    QAbstractAxis *rows = rowAxis(chart);
    if (n == 0)
        return; // an empty grid

    // Thousands of bars are thinner than a pixel each: their outline, drawn as
    // one shape, looks the same and is drawn and cleared in a moment.
    const bool barOutline = kind2D == Bar2D && n > 2 * OutlineSlices;
    if (kind2D == Bar2D && !barOutline) {
        auto *series = new QBarSeries;
        series->setBarWidth(n > 200 ? 1.0 : 0.7);
        for (int c = 0; c < m_columns; ++c) {
            auto *set = new QBarSet(m_columnLabels.value(c));
            set->setColor(c == 0 ? QColor(0x20, 0x6a, 0xb5) : QColor::fromHsv((210 + 70 * c) % 360, 180, 190));
            set->append(m_data[c]);
            series->append(set);
        }
        connect(series, &QBarSeries::clicked, this, [this, series](int index, QBarSet *set) {
            emit PointSelected(int(series->barSets().indexOf(set)) + 1, index + 1);
        });
        chart->addSeries(series);
        series->attachAxis(rows);
        series->attachAxis(values);
        return;
    }

    for (int c = 0; c < m_columns; ++c) {
        auto *line = new QLineSeries;
        const QList<QPointF> points = barOutline          ? barTops(m_data[c])
                                      : kind2D == Area2D ? drawnPoints(m_data[c], AreaSlices)
                                                         : drawnPoints(m_data[c]);
        line->replace(points);
        const auto pick = [this, c, n](const QPointF &p) {
            emit PointSelected(c + 1, std::clamp(int(std::lround(p.x())), 0, n - 1) + 1);
        };
        if (kind2D == Line2D) {
            line->setPointsVisible(n <= 150);
            line->setPen(QPen(QColor(0x20, 0x6a, 0xb5), 2.5));
            connect(line, &QLineSeries::clicked, this, pick);
            chart->addSeries(line);
            line->attachAxis(rows);
            line->attachAxis(values);
        } else {
            // The floor is straight: its two ends are all the fill needs.
            auto *base = new QLineSeries;
            const double bottom = std::min(0.0, lo);
            base->replace(QList<QPointF>{QPointF(points.constFirst().x(), bottom), QPointF(points.constLast().x(), bottom)});
            auto *area = new QAreaSeries(line, base);
            const QColor fill = barOutline ? QColor(0x20, 0x6a, 0xb5) : QColor(0x6a, 0x9f, 0xd6);
            area->setBrush(fill);
            // An outline around thousands of jagged points takes seconds to stroke.
            area->setPen(points.size() <= 400 ? QPen(fill.darker(150), 1.5) : QPen(Qt::NoPen));
            connect(area, &QAreaSeries::clicked, this, pick);
            chart->addSeries(area);
            area->attachAxis(rows);
            area->attachAxis(values);
        }
    }
}

void ChartControl::drawBars3D()
{
    if (!m_bars) {
        m_bars = new Q3DBars;
        m_barsBox = QWidget::createWindowContainer(m_bars, this);
        m_barsBox->setObjectName(QStringLiteral("chart3DBars"));
        m_barsBox->setFocusPolicy(Qt::StrongFocus);
        m_stack->addWidget(m_barsBox);
        m_bars->setShadowQuality(QAbstract3DGraph::ShadowQualityNone);
        plainTheme(m_bars);
        m_bars->setSelectionMode(QAbstract3DGraph::SelectionItem);
        // Seen from the left and above without perspective, so that the labels
        // at the far end are as large as those in front.
        m_bars->setOrthoProjection(true);
        m_bars->setBarThickness(1.0);
        m_bars->setBarSpacing(QSizeF(0.3, 0.6));
        m_bars->setAspectRatio(2.0);
    }
    for (QBar3DSeries *s : m_bars->seriesList())
        m_bars->removeSeries(s), delete s;

    const int n = RowCount();
    auto *series = new QBar3DSeries;
    series->setMesh(QAbstract3DSeries::MeshBevelBar);
    series->setBaseColor(QColor(0x20, 0x6a, 0xb5));
    series->setItemLabelFormat(QStringLiteral("@colLabel: @valueLabel"));
    // Thousands of bars are drawn as the tallest bar of each slice; a bar stands
    // for its row, and selecting it selects that row.
    const bool sliced = n > 2 * OutlineSlices;
    const qsizetype bars = sliced ? OutlineSlices : n;
    QList<QList<int>> rowOf(m_columns, QList<int>(bars));
    auto *array = new QBarDataArray;
    array->reserve(m_columns);
    for (int c = 0; c < m_columns; ++c) {
        auto *row = new QBarDataRow(bars);
        for (qsizetype b = 0; b < bars; ++b) {
            int pick = int(b);
            if (sliced) {
                const qsizetype from = b * n / OutlineSlices, to = (b + 1) * n / OutlineSlices;
                pick = int(from);
                for (qsizetype i = from; i < to; ++i)
                    if (m_data[c][i] > m_data[c][pick])
                        pick = int(i);
            }
            rowOf[c][b] = pick;
            (*row)[b].setValue(float(m_data[c][pick]));
        }
        array->append(row);
    }
    QStringList columnLabels;
    const int step = labelStep(bars, 12);
    for (qsizetype b = 0; b < bars; ++b)
        columnLabels << (b % step == 0 ? m_labels[rowOf[0][b]] : QString());
    series->dataProxy()->resetArray(array, m_columns > 1 ? m_columnLabels.mid(0, m_columns) : QStringList{QString()},
                                    columnLabels);
    // A bar graph's camera always aims at its floor, so the bars stand in the
    // upper part of the chart; this distance keeps the tallest bar and the top
    // figure of the wall inside it for any number of bars, and the longer date
    // labels under the floor further away.
    m_bars->scene()->activeCamera()->setCameraPosition(
        -35, 22, 80.0f / (1.0f + 0.4f * extraLabelLength(m_bars, columnLabels)));
    connect(series, &QBar3DSeries::selectedBarChanged, this, [this, rowOf](const QPoint &at) {
        if (at == QBar3DSeries::invalidSelectionPosition() || at.x() < 0 || at.x() >= rowOf.size()
            || at.y() < 0 || at.y() >= rowOf[at.x()].size())
            return;
        emit PointSelected(at.x() + 1, rowOf[at.x()][at.y()] + 1);
    });
    const auto [lo, hi] = valueRange(m_data, m_columns);
    const auto [top, segments] = niceTop(hi);
    m_bars->valueAxis()->setRange(float(lo), float(top));
    m_bars->valueAxis()->setSegmentCount(segments);
    m_bars->valueAxis()->setLabelFormat(valueFormat(top - lo));
    m_bars->valueAxis()->setTitle(m_unit);
    m_bars->valueAxis()->setTitleVisible(!m_unit.isEmpty());
    if (!dynamic_cast<LocalValueFormatter *>(m_bars->valueAxis()->formatter()))
        m_bars->valueAxis()->setFormatter(new LocalValueFormatter);
    // One series needs no name on its axis; several are told apart by their column labels.
    m_bars->rowAxis()->setLabels(m_columns > 1 ? m_columnLabels.mid(0, m_columns) : QStringList{QString()});
    m_bars->columnAxis()->setLabelAutoRotation(60);
    m_bars->setOptimizationHints(bars * m_columns > 500 ? QAbstract3DGraph::OptimizationStatic
                                                        : QAbstract3DGraph::OptimizationDefault);
    m_bars->addSeries(series);
}

void ChartControl::drawSurface3D(bool area)
{
    if (!m_surface) {
        m_surface = new Q3DSurface;
        m_surfaceBox = QWidget::createWindowContainer(m_surface, this);
        m_surfaceBox->setObjectName(QStringLiteral("chart3DSurface"));
        m_surfaceBox->setFocusPolicy(Qt::StrongFocus);
        m_stack->addWidget(m_surfaceBox);
        m_surface->setShadowQuality(QAbstract3DGraph::ShadowQualityNone);
        plainTheme(m_surface);
        m_surface->setSelectionMode(QAbstract3DGraph::SelectionItem);
        // As the bars: from the left and above, without perspective.
        m_surface->setOrthoProjection(true);
        m_surface->setHorizontalAspectRatio(2.0);
        m_surface->setAxisX(new QValue3DAxis);
        m_surface->setAxisY(new QValue3DAxis);
        m_surface->axisY()->setFormatter(new LocalValueFormatter);
        m_surface->setAxisZ(new QValue3DAxis);
        m_surface->axisX()->setFormatter(new RowLabelFormatter);
        m_surface->axisX()->setLabelAutoRotation(60);
        m_surface->axisZ()->setLabelFormat(QString());
        m_surface->axisZ()->setSegmentCount(1);
    }
    for (QSurface3DSeries *s : m_surface->seriesList())
        m_surface->removeSeries(s), delete s;

    const int n = RowCount();
    const auto [lo, hi] = valueRange(m_data, m_columns, area);
    auto *formatter = static_cast<RowLabelFormatter *>(m_surface->axisX()->formatter());
    formatter->labels = m_labels;
    formatter->step = labelStep(n, 12);
    QStringList shown;
    for (qsizetype i = 0; i < m_labels.size(); i += formatter->step)
        shown << m_labels.at(i);
    aimAtSurface(m_surface, extraLabelLength(m_surface, shown));
    // A single point still needs two columns to make a strip.
    const double spread = n == 1 ? 0.3 : 0.0;
    m_surface->axisX()->setRange(float(n <= 1 ? -0.5 : 0), float(n <= 1 ? 0.5 : n - 1));
    AxisRange values{lo, 0, 0};
    if (area)
        std::tie(values.high, values.segments) = niceTop(hi);
    else
        values = niceRange(lo, hi);
    m_surface->axisY()->setRange(float(values.low), float(values.high));
    m_surface->axisY()->setSegmentCount(values.segments);
    m_surface->axisY()->setLabelFormat(valueFormat(values.high - values.low));
    m_surface->axisY()->setTitle(m_unit);
    m_surface->axisY()->setTitleVisible(!m_unit.isEmpty());
    m_surface->axisZ()->setRange(0, float(m_columns));
    if (n == 0)
        return;

    const QColor colours[] = {QColor(0x20, 0x6a, 0xb5), QColor(0xd0, 0x60, 0x20), QColor(0x30, 0x90, 0x40)};
    for (int c = 0; c < m_columns; ++c) {
        // A line is a ribbon at the height of the values; an area is the same
        // ribbon as the lid of a block whose front and back walls reach the floor.
        const float z0 = float(c) + 0.15f, z1 = float(c) + 0.85f;
        QList<std::pair<float, bool>> rows; // z, at the value (true) or on the floor
        if (area)
            rows = {{z0, false}, {z0 + 0.001f, true}, {z1 - 0.001f, true}, {z1, false}};
        else
            rows = {{z0 + 0.2f, true}, {z1 - 0.2f, true}};
        // The points along the strip: each row's own, or for a long series the
        // lowest and highest of each slice; a single point is drawn twice to make a strip.
        QList<QPointF> points = drawnPoints(m_data[c]);
        if (n == 1)
            points = {QPointF(-spread, m_data[c][0]), QPointF(spread, m_data[c][0])};
        auto *array = new QSurfaceDataArray;
        array->reserve(rows.size());
        for (const auto &[z, up] : rows) {
            auto *row = new QSurfaceDataRow(points.size());
            for (qsizetype i = 0; i < points.size(); ++i) {
                const double y = up ? points[i].y() : std::min(0.0, lo);
                (*row)[i].setPosition(QVector3D(float(points[i].x()), float(y), z));
            }
            array->append(row);
        }
        auto *series = new QSurface3DSeries;
        series->setDrawMode(QSurface3DSeries::DrawSurfaceAndWireframe);
        series->setFlatShadingEnabled(true);
        series->setBaseColor(colours[c % 3]);
        series->setWireframeColor(colours[c % 3].darker(160));
        series->setItemLabelFormat(QStringLiteral("@yLabel"));
        series->dataProxy()->resetArray(array);
        connect(series, &QSurface3DSeries::selectedPointChanged, this, [this, c, n, points](const QPoint &at) {
            if (at != QSurface3DSeries::invalidSelectionPosition() && at.y() >= 0 && at.y() < points.size())
                emit PointSelected(c + 1, std::clamp(int(std::lround(points[at.y()].x())), 0, n - 1) + 1);
        });
        m_surface->addSeries(series);
    }
}

QImage ChartControl::picture()
{
    if (m_pending)
        draw();
    QImage image = grab().toImage();
    QAbstract3DGraph *graph = nullptr;
    QWidget *box = nullptr;
    if (m_drawn3D && m_type == Bar3D)
        graph = m_bars, box = m_barsBox;
    else if (m_drawn3D)
        graph = m_surface, box = m_surfaceBox;
    if (graph && box) {
        const QImage gl = graph->renderToImage(4, box->size() * box->devicePixelRatioF());
        QPainter p(&image);
        p.drawImage(QRect(box->mapTo(this, QPoint(0, 0)), box->size()), gl);
    }
    return image;
}
