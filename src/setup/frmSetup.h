#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QWidget;
class frmKordax;
namespace setup {
struct PickList;
}

// The setup window: the vehicles with their tank sizes, the start-up vehicle,
// the warnings switch, and pruning the two pick-lists. Created at each
// opening and shown modally over the main window, whose vehicle box and
// warning timer it changes.
class frmSetup : public QDialog {
    Q_OBJECT
public:
    // Opens the window: places it, fills its lists and reads the settings.
    explicit frmSetup(frmKordax *main);
    ~frmSetup() override;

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

private:
    void Form_Load();
    QWidget *buildGeneral();
    QWidget *buildVehicles();
    QWidget *buildPickLists();

    // Fills List1 and cmbRendszam (and the main window's Combo1 when asked)
    // from the vehicle file, read once; the combo boxes show no chosen plate.
    void fillVehicles(bool withTankSizes, bool alsoMainWindow);
    void fillPickList(const setup::PickList &list, QListWidget *box);
    void removeText(const setup::PickList &list, QListWidget *box, QPushButton *button, qint16 number);

    frmKordax *m_main;
};
