#include "service/frmSzerviz.h"

#include "common/dates.h"
#include "common/numbers.h"
#include "controls/scaffold.h"
#include "controls/window.h"
#include "controls/datepicker.h"
#include "controls/messages.h"
#include "controls/named.h"
#include "controls/reportlist.h"
#include "storage/folderfiles.h"
#include "storage/counts.h"
#include "storage/recordfile.h"
#include "storage/records.h"
#include "storage/undo.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

using namespace kx::storage;
using kx::controls::named;

namespace {

constexpr int RecColumn = 6;

} // namespace

frmSzerviz::frmSzerviz(const DataFolder &folder, const QString &mainVehicle, QWidget *parent)
    : QDialog(parent), m_folder(folder), m_mainVehicle(mainVehicle)
{
    setObjectName(QStringLiteral("frmSzerviz"));
    setWindowTitle(QStringLiteral("Javítások - Szervízek"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    auto *menu = new QMenuBar(this);
    mnuBezar = menu->addAction(QStringLiteral("&Bezár"));
    mnuBezar->setObjectName(QStringLiteral("mnuBezar"));
    layout->setMenuBar(menu);

    layout->addWidget(buildEntry());

    ListViewSzerviz = named(new ReportList, "ListViewSzerviz");
    using A = ReportList::Align;
    ListViewSzerviz->addColumn(QStringLiteral("Rendszám"), 1150, A::Left);
    ListViewSzerviz->addColumn(QStringLiteral("Dátum"), 1400, A::Center);
    ListViewSzerviz->addColumn(QStringLiteral("Megnevezés"), 3000, A::Left);
    ListViewSzerviz->addColumn(QStringLiteral("Alkatrész"), 3000, A::Left);
    ListViewSzerviz->addColumn(QStringLiteral("Költség"), 1000, A::Right);
    ListViewSzerviz->addColumn(QStringLiteral("Km. óra"), 1000, A::Right);
    ListViewSzerviz->addColumn(QStringLiteral("rec"), 600, A::Right);
    layout->addWidget(ListViewSzerviz, 1);

    layout->addWidget(buildTotal());

    // Enter in a box is no click: recording and filtering happen only on the buttons.
    kx::controls::noDefaultButtons(this);

    connect(mnuBezar, &QAction::triggered, this, &frmSzerviz::mnuBezar_Click);
    connect(cmdSzervizSzures, &QPushButton::clicked, this, &frmSzerviz::cmdSzervizSzures_Click);
    connect(cmdRogzitSzerviz, &QPushButton::clicked, this, &frmSzerviz::cmdRogzitSzerviz_Click);
    connect(cmdDelSzerviz, &QPushButton::clicked, this, &frmSzerviz::cmdDelSzerviz_Click);
    connect(ListViewSzerviz, &ReportList::rowClicked, this, &frmSzerviz::ListViewSzerviz_ItemClick);
    connect(ListViewSzerviz, &ReportList::headingClicked, this, &frmSzerviz::ListViewSzerviz_ColumnClick);
}

frmSzerviz::~frmSzerviz() = default;

QWidget *frmSzerviz::buildEntry()
{
    cmbRendszam2 = named(new QComboBox, "cmbRendszam2");
    cmbRendszam2->setEditable(true);
    cmbRendszam2->setInsertPolicy(QComboBox::NoInsert);
    cmbRendszam2->setMinimumWidth(140);
    // No date is set by the window: a new job starts on today, the picker's own day.
    DTPSzerviz = named(new DatePicker, "DTPSzerviz");
    txtSzervizMegnev = named(new QLineEdit, "txtSzervizMegnev");
    txtAlkatresz = named(new QLineEdit, "txtAlkatresz");
    txtSzervizKoltseg = named(new QLineEdit, "txtSzervizKoltseg");
    txtSzervizKoltseg->setAlignment(Qt::AlignRight);
    txtKMora = named(new QLineEdit, "txtKMora");
    chkOsszesAuto = named(new QCheckBox(QStringLiteral("Összes autót listáz")), "chkOsszesAuto");
    cmdSzervizSzures = named(new QPushButton(QStringLiteral("&Szűrő")), "cmdSzervizSzures");
    cmdRogzitSzerviz = named(new QPushButton(QStringLiteral("&Rögzítés")), "cmdRogzitSzerviz");
    cmdDelSzerviz = named(new QPushButton(QStringLiteral("&Törlés")), "cmdDelSzerviz");
    cmdDelSzerviz->setEnabled(false);

    auto *box = new QWidget;
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);

    auto *g = new QGridLayout;
    g->addWidget(kx::controls::buddyLabel(QStringLiteral("Rendszám:"), cmbRendszam2), 0, 0);
    g->addWidget(cmbRendszam2, 0, 1);
    g->addWidget(kx::controls::buddyLabel(QStringLiteral("Dátum:"), DTPSzerviz), 0, 3);
    g->addWidget(DTPSzerviz, 0, 4);
    g->addWidget(kx::controls::buddyLabel(QStringLiteral("Megnevezés:"), txtSzervizMegnev), 1, 0);
    g->addWidget(txtSzervizMegnev, 1, 1, 1, 5);
    g->addWidget(kx::controls::buddyLabel(QStringLiteral("Alkatrész:"), txtAlkatresz), 2, 0);
    g->addWidget(txtAlkatresz, 2, 1, 1, 5);
    g->addWidget(kx::controls::buddyLabel(QStringLiteral("Költség:"), txtSzervizKoltseg), 3, 0);
    g->addWidget(txtSzervizKoltseg, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Ft.")), 3, 2);
    g->addWidget(kx::controls::buddyLabel(QStringLiteral("Km. óra állás:"), txtKMora), 3, 3);
    g->addWidget(txtKMora, 3, 4);
    g->addWidget(new QLabel(QStringLiteral("Km.")), 3, 5);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(4, 1);
    h->addLayout(g, 1);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdSzervizSzures);
    buttons->addWidget(chkOsszesAuto);
    buttons->addStretch(1);
    buttons->addWidget(cmdRogzitSzerviz);
    buttons->addWidget(cmdDelSzerviz);
    h->addSpacing(12);
    h->addLayout(buttons);

    setTabOrder(cmbRendszam2, DTPSzerviz);
    setTabOrder(DTPSzerviz, txtSzervizMegnev);
    setTabOrder(txtSzervizMegnev, txtAlkatresz);
    setTabOrder(txtAlkatresz, txtSzervizKoltseg);
    setTabOrder(txtSzervizKoltseg, txtKMora);
    return box;
}

QWidget *frmSzerviz::buildTotal()
{
    lbKoltseg = named(new QLabel(QStringLiteral("0")), "lbKoltseg");
    QFont bold = lbKoltseg->font();
    bold.setBold(true);
    lbKoltseg->setFont(bold);
    lbKoltseg->setMinimumWidth(lbKoltseg->fontMetrics().horizontalAdvance(QStringLiteral("000 000 000 000")));
    // The total keeps its leading spaces; right-aligned, its digits stand in one place.
    lbKoltseg->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *box = new QWidget;
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->addStretch(1);
    h->addWidget(new QLabel(QStringLiteral("Költség összesen:")));
    h->addWidget(lbKoltseg);
    return box;
}

void frmSzerviz::Form_Load()
{
    // Wide enough for every column of the list and its scroll bar, which a log
    // of more jobs than the list shows brings in: "rec" stays in view.
    resize(qMax(width(), kx::controls::twipsToPixelsX(12300, this)), kx::controls::twipsToPixelsY(7485, this));
    ensurePolished();
    kx::controls::centerOnScreen(this);

    cmbRendszam2->clear();
    const auto vehicles = readAll<RendszRekord>(m_folder);
    for (const RendszRekord &r : vehicles)
        cmbRendszam2->addItem(r.Rendszam.trimmed());
    cmbRendszam2->setEditText(m_mainVehicle.trimmed());

    BeolvasSzerviz();
}

void frmSzerviz::showJobs(const kx::service::Filter &filter)
{
    // A list read anew ends the selection: its number may name another job by now.
    KijeloltRekord = 0;
    cmdDelSzerviz->setEnabled(false);

    // The whole log in one read (a missing one is created empty): record by
    // record, each read would be a system call of its own, the slowest step of
    // listing a log of tens of thousands of jobs.
    const QList<SzervizRekord> jobs = readAll<SzervizRekord>(m_folder);
    const kx::service::Listing listing = kx::service::select(jobs, filter);

    QList<QStringList> rows;
    rows.reserve(listing.numbers.size());
    for (const qint64 number : listing.numbers)
        rows.append(kx::service::rowTexts(jobs.at(number - 1), number));
    // All rows at once, sorted once when a heading was clicked before.
    ListViewSzerviz->setRows(rows);

    lbKoltseg->setText(kx::service::totalText(listing.total));
}

void frmSzerviz::BeolvasSzerviz()
{
    showJobs(kx::service::vehicleOnly(cmbRendszam2->currentText()));
}

void frmSzerviz::cmdSzervizSzures_Click()
{
    showJobs(kx::service::makeFilter(cmbRendszam2->currentText(), chkOsszesAuto->isChecked(),
                                 txtSzervizMegnev->text(), txtAlkatresz->text()));
}

std::optional<qint32> frmSzerviz::numberOf(QLineEdit *box, const QString &field)
{
    const std::optional<qint32> value = kx::service::numberField(box->text());
    if (!value) {
        kx::controls::msg::error(this, field + QStringLiteral(" túl nagy szám!\r\nÍgy nem rögzíthető..."));
        box->setFocus();
    }
    return value;
}

void frmSzerviz::cmdRogzitSzerviz_Click()
{
    if (kx::controls::msg::refusedReadOnly(this, m_folder))
        return;
    const kx::storage::undo::Step step(QStringLiteral("javítás rögzítése"));
    // Every question is settled before the log is opened.
    const std::optional<qint32> km = numberOf(txtKMora, QStringLiteral("A Km. óra állás"));
    if (!km)
        return;
    const std::optional<qint32> cost = numberOf(txtSzervizKoltseg, QStringLiteral("A Költség"));
    if (!cost)
        return;

    SzervizRekord job;
    job.Alkatresz = txtAlkatresz->text();
    job.Datum = kx::common::toDateValue(DTPSzerviz->value());
    job.KmOra = *km;
    job.Koltseg = *cost;
    job.Megnevezes = txtSzervizMegnev->text();
    job.Rendszam = cmbRendszam2->currentText();

    // What was typed stays, so the job can be recorded once the file is writable.
    if (kx::controls::msg::reportFailure(this, appendRecord(m_folder, job)))
        return;

    txtAlkatresz->clear();
    txtKMora->clear();
    txtSzervizKoltseg->clear();
    txtSzervizMegnev->clear();
    BeolvasSzerviz();
}

void frmSzerviz::cmdDelSzerviz_Click()
{
    if (kx::controls::msg::refusedReadOnly(this, m_folder))
        return;
    if (KijeloltRekord == 0)
        return;
    const kx::storage::undo::Step step(QStringLiteral("javítás törlése"));
    QString error;
    const bool deleted = deleteByCopy(m_folder.file(kx::storage::files::Szerviz), m_folder.file(kx::storage::files::SharedTemp),
                                      SzervizRekord::Length, KijeloltRekord, &error);
    if (!deleted) {
        // The log is as it was: the list and its selection still hold.
        kx::controls::msg::fileError(this, m_folder.file(kx::storage::files::Szerviz), error);
        return;
    }
    // The record numbers behind the deleted one have moved down: the reading ends the selection.
    BeolvasSzerviz();
}

void frmSzerviz::ListViewSzerviz_ColumnClick(int position)
{
    // Each of the two calls sorts when sorting is on: sort a long list once.
    ListViewSzerviz->setSortKey(position - 1);
    if (!ListViewSzerviz->isSorted())
        ListViewSzerviz->setSorted(true);
}

void frmSzerviz::ListViewSzerviz_ItemClick(int row)
{
    const qint64 number = kx::common::roundHalfEven(kx::common::leadingNumber(ListViewSzerviz->text(row, RecColumn)));
    KijeloltRekord = qint32(std::clamp<qint64>(number, 0, std::numeric_limits<qint32>::max()));
    cmdDelSzerviz->setEnabled(true);

    SzervizRekord job;
    {
        CountedFile log = SzervizRekordszam(m_folder);
        job = log.file.read<SzervizRekord>(KijeloltRekord);
    }
    // The texts as stored, padding included; the filter trims them.
    txtAlkatresz->setText(job.Alkatresz);
    txtAlkatresz->setCursorPosition(0);
    DTPSzerviz->setValue(kx::common::dateTimeFromValue(job.Datum));
    txtKMora->setText(QString::number(job.KmOra));
    txtSzervizKoltseg->setText(QString::number(job.Koltseg));
    txtSzervizMegnev->setText(job.Megnevezes);
    txtSzervizMegnev->setCursorPosition(0);
    cmbRendszam2->setEditText(job.Rendszam);
}

void frmSzerviz::mnuBezar_Click()
{
    close();
}
