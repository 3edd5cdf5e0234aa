#pragma once

#include "common/placement.h"

class QWidget;

namespace kx::controls {

// 1440 twips are one logical inch of the screen the widget is on (the primary screen without one).
int twipsToPixelsX(int twips, const QWidget *widget = nullptr);
int twipsToPixelsY(int twips, const QWidget *widget = nullptr);

// Shrinks the window to the available area of the primary screen where it is larger, and
// centres it there: left = (area width - frame width) / 2, top = (area height - frame height) / 2.
void centerOnScreen(QWidget *window);
// Shrinks the window to the available area of the primary screen where it is larger, and
// moves it as little as needed to stand whole within it.
void keepOnScreen(QWidget *window);

} // namespace kx::controls
