#pragma once

#include "storage/datafolder.h"

#include <QDialog>

#include <functional>

struct GumiRekord;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QRadioButton;
class ReportList;
namespace kx::storage { class WriteResult; }
struct GumiRekord;

// The tyre register "Gumik nyilvántartása": the sets of tyres of one vehicle
// or of all, with the km they have run and how much of their allowed distance
// is left. Opened modally from the main window and created afresh each time.
class frmGumik : public QDialog {
    Q_OBJECT
public:
    // 'mainPlate' is the text of the main window's vehicle box.
    frmGumik(const kx::storage::DataFolder &folder, const QString &mainPlate, QWidget *parent = nullptr);
    ~frmGumik() override;

    // Size and place, the vehicles, the main window's vehicle and its sets.
    void Form_Load();

    // Fill the list with the sets of the vehicle in cmbRendszam, or of all vehicles sorted by plate.
    void BeolvasGumi();
    void BeolvasOsszesGumi();

    // Number of the record of the row clicked last; 0 for none.
    qint16 KijeloltRekord = 0;

public slots:
    void cmbRendszam_Click();
    void cmdGumiRogzites_Click();
    void cmdGumiFel_Click();
    void cmdGumiLe_Click();
    void cmdGumiDel_Click();
    void cmdGumiModositKeret_Click();
    void cmdGumiModosit_Click();
    void cmdGumiModositMegsem_Click();
    void cmdOsszesGumi_Click();
    void ListViewGumi_ColumnClick(int position);
    void ListViewGumi_ItemClick(int row);
    void mnuBezar_Click();

public:
    QMenuBar *menuBar = nullptr;
    QAction *mnuBezar = nullptr;

    // Upper area: a new set.
    QComboBox *cmbRendszam = nullptr;
    QLineEdit *txtGumiTipusa = nullptr;
    QLineEdit *txtGumiMeret = nullptr;
    QLineEdit *txtGumiMaxKm = nullptr;
    QLineEdit *txtGumiKmFelszerelKor = nullptr;
    QRadioButton *opGumiEvszak[3] = {};
    QButtonGroup *opGumiEvszakGroup = nullptr;
    QCheckBox *chkGumiFentVan = nullptr;
    QLineEdit *txtGumiAzotaFutottKm = nullptr;
    QPushButton *cmdGumiRogzites = nullptr;

    // "A kijelölt gumi".
    QGroupBox *frameGumi = nullptr;
    QPushButton *cmdGumiFel = nullptr;
    QPushButton *cmdGumiLe = nullptr;
    QPushButton *cmdGumiDel = nullptr;
    QPushButton *cmdGumiModositKeret = nullptr;
    QPushButton *cmdOsszesGumi = nullptr;

    // "Módosítás".
    QGroupBox *frameGumiModosit = nullptr;
    QLineEdit *txtMtipus = nullptr;
    QLineEdit *txtMMeret = nullptr;
    QLineEdit *txtMMaxKm = nullptr;
    QLineEdit *txtMKmFelszKor = nullptr;
    QLineEdit *txtMAzotaFutott = nullptr;
    QRadioButton *opMEszak[3] = {};
    QButtonGroup *opMEszakGroup = nullptr;
    QPushButton *cmdGumiModosit = nullptr;
    QPushButton *cmdGumiModositMegsem = nullptr;

    ReportList *ListViewGumi = nullptr;

private:
    QWidget *buildUpper();
    QGroupBox *buildSelected();
    QGroupBox *buildModify();
    void buildList();

    void fill(bool allVehicles);
    // Mounting and unmounting: FentVan of the selected set, nothing else.
    void setFentVan(qint16 value);
    // The selected set's number when it still names a record of the register, else 0.
    qint64 selectedRecord(qint64 count) const;
    // Reads the selected set, lets 'edit' change it and writes it back, with the
    // register open only for that. 'written' gets what the write came to.
    enum class Rewrite { NoneSelected, Written, Failed };
    [[nodiscard]] Rewrite rewriteSelected(const std::function<void(GumiRekord &)> &edit, kx::storage::WriteResult *written);

    kx::storage::DataFolder m_folder;
    QString m_mainPlate;
};
