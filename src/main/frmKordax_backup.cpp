// The main window's "Adatok" menu: backups by hand, restore, and "Visszavonás".

#include "main/frmKordax.h"

#include "backup/backup.h"
#include "common/clock.h"
#include "controls/messages.h"
#include "storage/undo.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardPaths>

using namespace kx::storage;

namespace {

// The blanks at both ends stay in the message boxes; askFile() trims them off for the file
// dialogs.
const QString BackupTitle = QStringLiteral(" Biztonsági mentés ");
const QString RestoreTitle = QStringLiteral(" Visszaállítás ");
const QString UndoTitle = QStringLiteral(" Visszavonás ");

// Falls back on the home folder both when the platform names no documents folder and when the
// named one does not exist, so the dialogs get a folder to start in.
QString documentsFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder.isEmpty() || !QDir(folder).exists() ? QDir::homePath() : folder;
}

// The file the user picks in the standard dialog; empty when cancelled.
QString askFile(QWidget *parent, const char *name, const QString &title, bool save, const QString &proposed)
{
    // The dialog opens in the folder part of the proposed path. The caller therefore passes a path
    // with some file name at its end, also when opening.
    QFileDialog dialog(parent, title.trimmed(), QFileInfo(proposed).absolutePath());
    dialog.setObjectName(QString::fromUtf8(name));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("Zip (*.zip)"));
    if (save) {
        // A name typed without an ending gets one: "garazs" comes back as "garazs.zip".
        dialog.setDefaultSuffix(QStringLiteral("zip"));
        dialog.selectFile(proposed);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace

// Has to run before connectBackup(), which connects the three entries made here. connectData()
// finds the menu already set then, and adds its CSV entries below these.
void frmKordax::buildDataMenu()
{
    mnuAdatok = menuBar()->addMenu(QStringLiteral("&Adatok"));
    mnuAdatok->setObjectName(QStringLiteral("mnuAdatok"));
    mnuAdatok->menuAction()->setObjectName(QStringLiteral("mnuAdatok"));
    // The menu creates the action and owns it; the members keep plain pointers for connecting
    // later.
    auto add = [this](const QString &text, const char *name) {
        QAction *a = mnuAdatok->addAction(text);
        a->setObjectName(QString::fromUtf8(name));
        return a;
    };
    mnuMentes = add(QStringLiteral("&Biztonsági mentés…"), "mnuMentes");
    mnuVisszaallit = add(QStringLiteral("&Visszaállítás…"), "mnuVisszaallit");
    mnuAdatok->addSeparator();
    mnuVisszavon = add(QStringLiteral("Visszavo&nás"), "mnuVisszavon");
    // A text box with the focus takes Ctrl+Z for its own undo first (Qt asks it before any shortcut).
    mnuVisszavon->setShortcut(QKeySequence::Undo);
    mnuVisszavon->setShortcutContext(Qt::WindowShortcut);
}

// Needs the actions from buildDataMenu(): connect() with a null sender makes no connection, and
// the entry would do nothing when clicked.
void frmKordax::connectBackup()
{
    m_undo.install();
    connect(mnuMentes, &QAction::triggered, this, &frmKordax::mnuMentes_Click);
    connect(mnuVisszaallit, &QAction::triggered, this, &frmKordax::mnuVisszaallit_Click);
    connect(mnuVisszavon, &QAction::triggered, this, &frmKordax::mnuVisszavon_Click);
}

// Brings the window back in line with the files after a restore or an undo has replaced them
// underneath it.
void frmKordax::reloadAll()
{
    // The entry picked before may be another one now, or gone.
    KijeloltRekord = 0;
    // Both buttons work on a picked entry, and the pick has just been cleared.
    cmd_del->setEnabled(false);
    cmd_modosit->setEnabled(false);
    fillPickLists();
    fillVehicles();
    applySettings();
    beolvas();
}

void frmKordax::mnuMentes_Click()
{
    // On 5 March 2024 this proposes "kordax-mentes-2024-03-05.zip". Year first with padded numbers
    // makes the names sort by date; a second backup on the same day is proposed under the same
    // name.
    const QString proposed = QDir(documentsFolder())
                                 .filePath(QStringLiteral("kordax-mentes-") + kx::common::today().toString(QStringLiteral("yyyy-MM-dd"))
                                           + QStringLiteral(".zip"));
    const QString path = askFile(this, "dlgBackupSave", BackupTitle, true, proposed);
    if (path.isEmpty())
        return;
    QString error;
    // The archive is complete in memory before the chosen path is touched, so a failure in packing
    // leaves a file already there as it was.
    const auto zip = kx::backup::pack(kx::backup::collect(m_folder), kx::common::now(), &error);
    if (!zip) {
        kx::controls::msg::error(this, error);
        return;
    }
    if (!kx::backup::writeZip(path, *zip, &error)) {
        kx::controls::msg::fileError(this, path, error);
        return;
    }
    kx::controls::msg::info(this, BackupTitle, QStringLiteral("A biztonsági mentés elkészült:\r\n") + QDir::toNativeSeparators(path));
}

// Picking, reading, unpacking and confirming come first, and each can end the method with the data
// unchanged. Then the present state is backed up, and the restore itself comes last.
void frmKordax::mnuVisszaallit_Click()
{
    if (kx::controls::msg::refusedReadOnly(this, m_folder))
        return;
    // Starts where the program keeps its own backups if that folder exists, otherwise in the
    // documents folder.
    const QString start = QFileInfo(kx::backup::backupFolder(m_folder)).isDir() ? kx::backup::backupFolder(m_folder) : documentsFolder();
    // The "x" is a filler name: askFile() cuts off the last part of the path and uses the rest as
    // its start folder.
    const QString path = askFile(this, "dlgRestoreOpen", RestoreTitle, false, QDir(start).filePath(QStringLiteral("x")));
    if (path.isEmpty())
        return;
    // Added to the errors that come before restore() is called. The message for a failed restore
    // leaves it out, since by then files may have been written.
    const QString notDone = QStringLiteral("\r\n\r\nAz adatok nem változtak.");
    QByteArray bytes;
    {
        // The inner block closes the file once its bytes are read, so it is not held open while
        // the question waits or the restore runs.
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            kx::controls::msg::error(this, QStringLiteral("A mentés nem olvasható:\r\n%1\r\n%2").arg(QDir::toNativeSeparators(path), f.errorString()) + notDone);
            return;
        }
        bytes = f.readAll();
    }
    QString error;
    // Unpacked once, from memory. The summary in the question and the restore use this same
    // result, so the user confirms exactly what gets written, even if the file on disk changes
    // meanwhile.
    const auto found = kx::backup::unpack(bytes, &error);
    if (!found) {
        kx::controls::msg::error(this, QStringLiteral("Ez a mentés nem állítható vissza:\r\n%1\r\n\r\n%2")
                             .arg(QDir::toNativeSeparators(path), error) + notDone);
        return;
    }
    const QString question = kx::backup::summaryText(kx::backup::summarize(*found))
        + QStringLiteral("\r\nVisszaállítja ezt a mentést? A mostani adatokról előtte automatikus mentés készül.");
    if (!kx::controls::msg::question(this, question, RestoreTitle))
        return;

    // The way back if the wrong backup was picked. Only the Failed kind stops the restore; any
    // other result lets it go on.
    const kx::backup::AutoResult before = kx::backup::automatic(m_folder, kx::common::now());
    if (before.kind == kx::backup::AutoResult::Kind::Failed) {
        kx::controls::msg::error(this, QStringLiteral("A mostani adatokról nem készülhetett mentés, ezért a visszaállítás elmaradt:\r\n")
                             + before.error + notDone);
        return;
    }
    bool done;
    {
        // Groups what the restore writes into one entry for "Visszavonás", labelled for example
        // "visszaállítás (garazs.zip)". The block ends the step before the window reads the files
        // again.
        kx::storage::undo::Step step(QStringLiteral("visszaállítás (%1)").arg(QFileInfo(path).fileName()));
        done = kx::backup::restore(m_folder, *found, &error);
    }
    // Comes before the check of the result, so that the window shows what the files hold after a
    // failed restore too.
    reloadAll();
    if (!done) {
        kx::controls::msg::error(this, QStringLiteral("A visszaállítás nem sikerült:\r\n") + error);
        return;
    }
    kx::controls::msg::info(this, RestoreTitle, QStringLiteral("A mentés visszaállítva."));
}

// Takes back the latest step after naming it in a question. The window is reloaded on success
// alone; the other ways out leave the data as it was.
void frmKordax::mnuVisszavon_Click()
{
    if (kx::controls::msg::refusedReadOnly(this, m_folder))
        return;
    if (!m_undo.canUndo()) {
        kx::controls::msg::info(this, UndoTitle, QStringLiteral("Nincs visszavonható változtatás."));
        return;
    }
    if (!kx::controls::msg::question(this, QStringLiteral("Visszavonja: %1?").arg(m_undo.nextLabel()), UndoTitle))
        return;
    const kx::storage::undo::UndoResult r = m_undo.undoLast();
    // Looked at before r.done, because this case has its own message listing the files that were
    // changed elsewhere.
    if (!r.changedElsewhere.isEmpty()) {
        QStringList names;
        for (const QString &p : r.changedElsewhere)
            names << QDir::toNativeSeparators(p);
        kx::controls::msg::error(this, QStringLiteral("Nem vonható vissza: ezeket az állományokat azóta más is megváltoztatta:\r\n")
                             + names.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\nAz adatok nem változtak."));
        return;
    }
    if (!r.done) {
        kx::controls::msg::error(this, QStringLiteral("A visszavonás nem sikerült:\r\n") + r.error + QStringLiteral("\r\n\r\nAz adatok nem változtak."));
        return;
    }
    reloadAll();
}

namespace kx::main {

// Reports a failed backup and returns normally, so the start goes on; a restore, by contrast, is
// given up when its automatic backup fails. The message has no parent window.
void backUpAtStartUp(const DataFolder &folder)
{
    // Nothing can be written into a folder opened for viewing only, and nothing there changes.
    if (folder.isReadOnly())
        return;
    const kx::backup::AutoResult saved = kx::backup::automatic(folder, kx::common::now());
    if (saved.kind == kx::backup::AutoResult::Kind::Failed)
        kx::controls::msg::error(nullptr, QStringLiteral("Az automatikus biztonsági mentés nem készült el:\r\n") + saved.error
                                + QStringLiteral("\r\n\r\nA program ennek ellenére elindul."));
}

} // namespace kx::main
