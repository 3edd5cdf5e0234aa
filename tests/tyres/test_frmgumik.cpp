// The tyre register window driven as a user drives it: typing into its
// fields, clicking its buttons, rows and headings, answering its boxes; then
// the bytes of "Gumik.dat" and what the list shows.

#include "modal.h"
#include "testhelpers.h"

#include "common/locale.h"
#include "controls/window.h"
#include "controls/reportlist.h"
#include "main/frmKordax.h"
#include "storage/recordfile.h"
#include "storage/records.h"
#include "tyres/frmGumik.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace kx::storage;

namespace {

GumiRekord gumi(const QString &plate, const QString &tipus, qint16 evszak, qint32 maxKm, qint32 azota,
                qint16 fentVan = 0, qint32 kmFelszerelKor = 10000, const QString &meret = QStringLiteral("195/65 R15"))
{
    GumiRekord r;
    r.Rendszam = plate;
    r.KmFelszerelKor = kmFelszerelKor;
    r.Evszak = evszak;
    r.Tipus = tipus;
    r.Meret = meret;
    r.MaxKm = maxKm;
    r.FentVan = fentVan;
    r.AzotaFutottKm = azota;
    return r;
}

// A data folder with a vehicle file and a register.
struct Fixture {
    QTemporaryDir dir;
    DataFolder folder{dir.path()};

    explicit Fixture(const QList<GumiRekord> &register_ = {},
                     const QStringList &plates = {"ABC-123", "XYZ-987", "MNO-555"})
    {
        writeVehicles(folder, plates);
        if (!register_.isEmpty()) {
            QFile f(gumik());
            if (f.open(QIODevice::WriteOnly))
                f.write(bytesOf(register_));
        }
    }
    QString gumik() const { return folder.file(kx::storage::files::Gumik); }
    QByteArray bytes() const { return fileBytes(gumik()); }

    // The window as the main window opens it, shown so that clicks land.
    std::unique_ptr<frmGumik> open(const QString &mainPlate = QStringLiteral("ABC-123 "))
    {
        auto w = std::make_unique<frmGumik>(folder, mainPlate);
        w->Form_Load();
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            return nullptr;
        return w;
    }
};

QList<QStringList> rowsOf(const ReportList *list)
{
    QList<QStringList> rows;
    for (int i = 1; i <= list->rowCount(); ++i)
        rows << list->rowTexts(i);
    return rows;
}

QList<bool> checksOf(const ReportList *list)
{
    QList<bool> checks;
    for (int i = 1; i <= list->rowCount(); ++i)
        checks << list->isRowChecked(i);
    return checks;
}

void clickHeading(ReportList *list, int column)
{
    QHeaderView *h = list->header();
    const QPoint at(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
}

// A click on the box or dot of a check box or option, where the button takes it.
void tick(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

// Key by key; letters beyond ASCII arrive as the text of a key event, as from a Hungarian keyboard.
void type(QLineEdit *box, const QString &text)
{
    box->clear();
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(box, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace

class TestFrmGumik : public QObject {
    Q_OBJECT

private slots:
    void init() { kx::common::setLocale(kx::common::Locale::hungarian()); }

    void opening()
    {
        Fixture fx({gumi("ABC-123", "Téli 1", 0, 40000, 10000, 1), gumi("XYZ-987", "Másik", 1, 30000, 0),
                    gumi("ABC-123   ", "Nyári 1", 1, 40000, 40000, 0)});
        auto w = fx.open(QStringLiteral("  ABC-123   "));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Gumik nyilvántartása"));
        QCOMPARE(w->height(), kx::controls::twipsToPixelsY(7095, w.get()));
        // Centred with the width it is shown with, and narrow enough for a 1280-pixel screen.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(qAbs(w->frameGeometry().center().x() - screen.center().x()) <= 1,
                 qPrintable(QStringLiteral("left %1, width %2").arg(w->x()).arg(w->frameGeometry().width())));
        QVERIFY(qAbs(w->frameGeometry().center().y() - screen.center().y()) <= 1);
        QVERIFY(w->frameGeometry().width() <= 1280);
        QStringList items;
        for (int i = 0; i < w->cmbRendszam->count(); ++i)
            items << w->cmbRendszam->itemText(i);
        QCOMPARE(items, (QStringList{"ABC-123", "XYZ-987", "MNO-555"}));
        QCOMPARE(w->cmbRendszam->currentText(), QStringLiteral("ABC-123"));

        QStringList headings;
        for (int c = 0; c < w->ListViewGumi->columnCount(); ++c)
            headings << w->ListViewGumi->heading(c);
        QCOMPARE(headings, (QStringList{"Rendszám", "Gumi típusa", "Évszak", "Futott Km.", "Állapota", "rec"}));
        QCOMPARE(rowsOf(w->ListViewGumi), (QList<QStringList>{{"ABC-123   ", "Téli 1", "Téli", "10000", "75%-os", "1"},
                                                              {"ABC-123   ", "Nyári 1", "Nyári", "40000", "0%-os", "3"}}));
        QCOMPARE(checksOf(w->ListViewGumi), (QList<bool>{true, false}));

        // Only a row click makes the buttons of the selected set usable; nothing is chosen yet.
        for (QPushButton *b : {w->cmdGumiFel, w->cmdGumiLe, w->cmdGumiDel, w->cmdGumiModositKeret})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        QVERIFY(w->cmdGumiRogzites->isEnabled());
        QVERIFY(w->frameGumiModosit->isHidden());
        QCOMPARE(w->opGumiEvszakGroup->checkedId(), -1);
        QVERIFY(!w->chkGumiFentVan->isChecked());
        QCOMPARE(w->KijeloltRekord, qint16(0));

        // Ticking a row by hand stores nothing; the next fill shows the register again.
        const QByteArray before = fx.bytes();
        w->ListViewGumi->setRowChecked(2, true);
        w->BeolvasGumi();
        QCOMPARE(checksOf(w->ListViewGumi), (QList<bool>{true, false}));
        QCOMPARE(fx.bytes(), before);
    }

    // The captions of the controls, letter by letter.
    void captions()
    {
        Fixture fx;
        auto w = fx.open();
        QVERIFY(w);
        const QList<QPair<QAbstractButton *, QString>> buttons = {
            {w->opGumiEvszak[0], "Téli gumi"}, {w->opGumiEvszak[1], "Nyári gumi"},
            {w->opGumiEvszak[2], "Négyévszakos gumi"}, {w->chkGumiFentVan, "Jelenleg az autón van."},
            {w->cmdGumiRogzites, "Új gumi &Rögzítése"}, {w->cmdGumiFel, "&Felszerelése"},
            {w->cmdGumiLe, "&Leszerelése"}, {w->cmdGumiDel, "&Törlése"},
            {w->cmdGumiModositKeret, "&Módosítása"}, {w->cmdOsszesGumi, "Összes &Autót listáz"},
            {w->opMEszak[0], "Téli"}, {w->opMEszak[1], "Nyári"}, {w->opMEszak[2], "Négyévszakos"},
            {w->cmdGumiModosit, "Mód&osítás"}, {w->cmdGumiModositMegsem, "Még&sem"},
        };
        for (const auto &[button, text] : buttons)
            QCOMPARE(button->text(), text);
        QCOMPARE(w->frameGumi->title(), QStringLiteral("A kijelölt gumi"));
        QCOMPARE(w->frameGumiModosit->title(), QStringLiteral("Módosítás"));
        QVERIFY(w->frameGumiModosit->font().bold());
        QVERIFY(!w->txtMtipus->font().bold());
        QCOMPARE(w->mnuBezar->text(), QStringLiteral("&Bezár"));

        QStringList labels;
        for (QLabel *l : w->findChildren<QLabel *>())
            labels << l->text();
        for (const char *caption : {"Rendszám:", "Gumi típusa:", "Mérete:", "Max. km:",
                                    "Km. óra állása felszereléskor:", "Azóta futott Km.:"})
            QCOMPARE(labels.count(QString::fromUtf8(caption)), QString::fromUtf8(caption) == "Rendszám:" ? 1 : 2);
    }

    // A new register: the first set becomes record 1 with the fields as typed,
    // the fields keep their texts, and the list shows the vehicle's sets with the new one.
    void recordFirstSet()
    {
        Fixture fx;
        auto w = fx.open();
        QVERIFY(w);
        QCOMPARE(w->ListViewGumi->rowCount(), 0);
        ModalAnswers answers; // none expected: one that appears is closed and reported

        type(w->txtGumiTipusa, "Michelin Alpin A6 extra hosszú típusnévvel");
        type(w->txtGumiMeret, "195/65 R15");
        type(w->txtGumiMaxKm, "40 000");
        type(w->txtGumiKmFelszerelKor, "123 456");
        tick(w->opGumiEvszak[0]);
        tick(w->chkGumiFentVan);
        type(w->txtGumiAzotaFutottKm, "0");
        QTest::keyClick(w->txtGumiAzotaFutottKm, Qt::Key_Return); // presses no button
        QCOMPARE(fx.bytes(), QByteArray());
        QTest::mouseClick(w->cmdGumiRogzites, Qt::LeftButton);
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));

        GumiRekord want = gumi("ABC-123", "Michelin Alpin A6 extra hosszú", 0, 40000, 0, 1, 123456);
        QCOMPARE(fx.bytes(), want.encode());
        const QStringList firstRow{"ABC-123   ", "Michelin Alpin A6 extra hosszú", "Téli", "0", "100%-os", "1"};
        QCOMPARE(rowsOf(w->ListViewGumi), QList<QStringList>{firstRow});
        QCOMPARE(w->txtGumiMaxKm->text(), QStringLiteral("40 000"));
        QCOMPARE(w->txtGumiTipusa->text(), QStringLiteral("Michelin Alpin A6 extra hosszú típusnévvel"));

        // A second set of another vehicle goes behind it.
        w->cmbRendszam->setEditText("XYZ-987");
        tick(w->opGumiEvszak[2]);
        tick(w->chkGumiFentVan);
        QTest::mouseClick(w->cmdGumiRogzites, Qt::LeftButton);
        GumiRekord second = want;
        second.Rendszam = "XYZ-987";
        second.Evszak = 2;
        second.FentVan = 0;
        QCOMPARE(fx.bytes(), bytesOf({want, second}));
        QCOMPARE(rowsOf(w->ListViewGumi),
                 (QList<QStringList>{{"XYZ-987   ", "Michelin Alpin A6 extra hosszú", " 4 évszak", "0", "100%-os", "2"}}));

        w->cmbRendszam->setEditText("ABC-123");
        w->cmbRendszam_Click();
        QCOMPARE(rowsOf(w->ListViewGumi), QList<QStringList>{firstRow});
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
    }

    void refusedRecording_data()
    {
        QTest::addColumn<int>("season");
        QTest::addColumn<QString>("maxKm");
        QTest::addColumn<QString>("mountedAt");
        QTest::addColumn<QString>("text");

        QTest::newRow("no season") << -1 << "40000" << "0"
                                   << "Nincs kiválasztva a gumi évszaka!\r\nÍgy nem rögzíthető...";
        QTest::newRow("Max. km empty") << 1 << "" << "0" << "A Max. km nem szám!\r\nÍgy nem rögzíthető...";
        QTest::newRow("Max. km not a number") << 1 << "negyvenezer" << "0"
                                              << "A Max. km nem szám!\r\nÍgy nem rögzíthető...";
        QTest::newRow("beyond 32 bits") << 1 << "40000" << "5000000000"
                                        << "A Km. óra állása felszereléskor túl nagy szám!\r\nÍgy nem rögzíthető...";
    }

    // Fields that cannot be stored are named in an error box and nothing is written.
    void refusedRecording()
    {
        QFETCH(int, season);
        QFETCH(QString, maxKm);
        QFETCH(QString, mountedAt);
        QFETCH(QString, text);

        const GumiRekord kept = gumi("ABC-123", "Meglévő", 1, 30000, 100);
        Fixture fx({kept});
        auto w = fx.open();
        QVERIFY(w);
        type(w->txtGumiTipusa, "Új");
        type(w->txtGumiMaxKm, maxKm);
        type(w->txtGumiKmFelszerelKor, mountedAt);
        if (season >= 0)
            tick(w->opGumiEvszak[season]);

        ModalAnswers answers;
        answers.push(QMessageBox::Ok);
        QTest::mouseClick(w->cmdGumiRogzites, Qt::LeftButton);
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.seen(0).title, QStringLiteral(" H i b a !"));
        QCOMPARE(answers.seen(0).text, text);
        QCOMPARE(answers.seen(0).icon, QMessageBox::Critical);
        QCOMPARE(answers.seen(0).buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(fx.bytes(), kept.encode());
        QCOMPARE(w->txtGumiMaxKm->text(), maxKm);
    }

    // A register that cannot be written says so and keeps what was typed.
    void failedWrite()
    {
        Fixture fx;
        QVERIFY(QDir().mkdir(fx.gumik())); // a folder where the file should be
        auto w = fx.open();
        QVERIFY(w);
        type(w->txtGumiMaxKm, "40000");
        tick(w->opGumiEvszak[1]);

        ModalAnswers answers;
        answers.push(QMessageBox::Ok);
        QTest::mouseClick(w->cmdGumiRogzites, Qt::LeftButton);
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.seen(0).title, QStringLiteral(" H i b a !"));
        QVERIFY2(answers.seen(0).text.startsWith(QStringLiteral("Nem sikerült az adatállomány írása:\r\n")),
                 qPrintable(answers.seen(0).text));
        QVERIFY(answers.seen(0).text.contains(QStringLiteral("Gumik.dat")));
        QCOMPARE(w->txtGumiMaxKm->text(), QStringLiteral("40000"));
    }

    // A vehicle without sets lists nothing; "Összes Autót listáz" lists every set sorted by plate.
    void allVehicles()
    {
        Fixture fx({gumi("XYZ-987", "X téli", 0, 40000, 10000, 1), gumi("ABC-123", "A nyári", 1, 30000, 0),
                    gumi("MNO-555", "M négy", 2, 50, 7, 1), gumi("ABC-123", "A téli", 0, 40000, 48000)});
        auto w = fx.open(QStringLiteral("EMPTY-1"));
        QVERIFY(w);
        QCOMPARE(w->ListViewGumi->rowCount(), 0);

        QTest::mouseClick(w->cmdOsszesGumi, Qt::LeftButton);
        QCOMPARE(rowsOf(w->ListViewGumi), (QList<QStringList>{
                                              {"ABC-123   ", "A nyári", "Nyári", "0", "100%-os", "2"},
                                              {"ABC-123   ", "A téli", "Téli", "48000", "-20%-os", "4"},
                                              {"MNO-555   ", "M négy", " 4 évszak", "7", "", "3"},
                                              {"XYZ-987   ", "X téli", "Téli", "10000", "75%-os", "1"},
                                          }));
        QCOMPARE(checksOf(w->ListViewGumi), (QList<bool>{false, false, true, true}));

        // Picking a vehicle from the box lists its sets; the sort setting stays.
        w->cmbRendszam->setFocus();
        QTest::keyClick(w->cmbRendszam, Qt::Key_Down); // from "ABC-123" to "XYZ-987"
        QCOMPARE(w->cmbRendszam->currentText(), QStringLiteral("XYZ-987"));
        QCOMPARE(rowsOf(w->ListViewGumi), (QList<QStringList>{{"XYZ-987   ", "X téli", "Téli", "10000", "75%-os", "1"}}));
        QVERIFY(w->ListViewGumi->isSorted());
    }

    // Heading clicks sort ascending by the shown text, the same way on a second click.
    void headingSort()
    {
        Fixture fx({gumi("ABC-123", "b", 0, 40000, 9), gumi("ABC-123", "a", 1, 40000, 10),
                    gumi("ABC-123", "c", 2, 40000, 100)});
        auto w = fx.open();
        QVERIFY(w);
        auto column = [&](int c) {
            QStringList texts;
            for (int i = 1; i <= w->ListViewGumi->rowCount(); ++i)
                texts << w->ListViewGumi->text(i, c);
            return texts;
        };
        QCOMPARE(column(5), (QStringList{"1", "2", "3"}));
        clickHeading(w->ListViewGumi, 3);
        QCOMPARE(column(3), (QStringList{"10", "100", "9"}));
        clickHeading(w->ListViewGumi, 3);
        QCOMPARE(column(3), (QStringList{"10", "100", "9"}));
        clickHeading(w->ListViewGumi, 1);
        QCOMPARE(column(1), (QStringList{"a", "b", "c"}));

        // A list filled again after mounting keeps the order, each row with its own check mark.
        clickRow(w->ListViewGumi, 3);
        QTest::mouseClick(w->cmdGumiFel, Qt::LeftButton);
        QCOMPARE(column(1), (QStringList{"a", "b", "c"}));
        QCOMPARE(column(5), (QStringList{"2", "1", "3"}));
        QCOMPARE(checksOf(w->ListViewGumi), (QList<bool>{false, false, true}));
    }

    void rowClick_data()
    {
        QTest::addColumn<int>("fentVan");
        QTest::newRow("mounted") << 1;
        QTest::newRow("in the garage") << 0;
    }

    // A row fills the upper area with the stored texts as they stand and the
    // modify frame with them trimmed; the mount buttons follow FentVan.
    void rowClick()
    {
        QFETCH(int, fentVan);
        Fixture fx({gumi("XYZ-987", "Más", 0, 1, 1),
                    gumi("ABC-123", "Nokian WR", 2, 45050, 2500, qint16(fentVan), 98765, "205/55 R16")});
        auto w = fx.open();
        QVERIFY(w);
        QCOMPARE(w->ListViewGumi->rowCount(), 1);
        clickRow(w->ListViewGumi, 1);

        QCOMPARE(w->KijeloltRekord, qint16(2));
        QCOMPARE(w->cmbRendszam->currentText(), QStringLiteral("ABC-123   "));
        QCOMPARE(w->txtGumiTipusa->text(), QStringLiteral("Nokian WR") + QString(21, u' '));
        QCOMPARE(w->txtMtipus->text(), QStringLiteral("Nokian WR"));
        QCOMPARE(w->txtGumiMeret->text(), QStringLiteral("205/55 R16     "));
        QCOMPARE(w->txtMMeret->text(), QStringLiteral("205/55 R16"));
        QCOMPARE(w->txtGumiMaxKm->text(), QStringLiteral("45050"));
        QCOMPARE(w->txtMMaxKm->text(), QStringLiteral("45050"));
        QCOMPARE(w->txtGumiKmFelszerelKor->text(), QStringLiteral("98765"));
        QCOMPARE(w->txtMKmFelszKor->text(), QStringLiteral("98765"));
        QCOMPARE(w->txtGumiAzotaFutottKm->text(), QStringLiteral("2500"));
        QCOMPARE(w->txtMAzotaFutott->text(), QStringLiteral("2500"));
        QCOMPARE(w->opGumiEvszakGroup->checkedId(), 2);
        QCOMPARE(w->opMEszakGroup->checkedId(), 2);
        QCOMPARE(w->chkGumiFentVan->isChecked(), fentVan == 1);
        QVERIFY(w->cmdGumiDel->isEnabled());
        QVERIFY(w->cmdGumiModositKeret->isEnabled());
        QCOMPARE(w->cmdGumiFel->isEnabled(), fentVan == 0);
        QCOMPARE(w->cmdGumiLe->isEnabled(), fentVan == 1);
        // d is 450 (450.5 to even): 2500 / 450 = 5.
        QCOMPARE(w->ListViewGumi->text(1, 4), QStringLiteral("95%-os"));
    }

    // Mounting and unmounting change FentVan and nothing else; other sets stay mounted.
    void mountAndUnmount()
    {
        const GumiRekord first = gumi("ABC-123", "Fent", 0, 40000, 3000, 1, 5000);
        const GumiRekord second = gumi("ABC-123", "Lent", 1, 30000, 1234, 0, 7000);
        Fixture fx({first, second});
        auto w = fx.open();
        QVERIFY(w);
        clickRow(w->ListViewGumi, 2);
        // What was typed in the km boxes is not what mounting stores.
        type(w->txtGumiAzotaFutottKm, "999");
        QTest::mouseClick(w->cmdGumiFel, Qt::LeftButton);

        GumiRekord mounted = second;
        mounted.FentVan = 1;
        QCOMPARE(fx.bytes(), bytesOf({first, mounted}));
        QCOMPARE(checksOf(w->ListViewGumi), (QList<bool>{true, true}));
        // The list read anew has no selection: nothing acts on a set until a row is clicked.
        QCOMPARE(w->KijeloltRekord, qint16(0));
        for (QPushButton *b : {w->cmdGumiFel, w->cmdGumiLe, w->cmdGumiDel, w->cmdGumiModositKeret})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));

        clickRow(w->ListViewGumi, 1);
        QVERIFY(w->cmdGumiLe->isEnabled());
        QTest::mouseClick(w->cmdGumiLe, Qt::LeftButton);
        GumiRekord unmounted = first;
        unmounted.FentVan = 0;
        QCOMPARE(fx.bytes(), bytesOf({unmounted, mounted}));
        QCOMPARE(checksOf(w->ListViewGumi), (QList<bool>{false, true}));
    }

    // Modifying stores the frame's fields and keeps plate and FentVan; "Mégsem" stores nothing.
    void modify()
    {
        const GumiRekord other = gumi("XYZ-987", "Más", 0, 30000, 0);
        const GumiRekord set = gumi("ABC-123", "Régi név", 0, 40000, 3000, 1, 5000);
        Fixture fx({other, set});
        auto w = fx.open();
        QVERIFY(w);
        clickRow(w->ListViewGumi, 1);
        QTest::mouseClick(w->cmdGumiModositKeret, Qt::LeftButton);
        QVERIFY(w->frameGumiModosit->isVisible());
        type(w->txtMtipus, "Sok betű ");
        QTest::mouseClick(w->cmdGumiModositMegsem, Qt::LeftButton);
        QVERIFY(w->frameGumiModosit->isHidden());
        QCOMPARE(fx.bytes(), bytesOf({other, set}));

        // The upper area's plate and mount box are not what a modification stores.
        w->cmbRendszam->setEditText("XYZ-987");
        tick(w->chkGumiFentVan);
        QTest::mouseClick(w->cmdGumiModositKeret, Qt::LeftButton);
        type(w->txtMtipus, "Új név");
        type(w->txtMMeret, "175/70 R14");
        type(w->txtMMaxKm, "35 000");
        type(w->txtMKmFelszKor, "6000");
        type(w->txtMAzotaFutott, "2000");
        tick(w->opMEszak[1]);
        QTest::mouseClick(w->cmdGumiModosit, Qt::LeftButton);

        GumiRekord want = gumi("ABC-123", "Új név", 1, 35000, 2000, 1, 6000, "175/70 R14");
        QCOMPARE(fx.bytes(), bytesOf({other, want}));
        QVERIFY(w->frameGumiModosit->isHidden());
        QVERIFY(!w->cmdGumiModositKeret->isEnabled());
        // The list is of the vehicle in the box, which the modification did not change.
        QCOMPARE(rowsOf(w->ListViewGumi),
                 (QList<QStringList>{{"XYZ-987   ", "Más", "Téli", "0", "100%-os", "1"}}));
    }

    void refusedModification()
    {
        const GumiRekord set = gumi("ABC-123", "Régi", 0, 40000, 3000, 1);
        Fixture fx({set});
        auto w = fx.open();
        QVERIFY(w);
        clickRow(w->ListViewGumi, 1);
        QTest::mouseClick(w->cmdGumiModositKeret, Qt::LeftButton);
        type(w->txtMMaxKm, "");

        ModalAnswers answers;
        answers.push(QMessageBox::Ok);
        QTest::mouseClick(w->cmdGumiModosit, Qt::LeftButton);
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.seen(0).title, QStringLiteral(" H i b a !"));
        QCOMPARE(answers.seen(0).text, QStringLiteral("A Max. km nem szám!\r\nÍgy nem módosítható..."));
        QCOMPARE(fx.bytes(), set.encode());
        QVERIFY(w->frameGumiModosit->isVisible());
        QVERIFY(w->cmdGumiModositKeret->isEnabled());
    }

    // Deleting record 2 of 3 moves record 3 to number 2; afterwards nothing
    // acts on the set that moved into the deleted number.
    void deleteMiddle()
    {
        const GumiRekord a = gumi("ABC-123", "Első", 0, 40000, 1);
        const GumiRekord b = gumi("ABC-123", "Második", 1, 40000, 2, 1);
        const GumiRekord c = gumi("ABC-123", "Harmadik", 2, 40000, 3);
        Fixture fx({a, b, c});
        auto w = fx.open();
        QVERIFY(w);
        clickRow(w->ListViewGumi, 2);
        QTest::mouseClick(w->cmdGumiModositKeret, Qt::LeftButton);
        QVERIFY(w->frameGumiModosit->isVisible());

        ModalAnswers answers; // no question is asked
        QTest::mouseClick(w->cmdGumiDel, Qt::LeftButton);
        QCOMPARE(answers.count(), 0);
        QCOMPARE(fx.bytes(), bytesOf({a, c}));
        QVERIFY(!QFile::exists(fx.folder.file(kx::storage::files::SharedTemp)));
        QCOMPARE(rowsOf(w->ListViewGumi), (QList<QStringList>{{"ABC-123   ", "Első", "Téli", "1", "100%-os", "1"},
                                                              {"ABC-123   ", "Harmadik", " 4 évszak", "3", "100%-os", "2"}}));
        for (QPushButton *button : {w->cmdGumiDel, w->cmdGumiFel, w->cmdGumiLe, w->cmdGumiModositKeret})
            QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
        QVERIFY(w->frameGumiModosit->isHidden());
        QCOMPARE(w->KijeloltRekord, qint16(0));

        // The last record, then the only one.
        clickRow(w->ListViewGumi, 2);
        QTest::mouseClick(w->cmdGumiDel, Qt::LeftButton);
        QCOMPARE(fx.bytes(), a.encode());
        clickRow(w->ListViewGumi, 1);
        QTest::mouseClick(w->cmdGumiDel, Qt::LeftButton);
        QVERIFY(QFile::exists(fx.gumik()));
        QCOMPARE(fx.bytes(), QByteArray());
        QCOMPARE(w->ListViewGumi->rowCount(), 0);
    }

    // The main window's "&Gumik" opens the register modally with its own vehicle; "&Bezár" closes it.
    void fromMainWindow()
    {
        Fixture fx({gumi("XYZ-987", "Téli", 0, 40000, 10000, 1)});
        frmKordax main(fx.folder);
        main.Form_Load();
        main.Combo1->setEditText("XYZ-987 ");
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        QString title, plate;
        int rows = -1;
        bool modal = false;
        onModalWindow<frmGumik>([&](frmGumik *w) {
            title = w->windowTitle();
            plate = w->cmbRendszam->currentText();
            rows = w->ListViewGumi->rowCount();
            modal = w->isModal();
            w->mnuBezar->trigger();
        });
        main.mnuGumik->trigger();
        QCOMPARE(title, QStringLiteral("Gumik nyilvántartása"));
        QCOMPARE(plate, QStringLiteral("XYZ-987"));
        QCOMPARE(rows, 1);
        QVERIFY(modal);
        QVERIFY(!main.findChild<frmGumik *>()); // nothing kept between openings
    }
};

QTEST_MAIN(TestFrmGumik)
#include "test_frmgumik.moc"
