/*
 * Shows a finished cost report as a tree of years and months above a stacked bar chart, and prints
 * it or saves it as CSV. The constructor builds the widgets, then fills table and chart once from
 * the copy of the report it holds; nothing updates them later. Both buttons ask for a path through
 * askPath where one is needed and leave the work to printOn and saveCsv, which show no messages
 * themselves and report failure by their result. The printed table is laid out anew from the
 * report, while the printed chart is drawn from the chart view on the window.
 */
#include "costs/frmKoltsegek.h"

#include "common/clock.h"
#include "common/dates.h"
#include "controls/celltips.h"
#include "controls/scaffold.h"
#include "controls/window.h"
#include "controls/messages.h"
#include "controls/named.h"
#include "print/listprinter.h"
#include "print/printlist.h"
#include "storage/recordfile.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTreeWidget>
#include <QValueAxis>
#include <QVBoxLayout>

using namespace kx::storage;
using kx::controls::named;

namespace {

const QString Title = QStringLiteral("Költségek");

// Returns an empty path when the user cancels, which callers take as "do nothing".
QString askPath(QWidget *parent, const char *name, const QString &filter, const QString &suffix,
                const QString &fileName)
{
    // The system may name no documents folder, or one that was never created; the home folder then
    // stands in.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    QFileDialog dialog(parent, Title, folder);
    dialog.setObjectName(QString::fromUtf8(name));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    // Added to a name typed without an extension: "costs" is saved as "costs.csv" when the suffix
    // is "csv".
    dialog.setDefaultSuffix(suffix);
    dialog.selectFile(QDir(folder).filePath(fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// The label takes column 0, so figure c goes to column c + 1; the tree needs one column more than
// cells() gives texts.
void setRow(QTreeWidgetItem *item, const QString &label, const kx::costs::Figures &f, bool bold)
{
    item->setText(0, label);
    const QStringList cells = kx::costs::cells(f);
    for (int c = 0; c < cells.size(); ++c) {
        item->setText(c + 1, cells.at(c));
        item->setTextAlignment(c + 1, Qt::AlignRight | Qt::AlignVCenter);
    }
    if (bold) {
        QFont font = item->font(0);
        font.setBold(true);
        // Runs up to and including cells.size() to cover the label column as well.
        for (int c = 0; c <= cells.size(); ++c)
            item->setFont(c, font);
    }
}

} // namespace

frmKoltsegek::frmKoltsegek(const QString &plate, const kx::costs::Report &report, QWidget *parent)
    : QDialog(parent), m_plate(plate.trimmed()), m_report(report)
{
    setObjectName(QStringLiteral("frmKoltsegek"));
    setWindowTitle(Title + QStringLiteral(" - ") + m_plate);
    setModal(true);

    twKoltsegek = named(new QTreeWidget, "twKoltsegek");
    twKoltsegek->setColumnCount(int(kx::costs::Headings.size()));
    twKoltsegek->setHeaderLabels(kx::costs::Headings);
    twKoltsegek->setRootIsDecorated(true);
    twKoltsegek->setAlternatingRowColors(true);
    twKoltsegek->setUniformRowHeights(true);
    kx::controls::showCutCells(twKoltsegek);
    twKoltsegek->header()->setStretchLastSection(false);
    chKoltsegek = named(new QChartView, "chKoltsegek");
    chKoltsegek->setRenderHint(QPainter::Antialiasing);
    chKoltsegek->setMinimumHeight(260);

    cmdNyomtat = named(new QPushButton(QStringLiteral("&Nyomtatás")), "cmdNyomtat");
    cmdCsv = named(new QPushButton(QStringLiteral("&Mentés CSV-be")), "cmdCsv");
    cmdBezar = named(new QPushButton(QStringLiteral("&Bezár")), "cmdBezar");
    connect(cmdNyomtat, &QPushButton::clicked, this, &frmKoltsegek::cmdNyomtat_Click);
    connect(cmdCsv, &QPushButton::clicked, this, &frmKoltsegek::cmdCsv_Click);
    connect(cmdBezar, &QPushButton::clicked, this, &QDialog::close);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdNyomtat);
    buttons->addWidget(cmdCsv);
    buttons->addWidget(cmdBezar);
    auto *v = new QVBoxLayout(this);
    v->addWidget(twKoltsegek, 3);
    v->addWidget(chKoltsegek, 2);
    v->addLayout(buttons);
    // Must follow the layouts: the buttons are made without a parent and become children of the
    // window only when its layout takes them in. Before that, findChildren would not find them.
    kx::controls::noDefaultButtons(this);

    fillTable();
    fillChart();
    // Has to come before centring, which takes the size of a window not yet shown only if it was
    // set explicitly, and its layout's preferred size otherwise.
    resize(1000, 680);
    // Within the screen's free area, shrunk where it is smaller (a small laptop at 200 %).
    kx::controls::centerOnScreen(this);
}

void frmKoltsegek::fillTable()
{
    for (const kx::costs::Year &y : m_report.years) {
        auto *year = new QTreeWidgetItem(twKoltsegek);
        setRow(year, QString::number(y.year), y.figures, false);
        for (const kx::costs::Month &m : y.months)
            setRow(new QTreeWidgetItem(year), kx::costs::monthName(m.month), m.figures, false);
    }
    // Added last so that it stands below the years, at their level.
    setRow(new QTreeWidgetItem(twKoltsegek), kx::costs::TotalLabel, m_report.total, true);
    // Measured with every month open: a closed year's months are not measured,
    // and a month's wider figure would show cut off once its year is opened.
    twKoltsegek->expandAll();
    for (int c = 0; c < twKoltsegek->columnCount(); ++c)
        twKoltsegek->resizeColumnToContents(c);
    twKoltsegek->collapseAll();
    // Room for the branch arrows and indentation, with a lower limit: a measured 75 becomes 120,
    // not 105, and 110 becomes 140.
    twKoltsegek->setColumnWidth(0, std::max(twKoltsegek->columnWidth(0) + 30, 120));
}

// Ownership passes up step by step: the series takes the bar sets, the chart takes the series and
// the axes, and the view takes the chart. Nothing here is deleted by hand.
void frmKoltsegek::fillChart()
{
    auto *series = new QStackedBarSeries;
    // The order fixes which set gets which figure below: sets[0] is fuel, sets[3] service.
    const QStringList kinds{kx::costs::Headings.at(1), kx::costs::Headings.at(2), kx::costs::Headings.at(3), kx::costs::Headings.at(4)};
    QList<QBarSet *> sets;
    for (const QString &kind : kinds) {
        sets.append(new QBarSet(kind));
        series->append(sets.last());
    }
    QStringList years;
    for (const kx::costs::Year &y : m_report.years) {
        // Bars are matched to years by position, so each year must add one value to every set,
        // zeros included; a skipped value would shift the later years.
        years << QString::number(y.year);
        *sets[0] << double(y.figures.fuel);
        *sets[1] << double(y.figures.parts);
        *sets[2] << double(y.figures.other);
        *sets[3] << double(y.figures.service);
    }
    auto *chart = new QChart;
    // Axis figures grouped as every other figure of the program ("800 000").
    chart->setLocalizeNumbers(true);
    chart->setLocale(QLocale());
    chart->addSeries(series);
    chart->setTitle(QStringLiteral("Éves költségek (Ft)"));
    auto *x = new QBarCategoryAxis;
    x->append(years);
    // Many years side by side leave no room for level labels.
    if (years.size() > 12) {
        x->setLabelsAngle(-90);
        x->setTruncateLabels(false);
    }
    // An axis must belong to the chart before a series can be attached to it, and the series must
    // have been added as well.
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto *y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%.0f"));
    y->setMin(0);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    // Rounds the range to even steps. It comes after the series is attached because only then does
    // the axis know the range of the values.
    y->applyNiceNumbers();
    chart->legend()->setAlignment(Qt::AlignBottom);
    chKoltsegek->setChart(chart);
}

// Carries the day of printing, not a date from the report.
QString frmKoltsegek::header() const
{
    return m_plate + QStringLiteral(" költségei - ") + kx::common::shortDateText(kx::common::today());
}

// csv() gives the text alone, so the byte order mark is put in front here; spreadsheet programs
// recognise UTF-8 by it, and the accented headings depend on that.
bool frmKoltsegek::saveCsv(const QString &path, QString *error) const
{
    return writeWholeFile(path, QByteArray("\xEF\xBB\xBF") + kx::costs::csv(m_report).toUtf8(), error);
}

bool frmKoltsegek::printOn(QPrinter &printer) const
{
    // Done before the painter begins, as page size and orientation should be settled by the time
    // the first page is opened.
    kx::print::setUpPrinter(printer);
    const QList<kx::print::Page> pages = kx::costs::layout(m_report, header());
    const QFont font = kx::print::printFont();
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    bool ok = true;
    for (qsizetype i = 0; i < pages.size() && ok; ++i) {
        // begin() has already opened the first page; asking for one here too would leave a blank
        // sheet in front.
        if (i > 0)
            ok = printer.newPage();
        if (ok)
            kx::print::drawPage(painter, pages.at(i), font);
    }
    // Without years the chart has no bars, so no page is spent on it.
    if (ok && !m_report.years.isEmpty()) {
        ok = printer.newPage();
        if (ok) {
            // The chart as the window shows it, across the page below a margin.
            const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution()).toRectF();
            // On a page 2000 pixels high the chart gets 1700, starting at 100, which leaves 200
            // free at the bottom. The empty source rectangle below stands for the whole view.
            const QRectF target(0, page.height() * 0.05, page.width(), page.height() * 0.85);
            chKoltsegek->render(&painter, target, QRect(), Qt::KeepAspectRatio);
        }
    }
    // Ended on its own line so that it runs after a failed page too; inside the return, a false
    // 'ok' would skip it. The printer's state is read afterwards, when the job has been handed
    // over.
    const bool ended = painter.end();
    return ok && ended && printer.printerState() != QPrinter::Error;
}

void frmKoltsegek::cmdNyomtat_Click()
{
    const std::optional<QString> pdfPath = kx::print::printOrPdf(
        this,
        [this] {
            return askPath(this, "dlgKoltsegPdf", QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"),
                           m_plate + QStringLiteral("_koltsegek.pdf"));
        },
        [this](QPrinter &printer) { return printOn(printer); });
    // Neither a missing value nor the empty path of a cancelled dialog brings up the message.
    if (pdfPath && !pdfPath->isEmpty())
        kx::controls::msg::info(this, Title,
                  QStringLiteral("Nincs telepített nyomtató, ezért a kimutatás PDF-fájlba került:\r\n")
                      + QDir::toNativeSeparators(*pdfPath));
}

void frmKoltsegek::cmdCsv_Click()
{
    const QString path = askPath(this, "dlgKoltsegCsv", QStringLiteral("CSV (*.csv)"), QStringLiteral("csv"),
                                 m_plate + QStringLiteral("_koltsegek.csv"));
    if (path.isEmpty())
        return;
    QString error;
    if (!saveCsv(path, &error))
        kx::controls::msg::fileError(this, path, error);
}
