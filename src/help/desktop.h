#pragma once

#include <QUrl>

#include <functional>

class QObject;

namespace kx::help {

// Hands a page or a folder to the desktop (browser, file manager). 'failed' runs
// when nothing took it: at once, or later when the desktop's opener gives up.
// Bound to 'context': nothing runs after it is gone.
using Opener = std::function<void(const QUrl &url, std::function<void()> failed)>;

// The desktop's own opener: xdg-open where there is one (its exit status tells
// whether anything could open the page), otherwise Qt's.
void openOnDesktop(const QUrl &url, QObject *context, std::function<void()> failed);

} // namespace kx::help
