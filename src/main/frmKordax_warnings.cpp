// The main window's side of the reminders: the button that opens the entry
// window, the five-second km check and the start-up date check.

#include "main/frmKordax.h"

#include "common/clock.h"
#include "controls/scaffold.h"
#include "storage/folderfiles.h"
#include "storage/recordfile.h"
#include "storage/records.h"
#include "warnings/figy.h"
#include "warnings/frmDatumFigyelmeztetes.h"
#include "warnings/riaszt.h"
#include "warnings/warnings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

using namespace kx::storage;

void frmKordax::connectWarnings()
{
    connect(Timer1, &QTimer::timeout, this, &frmKordax::Timer1_Timer);
    connect(cmd_figyel, &QPushButton::clicked, this, &frmKordax::cmd_figyel_Click);
}

void frmKordax::cmd_figyel_Click()
{
    // No alarm may come up over the entry window; the next tick looks at the switch again.
    const kx::controls::TimerPause pause(Timer1, kx::controls::TimerPause::Resume::Always);
    figy window(m_folder, [this] { return Combo1->currentText(); }, this);
    window.Form_Load();
    window.exec();
}

void frmKordax::Timer1_Timer()
{
    if (!Check1->isChecked()) {
        Timer1->stop();
        return;
    }
    // Without a vehicle, or while a plate is half typed into the box, there is no
    // log to look at: the check waits for one instead of switching itself off.
    const auto logPath = m_folder.vehicleFile(currentPlate(), kx::storage::files::Napiadat);
    if (!logPath)
        return;

    std::optional<kx::warnings::LogPoint> latest;
    {
        RecordFile log = openLog(*logPath);
        if (!log.isOpen())
            return;
        latest = kx::warnings::latestPoint(log);
    }
    // A log without entries has nothing to check yet. The check waits for its
    // first entry instead of switching itself off: the switch would go on
    // saying "Bekapcsolva" while no reminder could ever come again.
    if (!latest)
        return;
    // An alarm closed without clearing waits for the vehicle's next reading:
    // coming back every few seconds it would leave the window unusable.
    const QString plate = currentPlate();
    const auto quiet = m_quietKm.constFind(plate);
    if (quiet != m_quietKm.constEnd() && *quiet == latest->km)
        return;
    const kx::controls::TimerPause pause(Timer1, kx::controls::TimerPause::Resume::Always);

    const QString vehicle = Combo1->currentText();
    const auto anyDue = [&] {
        const auto warnings = readAll<FigyelRekord>(m_folder);
        return std::any_of(warnings.cbegin(), warnings.cend(),
                           [&](const FigyelRekord &r) { return kx::warnings::isKmDue(r, vehicle, latest->km); });
    };
    m_quietKm.remove(plate);
    if (anyDue()) {
        {
            riaszt alarm(m_folder, vehicle, latest->km, this);
            alarm.Form_Load();
            alarm.exec();
        }
        if (anyDue())
            m_quietKm.insert(plate, latest->km);
    }
}

void frmKordax::DatumFigyelmeztetesEllenorzes()
{
    const QDate today = kx::common::today();
    const auto warnings = readAll<FigyDatumRekord>(m_folder);
    if (std::none_of(warnings.cbegin(), warnings.cend(),
                     [&](const FigyDatumRekord &r) { return kx::warnings::isDateDue(r, today); }))
        return;
    // One alarm at a time: the km check waits while the date alarm is open.
    const kx::controls::TimerPause pause(Timer1, kx::controls::TimerPause::Resume::IfRunning);
    frmDatumFigyelmeztetes alarm(m_folder, this);
    alarm.Form_Load();
    alarm.exec();
}
