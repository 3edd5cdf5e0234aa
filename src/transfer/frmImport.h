#pragma once

// The import preview: the vehicle the entries go to, the entries that will
// be added (the first 100 and the count), those skipped as already present,
// and every line that cannot be read with its reason. For a table in no
// known layout, a form maps its columns. The file is read in the background
// with a progress bar; nothing is written here: after "Importálás" the
// caller writes plan() for target().

#include "storage/records.h"
#include "transfer/csvimport.h"
#include "transfer/importlog.h"

#include <QDate>
#include <QDialog>

#include <atomic>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QThread;
class QTimer;

class frmImport : public QDialog {
    Q_OBJECT
public:
    // 'plates' are the vehicles of the vehicle file; 'readLog' gives a vehicle's log.
    frmImport(const QByteArray &fileBytes, const QString &fileName, const QString &currentPlate,
              const QStringList &plates, std::function<QList<NapiadatRekord>(const QString &)> readLog,
              const QDate &today, QWidget *parent = nullptr);
    ~frmImport() override;

    kx::transfer::importlog::Target target() const { return m_target; }
    const kx::transfer::importlog::Plan &plan() const { return m_plan; }
    const kx::transfer::csvimport::Parsed &parsed() const { return m_parsed; }
    // True while the file is being read.
    bool reading() const { return m_thread != nullptr; }

    QLabel *lbFormat = nullptr;
    QRadioButton *opMeglevo = nullptr;
    QRadioButton *opUj = nullptr;
    QLineEdit *txUjRendszam = nullptr;
    QLineEdit *txTankMeret = nullptr;
    QGroupBox *FrameMapping = nullptr;
    QComboBox *cbMinta = nullptr;
    QComboBox *cbDatum = nullptr, *cbKm = nullptr, *cbLiter = nullptr, *cbOsszeg = nullptr, *cbEgysegar = nullptr,
              *cbTeletank = nullptr, *cbMegjegyzes = nullptr, *cbKimaradt = nullptr;
    QCheckBox *chkReszleges = nullptr;
    QComboBox *cbDatumFormatum = nullptr;
    QComboBox *cbTizedes = nullptr;
    QComboBox *cbKodolas = nullptr;
    QComboBox *cbElvalaszto = nullptr;
    QPushButton *cmdFrissit = nullptr;
    QProgressBar *pbOlvasas = nullptr;
    QLabel *lbUj = nullptr;
    QTableWidget *twUj = nullptr;
    QLabel *lbMeglevo = nullptr;
    QListWidget *lwMeglevo = nullptr;
    QLabel *lbHibak = nullptr;
    QListWidget *lwHibak = nullptr;
    QPushButton *cmdImport = nullptr;
    QPushButton *cmdMegse = nullptr;

    // Reads the file again with what the mapping form says.
    void cmdFrissit_Click();
    void cmdImport_Click();
    void cbMinta_Change(int index);

public slots:
    // "Mégse": stops a reading that is still running.
    void reject() override;

private:
    void startReading(const kx::transfer::csvimport::Mapping &mapping);
    void pollReading();
    void finishReading();
    void showMapping();
    void replan();
    kx::transfer::csvimport::Mapping mappingFromForm() const;
    QString targetPlate() const;

    QByteArray m_bytes;
    QString m_currentPlate;
    QStringList m_plates;
    std::function<QList<NapiadatRekord>(const QString &)> m_readLog;
    QDate m_today;

    QThread *m_thread = nullptr;
    QTimer *m_poll = nullptr;
    std::atomic<int> m_progress{0};
    std::atomic<bool> m_cancel{false};
    kx::transfer::csvimport::Parsed m_result; // written by the reading thread
    kx::transfer::csvimport::Parsed m_parsed;
    kx::transfer::importlog::Plan m_plan;
    kx::transfer::importlog::Target m_target;
};
