#pragma once

#include <QString>

namespace kx::controls {

// Gives a freshly made control its name, so that it can be found by it, and
// hands it back: `txKmOra = named(new QLineEdit, "txKmOra");`.
template <class W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromUtf8(name));
    return widget;
}

} // namespace kx::controls
