#pragma once

#include <QString>

class QWidget;

namespace kx {

// 1440 twips are one logical inch of the screen the widget is on (the primary screen without one).
int twipsToPixelsX(int twips, const QWidget *widget = nullptr);
int twipsToPixelsY(int twips, const QWidget *widget = nullptr);

// left = (screen width - window width) / 2, top = (screen height - window height) / 2,
// on the available area of the primary screen, using the window's frame size.
void centerOnScreen(QWidget *window);

// "major.minor.revision" without leading zeros: (2, 0, 12) -> "2.0.12".
QString versionText(int major, int minor, int revision);
// The program's own version from the build.
QString programVersion();

} // namespace kx
