/*
 * Drives the report list, date picker, message boxes and sizing helpers as real Qt widgets and
 * compares what they report, show or draw with written expectations. A slot ending in _data fills
 * a table, and the slot of the same name without the suffix then runs once for each table row,
 * reading it with QFETCH. Tests that depend on focus, mouse or keys first show the widget and wait
 * until it is exposed or active, then send synthesized events. Message box tests queue their
 * answers or set a timer before the call, because the call does not return until the box is
 * closed.
 */
#include "app/translation.h"
#include "controls/celltips.h"
#include "controls/datepicker.h"
#include "controls/messages.h"
#include "controls/reportlist.h"
#include "controls/window.h"

#include "common/clock.h"
#include "common/locale.h"

#include "modal.h"

#include <QDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

// Gathers one column from top to bottom as the list shows it. Rows count from 1 and columns from
// 0, so the loop includes rowCount() itself.
QStringList column(const ReportList &list, int c)
{
    QStringList texts;
    for (int row = 1; row <= list.rowCount(); ++row)
        texts << list.text(row, c);
    return texts;
}

// A user's click on a column heading.
void clickHeading(ReportList &list, int position)
{
    QHeaderView *head = list.header();
    // Heading positions count from 1 and header sections from 0: position 2 is section 1.
    const int logical = position - 1;
    // The middle of the section, in viewport coordinates. A press near a section's edge could be
    // taken as the start of a column resize instead of a click.
    const QPoint at(head->sectionViewportPosition(logical) + head->sectionSize(logical) / 2,
                    head->height() / 2);
    // Scroll areas get their mouse events on the viewport, so the click goes there and not to the
    // header itself.
    QTest::mouseClick(head->viewport(), Qt::LeftButton, {}, at);
}

// The handler the windows give their sortable lists.
void sortOnHeadingClick(ReportList &list)
{
    // The signal gives a position counted from 1 while the sort key counts from 0, so heading 2
    // sets key 1. Sorting is switched on, not toggled, so a second click on the same heading does
    // not reverse the order. The list is also the context object, so the connection ends with it
    // and the captured reference cannot outlive it.
    QObject::connect(&list, &ReportList::headingClicked, &list, [&list](int position) {
        list.setSortKey(position - 1);
        list.setSorted(true);
    });
}

} // namespace

// Qt Test finds the private slots by name through the meta-object and runs them in the order
// declared here. A _data slot is tied to its test by name alone, so the two must be renamed
// together.
class TestControls : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and again before each of its data rows. The locale is global
    // state, and pickerShowsShortDateFormat changes it; without this reset the tests after it
    // would see another date format.
    void init() { kx::common::setLocale(kx::common::Locale::hungarian()); }

    // --- report list ---
    void unsortedRowsStayInAddedOrder();
    void sortsByTextOfKeyColumn_data();
    void sortsByTextOfKeyColumn();
    void sameHeadingTwiceSortsAscendingBothTimes();
    void rowsAddedWhileSortedTakeTheirPlace();
    void columnWidthsAndAlignments();
    void clickOnRowReportsItsPosition();
    void otherListsShowCutTexts_data();
    void otherListsShowCutTexts();
    void checkBoxesShowWhatIsSet();
    void sourceRowsAreAskedForAndFollowItsChanges();
    void cutTextsShowAsToolTips_data();
    void cutTextsShowAsToolTips();
    void cellsLookAsTheStyleDrawsThem_data();
    void cellsLookAsTheStyleDrawsThem();

    // --- date picker ---
    void pickerKeepsTimeOfValue();
    void pickerShowsShortDateFormat_data();
    void pickerShowsShortDateFormat();
    void disabledPickerIgnoresTheUser();
    void dayTypedEachTimeThePickerIsEntered_data();
    void dayTypedEachTimeThePickerIsEntered();
    void sectionTypedAfterAClick_data();
    void sectionTypedAfterAClick();

    // --- message boxes ---
    void boxesShowTitleTextIconButtons_data();
    void boxesShowTitleTextIconButtons();
    void questionReturnsTheAnswer_data();
    void questionReturnsTheAnswer();
    void inputReturnsTypedTextOrEmpty_data();
    void inputReturnsTypedTextOrEmpty();
    void severalBoxesAnsweredInTurn();
    void misfittingBoxIsClosedAndReported_data();
    void misfittingBoxIsClosedAndReported();
    void hungarianButtonTexts();
    void boxesAsWideAsTheirTitles_data();
    void boxesAsWideAsTheirTitles();

    void twipsToPixels();
    void largeWindowStaysOnScreen();
};

void TestControls::unsortedRowsStayInAddedOrder()
{
    // With no sort key set, addRow appends and returns the new row's position, counted from 1.
    ReportList list;
    list.addColumn(u"Rendszám"_qs, 1000);
    list.addColumn(u"Km"_qs, 800, ReportList::Align::Right);
    list.addColumn(u"rec"_qs, 600, ReportList::Align::Right);

    QCOMPARE(list.addRow({u"XYZ-999"_qs, u"120"_qs, u"1"_qs}), 1);
    QCOMPARE(list.addRow({u"ABC-123"_qs, u"9"_qs, u"2"_qs}), 2);
    // A row may be given fewer cells than there are columns. The missing ones read as empty texts,
    // so rowTexts(3) still has three entries.
    QCOMPARE(list.addRow({u"MMM-555"_qs}), 3);

    QCOMPARE(list.rowCount(), 3);
    QCOMPARE(column(list, 0), QStringList({u"XYZ-999"_qs, u"ABC-123"_qs, u"MMM-555"_qs}));
    QCOMPARE(list.rowTexts(2), QStringList({u"ABC-123"_qs, u"9"_qs, u"2"_qs}));
    QCOMPARE(list.rowTexts(3), QStringList({u"MMM-555"_qs, QString(), QString()}));
    QCOMPARE(list.text(1, 2), u"1"_qs);
    // Row 4 and column 3 each lie one past the end, since rows run 1 to 3 and columns 0 to 2.
    // Reading there gives an empty text, not a failure.
    QCOMPARE(list.text(4, 0), QString());
    QCOMPARE(list.text(1, 3), QString());

    // Clearing removes the rows but keeps the columns and their headings, and positions start from
    // 1 again.
    list.clearRows();
    QCOMPARE(list.rowCount(), 0);
    QCOMPARE(list.columnCountDefined(), 3);
    QCOMPARE(list.heading(1), u"Km"_qs);
    QCOMPARE(list.addRow({u"ÚJ"_qs}), 1);
}

void TestControls::sortsByTextOfKeyColumn_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("firsts");  // column 0 of the rows, in added order
    QTest::addColumn<QStringList>("seconds"); // column 1
    QTest::addColumn<QStringList>("expected"); // column 0 after sorting

    // Cells are compared character by character, not as numbers: "10", "100", "2", "9", which puts
    // the rows in the order b, c, d, a.
    QTest::newRow("plain digits sort as text")
        << 1 << QStringList{u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs}
        << QStringList{u"9"_qs, u"10"_qs, u"100"_qs, u"2"_qs}
        << QStringList{u"b"_qs, u"c"_qs, u"d"_qs, u"a"_qs};
    // With the year first and zero-padded parts, text order is also date order.
    QTest::newRow("dates in year-first format")
        << 0 << QStringList{u"2013.03.31."_qs, u"2012.12.01."_qs, u"2013.03.05."_qs}
        << QStringList{u"1"_qs, u"2"_qs, u"3"_qs}
        << QStringList{u"2012.12.01."_qs, u"2013.03.05."_qs, u"2013.03.31."_qs};
    // The rows a and c share the key "X" and must keep the order they were added in, so this row
    // checks a stable sort too.
    QTest::newRow("empty cells first")
        << 1 << QStringList{u"a"_qs, u"b"_qs, u"c"_qs} << QStringList{u"X"_qs, QString(), u"X"_qs}
        << QStringList{u"b"_qs, u"a"_qs, u"c"_qs};
    QTest::newRow("accented texts keep their rows")
        << 0 << QStringList{u"Szürő"_qs, u"Olaj"_qs, u"Gyertya"_qs}
        << QStringList{u"1"_qs, u"2"_qs, u"3"_qs}
        << QStringList{u"Gyertya"_qs, u"Olaj"_qs, u"Szürő"_qs};
}

void TestControls::sortsByTextOfKeyColumn()
{
    QFETCH(int, key);
    QFETCH(QStringList, firsts);
    QFETCH(QStringList, seconds);
    QFETCH(QStringList, expected);

    ReportList list;
    list.addColumn(u"first"_qs, 1000);
    list.addColumn(u"second"_qs, 1000);
    // Remembers which second cell belongs to which first cell. That works because the first cells
    // within each data row are all different.
    QMap<QString, QString> pairs;
    for (qsizetype i = 0; i < firsts.size(); ++i) {
        list.addRow({firsts.at(i), seconds.at(i)});
        pairs.insert(firsts.at(i), seconds.at(i));
    }
    // The key is chosen first, then sorting is switched on, which puts the rows already in the
    // list in order.
    list.setSortKey(key);
    list.setSorted(true);

    QCOMPARE(column(list, 0), expected);
    for (int row = 1; row <= list.rowCount(); ++row)
        QCOMPARE(list.text(row, 1), pairs.value(list.text(row, 0))); // whole rows moved
}

void TestControls::sameHeadingTwiceSortsAscendingBothTimes()
{
    ReportList list;
    list.addColumn(u"Dátum"_qs, 1200);
    list.addColumn(u"Km"_qs, 1200);
    sortOnHeadingClick(list);
    // The dates are all equal, so the order after the clicks can come only from the Km column.
    for (const auto &km : {u"30"_qs, u"100"_qs, u"4"_qs, u"25"_qs})
        list.addRow({u"2013.01.01."_qs, km});
    list.show();
    // The heading's place on screen is needed for the click, so the list must be shown and laid
    // out first.
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QSignalSpy headings(&list, &ReportList::headingClicked);

    // Text order again: "100" comes before "25", and "4" comes last because its first character is
    // the highest.
    const QStringList ascending{u"100"_qs, u"25"_qs, u"30"_qs, u"4"_qs};
    clickHeading(list, 2);
    QCOMPARE(headings.size(), 1);
    QCOMPARE(headings.at(0).at(0).toInt(), 2);
    QCOMPARE(column(list, 1), ascending);
    clickHeading(list, 2);
    QCOMPARE(column(list, 1), ascending);
    QVERIFY(list.isSorted());
    // The signal reported position 2, while the stored key is 1, the same column counted from 0.
    QCOMPARE(list.sortKey(), 1);
}

void TestControls::rowsAddedWhileSortedTakeTheirPlace()
{
    ReportList list;
    list.addColumn(u"key"_qs, 1000);
    list.addColumn(u"order added"_qs, 1000);
    list.setSortKey(0);
    list.setSorted(true);

    // The positions returned follow from the text order at each step: "5" is alone at 1; "3" goes
    // before it, at 1; "7" goes last, at 3; the second "3" goes after its equal, at 2; "10" goes
    // before "3" because '1' is lower than '3', at 1.
    QCOMPARE(list.addRow({u"5"_qs, u"1"_qs}), 1);
    QCOMPARE(list.addRow({u"3"_qs, u"2"_qs}), 1);
    QCOMPARE(list.addRow({u"7"_qs, u"3"_qs}), 3);
    QCOMPARE(list.addRow({u"3"_qs, u"4"_qs}), 2);
    QCOMPARE(list.addRow({u"10"_qs, u"5"_qs}), 1);
    QCOMPARE(column(list, 0), QStringList({u"10"_qs, u"3"_qs, u"3"_qs, u"5"_qs, u"7"_qs}));
    // The second column tells the two rows with key "3" apart: the one added second stands before
    // the one added fourth.
    QCOMPARE(column(list, 1), QStringList({u"5"_qs, u"2"_qs, u"4"_qs, u"1"_qs, u"3"_qs}));

    // The place a sorted list gives a new row is the place a full sort gives it too.
    QStringList before = column(list, 1);
    list.setSorted(true);
    QCOMPARE(column(list, 1), before);

    // Refilled lists stay sorted; with sorting off, rows go to the end again.
    list.clearRows();
    list.addRow({u"b"_qs});
    list.addRow({u"a"_qs});
    QCOMPARE(column(list, 0), QStringList({u"a"_qs, u"b"_qs}));
    list.setSorted(false);
    // "0" would come first in a sorted list. It lands at 3, behind the two rows already there,
    // because sorting is off.
    QCOMPARE(list.addRow({u"0"_qs}), 3);
}

void TestControls::columnWidthsAndAlignments()
{
    ReportList list;
    list.addColumn(u"Dátum"_qs, 1440);
    list.addColumn(u"Km óra"_qs, 720, ReportList::Align::Right);
    list.addColumn(u"Olaj"_qs, 300, ReportList::Align::Center);
    list.addRow({u"2013.03.31."_qs, u"123456"_qs, u"X"_qs});

    // A twip is 1/1440 inch, so 1440 twips are as many pixels as the screen has dots per inch. At
    // 96 dpi the three columns are 96, 48 and 20 pixels wide.
    const qreal dpi = list.screen()->logicalDotsPerInchX();
    QCOMPARE(list.columnWidth(0), qRound(dpi));
    QCOMPARE(list.columnWidth(1), qRound(dpi / 2));
    QCOMPARE(list.columnWidth(2), qRound(300 * dpi / 1440)); // narrower than a default header section

    const QList<Qt::Alignment> expected{Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    for (int c = 0; c < 3; ++c) {
        // The alignment role may hold vertical flags too, so only the horizontal part is compared.
        // The heading must be aligned like the cells under it.
        const auto cell = Qt::Alignment::fromInt(list.cellIndex(1, c).data(Qt::TextAlignmentRole).toInt());
        const auto heading =
            Qt::Alignment::fromInt(list.model()->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
        QCOMPARE(cell & Qt::AlignHorizontal_Mask, expected.at(c));
        QCOMPARE(heading & Qt::AlignHorizontal_Mask, expected.at(c));
    }
}

void TestControls::clickOnRowReportsItsPosition()
{
    ReportList list;
    list.addColumn(u"Km"_qs, 1000);
    list.addColumn(u"rec"_qs, 1000);
    sortOnHeadingClick(list);
    list.addRow({u"9"_qs, u"1"_qs});
    list.addRow({u"10"_qs, u"2"_qs});
    list.addRow({u"11"_qs, u"3"_qs});
    list.resize(400, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QSignalSpy clicks(&list, &ReportList::rowClicked);

    auto clickAt = [&list](int row) {
        // cellIndex takes the row counted from 1. The rectangle is in viewport coordinates, which
        // is where the click is sent.
        const QRect r = list.visualRect(list.cellIndex(row, 0));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, r.center());
    };

    clickAt(2);
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(clicks.at(0).at(0).toInt(), 2);
    QCOMPARE(list.currentRow(), 2);
    // The selection model counts rows from 0, so the list's row 2 is row 1 here.
    QVERIFY(list.selectionModel()->isRowSelected(1, {}));

    // After sorting, positions are those shown: "9" is now the last row.
    clickHeading(list, 1);
    // In text order the rows are now "10", "11", "9", so position 3 holds the row added first,
    // whose rec cell is "1".
    clickAt(3);
    QCOMPARE(clicks.last().at(0).toInt(), 3);
    QCOMPARE(list.text(3, 1), u"1"_qs);

    // Choosing a row from code acts like the user's click: it sends the signal once, makes the row
    // current and leaves it as the only selected row.
    list.clickRow(1);
    QCOMPARE(clicks.size(), 3);
    QCOMPARE(clicks.last().at(0).toInt(), 1);
    QCOMPARE(list.currentRow(), 1);
    QCOMPARE(list.selectionModel()->selectedRows().size(), 1);
    QCOMPARE(list.selectionModel()->selectedRows().at(0).row(), 0);

    list.clickRow(4); // no such row
    // A position past the last row is ignored: no signal is sent.
    QCOMPARE(clicks.size(), 3);

    // The keys that move the highlight choose the row they move to; a key that
    // leaves it where it is chooses nothing, so buttons act on what is shown.
    QTest::keyClick(&list, Qt::Key_Up);
    // clickRow(1) left the highlight on the first row, so Up has nowhere to go and no signal
    // comes.
    QCOMPARE(clicks.size(), 3);
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(clicks.size(), 4);
    QCOMPARE(clicks.last().at(0).toInt(), 2);
    QTest::keyClick(&list, Qt::Key_End);
    QCOMPARE(clicks.size(), 5);
    QCOMPARE(clicks.last().at(0).toInt(), 3);
    QTest::keyClick(&list, Qt::Key_A);
    // No cell begins with "A", so the letter moves nothing in the list and the count stays at 5.
    QCOMPARE(clicks.size(), 5);
}

namespace {

// Rows the program keeps itself: numbers, with the cells asked for counted.
class NumberSource : public kx::common::ReportSource {
public:
    QList<int> numbers;
    // Mutable because text() is const, yet has to count its calls. The count shows how many cells
    // the list really asked for.
    mutable int asked = 0;
    int rowCount() const override { return int(numbers.size()); }
    QString text(int row, int column) const override
    {
        ++asked;
        // Rows count from 0 here, so the list's row 2 asks for row 1 and shows "#1" in the second
        // column.
        return column == 0 ? QString::number(numbers.at(row)) : QStringLiteral("#%1").arg(row);
    }
    // Ten times the number shown, so a test can tell a row's value from its text.
    QVariant value(int row) const override { return numbers.at(row) * 10; }
};

} // namespace

void TestControls::sourceRowsAreAskedForAndFollowItsChanges()
{
    ReportList list;
    list.addColumn(u"Szám"_qs, 1000);
    list.addColumn(u"Sor"_qs, 1000);
    // The pointer is shared: the list reads from the source while the test keeps changing the same
    // object.
    auto source = std::make_shared<NumberSource>();
    for (int i = 0; i < 20000; ++i)
        source->numbers.append(20000 - i);
    list.setSource(source);
    list.resize(300, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QCOMPARE(list.rowCount(), 20000);
    // Only the rows on screen were made into texts.
    QVERIFY2(source->asked < 2000, qPrintable(QString::number(source->asked)));
    QCOMPARE(list.rowTexts(2), (QStringList{u"19999"_qs, u"#1"_qs}));
    // Row 3 is index 2, which holds 19998; its value is ten times that.
    QCOMPARE(list.rowValue(3), QVariant(199980));

    // The source is changed first and the list is told afterwards, one change at a time, with the
    // row counted from 0. The numbers go from 20000, 19999, ... to 20000, 7, 19999, ... and then
    // to 7, 19999, ..., so the count is 20000 again.
    source->numbers.insert(1, 7);
    list.sourceRowInserted(1);
    source->numbers.removeAt(0);
    list.sourceRowRemoved(0);
    QCOMPARE(list.rowCount(), 20000);
    QCOMPARE(list.text(1, 0), u"7"_qs);
    QCOMPARE(list.text(20000, 0), u"1"_qs);
    QCOMPARE(list.text(20001, 0), QString());

    // Sorting makes the rows the list's own, in text order.
    list.setSortKey(0);
    list.setSorted(true);
    // Emptying the source proves that the sorted list no longer reads from it; otherwise its rows
    // would be gone now.
    source->numbers.clear();
    QCOMPARE(list.rowCount(), 20000);
    QCOMPARE(list.text(1, 0), u"1"_qs);
    QCOMPARE(list.text(2, 0), u"10"_qs);
    // The value moved along with its row: the first text is "1", and the source gave ten times
    // that.
    QCOMPARE(list.rowValue(1), QVariant(10));
    // The list holds its own rows now, so it takes new ones, and "0" sorts before "1".
    QCOMPARE(list.addRow({u"0"_qs}), 1);
}

void TestControls::cutTextsShowAsToolTips_data()
{
    QTest::addColumn<bool>("checkBoxes");
    // The cell that gets the text; the other cell of the row holds just "x".
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("tip");
    const QString service = u"Vezérműszíj, vízpumpa és feszítőgörgő csere, fagyálló"_qs;
    QTest::newRow("cut description") << false << 1 << service << true;
    QTest::newRow("short description") << false << 1 << u"Olaj"_qs << false;
    // With its trailing spaces the text is wider than the column, but only blanks are cut off, so
    // no tip is due.
    QTest::newRow("padding is not text") << false << 1 << u"Olaj                                "_qs << false;
    // The same text and column width as in the next row, where it fits. Here the check box takes
    // some of the room, and the text is cut.
    QTest::newRow("cut after its check box") << true << 0 << u"ABC-123 XYZ"_qs << true;
    QTest::newRow("fits without check box") << false << 0 << u"ABC-123 XYZ"_qs << false;
}

// A cell too narrow for its text shows the whole text as a tooltip; one that fits shows none.
void TestControls::cutTextsShowAsToolTips()
{
    QFETCH(bool, checkBoxes);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(bool, tip);
    ReportList list;
    // Just wide enough for the plate text plus a small margin. It is measured in the list's own
    // font, so the test does not depend on which font is installed.
    const int plate = list.fontMetrics().horizontalAdvance(u"ABC-123 XYZ"_qs) + 16;
    // Columns are given in twips, so the pixels are turned back into them: at 96 dpi, 80 pixels
    // become 1200 twips.
    list.addColumn(u"Rendszám"_qs, plate * 1440 / qRound(list.screen()->logicalDotsPerInchX()));
    list.addColumn(u"Leírás"_qs, 2000);
    list.setCheckBoxes(checkBoxes);
    QStringList cells{u"x"_qs, u"x"_qs};
    cells[column] = text;
    list.addRow(cells);
    list.resize(800, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    const QPoint at = list.visualRect(list.model()->index(0, column)).center();
    // The list is asked directly first. Then the same point is tried with the event Qt sends when
    // the mouse rests on a cell, which also checks that the answer reaches the screen.
    QCOMPARE(list.cellToolTip(at), tip ? text.trimmed() : QString());
    QHelpEvent help(QEvent::ToolTip, at, list.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(list.viewport(), &help);
    // The tip's text counts only while a tip is visible; with none on screen an empty text is
    // compared.
    QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), tip ? text.trimmed() : QString());
    QToolTip::hideText();
}

void TestControls::cellsLookAsTheStyleDrawsThem_data()
{
    QTest::addColumn<int>("twips"); // the width of the text columns
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("checkBoxes");
    QTest::addColumn<bool>("active"); // shown in the active window
    QTest::newRow("as listed") << 1800 << false << true << false << false;
    QTest::newRow("a row selected") << 1800 << true << true << false << false;
    QTest::newRow("a row selected, active") << 1800 << true << true << false << true;
    // At 96 dpi these columns are 30 pixels wide, and the last one, given twice the twips, 60, so
    // the longer texts are cut.
    QTest::newRow("texts cut by narrow columns") << 450 << true << true << false << true;
    QTest::newRow("disabled") << 1800 << true << false << false << false;
    QTest::newRow("with check boxes") << 1800 << true << true << true << true;
}

void TestControls::cellsLookAsTheStyleDrawsThem()
{
    // The list draws its texts from layouts it keeps: what it shows, the first
    // time and again from the kept layouts, is what the style draws itself.
    QFETCH(int, twips);
    QFETCH(bool, selected);
    QFETCH(bool, enabled);
    QFETCH(bool, checkBoxes);
    QFETCH(bool, active);
    ReportList list;
    list.addColumn(u"Dátum"_qs, twips);
    list.addColumn(u"Km óra"_qs, twips, ReportList::Align::Right);
    list.addColumn(u"Olaj"_qs, 300, ReportList::Align::Center);
    list.addColumn(u"Megjegyzés"_qs, 2 * twips);
    // Cells that are easy to draw wrongly: empty ones, accented capitals, a tab, doubled and
    // leading spaces, and a text longer than its column.
    list.setRows({
        {u"2024.03.01."_qs, u"123456"_qs, u"X"_qs, u"Olajcsere és szűrő, Győr"_qs},
        {QString(), u"7"_qs, QString(), u"Vezérműszíj, vízpumpa és feszítőgörgő csere, fagyálló"_qs},
        {u"ÁÉÍÓÖŐÚÜŰ áéíóöőúüű"_qs, u"0"_qs, u"X"_qs, u"két\tszóköz  és tabulátor"_qs},
        {u"1/2/99"_qs, u"-15"_qs, u"X"_qs, u"   elöl szóközök"_qs},
    });
    list.setCheckBoxes(checkBoxes);
    list.setEnabled(enabled);
    if (selected)
        list.selectionModel()->select(list.cellIndex(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list.resize(700, 200);
    // Styles may paint a selection differently in an active window, so these rows wait until the
    // window is active. The others are never shown, as grab() can render a hidden widget.
    if (active) {
        list.show();
        list.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&list));
    }

    // Both grabs must come before the delegate is replaced: the first fills the kept layouts and
    // the second draws from them.
    const QImage first = list.grab().toImage();
    const QImage again = list.grab().toImage();
    // A view does not take ownership of its delegate, so the list is passed as parent to delete
    // it. From here on Qt's standard delegate paints the cells, which gives the picture to compare
    // with.
    list.setItemDelegate(new QStyledItemDelegate(&list));
    const QImage style = list.grab().toImage();
    QCOMPARE(first, style);
    QCOMPARE(again, style);
}

void TestControls::otherListsShowCutTexts_data()
{
    QTest::addColumn<bool>("tree");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("scrolled"); // pixels the list is scrolled to the right
    QTest::addColumn<bool>("tip");
    const QString service = u"Vezérműszíj, vízpumpa és feszítőgörgő csere, fagyálló"_qs;
    QTest::newRow("fits") << false << u"Olaj"_qs << 0 << false;
    QTest::newRow("runs past the edge") << false << service << 0 << true;
    // The sixty spaces run past the edge, but no visible character does, so no tip is due.
    QTest::newRow("only its padding past the edge") << false << u"Olaj"_qs + QString(60, u' ') << 0 << false;
    // Short enough to fit, yet its first letters lie left of the visible area once the list is
    // scrolled.
    QTest::newRow("its start scrolled away") << false << u"Olaj"_qs << 20 << true;
    QTest::newRow("short in a tree") << true << u"Olaj"_qs << 0 << false;
    QTest::newRow("shortened in a tree column") << true << service << 0 << true;
}

// A list or tree without headings of its own: a cell that does not show its whole
// text, shortened or partly out of sight, gives it as a tooltip.
void TestControls::otherListsShowCutTexts()
{
    QFETCH(bool, tree);
    QFETCH(QString, text);
    QFETCH(int, scrolled);
    QFETCH(bool, tip);
    const QString service = u"Vezérműszíj, vízpumpa és feszítőgörgő csere, fagyálló"_qs;
    // Held as the base class, so that the steps after the branches serve the list and the tree
    // alike.
    std::unique_ptr<QAbstractItemView> view;
    if (tree) {
        auto *t = new QTreeWidget;
        t->setColumnCount(2);
        // Without the decoration the first column has no indent for top-level items, and its width
        // is left to the text.
        t->setRootIsDecorated(false);
        // The item belongs to the tree given as its parent, which deletes it.
        new QTreeWidgetItem(t, {text, u"x"_qs});
        // Wide enough for "Olaj" but far too narrow for the long service text, which the tree then
        // shortens.
        t->setColumnWidth(0, t->fontMetrics().horizontalAdvance(u"Olajcsere"_qs) + 16);
        view.reset(t);
    } else {
        auto *l = new QListWidget;
        l->addItems({text, service}); // the long line lets the list scroll
        view.reset(l);
    }
    kx::controls::showCutCells(view.get());
    view->resize(view->fontMetrics().horizontalAdvance(u"Olajcsere csere"_qs) + 40, 200);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    // Set only after the view is shown, because the scroll bar has no range to move in until the
    // view is laid out.
    view->horizontalScrollBar()->setValue(scrolled);

    const QModelIndex index = view->model()->index(0, 0);
    // An item's rectangle can reach beyond the viewport when its text is long or the list is
    // scrolled. The middle of the visible part is a point the mouse could really rest on.
    const QPoint at = view->visualRect(index).intersected(view->viewport()->rect()).center();
    QCOMPARE(kx::controls::cellTip(view.get(), at), tip ? text.trimmed() : QString());
    QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(view->viewport(), &help);
    QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), tip ? text.trimmed() : QString());
    QToolTip::hideText();
}

void TestControls::checkBoxesShowWhatIsSet()
{
    ReportList list;
    list.addColumn(u"Rendszám"_qs, 1000);
    list.addRow({u"AAA-111"_qs});
    // An invalid value for this role means that the cell has no check box at all, which is not the
    // same as an unchecked one.
    QVERIFY(!list.cellIndex(1, 0).data(Qt::CheckStateRole).isValid());

    // Row 1 was added before this and row 2 comes after it. Both must get a box, and row 1 must
    // start unchecked.
    list.setCheckBoxes(true);
    list.addRow({u"BBB-222"_qs});
    list.setRowChecked(2, true);
    for (int row = 1; row <= 2; ++row) {
        QVERIFY(list.cellIndex(row, 0).flags() & Qt::ItemIsUserCheckable);
        QVERIFY(list.cellIndex(row, 0).data(Qt::CheckStateRole).isValid());
    }
    QVERIFY(!list.isRowChecked(1));
    QVERIFY(list.isRowChecked(2));
    QCOMPARE(list.cellIndex(2, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    list.setRowChecked(2, false);
    QCOMPARE(list.cellIndex(2, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
}

void TestControls::pickerKeepsTimeOfValue()
{
    DatePicker picker;
    // The value has hours, minutes and seconds although the picker shows only a date, so the time
    // must be kept apart from the text shown.
    const QDateTime now(QDate(2013, 10, 26), QTime(14, 35, 12));
    picker.setValue(now);
    QCOMPARE(picker.value(), now);
    QCOMPARE(picker.day(), now.date());

    // The user picks another day: the time stays.
    picker.setDate(QDate(2013, 11, 2));
    QCOMPARE(picker.value(), QDateTime(QDate(2013, 11, 2), QTime(14, 35, 12)));

    // A day alone is that day's midnight.
    picker.setValue(QDate(1901, 1, 1));
    QCOMPARE(picker.value(), QDateTime(QDate(1901, 1, 1), QTime(0, 0)));
}

void TestControls::pickerShowsShortDateFormat_data()
{
    QTest::addColumn<kx::common::Locale>("loc");
    QTest::addColumn<QString>("shown");
    // The same day in three formats. They differ in spacing, zero padding, the order of the parts
    // and the digits of the year.
    QTest::newRow("Hungarian") << kx::common::Locale::hungarian() << u"2013.03.05."_qs;
    QTest::newRow("Qt's Hungarian") << kx::common::Locale::qtHungarian() << u"2013. 03. 05."_qs;
    QTest::newRow("English") << kx::common::Locale::english() << u"3/5/13"_qs;
}

void TestControls::pickerShowsShortDateFormat()
{
    QFETCH(kx::common::Locale, loc);
    QFETCH(QString, shown);
    // The locale is set before the picker is made, so the picker is built with it; init() brings
    // Hungarian back before the next row.
    kx::common::setLocale(loc);
    DatePicker picker;
    picker.setValue(QDateTime(QDate(2013, 3, 5), QTime(8, 0)));
    QCOMPARE(picker.text(), shown);
    QVERIFY(picker.calendarPopup());
}

void TestControls::disabledPickerIgnoresTheUser()
{
    DatePicker picker;
    picker.setValue(QDate(2013, 3, 5));
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    picker.setFocus();
    picker.setCurrentSection(QDateTimeEdit::DaySection);

    picker.setEnabled(false);
    // Qt Test warns about each key event a disabled widget does not accept. The two expected
    // warnings are announced beforehand; an announced message that never comes would fail the
    // test.
    for (int i = 0; i < 2; ++i) // press and release both go unheard
        QTest::ignoreMessage(QtWarningMsg, "Keyboard event not accepted by receiving widget");
    QTest::keyClick(&picker, Qt::Key_Up);
    QCOMPARE(picker.day(), QDate(2013, 3, 5));

    // Disabling took the focus away, so focus and section are set again. The same key now moves
    // the day from 5 to 6, which shows that it was the disabled state that stopped it before.
    picker.setEnabled(true);
    picker.setFocus();
    picker.setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(&picker, Qt::Key_Up);
    QCOMPARE(picker.day(), QDate(2013, 3, 6));
}

// Typing the digits of a day works every time the picker is entered, not only
// the first time: the whole day is taken as typed.
void TestControls::dayTypedEachTimeThePickerIsEntered_data()
{
    // Qt tells a widget why it got the focus, and the widget may act differently for each reason,
    // so each way in has its own row.
    QTest::addColumn<int>("reason");
    QTest::newRow("tab") << int(Qt::TabFocusReason);
    QTest::newRow("back-tab") << int(Qt::BacktabFocusReason);
    QTest::newRow("program") << int(Qt::OtherFocusReason);
}

void TestControls::dayTypedEachTimeThePickerIsEntered()
{
    QFETCH(int, reason);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *picker = new DatePicker;
    auto *other = new QLineEdit;
    layout->addWidget(picker);
    layout->addWidget(other);
    picker->setValue(QDate(2026, 12, 18));
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    const struct {
        QDate day;
    } days[] = {{QDate(2025, 1, 5)}, {QDate(2024, 2, 3)}, {QDate(2023, 11, 30)}};
    for (const auto &d : days) {
        // Moving the focus to the other field first makes each round a fresh entry into the
        // picker. The second and third rounds are the ones that show it works more than once.
        other->setFocus(Qt::OtherFocusReason);
        picker->setFocus(Qt::FocusReason(reason));
        // Eight digits without separators, such as "20250105". The picker has to move on by itself
        // from year to month to day as each part is filled.
        QTest::keyClicks(picker, d.day.toString(u"yyyyMMdd"_qs));
        QCOMPARE(picker->day(), d.day);
    }
}

// A click into a part of the day selects that part, so digits typed next replace it.
void TestControls::sectionTypedAfterAClick_data()
{
    QTest::addColumn<int>("position"); // a cursor position inside the part, in "2013.03.05."
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("day");
    // In "2013.03.05." the year takes the cursor positions 0 to 4, the month 5 to 7 and the day 8
    // to 10. Position 9 is between the two digits of the day, 10 right behind them.
    QTest::newRow("day") << 9 << u"12"_qs << QDate(2013, 3, 12);
    QTest::newRow("day, one digit") << 10 << u"7"_qs << QDate(2013, 3, 7);
    QTest::newRow("month") << 6 << u"11"_qs << QDate(2013, 11, 5);
    QTest::newRow("year") << 2 << u"2021"_qs << QDate(2021, 3, 5);
}

void TestControls::sectionTypedAfterAClick()
{
    QFETCH(int, position);
    QFETCH(QString, typed);
    QFETCH(QDate, day);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *picker = new DatePicker;
    layout->addWidget(new QLineEdit);
    layout->addWidget(picker);
    picker->setValue(QDate(2013, 3, 5));
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // The click has to land on the line edit inside the picker, since that is the widget under the
    // mouse.
    auto *edit = picker->findChild<QLineEdit *>();
    QVERIFY(edit);
    // The cursor positions in the data rows hold only for this exact text.
    QCOMPARE(edit->text(), u"2013.03.05."_qs);
    // Moves right one pixel at a time until the cursor would fall at the wanted position, so the
    // point fits any font and margin. The width check ends the search if the position is never
    // reached.
    int x = 0;
    while (x < edit->width() && edit->cursorPositionAt(QPoint(x, edit->height() / 2)) < position)
        ++x;
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(x, edit->height() / 2));
    QVERIFY(picker->hasFocus());
    QTest::keyClicks(picker, typed);
    // One digit does not fill the two-digit day, as another could follow. Tab ends the entry, and
    // "7" is taken as the 7th.
    if (typed.size() == 1)
        QTest::keyClick(picker, Qt::Key_Tab);
    QCOMPARE(picker->day(), day);
}

using BoxCall = std::function<void()>;

void TestControls::boxesShowTitleTextIconButtons_data()
{
    // The call itself is a data column, so one test body serves the four kinds of box.
    QTest::addColumn<BoxCall>("call");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("buttons");

    // The line break must come through as given; the text is compared with its \r\n intact.
    const QString twoLines = u"Nincs megadva a km óra állása !\r\nÍgy nem rögzíthető..."_qs;
    const int ok = QMessageBox::Ok;
    QTest::newRow("error, default title")
        << BoxCall([twoLines] { kx::controls::msg::error(nullptr, twoLines); }) << ok << u"msgError"_qs
        << u" H i b a !"_qs << twoLines << int(QMessageBox::Critical) << ok;
    QTest::newRow("error, own title")
        << BoxCall([] { kx::controls::msg::error(nullptr, u"Hiba történt"_qs, u" Mentés "_qs); }) << ok
        << u"msgError"_qs << u" Mentés "_qs << u"Hiba történt"_qs << int(QMessageBox::Critical) << ok;
    // Mind the order of the arguments: info and warning take the title before the text, while
    // error and question take the text first.
    QTest::newRow("info")
        << BoxCall([] { kx::controls::msg::info(nullptr, u" Nyomtatás "_qs, u"Kész.\n\rA lista kinyomtatva."_qs); })
        << ok << u"msgInfo"_qs << u" Nyomtatás "_qs << u"Kész.\n\rA lista kinyomtatva."_qs
        << int(QMessageBox::Information) << ok;
    // The tags must come back from the box as plain characters of the text.
    QTest::newRow("warning")
        << BoxCall([] { kx::controls::msg::warning(nullptr, u"Figyelem"_qs, u"<b>nem</b> markup"_qs); }) << ok
        << u"msgWarning"_qs << u"Figyelem"_qs << u"<b>nem</b> markup"_qs << int(QMessageBox::Warning)
        << ok;
    QTest::newRow("question")
        << BoxCall([] { QVERIFY(!kx::controls::msg::question(nullptr, u"Biztosan rögzíti?"_qs, u" Rögzítés az adatállományban !"_qs)); })
        << int(QMessageBox::No) << u"msgQuestion"_qs << u" Rögzítés az adatállományban !"_qs
        << u"Biztosan rögzíti?"_qs << int(QMessageBox::Question)
        << int(QMessageBox::Yes | QMessageBox::No);
}

void TestControls::boxesShowTitleTextIconButtons()
{
    QFETCH(BoxCall, call);
    QFETCH(int, answer);
    QFETCH(QString, objectName);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(int, icon);
    QFETCH(int, buttons);

    ModalAnswers answers;
    // The answer is queued before the call, because call() does not return until the box has been
    // answered.
    answers.push(QMessageBox::StandardButton(answer));
    call();
    // When something went wrong, the collected problems become the failure message, which says
    // more than a bare false.
    QVERIFY2(answers.done(), qPrintable(answers.problems().join(u'\n')));
    QCOMPARE(answers.count(), 1);
    const SeenModal &box = answers.seen(0);
    QVERIFY(!box.isInput);
    QCOMPARE(box.objectName, objectName);
    QCOMPARE(box.title, title);
    QCOMPARE(box.text, text);
    QCOMPARE(int(box.icon), icon);
    QCOMPARE(box.buttons.toInt(), buttons);
    // A box with just OK has that as its default button. A question has Yes, even in this table,
    // where it is answered with No.
    const auto defaultButton = buttons == QMessageBox::Ok ? QMessageBox::Ok : QMessageBox::Yes;
    QCOMPARE(box.defaultButton, defaultButton);
}

void TestControls::questionReturnsTheAnswer_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("result");
    QTest::newRow("Yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("No") << int(QMessageBox::No) << false;
}

void TestControls::questionReturnsTheAnswer()
{
    QFETCH(int, button);
    QFETCH(bool, result);
    ModalAnswers answers;
    answers.push(QMessageBox::StandardButton(button));
    QCOMPARE(kx::controls::msg::question(nullptr, u"Törli?"_qs, u" TÖRLÉS az adatállományból !"_qs), result);
    QVERIFY2(answers.done(), qPrintable(answers.problems().join(u'\n')));
}

void TestControls::inputReturnsTypedTextOrEmpty_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    QTest::newRow("typed, OK") << false << u"Lista 2013"_qs << u"Lista 2013"_qs;
    // OK with an emptied field and Cancel both give an empty text, and the comparison does not
    // tell a null string from an empty one.
    QTest::newRow("emptied, OK") << false << QString() << QString();
    QTest::newRow("typed, Cancel") << true << u"Lista 2013"_qs << QString();
}

void TestControls::inputReturnsTypedTextOrEmpty()
{
    QFETCH(bool, cancel);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    ModalAnswers answers;
    if (cancel)
        answers.pushInputCancel();
    else
        answers.pushText(typed);
    QCOMPARE(kx::controls::msg::input(nullptr, u"A lista címe:"_qs, u" Nyomtatás "_qs, u"Tankolások"_qs), result);
    QVERIFY2(answers.done(), qPrintable(answers.problems().join(u'\n')));
    const SeenModal &box = answers.seen(0);
    QVERIFY(box.isInput);
    QCOMPARE(box.objectName, u"msgInput"_qs);
    QCOMPARE(box.title, u" Nyomtatás "_qs);
    QCOMPARE(box.text, u"A lista címe:"_qs);
    // The text that stood in the field when the box opened, recorded before the typed answer
    // replaced it: "Tankolások", not "Lista 2013".
    QCOMPARE(box.inputText, u"Tankolások"_qs);
}

void TestControls::severalBoxesAnsweredInTurn()
{
    ModalAnswers answers;
    // Answers are used in the order they were pushed: OK for the error, No for the first question,
    // the text for the input box and Yes for the last question.
    answers.push(QMessageBox::Ok).push(QMessageBox::No).pushText(u"cím"_qs).push(QMessageBox::Yes);

    kx::controls::msg::error(nullptr, u"első"_qs);
    const bool first = kx::controls::msg::question(nullptr, u"második"_qs, u"K"_qs);
    const QString typed = kx::controls::msg::input(nullptr, u"harmadik"_qs, u"B"_qs);
    const bool fourth = kx::controls::msg::question(nullptr, u"negyedik"_qs, u"K"_qs);

    QVERIFY2(answers.done(), qPrintable(answers.problems().join(u'\n')));
    QVERIFY(!first);
    QCOMPARE(typed, u"cím"_qs);
    QVERIFY(fourth);
    QCOMPARE(answers.count(), 4);
    // The boxes are recorded in the order they were shown, whatever their kind.
    QStringList texts;
    for (int i = 0; i < answers.count(); ++i)
        texts << answers.seen(i).text;
    QCOMPARE(texts, QStringList({u"első"_qs, u"második"_qs, u"harmadik"_qs, u"negyedik"_qs}));
}

void TestControls::misfittingBoxIsClosedAndReported_data()
{
    QTest::addColumn<int>("queued"); // 0: nothing queued, -1: an input answer, else a button
    QTest::newRow("no answer queued") << 0;
    QTest::newRow("input answer for a message box") << -1;
    // An error box has only an OK button, so Yes cannot be pressed on it.
    QTest::newRow("button the box lacks") << int(QMessageBox::Yes);
}

void TestControls::misfittingBoxIsClosedAndReported()
{
    QFETCH(int, queued);
    ModalAnswers answers(100);
    if (queued < 0)
        answers.pushText(u"x"_qs);
    else if (queued > 0)
        answers.push(QMessageBox::StandardButton(queued));

    kx::controls::msg::error(nullptr, u"váratlan"_qs); // returns: the helper closes it
    QVERIFY(!answers.done());
    QVERIFY(!answers.problems().isEmpty());
    // The box is counted and its text recorded even though it was closed without a fitting answer.
    QCOMPARE(answers.count(), 1);
    QVERIFY(!answers.seen(0).answered);
    QCOMPARE(answers.seen(0).text, u"váratlan"_qs);
    // An input answer that meets a message box stays in the queue, so one is left. A button the
    // box lacks is used up, and so none is left, just as when nothing was queued.
    QCOMPARE(answers.pending(), queued < 0 ? 1 : 0);
}

void TestControls::hungarianButtonTexts()
{
    // Installed before the boxes are built, since that is when their button texts are looked up.
    QVERIFY(kx::app::installHungarianQtTranslation());
    ModalAnswers answers;
    answers.push(QMessageBox::Yes).push(QMessageBox::Ok).pushInputCancel();
    QVERIFY(kx::controls::msg::question(nullptr, u"Kilép?"_qs, u" Kilépés "_qs));
    kx::controls::msg::error(nullptr, u"hiba"_qs);
    kx::controls::msg::input(nullptr, u"cím"_qs, u"B"_qs);
    QVERIFY2(answers.done(), qPrintable(answers.problems().join(u'\n')));

    // The ampersand marks the letter that works as the keyboard shortcut, so it is part of the
    // text compared.
    QCOMPARE(answers.seen(0).buttonText.value(QMessageBox::Yes), u"&Igen"_qs);
    QCOMPARE(answers.seen(0).buttonText.value(QMessageBox::No), u"&Nem"_qs);
    QCOMPARE(answers.seen(1).buttonText.value(QMessageBox::Ok), u"OK"_qs);
    QCOMPARE(answers.seen(2).buttonText.value(QMessageBox::Cancel), u"Mégse"_qs);
}

void TestControls::boxesAsWideAsTheirTitles_data()
{
    QTest::addColumn<bool>("input");
    QTest::addColumn<QString>("title");
    QTest::newRow("error") << false << u" H i b a !"_qs;
    QTest::newRow("spaced question") << false << u" Rögzítés a adatállományba !"_qs;
    QTest::newRow("long title") << false << u" M ó d o s í t á s   a z   a d a t á l l o m á n y b a n !"_qs;
    QTest::newRow("input box") << true << u" F e j l é c   s z ö v e g e   a   n y o m t a t á s h o z"_qs;
}

// A short message under a long title: the box is wide enough for the window manager to show the title whole.
void TestControls::boxesAsWideAsTheirTitles()
{
    QFETCH(bool, input);
    QFETCH(QString, title);
    // Filled in by the timer's lambda while the box is open. The call below blocks until the box
    // is closed, so the references stay valid.
    int width = 0;
    int needed = 0;
    // The timer has to be started before the call that opens the box. It fires inside the box's
    // own event loop, when the box is up and has its size.
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        QVERIFY(box);
        width = box->width();
        needed = kx::controls::msg::titleWidth(*box, title);
        // The width needed must be more than that of the letters alone, as a title bar holds more
        // than its text.
        QVERIFY(needed > QFontMetrics(box->font()).horizontalAdvance(title));
        // Rejecting closes either kind of box; for the question it counts as a no, which is why
        // false is expected below.
        static_cast<QDialog *>(box)->reject();
    });
    if (input)
        kx::controls::msg::input(nullptr, u"Szöveg:"_qs, title);
    else
        QVERIFY(!kx::controls::msg::question(nullptr, u"Mehet?"_qs, title));
    // Still zero if the lambda never got as far as measuring, in which case the comparison after
    // it would pass without meaning.
    QVERIFY(needed > 0);
    QVERIFY2(width >= needed, qPrintable(u"%1 < %2"_qs.arg(width).arg(needed)));
}

void TestControls::twipsToPixels()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    // 1440 twips make one inch, so the result is the screen's dots per inch, with separate values
    // across and down. Half as many twips give half of that, rounded.
    QCOMPARE(kx::controls::twipsToPixelsX(1440), qRound(screen->logicalDotsPerInchX()));
    QCOMPARE(kx::controls::twipsToPixelsY(1440), qRound(screen->logicalDotsPerInchY()));
    QCOMPARE(kx::controls::twipsToPixelsY(720), qRound(screen->logicalDotsPerInchY() / 2));

    QWidget widget;
    // With a widget given, the expected resolution is that of the widget's screen: two inches are
    // 192 pixels at 96 dpi.
    QCOMPARE(kx::controls::twipsToPixelsX(2880, &widget), qRound(2 * widget.screen()->logicalDotsPerInchX()));
}

// A window far larger than the screen comes out shrunk, whole on the available area.
void TestControls::largeWindowStaysOnScreen()
{
    // The area left over by taskbars and the like, which can be smaller than the screen and need
    // not start at 0,0.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Both functions get the same oversized window, so each has to shrink it as well as move it.
    for (const bool centred : {true, false}) {
        QWidget window;
        window.setMinimumSize(200, 100);
        window.resize(area.width() * 2, area.height() + 300);
        // Starts above and to the left of the corner, so shrinking alone would not bring the
        // window back.
        window.move(-300, -100);
        if (centred)
            kx::controls::centerOnScreen(&window);
        else
            kx::controls::keepOnScreen(&window);
        // The frame counts too: a window whose contents fit but whose title bar lies off the
        // screen would fail here.
        QVERIFY2(area.contains(window.frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                        .arg(window.x())
                                                                        .arg(window.y())
                                                                        .arg(window.width())
                                                                        .arg(window.height())));
        QVERIFY(window.width() < area.width());
    }
}


// Provides main(), which creates the QApplication and runs the slots of the class. The moc output
// is included after it because a class with Q_OBJECT that is defined in a .cpp file needs its
// generated code in the same translation unit.
QTEST_MAIN(TestControls)
#include "test_controls.moc"
