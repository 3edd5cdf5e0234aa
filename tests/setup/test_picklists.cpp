// The part-name and note pick-lists of the main window: the start-up fill,
// "Felvesz" with its questions, the note box's default text and its completion.

#include "modal.h"
#include "setupfixture.h"

#include "common/locale.h"
#include "main/frmKordax.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace kx::storage;

namespace {

} // namespace

// Drives the real main window over a temporary data folder and checks what its part-name and note
// boxes show, ask and write. The cases follow one pattern: text records are written to a folder
// first, then a window is built on it and Form_Load() fills the boxes, so the files must exist
// before that call. Adding is checked from both ends, through the message boxes answered on the
// way and through the file read back afterwards. The focus and typing cases need a shown, active
// window, while filling and adding work on a hidden one. Windows and folders are local to each
// function, so no case sees another's records.
class TestPickLists : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and again before each data row, so a case can't
    // inherit another locale.
    void init() { kx::common::setLocale(kx::common::Locale::hungarian()); }

    void startupFill()
    {
        // Declared before the window so that it is destroyed after it: the folder outlives the
        // form that works in it.
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        fixture::texts(folder.file(kx::storage::files::Alkatr), {"Olajszűrő", "Ablaktörlő", "Fékbetét"});
        fixture::texts(folder.file(kx::storage::files::Megjegyz), {"Mosás", "Autópálya matrica"});
        frmKordax w{folder};
        w.Form_Load();
        // Shown trimmed; each item keeps its text as stored.
        const QStringList parts{"Ablaktörlő", "Fékbetét", "Olajszűrő"};
        // The file order was Olajszűrő, Ablaktörlő, Fékbetét; the box lists the names
        // alphabetically.
        QCOMPARE(itemsOf(w.txAlkatresz), parts);
        // The item data must move with its text when the list is ordered, so it is compared at the
        // same index, padded with spaces to 50 characters.
        for (int i = 0; i < parts.size(); ++i)
            QCOMPARE(w.txAlkatresz->itemData(i).toString(), parts.at(i).leftJustified(50));
        QCOMPARE(w.txAlkatresz->currentText(), QString());
        QCOMPARE(itemsOf(w.txMegjegyzes), QStringList({"Autópálya matrica", "Mosás"}));
        // "Tankolás" is put in the edit field although it is not among the stored notes; the part
        // box starts empty.
        QCOMPARE(w.txMegjegyzes->currentText(), QStringLiteral("Tankolás"));

        QTemporaryDir empty;
        // Nothing was written to this folder, so the fill has to cope with absent files. The
        // proposed note still appears while the list has no items.
        frmKordax fresh{DataFolder(empty.path())};
        fresh.Form_Load();
        QCOMPARE(fresh.txAlkatresz->count(), 0);
        QCOMPARE(fresh.txAlkatresz->currentText(), QString());
        QCOMPARE(fresh.txMegjegyzes->count(), 0);
        QCOMPARE(fresh.txMegjegyzes->currentText(), QStringLiteral("Tankolás"));
    }

    // Fifty long padded texts leave both boxes, and the list beside the entry panel,
    // where they stand with none; a picked text shows from its first letter.
    void widthsAfterManyItems()
    {
        // The window without items gives the reference positions and widths.
        QTemporaryDir emptyDir;
        frmKordax empty{DataFolder(emptyDir.path())};
        empty.Form_Load();
        empty.show();
        QVERIFY(QTest::qWaitForWindowExposed(&empty));

        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        QStringList many;
        for (int i = 1; i <= 50; ++i)
            many << QStringLiteral("Hosszú megnevezés száma %1, hogy a doboz szélesedjen").arg(i);
        fixture::texts(folder.file(kx::storage::files::Alkatr), many);
        fixture::texts(folder.file(kx::storage::files::Megjegyz), many);
        frmKordax full{folder};
        full.Form_Load();
        // Both windows get the same size, so a difference measured below can only come from the
        // items.
        full.resize(empty.size());
        full.show();
        // Layout geometry is dependable only once the window has been exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&full));

        QCOMPARE(full.txAlkatresz->count(), 50);
        QCOMPARE(full.txAlkatresz->width(), empty.txAlkatresz->width());
        QCOMPARE(full.txMegjegyzes->width(), empty.txMegjegyzes->width());
        QCOMPARE(full.ListView1->mapTo(&full, QPoint()), empty.ListView1->mapTo(&empty, QPoint()));
        full.txAlkatresz->setCurrentIndex(0);
        // The first text is 51 characters long, so the 50-character field drops its final "n".
        QCOMPARE(full.txAlkatresz->currentText(), many.first().left(50).trimmed());
    }

    void addText_data()
    {
        QTest::addColumn<bool>("notes");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("typed");
        // In each row this list is one longer than askedAbout: one answer for the confirmation,
        // then one per duplicate question.
        QTest::addColumn<QList<int>>("answers");     // QMessageBox::Yes / No, the confirmation first
        QTest::addColumn<QStringList>("askedAbout"); // stored texts named by the duplicate questions
        // Null and empty differ here: QString() means no record is added, "" means an empty record
        // is.
        QTest::addColumn<QString>("added");          // the new record's text, null when nothing is added

        const int Y = QMessageBox::Yes;
        const int N = QMessageBox::No;
        const QStringList olaj{"Olajcsere", "Fékbetét"};
        QTest::newRow("part of a stored text asks, Yes adds")
            << false << olaj << "olaj" << QList<int>{Y, Y} << QStringList{"Olajcsere"} << "olaj";
        QTest::newRow("No to the duplicate question adds nothing")
            << false << olaj << "olaj" << QList<int>{Y, N} << QStringList{"Olajcsere"} << QString();
        // The match works one way only: a stored text is asked about when it contains the typed
        // one, not when it is contained in it.
        QTest::newRow("containing a stored text asks nothing")
            << false << olaj << "Olajcsere hátsó" << QList<int>{Y} << QStringList{} << "Olajcsere hátsó";
        QTest::newRow("No to the confirmation adds nothing")
            << false << olaj << "Gyertya" << QList<int>{N} << QStringList{} << QString();
        // Case is ignored, so "CSERE" is found in Olajcsere and Gyertyacsere, while Fék is passed
        // over.
        QTest::newRow("each similar text asked in file order")
            << false << QStringList{"Olajcsere", "Fék", "Gyertyacsere"} << "CSERE" << QList<int>{Y, Y, Y}
            << QStringList{"Olajcsere", "Gyertyacsere"} << "CSERE";
        // Gyertyacsere matches too, but the No given for Olajcsere ends the questions before it is
        // reached.
        QTest::newRow("one No among several stops")
            << false << QStringList{"Olajcsere", "Fék", "Gyertyacsere"} << "csere" << QList<int>{Y, N}
            << QStringList{"Olajcsere"} << QString();
        QTest::newRow("stored as typed, spaces kept")
            << false << QStringList{} << "  Izzó " << QList<int>{Y} << QStringList{} << "  Izzó ";
        QTest::newRow("longer than the field stored cut")
            << false << QStringList{} << QString(60, u'a') << QList<int>{Y} << QStringList{} << QString(50, u'a');
        // An empty text is contained in every string, so each stored record raises its question.
        QTest::newRow("empty text asks about every stored one")
            << false << QStringList{"Olajcsere", "Fék"} << "" << QList<int>{Y, Y, Y}
            << QStringList{"Olajcsere", "Fék"} << "";
        QTest::newRow("empty text into an empty file")
            << false << QStringList{} << "" << QList<int>{Y} << QStringList{} << "";
        // Ignoring case has to cover accented letters as well: "Á" matches "á".
        QTest::newRow("note similar to a stored one")
            << true << QStringList{"Mosás", "Autómosás"} << "MOSÁS" << QList<int>{Y, Y, Y}
            << QStringList{"Mosás", "Autómosás"} << "MOSÁS";
        QTest::newRow("note, No to the duplicate question")
            << true << QStringList{"Mosás"} << "mos" << QList<int>{Y, N} << QStringList{"Mosás"} << QString();
    }

    void addText()
    {
        QFETCH(bool, notes);
        QFETCH(QStringList, stored);
        QFETCH(QString, typed);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, askedAbout);
        QFETCH(QString, added);

        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        const QString file = folder.file(notes ? kx::storage::files::Megjegyz : kx::storage::files::Alkatr);
        fixture::texts(file, stored);
        // Taken before the window exists, so a write during Form_Load() would also show up in the
        // rows that add nothing.
        const QByteArray before = fileBytes(file);
        frmKordax w{folder};
        w.Form_Load();
        QComboBox *box = notes ? w.txMegjegyzes : w.txAlkatresz;
        box->setEditText(typed);

        // The answers are queued before the click because click() runs the handler at once and
        // returns only after the last message box has closed.
        ModalAnswers modal;
        for (int a : answers)
            modal.push(QMessageBox::StandardButton(a));
        (notes ? w.cmdMegjegyzes : w.cmdAlkatresz)->click();
        QVERIFY2(modal.done(), qPrintable(modal.problems().join('\n')));

        // A failed comparison leaves the function, so the seen() calls below stay within the
        // recorded boxes.
        QCOMPARE(modal.count(), 1 + askedAbout.size());
        QCOMPARE(modal.seen(0).title, QStringLiteral(" Rögzítés az adatállományba !"));
        QCOMPARE(modal.seen(0).text, QStringLiteral("Biztos JÓ az adat ?\r\nMehet a rögzítés ?"));
        QCOMPARE(modal.seen(0).icon, QMessageBox::Question);
        QCOMPARE(modal.seen(0).buttons, QMessageBox::Yes | QMessageBox::No);
        const QString first = notes ? QStringLiteral("Ez az megjegyzés már szerepel az adatbázisban")
                                    : QStringLiteral("Ez az alkatrész már szerepel az adatbázisban");
        for (int i = 0; i < askedAbout.size(); ++i) {
            const SeenModal &q = modal.seen(i + 1);
            // Parts and notes share this title; only the first line of the question differs.
            QCOMPARE(q.title, QStringLiteral(" Meglévő megjegyzés!"));
            QCOMPARE(q.icon, QMessageBox::Question);
            QCOMPARE(q.buttons, QMessageBox::Yes | QMessageBox::No);
            QCOMPARE(q.text, first + "\r\n \r\n'' " + askedAbout[i] + " ''  néven!\r\n \r\nMég is felveszed?");
        }

        // isNull(), not isEmpty(): the rows that add "" must go on to the file checks.
        if (added.isNull()) {
            QCOMPARE(fileBytes(file), before);
            QCOMPARE(box->currentText(), typed);
            return;
        }
        const QStringList after = fixture::storedTexts(file);
        // The new record goes after the stored ones in the file, whatever order the box shows.
        QCOMPARE(after, fixture::padded(stored + QStringList{added}, 50));
        // The box is filled again from the file, with no text chosen.
        QCOMPARE(box->count(), after.size());
        QVERIFY(itemsOf(box).contains(added.trimmed()));
        // This holds for notes too: after adding, the box is left empty instead of proposing
        // "Tankolás" as at start-up.
        QCOMPARE(box->currentText(), QString());
    }

    void noteBoxGotFocus_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("selected");
        const int tab = Qt::TabFocusReason;
        const int mouse = Qt::MouseFocusReason;
        const int window = Qt::ActiveWindowFocusReason;
        QTest::newRow("empty, by Tab") << "" << tab << "Tankolás" << true;
        QTest::newRow("spaces, by Tab") << "   " << tab << "Tankolás" << true;
        QTest::newRow("a note is kept") << "Mosás" << tab << "Mosás" << true;
        QTest::newRow("empty, by a click") << "" << mouse << "Tankolás" << true;
        QTest::newRow("a note, by a click") << "Mosás" << mouse << "Mosás" << true;
        QTest::newRow("back from another window") << "" << window << "" << false;
    }

    // Entering the note box proposes "Tankolás" when it is empty and selects
    // the whole text, so that typing replaces it.
    void noteBoxGotFocus()
    {
        QFETCH(QString, text);
        QFETCH(int, reason);
        QFETCH(QString, shown);
        QFETCH(bool, selected);
        QTemporaryDir dir;
        frmKordax w{DataFolder(dir.path())};
        w.Form_Load();
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Focus is parked elsewhere first, since setFocus() on a widget that already has it sends
        // no focus-in event.
        w.txKmOra->setFocus();
        QTRY_VERIFY(w.txKmOra->hasFocus());
        w.txMegjegyzes->setEditText(text);

        if (reason == Qt::MouseFocusReason) {
            // The click goes to the inner line edit, which covers the text area. A press there
            // normally places the cursor and clears the selection, so this row also shows that the
            // selection outlasts the click.
            QTest::mouseClick(w.txMegjegyzes->lineEdit(), Qt::LeftButton, {}, QPoint(5, 5));
            QTRY_VERIFY(w.txMegjegyzes->hasFocus());
        } else if (reason == Qt::TabFocusReason) {
            w.txMegjegyzes->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(w.txMegjegyzes->hasFocus());
        } else {
            // Only the event is delivered, with its reason; keyboard focus stays in txKmOra.
            QFocusEvent in(QEvent::FocusIn, Qt::FocusReason(reason));
            QApplication::sendEvent(w.txMegjegyzes, &in);
        }
        // Lets pending events run before the check. The window-activation row expects no change,
        // so it has no condition to wait for.
        QTest::qWait(20);
        QCOMPARE(w.txMegjegyzes->currentText(), shown);
        QCOMPARE(w.txMegjegyzes->lineEdit()->selectedText(), selected ? shown : QString());
    }

    // Typing into the note box completes from the stored notes and leaves the
    // rest that is not typed yet selected; a text that starts no note stays as typed.
    void noteTypeAhead()
    {
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        fixture::texts(folder.file(kx::storage::files::Megjegyz), {"Olajcsere", "Mosás"});
        frmKordax w{folder};
        w.Form_Load();
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.txMegjegyzes->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w.txMegjegyzes->hasFocus());
        QLineEdit *edit = w.txMegjegyzes->lineEdit();

        // Entering the box selected its whole text, so the first key replaces the proposed note.
        QTest::keyClicks(w.txMegjegyzes, QStringLiteral("ol"));
        // Compared in upper case, leaving open whether the typed letters keep their case.
        QCOMPARE(edit->text().trimmed().toUpper(), QStringLiteral("OLAJCSERE"));
        // Two letters are typed, so the selection starts at 2 and covers the remaining seven,
        // "ajcsere".
        QCOMPARE(edit->selectionStart(), 2);
        QCOMPARE(edit->selectedText().trimmed(), QStringLiteral("ajcsere"));

        // The key overwrites the selected rest, giving "olx", which begins neither stored note.
        QTest::keyClicks(w.txMegjegyzes, QStringLiteral("x"));
        QCOMPARE(edit->text(), QStringLiteral("olx"));
        QVERIFY(!edit->hasSelectedText());
    }
};

// Supplies main() with a QApplication, which the widgets need.
QTEST_MAIN(TestPickLists)
#include "test_picklists.moc"
