#pragma once

#include "costs/costs.h"

#include <QDialog>

class QChartView;
class QPrinter;
class QPushButton;
class QTreeWidget;

// "Költségek": what one vehicle cost, year by year (each opening to its
// months) with the total, a bar chart of the yearly totals stacked by kind,
// printing and saving as CSV. Given the report; it reads no file itself.
class frmKoltsegek : public QDialog {
    Q_OBJECT
public:
    frmKoltsegek(const QString &plate, const kx::costs::Report &report, QWidget *parent = nullptr);

    // Writes the CSV file atomically (UTF-8 with a BOM). False with 'error' set when it failed.
    bool saveCsv(const QString &path, QString *error) const;
    // Prints the table and, on a page of its own, the chart. False when the printer failed.
    bool printOn(QPrinter &printer) const;

public slots:
    void cmdNyomtat_Click();
    void cmdCsv_Click();

public:
    QTreeWidget *twKoltsegek = nullptr;
    QChartView *chKoltsegek = nullptr;
    QPushButton *cmdNyomtat = nullptr;
    QPushButton *cmdCsv = nullptr;
    QPushButton *cmdBezar = nullptr;

private:
    void fillTable();
    void fillChart();
    QString header() const;

    QString m_plate;
    kx::costs::Report m_report;
};
