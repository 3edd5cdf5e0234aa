#pragma once

#include "storage/datafolder.h"

#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The km alarm: every due km-based warning of the main window's vehicle,
// the details of the one selected, and clearing it.
class riaszt : public QDialog {
    Q_OBJECT
public:
    // 'vehicleText' is the text of the main window's vehicle box; 'latestReading'
    // the reading the km check found in that vehicle's log.
    riaszt(const kx::storage::DataFolder &folder, const QString &vehicleText, qint32 latestReading, QWidget *parent = nullptr);

    // The record of "figyel.dat" selected last; 0 for none.
    qint32 KijeloltRekord = 0;
    qint32 utolsoKm() const { return m_latest; }

public slots:
    void List1_Click();
    void cmd_torles_Click();
    // The job is done: the warning starts over from the latest reading.
    void cmdElvegezve_Click();
    void mnu_bezar_Click();

protected:
    void showEvent(QShowEvent *event) override;

public:
    QLabel *Label2 = nullptr;
    QLineEdit *tx_szoveg = nullptr;
    QLineEdit *tx_km_allas = nullptr;
    QLineEdit *tx_km_mulva = nullptr;
    QLineEdit *tx_megtett_km = nullptr;
    QLineEdit *tx_utolso_km = nullptr;
    QLineEdit *tx_tullepve = nullptr;
    QListWidget *List1 = nullptr;
    QPushButton *cmd_torles = nullptr;
    QPushButton *cmdElvegezve = nullptr;
    QAction *mnu_bezar = nullptr;

    // Called by the opener before the window is shown: places it and reads its files.
    void Form_Load();

private:
    void Form_Activate();
    void fillList();
    void refill();

    kx::storage::DataFolder m_folder;
    QString m_vehicle;
    qint32 m_latest;
    bool m_activated = false;
};
