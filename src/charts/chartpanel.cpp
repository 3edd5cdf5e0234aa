// The chart panel: the chart type box, the scrolled consumption chart and the
// description of a selected point, and the seven series operations that fill
// the chart.

#include "charts/chartpanel.h"

#include "charts/chartcontrol.h"
#include "charts/frmMelyGrafikon.h"
#include "charts/series.h"
#include "common/numbers.h"
#include "controls/eventhook.h"
#include "controls/named.h"
#include "controls/window.h"
#include "storage/folderfiles.h"
#include "storage/recordfile.h"
#include "storage/records.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <optional>

using namespace kx::storage;
using kx::controls::named;

namespace {

// A series goes into the chart as rows of one column: the label under each
// row, the value as its height. The title is set with the rows, so a series
// without points leaves the title the chart had.
void loadSeries(ChartControl *chart, const kx::charts::Series &points, const QString &title, bool setColumnCount)
{
    chart->setRowCount(int(points.size()));
    for (int j = 1; j <= points.size(); ++j) {
        const kx::charts::Point &p = points[j - 1];
        chart->setRow(j);
        chart->setRowLabel(p.label);
        chart->setColumn(1);
        if (setColumnCount)
            chart->setColumnCount(1);
        chart->setColumnLabel(p.label);
        chart->setData(p.value.toDouble());
        chart->setTitleText(title);
    }
}

// Records first..last of an open log, read in file order with one read of
// their bytes: the scrolled chart may span a log of tens of thousands of entries.
// A record beyond the last whole one reads as the zero record, as a single read does.
QList<NapiadatRekord> readRange(const RecordFile &log, kx::charts::RecordRange range)
{
    QList<NapiadatRekord> out;
    if (range.size() == 0)
        return out;
    out.reserve(range.size());
    const QByteArray bytes = log.readRangeRaw(range.first, range.last);
    const qint64 complete = bytes.size() / NapiadatRekord::Length;
    for (qint64 k = 0; k < range.size(); ++k)
        out.append(k < complete
                       ? NapiadatRekord::decode(QByteArrayView(bytes).sliced(k * NapiadatRekord::Length,
                                                                             NapiadatRekord::Length))
                       : NapiadatRekord());
    return out;
}

// Opens the vehicle's log, lets 'choose' pick the records first..last while it is
// open (and look at its length), and reads them in one go. Nothing when there is
// no log or 'choose' picks no range: the chart then keeps what it showed. The log
// is closed again before the caller draws anything.
template <class Choose>
std::optional<QList<NapiadatRekord>> readChosenRange(const std::optional<QString> &path, Choose choose)
{
    if (!path)
        return std::nullopt;
    RecordFile log = openLog(*path);
    if (!log.isOpen())
        return std::nullopt; // no vehicle folder
    const std::optional<kx::charts::RecordRange> range = choose(log);
    if (!range)
        return std::nullopt;
    return readRange(log, *range);
}

} // namespace

ChartPanel::ChartPanel(const DataFolder &folder, std::function<QString()> plate,
                       std::function<QString()> averageConsumption, QWidget *parent)
    : QGroupBox(parent), m_folder(folder), m_plate(std::move(plate)),
      m_averageConsumption(std::move(averageConsumption))
{
    setObjectName(QStringLiteral("FrmGrafikon"));
    setAutoFillBackground(true);
    Label3 = named(new QLabel(QStringLiteral("Grafikon típusa:")), "Label3");
    Combo2 = named(new QComboBox, "Combo2");
    Combo2->setEditable(true);
    Combo2->setInsertPolicy(QComboBox::NoInsert);
    chkGrafikon = named(new QCheckBox, "chkGrafikon");
    chkGrafikon->setFixedWidth(kx::controls::twipsToPixelsX(255, this));
    chkGrafikon->hide();
    HScroll1 = named(new QScrollBar(Qt::Horizontal), "HScroll1");
    HScroll1->setMinimum(1);
    HScroll1->setValue(1);
    HScroll1->setSingleStep(1);
    HScroll1->hide();
    txtGrafDb = named(new QLineEdit(QStringLiteral("50")), "txtGrafDb");
    txtGrafDb->setMaximumWidth(60);
    txtGrafDb->hide();
    MSChart1 = named(new ChartControl, "MSChart1");

    auto *v = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(Label3);
    top->addWidget(Combo2);
    top->addWidget(chkGrafikon);
    top->addWidget(HScroll1, 1);
    top->addWidget(txtGrafDb);
    v->addLayout(top);
    v->addWidget(MSChart1, 1);
    hide();

    // The scroll bar reports a move when it is let go, not at every step of a drag,
    // and its range until the first move is the wide one it always had.
    HScroll1->setTracking(false);
    // The top row keeps its places when the scroll controls are hidden.
    for (QWidget *scrollControl : {static_cast<QWidget *>(chkGrafikon), static_cast<QWidget *>(HScroll1),
                                   static_cast<QWidget *>(txtGrafDb)}) {
        QSizePolicy policy = scrollControl->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        scrollControl->setSizePolicy(policy);
    }
    HScroll1->setMaximum(32767);

    // Only a pick from the list changes the type; typing into the box does nothing.
    connect(Combo2, &QComboBox::activated, this, &ChartPanel::Combo2_Click);
    // Enter in the type box's text would pick the item named by the typed text;
    // the type follows only a pick from the list, so Enter is kept from the box.
    if (Combo2->lineEdit())
        kx::controls::filterEvent(Combo2->lineEdit(), QEvent::KeyPress, [](QEvent *event) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            return key == Qt::Key_Return || key == Qt::Key_Enter;
        });
    connect(HScroll1, &QScrollBar::valueChanged, this, &ChartPanel::HScroll1_Change);
    connect(MSChart1, &ChartControl::PointSelected, this, &ChartPanel::MSChart1_PointSelected);
}

void ChartPanel::Form_Load()
{
    // The chart types, in the order Combo2_Click reads them by position.
    Combo2->clear();
    Combo2->addItems({QStringLiteral("2D terület"), QStringLiteral("2D oszlop"), QStringLiteral("2D vonal"),
                      QStringLiteral("3D terület"), QStringLiteral("3D oszlop"), QStringLiteral("3D vonal")});
    Combo2->setCurrentIndex(1);
}

void ChartPanel::loadChartSeries(int code)
{
    const auto kind = kx::charts::Kind(code);
    const kx::charts::KindInfo &k = kx::charts::info(kind);
    const auto records = readChosenRange(m_folder.vehicleFile(m_plate(), kx::storage::files::Napiadat),
                                         [&](const RecordFile &log) -> std::optional<kx::charts::RecordRange> {
                                             return kx::charts::seriesWindow(log.wholeCount(), k.threshold,
                                                                         k.firstWhenShort);
                                         });
    if (!records)
        return;
    // The cost of 100 km prices the average consumption as the summary shows
    // it, read back with the separators it was written with.
    const double consumption =
        kind == kx::charts::Kind::MonthlyCostOf100Km ? kx::common::readBackNumber(m_averageConsumption()) : 0.0;
    const kx::charts::Series points = kx::charts::buildSeries(*records, kind, consumption);
    // The unit goes with the points: a series without points leaves the chart as it was.
    if (!points.isEmpty())
        MSChart1->setValueUnit(kx::charts::valueUnit(kind));
    loadSeries(MSChart1, points, k.title, kind == kx::charts::Kind::MonthlyCostOf100Km);
}

void ChartPanel::GrafikonFogyasztas() { loadChartSeries(1); }
void ChartPanel::Benzinar() { loadChartSeries(2); }
void ChartPanel::GrafikonHavitankolas() { loadChartSeries(3); }
void ChartPanel::GrafikonHaviKm() { loadChartSeries(4); }
void ChartPanel::GrafikonHaviLiter() { loadChartSeries(5); }
void ChartPanel::GrafikonHaviAtlagFogy() { loadChartSeries(6); }
void ChartPanel::GrafikonHavi_Km_Fogy() { loadChartSeries(7); }

void ChartPanel::cmdGrafikon_Click()
{
    qint64 n = 0;
    if (const auto path = m_folder.vehicleFile(m_plate(), kx::storage::files::Napiadat)) {
        RecordFile log = openLog(*path);
        n = log.wholeCount();
    }

    // Every press starts the scrolled chart from the beginning (a real change rebuilds it now)...
    HScroll1->setValue(1);

    // ...and clears the chart: one row per entry, at most 100, numbered and all 0.
    const qint64 m = n < 100 ? n : 100;
    for (int i = 1; i <= m; ++i) {
        MSChart1->setRowCount(int(m));
        MSChart1->setRow(i);
        MSChart1->setRowLabel(QString::number(i));
        MSChart1->setColumnCount(1);
        MSChart1->setColumn(1);
        MSChart1->setData(0);
    }

    if (isHidden()) {
        // A window closed without either button leaves the last choice standing.
        if (const std::optional<int> choice = frmMelyGrafikon::ask(window()))
            m_chosen = *choice;
        if (m_chosen < 1 || m_chosen > 7)
            return;
        loadChartSeries(m_chosen);
        show();
        raise(); // over the list, which it hides while shown
        const bool scrolled = m_chosen == 1;
        chkGrafikon->setVisible(scrolled);
        HScroll1->setVisible(scrolled);
        txtGrafDb->setVisible(scrolled);
        emit shownChanged(true);
    } else {
        hide();
        emit shownChanged(false);
    }
}

void ChartPanel::Combo2_Click(int index)
{
    // The chart's own type numbers, by the position of the item in the box.
    static const int types[6] = {ChartControl::Area2D, ChartControl::Bar2D, ChartControl::Line2D,
                                 ChartControl::Area3D, ChartControl::Bar3D, ChartControl::Line3D};
    if (index < 0 || index >= 6)
        return;
    MSChart1->setChartType(types[index]);
    MSChart1->setRepaint(true);
    MSChart1->Refresh();
}

void ChartPanel::HScroll1_Change()
{
    const auto records = readChosenRange(
        m_folder.vehicleFile(m_plate(), kx::storage::files::Napiadat),
        [this](const RecordFile &log) -> std::optional<kx::charts::RecordRange> {
            const qint64 n = kx::common::roundHalfEven(log.count());

            // The range follows the log; a bar that would run below its minimum
            // keeps the minimum, since a short log ignores the position anyway.
            {
                const QSignalBlocker quiet(HScroll1);
                HScroll1->setMaximum(int(std::max<qint64>(n - 1, HScroll1->minimum())));
            }
            const qint64 first = n >= 50 ? HScroll1->value() : 2;

            if (kx::common::leadingNumber(txtGrafDb->text()) < 5)
                txtGrafDb->setText(QStringLiteral("50"));
            qint64 last = n;
            if (chkGrafikon->isChecked()) {
                last = kx::common::roundHalfEven(double(first) + kx::common::leadingNumber(txtGrafDb->text()));
                if (last > n)
                    return std::nullopt; // a fixed range beyond the log leaves the chart as it was
            }
            return kx::charts::RecordRange{first, last};
        });
    if (!records)
        return;
    // As many points as the range holds: the whole log when it is scrolled to the start.
    loadSeries(MSChart1, kx::charts::perFillSeries(*records, kx::charts::Kind::Consumption),
               kx::charts::info(kx::charts::Kind::Consumption).title, false);
}

void ChartPanel::MSChart1_PointSelected(int series, int dataPoint)
{
    MSChart1->setRow(dataPoint);
    MSChart1->setColumn(series);
    const QString label = MSChart1->RowLabel();
    const kx::common::Currency value = kx::common::Currency::fromDouble(MSChart1->Data()).value_or(kx::common::Currency());
    const QString description = kx::charts::pointDescription(m_chosen, label, value);
    if (!description.isEmpty())
        MSChart1->setTitleText(description);
}
