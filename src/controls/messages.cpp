/*
 * Shows the program's modal boxes and text prompt and turns each answer into a bool or a string.
 * The plain boxes are built in run(), and questionWithOption() builds its own because it has to
 * rearrange the box's grid. The failure and read-only reports only compose a text and end in
 * error(). Each window lives on the stack and blocks in exec(), so the answer is read from it
 * after exec() and before the function returns. Spacers as wide as titleWidth() keep the windows
 * from being narrower than their titles.
 */
#include "controls/messages.h"

#include "storage/datafolder.h"
#include "storage/recordfile.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStyle>

using namespace kx::storage;

namespace kx::controls::msg {

// Measures in bold even if the window's own font is not. With a title 100 pixels wide and a title
// bar 30 high the result is 100 + 4 * 30 + 24 = 244.
int titleWidth(const QWidget &window, const QString &title)
{
    QFont bold = window.font();
    bold.setBold(true);
    // Room for the window manager's buttons: close, and often minimise and maximise.
    const int buttons = 4 * window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return QFontMetrics(bold).horizontalAdvance(title) + buttons + 24;
}

namespace {

// The window manager cuts a title wider than its window; the titles' spaced
// letters are part of the program's voice, so the box is made wide enough.
void widenForTitle(QMessageBox &box, const QString &title)
{
    // The spacer has no height and gets a new last row across all columns, so it sets a least
    // width without moving the rows above.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(titleWidth(box, title), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

// One place that builds every box, so they all look and behave alike and
// tests can tell them apart by objectName.
QMessageBox::StandardButton run(QWidget *parent, const char *name, QMessageBox::Icon icon,
                                const QString &title, const QString &text,
                                QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons, parent);
    box.setObjectName(QLatin1String(name));
    // A file name with "<" in it is shown as written.
    box.setTextFormat(Qt::PlainText); // the texts are the program's own, never markup
    box.setDefaultButton(defaultButton);
    widenForTitle(box, title);
    box.exec();
    return box.standardButton(box.clickedButton());
}

} // namespace

// Takes the text before the title, as question() does; info() and warning() take the title first.
// Both are QStrings, so a swap still compiles.
void error(QWidget *parent, const QString &text, const QString &title)
{
    run(parent, "msgError", QMessageBox::Critical, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

void info(QWidget *parent, const QString &title, const QString &text)
{
    run(parent, "msgInfo", QMessageBox::Information, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

void warning(QWidget *parent, const QString &title, const QString &text)
{
    run(parent, "msgWarning", QMessageBox::Warning, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

// Only Yes gives true. Escape or closing the box counts as No, the single button with the "no"
// role.
bool question(QWidget *parent, const QString &text, const QString &title)
{
    return run(parent, "msgQuestion", QMessageBox::Question, title, text,
               QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes;
}

// 'ticked' must not be null: it is read before the box is shown and written after it, whether the
// answer is Yes or No.
bool questionWithOption(QWidget *parent, const QString &text, const QString &title, const QString &option,
                        bool *ticked, QWidget *extra)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName(QStringLiteral("msgQuestion"));
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    auto *check = new QCheckBox(option);
    check->setObjectName(QStringLiteral("msgOption"));
    check->setChecked(*ticked);
    box.setCheckBox(check);
    if (extra) {
        // Above the check box, in the text's column; the check box and the buttons move down a row.
        auto *grid = qobject_cast<QGridLayout *>(box.layout());
        // The button box is made by QMessageBox itself, so it has to be looked up among the
        // children.
        auto *buttons = box.findChild<QDialogButtonBox *>();
        if (grid && buttons) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(grid->indexOf(check), &row, &column, &rowSpan, &columnSpan);
            int bRow = 0, bColumn = 0, bRowSpan = 0, bColumnSpan = 0;
            grid->getItemPosition(grid->indexOf(buttons), &bRow, &bColumn, &bRowSpan, &bColumnSpan);
            // removeWidget() only takes the two out of the grid; they stay children of the box.
            // With the check box in row 1 and the buttons in row 2, 'extra' takes row 1, the check
            // box row 2 and the buttons row 3.
            grid->removeWidget(check);
            grid->removeWidget(buttons);
            grid->addWidget(extra, row, column, 1, columnSpan);
            grid->addWidget(check, row + 1, column, 1, columnSpan);
            grid->addWidget(buttons, bRow + 1, bColumn, bRowSpan, bColumnSpan);
        }
    }
    // Has to follow the move: the spacer goes into the row after the last one, which the buttons
    // may just have taken.
    widenForTitle(box, title);
    box.exec();
    *ticked = check->isChecked();
    // Read while the box still exists. 'extra' must then leave it, since the box deletes its
    // children when it goes out of scope.
    const bool yes = box.standardButton(box.clickedButton()) == QMessageBox::Yes;
    if (extra)
        extra->setParent(nullptr); // the caller keeps what it gave
    return yes;
}

void fileError(QWidget *parent, const QString &file, const QString &reason)
{
    QString text = QStringLiteral("Nem sikerült az adatállomány írása:\r\n") + QDir::toNativeSeparators(file);
    if (!reason.isEmpty())
        text += QStringLiteral("\r\n") + reason;
    error(parent, text);
}

// The result is true for a failure, so a caller stops on true.
bool reportFailure(QWidget *parent, const WriteResult &result)
{
    if (!result.failed())
        return false;
    fileError(parent, result.path(), result.reason());
    return true;
}

// True means the user has already been told; the caller only has to give up the action.
bool refusedReadOnly(QWidget *parent, const DataFolder &folder)
{
    if (!folder.isReadOnly())
        return false;
    error(parent, QStringLiteral("Az adatmappa csak olvasható, ezért ez a művelet nem végezhető el:\r\n")
                      + QDir::toNativeSeparators(folder.root())
                      + QStringLiteral("\r\nA program semmit sem írt az adatállományokba."));
    return true;
}

QString input(QWidget *parent, const QString &prompt, const QString &title, const QString &defaultText)
{
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("msgInput"));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    dialog.sizeHint(); // lays the dialog out, so its layout can take the title's width
    if (QLayout *layout = dialog.layout())
        layout->addItem(new QSpacerItem(titleWidth(dialog, title), 0, QSizePolicy::Minimum, QSizePolicy::Fixed));
    // A cancelled prompt and an accepted empty one both satisfy isEmpty(), so callers cannot tell
    // them apart that way.
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.textValue();
}

} // namespace kx::controls::msg
