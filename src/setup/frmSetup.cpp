/*
 * Runs the modal settings window, whose buttons write to the vehicle file, the pick-list files and
 * the settings at once, not when the window closes. The constructor builds the three pages and
 * Form_Load then fills them. The handlers that write first check for a read-only folder and then
 * open an undo step, and after adding or deleting a record they read the list anew. A line's place
 * in a list is its record number, so the lists have to show the records in file order. The main
 * window is told of changes through signals only.
 */
#include "setup/frmSetup.h"

#include "controls/celltips.h"
#include "controls/scaffold.h"
#include "controls/window.h"
#include "controls/messages.h"
#include "controls/named.h"
#include "setup/picklistfile.h"
#include "setup/extrasettings.h"
#include "setup/setup.h"
#include "storage/folderfiles.h"
#include "storage/recordfile.h"
#include "storage/records.h"
#include "storage/settings.h"
#include "storage/undo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace kx::storage;
using kx::controls::named;

namespace {

const QString ErrorTitle = QStringLiteral("HIBA");

// The row of the selected line counted from 1, 0 when no line is selected.
int selectedNumber(const QListWidget *list)
{
    // The lists allow one selected line at most, so the first is the only one. Row 0 gives 1, the
    // number by which deleteByCopy is told which record to drop.
    const QList<QListWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? 0 : list->row(selected.first()) + 1;
}

} // namespace

frmSetup::frmSetup(const DataFolder &folder, std::function<QString()> mainPlate, QWidget *mainWindow)
    : QDialog(mainWindow), m_folder(folder), m_mainPlate(std::move(mainPlate)), m_main(mainWindow)
{
    setObjectName(QStringLiteral("frmSetup"));
    setWindowTitle(QStringLiteral("Beállítások"));
    setModal(true);

    SSTab1 = named(new QTabWidget, "SSTab1");
    SSTab1->addTab(buildGeneral(), QStringLiteral("Általános"));
    SSTab1->addTab(buildVehicles(), QStringLiteral("Rendszámok"));
    SSTab1->addTab(buildPickLists(), QStringLiteral("Megjegyzések"));
    SSTab1->setCurrentIndex(0);

    cmdVissza = named(new QPushButton(QStringLiteral("&Vissza ")), "cmdVissza");

    auto *v = new QVBoxLayout(this);
    v->addWidget(SSTab1, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cmdVissza);
    v->addLayout(bottom);

    // Enter in a box presses no button: each of them records or removes something.
    kx::controls::noDefaultButtons(this);

    // Connected after the pages are built, because the widgets do not exist before. It also keeps
    // the ticking of chkRiaszt in buildGeneral from emitting warningsSwitched. chkEllenorzes is
    // not among these: Form_Load connects it.
    connect(txRendszam, &QLineEdit::textChanged, this, &frmSetup::txRendszam_Change);
    connect(cmdRendszamFelvesz, &QPushButton::clicked, this, &frmSetup::cmdRendszamFelvesz_Click);
    connect(List1, &QListWidget::itemSelectionChanged, this, &frmSetup::List1_Click);
    connect(cmdRendszamDel, &QPushButton::clicked, this, &frmSetup::cmdRendszamDel_Click);
    connect(cmdSetup, &QPushButton::clicked, this, &frmSetup::cmdSetup_Click);
    connect(chkRiaszt, &QCheckBox::toggled, this, &frmSetup::chkRiaszt_Click);
    connect(cmdVissza, &QPushButton::clicked, this, &frmSetup::cmdVissza_Click);
    connect(listAlkatr, &QListWidget::itemSelectionChanged, this, &frmSetup::listAlkatr_Click);
    connect(listMegj, &QListWidget::itemSelectionChanged, this, &frmSetup::listMegj_Click);
    connect(cmdAlkatrDel, &QPushButton::clicked, this, &frmSetup::cmdAlkatrDel_Click);
    connect(cmdMegjDel, &QPushButton::clicked, this, &frmSetup::cmdMegjDel_Click);
}

// Nothing is deleted by hand: the layouts and addTab have made the widgets descendants of the
// dialog, which deletes them. The main window in m_main is only pointed to, not owned.
frmSetup::~frmSetup() = default;

QWidget *frmSetup::buildGeneral()
{
    chkRiaszt = named(new QCheckBox(QStringLiteral(" Bekapcsolva ")), "chkRiaszt");
    chkRiaszt->setToolTip(QStringLiteral("Figyelmeztetések ki-be kapcsolása a program indulásakor"));
    // Ticked by design: opening unticks it only when the settings say so,
    // and only that change runs the switch handling.
    chkRiaszt->setChecked(true);

    cmbRendszam = named(new QComboBox, "cmbRendszam");
    // Editable, so that the box can also show a stored plate which is no longer among the
    // vehicles. NoInsert keeps Enter from adding a typed plate to the drop-down list.
    cmbRendszam->setEditable(true);
    cmbRendszam->setInsertPolicy(QComboBox::NoInsert);
    cmbRendszam->setMinimumWidth(120);

    cmdSetup = named(new QPushButton(QStringLiteral("&Rögzítés")), "cmdSetup");

    chkEllenorzes = named(new QCheckBox(QStringLiteral("Ellenőrzés rögzítés előtt")), "chkEllenorzes");
    chkEllenorzes->setToolTip(QStringLiteral("Rögzítés előtt rákérdez az elírásnak látszó km óra állásra, "
                                             "literre és literenkénti árra"));

    auto *page = new QWidget;
    auto *g = new QGridLayout(page);
    g->addWidget(chkRiaszt, 0, 0);
    g->addWidget(new QLabel(QStringLiteral("- Figyelmeztetés ki-be kapcsolása a program indulásakor")), 0, 1);
    g->addWidget(cmbRendszam, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("- Induláskor betöltendő rendszám")), 1, 1);
    g->addWidget(chkEllenorzes, 2, 0, 1, 2);
    g->addWidget(cmdSetup, 4, 0, Qt::AlignLeft);
    // Row 3 holds nothing and is only the gap above the button; row 5 takes up the spare height,
    // so the controls stay at the top.
    g->setRowMinimumHeight(3, 12);
    g->setRowStretch(5, 1);
    g->setColumnStretch(1, 1);
    return page;
}

QWidget *frmSetup::buildVehicles()
{
    txRendszam = named(new QLineEdit, "txRendszam");
    // The vehicle file holds eight characters of a plate: a longer one would
    // be stored cut while its folder kept the whole name.
    txRendszam->setMaxLength(8);
    txTank = named(new QLineEdit(QStringLiteral("0")), "txTank");
    txTank->setMaximumWidth(80);
    cmdRendszamFelvesz = named(new QPushButton(QStringLiteral("&Felvesz")), "cmdRendszamFelvesz");
    // Off until txRendszam_Change sees some text in the plate box.
    cmdRendszamFelvesz->setEnabled(false);
    List1 = named(new QListWidget, "List1");
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    kx::controls::showCutCells(List1);
    cmdRendszamDel = named(new QPushButton(QStringLiteral("&Töröl")), "cmdRendszamDel");
    cmdRendszamDel->setToolTip(QStringLiteral("A kijelölt rendszám törlése"));
    cmdRendszamDel->setEnabled(false);

    QLabel *newLabel = kx::controls::buddyLabel(QStringLiteral("Új rendszám:"), txRendszam);
    QLabel *tankLabel = kx::controls::buddyLabel(QStringLiteral("Üzemanyag tank mérete:"), txTank);

    auto *entry = new QVBoxLayout;
    entry->addWidget(newLabel);
    entry->addWidget(txRendszam);
    entry->addSpacing(8);
    entry->addWidget(tankLabel);
    auto *tankRow = new QHBoxLayout;
    tankRow->addWidget(txTank);
    tankRow->addWidget(new QLabel(QStringLiteral("liter (csak egész szám)")));
    tankRow->addStretch(1);
    entry->addLayout(tankRow);
    entry->addSpacing(8);
    entry->addWidget(cmdRendszamFelvesz, 0, Qt::AlignLeft);
    entry->addStretch(1);

    auto *listColumn = new QVBoxLayout;
    listColumn->addWidget(List1, 1);
    listColumn->addWidget(cmdRendszamDel, 0, Qt::AlignLeft);

    auto *page = new QWidget;
    auto *h = new QHBoxLayout(page);
    h->addLayout(entry, 1);
    h->addLayout(listColumn, 1);
    return page;
}

QWidget *frmSetup::buildPickLists()
{
    listMegj = named(new QListWidget, "listMegj");
    listMegj->setSelectionMode(QAbstractItemView::SingleSelection);
    kx::controls::showCutCells(listMegj);
    cmdMegjDel = named(new QPushButton(QStringLiteral("Törlés")), "cmdMegjDel");
    cmdMegjDel->setEnabled(false);
    listAlkatr = named(new QListWidget, "listAlkatr");
    listAlkatr->setSelectionMode(QAbstractItemView::SingleSelection);
    kx::controls::showCutCells(listAlkatr);
    cmdAlkatrDel = named(new QPushButton(QStringLiteral("Törlés")), "cmdAlkatrDel");
    cmdAlkatrDel->setEnabled(false);

    // The returned column has no parent yet; h->addLayout takes it over and with it the widgets
    // inside.
    auto column = [](const QString &caption, QListWidget *list, QPushButton *button) {
        auto *v = new QVBoxLayout;
        v->addWidget(kx::controls::buddyLabel(caption, list));
        v->addWidget(list, 1);
        v->addWidget(button, 0, Qt::AlignLeft);
        return v;
    };
    auto *page = new QWidget;
    auto *h = new QHBoxLayout(page);
    h->addLayout(column(QStringLiteral("Megjegyzések:"), listMegj, cmdMegjDel), 1);
    h->addLayout(column(QStringLiteral("Alkatrészek:"), listAlkatr, cmdAlkatrDel), 1);
    return page;
}

void frmSetup::Form_Load()
{
    // Wide enough for the usual part names and notes beside each other.
    resize(kx::controls::twipsToPixelsX(9500, m_main), kx::controls::twipsToPixelsY(5200, m_main));
    // Without a main window the place is left to Qt. keepOnScreen comes after both the size and
    // the place are set, since either can push the window over an edge of the screen.
    if (m_main)
        move(m_main->pos() + QPoint(kx::controls::twipsToPixelsX(2000, m_main), kx::controls::twipsToPixelsY(2500, m_main)));
    kx::controls::keepOnScreen(this);

    fillVehicles(true, false);

    const SetRekord settings = readSettings(m_folder);
    // Has to follow fillVehicles, which empties the combo box together with its text.
    cmbRendszam->setEditText(settings.UtolsoRendszam);
    // Unticking runs the switch handling; leaving it ticked changes nothing.
    chkRiaszt->setChecked(settings.Riasztas);
    // Connected after setting it, so that opening the window writes nothing.
    chkEllenorzes->setChecked(kx::setup::extrasettings::load(m_folder.file(kx::setup::extrasettings::FileName)).checkBeforeSave);
    // Makes Form_Load a call for once per window: a second one would add a second connection, and
    // each click would then be handled twice.
    connect(chkEllenorzes, &QCheckBox::toggled, this, &frmSetup::chkEllenorzes_Click);

    fillPickList(kx::setup::partNames(), listAlkatr);
    fillPickList(kx::setup::noteTexts(), listMegj);
}

void frmSetup::fillVehicles(bool withTankSizes, bool alsoMainWindow)
{
    // One read fills both boxes, and no record read is left out or moved, so the row in List1 plus
    // one is the record number. Sorting or filtering here would make cmdRendszamDel_Click delete
    // another vehicle than the selected one.
    const auto vehicles = readAll<RendszRekord>(m_folder);
    List1->clear();
    cmdRendszamDel->setEnabled(false); // the list read anew has no selected line
    cmbRendszam->clear();
    for (const RendszRekord &r : vehicles) {
        // The two forms of the line are interchangeable for the handlers, which go by the row and
        // never read the text back.
        List1->addItem(withTankSizes ? kx::setup::vehicleLine(r) : r.Rendszam);
        cmbRendszam->addItem(r.Rendszam);
    }
    // Filling an empty combo box picks its first item; a cleared box shows no plate.
    cmbRendszam->setCurrentIndex(-1);
    // Emitted last, when the file is already changed and this window's own lists are filled.
    // Form_Load passes false, as opening the window changes no vehicle.
    if (alsoMainWindow)
        emit vehiclesChanged();
}

void frmSetup::fillPickList(const kx::setup::PickList &list, QListWidget *box)
{
    // Clearing the box is not enough to forget the selection: the click handlers ignore an empty
    // selection, so the old number and the enabled button would stay. Which pair is reset depends
    // on the box passed in; a box other than listAlkatr is taken for listMegj.
    box->clear();
    // The list read anew has no selected line: no number of the old one may be used.
    if (box == listAlkatr) {
        AlkatrKijelolt = 0;
        cmdAlkatrDel->setEnabled(false);
    } else {
        MegjKijelolt = 0;
        cmdMegjDel->setEnabled(false);
    }
    box->addItems(kx::setup::readTexts(m_folder, list));
}

void frmSetup::txRendszam_Change()
{
    // Spaces count as text here; the plate check of "Felvesz" refuses them.
    cmdRendszamFelvesz->setEnabled(!txRendszam->text().isEmpty());
}

// Nothing of the vehicle is written until the tank size and the plate have both been accepted.
// Then come the folder, the record, the refilled lists and last the choice for the main window. A
// refused box gets the focus, so that it can be corrected straight away.
void frmSetup::cmdRendszamFelvesz_Click()
{
    if (kx::controls::msg::refusedReadOnly(this, m_folder))
        return;
    const kx::storage::undo::Step step(QStringLiteral("jármű felvétele"));
    const kx::setup::TankSize tank = kx::setup::readTankSize(txTank->text());
    if (tank.status == kx::setup::TankSize::Status::Missing) {
        kx::controls::msg::error(this, QStringLiteral("Nincs megadva üzemanyag tank méret!\r\nPótold..."), ErrorTitle);
        txTank->setFocus();
        return;
    }
    // A missing size and one beyond the 16-bit range have their own messages. tank.litres is used
    // only after both cases are ruled out.
    if (tank.status == kx::setup::TankSize::Status::OutOfRange) {
        kx::controls::msg::error(this, QStringLiteral("Az üzemanyag tank mérete -32768 és 32767 liter között lehet!\r\nJavítsd..."),
                   ErrorTitle);
        txTank->setFocus();
        return;
    }
    // An empty text means that the plate is accepted; otherwise the text is itself the message to
    // show.
    if (const QString problem = kx::setup::plateProblem(txRendszam->text()); !problem.isEmpty()) {
        kx::controls::msg::error(this, problem, ErrorTitle);
        txRendszam->setFocus();
        return;
    }
    // The folder is named after the plate as the vehicle file gives it back,
    // so the log is found again through the stored plate.
    const QString plate = kx::setup::storedPlate(txRendszam->text());

    // The folder first: a vehicle stored without one would have nowhere to
    // keep its log. An existing folder is the vehicle's own from before.
    const DataFolder &folder = m_folder;
    // Asked before fillVehicles, because its vehiclesChanged signal leaves the main window with no
    // vehicle chosen. Asked afterwards, the answer would be true each time, and a vehicle added
    // while another was in use would take its place.
    const bool noPlateShown = m_mainPlate().isEmpty();
    QString error;
    // Noted before the folder is created, as afterwards a new folder could not be told from an old
    // one when the record fails to be written.
    const bool folderWasThere = QFileInfo(*folder.vehicleFolder(plate)).isDir();
    if (!folder.createVehicleFolder(plate, &error)) {
        kx::controls::msg::fileError(this, *folder.vehicleFolder(plate), error + QStringLiteral("\r\nA jármű nincs felvéve."));
        return;
    }
    RendszRekord r;
    r.Rendszam = txRendszam->text();
    r.TankMeret = tank.litres;
    // On failure the function ends before the lists are refilled, so they go on showing the
    // vehicles read earlier. Only a folder made by this call is removed, and rmdir takes away a
    // folder only when it is empty.
    if (const WriteResult added = appendRecord(folder, r); !added) {
        // Nothing of the vehicle stays behind: the folder goes too.
        if (!folderWasThere)
            QDir(folder.root()).rmdir(plate.trimmed());
        kx::controls::msg::reportFailure(this, added);
        return;
    }
    // Has to run before addedVehicleChosen: the main window must list the new vehicle first. The
    // record was appended, so with two vehicles stored before it is the third and last one, and
    // the last one listed is what that signal chooses.
    fillVehicles(true, true);
    // A first vehicle, or one added while none was chosen, becomes the main
    // window's vehicle, ready for its first entry.
    if (noPlateShown)
        emit addedVehicleChosen();
}

void frmSetup::List1_Click()
{
    // A selection that becomes empty changes nothing here; the button is switched off where the
    // list is refilled.
    if (selectedNumber(List1) > 0)
        cmdRendszamDel->setEnabled(true);
}

// Drops only the vehicle's record. Its folder is not touched here, so the log in it is found again
// when the same plate is added later.
void frmSetup::cmdRendszamDel_Click()
{
    if (kx::controls::msg::refusedReadOnly(this, m_folder))
        return;
    const kx::storage::undo::Step step(QStringLiteral("jármű törlése"));
    const DataFolder &folder = m_folder;
    const int number = selectedNumber(List1);
    QString error;
    // With no line selected nothing is dropped; the lists are refilled all the same.
    if (number > 0
        && !deleteByCopy(folder.file(kx::storage::files::Rendsz), folder.file(kx::storage::files::RendszTemp), RendszRekord::Length, number,
                         &error))
        kx::controls::msg::fileError(this, folder.file(kx::storage::files::Rendsz), error);
    // Runs after a failed deletion too, so that the list shows what the file holds. The lines are
    // plain plates this time, without the tank sizes.
    fillVehicles(false, true);
    cmdRendszamDel->setEnabled(false);
}

void frmSetup::cmdSetup_Click()
{
    if (kx::controls::msg::refusedReadOnly(this, m_folder))
        return;
    const kx::storage::undo::Step step(QStringLiteral("beállítások rögzítése"));
    // The plate is taken as the box shows it, whether picked or typed. The lambda sets only these
    // two fields and leaves the rest of the record as updateSettings hands it over. The check
    // before saving is not stored here, as its box does that itself.
    const QString plate = cmbRendszam->currentText();
    const bool warnings = chkRiaszt->isChecked();
    kx::controls::msg::reportFailure(this, updateSettings(m_folder, [&](SetRekord &s) {
                           s.UtolsoRendszam = plate;
                           s.Riasztas = warnings;
                       }));
}

void frmSetup::chkEllenorzes_Click()
{
    // The box has already changed when toggled arrives, so a refusal must turn it back. Without
    // the blocker that would emit toggled again, and the handler would refuse and turn the box
    // back over and over.
    if (kx::controls::msg::refusedReadOnly(this, m_folder)) {
        const QSignalBlocker quiet(chkEllenorzes);
        chkEllenorzes->setChecked(!chkEllenorzes->isChecked());
        return;
    }
    const kx::storage::undo::Step step(QStringLiteral("ellenőrzés rögzítés előtt be- vagy kikapcsolása"));
    const QString path = m_folder.file(kx::setup::extrasettings::FileName);
    // Loaded at the click, so that only the one setting is replaced and the others keep what the
    // file holds now.
    kx::setup::extrasettings::Settings settings = kx::setup::extrasettings::load(path);
    settings.checkBeforeSave = chkEllenorzes->isChecked();
    QString error;
    if (!kx::setup::extrasettings::save(path, settings, &error)) {
        kx::controls::msg::fileError(this, path, error);
        // The box shows what is stored, not what failed to be.
        const QSignalBlocker quiet(chkEllenorzes);
        // toggled comes only on a change, so the value before the click was the opposite one: when
        // ticking fails to be stored, the box ends up unticked. The blocker keeps this from
        // starting another save.
        chkEllenorzes->setChecked(!settings.checkBeforeSave);
    }
}

// Runs not only on a click but also when Form_Load unticks the box, so with the setting stored as
// off the opener gets warningsSwitched(false) during opening. With the setting on, the box does
// not change and no signal is sent.
void frmSetup::chkRiaszt_Click()
{
    // Only the running program is switched here; "Rögzítés" stores the setting.
    if (chkRiaszt->isChecked()) {
        chkRiaszt->setText(QStringLiteral("  Bekapcsolva  "));
    } else {
        chkRiaszt->setText(QStringLiteral("  Kikapcsolva  "));
    }
    emit warningsSwitched(chkRiaszt->isChecked());
}

void frmSetup::cmdVissza_Click()
{
    // Closing stores nothing: a start-up plate or warnings switch changed without "Rögzítés" is
    // not written, although warningsSwitched has already gone out.
    close();
}

void frmSetup::listAlkatr_Click()
{
    // Keeps the record number for cmdAlkatrDel_Click, which uses this field and not the list's
    // selection at that time. An empty selection gives 0 and is passed over; fillPickList is what
    // sets the field back to 0.
    if (const int n = selectedNumber(listAlkatr)) {
        AlkatrKijelolt = qint16(n);
        cmdAlkatrDel->setEnabled(true);
    }
}

void frmSetup::listMegj_Click()
{
    if (const int n = selectedNumber(listMegj)) {
        MegjKijelolt = qint16(n);
        cmdMegjDel->setEnabled(true);
    }
}

void frmSetup::cmdAlkatrDel_Click()
{
    if (kx::controls::msg::refusedReadOnly(this, m_folder))
        return;
    removeText(kx::setup::partNames(), listAlkatr, cmdAlkatrDel, AlkatrKijelolt);
}

void frmSetup::cmdMegjDel_Click()
{
    if (kx::controls::msg::refusedReadOnly(this, m_folder))
        return;
    // Off already while the question is open; removeText leaves it off whatever the answer.
    cmdMegjDel->setEnabled(false);
    removeText(kx::setup::noteTexts(), listMegj, cmdMegjDel, MegjKijelolt);
}

// The arguments have to belong to the same pick-list, because the number is both a line of the box
// and a record of the list's file.
void frmSetup::removeText(const kx::setup::PickList &list, QListWidget *box, QPushButton *button, qint16 number)
{
    if (number == 0)
        return;
    const kx::storage::undo::Step step(QStringLiteral("listaelem törlése"));
    if (!kx::controls::msg::question(this, QStringLiteral("Biztos T Ö R Ö L H E T Ő\n\ra kijelölt tétel? "),
                       QStringLiteral(" TÖRLÉS az adatállományból !"))) {
        // The line is deselected so that clicking it again counts as a new selection and switches
        // the button back on; a line still selected would report no change. The remembered number
        // stays, but it cannot be used while the button is off. Number 3 is row 2, and item gives
        // null for a row that does not exist.
        if (QListWidgetItem *line = box->item(number - 1))
            line->setSelected(false);
        button->setEnabled(false);
        return;
    }
    const DataFolder &folder = m_folder;
    QString error;
    // One record length serves both files, so MegjegyzRekord has to be as long as AlkatrRekord;
    // otherwise the copy would split the notes at the wrong places.
    if (!deleteByCopy(folder.file(list.file), folder.file(list.tempFile), AlkatrRekord::Length, number, &error))
        kx::controls::msg::fileError(this, folder.file(list.file), error);
    // The main window keeps offering the text until it fills its lists again.
    fillPickList(list, box);
    button->setEnabled(false);
}
