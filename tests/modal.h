#pragma once

// Answers the message boxes and input boxes that the code under test opens
// with exec(), the way a person would, and records what each one showed.
//
//     ModalAnswers answers;                  // one per test function, before the code runs
//     answers.push(QMessageBox::Yes);        // next message box: click Yes
//     answers.push(QMessageBox::Ok);         // the one after it: click OK
//     answers.pushText("Nyomtató");          // next input box: type this, click OK
//     answers.pushInputCancel();             // next input box: click Cancel
//     window.cmd_torol->click();             // ... the code that opens the boxes ...
//     QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
//     QCOMPARE(answers.count(), 4);
//     QCOMPARE(answers.seen(0).title, " TÖRLÉS az adatállományból !");
//     QCOMPARE(answers.seen(0).icon, QMessageBox::Question);
//     QCOMPARE(answers.seen(1).text, "...");
//
// How it works: while the object lives, a 10 ms timer polls
// QApplication::activeModalWidget(). Timers fire inside the nested event loop
// of exec(), so the box is answered while the code under test waits for it.
// Answers are used in the order pushed, one per box. A push(button) answer waits
// for a QMessageBox, a pushText()/pushInputCancel() answer for a QInputDialog;
// other modal windows (the program's own dialogs) are left alone, so a test may
// drive such a window itself while this object answers the boxes it opens.
//
// Nothing hangs: a message box or input box that has no fitting answer for
// timeoutMs (no answer left, or the wrong kind) is recorded with answered = false,
// closed (Escape, or reject()), and reported by problems(). An answer
// naming a button that the box does not have is reported too, and the box closed.
// Answers still queued at the end are reported by problems() and pending().
//
// For boxes opened later by a timer of the code under test, wait for them with
// waitAnswered(ms), which runs the event loop until every answer is used.

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>

// What one modal box showed when it was answered.
struct SeenModal {
    bool isInput = false;   // a QInputDialog; otherwise a QMessageBox
    bool answered = false;  // false: nothing fitting was queued, the box was closed
    QString objectName;     // "msgError", "msgQuestion", "msgInput", ...
    QString title;
    QString text;           // the message, or the input box's prompt
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;                  // the standard buttons offered (OK and
                                                           // Cancel of an input box too)
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMap<QMessageBox::StandardButton, QString> buttonText; // their texts as shown ("&Igen")
    QString inputText;      // the input box's text when it appeared (its default text)
};

class ModalAnswers : public QObject {
public:
    explicit ModalAnswers(int timeoutMs = 5000, QObject *parent = nullptr)
        : QObject(parent)
        , m_timeoutMs(timeoutMs)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }

    // The next message box: click this button.
    ModalAnswers &push(QMessageBox::StandardButton button)
    {
        m_queue.enqueue(Answer{false, button, {}});
        return *this;
    }
    // The next input box: replace its text with 'text' and click OK.
    ModalAnswers &pushText(const QString &text)
    {
        m_queue.enqueue(Answer{true, QMessageBox::Ok, text});
        return *this;
    }
    // The next input box: click Cancel.
    ModalAnswers &pushInputCancel()
    {
        m_queue.enqueue(Answer{true, QMessageBox::Cancel, {}});
        return *this;
    }

    // Boxes seen so far, answered or not, in the order they appeared.
    int count() const { return int(m_seen.size()); }
    // The i-th box seen (from 0); an empty record when there is none, so a check on it fails.
    const SeenModal &seen(int i) const
    {
        static const SeenModal none;
        return i >= 0 && i < m_seen.size() ? m_seen.at(i) : none;
    }
    // Answers not used yet.
    int pending() const { return int(m_queue.size()); }

    // Everything that went differently from the queued answers; empty when all went as planned.
    QStringList problems() const
    {
        QStringList all = m_problems;
        if (!m_queue.isEmpty())
            all << QStringLiteral("%1 answer(s) left unused: no box appeared for them").arg(m_queue.size());
        return all;
    }
    bool done() const { return m_queue.isEmpty() && m_problems.isEmpty(); }

    // Runs the event loop until every queued answer is used or 'ms' have passed.
    bool waitAnswered(int ms = 5000)
    {
        return QTest::qWaitFor([this] { return m_queue.isEmpty(); }, ms);
    }

private:
    struct Answer {
        bool input;
        QMessageBox::StandardButton button;
        QString text;
    };

    static SeenModal describe(QWidget *w)
    {
        SeenModal s;
        s.objectName = w->objectName();
        s.title = w->windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(w)) {
            s.text = box->text();
            s.icon = box->icon();
            s.buttons = box->standardButtons();
            if (box->defaultButton())
                s.defaultButton = box->standardButton(box->defaultButton());
            for (QAbstractButton *b : box->buttons()) {
                const auto sb = box->standardButton(b);
                if (sb != QMessageBox::NoButton)
                    s.buttonText.insert(sb, b->text());
            }
        } else if (auto *dlg = qobject_cast<QInputDialog *>(w)) {
            s.isInput = true;
            s.text = dlg->labelText();
            s.inputText = dlg->textValue();
            if (auto *bb = dlg->findChild<QDialogButtonBox *>()) {
                for (QAbstractButton *b : bb->buttons()) {
                    const auto sb = QMessageBox::StandardButton(int(bb->standardButton(b)));
                    if (sb != QMessageBox::NoButton) {
                        s.buttons |= sb;
                        s.buttonText.insert(sb, b->text());
                    }
                }
            }
        }
        return s;
    }

    // As a person gets rid of a box: Escape (a message box picks its own button for it),
    // and when that is not enough, the dialog's reject().
    static void close(QWidget *w)
    {
        QPointer<QWidget> guard(w);
        QTest::keyClick(w, Qt::Key_Escape);
        if (guard && guard->isVisible()) {
            if (auto *dlg = qobject_cast<QDialog *>(guard.data()))
                dlg->reject();
        }
    }

    void giveUp(QWidget *w, const QString &why)
    {
        SeenModal s = describe(w);
        m_problems << QStringLiteral("%1 \"%2\" / \"%3\"").arg(why, s.title, s.text);
        m_seen << s;
        m_waiting = nullptr;
        close(w);
    }

    void poll()
    {
        QWidget *w = QApplication::activeModalWidget();
        auto *box = qobject_cast<QMessageBox *>(w);
        auto *dlg = qobject_cast<QInputDialog *>(w);
        if (!box && !dlg) {
            m_waiting = nullptr;
            return;
        }
        const bool fits = !m_queue.isEmpty() && m_queue.head().input == bool(dlg);
        if (!fits) {
            // Give another answerer (a test's own timer) the time to act before closing it.
            if (m_waiting != w) {
                m_waiting = w;
                m_since = QDeadlineTimer(m_timeoutMs);
            } else if (m_since.hasExpired()) {
                giveUp(w, m_queue.isEmpty() ? QStringLiteral("box with no answer queued:")
                                            : QStringLiteral("box of another kind than the next answer:"));
            }
            return;
        }
        m_waiting = nullptr;
        const Answer a = m_queue.dequeue();
        if (box) {
            QAbstractButton *button = box->button(a.button);
            if (!button) {
                giveUp(box, QStringLiteral("box without the button to click (%1):").arg(int(a.button)));
                return;
            }
            SeenModal s = describe(box);
            s.answered = true;
            m_seen << s;
            button->click();
        } else {
            SeenModal s = describe(dlg);
            s.answered = true;
            m_seen << s;
            if (a.button == QMessageBox::Cancel) {
                dlg->reject();
            } else {
                dlg->setTextValue(a.text);
                dlg->accept();
            }
        }
    }

    int m_timeoutMs;
    QTimer m_timer;
    QQueue<Answer> m_queue;
    QList<SeenModal> m_seen;
    QStringList m_problems;
    QPointer<QWidget> m_waiting;
    QDeadlineTimer m_since;
};

// Answers the next file dialog (where a PDF or an export goes): records the file it proposed, then
// picks 'path' (or cancels when it is empty).
struct FileDialogAnswer {
    QString proposed;
    QString proposedFolder;
    QString title;
    bool seen = false;

    void arm(const QString &path)
    {
        QTimer::singleShot(50, [this, path] { poll(path); });
    }
    void poll(const QString &path)
    {
        auto *dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dlg) {
            QTimer::singleShot(20, [this, path] { poll(path); });
            return;
        }
        seen = true;
        proposed = dlg->selectedFiles().value(0);
        proposedFolder = dlg->directory().absolutePath();
        title = dlg->windowTitle();
        if (path.isEmpty()) {
            dlg->reject();
        } else {
            // Typed into the name box, as a person gives a full path.
            auto *name = dlg->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(path);
            static_cast<QDialog *>(dlg)->accept();
        }
    }
};
