// The "Adatok" menu of the main window: the CSV export and the CSV import.

#include "main/frmKordax.h"

#include "common/clock.h"
#include "controls/messages.h"
#include "controls/named.h"
#include "controls/reportlist.h"
#include "main/fuellog.h"
#include "storage/fileerrors.h"
#include "storage/folderfiles.h"
#include "storage/recordfile.h"
#include "storage/records.h"
#include "storage/undo.h"
#include "transfer/csvexport.h"
#include "transfer/frmImport.h"
#include "transfer/importlog.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>

using namespace kx::storage;
using kx::controls::named;

namespace {

// A file bigger than this is no fuel log: it is not read into memory.
constexpr qint64 MaxImportBytes = 256LL * 1024 * 1024;

// The two log kinds concern one vehicle and need its plate; Service and Tyres take their records
// from the whole data folder.
enum class ExportKind { LogAll, LogListed, Service, Tyres };

// The small question of the export: what to write. Nullopt on "Mégse".
std::optional<ExportKind> askExportKind(QWidget *parent, const QString &plate)
{
    QDialog d(parent);
    d.setObjectName(QStringLiteral("frmExport"));
    d.setWindowTitle(QStringLiteral("Exportálás CSV-be"));
    auto *all = named(new QRadioButton(QStringLiteral("A(z) %1 tankolási naplója, minden tétel").arg(plate)), "opNaploMind");
    auto *listed = named(new QRadioButton(QStringLiteral("A(z) %1 tankolási naplója, csak a lista sorai").arg(plate)), "opNaploLista");
    auto *service = named(new QRadioButton(QStringLiteral("A szervizkönyv (Javítások - Szervíz)")), "opSzerviz");
    auto *tyres = named(new QRadioButton(QStringLiteral("A gumik nyilvántartása")), "opGumik");
    all->setChecked(true);
    if (plate.isEmpty()) {
        all->setEnabled(false);
        listed->setEnabled(false);
        service->setChecked(true);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->setObjectName(QStringLiteral("buttons"));
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tovább"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Mégse"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    // The buttons were created without a parent. Adding them to this layout hands them to the
    // dialog, which deletes them when it goes out of scope. The order in the list below is the
    // order on screen, and the casts give its items one common type.
    auto *v = new QVBoxLayout(&d);
    for (QWidget *w : {static_cast<QWidget *>(all), static_cast<QWidget *>(listed), static_cast<QWidget *>(service),
                       static_cast<QWidget *>(tyres), static_cast<QWidget *>(buttons)})
        v->addWidget(w);
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    if (all->isChecked())
        return ExportKind::LogAll;
    if (listed->isChecked())
        return ExportKind::LogListed;
    // Tyres is what remains when none of the other three is checked.
    return service->isChecked() ? ExportKind::Service : ExportKind::Tyres;
}

// Start folder for the import dialog and for the proposed export name. Home is used when the
// platform names no documents folder; whether the folder exists is not tested here.
QString documentsFolder()
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return docs.isEmpty() ? QDir::homePath() : docs;
}

} // namespace

// Works with or without buildDataMenu() before it: mnuAdatok must be either null or a finished
// menu. It also sets the two file choosers that the click methods call, so it has to run before
// either entry can be used.
void frmKordax::connectData()
{
    // After "Nyomtatás": the specified entries stay first. The menu may hold
    // other entries already; the CSV ones come last, after a separator.
    if (!mnuAdatok) {
        mnuAdatok = new QMenu(QStringLiteral("&Adatok"), this);
        const QList<QAction *> bar = menuBar()->actions();
        // indexOf() gives -1 when the print entry is not in the bar. With print at position 1 of
        // 4, the menu goes in before position 2; with print last or missing, it is added at the
        // end.
        const qsizetype print = bar.indexOf(mnuPrint);
        if (print >= 0 && print + 1 < bar.size())
            menuBar()->insertMenu(bar.at(print + 1), mnuAdatok);
        else
            menuBar()->addMenu(mnuAdatok);
        mnuAdatok->setObjectName(QStringLiteral("mnuAdatok"));
        mnuAdatok->menuAction()->setObjectName(QStringLiteral("mnuAdatok"));
    } else if (!mnuAdatok->isEmpty()) {
        // An empty menu gets no separator, which would otherwise stand above its first entry.
        mnuAdatok->addSeparator();
    }
    mnuExport = mnuAdatok->addAction(QStringLiteral("Exportálás CSV-be…"));
    mnuExport->setObjectName(QStringLiteral("mnuExport"));
    mnuImport = mnuAdatok->addAction(QStringLiteral("Importálás…"));
    mnuImport->setObjectName(QStringLiteral("mnuImport"));
    connect(mnuExport, &QAction::triggered, this, &frmKordax::mnuExport_Click);
    connect(mnuImport, &QAction::triggered, this, &frmKordax::mnuImport_Click);

    // Both choosers return an empty string on cancel, which the click methods take as the sign to
    // stop quietly.
    chooseExportFile = [this](const QString &suggested) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Exportálás CSV-be"), suggested,
                                            QStringLiteral("CSV fájl (*.csv)"));
    };
    chooseImportFile = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Importálás"), documentsFolder(),
                                            QStringLiteral("CSV fájl vagy Fuelio mentés (*.csv *.zip *.txt);;Minden fájl (*)"));
    };
}

// Builds the whole CSV in memory first, along with its record count and the stem of its file name,
// and asks for the target afterwards. Nothing is written if the user cancels or there is nothing
// to export.
void frmKordax::mnuExport_Click()
{
    const QString plate = currentPlate();
    const std::optional<ExportKind> kind = askExportKind(this, plate);
    if (!kind)
        return;

    QByteArray bytes;
    qsizetype lines = 0;
    QString what;
    if (*kind == ExportKind::LogAll || *kind == ExportKind::LogListed) {
        // A plate without a file path gives an empty log, which ends in the message about the
        // empty list below.
        const std::optional<QString> path = m_folder.vehicleFile(plate, kx::storage::files::Napiadat);
        QList<NapiadatRekord> log = path ? kx::main::fuellog::readLog(*path) : QList<NapiadatRekord>();
        if (*kind == ExportKind::LogListed) {
            // The rows the list shows now, in the log's own order.
            QList<qint64> numbers;
            // The list may still show another vehicle. Its record numbers would pick unrelated
            // entries out of this log, so they are used only when the plates match; otherwise the
            // selection stays empty.
            if (listPlate.trimmed() == plate) {
                for (int r = 1; r <= ListView1->rowCount(); ++r)
                    numbers.append(ListView1->text(r, kx::main::fuellog::ColRec).toLongLong());
            }
            // The list can be in another order than the file. Rows showing records 7, 3 and 5
            // become 3, 5, 7 and are taken from log.at(2), log.at(4) and log.at(6).
            std::sort(numbers.begin(), numbers.end());
            QList<NapiadatRekord> listed;
            for (const qint64 n : numbers) {
                // Record numbers start at 1. The log was just read from the file and may be
                // shorter than the list on screen, so numbers past its end are skipped, as is the
                // 0 that toLongLong() gives for text that is no number.
                if (n >= 1 && n <= log.size())
                    listed.append(log.at(n - 1));
            }
            log = listed;
        }
        // Applies to the fuel log alone: the service and tyre exports go on with no records and
        // report 0 lines.
        if (log.isEmpty()) {
            kx::controls::msg::error(this, QStringLiteral("Nincs exportálható tétel: a lista üres.\r\nNem történt exportálás."));
            return;
        }
        bytes = kx::transfer::csvexport::fuelLog(log);
        // Counted after the selection, so the closing message gives the number of entries
        // exported, not the length of the log.
        lines = log.size();
        what = QStringLiteral("kordax-%1").arg(plate);
    } else if (*kind == ExportKind::Service) {
        const auto jobs = readAll<SzervizRekord>(m_folder);
        bytes = kx::transfer::csvexport::serviceLog(jobs);
        lines = jobs.size();
        what = QStringLiteral("kordax-szerviz");
    } else {
        const auto tyres = readAll<GumiRekord>(m_folder);
        bytes = kx::transfer::csvexport::tyres(tyres);
        lines = tyres.size();
        what = QStringLiteral("kordax-gumik");
    }

    // For plate ABC123 on 5 March 2024 the name is "kordax-ABC123-2024-03-05.csv". Both values go
    // into a single arg() call, so a percent sign with a digit in the first is not taken for a
    // place marker.
    const QString suggested = QDir(documentsFolder())
                                  .filePath(QStringLiteral("%1-%2.csv").arg(what, kx::common::today().toString(QStringLiteral("yyyy-MM-dd"))));
    const QString target = chooseExportFile(suggested);
    if (target.isEmpty())
        return;
    // Written beside the target and renamed over it: an existing file is
    // replaced whole or stays as it was. It is no record file, so it is not
    // one of the program's own changes either.
    QString error;
    if (!writeWholeFile(target, bytes, &error)) {
        kx::controls::msg::fileError(this, target, error);
        return;
    }
    kx::controls::msg::info(this, QStringLiteral("Exportálás"),
              QStringLiteral("Az exportálás kész: %1 sor ide:\r\n%2").arg(lines).arg(QDir::toNativeSeparators(target)));
}

// Reads the source into memory, lets the user check it in the preview, then plans and writes.
// Before the preview is accepted, every way out leaves the data folder unwritten.
void frmKordax::mnuImport_Click()
{
    if (kx::controls::msg::refusedReadOnly(this, m_folder))
        return;
    const QString source = chooseImportFile();
    if (source.isEmpty())
        return;
    // Only a regular file: a FIFO would keep the program waiting for ever, a
    // device would be read without end.
    QFile file;
    if (!openForReading(file, source)) {
        // Saved at once, because the QFileInfo calls below may set errno anew.
        const int openCode = errno;
        const QFileInfo info(source);
        // Something that exists but is no regular file, such as a folder, gets its own error text;
        // a missing file keeps the code from the failed opening.
        const int code = info.exists() && !info.isFile() ? kx::storage::NotRegularFile : openCode;
        kx::controls::msg::error(this, QStringLiteral("A fájl nem nyitható meg:\r\n%1\r\n%2").arg(source, kx::storage::fileErrorText(code)));
        return;
    }
    // Tested before readAll(), so an oversized file never gets into memory. A file of exactly
    // 268,435,456 bytes still passes.
    if (file.size() > MaxImportBytes) {
        kx::controls::msg::error(this, QStringLiteral("A fájl túl nagy ahhoz, hogy tankolási napló legyen:\r\n%1").arg(source));
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();

    QStringList plates;
    for (const RendszRekord &v : readAll<RendszRekord>(m_folder))
        plates.append(v.Rendszam.trimmed());
    // The function given to the preview captures this copy instead of the window. For a plate
    // without a file path it returns an empty log.
    const DataFolder folder = m_folder;
    frmImport preview(bytes, source, currentPlate(), plates, [folder](const QString &plate) {
        const std::optional<QString> path = folder.vehicleFile(plate, kx::storage::files::Napiadat);
        return path ? kx::main::fuellog::readLog(*path) : QList<NapiadatRekord>();
    }, kx::common::today(), this);
    if (preview.exec() != QDialog::Accepted)
        return;

    const kx::transfer::importlog::Target target = preview.target();
    // The log is read again now: the plan is made against what the file holds at this moment.
    const std::optional<QString> logPath = m_folder.vehicleFile(target.plate, kx::storage::files::Napiadat);
    // A new vehicle, or one without a log path, is planned against an empty log.
    const kx::transfer::importlog::Plan plan = kx::transfer::importlog::plan(target.isNew || !logPath ? QList<NapiadatRekord>() : kx::main::fuellog::readLog(*logPath),
                                                 preview.parsed().entries, preview.parsed().jobs);
    QString error;
    bool written = false;
    {
        // One step for "Visszavonás": the log, the service log and the vehicle file together.
        kx::storage::undo::Step step(QStringLiteral("importálás a(z) %1 járműhöz").arg(target.plate));
        written = kx::transfer::importlog::write(m_folder, target, plan, &error);
    }
    if (!written) {
        // Names the log file in the message, or the plate when there is no path for it.
        kx::controls::msg::fileError(this, logPath.value_or(target.plate), error + QStringLiteral("\r\nNem történt importálás."));
        return;
    }
    // The plate is set after the refill, so that filling the list cannot replace it, and before
    // beolvas() loads the entries.
    if (target.isNew) {
        fillVehicles();
        Combo1->setEditText(target.plate);
    }
    beolvas();
    // The numbers come from the plan, not from the parsed file. Service entries get a line of
    // their own only if there were some.
    QString done = QStringLiteral("Importálva: %1 tétel a(z) %2 járműhöz.").arg(plan.added.size()).arg(target.plate);
    if (!plan.jobs.isEmpty())
        done += QStringLiteral("\r\nSzervizbejegyzések: %1.").arg(plan.jobs.size());
    kx::controls::msg::info(this, QStringLiteral("Importálás"), done);
}
