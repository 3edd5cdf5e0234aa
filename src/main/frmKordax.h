#pragma once

#include "storage/datafolder.h"

#include <QMainWindow>

class DatePicker;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTimer;
class QVBoxLayout;
class QWidget;
class ReportList;

// The main window: the vehicle chooser, the entry panel, the fuel-log list with
// its filter and summary, the statistics of the selected entry, the chart panel
// and the warnings switch. It lives as long as the program.
class frmKordax : public QMainWindow {
    Q_OBJECT
public:
    explicit frmKordax(const DataFolder &folder, QWidget *parent = nullptr);
    ~frmKordax() override;

    // Start-up: size and place, title, chart types, the entry date, the
    // vehicles and the settings. Run once, before the window is shown.
    void Form_Load();

    const DataFolder &dataFolder() const { return m_folder; }
    // The current vehicle of the whole program: the text of Combo1, trimmed.
    QString currentPlate() const;

    static QString titleText(const QString &version);

    // Window-level state.
    qint16 SzuroMod = 0;
    qint16 KijeloltRekord = 0;

public slots:
    void Check1_Click();
    void mnuKilep_Click();

protected:
    void closeEvent(QCloseEvent *event) override;

public:
    // Menu.
    QAction *mnuKilep = nullptr;
    QAction *mnuSetup = nullptr;
    QAction *mnuGumik = nullptr;
    QAction *mnuSzerviz = nullptr;
    QAction *mnuPrint = nullptr;

    // Head.
    DatePicker *DTPicker1 = nullptr;
    QComboBox *txMegjegyzes = nullptr;
    QPushButton *cmdMegjegyzes = nullptr;
    QLineEdit *txMegjKtg = nullptr;
    QComboBox *Combo1 = nullptr;

    // "Tankolás".
    QGroupBox *FrameTank = nullptr;
    QLineEdit *txKmOra = nullptr;
    QLineEdit *txTankoltLiter = nullptr;
    QLineEdit *txTankoltKtg = nullptr;
    QLabel *lbFtperLiter = nullptr;
    QCheckBox *ChkTeletank = nullptr;

    // "Alkatrész csere".
    QGroupBox *FrameAlkatresz = nullptr;
    QComboBox *txAlkatresz = nullptr;
    QPushButton *cmdAlkatresz = nullptr;
    QLineEdit *txAlkatreszKtg = nullptr;
    QCheckBox *ChkOlajcsere = nullptr;
    QCheckBox *ChkSzurocsere = nullptr;
    QCheckBox *ChkGyertyacsere = nullptr;
    QPushButton *cmd_figyel = nullptr;

    // Buttons.
    QPushButton *cmd_rogzit = nullptr;
    QPushButton *cmd_modosit = nullptr;
    QPushButton *cmd_lista = nullptr;
    QPushButton *cmd_del = nullptr;

    // List and filter.
    ReportList *ListView1 = nullptr;
    QGroupBox *FrameSzürö = nullptr;
    QRadioButton *opSzürö[3] = {};
    QButtonGroup *opSzüröGroup = nullptr;
    DatePicker *DTPSzürö = nullptr;
    QPushButton *cmdSzürés = nullptr;

    // Summary.
    QLineEdit *tx_teljes_ktg = nullptr;
    QLineEdit *ob_ktg = nullptr;
    QLineEdit *txAlkatreszKoltseg = nullptr;
    QLineEdit *tx_liter = nullptr;
    QLineEdit *tx_megtett_km = nullptr;
    QLineEdit *tx_fogyaszt = nullptr;

    // "Statisztika".
    QGroupBox *Frame1 = nullptr;
    QLabel *lb_ft_km = nullptr;
    QLabel *lbDatum = nullptr;
    QLabel *lbKm = nullptr;
    QLabel *lbPillAtlag = nullptr;

    // Warnings.
    QCheckBox *Check1 = nullptr;
    QTimer *Timer1 = nullptr;

    // Charts.
    QPushButton *cmdGrafikon = nullptr;
    QGroupBox *FrmGrafikon = nullptr;
    QLabel *Label3 = nullptr;
    QComboBox *Combo2 = nullptr;
    QCheckBox *chkGrafikon = nullptr;
    QScrollBar *HScroll1 = nullptr;
    QLineEdit *txtGrafDb = nullptr;
    // The chart control goes here, below the top row of the chart panel.
    QVBoxLayout *chartArea = nullptr;

    // Warnings: the entry window, the five-second km check and the start-up date check.
public slots:
    void cmd_figyel_Click();
    void Timer1_Timer();
public:
    // Opens the date alarm when a date-based warning of any vehicle is due within 14 days or overdue.
    void DatumFigyelmeztetesEllenorzes();
    void connectWarnings();

    // List printout: the "Ny&omtatás" menu entry (src/print/frmKordax_print.cpp).
    void connectPrint();
    Q_SLOT void mnuPrint_Click();

private:
    void buildMenu();
    QWidget *buildHead();
    QGroupBox *buildTank();
    QGroupBox *buildAlkatresz();
    QWidget *buildButtons();
    QWidget *buildListArea();
    QGroupBox *buildFilter();
    QGroupBox *buildCharts();
    QWidget *buildSummary();
    QGroupBox *buildStatistics();
    QWidget *buildWarnings();

    void fillVehicles();
    void applySettings();

    DataFolder m_folder;
};
