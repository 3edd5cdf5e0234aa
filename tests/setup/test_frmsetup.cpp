// The setup window driven as a user would: opening, adding and removing
// vehicles, the start-up settings, the warnings switch acting on the main
// window's timer, and pruning the two pick-lists.

#include "modal.h"
#include "setupfixture.h"

#include "common/locale.h"
#include "controls/window.h"
#include "main/frmKordax.h"
#include "setup/frmSetup.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

using namespace kx::storage;

namespace {

// Clicks a line with the mouse as a user would. The item's rectangle is in viewport coordinates,
// so the click goes to the viewport and not to the list itself. Scrolling comes first because a
// line outside the visible part would be missed. The list has to be laid out on screen, which is
// why callers show the window and choose the tab beforehand.
void clickLine(QListWidget *list, int row)
{
    QListWidgetItem *item = list->item(row);
    QVERIFY(item);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// Reads the vehicle file anew, so that a check sees what reached the disk and not what the
// window's lists claim.
QList<RendszRekord> storedVehicles(const DataFolder &folder)
{
    return readAll<RendszRekord>(folder.file(kx::storage::files::Rendsz));
}

} // namespace

// The tests work on a temporary data folder, filled before the windows are made because these read
// it while opening. Usually the main window is made on that folder and hands out the setup window
// with its signals already connected; one test does without a main window. Locals are destroyed in
// reverse order, so the windows go before the folder they use. Message boxes block the code that
// opens them, so their answers are queued in ModalAnswers before the click.
class TestFrmSetup : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and each data row, so no row depends on a locale left by an
    // earlier one.
    void init() { kx::common::setLocale(kx::common::Locale::hungarian()); }

    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<bool>("enabled");
        // One blank on each side is the design text, seen when the window opens with the warnings
        // on. Clicking the switch sets a text with two blanks on each side, as
        // warningsSwitchAndSettings expects.
        QTest::newRow("chkRiaszt") << "chkRiaszt" << " Bekapcsolva "
                                   << "Figyelmeztetések ki-be kapcsolása a program indulásakor" << true;
        QTest::newRow("cmdSetup") << "cmdSetup" << "&Rögzítés" << "" << true;
        QTest::newRow("txRendszam") << "txRendszam" << "" << "" << true;
        // The box starts with "0", which counts as no size given, so a vehicle cannot be added
        // without filling it in.
        QTest::newRow("txTank") << "txTank" << "0" << "" << true;
        // Adding waits for text in the plate box, and the three removal buttons below wait for a
        // selected line, so they start disabled.
        QTest::newRow("cmdRendszamFelvesz") << "cmdRendszamFelvesz" << "&Felvesz" << "" << false;
        QTest::newRow("cmdRendszamDel") << "cmdRendszamDel" << "&Töröl" << "A kijelölt rendszám törlése" << false;
        QTest::newRow("cmdMegjDel") << "cmdMegjDel" << "Törlés" << "" << false;
        QTest::newRow("cmdAlkatrDel") << "cmdAlkatrDel" << "Törlés" << "" << false;
        QTest::newRow("cmdVissza") << "cmdVissza" << "&Vissza " << "" << true;
    }

    // Opened with the warnings on, every control shows its design state.
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, toolTip);
        QFETCH(bool, enabled);
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        // Without a settings file the switch opens turned off, as openingEmpty shows, and the
        // chkRiaszt row would fail.
        writeSettings(folder, true, QString());
        frmKordax w{folder};
        const auto setupWindow = w.makeSetupWindow();
        frmSetup &s = *setupWindow;
        auto *o = s.findChild<QWidget *>(name);
        QVERIFY2(o, qPrintable(name));
        // One table serves two kinds of control. What is not a button is taken to be a QLineEdit,
        // and the cast is not checked, so a row for a third kind of control needs its own branch
        // here.
        if (auto *b = qobject_cast<QAbstractButton *>(o))
            QCOMPARE(b->text(), text);
        else
            QCOMPARE(qobject_cast<QLineEdit *>(o)->text(), text);
        QCOMPARE(o->toolTip(), toolTip);
        QCOMPARE(o->isEnabled(), enabled);
    }

    void windowTabsAndLabels()
    {
        QTemporaryDir dir;
        frmKordax w{DataFolder(dir.path())};
        // Has to come before makeSetupWindow, which places the new window relative to where the
        // main window stands then. A position away from the origin shows that the offset is added
        // to it.
        w.move(100, 80);
        const auto setupWindow = w.makeSetupWindow();
        frmSetup &s = *setupWindow;
        QCOMPARE(s.objectName(), QStringLiteral("frmSetup"));
        QCOMPARE(s.windowTitle(), QStringLiteral("Beállítások"));
        // The offset is given in twips, 1440 to the inch: at 96 dots per inch 2000 twips are about
        // 133 pixels.
        QCOMPARE(s.pos(), w.pos() + QPoint(kx::controls::twipsToPixelsX(2000, &w), kx::controls::twipsToPixelsY(2500, &w)));
        QCOMPARE(s.SSTab1->count(), 3);
        QCOMPARE(s.SSTab1->tabText(0), QStringLiteral("Általános"));
        QCOMPARE(s.SSTab1->tabText(1), QStringLiteral("Rendszámok"));
        QCOMPARE(s.SSTab1->tabText(2), QStringLiteral("Megjegyzések"));
        QCOMPARE(s.SSTab1->currentIndex(), 0);
        QVERIFY(s.cmbRendszam->isEditable());
        // 0 means that nothing is selected; the lines count from 1, so row 1 of a list gives 2 in
        // removeText.
        QCOMPARE(s.AlkatrKijelolt, qint16(0));
        QCOMPARE(s.MegjKijelolt, qint16(0));

        QStringList labels;
        // The search goes through the child widgets of all three tabs, so the captions are found
        // whichever page is in front.
        for (QLabel *l : s.findChildren<QLabel *>())
            labels << l->text();
        for (const char *caption : {"- Figyelmeztetés ki-be kapcsolása a program indulásakor",
                                    "- Induláskor betöltendő rendszám", "Új rendszám:", "Üzemanyag tank mérete:",
                                    "liter (csak egész szám)", "Megjegyzések:", "Alkatrészek:"})
            QVERIFY2(labels.contains(QString::fromUtf8(caption)), caption);
        // Each control on its own tab.
        QCOMPARE(s.SSTab1->widget(0)->findChild<QCheckBox *>(QStringLiteral("chkRiaszt")), s.chkRiaszt);
        // findChild looks only below the given page. A control moved to another tab comes back as
        // null and fails the comparison.
        QCOMPARE(s.SSTab1->widget(1)->findChild<QListWidget *>(QStringLiteral("List1")), s.List1);
        QCOMPARE(s.SSTab1->widget(2)->findChild<QListWidget *>(QStringLiteral("listMegj")), s.listMegj);
        QCOMPARE(s.SSTab1->widget(2)->findChild<QListWidget *>(QStringLiteral("listAlkatr")), s.listAlkatr);
    }

    void opening_data()
    {
        QTest::addColumn<bool>("riasztas");
        QTest::newRow("warnings on") << true;
        QTest::newRow("warnings off") << false;
    }

    void opening()
    {
        QFETCH(bool, riasztas);
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        // Two awkward values: a plate much shorter than its field and a negative tank size, which
        // the list must show with its sign.
        fixture::vehicles(folder, {{"ABC-123", 45}, {"XY", -5}});
        writeSettings(folder, riasztas, "XY");
        fixture::texts(folder.file(kx::storage::files::Alkatr), {"Olajszűrő", "Fékbetét"});
        fixture::texts(folder.file(kx::storage::files::Megjegyz), {"Mosás", "Autópálya"});
        const QByteArray settingsBefore = fileBytes(folder.file(kx::storage::files::Set));
        frmKordax w{folder};
        // The timer runs before the setup window exists, whatever the stored switch says. That
        // makes the later check telling: with the warnings stored as off, it is the opening of the
        // setup window that stops it.
        QVERIFY(w.Timer1->isActive());

        const auto setupWindow = w.makeSetupWindow();
        frmSetup &s = *setupWindow;
        // A line is the plate padded to 8 characters, then " - " and the size: "XY" gets six
        // blanks of padding and one from the separator.
        QCOMPARE(linesOf(s.List1), (QStringList{"ABC-123  - 45", "XY       - -5"}));
        QCOMPARE(itemsOf(s.cmbRendszam), (QStringList{"ABC-123 ", "XY      "}));
        // The text comes from the settings record, whose plate field is 10 characters wide, while
        // the items come from the vehicle file with 8. The shown text therefore equals none of the
        // items character for character.
        QCOMPARE(s.cmbRendszam->currentText(), QStringLiteral("XY        "));
        // The setup lists keep file order and the stored padding.
        QCOMPARE(linesOf(s.listAlkatr), fixture::padded({"Olajszűrő", "Fékbetét"}, 50));
        QCOMPARE(linesOf(s.listMegj), fixture::padded({"Mosás", "Autópálya"}, 50));

        QCOMPARE(s.chkRiaszt->isChecked(), riasztas);
        QCOMPARE(s.chkRiaszt->text(), riasztas ? QStringLiteral(" Bekapcsolva ") : QStringLiteral("  Kikapcsolva  "));
        QCOMPARE(w.Timer1->isActive(), riasztas);
        // Opening writes nothing and leaves the main window's own switch alone.
        QCOMPARE(fileBytes(folder.file(kx::storage::files::Set)), settingsBefore);
        QVERIFY(w.Check1->isChecked());
    }

    // The setup lists give a line they show cut as a tooltip; the padding of a short
    // stored text is no cut.
    void cutLinesShowAsToolTips()
    {
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        fixture::vehicles(folder, {{"ABC-123", 45}});
        writeSettings(folder, false, "ABC-123");
        // This text has exactly 50 characters, the width of a stored text, so it survives whole.
        // The note below has 51 and loses its last letter when stored, hence the left(50) in the
        // expected tooltips.
        const QString part = QStringLiteral("Vezérműszíj-készlet vízpumpával és feszítőgörgővel");
        const QString note = QStringLiteral("Autópálya-matrica, éves, az egész ország területére");
        fixture::texts(folder.file(kx::storage::files::Alkatr), {part, "Olajszűrő"});
        fixture::texts(folder.file(kx::storage::files::Megjegyz), {note, "Mosás"});
        frmKordax w{folder};
        const auto setupWindow = w.makeSetupWindow();
        frmSetup &s = *setupWindow;
        // A fixed size keeps the lists narrow enough to cut a text of 50 characters. The window
        // must also be exposed, since item rectangles and tooltips depend on a real layout.
        s.resize(500, 400);
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        // Asks a list for the tooltip of one line and returns it, or an empty text if none
        // appears. The list's parent must be the tab page itself, because setCurrentWidget takes a
        // page. The short wait lets the page lay itself out after it comes to the front.
        const auto tipOf = [&s](QListWidget *list, int row) {
            s.SSTab1->setCurrentWidget(list->parentWidget());
            QTest::qWait(10);
            // A cut line can be wider than the viewport, and the middle of its full rectangle
            // could then lie outside. Intersecting first keeps the point on the visible part.
            const QPoint at = list->visualItemRect(list->item(row)).intersected(list->viewport()->rect()).center();
            QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
            // The help event is sent directly, so the test depends neither on the hover delay nor
            // on where the real mouse pointer is.
            QCoreApplication::sendEvent(list->viewport(), &help);
            const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
            // The tooltip is shared by the whole application, so it has to be gone before the next
            // list is asked.
            QToolTip::hideText();
            // It goes after a moment: the next line's answer must not be this one.
            if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
                return QStringLiteral("(the tooltip stayed)");
            return tip;
        };
        QCOMPARE(tipOf(s.listAlkatr, 0), part.left(50));
        QCOMPARE(tipOf(s.listAlkatr, 1), QString());
        QCOMPARE(tipOf(s.listMegj, 0), note.left(50));
        QCOMPARE(tipOf(s.listMegj, 1), QString());
        QCOMPARE(tipOf(s.List1, 0), QString());
        s.List1->addItem(part); // a line as long as no vehicle's, to see the list give it whole
        QCOMPARE(tipOf(s.List1, 1), part);
    }

    // With no data files at all the window still opens: empty lists, no start-up plate, and the
    // switch off.
    void openingEmpty()
    {
        QTemporaryDir dir;
        frmKordax w{DataFolder(dir.path())};
        const auto setupWindow = w.makeSetupWindow();
        frmSetup &s = *setupWindow;
        QCOMPARE(s.List1->count(), 0);
        QCOMPARE(s.cmbRendszam->count(), 0);
        QCOMPARE(s.cmbRendszam->currentText(), QString());
        QCOMPARE(s.listAlkatr->count(), 0);
        QCOMPARE(s.listMegj->count(), 0);
        QVERIFY(!s.chkRiaszt->isChecked());
    }

    void felveszFollowsText()
    {
        QTemporaryDir dir;
        frmKordax w{DataFolder(dir.path())};
        const auto setupWindow = w.makeSetupWindow();
        frmSetup &s = *setupWindow;
        // The button looks at the raw text, so a single blank enables it. A plate of blanks is
        // refused later, on the click, as a row of addVehicle_data shows.
        QTest::keyClicks(s.txRendszam, QStringLiteral(" "));
        QVERIFY(s.cmdRendszamFelvesz->isEnabled());
        s.txRendszam->clear();
        QVERIFY(!s.cmdRendszamFelvesz->isEnabled());
        // No more than the vehicle file holds can be typed.
        QTest::keyClicks(s.txRendszam, QStringLiteral("ABCDEFGHIJ"));
        // Ten characters are typed and the last two are dropped, matching the 8 characters of a
        // stored plate.
        QCOMPARE(s.txRendszam->text(), QStringLiteral("ABCDEFGH"));
    }

    // A row with an error text expects one message box and no change on disk; a row without one
    // expects a stored record and a folder. The checks have an order that the rows rely on: first
    // the size, then the plate.
    void addVehicle_data()
    {
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("tank");
        QTest::addColumn<QString>("error");   // the "HIBA" box, empty when the vehicle is added
        QTest::addColumn<QString>("focus");   // where the focus goes after the box
        QTest::addColumn<QString>("stored");  // the stored plate
        QTest::addColumn<int>("litres");
        QTest::addColumn<QString>("folder");

        const QString noTank = QStringLiteral("Nincs megadva üzemanyag tank méret!\r\nPótold...");
        const QString tankRange = QStringLiteral("Az üzemanyag tank mérete -32768 és 32767 liter között lehet!\r\nJavítsd...");
        const QString noPlate = QStringLiteral("Nincs megadva rendszám!\r\nPótold...");
        const QString badPlate = QStringLiteral("A rendszám nem lehet mappa neve!\r\nJavítsd...");

        // The comma ends the number, leaving 45. In the next row the point is a decimal point, and
        // 45.5 is rounded half to even, giving 46.
        QTest::newRow("comma stops the size") << "ABC-123" << "45,5" << "" << "" << "ABC-123 " << 45 << "ABC-123";
        QTest::newRow("point, half to even") << "ABC-123" << "45.5" << "" << "" << "ABC-123 " << 46 << "ABC-123";
        QTest::newRow("negative size") << "ABC-123" << "-5" << "" << "" << "ABC-123 " << -5 << "ABC-123";
        // The record keeps the leading blanks and is padded to 8 characters, while the folder name
        // is trimmed. The two therefore differ for the same vehicle.
        QTest::newRow("leading spaces kept in the record") << "  AB-12" << "50" << "" << "" << "  AB-12 " << 50
                                                           << "AB-12";
        // Text without a number reads as 0, so it gets the same message as a size left out,
        // whereas 40000 is a number and gets the range message of the 16-bit field.
        QTest::newRow("size not a number") << "ABC-123" << "abc" << noTank << "txTank" << "" << 0 << "";
        QTest::newRow("size too large") << "ABC-123" << "40000" << tankRange << "txTank" << "" << 0 << "";
        // Both boxes are wrong here; the message and the focus go to the size, which shows that it
        // is checked before the plate.
        QTest::newRow("size checked first") << "" << "0" << noTank << "txTank" << "" << 0 << "";
        QTest::newRow("plate of spaces") << "   " << "45" << noPlate << "txRendszam" << "" << 0 << "";
        // The plate becomes a folder name, so this one would lead out of the data folder. The rows
        // below cover both separators and the parent folder's name, the last with blanks around it
        // that trimming removes.
        QTest::newRow("plate leaving the folder") << "../x" << "45" << badPlate << "txRendszam" << "" << 0 << "";
        QTest::newRow("plate with a slash") << "AB/12" << "45" << badPlate << "txRendszam" << "" << 0 << "";
        QTest::newRow("plate with a backslash") << "AB\\12" << "45" << badPlate << "txRendszam" << "" << 0 << "";
        QTest::newRow("plate of two dots") << " .. " << "45" << badPlate << "txRendszam" << "" << 0 << "";
        // The program's own file names, letter case aside, and characters the code page cannot hold.
        const QString ownName = QStringLiteral("A rendszám nem lehet a program saját fájljának neve (%1)!\r\nJavítsd...");
        const QString lost = QStringLiteral("A rendszámban lévő „%1” karakter nem tárolható!\r\nJavítsd...");
        QTest::newRow("temporary file name") << "xx.dat" << "45" << ownName.arg("xx.dat") << "txRendszam" << "" << 0 << "";
        // The comparison trims and ignores letter case, and the message names the file in the
        // program's own spelling. Vehicle folders lie beside these files, so a folder of that name
        // would stand in the file's way.
        QTest::newRow("settings file, capitals") << " SET.DAT" << "45" << ownName.arg("set.dat") << "txRendszam" << ""
                                                 << 0 << "";
        QTest::newRow("date warnings' temporary file") << "FD.dat" << "45" << ownName.arg("fD.dat") << "txRendszam"
                                                       << "" << 0 << "";
        // The emoji takes two UTF-16 units in a QString. The message has to quote both; half of
        // the pair would not be a character.
        QTest::newRow("emoji") << QString::fromUtf8("AB\U0001F697") << "45" << lost.arg(QString::fromUtf8("\U0001F697"))
                               << "txRendszam" << "" << 0 << "";
        QTest::newRow("Chinese letter") << QString::fromUtf8("京A-123") << "45" << lost.arg(QString::fromUtf8("京"))
                                        << "txRendszam" << "" << 0 << "";
        // Ő and Ü can be stored, and padding counts characters: six typed and two blanks make 8.
        QTest::newRow("Hungarian letters fit") << QString::fromUtf8("ŐÜ-123") << "45" << "" << "" << QString::fromUtf8("ŐÜ-123  ")
                                               << 45 << QString::fromUtf8("ŐÜ-123");
    }

    void addVehicle()
    {
        QFETCH(QString, plate);
        QFETCH(QString, tank);
        QFETCH(QString, error);
        QFETCH(QString, focus);
        QFETCH(QString, stored);
        QFETCH(int, litres);
        QFETCH(QString, folder);

        QTemporaryDir dir;
        // The data folder is one level below the temporary folder, so that a folder made by "../x"
        // would land where the test can see it.
        const QString root = dir.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(root));
        const DataFolder data(root);
        frmKordax w{data};
        const auto setupWindow = w.makeSetupWindow();
        frmSetup &s = *setupWindow;
        s.SSTab1->setCurrentIndex(1);
        s.txRendszam->setText(plate);
        s.txTank->setText(tank);
        // The row with an empty plate leaves the button disabled, and click() on a disabled button
        // does nothing. That is why the handler is called directly below, so that its own checks
        // run in that row too.
        if (!plate.isEmpty())
            QVERIFY(s.cmdRendszamFelvesz->isEnabled());

        ModalAnswers answers;
        if (!error.isEmpty())
            answers.push(QMessageBox::Ok);
        s.cmdRendszamFelvesz_Click();
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        // What was typed stays in the boxes either way.
        QCOMPARE(s.txRendszam->text(), plate);
        QCOMPARE(s.txTank->text(), tank);

        if (!error.isEmpty()) {
            QCOMPARE(answers.count(), 1);
            QCOMPARE(answers.seen(0).title, QStringLiteral("HIBA"));
            QCOMPARE(answers.seen(0).text, error);
            QCOMPARE(answers.seen(0).icon, QMessageBox::Critical);
            QCOMPARE(answers.seen(0).buttons, QMessageBox::Ok);
            // focusWidget() gives the focus within the window even though it is never shown here.
            QCOMPARE(s.focusWidget()->objectName(), focus);
            QVERIFY(storedVehicles(data).isEmpty());
            QVERIFY(s.List1->count() == 0);
            // No folder anywhere, not even beside the data folder.
            QCOMPARE(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"data"});
            QVERIFY(fixture::folders(data).isEmpty());
            return;
        }
        QCOMPARE(answers.count(), 0);
        const auto vehicles = storedVehicles(data);
        QCOMPARE(vehicles.size(), 1);
        QCOMPARE(vehicles[0].Rendszam, stored);
        QCOMPARE(int(vehicles[0].TankMeret), litres);
        QCOMPARE(fixture::folders(data), QStringList{folder});
        // The list line uses the stored plate with its padding, not the text that was typed.
        QCOMPARE(linesOf(s.List1), QStringList{stored + " - " + QString::number(litres)});
        QCOMPARE(itemsOf(s.cmbRendszam), QStringList{stored});
        QCOMPARE(itemsOf(w.Combo1), QStringList{stored});
        // The main window showed no plate: the new vehicle is chosen there.
        QCOMPARE(w.Combo1->currentText(), stored);
    }

    // First start: the empty list says where a vehicle is added, and the first
    // one added becomes the main window's vehicle.
    void firstStart()
    {
        QTemporaryDir dir;
        const DataFolder data(dir.path());
        frmKordax w{data};
        w.Form_Load();
        // The main window is never shown, so isVisible() would be false in any case. isVisibleTo()
        // tells whether the label would appear along with the window.
        QVERIFY(w.lbNincsJarmu->isVisibleTo(&w));
        QVERIFY(w.lbNincsJarmu->text().contains(QStringLiteral("„Beállítások”")));
        QVERIFY(w.lbNincsJarmu->text().contains(QStringLiteral("„Rendszámok”")));

        // Has to be set up before the menu entry is triggered: trigger() returns only after the
        // modal window has closed, so the steps inside run while it is open, and the last one must
        // close it.
        onModalWindow<frmSetup>([](frmSetup *s) {
            s->SSTab1->setCurrentIndex(1);
            s->txRendszam->setText(QStringLiteral("ABC-123"));
            s->txTank->setText(QStringLiteral("45"));
            s->cmdRendszamFelvesz->click();
            s->close();
        });
        w.mnuSetup->trigger();
        // The plate is compared without padding, unlike the text of Combo1 in addVehicle.
        QCOMPARE(w.currentPlate(), QStringLiteral("ABC-123"));
        QCOMPARE(w.listPlate, QStringLiteral("ABC-123"));
        QVERIFY(!w.lbNincsJarmu->isVisibleTo(&w));
    }

    // A plate already in the list is added again; both lines lead to the
    // same folder, whose log is left as it was. The combo boxes show no plate.
    void duplicatePlate()
    {
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        fixture::vehicles(folder, {{"ABC-123", 45}});
        // The folder must exist before the log can be written into it: opening a QFile for writing
        // creates the file but not its folder.
        QVERIFY(folder.createVehicleFolder("ABC-123"));
        const QString log = *folder.vehicleFile("ABC-123", kx::storage::files::Napiadat);
        QFile f(log);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One record's length of a recognisable filling, so that a log emptied, replaced or
        // extended by the second addition would show.
        f.write(QByteArray(NapiadatRekord::Length, 'x'));
        f.close();

        frmKordax w{folder};
        w.Form_Load();
        // Both plate boxes are given a text first; otherwise finding them empty after the addition
        // would prove nothing.
        w.Combo1->setEditText("ABC-123");
        const auto setupWindow = w.makeSetupWindow();
        frmSetup &s = *setupWindow;
        s.cmbRendszam->setEditText("ABC-123");
        // The leading blank makes a stored plate that differs from the first, while the trimmed
        // folder name is the same.
        s.txRendszam->setText(" ABC-123");
        s.txTank->setText("60");
        s.cmdRendszamFelvesz->click();

        QCOMPARE(linesOf(s.List1), (QStringList{"ABC-123  - 45", " ABC-123 - 60"}));
        QCOMPARE(itemsOf(w.Combo1), (QStringList{"ABC-123 ", " ABC-123"}));
        QCOMPARE(w.Combo1->currentText(), QString());
        QCOMPARE(s.cmbRendszam->currentText(), QString());
        QCOMPARE(fixture::folders(folder), QStringList{"ABC-123"});
        QCOMPARE(fileBytes(log), QByteArray(NapiadatRekord::Length, 'x'));
    }

    // A vehicle file that cannot be written: the box names it, nothing else happens.
    void addVehicleWriteFails()
    {
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        QVERIFY(QDir().mkpath(folder.file(kx::storage::files::Rendsz))); // a folder where the file should be
        frmKordax w{folder};
        const auto setupWindow = w.makeSetupWindow();
        frmSetup &s = *setupWindow;
        s.txRendszam->setText("ABC-123");
        s.txTank->setText("45");
        ModalAnswers answers;
        answers.push(QMessageBox::Ok);
        s.cmdRendszamFelvesz->click();
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.seen(0).title, QStringLiteral(" H i b a !"));
        QVERIFY(answers.seen(0).text.contains(QStringLiteral("rendsz.dat")));
        // The one entry is the obstacle made above. No "ABC-123" folder remains, so a vehicle that
        // could not be stored leaves nothing behind.
        QCOMPARE(fixture::folders(folder), QStringList{"rendsz.dat"});
        QCOMPARE(s.txRendszam->text(), QStringLiteral("ABC-123"));
    }

    // A folder that cannot be made for the new vehicle is reported, and the
    // vehicle is not stored: its log would have nowhere to go.
    void addVehicleFolderFails()
    {
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        QFile blocker(dir.filePath(QStringLiteral("ABC-123"))); // a file where the folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        frmKordax w{folder};
        const auto setupWindow = w.makeSetupWindow();
        frmSetup &s = *setupWindow;
        s.txRendszam->setText("ABC-123");
        s.txTank->setText("45");
        ModalAnswers answers;
        answers.push(QMessageBox::Ok);
        s.cmdRendszamFelvesz->click();
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.seen(0).title, QStringLiteral(" H i b a !"));
        QVERIFY(answers.seen(0).text.contains(QStringLiteral("ABC-123")));
        QVERIFY2(answers.seen(0).text.contains(QStringLiteral("nincs felvéve")), qPrintable(answers.seen(0).text));
        // The counterpart of addVehicleWriteFails: there the record fails and no folder may
        // remain, here the folder fails and no record may remain. A change to the order of the two
        // steps has to satisfy both tests.
        QCOMPARE(storedVehicles(folder).size(), 0);
        QVERIFY(linesOf(s.List1).isEmpty());
    }

    // Enter in a box or on a list line presses no button: it adds, removes or stores nothing.
    void enterPressesNoButton()
    {
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        fixture::vehicles(folder, {{"ABC-123", 45}});
        writeSettings(folder, true, "ABC-123");
        const QByteArray vehicles = fileBytes(folder.file(kx::storage::files::Rendsz));
        const QByteArray settings = fileBytes(folder.file(kx::storage::files::Set));
        frmKordax w{folder};
        const auto setupWindow = w.makeSetupWindow();
        frmSetup &s = *setupWindow;
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        ModalAnswers answers; // none expected

        // The start-up plate typed and Enter: not stored.
        s.cmbRendszam->setFocus();
        s.cmbRendszam->setEditText(QString());
        QTest::keyClicks(s.cmbRendszam, QStringLiteral("XYZ"));
        // Qt has separate key codes for the main Return key and the keypad's Enter, so the test
        // uses both.
        QTest::keyClick(s.cmbRendszam, Qt::Key_Return);
        QCOMPARE(fileBytes(folder.file(kx::storage::files::Set)), settings);

        // A vehicle added with the button, then Enter in the boxes: not added again.
        s.SSTab1->setCurrentIndex(1);
        QTest::mouseClick(s.txRendszam, Qt::LeftButton);
        QTest::keyClicks(s.txRendszam, QStringLiteral("XYZ-987"));
        QTest::mouseClick(s.txTank, Qt::LeftButton);
        // The box already holds "0"; selecting it lets the typed "50" replace it instead of being
        // added to it.
        s.txTank->selectAll();
        QTest::keyClicks(s.txTank, QStringLiteral("50"));
        QTest::keyClick(s.txTank, Qt::Key_Enter);
        // At this point both boxes are filled in and the add button is enabled, so Enter would
        // have had a complete vehicle to add.
        QCOMPARE(fileBytes(folder.file(kx::storage::files::Rendsz)), vehicles);
        QTest::mouseClick(s.cmdRendszamFelvesz, Qt::LeftButton);
        const QByteArray two = fileBytes(folder.file(kx::storage::files::Rendsz));
        // Exactly one record more than before, from the one real click on the button.
        QCOMPARE(two.size(), 2 * RendszRekord::Length);
        QTest::mouseClick(s.txRendszam, Qt::LeftButton);
        QTest::keyClick(s.txRendszam, Qt::Key_Return);
        QTest::keyClick(s.txTank, Qt::Key_Enter);
        QCOMPARE(fileBytes(folder.file(kx::storage::files::Rendsz)), two);

        // A line chosen and Enter on it: not removed.
        clickLine(s.List1, 0);
        // Confirms that the removal button is ready, so Enter on the line would have something to
        // set off.
        QVERIFY(s.cmdRendszamDel->isEnabled());
        QTest::keyClick(s.List1, Qt::Key_Return);
        QCOMPARE(fileBytes(folder.file(kx::storage::files::Rendsz)), two);

        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        // Enter must not close the window either.
        QVERIFY(s.isVisible());
    }

    // Removal asks nothing, copies the other vehicles through the temporary
    // file, shows plates alone and leaves the vehicle's folder, log and the
    // start-up plate alone.
    void removeVehicle()
    {
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        fixture::vehicles(folder, {{"AAA-111", 40}, {"BBB-222", 50}, {"CCC-333", 60}});
        writeSettings(folder, true, "BBB-222");
        QVERIFY(folder.createVehicleFolder("BBB-222"));
        const QString log = *folder.vehicleFile("BBB-222", kx::storage::files::Napiadat);
        QFile f(log);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(NapiadatRekord::Length, 'x'));
        f.close();
        // The settings are kept to compare later: the removed vehicle is also the start-up plate,
        // and that choice must survive.
        const QByteArray settingsBefore = fileBytes(folder.file(kx::storage::files::Set));
        const QByteArray before = fileBytes(folder.file(kx::storage::files::Rendsz));

        frmKordax w{folder};
        w.Form_Load();
        const auto setupWindow = w.makeSetupWindow();
        frmSetup &s = *setupWindow;
        s.show();
        s.SSTab1->setCurrentIndex(1);
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        clickLine(s.List1, 1);
        QVERIFY(s.cmdRendszamDel->isEnabled());

        // No answer is queued, because removal is expected to open no box.
        ModalAnswers answers;
        s.cmdRendszamDel->click();
        QCOMPARE(answers.count(), 0);
        // A vehicle record takes 10 bytes, 8 for the plate and 2 for the size. Of the 30 bytes, 10
        // to 19 belong to the middle vehicle; the first and last records must remain byte for
        // byte.
        QCOMPARE(fileBytes(folder.file(kx::storage::files::Rendsz)), before.left(10) + before.mid(20));
        QVERIFY(!QFileInfo::exists(folder.file(kx::storage::files::RendszTemp)));
        // After a removal the lines are the padded plates without sizes, so the list's format
        // depends on what was done last.
        QCOMPARE(linesOf(s.List1), (QStringList{"AAA-111 ", "CCC-333 "}));
        QCOMPARE(itemsOf(s.cmbRendszam), (QStringList{"AAA-111 ", "CCC-333 "}));
        QCOMPARE(itemsOf(w.Combo1), (QStringList{"AAA-111 ", "CCC-333 "}));
        QCOMPARE(w.Combo1->currentText(), QString());
        QVERIFY(!s.cmdRendszamDel->isEnabled());
        QCOMPARE(fileBytes(log), QByteArray(NapiadatRekord::Length, 'x'));
        QCOMPARE(fileBytes(folder.file(kx::storage::files::Set)), settingsBefore);

        // The next addition shows the tank sizes again.
        clickLine(s.List1, 0);
        s.txRendszam->setText("DDD-444");
        s.txTank->setText("70");
        s.cmdRendszamFelvesz->click();
        QCOMPARE(linesOf(s.List1), (QStringList{"AAA-111  - 40", "CCC-333  - 60", "DDD-444  - 70"}));

        // The refill dropped the selection and with it the button: nothing can be removed.
        QVERIFY(!s.cmdRendszamDel->isEnabled());
        const QByteArray three = fileBytes(folder.file(kx::storage::files::Rendsz));
        // A click on the disabled button is ignored, so the three vehicles must stay as they are.
        s.cmdRendszamDel->click();
        QCOMPARE(answers.count(), 0);
        QCOMPARE(fileBytes(folder.file(kx::storage::files::Rendsz)), three);
        QVERIFY(!s.cmdRendszamDel->isEnabled());
    }

    // The switch acts on the running program only; "Rögzítés" stores it
    // with the start-up plate. Closing keeps what the switch did.
    // On its own, without a main window, the window says what it changed: the
    // vehicle list after an add and a removal, the added vehicle to choose only
    // while the given plate is empty, and the switch as it is clicked.
    void signalsWithoutMainWindow()
    {
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        fixture::vehicles(folder, {{"ABC-123", 45}});
        writeSettings(folder, true, "ABC-123");
        // The window gets a function that reads this variable by reference, so changing it later
        // changes what the window takes for the main window's plate.
        QString mainPlate;
        frmSetup s(folder, [&] { return mainPlate; }, nullptr);
        // The spies are connected before Form_Load, so the zero count below also covers signals
        // sent while the window fills its lists.
        QSignalSpy vehicles(&s, &frmSetup::vehiclesChanged);
        QSignalSpy chosen(&s, &frmSetup::addedVehicleChosen);
        QSignalSpy switched(&s, &frmSetup::warningsSwitched);
        s.Form_Load();
        QCOMPARE(vehicles.size() + chosen.size() + switched.size(), 0);

        const auto add = [&](const char *plate) {
            s.txRendszam->setText(QString::fromUtf8(plate));
            s.txTank->setText(QStringLiteral("40"));
            s.cmdRendszamFelvesz->click();
        };
        add("NEW-001");
        QCOMPARE(vehicles.size(), 1);
        // The given plate was still empty at this addition, so the new vehicle is offered as the
        // choice. The second addition finds "NEW-001" there, and this count stays at 1.
        QCOMPARE(chosen.size(), 1);
        mainPlate = QStringLiteral("NEW-001");
        add("NEW-002");
        QCOMPARE(vehicles.size(), 2);
        QCOMPARE(chosen.size(), 1);

        // The window is not shown in this test, so the line is selected through the item and not
        // with the mouse.
        s.List1->item(0)->setSelected(true);
        s.cmdRendszamDel->click();
        // Two additions and one removal.
        QCOMPARE(vehicles.size(), 3);
        QCOMPARE(chosen.size(), 1);

        s.chkRiaszt->click();
        s.chkRiaszt->click();
        QCOMPARE(switched.size(), 2);
        // The switch starts on, as stored, so the first click reports off and the second on.
        QCOMPARE(switched.at(0).at(0).toBool(), false);
        QCOMPARE(switched.at(1).at(0).toBool(), true);
    }

    void warningsSwitchAndSettings()
    {
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        fixture::vehicles(folder, {{"ABC-123", 45}, {"XYZ-987", 50}});
        writeSettings(folder, true, "ABC-123");
        const QByteArray before = fileBytes(folder.file(kx::storage::files::Set));
        frmKordax w{folder};
        w.Form_Load();
        QVERIFY(w.Timer1->isActive());

        // After release() the test owns the window and deletes it at the end. It has to outlive
        // its closing, because the timer is checked after that.
        auto *s = w.makeSetupWindow().release();
        s->show();
        QVERIFY(QTest::qWaitForWindowExposed(s));
        s->chkRiaszt->click();
        QCOMPARE(s->chkRiaszt->text(), QStringLiteral("  Kikapcsolva  "));
        QVERIFY(!w.Timer1->isActive());
        // Check1 is the main window's own switch and stays checked while the timer stops, so the
        // two need not agree.
        QVERIFY(w.Check1->isChecked());
        QCOMPARE(fileBytes(folder.file(kx::storage::files::Set)), before);

        s->chkRiaszt->click();
        QCOMPARE(s->chkRiaszt->text(), QStringLiteral("  Bekapcsolva  "));
        QVERIFY(w.Timer1->isActive());
        QCOMPARE(fileBytes(folder.file(kx::storage::files::Set)), before);

        // Turned off once more before storing, so that the stored value differs from the one the
        // file started with.
        s->chkRiaszt->click();
        s->cmbRendszam->setCurrentIndex(1);
        s->cmdSetup->click();
        // value(0) gives a default record if nothing could be read. The plate comparison below is
        // what shows that a record was really stored.
        SetRekord stored = readAll<SetRekord>(folder.file(kx::storage::files::Set)).value(0);
        QVERIFY(!stored.Riasztas);
        QCOMPARE(stored.UtolsoRendszam, QStringLiteral("XYZ-987   "));
        // The file is still one record long: storing replaces the old settings and does not append
        // to them.
        QCOMPARE(QFileInfo(folder.file(kx::storage::files::Set)).size(), qint64(SetRekord::Length));
        QVERIFY(s->isVisible());

        s->cmdVissza->click();
        QVERIFY(!s->isVisible());
        // Closing does not return to the stored state or to what the switch was at opening; the
        // timer stays as the last click left it.
        QVERIFY(!w.Timer1->isActive());
        delete s;
    }

    // Both pick-lists go through the same body, with the notes column choosing the file, its
    // temporary file, the list, the buttons and the main window's box.
    void removeText_data()
    {
        QTest::addColumn<bool>("notes");
        QTest::addColumn<bool>("yes");
        QTest::newRow("part name, Yes") << false << true;
        QTest::newRow("part name, No") << false << false;
        QTest::newRow("note text, Yes") << true << true;
        QTest::newRow("note text, No") << true << false;
    }

    void removeText()
    {
        QFETCH(bool, notes);
        QFETCH(bool, yes);
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        const QString file = folder.file(notes ? kx::storage::files::Megjegyz : kx::storage::files::Alkatr);
        const QString temp = folder.file(notes ? kx::storage::files::MegjegyzTemp : kx::storage::files::AlkatrTemp);
        const QStringList texts{"Olajszűrő", "Fékbetét", "Izzó"};
        fixture::texts(file, texts);
        const QByteArray before = fileBytes(file);

        frmKordax w{folder};
        w.Form_Load();
        QComboBox *mainBox = notes ? w.txMegjegyzes : w.txAlkatresz;
        const auto setupWindow = w.makeSetupWindow();
        frmSetup &s = *setupWindow;
        s.show();
        s.SSTab1->setCurrentIndex(2);
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        QListWidget *list = notes ? s.listMegj : s.listAlkatr;
        QPushButton *button = notes ? s.cmdMegjDel : s.cmdAlkatrDel;
        QPushButton *other = notes ? s.cmdAlkatrDel : s.cmdMegjDel;
        // The middle of three lines is chosen, so that removing the wrong neighbour would show.
        clickLine(list, 1);
        QCOMPARE(notes ? s.MegjKijelolt : s.AlkatrKijelolt, qint16(2));
        QVERIFY(button->isEnabled());
        // A selection in one list must not enable the other list's removal button.
        QVERIFY(!other->isEnabled());

        ModalAnswers answers;
        answers.push(yes ? QMessageBox::Yes : QMessageBox::No);
        button->click();
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.seen(0).title, QStringLiteral(" TÖRLÉS az adatállományból !"));
        QCOMPARE(answers.seen(0).text, QStringLiteral("Biztos T Ö R Ö L H E T Ő\n\ra kijelölt tétel? "));
        QCOMPARE(answers.seen(0).icon, QMessageBox::Question);
        QCOMPARE(answers.seen(0).buttons, QMessageBox::Yes | QMessageBox::No);
        QVERIFY(!button->isEnabled());
        // The temporary file must be gone after either answer.
        QVERIFY(!QFileInfo::exists(temp));
        QVERIFY(list->selectedItems().isEmpty());
        // Answered no, the selection number is kept; the list read anew after a removal has none.
        QCOMPARE(notes ? s.MegjKijelolt : s.AlkatrKijelolt, qint16(yes ? 0 : 2));

        const QStringList left = yes ? QStringList{"Olajszűrő", "Izzó"} : texts;
        if (yes)
            QCOMPARE(fileBytes(file), before.left(50) + before.mid(100));
        else
            QCOMPARE(fileBytes(file), before);
        QCOMPARE(linesOf(list), fixture::padded(left, 50));
        // The main window keeps offering the removed text until its next start.
        QCOMPARE(itemsOf(mainBox).size(), 3);
        // The main window's items are trimmed, while the setup lists show the texts padded to 50
        // characters.
        QVERIFY(itemsOf(mainBox).contains(QStringLiteral("Fékbetét")));
    }

    // The menu entry opens the window modally over the main window.
    void menuOpensModalWindow()
    {
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        writeSettings(folder, true, QString());
        frmKordax w{folder};
        w.Form_Load();
        // The main window is shown first, since the offset is measured from its position.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        QString title;
        bool modal = false;
        QPoint offset;
        // The values are copied out and compared after the window has closed. A failed QCOMPARE
        // inside the function would return from that function alone, perhaps before the button
        // that closes the window is clicked, and trigger() would go on waiting.
        onModalWindow<frmSetup>([&](frmSetup *s) {
            title = s->windowTitle();
            modal = s->isModal();
            offset = s->pos() - w.pos();
            s->cmdVissza->click();
        });
        w.mnuSetup->trigger();
        QCOMPARE(title, QStringLiteral("Beállítások"));
        QVERIFY(modal);
        QCOMPARE(offset, QPoint(kx::controls::twipsToPixelsX(2000, &w), kx::controls::twipsToPixelsY(2500, &w)));
        // The window is gone after closing, so opening it repeatedly does not pile up windows
        // under the main one.
        QVERIFY(!w.findChild<frmSetup *>());
    }
};

// These tests create widgets, so they need a full QApplication, which this macro sets up.
QTEST_MAIN(TestFrmSetup)
#include "test_frmsetup.moc"
