// "Elvégezve, újra": a done reminder starts over with the same interval, and
// the job may go into the service log with it.

#include "fixtures.h"
#include "modal.h"

#include "common/clock.h"
#include "common/locale.h"
#include "controls/datepicker.h"
#include "controls/reportlist.h"
#include "warnings/frmDatumFigyelmeztetes.h"
#include "warnings/riaszt.h"
#include "warnings/warnings.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace kx::storage;

Q_DECLARE_METATYPE(kx::common::Locale)

namespace {

// The tests count from this day, which initTestCase also sets as the program's clock. Moving it
// shifts the expected texts, such as 2024.07.15.
const QDate Today(2024, 4, 15);
const QString Abc = QStringLiteral("ABC-123");
const QString Gone = QStringLiteral("RÉGI-01"); // a vehicle deleted since

// Answers the question: ticks its check box as asked, sets the date picker it
// may hold, and clicks the button; keeps what it showed. A box after it (an
// error) is closed with OK and its text kept.
struct Answer {
    QMessageBox::StandardButton button = QMessageBox::Yes;
    bool tick = false;
    // Left invalid, it leaves the picker at the day the window gave it.
    QDate pick;
    QString text;
    bool hadPicker = false;
    bool hadOption = false;
    // Texts of the boxes without a Yes button, in the order they appeared; empty when the question
    // was the last box.
    QStringList later;
};

// The handler keeps a reference to the answer, so the answer must outlive the returned object. The
// tests get this by declaring the answer first, as locals are destroyed in reverse order.
std::unique_ptr<fx::OnModal<QMessageBox>> answer(Answer &a)
{
    return std::make_unique<fx::OnModal<QMessageBox>>([&a](QMessageBox *box) {
        // The Yes button tells the question from an error box. Leaving here keeps the text and
        // flags of the question from being overwritten by the error that follows it.
        if (!box->button(QMessageBox::Yes)) {
            a.later << box->text();
            box->button(QMessageBox::Ok)->click();
            return;
        }
        a.text = box->text();
        a.hadOption = box->checkBox() != nullptr;
        if (box->checkBox())
            box->checkBox()->setChecked(a.tick);
        // Looked up by object name, so renaming the picker in the window would make hadPicker
        // false without any compile error.
        auto *picker = box->findChild<DatePicker *>(QStringLiteral("DTPUjNap"));
        a.hadPicker = picker != nullptr;
        if (picker && a.pick.isValid())
            picker->setValue(a.pick);
        // Has to come last: the click ends the box, and the tick and the day must be in place
        // before the window reads them.
        box->button(a.button)->click();
    });
}

} // namespace

class TestRearm : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // An empty path until init() puts the real folder in. The three path helpers ask it at each
    // call, so they follow the change.
    DataFolder folder{QString()};

    QString figyel() const { return folder.file(kx::storage::files::Figyel); }
    QString figyDatum() const { return folder.file(kx::storage::files::FigyDatum); }
    QString szerviz() const { return folder.file(kx::storage::files::Szerviz); }

private slots:
    void initTestCase()
    {
        kx::common::setLocale(kx::common::Locale::hungarian());
        kx::common::setFixedNow(QDateTime(Today, QTime(9, 0)));
    }

    void init()
    {
        // Replacing the pointer deletes the previous test's directory with its files. Data rows
        // count as separate tests here, so a missing service log in one row cannot be hidden by a
        // log from an earlier row.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        folder = DataFolder(m_dir->path());
    }

    void recordedDay_data()
    {
        QTest::addColumn<kx::common::Locale>("loc");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("day");
        QTest::newRow("closing stop cut off") << kx::common::Locale::hungarian() << "2024.01.05" << QDate(2024, 1, 5);
        QTest::newRow("spaces dropped") << kx::common::Locale::qtHungarian() << "2024.01.05" << QDate(2024, 1, 5);
        QTest::newRow("padded") << kx::common::Locale::hungarian() << "2024.01.05  " << QDate(2024, 1, 5);
        // The century is the one nearest to today's.
        QTest::newRow("two-digit year") << kx::common::Locale::english() << "1/5/24" << QDate(2024, 1, 5);
        QTest::newRow("two-digit year of the last century") << kx::common::Locale::english() << "12/31/90"
                                                            << QDate(1990, 12, 31);
        QTest::newRow("another format") << kx::common::Locale::english() << "2024.01.05" << QDate();
        QTest::newRow("no day") << kx::common::Locale::hungarian() << "2024.02.30" << QDate();
        QTest::newRow("blank") << kx::common::Locale::hungarian() << "          " << QDate();
    }

    void recordedDay()
    {
        QFETCH(kx::common::Locale, loc);
        QFETCH(QString, text);
        QFETCH(QDate, day);
        QCOMPARE(kx::warnings::recordedDay(text, Today, loc).value_or(QDate()), day);
    }

    // The interval is the warning's day minus the recording day, added to today. It must be at
    // least one day, otherwise there is no result.
    void rearmedDay_data()
    {
        QTest::addColumn<QString>("beirva");
        QTest::addColumn<QDate>("mikor");
        QTest::addColumn<QDate>("next");
        // 2024.01.05 -> 2024.04.05 is 91 days; counted from today.
        QTest::newRow("overdue") << "2024.01.05" << QDate(2024, 4, 5) << Today.addDays(91);
        // Done ten days before it was due: 2024.01.05 to 2024.04.25 is 111 days, and these too run
        // from today, not from the old due day.
        QTest::newRow("done early") << "2024.01.05" << QDate(2024, 4, 25) << Today.addDays(111);
        QTest::newRow("unreadable") << "tavaly" << QDate(2024, 4, 5) << QDate();
        QTest::newRow("no interval") << "2024.04.05" << QDate(2024, 4, 5) << QDate();
        QTest::newRow("day before recording") << "2024.04.05" << QDate(2024, 3, 1) << QDate();
    }

    void rearmedDay()
    {
        QFETCH(QString, beirva);
        QFETCH(QDate, mikor);
        QFETCH(QDate, next);
        QCOMPARE(kx::warnings::rearmedDay(fx::date(Abc, mikor, "Műszaki", beirva), Today).value_or(QDate()), next);
    }

    // The km warning starts again from the latest reading; with the option ticked
    // the job goes into the service log. Another warning is left as it was.
    void kmDone_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("button");
        QTest::addColumn<bool>("tick");
        QTest::newRow("yes") << QMessageBox::Yes << false;
        QTest::newRow("yes, into the service log") << QMessageBox::Yes << true;
        // Ticked on purpose: a ticked option must have no effect once the question is refused.
        QTest::newRow("no") << QMessageBox::No << true;
    }

    void kmDone()
    {
        QFETCH(QMessageBox::StandardButton, button);
        QFETCH(bool, tick);
        const FigyelRekord oil = fx::km(Abc, 10000, 1000, "Olajcsere");
        const FigyelRekord belt = fx::km(Abc, 9000, 2500, "Vezérműszíj");
        fx::write(figyel(), QList<FigyelRekord>{belt, oil});
        const QByteArray before = fileBytes(figyel());

        riaszt a(folder, Abc, 12000);
        a.Form_Load();
        a.show();
        QVERIFY(QTest::qWaitForWindowExposed(&a));
        a.List1->setCurrentRow(1);
        QCOMPARE(a.KijeloltRekord, 2);

        Answer reply{button, tick, {}, {}, false, false, {}};
        const auto on = answer(reply);
        a.cmdElvegezve->click();
        QCOMPARE(on->count(), 1);
        QVERIFY(reply.hadOption);
        QCOMPARE(reply.text, QStringLiteral("„Olajcsere” elvégezve.\r\nAz új figyelmeztetés 13 000 km-nél esedékes.\r\nMehet ?"));

        if (button == QMessageBox::No) {
            QCOMPARE(fileBytes(figyel()), before);
            QVERIFY(!QFile::exists(szerviz()));
            return;
        }
        const auto stored = readAll<FigyelRekord>(figyel());
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored[0].encode(), belt.encode());
        FigyelRekord renewed = oil;
        renewed.KmAllas = 12000;
        renewed.Beirva = QStringLiteral("2024.04.15");
        QCOMPARE(stored[1].encode(), renewed.encode());
        // Not due any more: the list shows the other warning alone.
        QCOMPARE(linesOf(a.List1), QStringList{kx::warnings::alarmLine(belt, 1)});

        const auto jobs = readAll<SzervizRekord>(szerviz());
        QCOMPARE(jobs.size(), tick ? 1 : 0);
        if (tick) {
            QCOMPARE(jobs[0].Rendszam.trimmed(), Abc);
            QCOMPARE(kx::common::dateFromValue(jobs[0].Datum), Today);
            QCOMPARE(jobs[0].Megnevezes.trimmed(), QStringLiteral("Olajcsere"));
            QCOMPARE(jobs[0].Koltseg, 0);
            QCOMPARE(jobs[0].KmOra, 12000);
        }
    }

    void kmDoneWithoutSelection()
    {
        fx::write(figyel(), QList<FigyelRekord>{fx::km(Abc, 10000, 1000, "Olaj")});
        const QByteArray before = fileBytes(figyel());
        riaszt a(folder, Abc, 11000); // nothing due, nothing selected
        a.Form_Load();
        a.show();
        QVERIFY(QTest::qWaitForWindowExposed(&a));
        ModalAnswers answers;
        answers.push(QMessageBox::Ok);
        a.cmdElvegezve->click();
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.seen(0).icon, QMessageBox::Critical);
        QCOMPARE(answers.seen(0).text, kx::warnings::NothingDoneSelected);
        QCOMPARE(fileBytes(figyel()), before);
        QVERIFY(!QFile::exists(szerviz()));
    }

    // A warning cleared with "Törlés" stays in view, but there is nothing left to start over.
    void kmDoneAfterClearing()
    {
        fx::write(figyel(), QList<FigyelRekord>{fx::km(Abc, 10000, 1000, "Olaj")});
        riaszt a(folder, Abc, 12000);
        a.Form_Load();
        a.show();
        QVERIFY(QTest::qWaitForWindowExposed(&a));
        a.cmd_torles->click();
        const QByteArray cleared = fileBytes(figyel());
        ModalAnswers answers;
        answers.push(QMessageBox::Ok);
        a.cmdElvegezve->click();
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.seen(0).text, kx::warnings::NothingDoneSelected);
        QCOMPARE(fileBytes(figyel()), cleared);
    }

    // The date warning comes back after the same interval, in its own slot,
    // also for a vehicle that no longer exists; the window closes as after removing.
    void dateDone_data()
    {
        QTest::addColumn<QString>("plate");
        QTest::addColumn<bool>("tick");
        QTest::newRow("service log too") << Abc << true;
        QTest::newRow("vehicle gone") << Gone << false;
    }

    void dateDone()
    {
        QFETCH(QString, plate);
        QFETCH(bool, tick);
        const FigyDatumRekord other = fx::date(Abc, Today.addDays(3), "Biztosítás");
        const FigyDatumRekord mot = fx::date(plate, QDate(2024, 4, 5), "Műszaki", "2024.01.05");
        fx::write(figyDatum(), QList<FigyDatumRekord>{other, mot});
        frmDatumFigyelmeztetes a(folder);
        a.Form_Load();
        a.show();
        QVERIFY(QTest::qWaitForWindowExposed(&a));
        a.ListView1->clickRow(2);
        QCOMPARE(a.KijeloltRekord, 2);

        Answer reply{QMessageBox::Yes, tick, {}, {}, false, false, {}};
        const auto on = answer(reply);
        a.cmdElvegezve->click();
        QCOMPARE(on->count(), 1);
        QVERIFY(!reply.hadPicker);
        QCOMPARE(reply.text, QStringLiteral("„Műszaki” elvégezve.\r\nAz új figyelmeztetés napja: 2024.07.15.\r\nMehet ?"));

        const auto stored = readAll<FigyDatumRekord>(figyDatum());
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored[0].encode(), other.encode());
        QCOMPARE(kx::common::dateFromValue(stored[1].Mikor), QDate(2024, 7, 15));
        QCOMPARE(stored[1].Beirva, QStringLiteral("2024.04.15"));
        QCOMPARE(stored[1].Szoveg.trimmed(), QStringLiteral("Műszaki"));
        QCOMPARE(stored[1].Rendszam.trimmed(), plate);
        QCOMPARE(readAll<SzervizRekord>(szerviz()).size(), tick ? 1 : 0);
        QVERIFY(!a.isVisible());
    }

    // Without a readable recording day before the warning's day the question
    // asks for the new day and says why; a day not after today is refused and
    // changes nothing.
    void dateDoneAsksTheDay_data()
    {
        QTest::addColumn<QString>("beirva");
        QTest::addColumn<QString>("why");
        QTest::addColumn<QDate>("pick");
        QTest::addColumn<bool>("taken");
        const QString unreadable = QStringLiteral("A felvétel napja nem olvasható.");
        QTest::newRow("next year") << "??????????" << unreadable << QDate(2025, 4, 1) << true;
        // The boundary: today itself is refused.
        QTest::newRow("today") << "??????????" << unreadable << Today << false;
        // The warning's day is yesterday, 2024.04.14, so the interval is 0 days. The day can be
        // read, which is why the reason given differs from the rows above.
        QTest::newRow("recorded on its day") << "2024.04.14"
                                             << "A felvétel napja nem korábbi a figyelmeztetés napjánál."
                                             << QDate(2025, 4, 1) << true;
    }

    void dateDoneAsksTheDay()
    {
        QFETCH(QString, beirva);
        QFETCH(QString, why);
        QFETCH(QDate, pick);
        QFETCH(bool, taken);
        fx::write(figyDatum(), QList<FigyDatumRekord>{fx::date(Abc, Today.addDays(-1), "Műszaki", beirva)});
        const QByteArray before = fileBytes(figyDatum());
        frmDatumFigyelmeztetes a(folder);
        a.Form_Load();
        a.show();
        QVERIFY(QTest::qWaitForWindowExposed(&a));
        a.ListView1->clickRow(1);

        Answer reply{QMessageBox::Yes, false, pick, {}, false, false, {}};
        const auto on = answer(reply);
        a.cmdElvegezve->click();
        QCOMPARE(on->count(), taken ? 1 : 2);
        QVERIFY(reply.hadPicker);
        QCOMPARE(reply.text, QStringLiteral("„Műszaki” elvégezve.\r\n") + why + "\r\nAz új figyelmeztetés napja:");
        if (taken) {
            QVERIFY(reply.later.isEmpty());
            QCOMPARE(kx::common::dateFromValue(readAll<FigyDatumRekord>(figyDatum()).at(0).Mikor), pick);
        } else {
            QCOMPARE(reply.later, QStringList{"Az új figyelmeztetés napja a mai napnál későbbi legyen!\r\nÍgy nem rögzíthető..."});
            QCOMPARE(fileBytes(figyDatum()), before);
            QVERIFY(a.isVisible());
        }
    }
};

// Creates a QApplication, which the widgets need. The moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestRearm)
#include "test_rearm.moc"
