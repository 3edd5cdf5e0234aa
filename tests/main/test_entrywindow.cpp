// The entry panel driven as a user drives it: typing into the boxes, pressing
// "Rögzítés", "Módosítás" and "Törlés", answering the boxes, clicking entries;
// then the bytes of the log and the tyre file and what the fields show.

#include "modal.h"
#include "testhelpers.h"

#include "common/clock.h"
#include "common/dates.h"
#include "common/locale.h"
#include "controls/datepicker.h"
#include "controls/messages.h"
#include "controls/reportlist.h"
#include "main/frmKordax.h"
#include "storage/recordfile.h"
#include "storage/records.h"

#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <cstdio>

using namespace kx::storage;

namespace {

// Drives the real entry window over a temporary data folder and then checks both the files and the
// widgets. A test builds a Fixture, opens a window on its folder, loads it, queues the answers to
// the expected message boxes and only then presses a button, because the click does not return
// until the box is closed. Results are read back from disk, not from the window's memory. Locale
// and clock are shared by the process and are set before each test. Records are numbered from 1,
// and the selected number 0 means that nothing is selected.
const QString Plate = QStringLiteral("ABC-123");

// Litres default to 0 and the tank to not full, so a plain call gives an entry that no consumption
// can start from. All other fields, the consumption among them, keep their defaults.
NapiadatRekord entry(qint32 km, QDate day, double litres = 0, bool full = false)
{
    NapiadatRekord r;
    r.KmOra = km;
    r.Datum = kx::common::toDateValue(day);
    r.TankoltLiter = *kx::common::Currency::fromDouble(litres);
    r.Teletank = full;
    return r;
}

// Five full tanks on five days in a row, 100 km apart.
QList<NapiadatRekord> fiveFullTanks()
{
    // Record n has 900 + 100n km, 9 + n litres and day n of March 2013. Record 3 is therefore 1200
    // km, 12 litres, 2013.03.03., the day the delete question names.
    QList<NapiadatRekord> five;
    for (int i = 0; i < 5; ++i)
        five << entry(1000 + 100 * i, QDate(2013, 3, 1 + i), 10 + i, true);
    return five;
}

// The window's list, cell by cell, against a window that has just read the folder.
void listsAsANewWindow(const frmKordax &w, const kx::storage::DataFolder &folder)
{
    // The second window reads the same folder from scratch, so it shows what the files hold. A
    // list that was only patched in memory, with texts the file could not store, differs from it.
    frmKordax fresh{folder};
    fresh.Form_Load();
    // The row counts come first, since the loop below runs over the new window's rows and would
    // miss extra ones in the other list. Rows count from 1, columns from 0.
    QCOMPARE(w.ListView1->rowCount(), fresh.ListView1->rowCount());
    for (int row = 1; row <= fresh.ListView1->rowCount(); ++row)
        for (int col = 0; col < fresh.ListView1->columnCount(); ++col)
            QCOMPARE(w.ListView1->text(row, col), fresh.ListView1->text(row, col));
}
// A failed QCOMPARE inside the helper returns from the helper only. The macro asks afterwards
// whether the test has failed and leaves the test itself. The do/while makes it a single statement
// that takes a semicolon.
#define LISTS_AS_A_NEW_WINDOW(w, folder)                                                                                \
    do {                                                                                                               \
        listsAsANewWindow(w, folder);                                                                                  \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)

// Leaves the type empty, as these tests look only at plate, mounted flag and kilometres.
GumiRekord tyre(const QString &plate, qint16 mounted, qint32 run)
{
    GumiRekord g;
    g.Rendszam = plate;
    g.FentVan = mounted;
    g.AzotaFutottKm = run;
    return g;
}

// One log entry laid out byte by byte as the files hold it.
struct Layout {
    // The expected record is built here without the record's own encode, so a mistake in the
    // encoding cannot cancel itself out. Amounts are given raw, in ten-thousandths: 15 litres is
    // 150000.
    qint32 km = 0;
    QDate day;
    bool full = false;
    qint64 litres = 0; // ten-thousandths
    qint32 cost = 0;
    qint32 partCost = 0;
    qint64 price = 0; // ten-thousandths
    bool oil = false, filter = false, plugs = false;
    QByteArray part;  // code page 1250
    qint32 noteCost = 0;
    QByteArray note;  // code page 1250
    qint64 consumption = 0; // ten-thousandths

    // The order of the calls below is the file format. Fixed widths add up to 156 bytes: 44 up to
    // the three change flags, 50 for the part, 4 for the note cost, 50 for the note and 8 for the
    // consumption.
    QByteArray bytes() const
    {
        QByteArray b;
        // The type of the argument decides how many bytes are written, which is why the flags are
        // cast to qint16 before they are passed. Numbers are stored low byte first whatever the
        // machine uses.
        auto put = [&b](auto v) {
            const auto le = qToLittleEndian(v);
            b.append(reinterpret_cast<const char *>(&le), sizeof le);
        };
        // Text fields are exactly 50 bytes, filled up with blanks and cut when longer. The text
        // must already be in the code page, since bytes are counted here and not characters.
        auto text = [&b](QByteArray t) { b.append(t.leftJustified(50, ' ', true)); };
        put(km);
        // A day is stored as a double counting from 1899-12-30; 2013-03-15 becomes 41348.0.
        double date = double(QDate(1899, 12, 30).daysTo(day));
        // The bits of the double are copied into an integer so that the byte order conversion in
        // put works on them unchanged. Passing the value itself to a quint64 would convert the
        // number instead.
        quint64 dateBits;
        std::memcpy(&dateBits, &date, 8);
        put(dateBits);
        // True is stored as -1 in 16 bits, that is two bytes of FF, and not as 1.
        put(qint16(full ? -1 : 0));
        put(litres);
        put(cost);
        put(partCost);
        put(price);
        put(qint16(oil ? -1 : 0));
        put(qint16(filter ? -1 : 0));
        put(qint16(plugs ? -1 : 0));
        text(part);
        put(noteCost);
        text(note);
        put(consumption);
        return b;
    }
};

// A data folder with one registered vehicle, its log and the common tyre file, deleted again with
// the object. A window built on it must not outlive it, so tests declare the fixture first.
class Fixture {
public:
    // With no arguments the vehicle exists with an empty log and there are no tyres.
    explicit Fixture(const QList<NapiadatRekord> &log = {}, const QList<GumiRekord> &tyres = {})
        : folder(dir.path())
    {
        writeVehicles(folder, {Plate});
        // Plate is also the vehicle named in the settings, so a window shows its log after
        // Form_Load without anything being chosen.
        writeSettings(folder, false, Plate);
        {
            RecordFile g(folder.file(kx::storage::files::Gumik), GumiRekord::Length);
            for (const GumiRekord &t : tyres)
                QVERIFY(g.append(t));
        }
        writeVehicleLog(folder, Plate, log);
    }

    QString logPath() const { return *folder.vehicleFile(Plate, kx::storage::files::Napiadat); }
    // Reads the file anew on each call, so it shows what is on disk at that moment. Tests that
    // need several fields of one state keep the list in a variable.
    QList<NapiadatRekord> log() const { return readAll<NapiadatRekord>(logPath()); }
    // The raw bytes of record n, counted from 1: record 4 starts at 3 * Length. Past the end of
    // the log the result is shorter or empty, so a comparison with a full record fails.
    QByteArray record(int n) const { return fileBytes(logPath()).mid((n - 1) * NapiadatRekord::Length, NapiadatRekord::Length); }
    QList<GumiRekord> tyres() const { return readAll<GumiRekord>(folder.file(kx::storage::files::Gumik)); }

    // Must stay declared before folder. Members are built in this order, and folder is constructed
    // from the path of dir.
    QTemporaryDir dir;
    DataFolder folder;
};

// Sends real key events one character at a time, so whatever reacts to typing runs after each of
// them. Tests that want a text put in at once use setText instead.
void type(QLineEdit *box, const QString &text)
{
    box->setFocus();
    QTest::keyClicks(box, text);
}

// Delivers the focus event straight to the box, so the handling of leaving it runs at once and
// does not depend on the window being active on the desktop.
void leave(QWidget *box)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(box, &out);
}

// Finds an entry by its record number, which the list keeps as text in column 9. The list does not
// run in file order, so tests look the row up instead of assuming row 3 is record 3. The result 0
// means not listed, as rows start at 1.
int rowOf(const ReportList *list, int rec)
{
    for (int row = 1; row <= list->rowCount(); ++row) {
        if (list->text(row, 9) == QString::number(rec))
            return row;
    }
    return 0;
}

// A macro and not a function, so that a failure is reported at the caller's line and leaves the
// calling test. It prints the problems collected while the boxes were being answered.
#define ANSWERED(answers) QVERIFY2((answers).done(), qPrintable((answers).problems().join('\n')))

} // namespace

// Each test stands alone: it makes its own folder and window, and nothing but the locale and the
// clock is carried between them.
class TestEntryWindow : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        kx::common::setLocale(kx::common::Locale::hungarian());
        // The window takes the day of a new entry from this clock, so a save can be checked byte
        // for byte against 2013-03-15.
        kx::common::setFixedNow(QDateTime(QDate(2013, 3, 15), QTime(10, 30)));
    }
    // Runs after a failed test as well, so the fixed time does not outlast the test that used it.
    void cleanup() { kx::common::setFixedNow({}); }

    // 40 l full at 1000 km, 20 l not full at 1300 km, then 15 l full at 1500 km.
    void saveWorkedExample()
    {
        const QDate jan1(2013, 1, 1);
        // Besides the log there are four tyres: one of another vehicle, one not mounted, and two
        // mounted ones of this vehicle. Only the third may gain kilometres.
        Fixture fx({entry(900, jan1, 30, true), entry(1000, jan1.addDays(10), 40, true), entry(1300, jan1.addDays(20), 20)},
                   {tyre("XYZ-987", 1, 50), tyre(Plate, 0, 70), tyre(Plate, 1, 100), tyre(Plate, 1, 200)});
        frmKordax w{fx.folder};
        w.Form_Load();
        type(w.txKmOra, "1500");
        type(w.txTankoltLiter, "15");
        type(w.txTankoltKtg, "6000");
        // Typing alone has brought the price up to date, 6000 / 15 = 400, before the cost box is
        // left.
        QCOMPARE(w.lbFtperLiter->text(), QStringLiteral("400,00"));
        w.txMegjegyzes->setEditText(QStringLiteral("Tankolás"));
        w.ChkOlajcsere->setChecked(true);
        w.txAlkatresz->setEditText(QStringLiteral("olajszűrő"));

        ModalAnswers answers;
        // Must be queued before the click. The question is modal, so click returns only after it
        // has been answered.
        answers.push(QMessageBox::Yes);
        w.cmd_rogzit->setFocus();
        w.cmd_rogzit->click();
        ANSWERED(answers);
        // Ready for the next fill-up's odometer reading.
        QCOMPARE(w.focusWidget(), w.txKmOra);
        QCOMPARE(answers.seen(0).title, QStringLiteral(" Rögzítés az adatállományban !"));
        QCOMPARE(answers.seen(0).text, QStringLiteral("Biztos JÓK az adatok ?\r\nMehet a rögzítés ?"));
        QCOMPARE(answers.seen(0).icon, QMessageBox::Question);
        QCOMPARE(answers.seen(0).buttons, QMessageBox::Yes | QMessageBox::No);

        Layout expected;
        expected.km = 1500;
        expected.day = QDate(2013, 3, 15);
        // The test never touched the full tank box. A new window has it ticked, and with 15 litres
        // typed it is stored as such.
        expected.full = true;
        expected.litres = 150000;
        expected.cost = 6000;
        expected.price = 4000000;
        expected.oil = true;
        // The bytes are the code page 1250 values of ű and ő. A hex escape runs on over following
        // hex digits, so a letter from a to f after one would need the string split; the r here
        // ends it.
        expected.part = "olajsz\xfbr\xf5";
        expected.note = "Tankol\xe1s";
        // From the full tank at 1000 km, 20 + 15 = 35 litres over 500 km make 7.00. The 20 litres
        // of the entry that was not full are included.
        expected.consumption = 70000;
        QCOMPARE(fx.record(4), expected.bytes());

        const QList<GumiRekord> tyres = fx.tyres();
        QCOMPARE(tyres.at(0).AzotaFutottKm, 50);
        QCOMPARE(tyres.at(1).AzotaFutottKm, 70);
        // 100 plus the 500 km since the previous full tank. The second mounted tyre, below, stays
        // at 200.
        QCOMPARE(tyres.at(2).AzotaFutottKm, 600);
        QCOMPARE(tyres.at(3).AzotaFutottKm, 200);

        // Cleared for the next entry; the note cost and the day stay.
        for (QLineEdit *box : {w.txKmOra, w.txTankoltLiter, w.txTankoltKtg, w.txAlkatreszKtg})
            QCOMPARE(box->text(), QString());
        QCOMPARE(w.lbFtperLiter->text(), QString());
        QCOMPARE(w.txAlkatresz->currentText(), QString());
        QCOMPARE(w.txMegjegyzes->currentText(), QString());
        QVERIFY(!w.ChkOlajcsere->isChecked());
        QVERIFY(w.ChkTeletank->isChecked());
        QCOMPARE(w.txMegjKtg->text(), QStringLiteral("0"));
        QCOMPARE(w.DTPicker1->day(), QDate(2013, 3, 15));
        QCOMPARE(w.ListView1->rowCount(), 4);
        // The entry saved last is listed first, although it is the last record in the log.
        QCOMPARE(w.ListView1->text(1, 9), QStringLiteral("4"));
    }

    void firstEntriesOfANewVehicle()
    {
        Fixture fx;
        // A new vehicle can have a folder but no log yet. The first save has to create the file.
        QFile::remove(fx.logPath());
        frmKordax w{fx.folder};
        w.Form_Load();
        ModalAnswers answers;
        for (const auto &[km, litres] : {std::pair{"1000", "30"}, std::pair{"1500", "35"}}) {
            // One answer for each save, queued before the click of the same round.
            answers.push(QMessageBox::Yes);
            type(w.txKmOra, km);
            type(w.txTankoltLiter, litres);
            w.cmd_rogzit->click();
        }
        ANSWERED(answers);
        const QList<NapiadatRekord> log = fx.log();
        QCOMPARE(log.size(), 2);
        QCOMPARE(log.at(1).KmOra, 1500);
        QVERIFY(log.at(0).Teletank && log.at(1).Teletank);
        QVERIFY(log.at(0).Fogyasztas.isZero());
        // The second entry gets no consumption either, though it follows a full tank 500 km
        // earlier: record 1 does not count as a previous full tank. Without that rule 35 litres
        // over 500 km would give 7.00.
        QVERIFY(log.at(1).Fogyasztas.isZero());
    }

    void emptyBoxesStoreZero()
    {
        Fixture fx({entry(900, QDate(2013, 1, 1), 30, true)});
        frmKordax w{fx.folder};
        w.Form_Load();
        ModalAnswers answers;
        answers.push(QMessageBox::Yes);
        type(w.txKmOra, "1600");
        // The box is ticked when the entry is saved, yet the record below must say not full. The
        // missing litres decide, so that later walks do not start from this entry.
        QVERIFY(w.ChkTeletank->isChecked());
        w.cmd_rogzit->click();
        // A note cost typed once stays for the next entry.
        answers.push(QMessageBox::Yes);
        type(w.txKmOra, "1700");
        // The note cost is the one number a save leaves in its box, so the 500 is stored with this
        // entry and is still shown afterwards.
        w.txMegjKtg->setText(QStringLiteral("500"));
        w.cmd_rogzit->click();
        ANSWERED(answers);

        const NapiadatRekord r = fx.log().at(1);
        QVERIFY(r.TankoltLiter.isZero());
        QVERIFY(!r.Teletank); // without litres never a full tank
        QCOMPARE(r.TankoltKtg, 0);
        QCOMPARE(r.MegjKtg, 0);
        QVERIFY(r.FtPerLiter.isZero());
        QCOMPARE(fx.log().at(2).MegjKtg, 500);
        QCOMPARE(w.txMegjKtg->text(), QStringLiteral("500"));
    }

    void distanceZero()
    {
        Fixture fx({entry(900, QDate(2013, 1, 1), 30, true), entry(1000, QDate(2013, 1, 5), 40, true)},
                   {tyre(Plate, 1, 100)});
        // Kept as bytes so that even a rewrite that changes just one field of a tyre is noticed.
        const QByteArray tyresBefore = fileBytes(fx.folder.file(kx::storage::files::Gumik));
        frmKordax w{fx.folder};
        w.Form_Load();
        ModalAnswers answers;
        answers.push(QMessageBox::Yes);
        type(w.txKmOra, "1000");
        type(w.txTankoltLiter, "20");
        w.cmd_rogzit->click();
        ANSWERED(answers);
        QCOMPARE(fx.log().size(), 3);
        // The odometer equals that of the previous full tank, so the distance is 0. The entry is
        // still saved, with a consumption of 0 instead of a division by zero.
        QVERIFY(fx.log().at(2).Fogyasztas.isZero());
        QCOMPARE(fileBytes(fx.folder.file(kx::storage::files::Gumik)), tyresBefore);
    }

    // The checks come before the question, in order, and stop with nothing stored.
    void saveRefused_data()
    {
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("km");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no odometer") << Plate << "" << "Nincs beírva kilométer óra állás!\r\nÍgy nem rögzíthető..." << "txKmOra";
        QTest::newRow("no plate") << "  " << "1000" << "Nincs megadva rendszám!\r\nÍgy nem rögzíthető..." << "Combo1";
        QTest::newRow("no such vehicle") << "NEW-1" << "1000"
                                         << "Nincs felvéve ilyen rendszámú jármű: NEW-1!\r\nÍgy nem rögzíthető..." << "Combo1";
        // An empty focus name means that this row does not check where the focus goes.
        QTest::newRow("odometer beyond 32 bits") << Plate << "3000000000"
                                                 << "Nem tárolható szám a(z) „Km óra állás” mezőben!\r\nÍgy nem rögzíthető..."
                                                 << "";
    }

    void saveRefused()
    {
        QFETCH(QString, plate);
        QFETCH(QString, km);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        Fixture fx({entry(900, QDate(2013, 1, 1), 30, true)});
        frmKordax w{fx.folder};
        w.Form_Load();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The plate is written into the edit field, not picked from the list, so it can be blank
        // or name a vehicle that does not exist.
        w.Combo1->setEditText(plate);
        w.txKmOra->setText(km);
        w.txTankoltLiter->setText(QStringLiteral("12"));
        w.cmd_rogzit->setFocus();

        ModalAnswers answers;
        answers.push(QMessageBox::Ok);
        w.cmd_rogzit->click();
        ANSWERED(answers);
        // A single box shows that the save stopped at the first failed check and did not go on to
        // ask whether the data are right.
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.seen(0).title, QStringLiteral(" H i b a !"));
        QCOMPARE(answers.seen(0).text, text);
        QCOMPARE(answers.seen(0).icon, QMessageBox::Critical);
        if (!focus.isEmpty())
            QCOMPARE(w.focusWidget()->objectName(), focus);
        QCOMPARE(fx.log().size(), 1);
        QCOMPARE(w.txKmOra->text(), km);
        QCOMPARE(w.txTankoltLiter->text(), QStringLiteral("12"));
        // Refusing an unknown plate must not create a folder for it; the known vehicle's folder
        // remains the only one.
        QCOMPARE(QDir(fx.folder.root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{Plate});
    }

    void saveAnsweredNo()
    {
        Fixture fx({entry(900, QDate(2013, 1, 1), 30, true)});
        const QByteArray before = fileBytes(fx.logPath());
        frmKordax w{fx.folder};
        w.Form_Load();
        ModalAnswers answers;
        answers.push(QMessageBox::No);
        type(w.txKmOra, "1000");
        w.cmd_rogzit->click();
        ANSWERED(answers);
        // Answering No leaves the log as it was byte for byte, and the typed text stays so that it
        // can be corrected.
        QCOMPARE(fileBytes(fx.logPath()), before);
        QCOMPARE(w.txKmOra->text(), QStringLiteral("1000"));
        QCOMPARE(w.txTankoltLiter->text(), QString());
    }

    // A log that cannot be written keeps what was typed.
    void writeFails()
    {
        Fixture fx;
        QFile::remove(fx.logPath());
        QVERIFY(QDir().mkdir(fx.logPath())); // a folder where the file should be
        frmKordax w{fx.folder};
        ModalAnswers answers;
        // Said once at start-up, and again by the save that cannot reach it.
        answers.push(QMessageBox::Ok).push(QMessageBox::Yes).push(QMessageBox::Ok);
        w.Form_Load();
        type(w.txKmOra, "1000");
        type(w.txTankoltLiter, "30");
        w.cmd_rogzit->click();
        ANSWERED(answers);
        // Boxes 0 and 2 are the errors; box 1 between them is the question.
        for (int i : {0, 2}) {
            QCOMPARE(answers.seen(i).title, QStringLiteral(" H i b a !"));
            QVERIFY(answers.seen(i).text.contains(fx.logPath()));
            QVERIFY2(answers.seen(i).text.contains(QStringLiteral("Nem szabályos fájl")), qPrintable(answers.seen(i).text));
        }
        // The boxes are cleared only after a successful save. Here nothing reached the disk, so
        // the typed values have to survive.
        QCOMPARE(w.txKmOra->text(), QStringLiteral("1000"));
        QCOMPARE(w.txTankoltLiter->text(), QStringLiteral("30"));
    }

    void clickFillsFields()
    {
        NapiadatRekord r = entry(12345, QDate(2013, 2, 3), 25, false);
        r.TankoltKtg = 10000;
        // The stored price is set to a wrong 999 on purpose. The label must show 10000 / 25 = 400,
        // worked out from cost and litres.
        r.FtPerLiter = kx::common::Currency::fromWhole(999); // stored long ago; the cost and litres decide
        r.AlkatreszKtg = 3500;
        r.Alkatresz = QStringLiteral("gyertya");
        r.MegjKtg = 300;
        r.Megjegyzes = QStringLiteral("Autópálya");
        r.Gyertyacsere = true;
        r.Szurocsere = true;
        // This entry has litres but no cost, so no price can be worked out and the label shows "0"
        // when it is clicked.
        NapiadatRekord half = entry(12000, QDate(2013, 1, 30), 35.5, true);
        Fixture fx({entry(11000, QDate(2013, 1, 1), 30, true), half, r});
        frmKordax w{fx.folder};
        w.Form_Load();

        // The click fills the boxes from record 3. Numbers appear without needless decimals, 25
        // and not 25,00, while the price has two.
        w.ListView1->clickRow(rowOf(w.ListView1, 3));
        QCOMPARE(w.txTankoltLiter->text(), QStringLiteral("25"));
        QCOMPARE(w.txMegjKtg->text(), QStringLiteral("300"));
        QCOMPARE(w.txAlkatresz->currentText(), QStringLiteral("gyertya"));
        QCOMPARE(w.txAlkatreszKtg->text(), QStringLiteral("3500"));
        QCOMPARE(w.DTPicker1->day(), QDate(2013, 2, 3));
        QCOMPARE(w.lbFtperLiter->text(), QStringLiteral("400,00"));
        QCOMPARE(w.txKmOra->text(), QStringLiteral("12345"));
        QCOMPARE(w.txMegjegyzes->currentText(), QStringLiteral("Autópálya"));
        QCOMPARE(w.txTankoltKtg->text(), QStringLiteral("10000"));
        QVERIFY(w.ChkGyertyacsere->isChecked() && w.ChkSzurocsere->isChecked() && !w.ChkOlajcsere->isChecked());
        QVERIFY(!w.ChkTeletank->isChecked());
        // The entry is not a full tank, so the consumption label carries a message instead of a
        // number.
        QCOMPARE(w.lbPillAtlag->text(), QStringLiteral("Nem volt teletankolva!"));

        w.ListView1->clickRow(rowOf(w.ListView1, 2));
        QCOMPARE(w.txTankoltLiter->text(), QStringLiteral("35,5"));
        QCOMPARE(w.lbFtperLiter->text(), QStringLiteral("0"));
        QVERIFY(w.ChkTeletank->isChecked());
    }

    // The consumption a modification stores is the one the statistics showed.
    void modify_data()
    {
        QTest::addColumn<int>("rec");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<qint64>("stored");
        // Record 4 closes the stretch from 1000 km: 20 + 15 litres over 500 km give 7.00.
        QTest::newRow("full tank") << 4 << "7,00" << qint64(70000);
        // Record 5 follows the full tank at 1500 km: 3 litres over 400 km give 0.75. It is shown
        // without a leading zero and must be read back correctly from that text.
        QTest::newRow("below one") << 5 << ",75" << qint64(7500);
        // The label holds a message here and no number, and 0 is what gets stored.
        QTest::newRow("not full") << 3 << "Nem volt teletankolva!" << qint64(0);
    }

    void modify()
    {
        QFETCH(int, rec);
        QFETCH(QString, shown);
        QFETCH(qint64, stored);
        const QDate jan1(2013, 1, 1);
        Fixture fx({entry(900, jan1, 30, true), entry(1000, jan1.addDays(10), 40, true), entry(1300, jan1.addDays(20), 20),
                    entry(1500, jan1.addDays(30), 15, true), entry(1900, jan1.addDays(40), 3, true)},
                   {tyre(Plate, 1, 100)});
        const QByteArray tyresBefore = fileBytes(fx.folder.file(kx::storage::files::Gumik));
        frmKordax w{fx.folder};
        w.Form_Load();
        w.ListView1->clickRow(rowOf(w.ListView1, rec));
        // This text is checked before the change because it is the source of the consumption
        // stored below. The fixture's records carry no consumption of their own, so 70000 can only
        // come from the modification.
        QCOMPARE(w.lbPillAtlag->text(), shown);
        w.txMegjegyzes->setEditText(QStringLiteral("javítva"));

        ModalAnswers answers;
        answers.push(QMessageBox::Yes);
        w.cmd_modosit->click();
        ANSWERED(answers);
        QCOMPARE(answers.seen(0).title, QStringLiteral(" Módosítás az adatállományban !"));
        QCOMPARE(answers.seen(0).text, QStringLiteral("Biztos JÓK az adatok ?\r\nMehet a módosítás ?"));

        const QList<NapiadatRekord> log = fx.log();
        QCOMPARE(log.size(), 5);
        QCOMPARE(log.at(rec - 1).Fogyasztas.raw(), stored);
        QCOMPARE(log.at(rec - 1).Megjegyzes.trimmed(), QStringLiteral("javítva"));
        // The parentheses keep the commas of the braced list from being taken as separate
        // arguments of the macro. The odometer must survive the trip through the text box.
        QCOMPARE(log.at(rec - 1).KmOra, (QList<int>{900, 1000, 1300, 1500, 1900}.at(rec - 1)));
        // Correcting an entry does not add its distance to the tyres a second time; only saving a
        // new one advances them.
        QCOMPARE(fileBytes(fx.folder.file(kx::storage::files::Gumik)), tyresBefore);
        // The selection ends with the modification, although the fields keep their contents. To
        // change the entry again it has to be clicked again.
        QVERIFY(!w.cmd_modosit->isEnabled());
        QVERIFY(!w.cmd_del->isEnabled());
        QCOMPARE(w.txMegjegyzes->currentText(), QStringLiteral("javítva")); // the fields keep their contents
        QCOMPARE(w.ListView1->text(rowOf(w.ListView1, rec), 8), QStringLiteral("javítva"));
    }

    // A modify keeps a stored day the user left alone, exactly, whatever the
    // picker can show; a day the user picked is stored.
    void modifyKeepsTheDay_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<QDate>("shown");
        QTest::addColumn<QDate>("picked"); // not valid: the day is left alone
        QTest::addColumn<double>("expected");
        const double last = kx::common::toDateValue(QDate(9999, 12, 31));
        QTest::newRow("last day") << last << QDate(9999, 12, 31) << QDate() << last;
        // The stored number 0 is a real day, 1899-12-30, and must not be treated as an empty date.
        QTest::newRow("day zero") << 0.0 << QDate(1899, 12, 30) << QDate() << 0.0;
        QTest::newRow("year 100") << kx::common::toDateValue(QDate(100, 1, 1)) << QDate(100, 1, 1) << QDate()
                                  << kx::common::toDateValue(QDate(100, 1, 1));
        const double first = kx::common::toDateValue(QDate(1, 1, 1));
        // The picker starts at the year 100 and shows its first day instead. Writing that shown
        // day back would move the entry by 99 years, so an untouched picker must leave the stored
        // number alone.
        QTest::newRow("year 1, beyond the picker") << first << QDate(100, 1, 1) << QDate() << first;
        const double withTime = kx::common::toDateValue(QDate(2013, 3, 5)) + 0.75;
        // The fraction is the time of day, 0.75 being 18:00. The picker shows only the day, so
        // taking the value from it would lose the fraction.
        QTest::newRow("a time of day") << withTime << QDate(2013, 3, 5) << QDate() << withTime;
        QTest::newRow("picked by the user") << last << QDate(9999, 12, 31) << QDate(2013, 3, 6)
                                            << kx::common::toDateValue(QDate(2013, 3, 6));
    }

    void modifyKeepsTheDay()
    {
        QFETCH(double, stored);
        QFETCH(QDate, shown);
        QFETCH(QDate, picked);
        QFETCH(double, expected);
        NapiadatRekord odd = entry(1500, QDate(2013, 1, 1), 20, true);
        // Replaces the day given to the helper with the raw number of the row, because a QDate
        // could not carry a time of day.
        odd.Datum = stored;
        Fixture fx({entry(900, QDate(2013, 1, 1), 30, true), odd});
        frmKordax w{fx.folder};
        w.Form_Load();
        w.ListView1->clickRow(rowOf(w.ListView1, 2));
        QCOMPARE(w.DTPicker1->day(), shown);
        // An invalid picked day means the user did not touch the picker. The note is changed in
        // either case, so there is something to store.
        if (picked.isValid())
            w.DTPicker1->setValue(picked);
        w.txMegjegyzes->setEditText(QStringLiteral("javítva"));

        ModalAnswers answers;
        answers.push(QMessageBox::Yes);
        w.cmd_modosit->click();
        ANSWERED(answers);
        const NapiadatRekord after = fx.log().at(1);
        QCOMPARE(after.Megjegyzes.trimmed(), QStringLiteral("javítva"));
        QCOMPARE(after.Datum, expected);
    }

    void modifyWithoutSelection()
    {
        Fixture fx({entry(900, QDate(2013, 1, 1), 30, true)});
        frmKordax w{fx.folder};
        w.Form_Load();
        w.txKmOra->setText(QStringLiteral("1000"));
        ModalAnswers answers;
        answers.push(QMessageBox::Ok);
        // The slot is called directly, since click() does nothing on a disabled button. This way
        // the check inside it is reached whatever state the button is in.
        w.cmd_modosit_Click();
        ANSWERED(answers);
        QCOMPARE(answers.seen(0).text, QStringLiteral("Nincs kijelölve módosítandó tétel!\r\n"));
        QCOMPARE(answers.seen(0).title, QStringLiteral(" H i b a !"));
    }

    void remove_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes") << true;
        QTest::newRow("No") << false;
    }

    void remove()
    {
        QFETCH(bool, yes);
        const QList<NapiadatRekord> five = fiveFullTanks();
        Fixture fx(five);
        const QByteArray before = fileBytes(fx.logPath());
        frmKordax w{fx.folder};
        w.Form_Load();
        w.ListView1->clickRow(rowOf(w.ListView1, 3));
        const QDir vehicle = QFileInfo(fx.logPath()).dir();
        const QDir::Filters everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        // The folder's contents before the delete, hidden files included, so that a temporary file
        // left after answering No is found whatever its name.
        const QStringList entries = vehicle.entryList(everything);

        ModalAnswers answers;
        answers.push(yes ? QMessageBox::Yes : QMessageBox::No);
        w.cmd_del->click();
        ANSWERED(answers);
        QCOMPARE(answers.seen(0).title, QStringLiteral(" TÖRLÉS az adatállományból !"));
        // The question names the day of the chosen entry. Record 3 of the five is that of 3 March.
        QCOMPARE(answers.seen(0).text, QStringLiteral("Biztos T Ö R Ö L H E T Ő\r\na 2013.03.03. tétel? "));
        QCOMPARE(answers.seen(0).icon, QMessageBox::Question);
        if (!yes) {
            QCOMPARE(fileBytes(fx.logPath()), before);
            // Nothing made for the delete is left behind.
            QCOMPARE(vehicle.entryList(everything), entries);
            // Answering No keeps the selection, so the delete can be asked for again without
            // another click in the list.
            QVERIFY(w.cmd_del->isEnabled());
            return;
        }
        const qsizetype L = NapiadatRekord::Length;
        // Exactly the third record is gone: the first two and the ones from the fourth on keep
        // their bytes and their order.
        QCOMPARE(fileBytes(fx.logPath()), before.left(2 * L) + before.mid(3 * L));
        QVERIFY(!QFile::exists(*fx.folder.vehicleFile(Plate, kx::storage::files::NapiadatTemp)));
        QVERIFY(!w.cmd_del->isEnabled());
        QVERIFY(!w.cmd_modosit->isEnabled());
        QCOMPARE(w.ListView1->rowCount(), 4);
    }

    // The log changes while the question waits: the delete takes the entry out
    // of the log as it is after "Igen", and the list shows what a new read does.
    // The list after a save or a modify shows the texts as the log holds them:
    // cut to the field's 50 bytes, a character the code page lacks as '?'.
    void savedTextsListAsTheLogHoldsThem_data()
    {
        QTest::addColumn<bool>("modify");
        QTest::addColumn<QString>("text");
        // The same two texts go through both saving and modifying, four rows in all.
        for (const bool modify : {false, true}) {
            const char *const how = modify ? "modify: " : "save: ";
            QTest::newRow(qPrintable(how + QStringLiteral("a character the code page lacks")))
                << modify << QStringLiteral("olajszűrő ✓ 日本");
            // Seventy letters of one byte each in the code page, so the field keeps the first
            // fifty.
            QTest::newRow(qPrintable(how + QStringLiteral("longer than the field"))) << modify << QString(70, u'ő');
        }
    }
    void savedTextsListAsTheLogHoldsThem()
    {
        QFETCH(bool, modify);
        QFETCH(QString, text);
        Fixture fx(fiveFullTanks());
        frmKordax w{fx.folder};
        w.Form_Load();
        if (modify) {
            w.ListView1->clickRow(rowOf(w.ListView1, 3));
        } else {
            // Only a save needs these boxes typed; for a modification the click has filled them
            // from the record.
            type(w.txKmOra, "1900");
            type(w.txTankoltLiter, "15");
            type(w.txTankoltKtg, "6000");
        }
        w.txMegjegyzes->setEditText(text);
        w.txAlkatresz->setEditText(text);
        ModalAnswers answers;
        answers.push(QMessageBox::Yes);
        (modify ? w.cmd_modosit : w.cmd_rogzit)->click();
        ANSWERED(answers);

        // The expected texts are not spelled out. A window that reads the log afresh shows the cut
        // text and the question marks, and the list of the open window must be the same.
        LISTS_AS_A_NEW_WINDOW(w, fx.folder);
    }

    void logChangedWhileTheQuestionWaited_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("same length, other bytes") << QStringLiteral("rewrite");
        QTest::newRow("an entry appended") << QStringLiteral("append");
        QTest::newRow("replaced by another file") << QStringLiteral("replace");
    }

    void logChangedWhileTheQuestionWaited()
    {
        QFETCH(QString, change);
        const QList<NapiadatRekord> five = fiveFullTanks();
        Fixture fx(five);
        frmKordax w{fx.folder};
        w.Form_Load();
        w.ListView1->clickRow(rowOf(w.ListView1, 3));

        QList<NapiadatRekord> changed = five;
        // Record 2 is changed, not the selected record 3. If the delete wrote back anything it had
        // read before the question, the 1111 km would be lost.
        changed[1].KmOra = 1111;
        if (change == "append")
            changed << entry(1500, QDate(2013, 3, 9), 20, true);
        QByteArray now;
        for (const NapiadatRekord &r : changed)
            now += r.encode();
        ModalAnswers answers;
        // click() blocks while the question is open, but the box runs an event loop of its own in
        // which this timer still fires. That is how the file can be changed in the middle of the
        // click.
        QTimer meanwhile;
        meanwhile.setInterval(1);
        connect(&meanwhile, &QTimer::timeout, &meanwhile, [&] {
            // Does nothing until the question is really on screen. A change made earlier would be
            // an ordinary one before the delete began.
            if (!qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                return;
            meanwhile.stop();
            // For "replace" the new contents go into a second file that is then renamed over the
            // log. The path stays the same but leads to another file, so a handle opened earlier
            // would still see the old one.
            const QString path = change == "replace" ? fx.logPath() + ".new" : fx.logPath();
            QFile f(path);
            // ReadWrite does not empty the file, so the bytes are overwritten in place. The new
            // contents are at least as long as the old, so no old bytes remain at the end.
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.write(now) == now.size());
            f.close();
            if (change == "replace")
                QVERIFY(::rename(QFile::encodeName(path).constData(), QFile::encodeName(fx.logPath()).constData()) == 0);
            // Queued last, so the question cannot be answered before the change is on disk.
            answers.push(QMessageBox::Yes);
        });
        meanwhile.start();
        w.cmd_del->click();
        ANSWERED(answers);
        QCOMPARE(answers.count(), 1);
        const qsizetype L = NapiadatRekord::Length;
        // The expected bytes come from the changed log, not the one the window had listed. For
        // "append" this means six records less the third, with the new one kept.
        QCOMPARE(fileBytes(fx.logPath()), now.left(2 * L) + now.mid(3 * L));
        QVERIFY(!QFile::exists(*fx.folder.vehicleFile(Plate, kx::storage::files::NapiadatTemp)));

        LISTS_AS_A_NEW_WINDOW(w, fx.folder);
    }

    // The list shows one vehicle's log while Combo1 already names another (or a
    // plate never added): a clicked entry is filled, modified and deleted in the
    // log it was listed from, never by its number in the other vehicle's log.
    void rowsBelongToTheListedVehicle_data()
    {
        QTest::addColumn<QString>("other");
        QTest::newRow("another vehicle") << QStringLiteral("XYZ-9");
        QTest::newRow("a plate never added") << QStringLiteral("NEW-1");
    }

    void rowsBelongToTheListedVehicle()
    {
        QFETCH(QString, other);
        Fixture fx({entry(900, QDate(2013, 1, 1), 30, true), entry(1400, QDate(2013, 1, 9), 35, true)});
        // The path is put together by hand because this vehicle is never added to the register, it
        // only has a folder and a log.
        const QString otherLog = fx.folder.root() + QStringLiteral("/XYZ-9/") + kx::storage::files::Napiadat;
        QVERIFY(fx.folder.createVehicleFolder(QStringLiteral("XYZ-9")));
        {
            RecordFile f(otherLog, NapiadatRekord::Length);
            // The other log gets two records so that number 2 exists in both. Mixing up the
            // vehicles would then show 50600 km or delete the wrong entry, instead of failing for
            // lack of a record.
            QVERIFY(f.append(entry(50000, QDate(2012, 5, 5), 40, true)));
            QVERIFY(f.append(entry(50600, QDate(2012, 6, 6), 41, true)));
        }
        const QByteArray otherBefore = fileBytes(otherLog);
        frmKordax w{fx.folder};
        w.Form_Load();
        // Only the text of the box changes and nothing is listed anew, so the rows still belong to
        // the first vehicle.
        w.Combo1->setEditText(other);
        w.ListView1->clickRow(rowOf(w.ListView1, 2));
        QCOMPARE(w.txKmOra->text().trimmed(), QStringLiteral("1400"));

        ModalAnswers answers;
        answers.push(QMessageBox::Yes);
        w.cmd_del->click();
        ANSWERED(answers);
        // The date is that of the listed vehicle's record 2; the other one's is 2012.06.06.
        QCOMPARE(answers.seen(0).text, QStringLiteral("Biztos T Ö R Ö L H E T Ő\r\na 2013.01.09. tétel? "));
        QCOMPARE(fx.log().size(), 1);
        QCOMPARE(fileBytes(otherLog), otherBefore);
        // Clicking and deleting must not create a folder for the plate that merely stands in the
        // box.
        QVERIFY(!QDir(fx.folder.root()).exists("NEW-1"));
    }

    // A selection never outlives the list it was made in: after "Listázás" of
    // another vehicle its record of the same number is neither changed nor deleted.
    void selectionEndsWithANewReading_data()
    {
        QTest::addColumn<bool>("otherHasEntries");
        QTest::newRow("other vehicle with entries") << true;
        QTest::newRow("other vehicle without entries") << false;
    }

    void selectionEndsWithANewReading()
    {
        QFETCH(bool, otherHasEntries);
        Fixture fx({entry(900, QDate(2013, 1, 1), 30, true), entry(1400, QDate(2013, 1, 9), 35, true)});
        writeVehicles(fx.folder, {QStringLiteral("XYZ-9")});
        QList<NapiadatRekord> other;
        // With entries, the other log also has a record 2, the number selected below. Without them
        // the list becomes empty, and the old selection has to end all the same.
        if (otherHasEntries)
            other = {entry(50000, QDate(2012, 5, 5), 40, true), entry(50600, QDate(2012, 6, 6), 41, true)};
        writeVehicleLog(fx.folder, QStringLiteral("XYZ-9"), other);
        const QString otherLog = *fx.folder.vehicleFile(QStringLiteral("XYZ-9"), kx::storage::files::Napiadat);
        const QByteArray otherBefore = fileBytes(otherLog);
        const QByteArray before = fileBytes(fx.logPath());
        frmKordax w{fx.folder};
        w.Form_Load();
        w.ListView1->clickRow(rowOf(w.ListView1, 2));
        QVERIFY(w.cmd_modosit->isEnabled());
        QVERIFY(!w.lb_ft_km->text().isEmpty());

        w.Combo1->setEditText(QStringLiteral("XYZ-9"));
        w.cmdSzürés->click();
        // 0 stands for no selection. Both buttons follow it, so neither can act on a number left
        // from the previous list.
        QCOMPARE(w.KijeloltRekord, 0);
        QVERIFY(!w.cmd_modosit->isEnabled());
        QVERIFY(!w.cmd_del->isEnabled());
        // The statistics described the other vehicle's entry.
        for (const QLabel *label : {w.lbPillAtlag, w.lbDatum, w.lbKm, w.lb_ft_km})
            QVERIFY2(label->text().isEmpty(), qPrintable(label->objectName() + ": " + label->text()));

        ModalAnswers answers;
        answers.push(QMessageBox::Ok);
        // Both slots are called past their disabled buttons. Modifying reports that nothing is
        // selected, while deleting returns without a word, so one answer is enough and the count
        // below is 1.
        w.cmd_modosit_Click();
        w.cmd_del_Click();
        ANSWERED(answers);
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.seen(0).text, QStringLiteral("Nincs kijelölve módosítandó tétel!\r\n"));
        QCOMPARE(fileBytes(otherLog), otherBefore);
        QCOMPARE(fileBytes(fx.logPath()), before);
    }

    // Another vehicle's log that is not a regular file lists as empty, is
    // named in one box the first time, and is never read (a FIFO would hang).
    void oddLogOfAnotherVehicle_data()
    {
        // The kind is passed as an int and cast back in the test, so the enum needs no meta-type
        // declaration of its own.
        QTest::addColumn<int>("odd");
        QTest::newRow("FIFO") << int(Odd::Fifo);
        QTest::newRow("link to a device") << int(Odd::LinkToDevice);
        QTest::newRow("folder") << int(Odd::Folder);
    }

    void oddLogOfAnotherVehicle()
    {
        QFETCH(int, odd);
        Fixture fx({entry(900, QDate(2013, 1, 1), 30, true)});
        writeVehicles(fx.folder, {QStringLiteral("XYZ-9")});
        writeVehicleLog(fx.folder, QStringLiteral("XYZ-9"), {});
        const QString otherLog = *fx.folder.vehicleFile(QStringLiteral("XYZ-9"), kx::storage::files::Napiadat);
        // The log is first made in the normal way, which also makes the vehicle's folder, and then
        // replaced by the odd object at the same path.
        QVERIFY(QFile::remove(otherLog));
        QVERIFY(makeOdd(Odd(odd), otherLog, QString(), QString()));
        frmKordax w{fx.folder};
        ModalAnswers answers;
        answers.push(QMessageBox::Ok);
        w.Form_Load();
        // The answer was queued before loading but is still unused: start-up reads the log of the
        // vehicle in the settings and says nothing about the other one.
        QCOMPARE(answers.count(), 0);

        w.Combo1->setEditText(QStringLiteral("XYZ-9"));
        w.cmdSzürés->click();
        ANSWERED(answers);
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.seen(0).title, kx::controls::msg::ErrorTitle);
        QVERIFY2(answers.seen(0).text.contains(QDir::toNativeSeparators(otherLog)), qPrintable(answers.seen(0).text));
        QCOMPARE(w.ListView1->rowCount(), 0);
        // Named once: listing it again asks nothing.
        w.cmdSzürés->click();
        // No second answer is queued, so another box would not be expected here and the count
        // stays at 1.
        QCOMPARE(answers.count(), 1);
    }

    // The log shrank behind the list's back: the selected number names no
    // record any more, and nothing is written past the end of the log.
    void selectionNoLongerInTheLog_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::newRow("Módosítás") << false;
        QTest::newRow("Törlés") << true;
    }

    void selectionNoLongerInTheLog()
    {
        QFETCH(bool, remove);
        Fixture fx({entry(900, QDate(2013, 1, 1), 30, true), entry(1000, QDate(2013, 1, 5), 20, true),
                    entry(1400, QDate(2013, 1, 9), 35, true)});
        frmKordax w{fx.folder};
        w.Form_Load();
        w.ListView1->clickRow(rowOf(w.ListView1, 3));
        // Leaves two records while the list still shows three and number 3 is selected. A write at
        // that number would make the log longer again.
        QVERIFY(QFile::resize(fx.logPath(), 2 * NapiadatRekord::Length));
        // Taken after the file was cut, as it is the shortened log that must stay untouched.
        const QByteArray before = fileBytes(fx.logPath());

        ModalAnswers answers;
        answers.push(QMessageBox::Ok);
        (remove ? w.cmd_del : w.cmd_modosit)->click();
        ANSWERED(answers);
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.seen(0).title, QStringLiteral(" H i b a !"));
        // Both cases share the first line; the second tells whether deleting or storing was
        // refused.
        QCOMPARE(answers.seen(0).text, QStringLiteral("A kijelölt tétel már nincs meg a jármű adatai között!\r\n")
                                           + (remove ? QStringLiteral("Így nem törölhető...") : QStringLiteral("Így nem rögzíthető...")));
        QCOMPARE(fileBytes(fx.logPath()), before);
        // A number that names no record is dropped at once, so the next attempt starts without a
        // selection.
        QCOMPARE(w.KijeloltRekord, 0);
        QVERIFY(!w.cmd_modosit->isEnabled());
    }

    // Statistics of an entry that was just changed or deleted describe nothing any more.
    void statisticsClearedAfterChange_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::newRow("Módosítás") << false;
        QTest::newRow("Törlés") << true;
    }

    void statisticsClearedAfterChange()
    {
        QFETCH(bool, remove);
        const QDate jan1(2013, 1, 1);
        Fixture fx({entry(900, jan1, 30, true), entry(1000, jan1.addDays(10), 40, true),
                    entry(1300, jan1.addDays(20), 20), entry(1500, jan1.addDays(30), 15, true)});
        frmKordax w{fx.folder};
        w.Form_Load();
        w.ListView1->clickRow(rowOf(w.ListView1, 4));
        // Checks that the labels really were filled. Otherwise finding them empty at the end would
        // prove nothing.
        QCOMPARE(w.lbPillAtlag->text(), QStringLiteral("7,00"));
        QVERIFY(!w.lbDatum->text().isEmpty());

        ModalAnswers answers;
        answers.push(QMessageBox::Yes);
        (remove ? w.cmd_del : w.cmd_modosit)->click();
        ANSWERED(answers);
        // The change itself has gone through: three entries remain after a delete, four after a
        // modification.
        QCOMPARE(fx.log().size(), remove ? 3 : 4);
        for (const QLabel *label : {w.lbPillAtlag, w.lbDatum, w.lbKm, w.lb_ft_km})
            QVERIFY2(label->text().isEmpty(), qPrintable(label->objectName() + ": " + label->text()));
    }

    void numberBoxes_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("left");
        QTest::newRow("odometer") << "txKmOra" << "12a" << "12";
        QTest::newRow("litres") << "txTankoltLiter" << "3,5x" << "3,5";
        // A minus sign with no digits after it is not a number, so nothing of it stays in the box.
        QTest::newRow("part cost") << "txAlkatreszKtg" << "-" << "";
        // Blanks between digits are kept, since a grouped number can be read later.
        QTest::newRow("fuel cost") << "txTankoltKtg" << "1 000" << "1 000";
    }

    void numberBoxes()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, left);
        Fixture fx;
        frmKordax w{fx.folder};
        w.Form_Load();
        auto *edit = w.findChild<QLineEdit *>(box);
        type(edit, typed);
        QCOMPARE(edit->text(), left);
        // Dropping a character rewrites the text, and the cursor must still be at its end, or the
        // next key would land in the wrong place.
        QCOMPARE(edit->cursorPosition(), int(left.size()));
        // Not every box is guarded.
        type(w.txMegjKtg, typed);
        QCOMPARE(w.txMegjKtg->text(), typed);
    }

    // A "." is the decimal separator whatever the locale writes, typed or pasted;
    // a second separator is dropped.
    void pointIsTheDecimalSeparator_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        for (const char *box : {"txKmOra", "txTankoltLiter", "txTankoltKtg", "txAlkatreszKtg"}) {
            for (const bool paste : {false, true}) {
                const char *how = paste ? "pasted" : "typed";
                QTest::addRow("%s %s 40.5", box, how) << box << paste << "40.5" << "40,5";
                // The first point becomes the decimal comma and the second is dropped with its
                // digits kept, so "1.234.5" ends as "1,2345". It is not read as a grouped 1234.5.
                QTest::addRow("%s %s 1.234.5", box, how) << box << paste << "1.234.5" << "1,2345";
            }
        }
    }

    void pointIsTheDecimalSeparator()
    {
        QFETCH(QString, box);
        QFETCH(bool, paste);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        Fixture fx;
        frmKordax w{fx.folder};
        w.Form_Load();
        auto *edit = w.findChild<QLineEdit *>(box);
        // A paste arrives as one change of the whole text, typing as one change for each key. Both
        // ways must end in the same text.
        if (paste) {
            QGuiApplication::clipboard()->setText(typed);
            edit->setFocus();
            edit->paste();
        } else {
            type(edit, typed);
        }
        QCOMPARE(edit->text(), kept);
    }

    // A paste of any length is cut down in one step, quickly.
    void longPaste_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        for (const char *box : {"txKmOra", "txTankoltLiter", "txTankoltKtg", "txAlkatreszKtg"}) {
            // The text is kept up to the first character that does not fit. With the letter in
            // front nothing is left, even though 99999 digits follow.
            QTest::addRow("%s letter first", box) << box << u'x' + QString(99999, u'7') << QString();
            // With the letter at the end all 8000 digits stay and only the last character goes.
            QTest::addRow("%s letter last", box) << box << QString(8000, u'7') + u'x' << QString(8000, u'7');
        }
    }

    void longPaste()
    {
        QFETCH(QString, box);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        Fixture fx;
        frmKordax w{fx.folder};
        w.Form_Load();
        auto *edit = w.findChild<QLineEdit *>(box);
        // A QLineEdit takes 32767 characters unless told otherwise and would cut the 100000 pasted
        // ones before the guard sees them.
        edit->setMaxLength(200000);
        QGuiApplication::clipboard()->setText(pasted);
        edit->setFocus();
        // Only the paste is timed, not the window's start. Removing one character per step, with
        // the whole text handled each time, would go far beyond the 100 ms allowed below.
        QElapsedTimer clock;
        clock.start();
        edit->paste();
        const qint64 ms = clock.elapsed();
        QCOMPARE(edit->text(), kept);
        QVERIFY2(ms < 100, qPrintable(QStringLiteral("%1 ms").arg(ms)));
    }

    // A number of more digits than its field holds is refused naming the field,
    // also after the cost box was left, which once turned it into 0.
    void numberTooLong_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("field");
        QTest::newRow("litres") << "txTankoltLiter" << "Liter";
        QTest::newRow("fuel cost") << "txTankoltKtg" << "Tankolt költség";
        QTest::newRow("part cost") << "txAlkatreszKtg" << "Alkatrész költség";
    }

    void numberTooLong()
    {
        QFETCH(QString, box);
        QFETCH(QString, field);
        Fixture fx({entry(900, QDate(2013, 1, 1), 30, true)});
        const QByteArray before = fileBytes(fx.logPath());
        frmKordax w{fx.folder};
        w.Form_Load();
        // The other boxes hold valid numbers, so the refusal can only name the one filled with
        // nines.
        w.txKmOra->setText(QStringLiteral("1000"));
        w.txTankoltLiter->setText(QStringLiteral("10"));
        w.txTankoltKtg->setText(QStringLiteral("4000"));
        auto *edit = w.findChild<QLineEdit *>(box);
        // 400 digits are too many even for a double, which ends near 1.8 * 10^308. Turning the
        // text into a number therefore fails altogether rather than giving a large value.
        const QString digits(400, u'9');
        edit->setText(digits);
        // Leaving the cost box puts "0" where a number is missing. A number that is too long is
        // not a missing one and has to stay in its box, so that the save can refuse it.
        leave(w.txTankoltKtg);
        QCOMPARE(edit->text(), digits);

        ModalAnswers answers;
        answers.push(QMessageBox::Ok);
        w.cmd_rogzit->click();
        ANSWERED(answers);
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.seen(0).text,
                 QStringLiteral("Nem tárolható szám a(z) „%1” mezőben!\r\nÍgy nem rögzíthető...").arg(field));
        // The whole log is compared, so an entry saved with 0 in place of the long number would be
        // noticed.
        QCOMPARE(fileBytes(fx.logPath()), before);
    }

    void pricePerLitre_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("price");
        QTest::newRow("hu") << false << "400,00";
        QTest::newRow("en") << true << "400.00";
    }

    void pricePerLitre()
    {
        QFETCH(bool, english);
        QFETCH(QString, price);
        // Set before the window is built. The next test gets Hungarian back from init.
        if (english)
            kx::common::setLocale(kx::common::Locale::english());
        Fixture fx;
        frmKordax w{fx.folder};
        w.Form_Load();
        type(w.txTankoltLiter, "25");
        type(w.txTankoltKtg, "10000");
        QCOMPARE(w.lbFtperLiter->text(), price);

        // Leaving the cost box without litres, and without a cost.
        w.txTankoltLiter->clear();
        // The label is emptied by hand so that the checks after leave show what leaving the box
        // does and not what typing left there.
        w.lbFtperLiter->clear();
        leave(w.txTankoltKtg);
        // Leaving the cost box also fills in the missing litres with "0". No price can be worked
        // out then, and the label stays empty.
        QCOMPARE(w.txTankoltLiter->text(), QStringLiteral("0"));
        QCOMPARE(w.lbFtperLiter->text(), QString());
        w.txTankoltKtg->clear();
        leave(w.txTankoltKtg);
        QCOMPARE(w.txTankoltKtg->text(), QStringLiteral("0"));
        w.txTankoltLiter->setText(QStringLiteral("25"));
        w.txTankoltKtg->setText(QStringLiteral("5000"));
        // Emptied after both texts are set, so the price below can only come from leaving the box:
        // 5000 / 25 = 200.
        w.lbFtperLiter->clear();
        leave(w.txTankoltKtg);
        QCOMPARE(w.lbFtperLiter->text(), english ? QStringLiteral("200.00") : QStringLiteral("200,00"));
    }
};

// The generated main creates the QApplication that the widgets need. The moc include has to follow
// because the test class is defined in this source file.
QTEST_MAIN(TestEntryWindow)
#include "test_entrywindow.moc"
