#pragma once

#include "storage/datafolder.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QWidget;
namespace kx::setup {
struct PickList;
}

// The setup window: the vehicles with their tank sizes, the start-up vehicle,
// the warnings switch, and pruning the two pick-lists. Created at each
// opening and shown modally over the main window; 'mainPlate' gives the plate
// the main window shows at the moment it is asked. What the main window must
// follow it says through its signals.
class frmSetup : public QDialog {
    Q_OBJECT
public:
    frmSetup(const kx::storage::DataFolder &folder, std::function<QString()> mainPlate, QWidget *mainWindow);
    ~frmSetup() override;

signals:
    // The vehicle file was changed: the main window lists its vehicles anew, none chosen.
    void vehiclesChanged();
    // A vehicle was added while the main window showed none: the last one listed
    // becomes the main window's vehicle, its log read.
    void addedVehicleChosen();
    // The warnings switch of the running program, not yet stored.
    void warningsSwitched(bool on);

public:
    // Selected record numbers of the two pick-lists (from 1, 0 for none),
    // set only by choosing a line.
    qint16 AlkatrKijelolt = 0;
    qint16 MegjKijelolt = 0;

public slots:
    void txRendszam_Change();
    void cmdRendszamFelvesz_Click();
    void List1_Click();
    void cmdRendszamDel_Click();
    void cmdSetup_Click();
    void chkRiaszt_Click();
    // Stored at once in the program's own settings file.
    void chkEllenorzes_Click();
    void cmdVissza_Click();
    void listAlkatr_Click();
    void listMegj_Click();
    void cmdAlkatrDel_Click();
    void cmdMegjDel_Click();

public:
    QTabWidget *SSTab1 = nullptr;

    // "Általános".
    QCheckBox *chkRiaszt = nullptr;
    QComboBox *cmbRendszam = nullptr;
    QPushButton *cmdSetup = nullptr;
    QCheckBox *chkEllenorzes = nullptr;

    // "Rendszámok".
    QLineEdit *txRendszam = nullptr;
    QLineEdit *txTank = nullptr;
    QPushButton *cmdRendszamFelvesz = nullptr;
    QListWidget *List1 = nullptr;
    QPushButton *cmdRendszamDel = nullptr;

    // "Megjegyzések".
    QListWidget *listMegj = nullptr;
    QPushButton *cmdMegjDel = nullptr;
    QListWidget *listAlkatr = nullptr;
    QPushButton *cmdAlkatrDel = nullptr;

    QPushButton *cmdVissza = nullptr;

    // Places the window, fills its lists and reads the settings; called by the
    // opener once the signals are connected (unticking the switch is one).
    void Form_Load();

private:
    QWidget *buildGeneral();
    QWidget *buildVehicles();
    QWidget *buildPickLists();

    // Fills List1 and cmbRendszam from the vehicle file, read once (and tells
    // the main window to list them anew when asked); the combo boxes show no chosen plate.
    void fillVehicles(bool withTankSizes, bool alsoMainWindow);
    void fillPickList(const kx::setup::PickList &list, QListWidget *box);
    void removeText(const kx::setup::PickList &list, QListWidget *box, QPushButton *button, qint16 number);

    kx::storage::DataFolder m_folder;
    std::function<QString()> m_mainPlate;
    QWidget *m_main;
};
