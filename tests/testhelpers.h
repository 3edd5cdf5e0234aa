#pragma once

// Small helpers that the window tests share: what a list shows, and acting on a
// modal window of the program while the code under test waits in its exec().
// The file helpers come with them.

#include "filehelpers.h"

#include "controls/reportlist.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

// One column of every row of the list, top to bottom.
inline QStringList column(const ReportList *list, int c)
{
    QStringList out;
    for (int row = 1; row <= list->rowCount(); ++row)
        out << list->text(row, c);
    return out;
}

// A mouse click in the middle of the row's second cell.
inline void clickRow(ReportList *list, int row)
{
    const QModelIndex cell = list->cellIndex(row, 1);
    QVERIFY(cell.isValid());
    list->scrollTo(cell);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(cell).center());
}

inline QStringList linesOf(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

inline QStringList itemsOf(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Once the next step has opened a modal window (its exec() runs the event loop),
// runs 'act' on it if it is a W; the step is the caller's next statement.
template <class W> void onModalWindow(std::function<void(W *)> act)
{
    QTimer::singleShot(0, [act = std::move(act)] {
        if (auto *w = qobject_cast<W *>(QApplication::activeModalWidget()))
            act(w);
    });
}
