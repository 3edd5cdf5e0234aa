/*
 * Shows the date warnings that are due, gives the details of the clicked one, and deletes it or
 * starts it over. Form_Load picks the due records and puts the 1-based record number into each
 * row; a click stores that number, and both action buttons work on it. After a successful change
 * the window closes instead of refreshing its list, so the rows on view are not used again with
 * outdated record numbers. A failed or refused change leaves it open with the selection intact.
 */
#include "warnings/frmDatumFigyelmeztetes.h"

#include "common/clock.h"
#include "common/dates.h"
#include "common/numbers.h"
#include "controls/scaffold.h"
#include "controls/window.h"
#include "controls/datepicker.h"
#include "controls/messages.h"
#include "controls/named.h"
#include "controls/reportlist.h"
#include "storage/folderfiles.h"
#include "storage/recordfile.h"
#include "storage/records.h"
#include "warnings/warnings.h"
#include "storage/undo.h"

#include <QGridLayout>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace kx::storage;
using kx::controls::named;

namespace {

// Ends with a semicolon, so that users of it can append further style rules.
const QString Alert = QStringLiteral("color: yellow; background-color: #c00000;");

// Makes a named label in the alarm colours. It has no parent yet; the layout that takes it in
// gives it one.
QLabel *valueLabel(const char *name)
{
    auto *l = named(new QLabel, name);
    l->setStyleSheet(Alert + QStringLiteral(" padding: 2px;"));
    l->setMinimumWidth(160);
    return l;
}

} // namespace

frmDatumFigyelmeztetes::frmDatumFigyelmeztetes(const DataFolder &folder, QWidget *parent)
    : QDialog(parent), m_folder(folder)
{
    setObjectName(QStringLiteral("frmDatumFigyelmeztetes"));
    setWindowTitle(QStringLiteral("FIGYELMEZTETÉS"));
    setModal(true);

    Label1 = named(new QLabel(QStringLiteral("F I G Y E L E M !")), "Label1");
    QFont big = Label1->font();
    // Scales the font in use instead of naming a size, so the heading follows the user's setting:
    // 10 points become 22.
    big.setPointSizeF(big.pointSizeF() * 2.2);
    big.setBold(true);
    Label1->setFont(big);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet(Alert + QStringLiteral(" padding: 6px;"));

    lbBeirva = valueLabel("lbBeirva");
    lbBeirva->setToolTip(QStringLiteral("Ekkor lett felvéve a figyelmeztetés"));
    lbDatum = valueLabel("lbDatum");
    lbRendszam = valueLabel("lbRendszam");
    lbSzoveg = valueLabel("lbSzoveg");
    lbSzoveg->setWordWrap(true);
    lbSzoveg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for three lines of text, plus 4 pixels that match the 2 pixels of padding above and
    // below. With a line spacing of 16 that is 52 pixels.
    lbSzoveg->setMinimumHeight(lbSzoveg->fontMetrics().lineSpacing() * 3 + 4);
    lbNapok = valueLabel("lbNapok");
    QFont bold = lbNapok->font();
    bold.setBold(true);
    lbNapok->setFont(bold);

    // This button and the next are enabled from the start, with no row clicked yet, so their
    // handlers have to deal with a selection of 0 themselves.
    cmdDel = named(new QPushButton(QStringLiteral("&Figyelmeztetés Törlése")), "cmdDel");
    cmdElvegezve = named(new QPushButton(QStringLiteral("Elvégezve, újra")), "cmdElvegezve");
    cmdElvegezve->setToolTip(QStringLiteral("A munka elkészült: a figyelmeztetés ugyanannyi idő múlva újra esedékes"));
    Command1 = named(new QPushButton(QStringLiteral("&Bezár")), "Command1");
    ListView1 = named(new ReportList, "ListView1");
    ListView1->addColumn(QStringLiteral("Dátum"), 1100, ReportList::Align::Left);
    ListView1->addColumn(QStringLiteral("Figyelmeztetés Szövege"), 4000, ReportList::Align::Left);
    ListView1->addColumn(QStringLiteral("Rendszám"), 1200, ReportList::Align::Left);
    ListView1->addColumn(QStringLiteral("rec"), 700, ReportList::Align::Right);
    ListView1->widenForDays(0);

    connect(ListView1, &ReportList::rowClicked, this, &frmDatumFigyelmeztetes::ListView1_ItemClick);
    connect(cmdDel, &QPushButton::clicked, this, &frmDatumFigyelmeztetes::cmdDel_Click);
    connect(cmdElvegezve, &QPushButton::clicked, this, &frmDatumFigyelmeztetes::cmdElvegezve_Click);
    connect(Command1, &QPushButton::clicked, this, &frmDatumFigyelmeztetes::Command1_Click);

    auto *details = new QGridLayout;
    details->addWidget(new QLabel(QStringLiteral("Figyelmeztetés Beírva:")), 0, 0);
    details->addWidget(lbBeirva, 0, 1);
    details->addWidget(new QLabel(QStringLiteral("Figyelmeztetés dátuma:")), 1, 0);
    details->addWidget(lbDatum, 1, 1);
    details->addWidget(new QLabel(QStringLiteral("Rendszám:")), 2, 0);
    details->addWidget(lbRendszam, 2, 1);
    details->addWidget(new QLabel(QStringLiteral("Figyelmeztetés szövege:")), 3, 0, Qt::AlignTop);
    details->addWidget(lbSzoveg, 3, 1);
    details->addWidget(lbNapok, 4, 0, 1, 2);
    details->setColumnStretch(1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdElvegezve);
    buttons->addWidget(cmdDel);
    buttons->addWidget(Command1);

    auto *v = new QVBoxLayout(this);
    v->addWidget(Label1);
    v->addLayout(details);
    // The list has the only stretch factor in this layout and so takes the spare height.
    v->addWidget(ListView1, 1);
    v->addLayout(buttons);

    // Enter presses no button: two stray Enters would remove the warning.
    kx::controls::noDefaultButtons(this);
}

void frmDatumFigyelmeztetes::Form_Load()
{
    // Read once, so that all records are judged against the same day even if midnight passes
    // during the loop.
    const QDate today = kx::common::today();
    const auto records = readAll<FigyDatumRekord>(m_folder);
    for (qsizetype i = 0; i < records.size(); ++i) {
        const FigyDatumRekord &r = records.at(i);
        // The loop counts the records that are not due as well, so i + 1 is the place in the file:
        // if only records 2 and 5 are due, the rows carry 2 and 5. The click handler and both
        // action buttons depend on that.
        if (kx::warnings::isDateDue(r, today))
            ListView1->addRow({kx::common::shortDateText(kx::common::dateFromValue(r.Mikor)), r.Szoveg, r.Rendszam,
                               QString::number(i + 1)});
    }
    resize(kx::controls::twipsToPixelsX(8800, this), kx::controls::twipsToPixelsY(6600, this));
    kx::controls::centerOnScreen(this);
}

// Takes the record number from the fourth column and reads the record from the file again, since
// the row does not hold everything shown, such as the day of recording.
void frmDatumFigyelmeztetes::ListView1_ItemClick(int row)
{
    KijeloltRekord = qint32(kx::common::leadingNumber(ListView1->text(row, 3)));
    FigyDatumRekord r;
    {
        RecordFile f = openFile<FigyDatumRekord>(m_folder);
        r = f.read<FigyDatumRekord>(KijeloltRekord);
    }
    lbDatum->setText(kx::common::shortDateText(kx::common::dateFromValue(r.Mikor)));
    lbSzoveg->setText(r.Szoveg);
    lbBeirva->setText(r.Beirva);
    lbRendszam->setText(r.Rendszam.trimmed());
    // Counted from today at the moment of the click, not from the day the list was filled.
    lbNapok->setText(kx::warnings::daysMessage(kx::warnings::daysLeft(r, kx::common::today())));
}

// Asks before it looks at the selection. A yes with nothing selected writes nothing and just
// closes the window.
void frmDatumFigyelmeztetes::cmdDel_Click()
{
    if (kx::controls::msg::refusedReadOnly(this, m_folder))
        return;
    const kx::storage::undo::Step step(QStringLiteral("dátum-figyelmeztetés törlése"));
    if (!kx::controls::msg::question(this, QStringLiteral("Biztos TÖRÖLHETŐ\n\ra figyelmeztetés ?"),
                       QStringLiteral(" Törlés az adatállományból !")))
        return;
    // Without a clicked item there is nothing to drop and the file stays as it is.
    if (KijeloltRekord != 0) {
        QString error;
        // On failure the window stays open and KijeloltRekord keeps its value, so the deletion can
        // be tried again.
        if (!deleteByCopy(m_folder.file(kx::storage::files::FigyDatum), m_folder.file(kx::storage::files::FigyDatumTemp),
                          FigyDatumRekord::Length, KijeloltRekord, &error)) {
            kx::controls::msg::fileError(this, m_folder.file(kx::storage::files::FigyDatum), error);
            return;
        }
    }
    close();
}

// Works in three stages: find the record, settle the new day, then write. Nothing is written until
// the day is known and the user has agreed, so every return before that leaves the file as it was.
void frmDatumFigyelmeztetes::cmdElvegezve_Click()
{
    if (kx::controls::msg::refusedReadOnly(this, m_folder))
        return;
    const kx::storage::undo::Step step(QStringLiteral("dátum-figyelmeztetés elvégezve"));
    if (KijeloltRekord == 0) {
        kx::controls::msg::error(this, kx::warnings::NothingDoneSelected);
        return;
    }
    FigyDatumRekord done;
    bool found = false;
    {
        RecordFile f = openFile<FigyDatumRekord>(m_folder);
        // Record numbers start at 1, so the last valid one equals the count: with 5 whole records
        // number 5 is found and 6 is not. The test comes before the read, which would otherwise go
        // past the end.
        found = KijeloltRekord <= f.wholeCount();
        if (found)
            done = f.read<FigyDatumRekord>(KijeloltRekord);
    }
    if (!found) {
        // Gone from the file meanwhile: nothing to start over, and nothing is written.
        kx::controls::msg::error(this, kx::warnings::NothingDoneSelected);
        return;
    }
    const QDate today = kx::common::today();
    // Empty when no interval can be worked out from the record; the branch below then lets the
    // user choose the day.
    const std::optional<QDate> next = kx::warnings::rearmedDay(done, today);
    const QString head = QStringLiteral("„%1” elvégezve.\r\n").arg(done.Szoveg.trimmed());
    bool toService = false;
    bool yes = false;
    QDate day;
    if (next) {
        day = *next;
        // The arg call belongs to the second literal alone, not to head, so a "%1" typed into the
        // warning's text appears as typed and does not swallow the date.
        yes = kx::controls::msg::questionWithOption(this,
                                      head + QStringLiteral("Az új figyelmeztetés napja: %1\r\nMehet ?")
                                                 .arg(kx::common::shortDateText(day)),
                                      kx::warnings::DoneTitle, kx::warnings::DoneOption, &toService);
    } else {
        // Without a readable recording day before the warning's day there is no
        // interval to repeat: the user names the day, told which of the two it is.
        const QString why = kx::warnings::recordedDay(done.Beirva, today)
            ? QStringLiteral("A felvétel napja nem korábbi a figyelmeztetés napjánál.\r\n")
            : QStringLiteral("A felvétel napja nem olvasható.\r\n");
        // A local object that outlives the question, so the chosen day can still be read after the
        // answer.
        DatePicker picker;
        picker.setObjectName(QStringLiteral("DTPUjNap"));
        // Only a starting value, one year from today; the user may change it.
        picker.setValue(today.addYears(1));
        yes = kx::controls::msg::questionWithOption(this, head + why + QStringLiteral("Az új figyelmeztetés napja:"),
                                      kx::warnings::DoneTitle, kx::warnings::DoneOption, &toService, &picker);
        day = picker.day();
        // Checked for a yes alone, since after a no the day does not matter. Today itself is
        // refused: the earliest day accepted is tomorrow.
        if (yes && day <= today) {
            kx::controls::msg::error(this, QStringLiteral("Az új figyelmeztetés napja a mai napnál későbbi legyen!\r\n"
                                            "Így nem rögzíthető..."));
            return;
        }
    }
    // Common to both branches: a no, or a closed question, changes nothing.
    if (!yes)
        return;

    // The renewed warning takes the place of the done one in one write.
    if (kx::controls::msg::reportFailure(this, writeRecord(m_folder, KijeloltRekord, kx::warnings::rearmedDate(done, day, today))))
        return;
    // Comes after the renewal has been written, so a failed renewal leaves no entry for the job.
    // The last argument is 0 because this window is given no km reading; the km alarm passes its
    // latest one. A failure here is reported, but the window closes all the same, as the warning
    // is already renewed.
    if (toService)
        kx::controls::msg::reportFailure(this, appendRecord(m_folder, kx::warnings::doneJob(done.Rendszam, done.Szoveg, today, 0)));
    close();
}

void frmDatumFigyelmeztetes::Command1_Click()
{
    close();
}
