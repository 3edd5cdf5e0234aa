/*
 * Loads Qt's Hungarian catalogue and hooks it into the application's text lookup; a repeated call
 * finds the translator still alive and returns true without loading again.
 */
#include "app/translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace kx::app {

bool installHungarianQtTranslation()
{
    // Tied to the application: a new application object loads it afresh.
    static QPointer<QTranslator> installed;
    if (installed)
        return true;
    auto *app = QCoreApplication::instance();
    if (!app)
        return false;
    auto *translator = new QTranslator(app);
    if (!translator->load(QStringLiteral("qtbase_hu"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        // The static pointer stays null here, so a later call tries afresh.
        delete translator;
        return false;
    }
    installed = translator;
    return true;
}

} // namespace kx::app
