#pragma once

#include "storage/datafolder.h"

#include <QGroupBox>

#include <functional>

class ChartControl;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollBar;

// The chart panel of the main window ("FrmGrafikon"): the chart type box, the
// scrolled consumption chart with its range controls, the chart control and the
// seven series operations that fill it. It reads the log of the vehicle 'plate'
// names at the moment of each operation; the cost of 100 km prices the average
// consumption that 'averageConsumption' gives, as the main window shows it.
class ChartPanel : public QGroupBox {
    Q_OBJECT
public:
    ChartPanel(const kx::storage::DataFolder &folder, std::function<QString()> plate,
               std::function<QString()> averageConsumption, QWidget *parent = nullptr);

    // Start-up: the chart types, "2D oszlop" chosen.
    void Form_Load();

    QLabel *Label3 = nullptr;
    QComboBox *Combo2 = nullptr;
    QCheckBox *chkGrafikon = nullptr;
    QScrollBar *HScroll1 = nullptr;
    QLineEdit *txtGrafDb = nullptr;
    ChartControl *MSChart1 = nullptr;

    // The seven series, by the chooser's numbers 1 to 7.
    void GrafikonFogyasztas();
    void Benzinar();
    void GrafikonHavitankolas();
    void GrafikonHaviKm();
    void GrafikonHaviLiter();
    void GrafikonHaviAtlagFogy();
    void GrafikonHavi_Km_Fogy();

    // The chart chosen last in the chooser: 0 before any choice and after
    // "Mégsem", 1 to 7 for the seven charts.
    int chosenChart() const { return m_chosen; }

public slots:
    // The main window's chart button: clears the chart, then shows the panel with
    // the chart the chooser names, or hides a shown panel.
    void cmdGrafikon_Click();
    void Combo2_Click(int index);
    void HScroll1_Change();
    void MSChart1_PointSelected(int series, int dataPoint);

signals:
    // The panel was shown or hidden by cmdGrafikon_Click.
    void shownChanged(bool shown);

private:
    void loadChartSeries(int code);

    kx::storage::DataFolder m_folder;
    std::function<QString()> m_plate;
    std::function<QString()> m_averageConsumption;
    int m_chosen = 0;
};
