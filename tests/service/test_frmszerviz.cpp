// The service window driven as a user drives it: the real controls are typed
// into and clicked, the boxes answered, and the bytes of the service file checked.

#include "modal.h"
#include "testhelpers.h"

#include "common/clock.h"
#include "common/dates.h"
#include "common/locale.h"
#include "controls/window.h"
#include "controls/datepicker.h"
#include "controls/reportlist.h"
#include "main/frmKordax.h"
#include "service/frmSzerviz.h"
#include "storage/datafolder.h"
#include "storage/recordfile.h"
#include "storage/records.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace kx::storage;

namespace {

SzervizRekord job(const QString &plate, QDate day, const QString &description, const QString &parts,
                  qint32 cost, qint32 km)
{
    SzervizRekord r;
    r.Rendszam = plate;
    r.Datum = kx::common::toDateValue(day);
    r.Megnevezes = description;
    r.Alkatresz = parts;
    r.Koltseg = cost;
    r.KmOra = km;
    return r;
}

void writeJobs(const DataFolder &folder, const QList<SzervizRekord> &jobs)
{
    QFile f(folder.file(kx::storage::files::Szerviz));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytesOf(jobs)), qint64(jobs.size()) * SzervizRekord::Length);
}

constexpr int Rec = 6;

// Types a text key by key, accented letters too (QTest::keyClicks takes Latin-1 only).
void type(QWidget *box, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Three jobs of ABC-123 and one of XYZ-999, as an existing log might hold them.
const QList<SzervizRekord> &fixture()
{
    static const QList<SzervizRekord> jobs = {
        job("ABC-123", QDate(2012, 5, 2), "Olajcsere", "Castrol 5W40, olajszűrő", 18500, 120400),
        job("XYZ-999", QDate(2012, 6, 1), "Olajcsere és szűrők", "MANN légszűrő", 9000, 80200),
        job("ABC-123", QDate(2012, 9, 14), "Fékbetét csere", "Bosch fékbetét", 24000, 131250),
        job("ABC-123", QDate(2013, 1, 8), "Műszaki vizsga", "", 15000, 140020),
    };
    return jobs;
}

} // namespace

class TestFrmSzerviz : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DataFolder> m_folder;

    QString szerviz() const { return m_folder->file(kx::storage::files::Szerviz); }

    // The window as the main window opens it, loaded.
    std::unique_ptr<frmSzerviz> open(const QString &mainVehicle = QStringLiteral("ABC-123 "))
    {
        auto w = std::make_unique<frmSzerviz>(*m_folder, mainVehicle);
        w->Form_Load();
        w->show();
        return w;
    }

private slots:
    void init()
    {
        kx::common::setLocale(kx::common::Locale::hungarian());
        kx::common::setFixedNow(QDateTime(QDate(2013, 3, 15), QTime(10, 30)));
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_folder = std::make_unique<DataFolder>(m_dir->path());
        writeVehicles(*m_folder, {"ABC-123", "XYZ-999"});
    }
    void cleanup()
    {
        m_folder.reset();
        m_dir.reset();
        kx::common::setFixedNow({});
    }

    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("chkOsszesAuto") << "chkOsszesAuto" << "Összes autót listáz" << true;
        QTest::newRow("cmdSzervizSzures") << "cmdSzervizSzures" << "&Szűrő" << true;
        QTest::newRow("cmdRogzitSzerviz") << "cmdRogzitSzerviz" << "&Rögzítés" << true;
        QTest::newRow("cmdDelSzerviz") << "cmdDelSzerviz" << "&Törlés" << false;
        QTest::newRow("txtSzervizMegnev") << "txtSzervizMegnev" << "" << true;
        QTest::newRow("txtAlkatresz") << "txtAlkatresz" << "" << true;
        QTest::newRow("txtSzervizKoltseg") << "txtSzervizKoltseg" << "" << true;
        QTest::newRow("txtKMora") << "txtKMora" << "" << true;
    }

    // Every control is there under its own name, with its caption and state after opening.
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(bool, enabled);
        auto w = open();
        auto *o = w->findChild<QWidget *>(name);
        QVERIFY2(o, qPrintable(name));
        if (auto *b = qobject_cast<QAbstractButton *>(o)) {
            QCOMPARE(b->text(), text);
            if (auto *c = qobject_cast<QCheckBox *>(o))
                QVERIFY(!c->isChecked());
        } else {
            QCOMPARE(qobject_cast<QLineEdit *>(o)->text(), text);
        }
        QCOMPARE(o->isEnabled(), enabled);
    }

    void window()
    {
        frmSzerviz w(*m_folder, "ABC-123");
        QCOMPARE(w.lbKoltseg->text(), "0");
        QVERIFY(w.lbKoltseg->font().bold());
        QCOMPARE(w.txtSzervizKoltseg->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        w.Form_Load();
        QCOMPARE(w.windowTitle(), "Javítások - Szervízek");
        QCOMPARE(w.height(), kx::controls::twipsToPixelsY(7485, &w));

        auto *menu = w.findChild<QMenuBar *>();
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().at(0)->objectName(), "mnuBezar");
        QCOMPARE(menu->actions().at(0)->text(), "&Bezár");

        const QAbstractItemModel *head = w.ListViewSzerviz->model();
        const QStringList headings = {"Rendszám", "Dátum", "Megnevezés", "Alkatrész", "Költség", "Km. óra", "rec"};
        const QList<Qt::Alignment> align = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignLeft,
                                            Qt::AlignRight, Qt::AlignRight, Qt::AlignRight};
        QCOMPARE(w.ListViewSzerviz->columnCount(), headings.size());
        for (int c = 0; c < headings.size(); ++c) {
            QCOMPARE(head->headerData(c, Qt::Horizontal).toString(), headings.at(c));
            QCOMPARE(Qt::Alignment::fromInt(head->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt())
                         & Qt::AlignHorizontal_Mask,
                     align.at(c));
        }
        // The date is not set by the window: a new job starts on today.
        QCOMPARE(w.DTPSzerviz->day(), QDate(2013, 3, 15));
    }

    // Opening lists the main window's vehicle, trimmed, among the trimmed plates of the vehicle file.
    void openingListsTheVehicle()
    {
        writeJobs(*m_folder, fixture());
        auto w = open(QStringLiteral("  ABC-123 "));
        QCOMPARE(w->cmbRendszam2->count(), 2);
        QCOMPARE(w->cmbRendszam2->itemText(0), "ABC-123");
        QCOMPARE(w->cmbRendszam2->itemText(1), "XYZ-999");
        QCOMPARE(w->cmbRendszam2->currentText(), "ABC-123");

        QCOMPARE(w->ListViewSzerviz->rowCount(), 3);
        QCOMPARE(w->ListViewSzerviz->rowTexts(1), (QStringList{"ABC-123   ", "2012.05.02.", "Olajcsere",
                                                              "Castrol 5W40, olajszűrő", "18500", "120400", "1"}));
        QCOMPARE(column(w->ListViewSzerviz, Rec), (QStringList{"1", "3", "4"}));
        QCOMPARE(w->lbKoltseg->text(), " 57 500");
    }

    // A long log scrolls, and the scroll bar still leaves every column in view, "rec" included.
    void longListShowsEveryColumn()
    {
        QList<SzervizRekord> jobs;
        for (int i = 0; i < 80; ++i)
            jobs << fixture().first();
        writeJobs(*m_folder, jobs);
        auto w = open();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        ReportList *list = w->ListViewSzerviz;
        QCOMPARE(list->rowCount(), 80);
        QVERIFY(list->verticalScrollBar()->isVisible());
        const int last = list->columnCount() - 1;
        QVERIFY2(list->header()->sectionViewportPosition(last) + list->header()->sectionSize(last)
                     <= list->viewport()->width(),
                 "the rec column lies under the scroll bar");
        QVERIFY(w->frameGeometry().width() <= 1280);
    }

    void emptyLog()
    {
        auto w = open();
        QCOMPARE(w->ListViewSzerviz->rowCount(), 0);
        QCOMPARE(w->lbKoltseg->text(), "  0");
        // The first open creates the file, empty.
        QVERIFY(QFile::exists(szerviz()));
        QCOMPARE(QFile(szerviz()).size(), 0);
    }

    void filter_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("parts");
        QTest::addColumn<bool>("allVehicles");
        QTest::addColumn<QStringList>("recs");
        QTest::addColumn<QString>("total");
        QTest::newRow("both empty, all vehicles") << "" << "" << true << QStringList{"1", "2", "3", "4"} << " 66 500";
        QTest::newRow("both empty, one vehicle") << "" << "" << false << QStringList{"1", "3", "4"} << " 57 500";
        QTest::newRow("olaj finds Olajcsere") << "olaj" << "" << false << QStringList{"1"} << " 18 500";
        QTest::newRow("olaj, all vehicles") << " OLAJ " << "" << true << QStringList{"1", "2"} << " 27 500";
        QTest::newRow("parts") << "" << "szűrő" << true << QStringList{"1", "2"} << " 27 500";
        QTest::newRow("nothing matches") << "olaj" << "bosch" << true << QStringList{} << "  0";
    }

    void filter()
    {
        QFETCH(QString, description);
        QFETCH(QString, parts);
        QFETCH(bool, allVehicles);
        QFETCH(QStringList, recs);
        QFETCH(QString, total);
        writeJobs(*m_folder, fixture());
        auto w = open();
        type(w->txtSzervizMegnev, description);
        type(w->txtAlkatresz, parts);
        if (allVehicles)
            w->chkOsszesAuto->click();
        w->cmdSzervizSzures->click();
        QCOMPARE(column(w->ListViewSzerviz, Rec), recs);
        QCOMPARE(w->lbKoltseg->text(), total);
        QCOMPARE(fileBytes(szerviz()), bytesOf(fixture()));
    }

    // A recorded job is appended as typed; the four text fields empty, vehicle
    // and date stay, and the list shows the vehicle's jobs, the new one last.
    void recordJob()
    {
        writeJobs(*m_folder, fixture());
        auto w = open();
        ModalAnswers answers;
        // A filter shown before does not survive the save.
        w->chkOsszesAuto->click();
        w->cmdSzervizSzures->click();
        QCOMPARE(w->ListViewSzerviz->rowCount(), 4);

        w->cmbRendszam2->setCurrentIndex(1);
        w->DTPSzerviz->setValue(QDate(2013, 2, 20));
        const QString longText = QStringLiteral("Vezérlés csere ").repeated(6); // 90 characters
        type(w->txtSzervizMegnev, longText);
        type(w->txtAlkatresz, "Gates készlet");
        type(w->txtSzervizKoltseg, "45 500,5");
        type(w->txtKMora, "nincs");
        w->cmdRogzitSzerviz->click();
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.count(), 0);

        const QByteArray bytes = fileBytes(szerviz());
        QCOMPARE(bytes.size(), 5 * SzervizRekord::Length);
        QCOMPARE(bytes.left(4 * SzervizRekord::Length), bytesOf(fixture()));
        const SzervizRekord stored = SzervizRekord::decode(bytes.mid(4 * SzervizRekord::Length));
        QCOMPARE(stored.Rendszam, "XYZ-999   ");
        QCOMPARE(kx::common::dateFromValue(stored.Datum), QDate(2013, 2, 20));
        QCOMPARE(stored.Megnevezes, longText.left(80));
        QCOMPARE(stored.Alkatresz, QStringLiteral("Gates készlet").leftJustified(80));
        QCOMPARE(stored.Koltseg, 45500);
        QCOMPARE(stored.KmOra, 0);

        for (QLineEdit *box : {w->txtSzervizMegnev, w->txtAlkatresz, w->txtSzervizKoltseg, w->txtKMora})
            QCOMPARE(box->text(), "");
        QCOMPARE(w->cmbRendszam2->currentText(), "XYZ-999");
        QCOMPARE(w->DTPSzerviz->day(), QDate(2013, 2, 20));
        QCOMPARE(column(w->ListViewSzerviz, Rec), (QStringList{"2", "5"}));
        QCOMPARE(w->ListViewSzerviz->text(2, 2), longText.left(80).trimmed());
        QCOMPARE(w->lbKoltseg->text(), " 54 500");
    }

    // A partly written last record is no job: it is not listed, and the next
    // job takes its place instead of landing behind it.
    void recordAfterPartialTail()
    {
        writeJobs(*m_folder, {fixture().at(0)});
        {
            QFile f(szerviz());
            QVERIFY(f.open(QIODevice::Append));
            QCOMPARE(f.write(QByteArray(50, 'x')), 50);
        }
        auto w = open();
        QCOMPARE(column(w->ListViewSzerviz, Rec), (QStringList{"1"}));
        type(w->txtSzervizMegnev, "Kuplung");
        w->cmdRogzitSzerviz->click();
        const QByteArray bytes = fileBytes(szerviz());
        QCOMPARE(bytes.size(), 2 * SzervizRekord::Length);
        QCOMPARE(SzervizRekord::decode(bytes.mid(SzervizRekord::Length)).Megnevezes.trimmed(), "Kuplung");
        QCOMPARE(column(w->ListViewSzerviz, Rec), (QStringList{"1", "2"}));
    }

    void recordRefusesNumberBeyondField_data()
    {
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("km");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");
        QTest::newRow("km") << "1000" << "99999999999" << "A Km. óra állás túl nagy szám!\r\nÍgy nem rögzíthető..."
                            << "txtKMora";
        QTest::newRow("cost") << "-2147483649" << "1000" << "A Költség túl nagy szám!\r\nÍgy nem rögzíthető..."
                              << "txtSzervizKoltseg";
    }

    // Nothing is stored and what was typed stays.
    void recordRefusesNumberBeyondField()
    {
        QFETCH(QString, cost);
        QFETCH(QString, km);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        writeJobs(*m_folder, fixture());
        auto w = open();
        w->activateWindow();
        type(w->txtSzervizMegnev, "Kuplung");
        type(w->txtSzervizKoltseg, cost);
        type(w->txtKMora, km);
        ModalAnswers answers;
        answers.push(QMessageBox::Ok);
        w->cmdRogzitSzerviz->click();
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.seen(0).title, " H i b a !");
        QCOMPARE(answers.seen(0).text, text);
        QCOMPARE(answers.seen(0).icon, QMessageBox::Critical);
        QCOMPARE(answers.seen(0).buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

        QCOMPARE(fileBytes(szerviz()), bytesOf(fixture()));
        QCOMPARE(w->txtSzervizMegnev->text(), "Kuplung");
        QCOMPARE(w->txtSzervizKoltseg->text(), cost);
        QCOMPARE(w->txtKMora->text(), km);
        QCOMPARE(w->focusWidget()->objectName(), focus);
    }

    // A log that cannot be written is reported, never taken for a saved job.
    void recordWriteFailure()
    {
        QVERIFY(QDir(m_dir->path()).mkdir(kx::storage::files::Szerviz));
        auto w = open();
        type(w->txtSzervizMegnev, "Kuplung");
        ModalAnswers answers;
        answers.push(QMessageBox::Ok);
        w->cmdRogzitSzerviz->click();
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.seen(0).title, " H i b a !");
        QVERIFY(answers.seen(0).text.contains(kx::storage::files::Szerviz));
        QCOMPARE(w->txtSzervizMegnev->text(), "Kuplung");
    }

    // The row click finds its record by the "rec" column, also in a sorted list,
    // and fills the fields with the texts as stored.
    void rowClickFillsFields()
    {
        writeJobs(*m_folder, fixture());
        auto w = open();
        w->ListViewSzerviz->header()->sectionClicked(2); // by description: Fékbetét, Műszaki, Olajcsere
        QCOMPARE(column(w->ListViewSzerviz, Rec), (QStringList{"3", "4", "1"}));
        w->ListViewSzerviz->clickRow(3);

        QCOMPARE(w->KijeloltRekord, 1);
        QVERIFY(w->cmdDelSzerviz->isEnabled());
        QCOMPARE(w->txtSzervizMegnev->text(), QStringLiteral("Olajcsere").leftJustified(80));
        QCOMPARE(w->txtAlkatresz->text(), QStringLiteral("Castrol 5W40, olajszűrő").leftJustified(80));
        QCOMPARE(w->txtSzervizKoltseg->text(), "18500");
        QCOMPARE(w->txtKMora->text(), "120400");
        QCOMPARE(w->cmbRendszam2->currentText(), "ABC-123   ");
        QCOMPARE(w->DTPSzerviz->day(), QDate(2012, 5, 2));

        // The filled fields are the filter: the job's own texts find it, trimmed.
        w->chkOsszesAuto->click();
        w->cmdSzervizSzures->click();
        QCOMPARE(column(w->ListViewSzerviz, Rec), (QStringList{"1"}));
    }

    // Deleting job 2 of 3 asks nothing, copies through "xx.dat" and renumbers job 3.
    void deleteJob()
    {
        const QList<SzervizRekord> jobs = {fixture().at(0), fixture().at(2), fixture().at(3)};
        writeJobs(*m_folder, jobs);
        auto w = open();
        ModalAnswers answers;
        w->ListViewSzerviz->clickRow(2);
        QCOMPARE(w->KijeloltRekord, 2);
        w->cmdDelSzerviz->click();
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.count(), 0);

        QCOMPARE(fileBytes(szerviz()), bytesOf({jobs.at(0), jobs.at(2)}));
        QVERIFY(!QFile::exists(m_folder->file(kx::storage::files::SharedTemp)));
        QVERIFY(!w->cmdDelSzerviz->isEnabled());
        QCOMPARE(column(w->ListViewSzerviz, Rec), (QStringList{"1", "2"}));
        QCOMPARE(w->ListViewSzerviz->text(2, 2), "Műszaki vizsga");
        QCOMPARE(w->lbKoltseg->text(), " 33 500");
    }

    // The highlight moved with the keys is the chosen job: the deletion, which
    // asks nothing, removes the highlighted job and not the one clicked before.
    void keysChooseTheHighlightedJob()
    {
        writeJobs(*m_folder, fixture());
        auto w = open();
        w->ListViewSzerviz->clickRow(1);
        QTest::keyClick(w->ListViewSzerviz, Qt::Key_Down);
        QCOMPARE(w->KijeloltRekord, 3);
        QCOMPARE(w->txtSzervizMegnev->text().trimmed(), "Fékbetét csere");
        QCOMPARE(w->DTPSzerviz->day(), QDate(2012, 9, 14));

        ModalAnswers answers;
        w->cmdDelSzerviz->click();
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(fileBytes(szerviz()), bytesOf({fixture().at(0), fixture().at(1), fixture().at(3)}));
    }

    // A copy that cannot be made leaves the log whole and says so; the job is still selected.
    void deleteFailure()
    {
        writeJobs(*m_folder, fixture());
        QVERIFY(QDir(m_dir->path()).mkdir(kx::storage::files::SharedTemp));
        auto w = open();
        w->ListViewSzerviz->clickRow(1);
        ModalAnswers answers;
        answers.push(QMessageBox::Ok);
        w->cmdDelSzerviz->click();
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.seen(0).title, " H i b a !");
        QVERIFY(answers.seen(0).text.contains(kx::storage::files::Szerviz));
        QCOMPARE(fileBytes(szerviz()), bytesOf(fixture()));
        QVERIFY(w->cmdDelSzerviz->isEnabled());
        QCOMPARE(w->ListViewSzerviz->rowCount(), 3);
    }

    void choosingAVehicleWaits_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("filter") << "filter";
        QTest::newRow("save") << "save";
        QTest::newRow("delete") << "delete";
    }

    // Another vehicle in the box changes the list only at the next filter, save or deletion.
    void choosingAVehicleWaits()
    {
        QFETCH(QString, action);
        writeJobs(*m_folder, fixture());
        auto w = open();
        ModalAnswers answers;
        w->ListViewSzerviz->clickRow(1); // sets the box to ABC-123, as stored
        w->cmbRendszam2->setCurrentIndex(1);
        QCOMPARE(w->cmbRendszam2->currentText(), "XYZ-999");
        // Enter in a box is not a filter either.
        QTest::keyClick(w->txtSzervizMegnev, Qt::Key_Return);
        QCOMPARE(column(w->ListViewSzerviz, Rec), (QStringList{"1", "3", "4"}));

        QStringList expected;
        if (action == "filter") {
            w->txtSzervizMegnev->clear();
            w->txtAlkatresz->clear();
            w->cmdSzervizSzures->click();
            expected = {"2"};
        } else if (action == "save") {
            w->cmdRogzitSzerviz->click();
            expected = {"2", "5"};
        } else {
            w->cmdDelSzerviz->click(); // job 1 goes; XYZ-999's job becomes number 1
            expected = {"1"};
        }
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(column(w->ListViewSzerviz, Rec), expected);
        // The job clicked in the old list is selected no more.
        QCOMPARE(w->KijeloltRekord, 0);
        QVERIFY(!w->cmdDelSzerviz->isEnabled());
    }

    // A heading click sorts ascending by the shown texts, again on the second
    // click, and the order holds for the rows of the next listing.
    void headingSorts()
    {
        writeJobs(*m_folder, {job("ABC-123", QDate(2012, 1, 1), "a", "", 9, 0),
                              job("ABC-123", QDate(2012, 1, 2), "b", "", 100, 0),
                              job("ABC-123", QDate(2012, 1, 3), "c", "", 10, 0)});
        auto w = open();
        QCOMPARE(column(w->ListViewSzerviz, 4), (QStringList{"9", "100", "10"}));
        for (int click = 0; click < 2; ++click) {
            w->ListViewSzerviz->header()->sectionClicked(4);
            QCOMPARE(column(w->ListViewSzerviz, 4), (QStringList{"10", "100", "9"}));
        }
        type(w->txtSzervizMegnev, "x");
        w->txtSzervizMegnev->clear();
        w->cmdSzervizSzures->click();
        QCOMPARE(column(w->ListViewSzerviz, Rec), (QStringList{"3", "2", "1"}));
    }

    // The main window's menu entry opens the window modally with the main window's
    // vehicle; "&Bezár" closes it and hands control back.
    void openedFromMainWindow()
    {
        writeJobs(*m_folder, fixture());
        frmKordax main(*m_folder);
        main.Form_Load();
        main.Combo1->setEditText(" XYZ-999 ");
        main.show();

        QString plate;
        QStringList recs;
        bool modal = false;
        onModalWindow<frmSzerviz>([&](frmSzerviz *w) {
            modal = w->isModal();
            plate = w->cmbRendszam2->currentText();
            recs = column(w->ListViewSzerviz, Rec);
            w->mnuBezar->trigger();
        });
        main.mnuSzerviz->trigger();
        QVERIFY(modal);
        QCOMPARE(plate, "XYZ-999");
        QCOMPARE(recs, (QStringList{"2"}));
        QVERIFY(!main.findChild<frmSzerviz *>());
    }
};

QTEST_MAIN(TestFrmSzerviz)
#include "test_frmszerviz.moc"
