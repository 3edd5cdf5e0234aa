// The entry panel of the main window: saving, modifying and deleting log
// entries, filling the fields from a clicked entry, keeping the number boxes
// numeric and the price per litre.

#include "main/frmKordax.h"

#include "common/dates.h"
#include "common/numbers.h"
#include "controls/datepicker.h"
#include "controls/eventhook.h"
#include "controls/messages.h"
#include "controls/reportlist.h"
#include "main/entry.h"
#include "main/fuellog.h"
#include "main/plausibility.h"
#include "setup/extrasettings.h"
#include "storage/folderfiles.h"
#include "storage/counts.h"
#include "storage/recordfile.h"
#include "storage/undo.h"
#include "tyres/tyres.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

using namespace kx::storage;

namespace {

// Wires the entry boxes and moves log records between them and the vehicle's file. Saving,
// modifying and deleting share one order: stop if the folder is read-only, open an undo step,
// check, ask, write, then refresh the list. KijeloltRekord is the 1-based number of the selected
// record, 0 for none, and counts only within the log of listPlate, so modifying and deleting use
// listPlate while saving uses currentPlate(). After a write the kept listing is patched if it
// still matches the file as it was before the write; otherwise beolvas reads everything again.
const QString NotSaved = QStringLiteral("Így nem rögzíthető...");
const QString NotDeleted = QStringLiteral("Így nem törölhető...");

} // namespace

void frmKordax::connectEntry()
{
    connect(cmd_rogzit, &QPushButton::clicked, this, &frmKordax::cmd_rogzit_Click);
    connect(cmd_modosit, &QPushButton::clicked, this, &frmKordax::cmd_modosit_Click);
    connect(cmd_del, &QPushButton::clicked, this, &frmKordax::cmd_del_Click);
    connect(txKmOra, &QLineEdit::textChanged, this, &frmKordax::txKmOra_Change);
    connect(txTankoltLiter, &QLineEdit::textChanged, this, &frmKordax::txTankoltLiter_Change);
    connect(txAlkatreszKtg, &QLineEdit::textChanged, this, &frmKordax::txAlkatreszKtg_Change);
    connect(txTankoltKtg, &QLineEdit::textChanged, this, &frmKordax::txTankoltKtg_Change);
    kx::controls::onEvent(txTankoltKtg, QEvent::FocusOut, [this](QEvent *e) {
        // Leaving the box for another control of the window, not switching to another window.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(e)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            txTankoltKtg_LostFocus();
    });
}

std::optional<QString> frmKordax::logOfVehicle(const QString &plate, const QString &notDone)
{
    const std::optional<QString> folder = m_folder.vehicleFolder(plate);
    if (!folder || !QFileInfo(*folder).isDir()) {
        // A plate typed in but never added: no folder and no file may appear for it.
        kx::controls::msg::error(this, QStringLiteral("Nincs felvéve ilyen rendszámú jármű: %1!\r\n").arg(plate) + notDone);
        Combo1->setFocus();
        return std::nullopt;
    }
    return m_folder.vehicleFile(plate, kx::storage::files::Napiadat);
}

bool frmKordax::selectionInLog(const QString &path, const QString &notDone)
{
    qint64 count = 0;
    {
        RecordFile log = openLog(path);
        count = log.wholeCount();
    }
    if (KijeloltRekord >= 1 && KijeloltRekord <= count) {
        // The modify and the delete write next: whether the kept log may follow them.
        noteBeforeWrite(path);
        return true;
    }
    kx::controls::msg::error(this, QStringLiteral("A kijelölt tétel már nincs meg a jármű adatai között!\r\n") + notDone);
    KijeloltRekord = 0;
    cmd_del->setEnabled(false);
    cmd_modosit->setEnabled(false);
    return false;
}

kx::main::entry::Fields frmKordax::fields() const
{
    kx::main::entry::Fields f;
    f.kmOra = txKmOra->text();
    f.tankoltLiter = txTankoltLiter->text();
    f.tankoltKtg = txTankoltKtg->text();
    f.ftPerLiter = lbFtperLiter->text();
    f.alkatresz = txAlkatresz->currentText();
    f.alkatreszKtg = txAlkatreszKtg->text();
    f.megjKtg = txMegjKtg->text();
    f.megjegyzes = txMegjegyzes->currentText();
    f.datum = DTPicker1->day();
    f.teletank = ChkTeletank->isChecked();
    f.olajcsere = ChkOlajcsere->isChecked();
    f.szurocsere = ChkSzurocsere->isChecked();
    f.gyertyacsere = ChkGyertyacsere->isChecked();
    return f;
}

bool frmKordax::checkFields(const QString &notDone)
{
    NapiadatRekord probe;
    return fillChecked(probe, kx::main::entry::withDefaults(fields()), notDone);
}

bool frmKordax::fillChecked(NapiadatRekord &r, const kx::main::entry::Fields &f, const QString &notDone)
{
    if (const std::optional<kx::common::InputError> bad = kx::main::entry::fillRecord(r, f)) {
        kx::controls::msg::error(this, QStringLiteral("Nem tárolható szám a(z) „%1” mezőben!\r\n").arg(bad->message) + notDone);
        return false;
    }
    return true;
}

void frmKordax::setDefaults()
{
    // An empty box stores 0 and shows it afterwards.
    for (QLineEdit *box : {txAlkatreszKtg, txMegjKtg, txTankoltKtg, txTankoltLiter}) {
        if (box->text().trimmed().isEmpty())
            box->setText(QStringLiteral("0"));
    }
    // The label comes last because setting the cost box above runs txTankoltKtg_Change, which may
    // already have put a price here.
    if (lbFtperLiter->text().trimmed().isEmpty())
        lbFtperLiter->setText(QStringLiteral("0"));
}

void frmKordax::cmd_rogzit_Click()
{
    if (kx::controls::msg::refusedReadOnly(this, m_folder))
        return;
    const kx::storage::undo::Step step(QStringLiteral("bejegyzés rögzítése (%1)").arg(currentPlate()));
    if (txKmOra->text().trimmed().isEmpty()) {
        kx::controls::msg::error(this, QStringLiteral("Nincs beírva kilométer óra állás!\r\n") + NotSaved);
        txKmOra->setFocus();
        return;
    }
    if (currentPlate().isEmpty()) {
        kx::controls::msg::error(this, QStringLiteral("Nincs megadva rendszám!\r\n") + NotSaved);
        Combo1->setFocus();
        return;
    }
    const std::optional<QString> path = logOfVehicle(currentPlate(), NotSaved);
    if (!path || !checkFields(NotSaved))
        return;
    if (!plausibleOrConfirmed(*path))
        return;
    if (!kx::controls::msg::question(this, QStringLiteral("Biztos JÓK az adatok ?\r\nMehet a rögzítés ?"),
                       QStringLiteral(" Rögzítés az adatállományban !")))
        return;

    // An entry without litres is never a full tank.
    if (kx::common::leadingNumber(txTankoltLiter->text()) == 0)
        ChkTeletank->setChecked(false);
    setDefaults();
    // The fields were checked above; with their defaults they read the same.
    NapiadatRekord r;
    if (!fillChecked(r, fields(), NotSaved))
        return;

    kx::main::entry::Walk walk;
    WriteResult saved;
    qint64 before = 0;
    {
        RecordFile log = openLog(*path);
        before = log.wholeCount();
        noteBeforeWrite(*path);
        walk = kx::main::entry::consumptionWalk(log.wholeCount(), [&log](qint64 n) { return log.read<NapiadatRekord>(n); },
                                      r.TankoltLiter, r.KmOra);
        r.Fogyasztas = walk.consumption;
        saved = appendRecord(log, r);
    }
    // Nothing was stored: the fields keep what was typed.
    if (kx::controls::msg::reportFailure(this, saved))
        return;

    WriteResult tyresAdvanced;
    {
        CountedFile register_ = GumiRekordszam(m_folder);
        tyresAdvanced = kx::tyres::advanceTyres(register_.file, currentPlate(), walk.distance);
    }
    // The entry is stored whatever the tyre file says; the box tells what did not follow it.
    kx::controls::msg::reportFailure(this, tyresAdvanced);

    MezoDel();
    if (kx::main::fuellog::Listing *kept = keptListing(*path, before)) {
        const kx::main::fuellog::Listing::Change c = kept->append(r);
        showChange(c.removed, c.inserted, c.changedFirst, c.changedLast);
    } else {
        beolvas();
    }
    ChkTeletank->setChecked(true);
    // The next fill-up starts with its odometer reading.
    txKmOra->setFocus();
}

bool frmKordax::plausibleOrConfirmed(const QString &logPath)
{
    if (!kx::setup::extrasettings::load(m_folder.file(kx::setup::extrasettings::FileName)).checkBeforeSave)
        return true;
    NapiadatRekord entry;
    // Fields that cannot be stored are told of by the save itself.
    if (kx::main::entry::fillRecord(entry, kx::main::entry::withDefaults(fields())))
        return true;
    const QStringList found
        = kx::main::plausibility::findings(logOf(logPath), entry,
                                 kx::main::fuellog::tankSize(readAll<RendszRekord>(m_folder), currentPlate()));
    // "Nem" leaves the fields as typed, for correcting them.
    return found.isEmpty() || kx::controls::msg::question(this, kx::main::plausibility::questionText(found), kx::main::plausibility::Title);
}

void frmKordax::cmd_modosit_Click()
{
    if (kx::controls::msg::refusedReadOnly(this, m_folder))
        return;
    const kx::storage::undo::Step step(QStringLiteral("bejegyzés módosítása (%1)").arg(listPlate.trimmed()));
    if (txKmOra->text().trimmed().isEmpty()) {
        kx::controls::msg::error(this, QStringLiteral("Nincs beírva kilométer óra állás!\r\n") + NotSaved);
        txKmOra->setFocus();
        return;
    }
    if (KijeloltRekord == 0) {
        kx::controls::msg::error(this, QStringLiteral("Nincs kijelölve módosítandó tétel!\r\n"));
        return;
    }
    if (currentPlate().isEmpty()) {
        kx::controls::msg::error(this, QStringLiteral("Nincs megadva rendszám!\r\n") + NotSaved);
        Combo1->setFocus();
        return;
    }
    const std::optional<QString> path = logOfVehicle(listPlate, NotSaved);
    if (!path || !checkFields(NotSaved) || !selectionInLog(*path, NotSaved))
        return;
    if (!kx::controls::msg::question(this, QStringLiteral("Biztos JÓK az adatok ?\r\nMehet a módosítás ?"),
                       QStringLiteral(" Módosítás az adatállományban !")))
        return;
    // The log may have changed while the question waited.
    if (!selectionInLog(*path, NotSaved))
        return;

    setDefaults();
    // Every field but the consumption comes from the boxes, read before the log
    // is opened: no file is open while a box tells of a field.
    NapiadatRekord r;
    if (!fillChecked(r, fields(), NotSaved))
        return;
    WriteResult saved;
    qint64 count = 0;
    {
        RecordFile log = openLog(*path);
        count = log.wholeCount();
        const double storedDay = log.read<NapiadatRekord>(KijeloltRekord).Datum;
        if (m_filledDay.isValid() && DTPicker1->day() == m_filledDay)
            r.Datum = storedDay;
        // The consumption shown for the entry when it was clicked; its messages store 0.
        r.Fogyasztas = kx::main::entry::consumptionFromText(lbPillAtlag->text());
        saved = writeRecord(log, KijeloltRekord, r);
    }
    if (kx::controls::msg::reportFailure(this, saved))
        return;
    clearStatistics();
    // A record written past the end lengthens the file: the kept log no longer matches.
    kx::main::fuellog::Listing *kept = KijeloltRekord <= count ? keptListing(*path, count) : nullptr;
    if (kept) {
        const kx::main::fuellog::Listing::Change c = kept->replace(KijeloltRekord, r);
        showChange(c.removed, c.inserted, c.changedFirst, c.changedLast);
    } else {
        beolvas();
    }
}

void frmKordax::cmd_del_Click()
{
    if (kx::controls::msg::refusedReadOnly(this, m_folder))
        return;
    const kx::storage::undo::Step step(QStringLiteral("bejegyzés törlése (%1)").arg(listPlate.trimmed()));
    if (KijeloltRekord == 0)
        return;
    if (currentPlate().isEmpty()) {
        kx::controls::msg::error(this, QStringLiteral("Nincs megadva rendszám!\r\n") + NotDeleted);
        Combo1->setFocus();
        return;
    }
    const std::optional<QString> path = logOfVehicle(listPlate, NotDeleted);
    if (!path || !selectionInLog(*path, NotDeleted))
        return;
    NapiadatRekord r;
    qint64 count = 0;
    {
        RecordFile log = openLog(*path);
        count = log.wholeCount();
        r = log.read<NapiadatRekord>(KijeloltRekord);
    }
    // The new file is made while the question waits, so that "Igen" only has
    // to put it in place; dropped on any way out below, it removes itself. A
    // failure here is told only after "Igen", as the delete itself would tell it.
    const QString temp = *m_folder.vehicleFile(listPlate, kx::storage::files::NapiadatTemp);
    PreparedDelete prepared = prepareDeleteByCopy(*path, temp, NapiadatRekord::Length, KijeloltRekord);
    // The file is closed while the question waits: the timer's check may run meanwhile.
    if (!kx::controls::msg::question(this,
                       QStringLiteral("Biztos T Ö R Ö L H E T Ő\r\na ") + kx::common::shortDateText(kx::common::dateFromValue(r.Datum))
                           + QStringLiteral(" tétel? "),
                       QStringLiteral(" TÖRLÉS az adatállományból !")))
        return;
    if (!selectionInLog(*path, NotDeleted))
        return;

    QString error;
    // The question may have waited a long time: the kept log counts only if the file still has its length.
    const qint64 before = QFileInfo(*path).size() % NapiadatRekord::Length == 0
                              ? QFileInfo(*path).size() / NapiadatRekord::Length
                              : -1;
    bool deleted = false;
    const bool asCopied = prepared.unchanged();
    if (asCopied) {
        // The log is the one copied, byte for byte, or the one the copy failed on.
        deleted = prepared.commit(&error);
    } else {
        // Changed while the question waited: copied again from what it is now.
        prepared.discard();
        deleted = deleteByCopy(*path, temp, NapiadatRekord::Length, KijeloltRekord, &error);
    }
    if (!deleted) {
        kx::controls::msg::fileError(this, *path, error);
        return;
    }
    clearStatistics();
    // A log changed while the question waited is shown from a new read, whatever its length.
    kx::main::fuellog::Listing *kept
        = asCopied && before == count && KijeloltRekord <= count ? keptListing(*path, count) : nullptr;
    if (kept) {
        const kx::main::fuellog::Listing::Change c = kept->remove(KijeloltRekord);
        showChange(c.removed, c.inserted, c.changedFirst, c.changedLast);
    } else {
        beolvas();
    }
}

void frmKordax::fillFields()
{
    NapiadatRekord r;
    if (const std::optional<QString> path = m_folder.vehicleFile(listPlate, kx::storage::files::Napiadat)) {
        RecordFile log = openLog(*path);
        r = log.read<NapiadatRekord>(KijeloltRekord);
    }
    txTankoltLiter->setText(kx::common::plainNumber(r.TankoltLiter));
    txMegjKtg->setText(QString::number(r.MegjKtg));
    txAlkatresz->setEditText(r.Alkatresz.trimmed());
    txAlkatreszKtg->setText(QString::number(r.AlkatreszKtg));
    DTPicker1->setValue(kx::common::dateFromValue(r.Datum));
    m_filledDay = DTPicker1->day();
    lbFtperLiter->setText(kx::common::plainNumber(r.FtPerLiter));
    ChkGyertyacsere->setChecked(r.Gyertyacsere);
    txKmOra->setText(QString::number(r.KmOra));
    txMegjegyzes->setEditText(r.Megjegyzes.trimmed());
    ChkOlajcsere->setChecked(r.Olajcsere);
    ChkSzurocsere->setChecked(r.Szurocsere);
    // Recomputes the price from this cost and the litres set above.
    txTankoltKtg->setText(QString::number(r.TankoltKtg));
    ChkTeletank->setChecked(r.Teletank);
}

// The date picker is left alone, so the next entry starts with the same day.
void frmKordax::MezoDel()
{
    txTankoltLiter->clear();
    txAlkatresz->setEditText(QString());
    txAlkatreszKtg->clear();
    lbFtperLiter->clear();
    ChkGyertyacsere->setChecked(false);
    txKmOra->clear();
    txMegjegyzes->setEditText(QString());
    ChkOlajcsere->setChecked(false);
    ChkSzurocsere->setChecked(false);
    txTankoltKtg->clear();
    ChkTeletank->setChecked(false);
}

void frmKordax::keepNumeric(QLineEdit *box)
{
    const QString text = box->text();
    const QString kept = kx::common::numberBoxText(text);
    if (kept == text)
        return;
    {
        // The kept text is already a number: its change needs no second look.
        const QSignalBlocker quiet(box);
        box->setText(kept);
    }
    box->setFocus();
    box->end(false);
}

void frmKordax::txKmOra_Change() { keepNumeric(txKmOra); }
void frmKordax::txTankoltLiter_Change() { keepNumeric(txTankoltLiter); }
void frmKordax::txAlkatreszKtg_Change() { keepNumeric(txAlkatreszKtg); }

void frmKordax::txTankoltKtg_Change()
{
    keepNumeric(txTankoltKtg);
    if (const std::optional<QString> price = kx::main::entry::pricePerLitre(txTankoltKtg->text(), txTankoltLiter->text()))
        lbFtperLiter->setText(*price);
}

void frmKordax::txTankoltKtg_LostFocus()
{
    if (kx::common::leadingNumber(txTankoltKtg->text()) == 0) {
        txTankoltKtg->setText(QStringLiteral("0"));
        return;
    }
    if (kx::common::leadingNumber(txTankoltLiter->text()) == 0) {
        txTankoltLiter->setText(QStringLiteral("0"));
        return;
    }
    if (const std::optional<QString> price = kx::main::entry::pricePerLitre(txTankoltKtg->text(), txTankoltLiter->text()))
        lbFtperLiter->setText(*price);
}
