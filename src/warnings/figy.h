#pragma once

#include "storage/datafolder.h"

#include <QDate>
#include <QDialog>
#include <functional>

class DatePicker;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class ReportList;

// The warning entry window: km-based warnings on the "Kilométer" tab,
// date-based ones on the "Dátum" tab. New warnings belong to the vehicle of
// the main window; the lists show the warnings of every vehicle.
class figy : public QDialog {
    Q_OBJECT
public:
    // 'vehicleText' gives the text of the main window's vehicle box as it stands.
    figy(const kx::storage::DataFolder &folder, std::function<QString()> vehicleText, QWidget *parent = nullptr);

    void BeolvasFigyel();
    void BeolvasFigyDatum();

    // The record selected last in each list; 0 for none.
    qint32 KijeloltRekord = 0;      // "figyel.dat", km list
    qint32 KijeloltDatumRekord = 0; // "figyDatum.dat", date list

public slots:
    void ListView1_ItemClick(int row);
    void ListView2_ItemClick(int row);
    void ListView1_ColumnClick(int position);
    void ListView2_ColumnClick(int position);
    void lb_varh_datum_Change();
    void cmd_rogzit_Click();
    void cmdRogzit2_Click();
    void cmd_del_Click();
    void cmdDel2_Click();
    void mnu_bezar_Click();

public:
    QTabWidget *SSTab1 = nullptr;

    // "Kilométer".
    QLineEdit *tx_szoveg = nullptr;
    QLineEdit *tx_km_allas = nullptr;
    QLineEdit *tx_km_mulva = nullptr;
    QLineEdit *tx_atlag_km = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *lb_varh_datum = nullptr;
    QLabel *label2 = nullptr;
    QPushButton *cmd_rogzit = nullptr;
    QPushButton *cmd_del = nullptr;
    ReportList *ListView1 = nullptr;

    // "Dátum".
    QLineEdit *txtMire = nullptr;
    DatePicker *DTPMikor = nullptr;
    QPushButton *cmdRogzit2 = nullptr;
    QPushButton *cmdDel2 = nullptr;
    ReportList *ListView2 = nullptr;

    QAction *mnu_bezar = nullptr;

    // Called by the opener before the window is shown: places it and reads its files.
    void Form_Load();

private:
    QWidget *buildKmTab();
    QWidget *buildDateTab();
    void forecast();
    void showExpected(const QDate &day);
    [[nodiscard]] bool kmValue(QLineEdit *box, const QString &name, qint32 *value);

    kx::storage::DataFolder m_folder;
    std::function<QString()> m_vehicleText;
    // The day written into lb_varh_datum: its weekday comes from the day itself,
    // since the text of some short date formats does not read back as a date.
    QDate m_expected;
};
