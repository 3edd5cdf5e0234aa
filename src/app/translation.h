#pragma once

namespace kx::app {

// Loads Qt's own Hungarian texts for its buttons and dialogs ("Igen", "Nem", "Mégse")
// into the running application, once. Returns false when the translation is not installed.
bool installHungarianQtTranslation();

} // namespace kx::app
