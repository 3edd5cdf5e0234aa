// The warning entry window: its lists, recording and removing both kinds of
// warnings with their questions, the km boxes, and the forecast of a km warning.

#include "fixtures.h"
#include "modal.h"

#include "common/clock.h"
#include "common/locale.h"
#include "controls/datepicker.h"
#include "controls/reportlist.h"
#include "warnings/figy.h"
#include "warnings/warnings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace kx::storage;

// Lets QList<fx::Entry> serve as a test data column in noForecast_data(). The macro has to stand
// outside any namespace and before the type is first used that way.
Q_DECLARE_METATYPE(fx::Entry)

namespace {

// Set as the current time in initTestCase(). It is the day written into new records and the day
// from which the forecast counts.
const QDate Today(2024, 4, 15);
// Stands in the text column of the one row that a list without warnings shows.
const QString Placeholder = QStringLiteral("Nincs figyelmeztetés...");

} // namespace

// Drives the entry window through its widgets and compares the record files afterwards. All tests
// share one temporary directory: init() deletes the warning files before each test and data row,
// but not a vehicle's log, so a test that depends on the log writes or removes it itself. Files
// have to be written before open(), because loading the window fills its lists from them.
class TestFigy : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Only an initial value; init() points it at the temporary directory.
    DataFolder folder{QString()};
    // Plays the part of the vehicle chosen in the main window. Tests may change it; init() sets it
    // back.
    QString vehicle = QStringLiteral("ABC-123");

    QString figyel() const { return folder.file(kx::storage::files::Figyel); }
    QString figyDatum() const { return folder.file(kx::storage::files::FigyDatum); }
    std::unique_ptr<figy> open()
    {
        // The window gets a function, not a plate. It reads the member through this whenever it is
        // called, so the test object must outlive the window.
        auto w = std::make_unique<figy>(folder, [this] { return vehicle; });
        w->Form_Load();
        return w;
    }

private slots:
    void initTestCase()
    {
        // Dates are expected in this locale's form, such as "2024.09.30.";
        // weekdayInOtherDateFormats() leaves it for a moment and has to restore it.
        kx::common::setLocale(kx::common::Locale::hungarian());
        kx::common::setFixedNow(QDateTime(Today, QTime(10, 30)));
    }

    void init()
    {
        QVERIFY(m_dir.isValid());
        folder = DataFolder(m_dir.path());
        vehicle = QStringLiteral("ABC-123");
        // The temporary file is removed too, so that a later check for its absence speaks only
        // about the test that makes it.
        for (const QString &f : {kx::storage::files::Figyel, kx::storage::files::FigyDatum, kx::storage::files::FigyDatumTemp})
            QFile::remove(folder.file(f));
    }

    void emptyFilesShowPlaceholder()
    {
        auto w = open();
        QCOMPARE(w->windowTitle(), QStringLiteral("Figyelmeztetés Felvitele"));
        QCOMPARE(w->SSTab1->tabText(0), QStringLiteral("Kilométer"));
        QCOMPARE(w->SSTab1->tabText(1), QStringLiteral("Dátum"));
        // The window opens on the second tab, the one for dates.
        QCOMPARE(w->SSTab1->currentIndex(), 1);
        QCOMPARE(w->DTPMikor->day(), Today);
        for (ReportList *list : {w->ListView1, w->ListView2}) {
            QCOMPARE(list->heading(0), QStringLiteral("Dátum"));
            QCOMPARE(list->heading(3), QStringLiteral("rec"));
            // The placeholder row has a blank in the record number column, so a click on it
            // selects no record and both remove buttons stay disabled.
            QCOMPARE(list->rowTexts(1), (QStringList{" ", Placeholder, " ", " "}));
            list->clickRow(1);
        }
        QVERIFY(!w->cmd_del->isEnabled());
        QVERIFY(!w->cmdDel2->isEnabled());
        QCOMPARE(w->tx_szoveg->text(), QString());
    }

    // Removing blanks the record in place; the next warning takes that slot back.
    void kmRecordRemoveReuse()
    {
        auto w = open();
        w->show();
        // The window opens on the date tab, so the km tab is brought to the front first.
        w->SSTab1->setCurrentIndex(0);
        w->tx_szoveg->setText("Olajcsere");
        w->tx_km_allas->setText("10000");
        // Typed with a space between the groups; it has to be stored as the number 10000.
        w->tx_km_mulva->setText("10 000");
        {
            // Enter in a box asks nothing (the box it brought up would be closed and counted).
            ModalAnswers stray(200);
            QTest::keyClick(w->tx_km_mulva, Qt::Key_Return);
            QTest::keyClick(w->txtMire, Qt::Key_Return);
            QCOMPARE(stray.count(), 0);
        }
        ModalAnswers answers;
        // The answer is queued before the click, because the click returns only after the question
        // has been closed.
        answers.push(QMessageBox::Yes);
        w->cmd_rogzit->click();
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.seen(0).title, QStringLiteral(" Rögzítés az adatállományban !"));
        QCOMPARE(answers.seen(0).text, QStringLiteral("Biztos JÓK az adatok ?\n\rMehet a rögzítés "));
        QCOMPARE(answers.seen(0).icon, QMessageBox::Question);

        auto stored = readAll<FigyelRekord>(figyel());
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored[0].Szoveg.trimmed(), QStringLiteral("Olajcsere"));
        QCOMPARE(stored[0].KmAllas, 10000);
        QCOMPARE(stored[0].KmMulva, 10000);
        QCOMPARE(stored[0].Beirva, QStringLiteral("2024.04.15"));
        QCOMPARE(stored[0].Rendszam.trimmed(), vehicle);
        // The row shows the day of entry, the text and the plate exactly as stored, and the record
        // number, which starts at 1.
        QCOMPARE(w->ListView1->rowTexts(1),
                 (QStringList{"2024.04.15", stored[0].Szoveg, stored[0].Rendszam, "1"}));
        QCOMPARE(w->tx_szoveg->text(), QStringLiteral("Olajcsere")); // the boxes keep their texts

        w->ListView1->clickRow(1);
        QVERIFY(w->cmd_del->isEnabled());
        answers.push(QMessageBox::Yes);
        w->cmd_del->click();
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.seen(1).title, QStringLiteral(" Törlés az adatállományból !"));
        QCOMPARE(answers.seen(1).text, QStringLiteral("Biztos TÖRÖLHETŐ\n\ra listán kijelölt tétel ?"));
        // Still the length of one record: the removed warning was blanked and not cut off. It
        // keeps its plate, while the text and figures are gone.
        QCOMPARE(QFileInfo(figyel()).size(), qint64(FigyelRekord::Length));
        stored = readAll<FigyelRekord>(figyel());
        QVERIFY(stored[0].isFree());
        QCOMPARE(stored[0].KmAllas, 0);
        QCOMPARE(stored[0].Rendszam.trimmed(), vehicle);
        QCOMPARE(column(w->ListView1, 1), QStringList{Placeholder});
        QVERIFY(!w->cmd_del->isEnabled());
        QCOMPARE(w->tx_szoveg->text(), QString());
        // Reading the list anew drops the selection; 0 stands for none, as record numbers start at
        // 1.
        QCOMPARE(w->KijeloltRekord, 0);

        w->tx_szoveg->setText("Fékfolyadék");
        w->tx_km_allas->setText("12000");
        w->tx_km_mulva->setText("500");
        answers.push(QMessageBox::Yes);
        w->cmd_rogzit->click();
        QVERIFY(answers.done());
        stored = readAll<FigyelRekord>(figyel());
        // One record and not two: the new warning went into the freed slot.
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored[0].Szoveg.trimmed(), QStringLiteral("Fékfolyadék"));
    }

    void kmSlotChoice_data()
    {
        // "slot" is the record number the new warning must get, counted from 1, and "records" the
        // size of the file afterwards. It stays at 5 in both rows because a free slot is taken
        // before the file grows.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("first of free 3 and 5") << "Gumicsere" << 5 << 3 << QStringList{"1", "2", "3", "4"};
        // Written, but a blank text is a free slot: not listed, taken by the next one.
        QTest::newRow("empty text") << "" << 5 << 3 << QStringList{"1", "2", "4"};
    }

    void kmSlotChoice()
    {
        QFETCH(QString, text);
        QFETCH(int, records);
        QFETCH(int, slot);
        QFETCH(QStringList, listed);
        const FigyelRekord used = fx::km("XYZ-987", 1000, 100, "Olaj");
        // Records 3 and 5 are free. Once record 3 is taken, record 5 is still free and therefore
        // missing from the expected list.
        fx::write(figyel(), QList<FigyelRekord>{used, used, FigyelRekord::blank(used.Rendszam), used, FigyelRekord::blank(used.Rendszam)});
        auto w = open();
        w->tx_szoveg->setText(text);
        w->tx_km_allas->setText("2000");
        w->tx_km_mulva->setText("300");
        ModalAnswers answers;
        answers.push(QMessageBox::Yes);
        w->cmd_rogzit->click();
        QVERIFY(answers.done());
        const auto stored = readAll<FigyelRekord>(figyel());
        QCOMPARE(stored.size(), records);
        // The figures are stored even when the text is empty, although a blank text leaves the
        // record counted as free.
        QCOMPARE(stored[slot - 1].KmAllas, 2000);
        QCOMPARE(stored[slot - 1].Szoveg.trimmed(), text);
        QCOMPARE(column(w->ListView1, 3), listed);
    }

    // A clicked warning comes back grouped (" 11 000") and is recorded again as it was.
    void clickedWarningRecordsAgain()
    {
        fx::write(figyel(), QList<FigyelRekord>{fx::km("XYZ-987", 11000, 1000, "Vezérlés")});
        auto w = open();
        w->ListView1->clickRow(1);
        QCOMPARE(w->tx_km_allas->text(), QStringLiteral(" 11 000"));
        QCOMPARE(w->tx_km_mulva->text(), QStringLiteral(" 1 000"));
        QCOMPARE(w->tx_szoveg->text().trimmed(), QStringLiteral("Vezérlés"));
        ModalAnswers answers;
        // The boxes are recorded without being touched, so the grouped texts with their leading
        // space must read back as 11000 and 1000.
        answers.push(QMessageBox::Yes);
        w->cmd_rogzit->click();
        QVERIFY(answers.done());
        const auto stored = readAll<FigyelRekord>(figyel());
        // Recording adds a warning and does not change the clicked one. No slot was free, so it
        // becomes record 2, and it belongs to the main window's vehicle instead of XYZ-987.
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored[1].KmAllas, 11000);
        QCOMPARE(stored[1].KmMulva, 1000);
        QCOMPARE(stored[1].Rendszam.trimmed(), vehicle);
        // The list was read anew: the clicked warning is no longer selected.
        QCOMPARE(w->KijeloltRekord, 0);
        QVERIFY(!w->cmd_del->isEnabled());
    }

    void badKmBoxRefused_data()
    {
        // "named" is the label of the offending box, which the message must contain. A signed
        // 32-bit field ends at 2 147 483 647, so 3 000 000 000 is a proper number that still
        // cannot be stored.
        QTest::addColumn<QString>("allas");
        QTest::addColumn<QString>("mulva");
        QTest::addColumn<QString>("named");
        QTest::newRow("letters") << "12a" << "100" << "Km. óra állása:";
        QTest::newRow("empty") << "" << "100" << "Km. óra állása:";
        QTest::newRow("beyond 32 bits") << "5000" << "3 000 000 000" << "Hány km. után:";
    }

    void badKmBoxRefused()
    {
        QFETCH(QString, allas);
        QFETCH(QString, mulva);
        QFETCH(QString, named);
        // An existing record gives the comparison something to protect: a refused entry must leave
        // the file identical to the byte.
        fx::write(figyel(), QList<FigyelRekord>{fx::km("XYZ-987", 1000, 100, "Olaj")});
        const QByteArray before = fileBytes(figyel());
        auto w = open();
        w->tx_szoveg->setText("Szíj");
        w->tx_km_allas->setText(allas);
        w->tx_km_mulva->setText(mulva);
        ModalAnswers answers;
        answers.push(QMessageBox::Ok);
        w->cmd_rogzit->click();
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.count(), 1); // no question for figures that cannot be stored
        QCOMPARE(answers.seen(0).title, QStringLiteral(" H i b a !"));
        QCOMPARE(answers.seen(0).icon, QMessageBox::Critical);
        QVERIFY2(answers.seen(0).text.contains(named), qPrintable(answers.seen(0).text));
        QVERIFY(answers.seen(0).text.endsWith(QStringLiteral("\r\nÍgy nem rögzíthető...")));
        QCOMPARE(fileBytes(figyel()), before);
    }

    void removeWithoutSelection_data()
    {
        // One test covers both tabs; the flag picks the list, the button and the file that belong
        // together.
        QTest::addColumn<bool>("dateTab");
        QTest::newRow("km") << false;
        QTest::newRow("date") << true;
    }

    // A click on the placeholder clears the selection but leaves the button as it was.
    void removeWithoutSelection()
    {
        QFETCH(bool, dateTab);
        fx::write(figyel(), QList<FigyelRekord>{fx::km("XYZ", 1000, 100, "Olaj")});
        fx::write(figyDatum(), QList<FigyDatumRekord>{fx::date("XYZ", Today, "Műszaki")});
        auto w = open();
        ReportList *list = dateTab ? w->ListView2 : w->ListView1;
        QPushButton *del = dateTab ? w->cmdDel2 : w->cmd_del;
        list->clickRow(1);
        QVERIFY(del->isEnabled());
        // A list that has warnings shows no placeholder, so one is added by hand as row 2. Row 1
        // was clicked first to enable the button, which now stays enabled with no record selected.
        list->addRow({" ", Placeholder, " ", " "});
        list->clickRow(2);
        QVERIFY(del->isEnabled());
        const QByteArray before = fileBytes(dateTab ? figyDatum() : figyel());
        ModalAnswers answers;
        // Pressing the button in this state brings up an error with a single OK, not the question
        // about removing.
        answers.push(QMessageBox::Ok);
        del->click();
        QVERIFY(answers.done());
        QCOMPARE(answers.seen(0).title, QStringLiteral(" H i b a !"));
        QCOMPARE(answers.seen(0).text, QStringLiteral("A listáról nincs kijelőlve\n\ra törölni kívánt sor !"));
        QCOMPARE(answers.seen(0).icon, QMessageBox::Critical);
        QCOMPARE(fileBytes(dateTab ? figyDatum() : figyel()), before);
    }

    void dateQuestionNamesVehicle_data()
    {
        // The plate goes into the question untrimmed: its three trailing spaces and the one before
        // the next word make four. Without a vehicle the two spaces around the gap remain.
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QString>("text");
        QTest::newRow("vehicle as it stands") << "ABC-123   " << "Biztos JÓK az adatok ?\n\rMehet a rögzítés ABC-123    kordaxra?";
        QTest::newRow("no vehicle") << "" << "Biztos JÓK az adatok ?\n\rMehet a rögzítés  kordaxra?";
    }

    void dateQuestionNamesVehicle()
    {
        QFETCH(QString, combo);
        QFETCH(QString, text);
        // Has to be set before the click at the latest, as the question is built from it; init()
        // puts the usual plate back for the next row.
        vehicle = combo;
        auto w = open();
        ModalAnswers answers;
        // Answered with No, so the date file that init() removed must still have no records.
        answers.push(QMessageBox::No);
        w->cmdRogzit2->click();
        QVERIFY(answers.done());
        QCOMPARE(answers.seen(0).title, QStringLiteral(" Rögzítés az adatállományban !"));
        QCOMPARE(answers.seen(0).text, text);
        QCOMPARE(readAll<FigyDatumRekord>(figyDatum()).size(), 0);
    }

    // Date warnings go to the end; removing one moves the later ones down.
    void dateAppendAndRemove()
    {
        // Record 2 has a text of spaces only. It is not listed, but unlike a blank km record its
        // place is not used again: the new warning becomes record 3.
        fx::write(figyDatum(), QList<FigyDatumRekord>{fx::date("XYZ", QDate(2024, 6, 1), "Műszaki"),
                                                      fx::date("XYZ", QDate(2024, 7, 1), "   ")});
        auto w = open();
        QCOMPARE(column(w->ListView2, 3), QStringList{"1"}); // the blank text is not listed
        w->ListView2->clickRow(1); // a selection the next reading of the list ends
        w->txtMire->setText("Biztosítás");
        w->DTPMikor->setValue(QDate(2024, 9, 30));
        ModalAnswers answers;
        answers.push(QMessageBox::Yes);
        w->cmdRogzit2->click();
        QVERIFY(answers.done());
        auto stored = readAll<FigyDatumRekord>(figyDatum());
        QCOMPARE(stored.size(), 3);
        QCOMPARE(kx::common::dateFromValue(stored[2].Mikor), QDate(2024, 9, 30));
        QCOMPARE(stored[2].Beirva, QStringLiteral("2024.04.15"));
        QCOMPARE(stored[2].Rendszam.trimmed(), vehicle);
        // Second row of the list but record 3 of the file, since record 2 is not shown.
        QCOMPARE(w->ListView2->rowTexts(2), (QStringList{"2024.09.30.", stored[2].Szoveg, stored[2].Rendszam, "3"}));
        QCOMPARE(w->txtMire->text(), QStringLiteral("Biztosítás"));
        QCOMPARE(w->KijeloltDatumRekord, 0);
        QVERIFY(!w->cmdDel2->isEnabled());

        // Row 1 is record 1. Once it is removed, the blank record moves to number 1 and the new
        // warning from 3 to 2, which is the number the list must then show.
        w->ListView2->clickRow(1);
        QVERIFY(w->cmdDel2->isEnabled());
        answers.push(QMessageBox::Yes);
        w->cmdDel2->click();
        QVERIFY(answers.done());
        QCOMPARE(answers.seen(1).text, QStringLiteral("Biztos TÖRÖLHETŐ\n\ra listán kijelölt tétel ?"));
        stored = readAll<FigyDatumRekord>(figyDatum());
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored[1].Szoveg.trimmed(), QStringLiteral("Biztosítás"));
        QCOMPARE(column(w->ListView2, 3), QStringList{"2"});
        QVERIFY(!w->cmdDel2->isEnabled());
        // Removal may not leave its temporary file behind.
        QVERIFY(!QFile::exists(folder.file(kx::storage::files::FigyDatumTemp)));
    }

    void sortByHeading()
    {
        // Three orders that can be told apart: by text the records come as 3, 2, 1, by plate as 2,
        // 1, 3, and in the file as 1, 2, 3.
        fx::write(figyel(), QList<FigyelRekord>{fx::km("B", 1, 1, "Szíj"), fx::km("A", 1, 1, "Olaj"),
                                                fx::km("C", 1, 1, "Fék")});
        auto w = open();
        // The signal counts headings from 1, so 2 is the text column, which rowTexts() has at
        // index 1: Fék, Olaj, Szíj are records 3, 2 and 1.
        emit w->ListView1->headingClicked(2);
        QCOMPARE(column(w->ListView1, 3), (QStringList{"3", "2", "1"}));
        emit w->ListView1->headingClicked(2); // ascending again, never descending
        QCOMPARE(column(w->ListView1, 3), (QStringList{"3", "2", "1"}));
        // Still sorted after a refill.
        w->ListView1->clickRow(1);
        ModalAnswers answers;
        answers.push(QMessageBox::Yes);
        // Row 1 is now record 3 (Fék). With it gone, the refilled list must show 2, 1; the order
        // of the file would be 1, 2.
        w->cmd_del->click();
        QVERIFY(answers.done());
        QCOMPARE(column(w->ListView1, 3), (QStringList{"2", "1"}));
    }

    void forecast_data()
    {
        // The days are the distance to the limit divided by the daily average, counted from today.
        // 11 000 + 1 000 - 11 500 = 500 km gives 10 days, 25 April; 11 400 - 11 500 = -100 km
        // gives -2, 13 April. For -30 km the result -0.6 is cut to 0, so it is today and not late.
        QTest::addColumn<qint32>("allas");
        QTest::addColumn<qint32>("mulva");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("weekday");
        QTest::addColumn<bool>("late");
        // From 10 000 km on 1 March to 11 500 km on 31 March: 50 km a day. Today is Monday 15 April.
        QTest::newRow("10 days left") << 11000 << 1000 << "2024.04.25." << "Csütörtök" << false;
        QTest::newRow("2 days late") << 10400 << 1000 << "2024.04.13." << "Szombat" << true;
        QTest::newRow("30 km past is today") << 10470 << 1000 << "2024.04.15." << "Hétfő" << false;
    }

    // The forecast uses the log of the main window's vehicle, whoever the warning belongs to.
    void forecast()
    {
        QFETCH(qint32, allas);
        QFETCH(qint32, mulva);
        QFETCH(QString, expected);
        QFETCH(QString, weekday);
        QFETCH(bool, late);
        // The entry of 1 February must not enter the average: 2 500 km in 59 days would give 42
        // instead of 50. The last entry has no reading and must not be taken for the latest one.
        fx::writeLog(folder, vehicle, {{9000, QDate(2024, 2, 1)}, {10000, QDate(2024, 3, 1)},
                                       {11500, QDate(2024, 3, 31)}, {0, QDate(2024, 4, 2)}});
        fx::write(figyel(), QList<FigyelRekord>{fx::km("XYZ-987", allas, mulva, "Olaj")});
        auto w = open();
        // Set to the opposite of what is expected, so the click has to change the label in every
        // row.
        w->Label3->setVisible(!late);
        w->ListView1->clickRow(1);
        QCOMPARE(w->tx_atlag_km->text(), QStringLiteral("50"));
        QCOMPARE(w->lb_varh_datum->text(), expected);
        QCOMPARE(w->label2->text(), weekday);
        // Asks isHidden() because the window itself is never shown here; isVisible() would be
        // false whatever the label's own state.
        QCOMPARE(!w->Label3->isHidden(), late);
        QCOMPARE(w->Label3->text(), QStringLiteral("Volt az ideje!!!"));
    }

    // The weekday comes from the day itself, also where the day's text does not read back as a date.
    void weekdayInOtherDateFormats()
    {
        // Changed before the window is built, so the forecast date is written in the English form,
        // month first.
        kx::common::setLocale(kx::common::Locale::english());
        fx::writeLog(folder, vehicle, {{9000, QDate(2024, 2, 1)}, {10000, QDate(2024, 3, 1)},
                                       {11500, QDate(2024, 3, 31)}});
        fx::write(figyel(), QList<FigyelRekord>{fx::km("XYZ-987", 11000, 1000, "Olaj")});
        auto w = open();
        w->ListView1->clickRow(1);
        // Restored before the comparisons: a failing one leaves the function at once, and
        // initTestCase() runs only once, so later tests would go on in the English locale.
        kx::common::setLocale(kx::common::Locale::hungarian());
        QCOMPARE(w->lb_varh_datum->text(), QStringLiteral("4/25/24"));
        // The weekday is Hungarian in spite of the English date format.
        QCOMPARE(w->label2->text(), QStringLiteral("Csütörtök"));
    }

    void noForecast_data()
    {
        // An empty "average" means that no daily figure could be worked out: there are no two
        // readings on different days to measure between.
        QTest::addColumn<QList<fx::Entry>>("log");
        QTest::addColumn<QString>("average");
        QTest::newRow("no log") << QList<fx::Entry>{} << "";
        QTest::newRow("one entry") << QList<fx::Entry>{{10000, QDate(2024, 3, 1)}} << "";
        QTest::newRow("same day") << QList<fx::Entry>{{9000, QDate(2024, 3, 1)}, {10000, QDate(2024, 3, 1)}} << "";
        // From 2 to 31 March only 10 km were driven in 29 days, which comes to 0 km a day. The
        // average is shown, but no date can be worked out by dividing by it.
        QTest::newRow("average 0") << QList<fx::Entry>{{9000, QDate(2024, 3, 1)}, {10000, QDate(2024, 3, 2)},
                                                      {10010, QDate(2024, 3, 31)}} << "0";
    }

    // Without a usable log the fields of the last forecast stay as they were.
    void noForecast()
    {
        QFETCH(QList<fx::Entry>, log);
        QFETCH(QString, average);
        // init() does not delete logs, so the row without one removes whatever an earlier test or
        // row has left.
        if (!log.isEmpty())
            fx::writeLog(folder, vehicle, log);
        else
            QFile::remove(*folder.vehicleFile(vehicle, kx::storage::files::Napiadat));
        fx::write(figyel(), QList<FigyelRekord>{fx::km("XYZ-987", 11000, 1000, "Olaj")});
        auto w = open();
        // A mark in place of an earlier forecast; it must still be there after the click. The km
        // boxes are filled from the record nonetheless.
        w->lb_varh_datum->setText("előző");
        w->ListView1->clickRow(1);
        QCOMPARE(w->tx_km_allas->text(), QStringLiteral(" 11 000"));
        QCOMPARE(w->tx_atlag_km->text(), average);
        QCOMPARE(w->lb_varh_datum->text(), QStringLiteral("előző"));
        QCOMPARE(w->label2->text(), QString());
    }
};


// Supplies main() with a QApplication and runs the private slots, initTestCase() first and init()
// before each test or data row.
QTEST_MAIN(TestFigy)
#include "test_figy.moc"
