/*
 * Builds the main window and brings it to its starting state. The constructor makes the widgets
 * through the build functions, sets them in a scrolling grid and then wires them, since the
 * signals need widgets that exist. Form_Load() follows: it places the window, tells of irregular
 * files and due dates, fills the boxes, applies the stored settings and reads the log. The text of
 * Combo1 is the current vehicle, for the chart panel as well. Check1_Click() keeps the tick,
 * Timer1 and the stored Riasztas value in step.
 */
#include "main/frmKordax.h"

#include "charts/chartpanel.h"
#include "common/clock.h"
#include "common/dates.h"
#include "controls/scaffold.h"
#include "controls/window.h"
#include "common/version.h"
#include "controls/datepicker.h"
#include "controls/messages.h"
#include "controls/named.h"
#include "controls/reportlist.h"
#include "storage/folderfiles.h"
#include "storage/fileerrors.h"
#include "storage/recordfile.h"
#include "storage/records.h"
#include "storage/settings.h"
#include "storage/undo.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

using namespace kx::storage;
using kx::controls::named;

namespace {

// A label above the control it names.
QWidget *labelled(const QString &caption, QWidget *control)
{
    // The box has no parent yet; it gets its owner when the caller adds it to a layout.
    auto *box = new QWidget;
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    v->addWidget(kx::controls::buddyLabel(caption, control));
    v->addWidget(control);
    return box;
}

// The summary boxes are filled by the program, so they can be selected and copied from but not
// typed in.
QLineEdit *summaryBox(const char *name)
{
    auto *box = named(new QLineEdit, name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    return box;
}

} // namespace

frmKordax::frmKordax(const DataFolder &folder, QWidget *parent)
    : QMainWindow(parent), m_folder(folder)
{
    setObjectName(QStringLiteral("frmKordax"));

    // Made before anything else, because Check1_Click() starts and stops it.
    Timer1 = named(new QTimer(this), "Timer1");
    Timer1->setInterval(5000);

    buildMenu();

    auto *central = new QWidget;
    auto *grid = new QGridLayout(central);
    grid->addWidget(buildHead(), 0, 0, 1, 2);

    auto *left = new QVBoxLayout;
    left->addWidget(buildTank());
    left->addWidget(buildAlkatresz());
    left->addWidget(buildButtons());
    left->addStretch(1);
    grid->addLayout(left, 1, 0);
    // This call also creates FrmGrafikon, which the connections further down need.
    grid->addWidget(buildListArea(), 1, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(buildSummary(), 3);
    bottom->addWidget(buildStatistics(), 2);
    bottom->addWidget(buildWarnings(), 1);
    grid->addLayout(bottom, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    // On a screen smaller than the layout needs (a small laptop at 200 %) the window
    // is shrunk to the screen and its contents scroll, instead of reaching past it.
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the contents grow with the window; without it they would stay at their preferred size
    // inside a larger scroll area.
    scroll->setWidgetResizable(true);
    scroll->setWidget(central);
    setCentralWidget(scroll);

    // The fuel price is worked out when the cost box is left, so the litres come before the cost.
    setTabOrder(txKmOra, txTankoltLiter);
    setTabOrder(txTankoltLiter, txTankoltKtg);
    connectFuelLog();
    connectEntry();

    // The switch starts ticked; start-up sets it from the settings and only a
    // real change of its state runs the switch handling.
    Check1->setChecked(true);
    // Connected after the tick above, so that setting the tick does not itself run Check1_Click(),
    // which may write the settings file.
    connect(Check1, &QCheckBox::toggled, this, &frmKordax::Check1_Click);
    connectWarnings();
    connectTyres();
    connectSetup();
    connect(cmdGrafikon, &QPushButton::clicked, FrmGrafikon, &ChartPanel::cmdGrafikon_Click);
    // The caption follows what the panel reports, not the clicks, so it is right however the panel
    // came to be shown or hidden.
    connect(FrmGrafikon, &ChartPanel::shownChanged, this, [this](bool shown) {
        cmdGrafikon->setText(shown ? QStringLiteral("&Grafikon elrejtése") : QStringLiteral("&Grafikon megjelenítése"));
    });
    connectPrint();
    connectService();
    connectBackup();
    connectCosts();
    connectData();
    buildHelpMenu();
    // Running to match the ticked switch. When the stored setting is off, applySettings() clears
    // the tick and Check1_Click() stops the timer again.
    Timer1->start();
}

frmKordax::~frmKordax() = default;

QString frmKordax::titleText(const QString &version)
{
    return QStringLiteral("Kordax költség nyilvántartó - ") + version;
}

QString frmKordax::currentPlate() const
{
    // The list of Combo1 holds plates with their stored padding and the user may type one as well;
    // trimming makes both forms give the same plate.
    return Combo1->currentText().trimmed();
}

void frmKordax::buildMenu()
{
    // The entries made with this are plain actions on the bar without a drop-down. The order of
    // the calls is their order on the bar.
    auto add = [this](const QString &text, const char *name) {
        QAction *a = menuBar()->addAction(text);
        a->setObjectName(QString::fromUtf8(name));
        return a;
    };
    mnuKilep = add(QStringLiteral("&Kilépés"), "mnuKilep");
    mnuSetup = add(QStringLiteral("&Beállítások"), "mnuSetup");
    mnuGumik = add(QStringLiteral("&Gumik"), "mnuGumik");
    mnuSzerviz = add(QStringLiteral("&Javítások - Szervíz"), "mnuSzerviz");
    mnuPrint = add(QStringLiteral("Ny&omtatás"), "mnuPrint");
    buildDataMenu();
    mnuKimutatas = menuBar()->addMenu(QStringLiteral("Ki&mutatás"));
    mnuKimutatas->setObjectName(QStringLiteral("mnuKimutatas"));
    // The menu and its action on the bar are two objects, so both get the name and either can be
    // looked up by it.
    mnuKimutatas->menuAction()->setObjectName(QStringLiteral("mnuKimutatas"));
    mnuKoltsegek = mnuKimutatas->addAction(QStringLiteral("&Költségek"));
    mnuKoltsegek->setObjectName(QStringLiteral("mnuKoltsegek"));
    connect(mnuKilep, &QAction::triggered, this, &frmKordax::mnuKilep_Click);
}

QWidget *frmKordax::buildHead()
{
    DTPicker1 = named(new DatePicker, "DTPicker1");

    txMegjegyzes = named(new QComboBox, "txMegjegyzes");
    txMegjegyzes->setEditable(true);
    // Pressing Enter on a typed text does not add it to the list. The same holds for Combo1 and
    // txAlkatresz.
    txMegjegyzes->setInsertPolicy(QComboBox::NoInsert);
    txMegjegyzes->setMinimumWidth(220);
    // The width comes from the layout, not from the longest stored note.
    txMegjegyzes->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    txMegjegyzes->setMinimumContentsLength(12);

    cmdMegjegyzes = named(new QPushButton(QStringLiteral("Felvesz")), "cmdMegjegyzes");
    cmdMegjegyzes->setToolTip(QStringLiteral("Megjegyzés szöveg felvétele..."));

    txMegjKtg = named(new QLineEdit, "txMegjKtg");
    txMegjKtg->setMaximumWidth(100);

    Combo1 = named(new QComboBox, "Combo1");
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setMinimumWidth(120);

    auto *head = new QWidget;
    auto *h = new QHBoxLayout(head);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(labelled(QStringLiteral("Dátum"), DTPicker1));
    auto *note = new QWidget;
    auto *noteRow = new QHBoxLayout(note);
    noteRow->setContentsMargins(0, 0, 0, 0);
    // The stretch gives spare width to the note box, while the button keeps its own.
    noteRow->addWidget(txMegjegyzes, 1);
    noteRow->addWidget(cmdMegjegyzes);
    h->addWidget(labelled(QStringLiteral("Megjegyzés"), note), 2);
    h->addWidget(labelled(QStringLiteral("Költség:"), txMegjKtg));
    h->addStretch(1);
    h->addWidget(labelled(QStringLiteral("Rendszám"), Combo1));
    return head;
}

QGroupBox *frmKordax::buildTank()
{
    FrameTank = named(new QGroupBox(QStringLiteral("Tankolás")), "FrameTank");
    txKmOra = named(new QLineEdit, "txKmOra");
    txTankoltLiter = named(new QLineEdit, "txTankoltLiter");
    txTankoltKtg = named(new QLineEdit, "txTankoltKtg");
    // A label and not an edit box: the price is a result of the cost and the litres.
    lbFtperLiter = named(new QLabel, "lbFtperLiter");
    lbFtperLiter->setMinimumWidth(70);
    lbFtperLiter->setFrameShape(QFrame::StyledPanel);
    lbFtperLiter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ChkTeletank = named(new QCheckBox(QStringLiteral("Tele tankolva")), "ChkTeletank");
    ChkTeletank->setChecked(true);

    auto *g = new QGridLayout(FrameTank);
    g->addWidget(new QLabel(QStringLiteral("Km óra állás")), 0, 0);
    g->addWidget(txKmOra, 0, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Liter")), 1, 0);
    g->addWidget(txTankoltLiter, 1, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Tankolt költség")), 2, 0);
    g->addWidget(txTankoltKtg, 2, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Üzemanyag ár")), 3, 0);
    g->addWidget(lbFtperLiter, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("liter")), 3, 2);
    g->addWidget(ChkTeletank, 4, 0, 1, 3);
    return FrameTank;
}

QGroupBox *frmKordax::buildAlkatresz()
{
    FrameAlkatresz = named(new QGroupBox(QStringLiteral("Alkatrész csere")), "FrameAlkatresz");
    txAlkatresz = named(new QComboBox, "txAlkatresz");
    txAlkatresz->setEditable(true);
    txAlkatresz->setInsertPolicy(QComboBox::NoInsert);
    // However long the stored part names, the entry panel keeps its width.
    txAlkatresz->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    txAlkatresz->setMinimumContentsLength(12);
    cmdAlkatresz = named(new QPushButton(QStringLiteral("Felvesz")), "cmdAlkatresz");
    cmdAlkatresz->setToolTip(QStringLiteral("Alkatrész szöveg felvétele..."));
    txAlkatreszKtg = named(new QLineEdit, "txAlkatreszKtg");
    ChkOlajcsere = named(new QCheckBox(QStringLiteral("Olajcsere")), "ChkOlajcsere");
    ChkSzurocsere = named(new QCheckBox(QStringLiteral("Szűrőbetét csere")), "ChkSzurocsere");
    ChkGyertyacsere = named(new QCheckBox(QStringLiteral("Gyertya csere")), "ChkGyertyacsere");
    cmd_figyel = named(new QPushButton(QStringLiteral("&Figyelmeztetés")), "cmd_figyel");
    cmd_figyel->setToolTip(QStringLiteral("Figyelmeztetés felvitele"));

    auto *v = new QVBoxLayout(FrameAlkatresz);
    v->addWidget(new QLabel(QStringLiteral("Alkatrész megnevezése")));
    auto *row = new QHBoxLayout;
    row->addWidget(txAlkatresz, 1);
    row->addWidget(cmdAlkatresz);
    v->addLayout(row);
    auto *cost = new QHBoxLayout;
    cost->addWidget(new QLabel(QStringLiteral("Alkatrész költség")));
    cost->addWidget(txAlkatreszKtg);
    v->addLayout(cost);
    v->addWidget(ChkOlajcsere);
    v->addWidget(ChkSzurocsere);
    v->addWidget(ChkGyertyacsere);
    v->addWidget(cmd_figyel);
    return FrameAlkatresz;
}

QWidget *frmKordax::buildButtons()
{
    cmd_rogzit = named(new QPushButton(QStringLiteral("&Rögzítés")), "cmd_rogzit");
    cmd_rogzit->setToolTip(QStringLiteral("A szövegmezőkbe írt adatok rögzítése"));
    cmd_modosit = named(new QPushButton(QStringLiteral("&Módosítás")), "cmd_modosit");
    cmd_modosit->setToolTip(QStringLiteral("A listamezőben kijelölt tétel módosítása"));
    // No entry is selected at first (KijeloltRekord is 0), so there is nothing to modify or
    // delete. cmd_del starts disabled for the same reason.
    cmd_modosit->setEnabled(false);
    cmd_lista = named(new QPushButton(QStringLiteral("&Lista")), "cmd_lista");
    cmd_lista->setToolTip(QStringLiteral("Teljes lista lekérése"));
    cmd_del = named(new QPushButton(QStringLiteral("&Törlés")), "cmd_del");
    cmd_del->setToolTip(QStringLiteral("A listamező kijelölt tételének törlése"));
    cmd_del->setEnabled(false);

    auto *box = new QWidget;
    auto *g = new QGridLayout(box);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(cmd_rogzit, 0, 0);
    g->addWidget(cmd_modosit, 0, 1);
    g->addWidget(cmd_lista, 1, 0);
    g->addWidget(cmd_del, 1, 1);
    return box;
}

QWidget *frmKordax::buildListArea()
{
    ListView1 = named(new ReportList, "ListView1");
    // Widths are in twips, 1440 to the inch, so 1000 is about 67 pixels at 96 dpi. The order of
    // the rows is the column number used below: 0 is the date, 4 to 6 are the flags. A column put
    // in front of these shifts the numbers.
    const struct {
        const char *heading;
        int twips;
        ReportList::Align align;
    } columns[] = {
        {"Dátum", 1000, ReportList::Align::Left},    {"Km óra", 1000, ReportList::Align::Right},
        {"liter", 700, ReportList::Align::Right},    {"Km", 500, ReportList::Align::Left},
        {"Olaj", 300, ReportList::Align::Center},    {"Szürő", 300, ReportList::Align::Center},
        {"Gyertya", 300, ReportList::Align::Center}, {"Alkatrész", 2500, ReportList::Align::Left},
        {"Megjegyzés", 3000, ReportList::Align::Left}, {"rec", 1440, ReportList::Align::Right},
    };
    for (const auto &c : columns)
        ListView1->addColumn(QString::fromUtf8(c.heading), c.twips, c.align);
    // The three flag columns are too narrow for their headings.
    ListView1->setHeadingToolTip(4, QStringLiteral("Olajcsere"));
    ListView1->setHeadingToolTip(5, QStringLiteral("Szűrőbetét csere"));
    ListView1->setHeadingToolTip(6, QStringLiteral("Gyertya csere"));
    // The day must be readable whole: with today's fonts a long short-date
    // format does not fit in the date column's old width.
    ListView1->widenForDays(0);

    lbNincsJarmu = named(new QLabel(QStringLiteral("Még nincs felvéve jármű.\nJárművet a „Beállítások” menü "
                                                   "„Rendszámok” lapján lehet felvenni.")),
                         "lbNincsJarmu");
    lbNincsJarmu->setAlignment(Qt::AlignCenter);
    lbNincsJarmu->setWordWrap(true);
    lbNincsJarmu->hide();
    // Laid out inside the list's viewport, the hint floats over the empty rows and takes no room
    // from the list. It stays hidden until showFirstStartHint() decides.
    auto *hintLayout = new QVBoxLayout(ListView1->viewport());
    hintLayout->addWidget(lbNincsJarmu, 0, Qt::AlignCenter);

    // The chart panel lies over the list and hides it while shown; the filter
    // panel stays above both, so "&Lista" shows it with a chart open too.
    auto *area = new QWidget;
    auto *v = new QVBoxLayout(area);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(buildFilter());
    auto *stack = new QStackedLayout;
    // StackAll keeps both pages visible, one over the other; the default mode would hide the list
    // as soon as the panel is the current page.
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->addWidget(ListView1);
    // The panel gets functions instead of values, so it sees the plate and the average of the
    // moment it asks. buildSummary() has not run yet and tx_fogyaszt is still null here, so the
    // second function may be called only after the constructor has built the summary.
    FrmGrafikon = new ChartPanel(
        m_folder, [this] { return currentPlate(); }, [this] { return tx_fogyaszt->text(); });
    stack->addWidget(FrmGrafikon);
    v->addLayout(stack, 1);
    return area;
}

QGroupBox *frmKordax::buildFilter()
{
    FrameSzürö = named(new QGroupBox(QStringLiteral("Lista szűrési feltétele")), "FrameSzürö");
    opSzüröGroup = new QButtonGroup(this);
    opSzüröGroup->setObjectName(QStringLiteral("opSzürö"));
    const QString captions[3] = {QStringLiteral("Teljes lista"), QStringLiteral("Éves lista"),
                                 QStringLiteral("Havi lista")};
    auto *h = new QHBoxLayout(FrameSzürö);
    auto *options = new QVBoxLayout;
    for (int i = 0; i < 3; ++i) {
        opSzürö[i] = new QRadioButton(captions[i]);
        opSzürö[i]->setObjectName(QStringLiteral("opSzürö_%1").arg(i));
        // The id of each button is its index: 0 the whole log, 1 a year, 2 a month.
        opSzüröGroup->addButton(opSzürö[i], i);
        options->addWidget(opSzürö[i]);
    }
    // This ticks only the panel's button. SzuroMod is still 0, so the first list is not cut to a
    // year.
    opSzürö[1]->setChecked(true);
    h->addLayout(options);
    DTPSzürö = named(new DatePicker, "DTPSzürö");
    DTPSzürö->setValue(kx::common::now());
    h->addWidget(labelled(QStringLiteral("Listázandó   Év - Hónap"), DTPSzürö));
    cmdSzürés = named(new QPushButton(QStringLiteral("Listázás")), "cmdSzürés");
    h->addWidget(cmdSzürés, 0, Qt::AlignBottom);
    h->addStretch(1);
    // A hidden panel takes no space in the layout, so the list begins at the top until it is
    // shown.
    FrameSzürö->hide();
    return FrameSzürö;
}

QWidget *frmKordax::buildSummary()
{
    // The six boxes must exist before the table below, which copies their pointers.
    tx_teljes_ktg = summaryBox("tx_teljes_ktg");
    ob_ktg = summaryBox("ob_ktg");
    txAlkatreszKoltseg = summaryBox("txAlkatreszKoltseg");
    tx_liter = summaryBox("tx_liter");
    tx_megtett_km = summaryBox("tx_megtett_km");
    tx_fogyaszt = summaryBox("tx_fogyaszt");

    auto *box = new QWidget;
    auto *g = new QGridLayout(box);
    g->setContentsMargins(0, 0, 0, 0);
    const struct {
        const char *caption;
        QLineEdit *edit;
    } rows[] = {
        {"Eddigi Költség :", tx_teljes_ktg}, {"Ebből benzin :", ob_ktg},
        {"Alkatrész :", txAlkatreszKoltseg}, {"Összes tankolás :", tx_liter},
        {"Megtett út :", tx_megtett_km},     {"Átlag fogyasztás:", tx_fogyaszt},
    };
    // The first three boxes go into columns 0 and 1, the other three into columns 2 and 3. For i =
    // 4 the row is 1 and the caption column 2, so the box lands in column 3.
    for (int i = 0; i < 6; ++i) {
        const int row = i % 3;
        const int col = (i / 3) * 2;
        g->addWidget(new QLabel(QString::fromUtf8(rows[i].caption)), row, col);
        g->addWidget(rows[i].edit, row, col + 1);
    }
    return box;
}

QGroupBox *frmKordax::buildStatistics()
{
    Frame1 = named(new QGroupBox(QStringLiteral("Statisztika")), "Frame1");
    Frame1->setToolTip(QStringLiteral("A statisztika az átlagok alapján tájékoztató jellegű..."));
    lbPillAtlag = named(new QLabel, "lbPillAtlag");
    lbDatum = named(new QLabel, "lbDatum");
    lbKm = named(new QLabel, "lbKm");
    lb_ft_km = named(new QLabel, "lb_ft_km");
    const QString kmCostTip = QStringLiteral("Az egy kilométerre jutó üzemanyag költség.");
    lb_ft_km->setToolTip(kmCostTip);

    auto *g = new QGridLayout(Frame1);
    g->addWidget(new QLabel(QStringLiteral("Pillanatnyi átlag fogy.:")), 0, 0);
    g->addWidget(lbPillAtlag, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Várható tankolás:")), 1, 0);
    g->addWidget(lbDatum, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Még megtehető km:")), 2, 0);
    // This word has column 1 to itself, which is why the values of all rows stand in column 2.
    g->addWidget(new QLabel(QStringLiteral("kb.")), 2, 1);
    g->addWidget(lbKm, 2, 2);
    auto *kmCost = new QLabel(QStringLiteral("Kilométer költség:"));
    kmCost->setToolTip(kmCostTip);
    g->addWidget(kmCost, 3, 0);
    g->addWidget(lb_ft_km, 3, 2);
    // Only the value column takes spare width, so the captions stay close to their values.
    g->setColumnStretch(2, 1);
    return Frame1;
}

QWidget *frmKordax::buildWarnings()
{
    Check1 = named(new QCheckBox(QStringLiteral(" Bekapcsolva ")), "Check1");
    Check1->setToolTip(QStringLiteral("Figyelmeztetések ki-be kapcsolása..."));
    cmdGrafikon = named(new QPushButton(QStringLiteral("&Grafikon megjelenítése")), "cmdGrafikon");

    auto *box = new QWidget;
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    auto *warnings = new QGroupBox(QStringLiteral("Figyelmeztetések"));
    auto *wl = new QVBoxLayout(warnings);
    wl->addWidget(Check1);
    v->addWidget(warnings);
    v->addStretch(1);
    v->addWidget(cmdGrafikon);
    return box;
}

void frmKordax::Form_Load()
{
    // The window is as high as it always was and stands in the middle of the screen.
    resize(qMax(width(), kx::controls::twipsToPixelsX(16000, this)), kx::controls::twipsToPixelsY(10600, this));
    // The title tells from the start that the folder is read-only, before any attempt to change
    // something is refused.
    setWindowTitle(titleText(kx::common::programVersion()) + (m_folder.isReadOnly() ? kx::controls::msg::ReadOnlyTitle : QString()));
    // Qt would otherwise apply the style's font and palette only at the first show, after the
    // window has been centred.
    ensurePolished();
    kx::controls::centerOnScreen(this);

    FrmGrafikon->Form_Load();

    // A record file that is a FIFO, a device or a folder is left alone;
    // the user hears of all of them at once, before anything reads them.
    const QString startPlate = readSettings(m_folder).UtolsoRendszam;
    if (const QStringList odd = m_folder.irregularFiles(startPlate); !odd.isEmpty())
        tellIrregular(odd);

    // Date-based warnings due soon or overdue, of any vehicle, before anything else is shown.
    DatumFigyelmeztetesEllenorzes();

    // The part names and note texts, the note box proposing "Tankolás".
    fillPickLists();
    DTPicker1->setValue(kx::common::now());
    // Must come before applySettings(): the first plate added to an empty box becomes its current
    // text, and would replace the last used plate if that were set earlier.
    fillVehicles();
    applySettings();
    // The vehicle's whole log, whatever the filter panel shows.
    SzuroMod = 0;
    // Needs the plate that applySettings() has just put into Combo1.
    beolvas();
    // Last, because it looks at the vehicles and at the rows that the steps above filled in.
    showFirstStartHint();
}

void frmKordax::showFirstStartHint()
{
    // Both tests are needed. A plate can stand in Combo1 without being recorded as a vehicle, and
    // its log may then fill the list, which the hint would cover.
    lbNincsJarmu->setVisible(Combo1->count() == 0 && ListView1->rowCount() == 0);
}

void frmKordax::fillVehicles()
{
    // reloadAll() and the like can fill the box again, so the old plates go first or they would be
    // listed twice.
    Combo1->clear();
    // Plates as stored, padding included, the way earlier versions listed them.
    const auto vehicles = readAll<RendszRekord>(m_folder);
    for (const RendszRekord &r : vehicles)
        Combo1->addItem(r.Rendszam);
}

void frmKordax::applySettings()
{
    const SetRekord settings = readSettings(m_folder);
    // Sets the text alone, without choosing a row, so the last used plate appears even when it is
    // not among the recorded vehicles.
    Combo1->setEditText(settings.UtolsoRendszam);
    // Emits toggled only when the stored value differs from the present tick. With the setting on
    // nothing happens, as the tick, the caption and the timer already agree; with it off,
    // Check1_Click() runs.
    Check1->setChecked(settings.Riasztas);
}

void frmKordax::Check1_Click()
{
    // Declared first so that it is alive while updateSettings() below changes the file.
    const kx::storage::undo::Step step(QStringLiteral("figyelmeztetés be- vagy kikapcsolása"));
    const bool on = Check1->isChecked();
    int openError = 0;
    const SetRekord settings = readSettings(m_folder, &openError);
    // Tells a settings path that is not a regular file from other open errors, which do not stop
    // the write below.
    const bool unusable = openError == kx::storage::NotRegularFile;
    // Showing the stored setting at start-up is no change where nothing may
    // be written (a read-only folder, a settings file that is not a file):
    // the start-up has told of that already.
    WriteResult written;
    // Skipped only when the stored value already equals the tick and nothing may be written.
    // Example: a read-only folder with the setting off. Start-up clears the tick, both values are
    // off, and just the caption and the timer follow. A click by the user then makes them differ,
    // and refusedReadOnly() is reached.
    if (settings.Riasztas != on || !(m_folder.isReadOnly() || unusable)) {
        if (kx::controls::msg::refusedReadOnly(this, m_folder)) {
            // Without the blocker, putting the tick back would emit toggled and run this handler
            // again from inside itself.
            const QSignalBlocker quiet(Check1);
            Check1->setChecked(!on);
            // The caption and the timer have not been touched yet, so they still fit the restored
            // tick.
            return;
        }
        // Changes one field of the record handed in, instead of writing back the copy read above.
        written = updateSettings(m_folder, [on](SetRekord &s) { s.Riasztas = on; });
    }
    Check1->setText(on ? QStringLiteral("  Bekapcsolva  ") : QStringLiteral("  Kikapcsolva  "));
    // The timer follows the tick even when the write failed; the choice then holds for this run.
    if (on)
        Timer1->start();
    else
        Timer1->stop();
    // Comes last, so the window already shows its new state when a failure is told. Where the
    // write was skipped, 'written' is still as constructed.
    kx::controls::msg::reportFailure(this, written);
}

void frmKordax::mnuKilep_Click()
{
    // Any answer but yes leaves the window as it is. close() leads on to closeEvent().
    if (kx::controls::msg::question(this, QStringLiteral("Biztos hogy Befejezed?\r\n\r\n"), QStringLiteral(" Kilépés ")))
        close();
}

void frmKordax::closeEvent(QCloseEvent *event)
{
    // Accepted without a question: that belongs to mnuKilep_Click(), so the close button of the
    // title bar ends the window at once.
    event->accept();
}

void frmKordax::tellIrregular(const QStringList &paths)
{
    QStringList shown;
    for (const QString &path : paths) {
        // The path is kept exactly as it came, since later look-ups compare that form; the one
        // with native separators is for the box alone.
        m_toldIrregular.insert(path);
        shown << QDir::toNativeSeparators(path);
    }
    // One box for the whole list, a path a line, so several odd files do not mean several boxes.
    kx::controls::msg::error(this, QStringLiteral("Nem szabályos fájl (hanem mappa, eszköz vagy csővezeték), ezért a program "
                                    "nem olvassa és nem írja:\r\n")
                         + shown.join(QStringLiteral("\r\n")));
}
