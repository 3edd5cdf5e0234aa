/*
 * Lists the tyre sets of one vehicle or of all, and records, mounts, unmounts, changes and deletes
 * them in the register file. The constructor only builds and connects the widgets; Form_Load has
 * to follow to fill the vehicle box and the list. A click on a row keeps its record number in
 * KijeloltRekord and copies the record into the upper boxes and the modify frame, and the buttons
 * then act on that number. After a successful change the file is read again through fill, which
 * ends the selection, so the next action on a set needs a new click. Checking typed texts and
 * composing row texts is left to kx::tyres.
 */
#include "tyres/frmGumik.h"

#include "common/numbers.h"
#include "controls/scaffold.h"
#include "controls/window.h"
#include "controls/messages.h"
#include "controls/named.h"
#include "controls/reportlist.h"
#include "storage/folderfiles.h"
#include "storage/counts.h"
#include "storage/recordfile.h"
#include "storage/records.h"
#include "tyres/tyres.h"
#include "storage/undo.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace kx::storage;
using kx::controls::named;

namespace {

// A caption beside the box it names, on one row of a grid.
void addRow(QGridLayout *g, int row, int column, const QString &caption, QWidget *box)
{
    g->addWidget(kx::controls::buddyLabel(caption, box), row, column);
    g->addWidget(box, row, column + 1);
}

// Chooses option 'index' of the group, or none when the stored value is no option.
void choose(QButtonGroup *group, int index)
{
    // The buttons are added with the ids 0 to 2, the same numbers Evszak stores, so the stored
    // season serves directly as the id. For a number without a button, button() gives nullptr and
    // the code below clears the group.
    if (QAbstractButton *b = group->button(index)) {
        b->setChecked(true);
        return;
    }
    // An exclusive group does not let its checked button be unchecked. Lifting the exclusivity for
    // the loop makes that possible; without it the season of the row clicked before would stay
    // marked for a record that has none.
    group->setExclusive(false);
    for (QAbstractButton *b : group->buttons())
        b->setChecked(false);
    group->setExclusive(true);
}

// Appended to the message of a field error. The leading line break puts it on its own line under
// the reason, for instance under "A Max. km nem szám!".
const QString NemRogzitheto = QStringLiteral("\r\nÍgy nem rögzíthető...");
const QString NemModosithato = QStringLiteral("\r\nÍgy nem módosítható...");

} // namespace

// The build functions create the widgets behind the member pointers, so they run before the
// connections at the end; until then those pointers are nullptr. No file is read here.
frmGumik::frmGumik(const DataFolder &folder, const QString &mainPlate, QWidget *parent)
    : QDialog(parent), m_folder(folder), m_mainPlate(mainPlate)
{
    setObjectName(QStringLiteral("frmGumik"));
    setWindowTitle(QStringLiteral("Gumik nyilvántartása"));

    menuBar = named(new QMenuBar(this), "menuBar");
    mnuBezar = menuBar->addAction(QStringLiteral("&Bezár"));
    mnuBezar->setObjectName(QStringLiteral("mnuBezar"));

    auto *v = new QVBoxLayout(this);
    // A QDialog has no place of its own for a menu bar as a QMainWindow has, so the layout keeps
    // it above the rest.
    v->setMenuBar(menuBar);
    auto *top = new QHBoxLayout;
    top->addWidget(buildUpper());
    auto *middle = new QVBoxLayout;
    middle->addWidget(buildSelected());
    middle->addStretch(1);
    middle->addWidget(cmdOsszesGumi = named(new QPushButton(QStringLiteral("Összes &Autót listáz")), "cmdOsszesGumi"));
    top->addLayout(middle);
    top->addWidget(buildModify(), 1);
    v->addLayout(top);
    // Sets ListViewGumi, so it has to run before the list is added to the layout. The stretch of 1
    // there gives the list the height gained when the window grows.
    buildList();
    v->addWidget(ListViewGumi, 1);

    // Enter in a box must not press a button: a stray Enter would record a set twice.
    kx::controls::noDefaultButtons(this);

    connect(mnuBezar, &QAction::triggered, this, &frmGumik::mnuBezar_Click);
    // activated is sent for a choice by the user, not when code sets the text. Form_Load and
    // ListViewGumi_ItemClick can therefore call setEditText without starting a reread, which in
    // the latter would drop the selection just made.
    connect(cmbRendszam, &QComboBox::activated, this, &frmGumik::cmbRendszam_Click);
    connect(cmdGumiRogzites, &QPushButton::clicked, this, &frmGumik::cmdGumiRogzites_Click);
    connect(cmdGumiFel, &QPushButton::clicked, this, &frmGumik::cmdGumiFel_Click);
    connect(cmdGumiLe, &QPushButton::clicked, this, &frmGumik::cmdGumiLe_Click);
    connect(cmdGumiDel, &QPushButton::clicked, this, &frmGumik::cmdGumiDel_Click);
    connect(cmdGumiModositKeret, &QPushButton::clicked, this, &frmGumik::cmdGumiModositKeret_Click);
    connect(cmdGumiModosit, &QPushButton::clicked, this, &frmGumik::cmdGumiModosit_Click);
    connect(cmdGumiModositMegsem, &QPushButton::clicked, this, &frmGumik::cmdGumiModositMegsem_Click);
    connect(cmdOsszesGumi, &QPushButton::clicked, this, &frmGumik::cmdOsszesGumi_Click);
    connect(ListViewGumi, &ReportList::headingClicked, this, &frmGumik::ListViewGumi_ColumnClick);
    connect(ListViewGumi, &ReportList::rowClicked, this, &frmGumik::ListViewGumi_ItemClick);
}

frmGumik::~frmGumik() = default;

// The widgets are made without a parent. The layout of 'area' adopts them as they are added, and
// 'area' itself gets its parent when the constructor puts it into the dialog's layout.
QWidget *frmGumik::buildUpper()
{
    cmbRendszam = named(new QComboBox, "cmbRendszam");
    cmbRendszam->setEditable(true);
    // A typed plate is used as it stands, by fill and by cmdGumiRogzites_Click, but never becomes
    // an entry of the box, whose entries come from the vehicle file.
    cmbRendszam->setInsertPolicy(QComboBox::NoInsert);
    txtGumiTipusa = named(new QLineEdit, "txtGumiTipusa");
    txtGumiMeret = named(new QLineEdit, "txtGumiMeret");
    txtGumiMaxKm = named(new QLineEdit, "txtGumiMaxKm");
    txtGumiKmFelszerelKor = named(new QLineEdit, "txtGumiKmFelszerelKor");
    chkGumiFentVan = named(new QCheckBox(QStringLiteral("Jelenleg az autón van.")), "chkGumiFentVan");
    txtGumiAzotaFutottKm = named(new QLineEdit, "txtGumiAzotaFutottKm");
    cmdGumiRogzites = named(new QPushButton(QStringLiteral("Új gumi &Rögzítése")), "cmdGumiRogzites");
    txtGumiTipusa->setMinimumWidth(220); // room for the 30 characters of a type
    txtGumiAzotaFutottKm->setMinimumWidth(100);

    // A button group is not a widget and no layout adopts it, so the dialog is its parent. With no
    // option chosen its checkedId() is -1, which readBevitel refuses.
    opGumiEvszakGroup = new QButtonGroup(this);
    opGumiEvszakGroup->setObjectName(QStringLiteral("opGumiEvszak"));
    const QString captions[3] = {QStringLiteral("Téli gumi"), QStringLiteral("Nyári gumi"),
                                 QStringLiteral("Négyévszakos gumi")};
    auto *seasons = new QVBoxLayout;
    seasons->setSpacing(2);
    for (int i = 0; i < 3; ++i) {
        opGumiEvszak[i] = new QRadioButton(captions[i]);
        opGumiEvszak[i]->setObjectName(QStringLiteral("opGumiEvszak_%1").arg(i));
        // The id is the value written to Evszak, so the order of the captions must stay in step
        // with evszakText: 0 winter, 1 summer, 2 all seasons.
        opGumiEvszakGroup->addButton(opGumiEvszak[i], i);
        seasons->addWidget(opGumiEvszak[i]);
    }

    auto *area = new QWidget;
    auto *g = new QGridLayout(area);
    g->setContentsMargins(0, 0, 0, 0);
    addRow(g, 0, 0, QStringLiteral("Rendszám:"), cmbRendszam);
    addRow(g, 1, 0, QStringLiteral("Gumi típusa:"), txtGumiTipusa);
    addRow(g, 2, 0, QStringLiteral("Mérete:"), txtGumiMeret);
    addRow(g, 3, 0, QStringLiteral("Max. km:"), txtGumiMaxKm);
    addRow(g, 4, 0, QStringLiteral("Km. óra állása felszereléskor:"), txtGumiKmFelszerelKor);
    g->addLayout(seasons, 0, 2, 3, 1);
    g->addWidget(chkGumiFentVan, 3, 2);
    auto *sinceRow = new QHBoxLayout;
    auto *sinceLabel = new QLabel(QStringLiteral("Azóta futott Km.:"));
    sinceLabel->setBuddy(txtGumiAzotaFutottKm);
    sinceRow->addWidget(sinceLabel);
    sinceRow->addWidget(txtGumiAzotaFutottKm);
    g->addLayout(sinceRow, 4, 2);
    g->addWidget(cmdGumiRogzites, 5, 1, 1, 2);
    g->setColumnStretch(1, 1);
    return area;
}

QGroupBox *frmGumik::buildSelected()
{
    frameGumi = named(new QGroupBox(QStringLiteral("A kijelölt gumi")), "frameGumi");
    cmdGumiFel = named(new QPushButton(QStringLiteral("&Felszerelése")), "cmdGumiFel");
    cmdGumiLe = named(new QPushButton(QStringLiteral("&Leszerelése")), "cmdGumiLe");
    cmdGumiDel = named(new QPushButton(QStringLiteral("&Törlése")), "cmdGumiDel");
    cmdGumiModositKeret = named(new QPushButton(QStringLiteral("&Módosítása")), "cmdGumiModositKeret");
    auto *v = new QVBoxLayout(frameGumi);
    for (QPushButton *b : {cmdGumiFel, cmdGumiLe, cmdGumiDel, cmdGumiModositKeret}) {
        b->setEnabled(false); // until a row is clicked
        v->addWidget(b);
    }
    return frameGumi;
}

// Builds the frame once and leaves it hidden. ListViewGumi_ItemClick fills its boxes at each click
// on a row, whether the frame is open or not, so showing it later needs no further reading.
QGroupBox *frmGumik::buildModify()
{
    frameGumiModosit = named(new QGroupBox(QStringLiteral("Módosítás")), "frameGumiModosit");
    txtMtipus = named(new QLineEdit, "txtMtipus");
    txtMMeret = named(new QLineEdit, "txtMMeret");
    txtMMaxKm = named(new QLineEdit, "txtMMaxKm");
    txtMKmFelszKor = named(new QLineEdit, "txtMKmFelszKor");
    txtMAzotaFutott = named(new QLineEdit, "txtMAzotaFutott");
    cmdGumiModosit = named(new QPushButton(QStringLiteral("Mód&osítás")), "cmdGumiModosit");
    cmdGumiModositMegsem = named(new QPushButton(QStringLiteral("Még&sem")), "cmdGumiModositMegsem");
    txtMtipus->setMinimumWidth(220);
    for (QLineEdit *box : {txtMMeret, txtMMaxKm, txtMKmFelszKor, txtMAzotaFutott})
        box->setMinimumWidth(120);

    opMEszakGroup = new QButtonGroup(this);
    opMEszakGroup->setObjectName(QStringLiteral("opMEszak"));
    const QString captions[3] = {QStringLiteral("Téli"), QStringLiteral("Nyári"), QStringLiteral("Négyévszakos")};
    auto *seasons = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        opMEszak[i] = new QRadioButton(captions[i]);
        opMEszak[i]->setObjectName(QStringLiteral("opMEszak_%1").arg(i));
        // The same ids as in the upper area, since both groups show and give the same Evszak. Here
        // a checkedId() of -1 is allowed: readModositas then keeps the stored season.
        opMEszakGroup->addButton(opMEszak[i], i);
        seasons->addWidget(opMEszak[i]);
    }
    seasons->addStretch(1);

    auto *g = new QGridLayout(frameGumiModosit);
    addRow(g, 0, 0, QStringLiteral("Gumi típusa:"), txtMtipus);
    addRow(g, 1, 0, QStringLiteral("Mérete:"), txtMMeret);
    addRow(g, 2, 0, QStringLiteral("Max. km:"), txtMMaxKm);
    addRow(g, 3, 0, QStringLiteral("Km. óra állása felszereléskor:"), txtMKmFelszKor);
    addRow(g, 4, 0, QStringLiteral("Azóta futott Km.:"), txtMAzotaFutott);
    g->addLayout(seasons, 5, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdGumiModosit);
    buttons->addWidget(cmdGumiModositMegsem);
    g->addLayout(buttons, 6, 0, 1, 2);
    g->setColumnStretch(1, 1);

    // Bold caption on a yellow ground, which its labels and options share;
    // the boxes and buttons keep the usual look.
    QPalette yellow = frameGumiModosit->palette();
    yellow.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0x80));
    frameGumiModosit->setPalette(yellow);
    frameGumiModosit->setAutoFillBackground(true);
    QFont normal = frameGumiModosit->font();
    QFont bold = normal;
    normal.setBold(false); // set explicitly, so that it does not follow the frame's bold
    bold.setBold(true);
    frameGumiModosit->setFont(bold);
    // Runs after all rows, options and buttons are in the layout: only then are they children of
    // the frame and found here. A widget added below this loop would take the frame's bold font.
    for (QWidget *child : frameGumiModosit->findChildren<QWidget *>())
        child->setFont(normal);

    // The frame keeps its place while hidden, so the window does not jump when it opens.
    QSizePolicy keep = frameGumiModosit->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    frameGumiModosit->setSizePolicy(keep);
    frameGumiModosit->hide();
    return frameGumiModosit;
}

// The columns stand in the order of GumiSor::texts, which gumiSor fills by position. A column
// moved or added here has to move there too, along with the column numbers used in fill and
// ListViewGumi_ItemClick.
void frmGumik::buildList()
{
    ListViewGumi = named(new ReportList, "ListViewGumi");
    ListViewGumi->setCheckBoxes(true);
    ListViewGumi->addColumn(QStringLiteral("Rendszám"), 1500, ReportList::Align::Left);
    ListViewGumi->addColumn(QStringLiteral("Gumi típusa"), 3400, ReportList::Align::Left);
    ListViewGumi->addColumn(QStringLiteral("Évszak"), 1200, ReportList::Align::Left);
    ListViewGumi->addColumn(QStringLiteral("Futott Km."), 1300, ReportList::Align::Right);
    ListViewGumi->addColumn(QStringLiteral("Állapota"), 1200, ReportList::Align::Right);
    // More than a display: ListViewGumi_ItemClick reads this column back to learn which record a
    // row stands for.
    ListViewGumi->addColumn(QStringLiteral("rec"), 700, ReportList::Align::Right);
}

// To be called once the dialog is constructed. The list comes last because BeolvasGumi takes the
// plate from cmbRendszam, which has to hold the main window's vehicle by then.
void frmGumik::Form_Load()
{
    // Applies the style and fonts before the window is shown; minimumSizeHint() below depends on
    // them.
    ensurePolished();
    // At least as wide as the boxes and frames need, so that the window keeps
    // the width it is centred with when it is shown.
    resize(qMax(minimumSizeHint().width(), kx::controls::twipsToPixelsX(17000, this)), kx::controls::twipsToPixelsY(7095, this));
    kx::controls::centerOnScreen(this);

    cmbRendszam->clear();
    const auto vehicles = readAll<RendszRekord>(m_folder);
    for (const RendszRekord &r : vehicles)
        cmbRendszam->addItem(r.Rendszam.trimmed());
    // Set after the entries: adding the first one to an empty box makes it the current one and
    // puts its text into the edit field, which would replace the wanted plate. A plate that is not
    // among the entries can stand here too.
    cmbRendszam->setEditText(m_mainPlate.trimmed());

    BeolvasGumi();
}

// The one way the list gets its rows. Reads the whole register, lets gumiSorok pick and format the
// rows, and puts them in with their check marks. With 'allVehicles' the text of cmbRendszam is
// ignored but kept, and the list is always sorted by plate; otherwise a sort chosen by a heading
// click stays as it was.
void frmGumik::fill(bool allVehicles)
{
    // A list read anew ends the selection: its number may name another set by now.
    KijeloltRekord = 0;
    for (QPushButton *b : {cmdGumiDel, cmdGumiFel, cmdGumiLe, cmdGumiModositKeret})
        b->setEnabled(false);
    frameGumiModosit->hide();

    // In one read: record by record, each set would be a system call of its own.
    const QList<GumiRekord> records = readAll<GumiRekord>(m_folder);
    const QList<kx::tyres::GumiSor> rows =
        kx::tyres::gumiSorok(records, allVehicles ? std::nullopt : std::optional<QString>(cmbRendszam->currentText()));

    // All rows go in at once in file order and are sorted once after, which puts
    // them where adding them one by one to the sorted list would (the sort keeps
    // the file order of equal texts), without a slow insertion per row.
    const bool sorted = allVehicles || ListViewGumi->isSorted();
    // ListViewGumi takes the bare texts; the check marks follow row by row below, from the same
    // 'rows'.
    QList<QStringList> texts;
    texts.reserve(rows.size());
    for (const kx::tyres::GumiSor &row : rows)
        texts.append(row.texts);
    // Keeps the passing states, unsorted and with marks not yet set, off the screen until the list
    // is complete.
    ListViewGumi->setUpdatesEnabled(false);
    // Sorting has to be off until the marks are set: the loop below pairs list row i + 1 with
    // rows.at(i), which holds only while the rows stand in file order. Sorted earlier, the marks
    // would land on other sets.
    ListViewGumi->setSorted(false);
    ListViewGumi->setRows(texts);
    for (qsizetype i = 0; i < rows.size(); ++i)
        ListViewGumi->setRowChecked(int(i + 1), rows.at(i).fentVan);
    if (allVehicles)
        ListViewGumi->setSortKey(0);
    // Sorts the finished rows, or leaves them in file order if no sort was in force before. Key 0,
    // set just above for all vehicles, is the plate column.
    ListViewGumi->setSorted(sorted);
    ListViewGumi->setUpdatesEnabled(true);
}

void frmGumik::BeolvasGumi()
{
    fill(false);
}

void frmGumik::BeolvasOsszesGumi()
{
    fill(true);
}

// Guards against a number the register no longer reaches. With 5 records in the file, a
// KijeloltRekord of 5 is returned as it is, while 6 gives 0, the same as no selection. The caller
// passes a count just read from the file.
qint64 frmGumik::selectedRecord(qint64 count) const
{
    return KijeloltRekord >= 1 && KijeloltRekord <= count ? KijeloltRekord : 0;
}

// The whole record is read first, so the fields 'edit' leaves alone go back as they were.
// '*written' is set only when a record was selected; on NoneSelected it is untouched, and callers
// have to look at the result before using it.
frmGumik::Rewrite frmGumik::rewriteSelected(const std::function<void(GumiRekord &)> &edit, WriteResult *written)
{
    // The count, the read and the write all go through this one opening. The underscore is there
    // because 'register' is a reserved word.
    CountedFile register_ = GumiRekordszam(m_folder);
    const qint64 n = selectedRecord(register_.file.wholeCount());
    if (n == 0)
        return Rewrite::NoneSelected;
    GumiRekord r = register_.file.read<GumiRekord>(n);
    edit(r);
    *written = writeRecord(register_.file, n, r);
    return *written ? Rewrite::Written : Rewrite::Failed;
}

// Choosing another vehicle lists its sets and, through fill, ends the selection and closes the
// modify frame.
void frmGumik::cmbRendszam_Click()
{
    BeolvasGumi();
}

void frmGumik::ListViewGumi_ColumnClick(int position)
{
    // Headings are counted from 1 and sort keys from 0: a click on the first heading arrives as 1
    // and gives key 0, the plate. As the list is then sorted, later calls of fill keep this order.
    ListViewGumi->setSortKey(position - 1);
    ListViewGumi->setSorted(true);
}

// Makes the clicked row the selected set. The boxes are filled from the record in the file, not
// from the row, since the row lacks the size, "Max. km" and the km at fitting and shows some
// values only as composed text.
void frmGumik::ListViewGumi_ItemClick(int row)
{
    cmdGumiDel->setEnabled(true);
    cmdGumiModositKeret->setEnabled(true);
    // The record number comes from the "rec" column, the sixth and so number 5 counted from 0. The
    // row position would not do: it changes with the sort and with the vehicle listed.
    const qint64 rec = kx::common::roundHalfEven(kx::common::leadingNumber(ListViewGumi->text(row, 5)));
    KijeloltRekord = qint16(std::clamp<qint64>(rec, 0, 32767));

    GumiRekord r;
    {
        CountedFile register_ = GumiRekordszam(m_folder);
        r = register_.file.read<GumiRekord>(KijeloltRekord);
    }

    // Above the texts as they stand in the file; in the modify frame ready to edit.
    cmbRendszam->setEditText(r.Rendszam);
    txtGumiTipusa->setText(r.Tipus);
    txtMtipus->setText(r.Tipus.trimmed());
    txtGumiMeret->setText(r.Meret);
    txtMMeret->setText(r.Meret.trimmed());
    txtGumiMaxKm->setText(QString::number(r.MaxKm));
    txtMMaxKm->setText(QString::number(r.MaxKm));
    // Both groups follow the record, and a season outside 0 to 2 leaves both without a choice.
    choose(opGumiEvszakGroup, r.Evszak);
    choose(opMEszakGroup, r.Evszak);
    chkGumiFentVan->setChecked(r.FentVan != 0);
    txtGumiKmFelszerelKor->setText(QString::number(r.KmFelszerelKor));
    txtMKmFelszKor->setText(QString::number(r.KmFelszerelKor));
    txtGumiAzotaFutottKm->setText(QString::number(r.AzotaFutottKm));
    txtMAzotaFutott->setText(QString::number(r.AzotaFutottKm));

    // The padded texts are shown from their start, not scrolled to their trailing spaces.
    for (QLineEdit *box : {txtGumiTipusa, txtGumiMeret})
        box->setCursorPosition(0);
    cmbRendszam->lineEdit()->setCursorPosition(0);

    // One of the two is enabled and the other not, by the state just read, so a set can only be
    // mounted when it is off and taken off when it is on.
    cmdGumiFel->setEnabled(r.FentVan == 0);
    cmdGumiLe->setEnabled(r.FentVan != 0);
}

// Adds what the upper boxes hold as a new record at the end of the register. The selection plays
// no part, so after a click on a row the copied values can serve as a start for a new set.
void frmGumik::cmdGumiRogzites_Click()
{
    if (kx::controls::msg::refusedReadOnly(this, m_folder))
        return;
    const kx::storage::undo::Step step(QStringLiteral("gumi rögzítése"));
    // Filled by position, and most members are QString: two lines swapped here would still compile
    // and put a text into the wrong field.
    const kx::tyres::GumiBevitel in{cmbRendszam->currentText(),
                                txtGumiTipusa->text(),
                                txtGumiMeret->text(),
                                txtGumiMaxKm->text(),
                                txtGumiKmFelszerelKor->text(),
                                opGumiEvszakGroup->checkedId(),
                                chkGumiFentVan->isChecked(),
                                txtGumiAzotaFutottKm->text()};
    GumiRekord r;
    // Nothing has been written at this point, so a refused entry leaves the register and the list
    // as they were.
    if (const std::optional<kx::common::InputError> problem = kx::tyres::readBevitel(in, r)) {
        kx::controls::msg::error(this, problem->message + NemRogzitheto);
        return;
    }

    // The fields keep what was typed, so a like set can follow with a change or two.
    if (kx::controls::msg::reportFailure(this, appendRecord(m_folder, r)))
        return;
    // The list shows the vehicle's sets with the new one among them, so it is not recorded twice.
    BeolvasGumi();
}

// Does not ask whether the folder is read-only; both callers do so first. The new state shows
// after the reread as the row's check mark.
void frmGumik::setFentVan(qint16 value)
{
    const kx::storage::undo::Step step(value ? QStringLiteral("gumi felszerelése") : QStringLiteral("gumi leszerelése"));
    WriteResult written;
    // The km fields stay as they are.
    if (rewriteSelected([value](GumiRekord &r) { r.FentVan = value; }, &written) == Rewrite::NoneSelected)
        return;
    // The list is reread before a failure is reported, so the rows behind the message box show
    // what the file holds, whether the write succeeded or not.
    BeolvasGumi();
    kx::controls::msg::reportFailure(this, written);
}

void frmGumik::cmdGumiFel_Click()
{
    if (kx::controls::msg::refusedReadOnly(this, m_folder))
        return;
    setFentVan(1);
}

// The km run stay in the record when a set comes off. With FentVan at 0 advanceTyres passes over
// it, so its distance rests until it is mounted again.
void frmGumik::cmdGumiLe_Click()
{
    if (kx::controls::msg::refusedReadOnly(this, m_folder))
        return;
    setFentVan(0);
}

// Removes the selected record by copying the register without it. As records are known by
// position, those behind it move up: with 3 of 5 deleted, 4 becomes 3 and 5 becomes 4.
void frmGumik::cmdGumiDel_Click()
{
    if (kx::controls::msg::refusedReadOnly(this, m_folder))
        return;
    // Counted in a scope of its own, so that the register object is gone before deleteByCopy works
    // on the same file by its path.
    qint64 count = 0;
    {
        CountedFile register_ = GumiRekordszam(m_folder);
        count = register_.file.wholeCount();
    }
    if (selectedRecord(count) == 0)
        return;
    const kx::storage::undo::Step step(QStringLiteral("gumi törlése"));
    QString error;
    if (!deleteByCopy(m_folder.file(kx::storage::files::Gumik), m_folder.file(kx::storage::files::SharedTemp), GumiRekord::Length,
                      KijeloltRekord, &error)) {
        kx::controls::msg::fileError(this, m_folder.file(kx::storage::files::Gumik), error);
        return;
    }
    // The number now names the set behind the deleted one, or none: nothing may act on it.
    KijeloltRekord = 0;
    for (QPushButton *b : {cmdGumiDel, cmdGumiFel, cmdGumiLe, cmdGumiModositKeret})
        b->setEnabled(false);
    frameGumiModosit->hide();
    // The reread is needed for the "rec" column as well: the rows behind the deleted set would
    // otherwise carry their old numbers and a click would open the wrong record.
    BeolvasGumi();
}

// Only shows the frame, as the click that enabled this button has already filled its boxes.
void frmGumik::cmdGumiModositKeret_Click()
{
    frameGumiModosit->show();
}

// Writes nothing. The typed texts stay in the hidden boxes until the next click on a row replaces
// them.
void frmGumik::cmdGumiModositMegsem_Click()
{
    frameGumiModosit->hide();
}

// Reads the frame's fields twice: first into a throwaway record, to report an error before any
// file is touched, then inside rewriteSelected into the stored record, so that its plate and
// FentVan are kept.
void frmGumik::cmdGumiModosit_Click()
{
    if (kx::controls::msg::refusedReadOnly(this, m_folder))
        return;
    const kx::storage::undo::Step step(QStringLiteral("gumi módosítása"));
    if (frameGumiModosit->isHidden())
        return;
    // Filled by position like the entry above: type, size, "Max. km", km at fitting, season, km
    // run.
    const kx::tyres::GumiModositas in{txtMtipus->text(),      txtMMeret->text(),     txtMMaxKm->text(),
                                  txtMKmFelszKor->text(), opMEszakGroup->checkedId(), txtMAzotaFutott->text()};
    // Checked before the register is opened: no file stays open behind the box.
    GumiRekord probe;
    if (const std::optional<kx::common::InputError> problem = kx::tyres::readModositas(in, probe)) {
        kx::controls::msg::error(this, problem->message + NemModosithato);
        return;
    }

    WriteResult written;
    const Rewrite done = rewriteSelected(
        [&in](GumiRekord &r) {
            // Checked above on a probe: the same fields read the same here.
            [[maybe_unused]] const std::optional<kx::common::InputError> checked = kx::tyres::readModositas(in, r);
        },
        &written);
    if (done == Rewrite::NoneSelected)
        return;
    // The frame stays open with what was typed, to try again.
    if (kx::controls::msg::reportFailure(this, written))
        return;
    cmdGumiModositKeret->setEnabled(false);
    frameGumiModosit->hide();
    BeolvasGumi();
}

// The plate in cmbRendszam stays, so the next BeolvasGumi goes back to that vehicle alone.
void frmGumik::cmdOsszesGumi_Click()
{
    BeolvasOsszesGumi();
}

void frmGumik::mnuBezar_Click()
{
    close();
}
