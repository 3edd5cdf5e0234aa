#pragma once

#include "storage/datafolder.h"
#include "storage/undo.h"

#include <QDate>
#include <QHash>
#include <QMainWindow>
#include <QSet>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class ChartPanel;
class DatePicker;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTimer;
class QVBoxLayout;
class QWidget;
class ReportList;
class frmSetup;
struct NapiadatRekord;
namespace kx::main::fuellog {
struct Summary;
enum class PerDay;
class Listing;
} // namespace kx::main::fuellog
namespace kx::main::entry {
struct Fields;
} // namespace kx::main::entry
namespace kx::print {
struct LogRows;
} // namespace kx::print

// The main window: the vehicle chooser, the entry panel, the fuel-log list with
// its filter and summary, the statistics of the selected entry, the chart panel
// and the warnings switch. It lives as long as the program.
class frmKordax : public QMainWindow {
    Q_OBJECT
public:
    explicit frmKordax(const kx::storage::DataFolder &folder, QWidget *parent = nullptr);
    ~frmKordax() override;

    // Start-up: size and place, title, chart types, the entry date, the
    // vehicles and the settings. Run once, before the window is shown.
    void Form_Load();

    const kx::storage::DataFolder &dataFolder() const { return m_folder; }
    // The current vehicle of the whole program: the text of Combo1, trimmed.
    QString currentPlate() const;

    static QString titleText(const QString &version);

    // Window-level state. The selected record is held in 32 bits: a log may
    // hold more entries than a 16-bit number can reach.
    qint16 SzuroMod = 0;
    // The vehicle whose log ListView1 shows: the clicked rows, their statistics,
    // modify, delete and the printout belong to it even after Combo1 has been
    // changed and the list not yet read again.
    QString listPlate;
    qint32 KijeloltRekord = 0;

    // Fuel log: reads the current vehicle's log into ListView1 with the filter
    // SzuroMod and sets the six summary boxes. Used by the printout, the
    // reminders and the charts as well.
    void beolvas();
    // Clears the entry fields after a save; the note cost and the date stay.
    void MezoDel();

    // Handlers of the list, the filter panel, the statistics and the summary boxes.
    void cmd_lista_Click();
    void Combo1_Click();
    void opSzürö_Click(int index);
    void cmdSzürés_Click();
    void ListView1_ItemClick(int row);
    void tx_teljes_ktg_MouseMove();
    void ob_ktg_MouseMove();
    void txAlkatreszKoltseg_MouseMove();
    void tx_liter_MouseMove();
    void tx_megtett_km_MouseMove();

    // Handlers of the entry panel.
    void cmd_rogzit_Click();
    void cmd_modosit_Click();
    void cmd_del_Click();
    void txKmOra_Change();
    void txTankoltLiter_Change();
    void txAlkatreszKtg_Change();
    void txTankoltKtg_Change();
    void txTankoltKtg_LostFocus();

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
    QMenu *mnuKimutatas = nullptr;
    QAction *mnuKoltsegek = nullptr;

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

    // Charts: the button shows and hides the chart panel, which lies over the list.
    QPushButton *cmdGrafikon = nullptr;
    ChartPanel *FrmGrafikon = nullptr;

    // Warnings: the entry window, the five-second km check and the start-up date check.
public slots:
    void cmd_figyel_Click();
    void Timer1_Timer();
public:
    // Opens the date alarm when a date-based warning of any vehicle is due within 14 days or overdue.
    void DatumFigyelmeztetesEllenorzes();
    void connectWarnings();

    // Tyre register: "&Gumik" opens it as a modal window (frmKordax_tyres.cpp).
public slots:
    void mnuGumik_Click();
protected:
    void connectTyres();

    // Setup window and pick-lists (frmKordax_setup.cpp).
public slots:
    void mnuSetup_Click();
    void cmdAlkatresz_Click();
    void cmdMegjegyzes_Click();
    void txMegjegyzes_GotFocus();
public:
    // The setup window over this one, its signals followed here: the vehicle box,
    // the vehicle its first entry goes to and the warning timer.
    std::unique_ptr<frmSetup> makeSetupWindow();
    // Start-up: the stored part names and note texts into txAlkatresz and txMegjegyzes.
    void fillPickLists();
    // Over the empty list while no vehicle is recorded: where one is added.
    QLabel *lbNincsJarmu = nullptr;
    void showFirstStartHint();
    void connectSetup();

    // List printout: the "Ny&omtatás" menu entry (frmKordax_print.cpp).
public:
    void connectPrint();
    Q_SLOT void mnuPrint_Click();
    // The rows the printout is made of, each pointing at its record of the log at 'logPath'.
    kx::print::LogRows printedRows(const QString &logPath) const;

    // Service log: the menu entry opens the service window.
public:
    void connectService();
public slots:
    void mnuSzerviz_Click();

    // "Adatok": backups, restore and undo (frmKordax_backup.cpp).
public:
    QAction *mnuMentes = nullptr;
    QAction *mnuVisszaallit = nullptr;
    QAction *mnuVisszavon = nullptr;
    // What "Visszavonás" takes back: every change to the files in this run.
    kx::storage::undo::History &undoHistory() { return m_undo; }
    // Reads the pick-lists, the vehicles, the settings and the list again, after the files changed under them.
    void reloadAll();
public slots:
    void mnuMentes_Click();
    void mnuVisszaallit_Click();
    void mnuVisszavon_Click();
private:
    void buildDataMenu();
    void connectBackup();

    // "Kimutatás" -> "Költségek": the cost report of the current vehicle (frmKordax_costs.cpp).
public:
    void connectCosts();
public slots:
    void mnuKoltsegek_Click();

    // Data in and out: the "Adatok" menu with the CSV export and import (frmKordax_data.cpp).
public:
    QMenu *mnuAdatok = nullptr;
    QAction *mnuExport = nullptr;
    QAction *mnuImport = nullptr;
    // The file dialogs of the export and the import; tests put their own answers here.
    std::function<QString(const QString &suggested)> chooseExportFile;
    std::function<QString()> chooseImportFile;
    void connectData();
public slots:
    void mnuExport_Click();
    void mnuImport_Click();

    // "Súgó": the user guide and the about window (frmKordax_help.cpp).
public:
    QMenu *mnuSugo = nullptr;
    QAction *mnuKezikonyv = nullptr;
    QAction *mnuNevjegy = nullptr;
    // Hands a file or folder to the desktop (browser, file manager), calling
    // its second argument when nothing took it (kx::help::Opener).
    std::function<void(const QUrl &, std::function<void()>)> openUrl;
    // Where "Kézikönyv" looks for the guide, in this order.
    QStringList guidePlaces;
    // The program's own guide viewer, when no browser could open the guide.
    QPointer<QWidget> guideViewer;
    void showGuideViewer(const QUrl &page);
public slots:
    void mnuKezikonyv_Click();
    void mnuNevjegy_Click();
private:
    void buildHelpMenu();

private:
    void buildMenu();
    QWidget *buildHead();
    QGroupBox *buildTank();
    QGroupBox *buildAlkatresz();
    QWidget *buildButtons();
    QWidget *buildListArea();
    QGroupBox *buildFilter();
    QWidget *buildSummary();
    QGroupBox *buildStatistics();
    QWidget *buildWarnings();

    void fillVehicles();
    void applySettings();

    void connectFuelLog();
    void setSummary(const kx::main::fuellog::Summary &summary);
    // Called after the window's own write of the log at 'path', which held
    // 'records' records before it: the log ListView1 shows, kept as read, when
    // the file was still the kept log just before the write (noteBeforeWrite)
    // and the list is what beolvas() would list now; the file's identity after
    // the write is taken over. nullptr otherwise, when the caller reads the list anew.
    kx::main::fuellog::Listing *keptListing(const QString &path, qint64 records);
    // Just before the window writes the listed log: whether the file is still
    // the one kept, for keptListing() after the write.
    void noteBeforeWrite(const QString &path);
    // True while the file at 'path' is the listed vehicle's log and is still
    // the very file the kept log was read from or last written to by the
    // window (same device, inode, size, modification and change times).
    bool keptIsFile(const QString &path) const;
    // The whole log of the listed vehicle as kept, whatever the filter, while
    // keptIsFile(path); the file read anew otherwise.
    QList<NapiadatRekord> logOf(const QString &path) const;
    // After a change the window made to the kept log itself: the list and the
    // summary follow by one row instead of a new read.
    void showChange(const std::optional<int> &removed, const std::optional<int> &inserted, int changedFirst,
                    int changedLast);
    std::shared_ptr<kx::main::fuellog::Listing> m_listing;
    // The listed log's file as it was when m_listing's log was read, or after
    // the window's last write that m_listing followed.
    kx::storage::undo::Identity m_keptIdentity;
    // What noteBeforeWrite() found: the file was the kept log just before the write.
    bool m_keptBeforeWrite = false;
    // Record files already named in a box as not regular files: each is named once a run.
    QSet<QString> m_toldIrregular;
    void tellIrregular(const QStringList &paths);
    // No entry selected: record number 0, modify and delete disabled.
    void endSelection();
    // False when the vehicle has no tank size or no entry is selected.
    [[nodiscard]] bool selectedEntryStatistics();
    // The four statistics labels emptied: the entry they described was changed or deleted.
    void clearStatistics();
    // False, after an error box ending in 'notDone', when the selected record
    // number no longer names a record of the log at 'path'. True notes, for
    // the write that follows, whether the file is still the kept log (noteBeforeWrite).
    [[nodiscard]] bool selectionInLog(const QString &path, const QString &notDone);
    void showPerDay(QLineEdit *box, kx::main::fuellog::PerDay kind);

    void connectEntry();
    void fillFields();
    // The current vehicle's log, or an error box ending in 'notDone' when the
    // vehicle has no folder.
    std::optional<QString> logOfVehicle(const QString &plate, const QString &notDone);
    kx::main::entry::Fields fields() const;
    // False, after an error box naming the box, when a box holds no number its field can store.
    [[nodiscard]] bool checkFields(const QString &notDone);
    // Fills 'r' from the fields 'f', as checkFields checks them; false after the same box.
    [[nodiscard]] bool fillChecked(NapiadatRekord &r, const kx::main::entry::Fields &f, const QString &notDone);
    void setDefaults();
    // True when the new entry looks right, the check is switched off, or the
    // user confirms the findings; the log is closed while the question waits.
    [[nodiscard]] bool plausibleOrConfirmed(const QString &logPath);
    // Cuts the box's text down to what a number box may hold, in one step.
    void keepNumeric(QLineEdit *box);

    kx::storage::DataFolder m_folder;
    // The day the picker showed when the fields were filled from the selected
    // entry: unchanged, a modify keeps the stored date value as it is (the
    // picker cannot show every value a record may hold, nor its time of day).
    QDate m_filledDay;
    // Per vehicle, the reading at which its km alarm was closed with warnings still due.
    QHash<QString, qint32> m_quietKm;
    kx::storage::undo::History m_undo;
};

// Start-up, before the main window reads or writes anything: an automatic
// backup when the files changed since the newest one; a failure is one box.
namespace kx::main {
void backUpAtStartUp(const kx::storage::DataFolder &folder);
} // namespace kx::main
