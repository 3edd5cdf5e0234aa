#pragma once

#include "service/servicelog.h"
#include "storage/datafolder.h"

#include <QDialog>

class DatePicker;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ReportList;

// "Javítások - Szervízek": the repairs and services of the vehicles, listed
// for one vehicle with their cost total, filtered by words, recorded and
// deleted. A job cannot be changed once recorded.
class frmSzerviz : public QDialog {
    Q_OBJECT
public:
    // 'mainVehicle' is the main window's vehicle text; the window starts with it.
    frmSzerviz(const kx::storage::DataFolder &folder, const QString &mainVehicle, QWidget *parent = nullptr);
    ~frmSzerviz() override;

    // Size and place, the vehicles, the chosen vehicle and its jobs.
    void Form_Load();
    // The jobs of the vehicle in cmbRendszam2 with their cost total.
    void BeolvasSzerviz();

    // Record number of the row clicked last, 0 for none.
    qint32 KijeloltRekord = 0;

public slots:
    void cmdSzervizSzures_Click();
    void cmdRogzitSzerviz_Click();
    void cmdDelSzerviz_Click();
    void ListViewSzerviz_ColumnClick(int position);
    void ListViewSzerviz_ItemClick(int row);
    void mnuBezar_Click();

public:
    QComboBox *cmbRendszam2 = nullptr;
    DatePicker *DTPSzerviz = nullptr;
    QLineEdit *txtSzervizMegnev = nullptr;
    QLineEdit *txtAlkatresz = nullptr;
    QLineEdit *txtSzervizKoltseg = nullptr;
    QLineEdit *txtKMora = nullptr;
    QCheckBox *chkOsszesAuto = nullptr;
    QPushButton *cmdSzervizSzures = nullptr;
    QPushButton *cmdRogzitSzerviz = nullptr;
    QPushButton *cmdDelSzerviz = nullptr;
    ReportList *ListViewSzerviz = nullptr;
    QLabel *lbKoltseg = nullptr;
    QAction *mnuBezar = nullptr;

private:
    QWidget *buildEntry();
    QWidget *buildTotal();
    // Reads the log once and shows the jobs the filter lets through.
    void showJobs(const kx::service::Filter &filter);
    // A number box for a new job; on a number beyond the field a " H i b a !"
    // box names it and the focus goes there.
    std::optional<qint32> numberOf(QLineEdit *box, const QString &field);

    kx::storage::DataFolder m_folder;
    QString m_mainVehicle;
};
