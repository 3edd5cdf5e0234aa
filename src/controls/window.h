#pragma once

class QWidget;

namespace kx {

// 1440 twips are one logical inch of the screen the widget is on (the primary screen without one).
int twipsToPixelsX(int twips, const QWidget *widget = nullptr);
int twipsToPixelsY(int twips, const QWidget *widget = nullptr);

// left = (screen width - window width) / 2, top = (screen height - window height) / 2,
// on the available area of the primary screen, using the window's frame size.
void centerOnScreen(QWidget *window);

} // namespace kx
