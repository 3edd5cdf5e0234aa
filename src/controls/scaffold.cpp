/*
 * Helpers for building windows: a caption tied to its field, buttons that Enter leaves alone, and
 * a timer held still for a scope.
 */
#include "controls/scaffold.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace kx::controls {

QLabel *buddyLabel(const QString &caption, QWidget *buddy)
{
    auto *label = new QLabel(caption);
    label->setBuddy(buddy);
    return label;
}

void noDefaultButtons(QWidget *window)
{
    for (QPushButton *b : window->findChildren<QPushButton *>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

// The running state is read before the body stops the timer; afterwards isActive() would be false.
TimerPause::TimerPause(QTimer *timer, Resume resume)
    : m_timer(timer), m_restart(resume == Resume::Always || timer->isActive())
{
    m_timer->stop();
}

TimerPause::~TimerPause()
{
    if (m_restart)
        m_timer->start();
}

} // namespace kx::controls
