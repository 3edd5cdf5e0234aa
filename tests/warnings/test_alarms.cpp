// The km check of the main window's timer, the start-up date check, and the
// two alarm windows they open.

#include "fixtures.h"
#include "modal.h"

#include "common/clock.h"
#include "common/locale.h"
#include "controls/reportlist.h"
#include "main/frmKordax.h"
#include "warnings/figy.h"
#include "warnings/frmDatumFigyelmeztetes.h"
#include "warnings/riaszt.h"
#include "warnings/warnings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

using namespace kx::storage;

namespace {

// Set as the current time in initTestCase(); the day offsets of the date tests count from it, so
// addDays(14) is 29 April.
const QDate Today(2024, 4, 15);
const QString Abc = QStringLiteral("ABC-123");
const QString Xyz = QStringLiteral("XYZ-987");

} // namespace

// Drives the windows against record files in a temporary directory. A test writes its files,
// builds the window, calls Form_Load() and then compares widgets and file contents. The alarm
// windows are modal, so the fx::OnModal handler that closes them has to exist before the event
// loop or Form_Load() gets a chance to open one; without it the test would stay inside the window.
class TestAlarms : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Only an initial value: init() replaces it before every test function and every data row.
    DataFolder folder{QString()};

    // Asked for at each call rather than kept, because init() moves the folder to a new directory
    // each time.
    QString figyel() const { return folder.file(kx::storage::files::Figyel); }
    QString figyDatum() const { return folder.file(kx::storage::files::FigyDatum); }

    // Vehicles ABC and XYZ, the warnings switch on and ABC at start.
    void setUpVehicles(bool riasztas = true, const QString &plate = Abc)
    {
        QList<RendszRekord> vehicles;
        for (const QString &p : {Abc, Xyz}) {
            RendszRekord r;
            r.Rendszam = p;
            r.TankMeret = 50;
            vehicles << r;
        }
        fx::write(folder.file(kx::storage::files::Rendsz), vehicles);
        SetRekord s;
        s.Riasztas = riasztas;
        // The plate the main window starts with. Tests pass an empty one or one without a folder
        // to leave the km check nothing to read.
        s.UtolsoRendszam = plate;
        fx::write(folder.file(kx::storage::files::Set), QList<SetRekord>{s});
    }

    // A main window after start-up whose timer ticks every 20 ms.
    std::unique_ptr<frmKordax> startMain()
    {
        auto w = std::make_unique<frmKordax>(folder);
        w->Form_Load();
        // Shortened after Form_Load() so that a wait of 300 ms covers about 15 ticks. Setting the
        // interval does not start a stopped timer, so a test can still see whether Form_Load()
        // left it running.
        w->Timer1->setInterval(20);
        return w;
    }

private slots:
    void initTestCase()
    {
        // Process-wide settings, made once before the first test; nothing in this class changes
        // them later.
        kx::common::setLocale(kx::common::Locale::hungarian());
        kx::common::setFixedNow(QDateTime(Today, QTime(9, 0)));
    }

    void init()
    {
        // Assigning the new directory destroys the previous object, which deletes its directory
        // and files. No record file of one data row can therefore be seen by the next.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        folder = DataFolder(m_dir->path());
    }

    void kmCheck_data()
    {
        // The warning in kmCheck() is set at 10 000 km for 1 000 km later, so its limit is 11 000.
        // Reaching the limit is not yet due; one kilometre more is.
        QTest::addColumn<qint32>("latest");
        QTest::addColumn<bool>("due");
        QTest::newRow("11 000 is the limit") << 11000 << false;
        QTest::newRow("11 001 is beyond it") << 11001 << true;
    }

    // A due warning of the vehicle opens the alarm; closed uncleared, it stays quiet
    // until the vehicle's next entry, then comes back.
    void kmCheck()
    {
        QFETCH(qint32, latest);
        QFETCH(bool, due);
        setUpVehicles();
        // The latest reading is the last entry with a reading; later entries without one do not count.
        fx::writeLog(folder, Abc, {{9000, QDate(2024, 3, 1)}, {latest, QDate(2024, 4, 1)}, {0, QDate(2024, 4, 2)}});
        // The only warning in the file, so its record number in the expected alarm line is 1.
        fx::write(figyel(), QList<FigyelRekord>{fx::km(Abc, 10000, 1000, "Olajcsere")});
        auto w = startMain();
        QVERIFY(w->Timer1->isActive());

        QStringList shown;
        // Combined with && in the handler: a single alarm that opens while the timer still runs
        // makes it false for good.
        bool timerOff = true;
        QStringList openFiles;
        // Runs while the alarm window is open. It captures by reference, so it compares against
        // the value latest has at that moment, and triggering the menu item closes the window
        // without clearing the warning.
        fx::OnModal<riaszt> alarms([&](riaszt *a) {
            shown << linesOf(a->List1);
            timerOff = timerOff && !w->Timer1->isActive();
            openFiles << fx::openRecordFiles();
            QCOMPARE(a->utolsoKm(), latest);
            a->mnu_bezar->trigger();
        });
        if (due) {
            QVERIFY(alarms.waitFor(1));
            QCOMPARE(shown.first(), kx::warnings::alarmLine(fx::km(Abc, 10000, 1000, "Olajcsere"), 1));
            QVERIFY(timerOff);
            // No record file may be held open while the alarm waits for the user, since the wait
            // can last as long as they like.
            QCOMPARE(openFiles, QStringList());
            // Some 15 ticks pass with the same log and the same uncleared warning; the count must
            // stay at 1 although the timer is running again.
            QTest::qWait(300);
            QCOMPARE(alarms.count(), 1);
            QVERIFY(w->Timer1->isActive());

            // Raised before the log is rewritten, because the handler compares utolsoKm() with
            // this variable: 11 001 + 250 = 11 251 is what the second alarm has to report.
            latest += 250;
            fx::writeLog(folder, Abc, {{9000, QDate(2024, 3, 1)}, {latest, QDate(2024, 4, 14)}});
            QVERIFY(alarms.waitFor(2));
        } else {
            // Absence can only be shown by waiting: enough ticks go by for an alarm to have opened
            // if 11 000 counted as due.
            QTest::qWait(300);
            QCOMPARE(alarms.count(), 0);
        }
        QVERIFY(w->Timer1->isActive());
    }

    // Another vehicle's warning waits until that vehicle is chosen in the main window.
    void otherVehicleWaits()
    {
        setUpVehicles();
        fx::writeLog(folder, Abc, {{20000, QDate(2024, 4, 1)}});
        fx::writeLog(folder, Xyz, {{20000, QDate(2024, 4, 1)}});
        // Both logs stand at 20 000 km, well past the limit of 11 000, so it is only the choice of
        // vehicle that decides whether the alarm opens.
        fx::write(figyel(), QList<FigyelRekord>{fx::km(Xyz, 10000, 1000, "Fék")});
        auto w = startMain();
        fx::OnModal<riaszt> alarms([](riaszt *a) { a->close(); });
        QTest::qWait(300);
        QCOMPARE(alarms.count(), 0);
        // The plate is entered with trailing spaces and has to match the stored one all the same.
        w->Combo1->setEditText(Xyz + "   ");
        QVERIFY(alarms.waitFor(1));
    }

    void switchedOffOrNothingToCheck_data()
    {
        // No row may open an alarm. They differ in the timer: it stops only when the switch is
        // off, and in the other rows keeps ticking, so that a later entry or choice of vehicle can
        // still be noticed.
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("timerStays");
        QTest::newRow("switch unticked") << "unticked" << false;
        QTest::newRow("log without entries") << "empty log" << true;
        QTest::newRow("no vehicle chosen") << "no vehicle" << true;
        QTest::newRow("plate without a folder") << "no folder" << true;
    }

    void switchedOffOrNothingToCheck()
    {
        QFETCH(QString, situation);
        QFETCH(bool, timerStays);
        // The log below is written for ABC-123 in every row, so "AB" is a plate for which no
        // vehicle folder exists.
        setUpVehicles(true, situation == "no vehicle" ? QString() : situation == "no folder" ? QString("AB") : Abc);
        if (situation == "empty log")
            fx::writeLog(folder, Abc, {});
        else
            fx::writeLog(folder, Abc, {{20000, QDate(2024, 4, 1)}});
        // With the limit at 11 000 and a reading of 20 000 this warning would be due; what holds
        // the alarm back is the situation of the row alone.
        fx::write(figyel(), QList<FigyelRekord>{fx::km(Abc, 10000, 1000, "Olaj")});
        auto w = startMain();
        if (situation == "unticked") {
            // Ticks keep coming until the check itself sees the switch.
            const QSignalBlocker quiet(w->Check1);
            w->Check1->setChecked(false);
        }
        // Checked before the wait, so a timer found stopped afterwards in the unticked row was
        // stopped by a tick and not by the change of the box.
        QVERIFY(w->Timer1->isActive());
        fx::OnModal<riaszt> alarms([](riaszt *a) { a->close(); });
        QTest::qWait(300);
        QCOMPARE(alarms.count(), 0);
        QCOMPARE(w->Timer1->isActive(), timerStays);
        if (situation == "empty log") {
            // The first entry of the log is checked at the next tick.
            fx::writeLog(folder, Abc, {{20000, QDate(2024, 4, 1)}});
            QVERIFY(alarms.waitFor(1));
        }
    }

    // The entry window holds the check off while it is open, whatever the switch says after.
    void entryWindowStopsTimer()
    {
        // The switch is off in the stored settings, so the window comes up with its timer stopped.
        setUpVehicles(false);
        auto w = startMain();
        QVERIFY(!w->Timer1->isActive());
        // Starts as true, so the check below fails if the handler never ran as well as if the
        // timer was running.
        bool timerWhileOpen = true;
        QString vehicleOfNew;
        fx::OnModal<figy> entry([&](figy *f) {
            timerWhileOpen = w->Timer1->isActive();
            f->mnu_bezar->trigger();
        });
        w->Check1->setChecked(true);
        // click() returns only after the handler has closed the modal window, which is why the
        // count can be read right away without a wait.
        w->cmd_figyel->click();
        QCOMPARE(entry.count(), 1);
        QVERIFY(!timerWhileOpen);
        QVERIFY(w->Timer1->isActive());

        // Second round with the switch off: closing the entry window starts the timer even so.
        w->Check1->setChecked(false);
        w->cmd_figyel->click();
        QCOMPARE(entry.count(), 2);
        QVERIFY(w->Timer1->isActive()); // the next tick consults the switch
    }

    // Records 3 and 7 are due for ABC; record 1 of XYZ is due too but not listed.
    void kmAlarmWindow()
    {
        const FigyelRekord other = fx::km(Xyz, 1000, 100, "Idegen");
        const FigyelRekord notYet = fx::km(Abc, 11000, 5000, "Később");
        const FigyelRekord three = fx::km(Abc, 10000, 1000, "Olajcsere", "2024.01.03");
        const FigyelRekord seven = fx::km(Abc, 9000, 2500, "Vezérműszíj", "2024.01.07");
        // A freed record keeps its plate but has no text or figures; it still occupies a number in
        // the file.
        const FigyelRekord freed = FigyelRekord::blank(notYet.Rendszam);
        // The position in this list is the record number, counted from 1. At 12 000 km record 3
        // (limit 11 000) and record 7 (limit 11 500) are due, while records 2 and 5 (limit 16 000)
        // are not, and record 1 is left out because of its plate.
        fx::write(figyel(), QList<FigyelRekord>{other, notYet, three, freed, notYet, freed, seven});

        riaszt a(folder, Abc + "   ", 12000);
        a.Form_Load();
        a.show();
        QVERIFY(QTest::qWaitForWindowExposed(&a));
        QCOMPARE(a.windowTitle(), QStringLiteral("FIGYELEM!"));
        QCOMPARE(a.Label2->text(), QStringLiteral("Figyelem !"));
        QCOMPARE(a.List1->font().family(), QStringLiteral("Courier New"));
        QCOMPARE(linesOf(a.List1), (QStringList{kx::warnings::alarmLine(three, 3), kx::warnings::alarmLine(seven, 7)}));
        // Loading selects the first line, and that fills the boxes. KijeloltRekord holds the
        // record number 3, not the row 0.
        QCOMPARE(a.List1->currentRow(), 0);
        QCOMPARE(a.KijeloltRekord, 3);
        QCOMPARE(a.tx_szoveg->text().trimmed(), QStringLiteral("Olajcsere"));
        QCOMPARE(a.tx_km_allas->text(), QStringLiteral(" 10 000"));
        QCOMPARE(a.tx_km_mulva->text(), QStringLiteral(" 1 000"));
        // Driven since the warning's reading: 12 000 - 10 000 = 2 000. Of these 1 000 were
        // allowed, so the next box shows the 1 000 beyond the limit.
        QCOMPARE(a.tx_megtett_km->text(), QStringLiteral(" 2 000"));
        QCOMPARE(a.tx_tullepve->text(), QStringLiteral(" 1 000"));
        QCOMPARE(a.tx_utolso_km->text(), QStringLiteral(" 12 000"));

        // Enter, wherever the focus is, clears nothing: only the button does.
        const QByteArray before = fileBytes(figyel());
        // Both a text box and the list are tried, because a default button of a dialog would react
        // to Enter from either. The file is compared byte by byte.
        for (QWidget *w : {static_cast<QWidget *>(a.tx_szoveg), static_cast<QWidget *>(a.List1)})
            QTest::keyClick(w, Qt::Key_Return);
        QCOMPARE(fileBytes(figyel()), before);

        // No answer is queued: a count of 0 after the click shows that no message box came up.
        ModalAnswers answers; // clearing asks nothing
        a.cmd_torles->click();
        QCOMPARE(answers.count(), 0);
        QCOMPARE(linesOf(a.List1), QStringList{kx::warnings::alarmLine(seven, 7)});
        const auto stored = readAll<FigyelRekord>(figyel());
        // Clearing blanks record 3 where it stands and does not shorten the file, so the number 7
        // in the remaining line still leads to the right record.
        QCOMPARE(stored.size(), 7);
        QVERIFY(stored[2].isFree());
        QCOMPARE(stored[2].KmAllas, 0);
        QCOMPARE(stored[2].Rendszam.trimmed(), Abc);
        // The cleared warning stays in view until another line is picked, but
        // the list read anew has no selection: a second press clears nothing.
        QCOMPARE(a.tx_szoveg->text().trimmed(), QStringLiteral("Olajcsere"));
        // Record numbers start at 1, so 0 means that nothing is selected.
        QCOMPARE(a.KijeloltRekord, 0);
        const QByteArray cleared = fileBytes(figyel());
        // The second press does bring up a box, the error message, and needs an answer queued
        // beforehand.
        answers.push(QMessageBox::Ok);
        a.cmd_torles->click();
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.seen(0).text, QStringLiteral("A listáról nincs kijelőlve\n\ra törölni kívánt sor !"));
        QCOMPARE(fileBytes(figyel()), cleared);

        // Narrowed, the window gives a cut line whole as a tooltip.
        a.resize(300, a.height());
        // Gives the event loop time to deal with the resize before the item's rectangle is taken.
        QTest::qWait(10);
        // The item can be wider than the narrowed list. Cutting its rectangle to the viewport
        // first keeps the centre on a visible part of the line.
        const QPoint at = a.List1->visualItemRect(a.List1->item(0)).intersected(a.List1->viewport()->rect()).center();
        // The tooltip event is sent straight to the viewport, where item views receive it, so the
        // test depends neither on the mouse pointer nor on the hover delay.
        QHelpEvent help(QEvent::ToolTip, at, a.List1->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(a.List1->viewport(), &help);
        QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), kx::warnings::alarmLine(seven, 7).trimmed());
        QToolTip::hideText();

        // The new list has no current row, so choosing row 0 is a change and loads record 7: 12
        // 000 - 9 000 = 3 000 driven, 2 500 allowed, 500 over.
        a.List1->setCurrentRow(0);
        QCOMPARE(a.KijeloltRekord, 7);
        QCOMPARE(a.tx_szoveg->text().trimmed(), QStringLiteral("Vezérműszíj"));
        QCOMPARE(a.tx_tullepve->text(), QStringLiteral("  500"));
    }

    // The line leads back to its record by the number it carries, however long.
    void kmAlarmBeyond9999()
    {
        // The 10 000 free records push the real warning to number 10 001, which has five digits. A
        // record number cut to four would lead to another record.
        QList<FigyelRekord> many(10000, FigyelRekord::blank(Abc));
        many << fx::km(Abc, 10000, 1000, "Sokadik");
        fx::write(figyel(), many);
        riaszt a(folder, Abc, 12000);
        a.Form_Load();
        a.show();
        QVERIFY(QTest::qWaitForWindowExposed(&a));
        QCOMPARE(linesOf(a.List1), QStringList{kx::warnings::alarmLine(many.last(), 10001)});
        QCOMPARE(a.KijeloltRekord, 10001);
        QCOMPARE(a.tx_szoveg->text().trimmed(), QStringLiteral("Sokadik"));
        a.cmd_torles->click();
        QVERIFY(readAll<FigyelRekord>(figyel()).last().isFree());
        QCOMPARE(a.List1->count(), 0);
    }

    void kmAlarmClearWithoutSelection()
    {
        fx::write(figyel(), QList<FigyelRekord>{fx::km(Abc, 10000, 1000, "Olaj")});
        const QByteArray before = fileBytes(figyel());
        // The limit is 10 000 + 1 000 = 11 000, and a reading equal to it is not due.
        riaszt a(folder, Abc, 11000); // nothing due: an empty list, nothing selected
        a.Form_Load();
        a.show();
        QVERIFY(QTest::qWaitForWindowExposed(&a));
        QCOMPARE(a.List1->count(), 0);
        ModalAnswers answers;
        answers.push(QMessageBox::Ok);
        a.cmd_torles->click();
        QVERIFY(answers.done());
        QCOMPARE(answers.seen(0).title, QStringLiteral(" H i b a !"));
        QCOMPARE(answers.seen(0).text, QStringLiteral("A listáról nincs kijelőlve\n\ra törölni kívánt sor !"));
        QCOMPARE(answers.seen(0).icon, QMessageBox::Critical);
        QCOMPARE(fileBytes(figyel()), before);
    }

    void startupDateCheck_data()
    {
        // Warnings open the window from 14 days ahead: 29 April does, 30 April does not. Days
        // already past count as due however old they are.
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("opens");
        QTest::newRow("in 15 days") << 15 << false;
        QTest::newRow("in 14 days") << 14 << true;
        QTest::newRow("overdue") << -30 << true;
    }

    // Before the vehicles are filled, any vehicle, once per start, at every start while due.
    void startupDateCheck()
    {
        QFETCH(int, days);
        QFETCH(bool, opens);
        setUpVehicles();
        // Record 1 is 40 days away and not due in any row. Records 2 and 3 share the day under
        // test, and record 3 has a blank text.
        fx::write(figyDatum(), QList<FigyDatumRekord>{fx::date(Xyz, Today.addDays(40), "Később"),
                                                      fx::date(Xyz, Today.addDays(days), "Műszaki"),
                                                      fx::date(Xyz, Today.addDays(days), "")});
        QList<int> vehiclesFilled;
        QStringList listed;
        QStringList openFiles;
        fx::OnModal<frmDatumFigyelmeztetes> alarms([&](frmDatumFigyelmeztetes *a) {
            // The alarm's parent is the main window. A count of 0 in its vehicle box shows that
            // the date check runs before that box is filled.
            vehiclesFilled << a->parentWidget()->findChild<QComboBox *>("Combo1")->count();
            listed = column(a->ListView1, 3);
            openFiles << fx::openRecordFiles();
            a->Command1->click();
        });
        // Each round builds a new main window on the same files, while the handler and its count
        // live on: after the second start exactly two alarms must have opened, one per start.
        for (int start = 1; start <= 2; ++start) {
            frmKordax w{folder};
            w.Form_Load();
            QCOMPARE(alarms.count(), opens ? start : 0);
        }
        if (opens) {
            QCOMPARE(vehiclesFilled, (QList<int>{0, 0}));
            QCOMPARE(listed, (QStringList{"2", "3"})); // blank texts count here
            QCOMPARE(openFiles, QStringList());
        }
    }

    void dateAlarmDays_data()
    {
        // An overdue day keeps its minus sign in the message: 12 April is shown as -3.
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("message");
        QTest::newRow("today") << 0 << " MA ESEDÉKES!!!!";
        QTest::newRow("in 5 days") << 5 << "5 nap múlva esedékes!";
        QTest::newRow("3 days past") << -3 << "-3 nappal túllépve!!!!";
    }

    void dateAlarmDays()
    {
        QFETCH(int, days);
        QFETCH(QString, message);
        // Record 1 is 20 days off and so not listed; the single row therefore carries the number
        // 2. The leading space in the second plate must be gone when it is shown.
        fx::write(figyDatum(), QList<FigyDatumRekord>{fx::date(Xyz, Today.addDays(20), "Később"),
                                                      fx::date(" " + Abc, Today.addDays(days), "Műszaki vizsga",
                                                               "2024.02.01")});
        frmDatumFigyelmeztetes a(folder);
        a.Form_Load();
        QCOMPARE(a.windowTitle(), QStringLiteral("FIGYELMEZTETÉS"));
        QCOMPARE(a.Label1->text(), QStringLiteral("F I G Y E L E M !"));
        QCOMPARE(a.ListView1->rowCount(), 1);
        // Rows of the list are counted from 1, columns from 0; column 3 holds the record number.
        QCOMPARE(a.ListView1->text(1, 0), kx::common::shortDateText(Today.addDays(days)));
        QCOMPARE(a.ListView1->text(1, 3), QStringLiteral("2"));
        QCOMPARE(a.lbNapok->text(), QString()); // nothing shown before a click
        a.ListView1->clickRow(1);
        QCOMPARE(a.lbNapok->text(), message);
        QCOMPARE(a.lbDatum->text(), kx::common::shortDateText(Today.addDays(days)));
        QCOMPARE(a.lbSzoveg->text().trimmed(), QStringLiteral("Műszaki vizsga"));
        QCOMPARE(a.lbBeirva->text(), QStringLiteral("2024.02.01"));
        QCOMPARE(a.lbRendszam->text(), Abc);
    }

    void dateAlarmRemove_data()
    {
        // "left" names the texts still in the file afterwards, in file order, and "closes" tells
        // whether the window has gone. With nothing clicked the question is asked all the same,
        // and a Yes closes the window without removing a record.
        QTest::addColumn<bool>("click");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<bool>("closes");
        const QStringList all{"Műszaki", "Biztosítás", "Később"};
        QTest::newRow("yes removes and closes") << true << QMessageBox::Yes
                                                << QStringList{"Műszaki", "Később"} << true;
        QTest::newRow("no keeps") << true << QMessageBox::No << all << false;
        QTest::newRow("nothing clicked") << false << QMessageBox::Yes << all << true;
    }

    void dateAlarmRemove()
    {
        QFETCH(bool, click);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(QStringList, left);
        QFETCH(bool, closes);
        // Records 1 and 2 are due, today and two days ago. Record 3 is 90 days away: not listed,
        // but it must survive the removal of record 2.
        fx::write(figyDatum(), QList<FigyDatumRekord>{fx::date(Abc, Today, "Műszaki"),
                                                      fx::date(Xyz, Today.addDays(-2), "Biztosítás"),
                                                      fx::date(Xyz, Today.addDays(90), "Később")});
        frmDatumFigyelmeztetes a(folder);
        a.Form_Load();
        a.show();
        QVERIFY(QTest::qWaitForWindowExposed(&a));
        QCOMPARE(column(a.ListView1, 3), (QStringList{"1", "2"}));
        if (click)
            a.ListView1->clickRow(2);
        {
            // A stray Enter asks nothing (the box it brought up would be closed and counted).
            ModalAnswers stray(200);
            QTest::keyClick(a.ListView1, Qt::Key_Return);
            QCOMPARE(stray.count(), 0);
        }
        // Set up only after the stray block has ended, so the two never wait for boxes at the same
        // time and this count starts at 0.
        ModalAnswers answers;
        answers.push(answer);
        a.cmdDel->click();
        QVERIFY(answers.done());
        QCOMPARE(answers.seen(0).title, QStringLiteral(" Törlés az adatállományból !"));
        QCOMPARE(answers.seen(0).text, QStringLiteral("Biztos TÖRÖLHETŐ\n\ra figyelmeztetés ?"));
        QCOMPARE(answers.seen(0).icon, QMessageBox::Question);
        QStringList texts;
        for (const FigyDatumRekord &r : readAll<FigyDatumRekord>(figyDatum()))
            texts << r.Szoveg.trimmed();
        QCOMPARE(texts, left);
        QCOMPARE(a.isVisible(), !closes);
        // Holds in every row: no temporary file remains, whether a record was removed or not.
        QVERIFY(!QFile::exists(folder.file(kx::storage::files::FigyDatumTemp)));
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc include below it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestAlarms)
#include "test_alarms.moc"
