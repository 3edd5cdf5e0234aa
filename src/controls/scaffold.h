#pragma once

// Small pieces every window is built from.

#include <QString>

class QLabel;
class QTimer;
class QWidget;

namespace kx::controls {

// A caption that names 'buddy': its mnemonic, if any, moves the focus there.
QLabel *buddyLabel(const QString &caption, QWidget *buddy);

// Enter in a box presses no button of the window: in these windows a stray
// Enter would record or remove something. Called once all buttons are made.
void noDefaultButtons(QWidget *window);

// The timer stopped while the object lives, e.g. around a modal window that no
// alarm may come up over; started again at the end, always or only when it ran.
class TimerPause {
public:
    enum class Resume { Always, IfRunning };
    TimerPause(QTimer *timer, Resume resume);
    ~TimerPause();
    TimerPause(const TimerPause &) = delete;
    TimerPause &operator=(const TimerPause &) = delete;

private:
    QTimer *m_timer;
    bool m_restart;
};

} // namespace kx::controls
