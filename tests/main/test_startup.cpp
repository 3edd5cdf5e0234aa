// The main window as it comes up: its controls and texts, what start-up takes
// from the vehicle and settings files, the warnings switch and the exit question.

#include "modal.h"
#include "testhelpers.h"

#include "charts/chartpanel.h"
#include "common/clock.h"
#include "common/locale.h"
#include "controls/window.h"
#include "common/version.h"
#include "controls/datepicker.h"
#include "main/frmKordax.h"
#include "storage/recordfile.h"
#include "storage/records.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kx::storage;

namespace {

// Tries the widget types in turn and returns what a user reads on the control: a button's caption,
// a group box's title, an edit's content or a combo box's current entry. Another type, or a null
// pointer, gives a marker text, so a control of an unexpected type cannot pass as one whose text
// is empty.
QString textOf(QObject *o)
{
    // One cast covers push buttons, check boxes and radio buttons, which all derive from
    // QAbstractButton.
    if (auto *b = qobject_cast<QAbstractButton *>(o))
        return b->text();
    if (auto *g = qobject_cast<QGroupBox *>(o))
        return g->title();
    if (auto *l = qobject_cast<QLabel *>(o))
        return l->text();
    if (auto *e = qobject_cast<QLineEdit *>(o))
        return e->text();
    if (auto *c = qobject_cast<QComboBox *>(o))
        return c->currentText();
    return QStringLiteral("<no text>");
}

// The widget that Tab moves to next.
QWidget *nextTabStop(QWidget *w)
{
    QWidget *n = w->nextInFocusChain();
    // The focus chain is a ring that also holds widgets Tab skips, such as plain labels. Focus
    // policies are bit sets, so the mask accepts StrongFocus too. Coming back to w ends the walk,
    // and w itself is returned when nothing else takes Tab.
    while (n != w && !(n->focusPolicy() & Qt::TabFocus))
        n = n->nextInFocusChain();
    return n;
}

} // namespace

// Each test builds its own window on a temporary folder. controls() and labelsAndPanels() leave
// out Form_Load() and so check what the constructor sets up; the other tests call it first,
// because that is where the vehicle and settings files take effect.
class TestStartup : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row. The fixed time lets
    // freshInstallation() compare the date picker with now() exactly.
    void init()
    {
        kx::common::setLocale(kx::common::Locale::hungarian());
        kx::common::setFixedNow(QDateTime(QDate(2013, 3, 15), QTime(10, 30)));
    }
    // Runs after a failed row too, where a failed check has already left the test function early.
    void cleanup() { kx::common::setFixedNow({}); }

    void controls_data()
    {
        // The column names and types must match the QFETCH lines in controls(); a mismatch shows
        // up only when the test runs.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<bool>("enabled");

        QTest::newRow("cmdMegjegyzes") << "cmdMegjegyzes" << "Felvesz" << "Megjegyzés szöveg felvétele..." << true;
        QTest::newRow("cmdAlkatresz") << "cmdAlkatresz" << "Felvesz" << "Alkatrész szöveg felvétele..." << true;
        QTest::newRow("FrameTank") << "FrameTank" << "Tankolás" << "" << true;
        QTest::newRow("ChkTeletank") << "ChkTeletank" << "Tele tankolva" << "" << true;
        QTest::newRow("FrameAlkatresz") << "FrameAlkatresz" << "Alkatrész csere" << "" << true;
        QTest::newRow("ChkOlajcsere") << "ChkOlajcsere" << "Olajcsere" << "" << true;
        QTest::newRow("ChkSzurocsere") << "ChkSzurocsere" << "Szűrőbetét csere" << "" << true;
        QTest::newRow("ChkGyertyacsere") << "ChkGyertyacsere" << "Gyertya csere" << "" << true;
        QTest::newRow("cmd_figyel") << "cmd_figyel" << "&Figyelmeztetés" << "Figyelmeztetés felvitele" << true;
        QTest::newRow("cmd_rogzit") << "cmd_rogzit" << "&Rögzítés" << "A szövegmezőkbe írt adatok rögzítése" << true;
        // This button and cmd_del act on the selected list item, and they are the rows that expect
        // a disabled control.
        QTest::newRow("cmd_modosit") << "cmd_modosit" << "&Módosítás" << "A listamezőben kijelölt tétel módosítása" << false;
        QTest::newRow("cmd_lista") << "cmd_lista" << "&Lista" << "Teljes lista lekérése" << true;
        QTest::newRow("cmd_del") << "cmd_del" << "&Törlés" << "A listamező kijelölt tételének törlése" << false;
        QTest::newRow("FrameSzürö") << "FrameSzürö" << "Lista szűrési feltétele" << "" << true;
        QTest::newRow("opSzürö_0") << "opSzürö_0" << "Teljes lista" << "" << true;
        QTest::newRow("opSzürö_1") << "opSzürö_1" << "Éves lista" << "" << true;
        QTest::newRow("opSzürö_2") << "opSzürö_2" << "Havi lista" << "" << true;
        QTest::newRow("cmdSzürés") << "cmdSzürés" << "Listázás" << "" << true;
        QTest::newRow("Frame1") << "Frame1" << "Statisztika" << "A statisztika az átlagok alapján tájékoztató jellegű..." << true;
        QTest::newRow("lb_ft_km") << "lb_ft_km" << "" << "Az egy kilométerre jutó üzemanyag költség." << true;
        // One space on each side is the caption as built. Clicking the box on again gives two, as
        // switchWritesSetting() expects.
        QTest::newRow("Check1") << "Check1" << " Bekapcsolva " << "Figyelmeztetések ki-be kapcsolása..." << true;
        QTest::newRow("cmdGrafikon") << "cmdGrafikon" << "&Grafikon megjelenítése" << "" << true;
        QTest::newRow("Label3") << "Label3" << "Grafikon típusa:" << "" << true;
        QTest::newRow("txtGrafDb") << "txtGrafDb" << "50" << "" << true;
        QTest::newRow("txMegjKtg") << "txMegjKtg" << "" << "" << true;
        QTest::newRow("txKmOra") << "txKmOra" << "" << "" << true;
        QTest::newRow("tx_fogyaszt") << "tx_fogyaszt" << "" << "" << true;
    }

    // Every control is there under its own name with its caption, tooltip and state.
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, toolTip);
        QFETCH(bool, enabled);
        QTemporaryDir dir;
        frmKordax w{DataFolder(dir.path())};
        auto *o = w.findChild<QWidget *>(name);
        // Stops here when no descendant has this object name, before the null pointer would be
        // used below.
        QVERIFY2(o, qPrintable(name));
        QCOMPARE(textOf(o), text);
        QCOMPARE(o->toolTip(), toolTip);
        QCOMPARE(o->isEnabled(), enabled);
    }

    void labelsAndPanels()
    {
        QTemporaryDir dir;
        frmKordax w{DataFolder(dir.path())};
        QStringList labels;
        // The search goes through nested panels as well. The loop below checks only that a caption
        // exists somewhere, not its place or how often it occurs; "Liter" and "liter" count as two
        // captions, since the comparison is case-sensitive.
        for (QLabel *l : w.findChildren<QLabel *>())
            labels << l->text();
        for (const char *caption : {"Dátum", "Megjegyzés", "Költség:", "Rendszám", "Km óra állás", "Liter",
                                    "Tankolt költség", "Üzemanyag ár", "liter", "Alkatrész megnevezése",
                                    "Alkatrész költség", "Listázandó   Év - Hónap", "Eddigi Költség :",
                                    "Ebből benzin :", "Alkatrész :", "Összes tankolás :", "Megtett út :",
                                    "Átlag fogyasztás:", "Kilométer költség:", "Várható tankolás:",
                                    "Még megtehető km:", "kb.", "Pillanatnyi átlag fogy.:", "Grafikon típusa:"})
            QVERIFY2(labels.contains(QString::fromUtf8(caption)), caption);

        // The window is never shown in this test, so isVisible() would be false for every child.
        // isHidden() tells whether the widget itself was hidden.
        QVERIFY(w.FrameSzürö->isHidden());
        QVERIFY(w.FrmGrafikon->isHidden());
        QVERIFY(w.opSzürö[1]->isChecked());
        QVERIFY(w.DTPSzürö->isEnabled());
        QVERIFY(w.ChkTeletank->isChecked());
        QVERIFY(!w.ChkOlajcsere->isChecked());
        QVERIFY(w.FrmGrafikon->chkGrafikon->isHidden());
        QVERIFY(w.FrmGrafikon->HScroll1->isHidden());
        QVERIFY(w.FrmGrafikon->txtGrafDb->isHidden());
        QCOMPARE(w.FrmGrafikon->HScroll1->minimum(), 1);
        QCOMPARE(w.FrmGrafikon->HScroll1->value(), 1);
        // QCOMPARE wants the same type on both sides, hence the qint16 around the zeros.
        QCOMPARE(w.SzuroMod, qint16(0));
        QCOMPARE(w.KijeloltRekord, qint16(0));
        QCOMPARE(w.Timer1->interval(), 5000);
        // The timer already runs after construction; Form_Load() stops it when the settings have
        // warnings off, as freshInstallation() shows.
        QVERIFY(w.Timer1->isActive());
        QVERIFY(w.Combo1->isEditable());
        QVERIFY(w.txMegjegyzes->isEditable());
        QVERIFY(w.txAlkatresz->isEditable());

        QStringList menu;
        for (QAction *a : w.menuBar()->actions())
            menu << a->text() + "=" + a->objectName();
        // Comparing whole lists fixes the order of the menu as well as each text and object name.
        QCOMPARE(menu, (QStringList{"&Kilépés=mnuKilep", "&Beállítások=mnuSetup", "&Gumik=mnuGumik",
                                    "&Javítások - Szervíz=mnuSzerviz", "Ny&omtatás=mnuPrint", "&Adatok=mnuAdatok",
                                    "Ki&mutatás=mnuKimutatas", "&Súgó=mnuSugo"}));

        // The fuel price is worked out on leaving the cost box: litres come first.
        QCOMPARE(nextTabStop(w.txKmOra), w.txTankoltLiter);
        QCOMPARE(nextTabStop(w.txTankoltLiter), w.txTankoltKtg);
    }

    void title()
    {
        // A given version checks the format alone; the window's own title is then compared using
        // the program's current version.
        QCOMPARE(frmKordax::titleText(kx::common::versionText(2, 0, 12)), QStringLiteral("Kordax költség nyilvántartó - 2.0.12"));
        QTemporaryDir dir;
        frmKordax w{DataFolder(dir.path())};
        w.Form_Load();
        QCOMPARE(w.windowTitle(), QStringLiteral("Kordax költség nyilvántartó - ") + kx::common::programVersion());
        // A twip is 1/1440 inch, so 10600 of them are about 707 pixels at 96 dpi. Converting for
        // this window avoids tying the check to one screen resolution.
        QCOMPARE(w.height(), kx::controls::twipsToPixelsY(10600, &w));
    }

    void chartTypes()
    {
        QTemporaryDir dir;
        frmKordax w{DataFolder(dir.path())};
        w.Form_Load();
        QStringList items;
        for (int i = 0; i < w.FrmGrafikon->Combo2->count(); ++i)
            items << w.FrmGrafikon->Combo2->itemText(i);
        QCOMPARE(items, (QStringList{"2D terület", "2D oszlop", "2D vonal", "3D terület", "3D oszlop", "3D vonal"}));
        // The preselected type is the second entry, so a list that was merely filled and left at
        // its first entry would fail.
        QCOMPARE(w.FrmGrafikon->Combo2->currentText(), QStringLiteral("2D oszlop"));
    }

    void freshInstallation()
    {
        QTemporaryDir dir;
        frmKordax w{DataFolder(dir.path())};
        w.Form_Load();
        QCOMPARE(w.Combo1->count(), 0);
        QCOMPARE(w.Combo1->currentText(), QString());
        // Warnings off: the switch handling ran once and wrote the setting back.
        QVERIFY(!w.Check1->isChecked());
        QCOMPARE(w.Check1->text(), QStringLiteral("  Kikapcsolva  "));
        QVERIFY(!w.Timer1->isActive());
        // The folder started out empty, so this file was created during Form_Load(), holding
        // exactly one default record.
        QCOMPARE(fileBytes(dir.filePath("set.dat")), SetRekord().encode());
        QCOMPARE(w.DTPicker1->value(), kx::common::now());
    }

    void vehiclesAndSettings_data()
    {
        QTest::addColumn<bool>("riasztas");
        QTest::newRow("warnings on") << true;
        QTest::newRow("warnings off") << false;
    }

    void vehiclesAndSettings()
    {
        QFETCH(bool, riasztas);
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        writeVehicles(folder, {"ABC-123", "XYZ-987"});
        writeSettings(folder, riasztas, "XYZ-987");
        // Taken before the window exists, so that any byte changed by start-up shows in the last
        // comparison.
        const QByteArray before = fileBytes(folder.file(kx::storage::files::Set));

        frmKordax w{folder};
        w.Form_Load();
        // Plates as stored: eight characters, padding kept; the start-up plate with its ten.
        QCOMPARE(w.Combo1->count(), 2);
        QCOMPARE(w.Combo1->itemText(0), QStringLiteral("ABC-123 "));
        QCOMPARE(w.Combo1->itemText(1), QStringLiteral("XYZ-987 "));
        // The seven-character plate has three spaces after it here but one in the list, so the
        // text shown equals neither list entry. currentPlate() gives it without padding.
        QCOMPARE(w.Combo1->currentText(), QStringLiteral("XYZ-987   "));
        QCOMPARE(w.currentPlate(), QStringLiteral("XYZ-987"));
        QCOMPARE(w.Check1->isChecked(), riasztas);
        QCOMPARE(w.Check1->text(), riasztas ? QStringLiteral(" Bekapcsolva ") : QStringLiteral("  Kikapcsolva  "));
        QCOMPARE(w.Timer1->isActive(), riasztas);
        // Writing the same value back keeps the plate and every byte.
        QCOMPARE(fileBytes(folder.file(kx::storage::files::Set)), before);
    }

    void switchWritesSetting()
    {
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        writeSettings(folder, true, "ABC-123");
        frmKordax w{folder};
        w.Form_Load();

        w.Check1->click();
        QCOMPARE(w.Check1->text(), QStringLiteral("  Kikapcsolva  "));
        QVERIFY(!w.Timer1->isActive());
        // readAll() returns a list; value(0) gives a default record instead of failing an
        // assertion when the list is empty.
        SetRekord s = readAll<SetRekord>(folder.file(kx::storage::files::Set)).value(0);
        QVERIFY(!s.Riasztas);
        QCOMPARE(s.UtolsoRendszam.trimmed(), QStringLiteral("ABC-123"));

        w.Check1->click();
        QCOMPARE(w.Check1->text(), QStringLiteral("  Bekapcsolva  "));
        QVERIFY(w.Timer1->isActive());
        s = readAll<SetRekord>(folder.file(kx::storage::files::Set)).value(0);
        QVERIFY(s.Riasztas);
        // Two clicks have written the setting twice; a size of one record shows that the record
        // was replaced, not appended.
        QCOMPARE(QFileInfo(folder.file(kx::storage::files::Set)).size(), qint64(SetRekord::Length));
    }

    void exitQuestion_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes ends") << true;
        QTest::newRow("No stays") << false;
    }

    void exitQuestion()
    {
        QFETCH(bool, yes);
        QTemporaryDir dir;
        frmKordax w{DataFolder(dir.path())};
        w.Form_Load();
        // The result is read from isVisible(), which would be false for both answers if the window
        // had never been shown.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        ModalAnswers answers;
        // The answer must be queued before the trigger: trigger() does not return until the
        // question is closed, and the timer in ModalAnswers clicks the button from inside that
        // wait.
        answers.push(yes ? QMessageBox::Yes : QMessageBox::No);
        w.mnuKilep->trigger();
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.seen(0).title, QStringLiteral(" Kilépés "));
        QCOMPARE(answers.seen(0).text, QStringLiteral("Biztos hogy Befejezed?\r\n\r\n"));
        QCOMPARE(answers.seen(0).icon, QMessageBox::Question);
        // An exact match: a further button, such as Cancel, would fail.
        QCOMPARE(answers.seen(0).buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(w.isVisible(), !yes);
    }
};

// Creates the application object that widgets need before running the slots. The include after it
// brings in the moc output, needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestStartup)
#include "test_startup.moc"
