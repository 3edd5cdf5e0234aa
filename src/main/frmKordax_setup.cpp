// The main window's side of the setup window and of the two pick-lists: the
// menu entry, the start-up fill of the part and note boxes, their "Felvesz"
// buttons and the note box's default text and completion.

#include "main/frmKordax.h"

#include "controls/eventhook.h"
#include "controls/messages.h"
#include "setup/frmSetup.h"
#include "setup/picklistfile.h"
#include "setup/setup.h"
#include "storage/undo.h"

#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>

using namespace kx::storage;

namespace {

const QString DefaultNote = QStringLiteral("Tankolás");

// Clears the box and fills it with the texts in alphabetical order: shown without
// the padding of their records, which each item keeps as its data.
void fillBox(QComboBox *box, QStringList texts, const QString &text)
{
    box->clear();
    kx::setup::sortForPickList(texts);
    for (const QString &stored : std::as_const(texts))
        box->addItem(stored.trimmed(), stored);
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

void addText(frmKordax &window, const kx::setup::PickList &list, QComboBox *box)
{
    const kx::storage::undo::Step step(QStringLiteral("listaelem felvétele"));
    if (!kx::controls::msg::question(&window, QStringLiteral("Biztos JÓ az adat ?\r\nMehet a rögzítés ?"),
                       QStringLiteral(" Rögzítés az adatállományba !")))
        return;
    const QString typed = box->currentText();
    const DataFolder &folder = window.dataFolder();
    // Read and closed before any question: the timer's check may run while one is open.
    const QStringList stored = kx::setup::readTexts(folder, list);
    for (const QString &similar : kx::setup::similarTexts(stored, typed)) {
        if (!kx::controls::msg::question(&window, kx::setup::duplicateQuestion(list, similar), QStringLiteral(" Meglévő megjegyzés!")))
            return;
    }
    if (kx::controls::msg::reportFailure(&window, kx::setup::appendText(folder, list, typed)))
        return;
    fillBox(box, kx::setup::readTexts(folder, list), QString());
    box->setFocus();
}

} // namespace

void frmKordax::connectSetup()
{
    connect(mnuSetup, &QAction::triggered, this, &frmKordax::mnuSetup_Click);
    connect(cmdAlkatresz, &QPushButton::clicked, this, &frmKordax::cmdAlkatresz_Click);
    connect(cmdMegjegyzes, &QPushButton::clicked, this, &frmKordax::cmdMegjegyzes_Click);

    kx::controls::onEvent(txMegjegyzes, QEvent::FocusIn, [this](QEvent *event) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Only entering the box counts: coming back from another window or
        // from the box's own list must not select what the user is typing.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return;
        txMegjegyzes_GotFocus();
        // A click goes on to place the caret, which would drop the selection:
        // select again once the click is through.
        if (reason == Qt::MouseFocusReason) {
            QPointer<QComboBox> box = txMegjegyzes;
            QTimer::singleShot(0, this, [box] {
                if (box && box->lineEdit())
                    box->lineEdit()->selectAll();
            });
        }
    });

    // Type-ahead of the note box: the combo box completes from its own items,
    // the stored notes, and leaves the rest not yet typed selected.
    if (QCompleter *completer = txMegjegyzes->completer()) {
        completer->setCompletionMode(QCompleter::InlineCompletion);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
    }
}

void frmKordax::fillPickLists()
{
    fillBox(txAlkatresz, kx::setup::readTexts(m_folder, kx::setup::partNames()), QString());
    fillBox(txMegjegyzes, kx::setup::readTexts(m_folder, kx::setup::noteTexts()), DefaultNote);
}

std::unique_ptr<frmSetup> frmKordax::makeSetupWindow()
{
    auto window = std::make_unique<frmSetup>(m_folder, [this] { return currentPlate(); }, this);
    connect(window.get(), &frmSetup::vehiclesChanged, this, [this] {
        fillVehicles();
        Combo1->setCurrentIndex(-1);
    });
    connect(window.get(), &frmSetup::addedVehicleChosen, this, [this] {
        Combo1->setCurrentIndex(Combo1->count() - 1);
        beolvas();
    });
    connect(window.get(), &frmSetup::warningsSwitched, this, [this](bool on) {
        if (on)
            Timer1->start();
        else
            Timer1->stop();
    });
    window->Form_Load();
    return window;
}

void frmKordax::mnuSetup_Click()
{
    makeSetupWindow()->exec();
    showFirstStartHint();
}

void frmKordax::cmdAlkatresz_Click()
{
    if (kx::controls::msg::refusedReadOnly(this, m_folder))
        return;
    addText(*this, kx::setup::partNames(), txAlkatresz);
}

void frmKordax::cmdMegjegyzes_Click()
{
    if (kx::controls::msg::refusedReadOnly(this, m_folder))
        return;
    addText(*this, kx::setup::noteTexts(), txMegjegyzes);
}

void frmKordax::txMegjegyzes_GotFocus()
{
    if (txMegjegyzes->currentText().trimmed().isEmpty())
        txMegjegyzes->setEditText(DefaultNote);
    if (QLineEdit *edit = txMegjegyzes->lineEdit())
        edit->setSelection(0, int(edit->text().size()));
}
