// The chart panel of the main window driven as a user would: the chooser, the
// show/hide button, the chart types, the scrolled consumption chart and the
// description of a selected point; and what the chart control draws.

#include "modal.h"
#include "testhelpers.h"

#include "charts/chartpanel.h"
#include "charts/chartcontrol.h"
#include "charts/frmMelyGrafikon.h"
#include "common/dates.h"
#include "common/locale.h"
#include "controls/window.h"
#include "main/frmKordax.h"
#include "storage/recordfile.h"
#include "storage/records.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QtDataVisualization/Q3DBars>
#include <QtDataVisualization/Q3DSurface>
#include <QtDataVisualization/QBar3DSeries>
#include <QtDataVisualization/QSurface3DSeries>

using namespace kx::storage;

namespace {

// Day1 itself carries no record. Record 1 falls on 2 January 2012 and record 60 on 1 March, since
// 2012 is a leap year.
const QDate Day1(2012, 1, 1);

// Record i (from 1) of a generated log: dated Day1 + i days, so its label names it.
NapiadatRekord fill(int i)
{
    NapiadatRekord r;
    // The date must grow with i and stay unique, because labelOf rebuilds the same date from the
    // number and the tests identify records by their labels alone.
    r.Datum = kx::common::toDateValue(Day1.addDays(i));
    r.KmOra = 10000 + 500 * i;
    r.Teletank = true;
    r.TankoltKtg = 12000;
    r.TankoltLiter = kx::common::Currency::fromWhole(30);
    r.FtPerLiter = kx::common::Currency::fromWhole(400);
    // The consumption is set directly, not worked out from distance and litres. It cycles through
    // ten values: record 9 has 6.9, record 10 has 6.0, record 11 has 6.1. So a log of ten or more
    // records covers 6.0 to 6.9, the span that valueAxes relies on.
    r.Fogyasztas = *kx::common::Currency::fromDouble(6.0 + (i % 10) / 10.0);
    return r;
}

// Repeats the date arithmetic of fill and formats it with the locale in force at the moment of the
// call, so a test that switches the date format must do so before it compares labels.
QString labelOf(int record)
{
    return kx::common::shortDateText(Day1.addDays(record));
}

// Both ends are included: labelsOf(11, 60) gives 50 labels. A first above last gives an empty
// list.
QStringList labelsOf(int first, int last)
{
    QStringList out;
    for (int i = first; i <= last; ++i)
        out << labelOf(i);
    return out;
}

// What the chooser showed when it was answered.
struct Chooser {
    QString title, frame;
    QStringList options;
    bool firstChecked = false;
    QPoint position;
    // Stays false if no chooser turned up before the waiting ran out, which tells a missing dialog
    // from one with empty texts.
    bool seen = false;
};

// Waits for the chooser and picks option 'code' in it (0: presses "Mégsem").
void answerChooser(const std::shared_ptr<Chooser> &c, int code, int triesLeft = 300)
{
    // The lookup goes through the active modal widget because the chooser is created inside the
    // click being tested, and the test holds no pointer to it.
    auto *d = qobject_cast<frmMelyGrafikon *>(QApplication::activeModalWidget());
    if (!d) {
        // Each try re-arms a 10 ms timer instead of looping, so the event loop stays free to open
        // the dialog. 300 retries give it about three seconds. The shared pointer is captured by
        // value, so the record outlives the caller if the last timers fire late.
        if (triesLeft > 0)
            QTimer::singleShot(10, [c, code, triesLeft] { answerChooser(c, code, triesLeft - 1); });
        return;
    }
    // Everything is read before a button is clicked, since the click ends the dialog and the texts
    // may be gone afterwards.
    c->seen = true;
    c->title = d->windowTitle();
    c->frame = d->Frame1->title();
    for (int i = 1; i <= 7; ++i)
        c->options << d->findChild<QRadioButton *>(QStringLiteral("Option%1").arg(i))->text();
    c->firstChecked = d->Option1->isChecked();
    c->position = d->pos();
    if (code == 0) {
        d->cmdMegsem->click();
    } else {
        // The option buttons are named Option1 to Option7, so the code passed in is both the
        // number of the button and the chart number that chosenChart later reports.
        d->findChild<QRadioButton *>(QStringLiteral("Option%1").arg(code))->setChecked(true);
        d->cmdMegjelenit->click();
    }
}

} // namespace

// Qt Test runs each function in the private slots section as a test, once for every row of the
// matching _data function, with init before and cleanup after each row. The helpers above that
// section are not run by themselves. Each row thus gets a new folder and a new main window, and
// the usual order in a test is makeLog, press, pickType, then checks on MSChart1.
class TestChartPanel : public QObject {
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    // Created in init and deleted in cleanup; no row sees the window of another.
    frmKordax *w = nullptr;

    // Writes the whole log of the plate that init puts in Combo1. The maker is called with 1 to
    // records, never 0, and 0 records writes an empty log. It has to run before press, because the
    // chart is filled from the stored log at the press.
    void makeLog(int records, const std::function<NapiadatRekord(int)> &make = fill)
    {
        QList<NapiadatRekord> log;
        for (int i = 1; i <= records; ++i)
            log << make(i);
        writeVehicleLog(DataFolder(m_dir->path()), QStringLiteral("ABC-123"), log);
    }

    // Presses the chart button while the panel is hidden, answering the chooser with 'code'.
    Chooser press(int code)
    {
        auto c = std::make_shared<Chooser>();
        // The answer must be queued before the click: the click does not return until the chooser
        // is closed, so the timer has to fire inside the dialog's own event loop. Set after the
        // click, it would never be reached and the test would hang.
        QTimer::singleShot(0, [c, code] { answerChooser(c, code); });
        w->cmdGrafikon->click();
        return *c;
    }
    // Presses it while the panel is shown.
    void hidePanel()
    {
        // With the panel hidden, the click would open the chooser with nobody there to answer it.
        // A failed QVERIFY leaves only this helper, so the click is skipped while the calling test
        // goes on, already marked as failed.
        QVERIFY(!w->FrmGrafikon->isHidden());
        w->cmdGrafikon->click();
    }

    void pickType(int position)
    {
        w->FrmGrafikon->Combo2->setCurrentIndex(position);
        // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user, so
        // the signal is sent by hand to stand for the user's pick.
        emit w->FrmGrafikon->Combo2->activated(position);
    }

private slots:
    void init()
    {
        // Locale and OpenGL override are global to the process and some tests change them. Setting
        // them here gives each row the same start, whatever ran before it.
        kx::common::setLocale(kx::common::Locale::hungarian());
        ChartControl::setOpenGLOverride(std::nullopt);
        m_dir = new QTemporaryDir;
        w = new frmKordax(DataFolder(m_dir->path()));
        // The load step is called explicitly and comes before the plate is typed, as the tests
        // expect a loaded form with ABC-123 chosen.
        w->Form_Load();
        w->Combo1->setEditText(QStringLiteral("ABC-123"));
    }
    void cleanup()
    {
        // The window goes first, because it works on files in the temporary folder, which the
        // second delete removes from disk.
        delete w;
        delete m_dir;
        ChartControl::setOpenGLOverride(std::nullopt);
    }

    void chooser()
    {
        makeLog(3);
        // A position away from the screen corner makes the offset check below meaningful, and the
        // window must be exposed before its frame position can be relied on.
        w->move(100, 80);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const Chooser c = press(0);
        QVERIFY(c.seen);
        QCOMPARE(c.title, QStringLiteral("Grafikon választás"));
        QCOMPARE(c.frame, QStringLiteral("Melyik grafikont tölti be?"));
        QCOMPARE(c.options, (QStringList{"Pillanatnyi átlagfogyasztások", "Üzemanyag árak", "Havi tankolási költség",
                                         "Havi megtett km.", "Havi tankolt üzemanyag (liter)", "Havi átlagfogyasztás",
                                         "100 km. költségváltozásai"}));
        QVERIFY(c.firstChecked);
        const QPoint main = w->frameGeometry().topLeft();
        // The expected place is measured from the outer frame of the main window, title bar
        // included. A twip is 1/1440 inch, so at 96 dpi the 3000 twips across are 200 pixels.
        QCOMPARE(c.position, main + QPoint(kx::controls::twipsToPixelsX(3000, w), kx::controls::twipsToPixelsY(3500, w)));
        // A second dialog, loaded but not run, is used for the button captions, since the first
        // one has already been closed by its answer. The ampersand marks the access key: M and e.
        frmMelyGrafikon d(w);
        d.Form_Load();
        QCOMPARE(d.cmdMegjelenit->text(), QStringLiteral("&Megjelenít"));
        QCOMPARE(d.cmdMegsem->text(), QStringLiteral("Mégs&em"));
    }

    // Cancel keeps the panel hidden, but the press still cleared the chart.
    void cancelKeepsHidden()
    {
        // 150 records make the cleared state visible: the checks below find 100 rows numbered from
        // 1 with zero values, so neither the count nor the labels come from the log.
        makeLog(150);
        press(0);
        QCOMPARE(w->FrmGrafikon->chosenChart(), 0);
        QVERIFY(w->FrmGrafikon->isHidden());
        QCOMPARE(w->cmdGrafikon->text(), QStringLiteral("&Grafikon megjelenítése"));
        QStringList numbers;
        for (int i = 1; i <= 100; ++i)
            numbers << QString::number(i);
        QCOMPARE(w->FrmGrafikon->MSChart1->RowLabels(), numbers);
        QCOMPARE(w->FrmGrafikon->MSChart1->Values(), QList<double>(100, 0.0));
    }

    void showAndHide()
    {
        makeLog(60);
        press(1);
        QCOMPARE(w->FrmGrafikon->chosenChart(), 1);
        QVERIFY(!w->FrmGrafikon->isHidden());
        QCOMPARE(w->cmdGrafikon->text(), QStringLiteral("&Grafikon elrejtése"));
        QVERIFY(!w->FrmGrafikon->chkGrafikon->isHidden() && !w->FrmGrafikon->HScroll1->isHidden() && !w->FrmGrafikon->txtGrafDb->isHidden());
        QCOMPARE(w->FrmGrafikon->MSChart1->TitleText(), QStringLiteral("Pillanatnyi fogyasztások"));
        // On opening, the consumption chart shows the last 50 records: with 60 in the log, 60 - 49
        // = 11 is the first.
        QCOMPARE(w->FrmGrafikon->MSChart1->RowLabels(), labelsOf(11, 60));
        // The single column carries the label of the last point.
        w->FrmGrafikon->MSChart1->setColumn(1);
        QCOMPARE(w->FrmGrafikon->MSChart1->ColumnLabel(), labelOf(60));

        // A press while shown hides the panel without asking.
        hidePanel();
        QVERIFY(w->FrmGrafikon->isHidden());
        QCOMPARE(w->cmdGrafikon->text(), QStringLiteral("&Grafikon megjelenítése"));

        // The price chart after the consumption chart hides the scroll controls.
        press(2);
        QVERIFY(!w->FrmGrafikon->isHidden());
        QVERIFY(w->FrmGrafikon->chkGrafikon->isHidden() && w->FrmGrafikon->HScroll1->isHidden() && w->FrmGrafikon->txtGrafDb->isHidden());
        QCOMPARE(w->FrmGrafikon->MSChart1->TitleText(), QStringLiteral("Üzemanyag árak"));
        // The price chart is not limited to 50 points and starts at record 1, so all 60 records
        // appear.
        QCOMPARE(w->FrmGrafikon->MSChart1->RowCount(), 60);
        QCOMPARE(w->FrmGrafikon->MSChart1->Values().first(), 400.0);
    }

    // A small log worked through every chart: which records each reads, how
    // notes move the month, and the value of every point.
    void everySeries_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QString>("unit");

        const QStringList months{"2013. 2. hó", "2013. 3. hó", "2013. 5. hó"};
        // Records 4 and 7 have neither price nor consumption and drop out of both point charts.
        // Record 1 has a price but a consumption of 0, so it appears only among the prices.
        QTest::newRow("consumption: from record 2, fills with a consumption")
            << 1 << "Pillanatnyi fogyasztások"
            << QStringList{"2013.01.20.", "2013.01.28.", "2013.02.10.", "2013.03.15.", "2013.05.03."}
            << QList<double>{6.4, 6.5, 7.1, 6.0, 5.0} << "Liter/100Km";
        QTest::newRow("price: from record 1, fills with a price")
            << 2 << "Üzemanyag árak"
            << QStringList{"2013.01.05.", "2013.01.20.", "2013.01.28.", "2013.02.10.", "2013.03.15.", "2013.05.03."}
            << QList<double>{400, 410, 400, 420, 410, 410} << "Ft/liter";
        // The sums start at record 2. The note of 2 February carries the January fills into the
        // February point: 13120 + 10400 + 14910 = 38430. In the same way April gets no point of
        // its own, and its record leads on to May.
        QTest::newRow("monthly cost") << 3 << "Havi tankolási költségek" << months
                                      << QList<double>{13120 + 10400 + 14910, 14760, 12300} << "Ft";
        // Distance is the difference of odometer readings: 11400 - 10500 = 900 for the first
        // point, 12000 - 11400 = 600 and 12600 - 12000 = 600 for the others. Counting from record
        // 1 would give 1400 first.
        QTest::newRow("monthly km") << 4 << "Havi megtett kilométer" << months << QList<double>{900, 600, 600} << "km";
        // 32 + 26 + 35.5 = 93.5 litres; the 30 litres of record 1 are left out.
        QTest::newRow("monthly litres") << 5 << "Havi tankolt üzemanyag" << months << QList<double>{93.5, 36, 30} << "liter";
        // A plain mean of the stored consumptions, not weighted by distance: (6.4 + 6.5 + 7.1) / 3
        // = 6.6667. The four decimals matter, because QCOMPARE allows doubles only a tiny relative
        // difference and an unrounded quotient would not match.
        QTest::newRow("monthly average") << 6 << "Havi átlagfogyasztás" << months
                                         << QList<double>{6.6667, 6.0, 5.0} << "Liter/100Km";
        // The average of 6.55 from the summary box is the same for all months and only the price
        // changes: 6.55 * 420 = 2751 and 6.55 * 410 = 2685.5. February uses the 420 of its last
        // fill, not the prices of the January fills it has joined.
        QTest::newRow("cost of 100 km at the month's last price")
            << 7 << "100 km költség változásai." << months << QList<double>{2751, 2685.5, 2685.5} << "Ft/100 km";
    }
    void everySeries()
    {
        QFETCH(int, code);
        QFETCH(QString, title);
        QFETCH(QStringList, labels);
        QFETCH(QList<double>, values);
        QFETCH(QString, unit);
        // 1..8: fills in January, a note and a fill in February (joining the
        // January point), a fill in March, a part in April, a fill in May.
        const auto rec = [](QDate day, int km, double litres, int cost, double price, double cons) {
            NapiadatRekord r;
            r.Datum = kx::common::toDateValue(day);
            r.KmOra = km;
            r.TankoltLiter = *kx::common::Currency::fromDouble(litres);
            r.TankoltKtg = cost;
            r.FtPerLiter = *kx::common::Currency::fromDouble(price);
            r.Fogyasztas = *kx::common::Currency::fromDouble(cons);
            // Records without a fuel cost get a part cost of 5000, which must stay out of the
            // monthly fuel cost: the first point is 38430, not 43430.
            r.AlkatreszKtg = cost ? 0 : 5000;
            return r;
        };
        const QList<NapiadatRekord> log{
            rec({2013, 1, 5}, 10000, 30, 12000, 400, 0),      rec({2013, 1, 20}, 10500, 32, 13120, 410, 6.4),
            rec({2013, 1, 28}, 10900, 26, 10400, 400, 6.5),   rec({2013, 2, 2}, 10950, 0, 0, 0, 0),
            rec({2013, 2, 10}, 11400, 35.5, 14910, 420, 7.1), rec({2013, 3, 15}, 12000, 36, 14760, 410, 6.0),
            rec({2013, 4, 2}, 12100, 0, 0, 0, 0),             rec({2013, 5, 3}, 12600, 30, 12300, 410, 5.0),
        };
        // makeLog counts from 1 and the list from 0, hence i - 1. Capturing by reference is
        // enough, as the function is used up before makeLog returns.
        makeLog(int(log.size()), [&log](int i) { return log[i - 1]; });
        // Has to be in place before the press, because chart 7 multiplies by this figure when it
        // is drawn.
        w->tx_fogyaszt->setText(QStringLiteral("6,55 Liter/100Km"));
        press(code);
        QCOMPARE(w->FrmGrafikon->MSChart1->TitleText(), title);
        QCOMPARE(w->FrmGrafikon->MSChart1->RowLabels(), labels);
        QCOMPARE(w->FrmGrafikon->MSChart1->Values(), values);
        QCOMPARE(w->FrmGrafikon->MSChart1->ValueUnit(), unit);
    }

    void valueAxes_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("fromZero");
        QTest::newRow("2D terület") << 0 << true;
        QTest::newRow("2D oszlop") << 1 << true;
        QTest::newRow("2D vonal") << 2 << false;
        QTest::newRow("3D terület") << 3 << true;
        QTest::newRow("3D oszlop") << 4 << true;
        QTest::newRow("3D vonal") << 5 << false;
    }
    // Consumptions of 6,0 to 6,9: a line shows their changes instead of standing on 0;
    // the first and the last point keep room for their labels; the 3D figures are
    // written as the 2D ones, in the user's number format.
    void valueAxes()
    {
        QFETCH(int, position);
        QFETCH(bool, fromZero);
        // Positions 0 to 2 of the type list are the flat types, 3 to 5 their 3D counterparts in
        // the same order.
        const bool flat = position < 3;
        if (!flat && !ChartControl::openGLAvailable())
            QSKIP("no OpenGL here");
        // A default-constructed QLocale takes over the current default, so this keeps the setting
        // that is put back at the end. The change comes after the skip above, which would
        // otherwise leave it behind.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
        makeLog(40);
        w->resize(1200, 800);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        press(1);
        pickType(position);
        w->FrmGrafikon->MSChart1->Refresh();
        const auto [lo, hi] = w->FrmGrafikon->MSChart1->ValueAxisRange();
        if (fromZero)
            QCOMPARE(lo, 0.0);
        else
            QVERIFY2(lo > 4 && lo <= 6.0, qPrintable(QString::number(lo)));
        QVERIFY(hi >= 6.9 && hi <= 10);
        if (flat) {
            const auto [first, last] = w->FrmGrafikon->MSChart1->RowAxisEnds();
            // The ends are compared with 0 and 1, the two edges of the axis; strictly between them
            // means there is a margin on both sides.
            QVERIFY2(first > 0 && last < 1, qPrintable(QStringLiteral("%1 %2").arg(first).arg(last)));
        } else {
            (void)w->FrmGrafikon->MSChart1->picture();
            QStringList labels;
            // The 3D graphs are QWindow objects rather than widgets, so they are looked for among
            // the application's windows. Position 4 is drawn by the bar graph, 3 and 5 by the
            // surface graph.
            for (QWindow *window : QGuiApplication::allWindows()) {
                if (auto *bars = qobject_cast<Q3DBars *>(window); bars && position == 4)
                    labels = bars->valueAxis()->labels();
                if (auto *surface = qobject_cast<Q3DSurface *>(window); surface && position != 4)
                    labels = surface->axisY()->labels();
            }
            QVERIFY(!labels.isEmpty());
            // Bars and areas span 0 to 10 and show one decimal; the line's narrower span shows two.
            const QRegularExpression figure(fromZero ? QStringLiteral("^\\d+,\\d$") : QStringLiteral("^\\d+,\\d\\d$"));
            for (const QString &label : labels)
                QVERIFY2(figure.match(label).hasMatch(), qPrintable(label));
        }
        QLocale::setDefault(before);
    }

    // A log too short for a series: no points, the title stays.
    void noPoints_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("rows");
        QTest::newRow("empty log, km") << 0 << 4 << 0;
        QTest::newRow("one record, km") << 1 << 4 << 0;
        QTest::newRow("one record, consumption") << 1 << 1 << 0;
        // The price chart is the one that reads record 1, so a single record gives it one point
        // and the others none.
        QTest::newRow("one record, price") << 1 << 2 << 1;
    }
    void noPoints()
    {
        QFETCH(int, records);
        QFETCH(int, code);
        QFETCH(int, rows);
        makeLog(records);
        // A title no chart would set, so that a title left alone can be told from one written
        // again.
        w->FrmGrafikon->MSChart1->setTitleText(QStringLiteral("előző"));
        press(code);
        QCOMPARE(w->FrmGrafikon->MSChart1->RowCount(), rows);
        QCOMPARE(w->FrmGrafikon->MSChart1->TitleText(), rows ? QStringLiteral("Üzemanyag árak") : QStringLiteral("előző"));
    }

    // The cost of 100 km reads the average back as the summary box shows it.
    void costOf100Km_data()
    {
        QTest::addColumn<QString>("average");
        QTest::addColumn<double>("expected");
        // With the constant price of 400 in the generated log, 6.5 * 400 = 2600 and 6.55 * 400 =
        // 2620. An empty box counts as 0, but the month still gets its point.
        QTest::newRow("6,5") << "6,5 Liter/100Km" << 2600.0;
        QTest::newRow("6,55") << "6,55 Liter/100Km" << 2620.0;
        QTest::newRow("empty") << "" << 0.0;
    }
    void costOf100Km()
    {
        QFETCH(QString, average);
        QFETCH(double, expected);
        makeLog(3);
        w->tx_fogyaszt->setText(average);
        press(7);
        QCOMPARE(w->FrmGrafikon->MSChart1->TitleText(), QStringLiteral("100 km költség változásai."));
        QCOMPARE(w->FrmGrafikon->MSChart1->ColumnCount(), 1);
        // Records 2 and 3 of a short log, both in January 2012.
        QCOMPARE(w->FrmGrafikon->MSChart1->RowLabels(), QStringList{"2012. 1. hó"});
        QCOMPARE(w->FrmGrafikon->MSChart1->Values(), QList<double>{expected});
    }

    void scrolling_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");

        QTest::newRow("120, at 30") << 120 << 30 << false << 30 << 120;
        // The fixed count is added to the position and both ends are shown: 30 + 50 = 80, so 51
        // points are drawn.
        QTest::newRow("120, at 30, fixed 50") << 120 << 30 << true << 30 << 80;
        // 80 + 50 = 130 lies past record 120, so the scroll changes nothing and the opening view
        // of records 71 to 120 remains.
        QTest::newRow("120, at 80, fixed 50: unchanged") << 120 << 80 << true << 71 << 120;
        QTest::newRow("120, beyond the end comes to 119") << 120 << 5000 << false << 119 << 120;
        // A log of 30 records has fewer than 50, and the position is then ignored: the chart
        // starts at record 2, the first one with a consumption to show.
        QTest::newRow("30, at 10 starts at 2") << 30 << 10 << false << 2 << 30;
        QTest::newRow("30, fixed 50: unchanged") << 30 << 10 << true << 2 << 30;
    }
    void scrolling()
    {
        QFETCH(int, records);
        QFETCH(int, position);
        QFETCH(bool, fixed);
        QFETCH(int, first);
        QFETCH(int, last);
        makeLog(records);
        press(1);
        w->FrmGrafikon->chkGrafikon->setChecked(fixed);
        // The marker shows whether the scroll redrew the chart, which the labels alone cannot tell
        // where the range stays the same, as in the row with 30 records that is not fixed.
        w->FrmGrafikon->MSChart1->setTitleText(QStringLiteral("előző"));
        // The scroll bar limits the value to its maximum, one less than the number of records, so
        // 5000 becomes 119 and at least two points remain.
        w->FrmGrafikon->HScroll1->setValue(position);
        QCOMPARE(w->FrmGrafikon->MSChart1->RowLabels(), labelsOf(first, last));
        // States the rule for leaving the chart alone with 50 as the count: 30 + 50 = 80 is within
        // 120 records and redraws, 80 + 50 = 130 is not.
        const bool unchanged = fixed && (records < 50 || position + 50 > records);
        QCOMPARE(w->FrmGrafikon->MSChart1->TitleText(),
                 unchanged ? QStringLiteral("előző") : QStringLiteral("Pillanatnyi fogyasztások"));
        QCOMPARE(w->FrmGrafikon->HScroll1->maximum(), records - 1);
        // The next press starts from the beginning again.
        hidePanel();
        QCOMPARE(w->FrmGrafikon->HScroll1->value(), 1);
    }

    // The point store follows the log: more than a hundred points when scrolled to the start.
    void scrolledChartIsNotCapped()
    {
        makeLog(300);
        press(1);
        w->FrmGrafikon->HScroll1->setValue(2);
        // Records 2 to 300 are 299 points, well over the 100 rows that a cleared chart has.
        QCOMPARE(w->FrmGrafikon->MSChart1->RowCount(), 299);
        QCOMPARE(w->FrmGrafikon->MSChart1->RowLabels().last(), labelOf(300));
    }

    void countBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("last");
        QTest::newRow("3 becomes 50") << "3" << "50" << 80;
        QTest::newRow("empty becomes 50") << "" << "50" << 80;
        QTest::newRow("abc becomes 50") << "abc" << "50" << 80;
        // 10 is accepted and gives records 30 to 40, eleven points. The other entries are replaced
        // by 50 both in the box and in the range, 30 to 80.
        QTest::newRow("10 stays") << "10" << "10" << 40;
    }
    void countBox()
    {
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(int, last);
        makeLog(120);
        press(1);
        w->FrmGrafikon->chkGrafikon->setChecked(true);
        w->FrmGrafikon->txtGrafDb->setText(typed);
        QCOMPARE(w->FrmGrafikon->txtGrafDb->text(), typed); // nothing reacts before the scroll bar moves
        w->FrmGrafikon->HScroll1->setValue(30);
        QCOMPARE(w->FrmGrafikon->txtGrafDb->text(), after);
        QCOMPARE(w->FrmGrafikon->MSChart1->RowLabels(), labelsOf(30, last));
    }

    void chartTypes_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("type");
        // The position in the list and the type number of the control are unrelated orders, so
        // each pair is written out. The 3D types have the even numbers 0, 2 and 4, the flat ones
        // 1, 3 and 5.
        QTest::newRow("2D terület") << 0 << 5;
        QTest::newRow("2D oszlop") << 1 << 1;
        QTest::newRow("2D vonal") << 2 << 3;
        QTest::newRow("3D terület") << 3 << 4;
        QTest::newRow("3D oszlop") << 4 << 0;
        QTest::newRow("3D vonal") << 5 << 2;
    }
    // The type stays for later series; typed text does nothing.
    void chartTypes()
    {
        QFETCH(int, position);
        QFETCH(int, type);
        makeLog(40);
        QCOMPARE(w->FrmGrafikon->MSChart1->ChartType(), int(ChartControl::Bar2D));
        press(3);
        pickType(position);
        QCOMPARE(w->FrmGrafikon->MSChart1->ChartType(), type);
        // The type is kept even where it cannot be drawn in 3D, so the expectation includes
        // whether OpenGL is at hand and the test holds on both kinds of machine.
        QCOMPARE(w->FrmGrafikon->MSChart1->Drawn3D(), (type == 0 || type == 2 || type == 4) && ChartControl::openGLAvailable());
        hidePanel();
        press(5);
        QCOMPARE(w->FrmGrafikon->MSChart1->TitleText(), QStringLiteral("Havi tankolt üzemanyag"));
        QCOMPARE(w->FrmGrafikon->MSChart1->ChartType(), type);
        w->FrmGrafikon->Combo2->lineEdit()->clear();
        // The typed name must differ from the chosen type, or an unwanted change could not be
        // seen; position 2 is the line itself, so there the bar is typed instead.
        QTest::keyClicks(w->FrmGrafikon->Combo2->lineEdit(), position == 2 ? QStringLiteral("2D oszlop") : QStringLiteral("2D vonal"));
        QTest::keyClick(w->FrmGrafikon->Combo2->lineEdit(), Qt::Key_Return);
        QCOMPARE(w->FrmGrafikon->MSChart1->ChartType(), type);
    }

    // Without OpenGL a 3D type is drawn flat with a note, and the title keeps its role.
    void without3D()
    {
        // Set before the chart is first drawn, so the flat fallback is tested even on a machine
        // that has OpenGL. cleanup takes the override back.
        ChartControl::setOpenGLOverride(false);
        makeLog(40);
        press(2);
        QCOMPARE(w->FrmGrafikon->MSChart1->NoteText(), QString());
        pickType(4);
        QCOMPARE(w->FrmGrafikon->MSChart1->ChartType(), 0);
        QVERIFY(!w->FrmGrafikon->MSChart1->Drawn3D());
        QVERIFY(!w->FrmGrafikon->MSChart1->NoteText().isEmpty());
        QCOMPARE(w->FrmGrafikon->MSChart1->TitleText(), QStringLiteral("Üzemanyag árak"));
        auto *view = w->FrmGrafikon->MSChart1->findChild<QChartView *>();
        // The window is never shown in this test, so isVisible would be false in any case.
        // isVisibleTo asks whether the view would appear once the chart does.
        QVERIFY(view && view->isVisibleTo(w->FrmGrafikon->MSChart1));
        QCOMPARE(view->chart()->series().size(), 1);
        QVERIFY(qobject_cast<QBarSeries *>(view->chart()->series().first()));
        // Position 1 is the flat bar, which needs no replacement, so the note has to go.
        pickType(1);
        QCOMPARE(w->FrmGrafikon->MSChart1->NoteText(), QString());
    }

    void pointDescription_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("expected");
        QTest::newRow("km") << 4 << "Havi megtett km.: 2013. 5. hó - 1 234,50 Km.";
        QTest::newRow("average") << 6 << "Havi átlagfogyasztás: 2013. 5. hó - 1 234,50 liter/100 km.";
    }
    void pointDescription()
    {
        QFETCH(int, code);
        QFETCH(QString, expected);
        makeLog(5);
        press(code);
        ChartControl *chart = w->FrmGrafikon->MSChart1;
        chart->setRowCount(2);
        // Row and column act as a cursor: the label and the value go to the selected cell, so they
        // must be set before setRowLabel and setData.
        chart->setRow(2);
        chart->setRowLabel(QStringLiteral("2013. 5. hó"));
        chart->setColumn(1);
        chart->setData(1234.5);
        // The signal carries the column first and the row second. Emitting it directly tests the
        // panel's description without a drawn point to click on.
        emit chart->PointSelected(1, 2);
        QCOMPARE(chart->TitleText(), expected);
        QCOMPARE(chart->Row(), 2);
        QCOMPARE(chart->Column(), 1);
    }

    // The panel on its own, outside the main window: it reads the log of the plate
    // it is given at the moment of each operation, tells when it is shown or
    // hidden, and keeps its choice to itself.
    void panelStandsAlone()
    {
        makeLog(60);
        QList<NapiadatRekord> other;
        // Records 101 to 120 are used so that no label can also occur in the log of the first
        // plate, which ends at record 60.
        for (int i = 1; i <= 20; ++i)
            other << fill(100 + i);
        const DataFolder folder(m_dir->path());
        writeVehicleLog(folder, QStringLiteral("XYZ-999"), other);

        QWidget host;
        QString plate = QStringLiteral("ABC-123");
        auto *panel = new ChartPanel(
            folder, [&] { return plate; }, [] { return QStringLiteral("7,50 Liter/100Km"); }, &host);
        panel->Form_Load();
        // A second panel on the same folder and plate; its choice must still be 0 after the first
        // one has chosen, which would fail if the choice were shared.
        ChartPanel bystander(folder, [&] { return plate; }, [] { return QString(); });
        QSignalSpy shown(panel, &ChartPanel::shownChanged);

        auto c = std::make_shared<Chooser>();
        QTimer::singleShot(0, [c] { answerChooser(c, 1); });
        panel->cmdGrafikon_Click();
        QVERIFY(c->seen);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).at(0).toBool(), true);
        QVERIFY(!panel->isHidden());
        QCOMPARE(panel->MSChart1->RowLabels(), labelsOf(11, 60));
        QCOMPARE(panel->chosenChart(), 1);
        QCOMPARE(bystander.chosenChart(), 0);

        plate = QStringLiteral("XYZ-999");
        panel->GrafikonFogyasztas();
        // The second log has 20 records, fewer than 50, so all are shown except its first, 101.
        QCOMPARE(panel->MSChart1->RowLabels(), labelsOf(102, 120));

        panel->cmdGrafikon_Click();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(1).at(0).toBool(), false);
        QVERIFY(panel->isHidden());
    }

    // A click on a drawn bar or line point reports that point.
    void clickSelectsPoint_data()
    {
        QTest::addColumn<int>("position");
        QTest::newRow("2D oszlop") << 1;
        QTest::newRow("2D vonal") << 2;
    }
    void clickSelectsPoint()
    {
        QFETCH(int, position);
        makeLog(6);
        w->resize(1200, 800);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        press(2); // six prices of 400 Ft
        pickType(position);
        QTest::qWait(50);
        auto *view = w->FrmGrafikon->MSChart1->findChild<QChartView *>();
        QChart *chart = view->chart();
        // Positions count from 0, so x = 3 is the fourth point. The bar of 400 is hit halfway up
        // at 200, while a line has to be hit at its own height, 400.
        const QPointF at = chart->mapToPosition(QPointF(3, position == 1 ? 200 : 400), chart->series().first());
        const QPoint onView = view->mapFromScene(chart->mapToScene(at));
        QSignalSpy spy(w->FrmGrafikon->MSChart1, &ChartControl::PointSelected);
        // A graphics view receives mouse events on its viewport, so the click goes there and not
        // to the view itself. The position was taken from chart to scene to view for the same
        // reason.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, onView);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 1);
        // The signal counts rows from 1, one more than the x used for the click.
        QCOMPARE(spy.at(0).at(1).toInt(), 4);
        QCOMPARE(w->FrmGrafikon->MSChart1->TitleText(), QStringLiteral("Üzemanyag ár: %1 - 400,00 Ft.").arg(labelOf(4)));
    }

    // A long series draws as one shape, and a click still reports the point under it.
    void longSeries_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("2D oszlop") << int(ChartControl::Bar2D);
        QTest::newRow("2D vonal") << int(ChartControl::Line2D);
        QTest::newRow("2D terület") << int(ChartControl::Area2D);
    }
    void longSeries()
    {
        QFETCH(int, type);
        ChartControl chart;
        chart.resize(1000, 600);
        chart.setChartType(type);
        const int n = 20000;
        chart.setRowCount(n);
        for (int i = 1; i <= n; ++i) {
            chart.setRow(i);
            chart.setColumn(1);
            chart.setData(5.0);
        }
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        chart.Refresh();
        // The reduction concerns only the drawing: the control still holds all 20000 values while
        // the line below has at most 2002 points.
        QCOMPARE(chart.Values().size(), n);
        auto *view = chart.findChild<QChartView *>();
        QCOMPARE(view->chart()->series().size(), 1);
        QAbstractSeries *drawn = view->chart()->series().first();
        auto *line = qobject_cast<QLineSeries *>(drawn);
        // An area series has no points of its own to count, so its upper edge is measured. Bars of
        // this length must come as a line or an area too, since a bar series would leave the
        // pointer null.
        if (auto *area = qobject_cast<QAreaSeries *>(drawn))
            line = area->upperSeries();
        QVERIFY(line);
        QVERIFY(line->count() <= 2002);
        QTest::qWait(20);
        // A line must be clicked at its height of 5, whereas a filled shape reaches down to 0 and
        // can be hit inside, at 2.
        const QPointF at = view->chart()->mapToPosition(QPointF(12345, type == ChartControl::Line2D ? 5.0 : 2.0), drawn);
        QSignalSpy spy(&chart, &ChartControl::PointSelected);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(view->chart()->mapToScene(at)));
        QCOMPARE(spy.size(), 1);
        // x = 12345 counts from 0, so the row is 12346. With 20000 points on at most 1000 pixels,
        // one pixel covers 20 or more points, which is the difference allowed here.
        QVERIFY(qAbs(spy.at(0).at(1).toInt() - 12346) <= n / 1000); // within the pixel under the mouse
    }

    // The 3D types are drawn by the 3D graphs where OpenGL is at hand, and
    // selecting a bar or a point of a strip describes that point.
    void picture3D()
    {
        if (!ChartControl::openGLAvailable())
            QSKIP("no OpenGL here");
        makeLog(40);
        w->resize(1200, 800);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        press(2); // the prices of records 1..40
        for (int position : {3, 4, 5}) {
            pickType(position);
            QVERIFY(w->FrmGrafikon->MSChart1->Drawn3D());
            const QImage image = w->FrmGrafikon->MSChart1->picture();
            // Rendered bars or ribbons: many shades of the series colour, not a blank field.
            QSet<QRgb> colours;
            // Each fourth pixel in both directions is enough to count shades and keeps the loop
            // short.
            for (int y = 0; y < image.height(); y += 4)
                for (int x = 0; x < image.width(); x += 4)
                    colours.insert(image.pixel(x, y));
            QVERIFY2(colours.size() > 50, qPrintable(QString::number(colours.size())));

            // Cleared in each round, because all three types end with the same title and a
            // leftover from the round before would pass the check.
            w->FrmGrafikon->MSChart1->setTitleText(QString());
            QSignalSpy spy(w->FrmGrafikon->MSChart1, &ChartControl::PointSelected);
            for (QWindow *window : QGuiApplication::allWindows()) {
                // Qt takes the point as row and column, both from 0, so column 6 is the seventh
                // record. On the surface, row 1 is one edge of the strip and the column means the
                // same.
                if (auto *bars = qobject_cast<Q3DBars *>(window); bars && position == 4)
                    bars->seriesList().first()->setSelectedBar(QPoint(0, 6));
                if (auto *surface = qobject_cast<Q3DSurface *>(window); surface && position != 4)
                    surface->seriesList().first()->setSelectedPoint(QPoint(1, 6));
            }
            QCOMPARE(spy.size(), 1);
            QCOMPARE(spy.at(0).at(1).toInt(), 7);
            QCOMPARE(w->FrmGrafikon->MSChart1->TitleText(), QStringLiteral("Üzemanyag ár: %1 - 400,00 Ft.").arg(labelOf(7)));
        }
    }

    // The turned date labels under a 3D graph and the figures on its walls stay
    // inside the panel: ink on the panel's edge is a label cut in half.
    void labels3DInside_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QString>("dateFormat"); // another than "yyyy.MM.dd.": longer labels, up to
                                                 // with the day's name, which the camera stands back for
        QTest::newRow("3D terület") << 3 << QSize(1067, 707) << QString();
        QTest::newRow("3D oszlop") << 4 << QSize(1067, 707) << QString();
        QTest::newRow("3D vonal") << 5 << QSize(1067, 707) << QString();
        QTest::newRow("3D vonal, wide") << 5 << QSize(1360, 700) << QString();
        QTest::newRow("3D terület, narrow") << 3 << QSize(900, 760) << QString();
        QTest::newRow("3D vonal, month names") << 5 << QSize(1067, 707) << "d MMM yyyy";
        QTest::newRow("3D terület, spaced") << 3 << QSize(1067, 707) << "yyyy. MM. dd.";
        QTest::newRow("3D oszlop, month names") << 4 << QSize(1067, 707) << "d MMM yyyy";
        QTest::newRow("3D terület, long month names") << 3 << QSize(1067, 707) << "yyyy. MMMM d.";
        QTest::newRow("3D vonal, day names") << 5 << QSize(1067, 707) << "yyyy. MMMM d., dddd";
        QTest::newRow("3D vonal, day names, narrow") << 5 << QSize(900, 760) << "yyyy. MMMM d., dddd";
        QTest::newRow("3D terület, day names, wide") << 3 << QSize(1360, 700) << "yyyy. MMMM d., dddd";
        QTest::newRow("3D oszlop, day names") << 4 << QSize(1067, 707) << "yyyy. MMMM d., dddd";
    }
    void labels3DInside()
    {
        QFETCH(int, position);
        QFETCH(QSize, window);
        QFETCH(QString, dateFormat);
        if (!ChartControl::openGLAvailable())
            QSKIP("no OpenGL here");
        // The format must change before the chart is drawn, as the labels are written with the
        // locale of that moment. init puts the Hungarian one back for the next row.
        if (!dateFormat.isEmpty()) {
            kx::common::Locale locale = kx::common::Locale::hungarian();
            locale.shortDateFormat = dateFormat;
            kx::common::setLocale(locale);
        }
        makeLog(50);
        w->resize(window);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        press(1);
        pickType(position);
        QVERIFY(w->FrmGrafikon->MSChart1->Drawn3D());
        const QImage image = w->FrmGrafikon->MSChart1->picture();
        const QWidget *box = w->FrmGrafikon->MSChart1->findChild<QWidget *>(position == 4 ? QStringLiteral("chart3DBars")
                                                                            : QStringLiteral("chart3DSurface"));
        QVERIFY(box);
        // The graph fills only part of the control, so its rectangle is moved into the control's
        // coordinates, in which the pixels of the picture are read.
        const QRect r(box->mapTo(w->FrmGrafikon->MSChart1, QPoint(0, 0)), box->size());
        // Ink is anything darker than the middle of the 0 to 255 grey scale, so a pale background
        // or soft shading near the edge does not count.
        const auto inked = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
        QStringList cut;
        // The lines checked lie one pixel inside the border. right() and bottom() of a QRect are
        // the last pixels within it, hence the inclusive loops and the - 1.
        for (int x = r.left(); x <= r.right(); ++x)
            for (int y : {r.top() + 1, r.bottom() - 1})
                if (inked(x, y))
                    cut << QStringLiteral("%1,%2").arg(x).arg(y);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x : {r.left() + 1, r.right() - 1})
                if (inked(x, y))
                    cut << QStringLiteral("%1,%2").arg(x).arg(y);
        // The first ten positions are enough to see which edge was touched without flooding the
        // message.
        QVERIFY2(cut.isEmpty(), qPrintable(cut.mid(0, 10).join(u' ')));
    }
};

// Supplies main with the application object that widgets need. The moc file included after it is
// required because a class with Q_OBJECT is defined in a source file instead of a header.
QTEST_MAIN(TestChartPanel)
#include "test_chartpanel.moc"
