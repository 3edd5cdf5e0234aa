/*
 * Lists the km warnings that are due for one vehicle at its latest reading, and deletes or
 * restarts the one selected. Each line carries its record number as item data; when the current
 * line changes, List1_Click stores the number and fills the boxes from the file. Both buttons act
 * on the stored number, then refill builds the list again, which resets the number to 0. The
 * window stays open afterwards, so several warnings can be handled one after another.
 */
#include "warnings/riaszt.h"

#include "common/clock.h"
#include "controls/celltips.h"
#include "controls/scaffold.h"
#include "controls/window.h"
#include "controls/messages.h"
#include "controls/named.h"
#include "storage/folderfiles.h"
#include "storage/recordfile.h"
#include "storage/records.h"
#include "warnings/warnings.h"
#include "storage/undo.h"

#include <QAction>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace kx::storage;
using kx::controls::named;

namespace {

// A box for showing a figure: read-only, and right-aligned so that the digits line up.
QLineEdit *valueBox(const char *name)
{
    auto *box = named(new QLineEdit, name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    return box;
}

} // namespace

// The due test, the distances shown and a restarted warning all use the vehicle and the reading
// passed in here; the window does not look up a newer reading.
riaszt::riaszt(const DataFolder &folder, const QString &vehicleText, qint32 latestReading, QWidget *parent)
    : QDialog(parent), m_folder(folder), m_vehicle(vehicleText), m_latest(latestReading)
{
    setObjectName(QStringLiteral("riaszt"));
    setWindowTitle(QStringLiteral("FIGYELEM!"));
    setModal(true);

    auto *menu = new QMenuBar(this);
    mnu_bezar = menu->addAction(QStringLiteral("&Bezár"));
    mnu_bezar->setObjectName(QStringLiteral("mnu_bezar"));
    connect(mnu_bezar, &QAction::triggered, this, &riaszt::mnu_bezar_Click);

    Label2 = named(new QLabel(QStringLiteral("Figyelem !")), "Label2");
    QFont big = Label2->font();
    big.setPointSizeF(big.pointSizeF() * 2.2);
    big.setBold(true);
    Label2->setFont(big);
    Label2->setStyleSheet(QStringLiteral("color: #c00000;"));
    Label2->setAlignment(Qt::AlignCenter);

    tx_szoveg = named(new QLineEdit, "tx_szoveg");
    tx_szoveg->setReadOnly(true);
    tx_km_allas = valueBox("tx_km_allas");
    tx_km_mulva = valueBox("tx_km_mulva");
    tx_megtett_km = valueBox("tx_megtett_km");
    tx_utolso_km = valueBox("tx_utolso_km");
    tx_tullepve = valueBox("tx_tullepve");
    QFont bold = tx_tullepve->font();
    bold.setBold(true);
    tx_tullepve->setFont(bold);
    tx_tullepve->setStyleSheet(QStringLiteral("background-color: yellow; color: #c00000;"));

    // Fixed pitch, so that the columns of the lines stand under their headings.
    QFont courier(QStringLiteral("Courier New"));
    // If the machine has no Courier New, the hint steers Qt towards another typewriter-like font,
    // so the columns still line up.
    courier.setStyleHint(QFont::TypeWriter);
    courier.setFixedPitch(true);
    List1 = named(new QListWidget, "List1");
    List1->setFont(courier);
    kx::controls::showCutCells(List1);
    cmd_torles = named(new QPushButton(QStringLiteral("&Törlés")), "cmd_torles");
    cmdElvegezve = named(new QPushButton(QStringLiteral("Elvégezve, újra")), "cmdElvegezve");
    cmdElvegezve->setToolTip(QStringLiteral("A munka elkészült: a figyelmeztetés a mostani km-től újraindul"));

    // Follows the current row, not mouse clicks, so the arrow keys and the setCurrentRow call in
    // Form_Activate fill the details too. Qt sends -1 when no row is current, and that is ignored.
    connect(List1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            List1_Click();
    });
    connect(cmd_torles, &QPushButton::clicked, this, &riaszt::cmd_torles_Click);
    connect(cmdElvegezve, &QPushButton::clicked, this, &riaszt::cmdElvegezve_Click);

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Figyelmeztetés szövege:")), 0, 0, 1, 4);
    fields->addWidget(tx_szoveg, 1, 0, 1, 4);
    fields->addWidget(new QLabel(QStringLiteral("Rögzített km.:")), 2, 0);
    fields->addWidget(tx_km_allas, 2, 1);
    fields->addWidget(new QLabel(QStringLiteral("km. limit:")), 2, 2);
    fields->addWidget(tx_km_mulva, 2, 3);
    fields->addWidget(new QLabel(QStringLiteral("Azóta megtett km.:")), 3, 0);
    fields->addWidget(tx_megtett_km, 3, 1);
    fields->addWidget(new QLabel(QStringLiteral("Jelenlegi km.:")), 3, 2);
    fields->addWidget(tx_utolso_km, 3, 3);
    auto *over = new QHBoxLayout;
    over->addWidget(new QLabel(QStringLiteral("Túllépve:")));
    over->addWidget(tx_tullepve);
    over->addWidget(new QLabel(QStringLiteral("km.-el")));
    over->addStretch(1);
    fields->addLayout(over, 4, 0, 1, 4);

    // The headings sit over the date and the text of the lines.
    auto *headings = new QHBoxLayout;
    // No gap between the two headings, or the second would start to the right of the text it
    // stands over.
    headings->setSpacing(0);
    // Its width is that of twelve characters plus the list's frame and 2 pixels. With characters 8
    // pixels wide and a frame of 1, that is 96 + 1 + 2 = 99.
    auto *dateHeading = new QLabel(QStringLiteral("Rögz. dátuma"));
    // Measured in the list's own font: the family alone would be measured at another size.
    dateHeading->setFixedWidth(List1->fontMetrics().horizontalAdvance(QString(12, u'0')) + List1->frameWidth() + 2);
    headings->addWidget(dateHeading);
    headings->addWidget(new QLabel(QStringLiteral("Szöveg")), 1);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cmdElvegezve);
    bottom->addWidget(cmd_torles);

    auto *v = new QVBoxLayout(this);
    v->setMenuBar(menu);
    v->addWidget(Label2);
    v->addLayout(fields);
    v->addLayout(headings);
    v->addWidget(List1, 1);
    v->addLayout(bottom);

    // Enter presses no button: clearing asks nothing first, so a stray Enter would drop the warning.
    kx::controls::noDefaultButtons(this);
}

// Fills the list before the window is shown. Selecting the first line is left to Form_Activate,
// which needs the lines to be there already.
void riaszt::Form_Load()
{
    fillList();
    resize(kx::controls::twipsToPixelsX(9000, this), kx::controls::twipsToPixelsY(6400, this));
    kx::controls::centerOnScreen(this);
}

// Adds the due warnings to the list without emptying it; for a refresh go through refill, which
// does that first.
void riaszt::fillList()
{
    // A list read anew ends the selection: a second "Törlés" needs a line picked again.
    KijeloltRekord = 0;
    const auto records = readAll<FigyelRekord>(m_folder);
    for (qsizetype i = 0; i < records.size(); ++i) {
        const FigyelRekord &r = records.at(i);
        // Records passed over here still count in i, so the number stored with a line is its place
        // in the file, not in the list.
        if (!kx::warnings::isKmDue(r, m_vehicle, m_latest))
            continue;
        // The record number rides with the line, so numbers of any length lead back to it.
        auto *item = new QListWidgetItem(kx::warnings::alarmLine(r, i + 1));
        // Counted from 1, as the record files count; List1_Click reads it back from the same role.
        item->setData(Qt::UserRole, qint64(i + 1));
        List1->addItem(item);
    }
}

// Qt can send a show event more than once. The flag lets the first one alone select a line, so a
// later one does not move the user back to the top.
void riaszt::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_activated) {
        m_activated = true;
        Form_Activate();
    }
}

// Making the first line current sets off currentRowChanged, and with it List1_Click, so the
// details are filled without a click. An empty list is left alone.
void riaszt::Form_Activate()
{
    if (List1->count() > 0)
        List1->setCurrentRow(0);
}

void riaszt::List1_Click()
{
    // There may be no current item; the stored number and the boxes then stay as they are.
    const QListWidgetItem *item = List1->currentItem();
    if (!item)
        return;
    KijeloltRekord = item->data(Qt::UserRole).toInt();
    FigyelRekord r;
    {
        RecordFile f = openFile<FigyelRekord>(m_folder);
        r = f.read<FigyelRekord>(KijeloltRekord);
    }
    // Worked out in 64 bits, so the difference of two 32-bit readings cannot overflow. With a
    // latest reading of 135500, a recorded one of 120000 and a limit of 15000, the distance run is
    // 15500 and the limit is passed by 500.
    const qint64 run = qint64(m_latest) - qint64(r.KmAllas);
    tx_szoveg->setText(r.Szoveg);
    tx_km_allas->setText(kx::warnings::kmText(r.KmAllas));
    tx_km_mulva->setText(kx::warnings::kmText(r.KmMulva));
    tx_megtett_km->setText(kx::warnings::kmText(run));
    tx_tullepve->setText(kx::warnings::kmText(run - qint64(r.KmMulva)));
    tx_utolso_km->setText(kx::warnings::kmText(m_latest));
}

void riaszt::cmd_torles_Click()
{
    if (kx::controls::msg::refusedReadOnly(this, m_folder))
        return;
    const kx::storage::undo::Step step(QStringLiteral("km-figyelmeztetés törlése"));
    // After a deletion the number is 0 until a line is picked, so pressing the button twice in a
    // row ends here and does not touch a second record.
    if (KijeloltRekord == 0) {
        kx::controls::msg::error(this, QStringLiteral("A listáról nincs kijelőlve\n\ra törölni kívánt sor !"));
        return;
    }
    WriteResult cleared;
    {
        RecordFile f = openFile<FigyelRekord>(m_folder);
        cleared = kx::warnings::clearSlot(f, KijeloltRekord);
    }
    // Must follow clearSlot, because it sets KijeloltRekord back to 0.
    refill();
    kx::controls::msg::reportFailure(this, cleared);
}

// Empties the list with its signals blocked, so that removing the lines does not run List1_Click,
// then fills it again. No line is made current here.
void riaszt::refill()
{
    // The details keep showing the cleared warning until another line is picked.
    List1->blockSignals(true);
    List1->clear();
    List1->blockSignals(false);
    fillList();
}

// Replaces the finished warning with one that starts from the latest reading. The new record is
// prepared before the question so its due reading can be shown, and it reaches the file only after
// a yes.
void riaszt::cmdElvegezve_Click()
{
    if (kx::controls::msg::refusedReadOnly(this, m_folder))
        return;
    const kx::storage::undo::Step step(QStringLiteral("km-figyelmeztetés elvégezve"));
    if (KijeloltRekord == 0) {
        kx::controls::msg::error(this, kx::warnings::NothingDoneSelected);
        return;
    }
    FigyelRekord done;
    {
        RecordFile f = openFile<FigyelRekord>(m_folder);
        // Read from the file instead of the boxes, as the slot may have changed since the line was
        // selected.
        done = f.read<FigyelRekord>(KijeloltRekord);
    }
    if (done.isFree()) {
        // Cleared already: its line has left the list, so nothing is selected to start over.
        kx::controls::msg::error(this, kx::warnings::NothingDoneSelected);
        return;
    }
    const QDate today = kx::common::today();
    const FigyelRekord again = kx::warnings::rearmedKm(done, m_latest, today);
    bool toService = false;
    // The two values go in with a single arg call, which fills both places at once, so a "%2"
    // inside the warning's text is not replaced. The sum is 64-bit: a new record with 135500 and
    // 15000 announces 150500 km.
    const QString question = QStringLiteral("„%1” elvégezve.\r\nAz új figyelmeztetés %2 km-nél esedékes.\r\nMehet ?")
                                 .arg(done.Szoveg.trimmed(), kx::warnings::kmText(qint64(again.KmAllas) + again.KmMulva).trimmed());
    // A no leaves the file, the list and the selection as they were.
    if (!kx::controls::msg::questionWithOption(this, question, kx::warnings::DoneTitle, kx::warnings::DoneOption, &toService))
        return;

    // One write in the slot it frees: a failure cannot leave the warning dropped but not renewed.
    const WriteResult written = writeRecord(m_folder, KijeloltRekord, again);
    // Comes after the write, which still needs KijeloltRekord, and before the report, so the list
    // is up to date on failure too.
    refill();
    if (kx::controls::msg::reportFailure(this, written))
        return;
    // The job is entered only once the renewal is in the file, and with the latest reading as its
    // km. If this second write fails, it is reported and the renewed warning stays.
    if (toService)
        kx::controls::msg::reportFailure(this, appendRecord(m_folder, kx::warnings::doneJob(done.Rendszam, done.Szoveg, today, m_latest)));
}

void riaszt::mnu_bezar_Click()
{
    close();
}
