#pragma once

#include <QString>

namespace kx::storage { class DataFolder; }
class QWidget;
namespace kx::storage { class WriteResult; }

// The program's message boxes and input box: real QMessageBox / QInputDialog
// windows run with exec(), so tests answer them as a person would.
namespace kx::controls::msg {

inline const QString ErrorTitle = QStringLiteral(" H i b a !");

// OK button, critical icon; title " H i b a !" unless given.
void error(QWidget *parent, const QString &text, const QString &title = ErrorTitle);
// OK button, information icon.
void info(QWidget *parent, const QString &title, const QString &text);
// OK button, warning icon.
void warning(QWidget *parent, const QString &title, const QString &text);
// Yes and No buttons, question icon; true for Yes.
[[nodiscard]] bool question(QWidget *parent, const QString &text, const QString &title);

// Yes and No buttons with a check box under the text (its state given in and
// read back through 'ticked'); 'extra', when given, stands above the check box
// and belongs to the box while it is shown. True for Yes.
[[nodiscard]] bool questionWithOption(QWidget *parent, const QString &text, const QString &title, const QString &option,
                        bool *ticked, QWidget *extra = nullptr);

// A write, rename or delete that failed: a " H i b a !" box naming the file and the reason.
void fileError(QWidget *parent, const QString &file, const QString &reason);
// A write of records (storage/recordfile.h) that failed: the box above for
// its file and reason. True when it failed and the box was shown; nothing is
// shown for a write that was done.
bool reportFailure(QWidget *parent, const kx::storage::WriteResult &result);

// Every action that would write asks this first: true, after one " H i b a !"
// box saying the data folder is read-only, when nothing may be written.
[[nodiscard]] bool refusedReadOnly(QWidget *parent, const kx::storage::DataFolder &folder);

// The window title's tail on a read-only data folder.
inline const QString ReadOnlyTitle = QStringLiteral(" – csak olvasható");

// The least width of a window whose title bar shows 'title' whole, in its font, bold
// as most window managers draw it, with their buttons beside it.
int titleWidth(const QWidget &window, const QString &title);

// A text input box with prompt, title and default text; Cancel gives an empty text.
QString input(QWidget *parent, const QString &prompt, const QString &title, const QString &defaultText = {});

} // namespace kx::controls::msg
