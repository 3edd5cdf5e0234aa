#include "common/locale.h"
#include "controls/messages.h"
#include "main/frmKordax.h"
#include "storage/datafolder.h"
#include "storage/lock.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kordax"));
    QApplication::setOrganizationName(QStringLiteral("kordax"));
    installHungarianQtTranslation();
    kx::setLocale(kx::Locale::system());

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Kordax költség nyilvántartó"));
    parser.addHelpOption();
    QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("Az adatállományok mappája."),
                               QStringLiteral("DIR"));
    parser.addOption(dataDir);
    parser.process(app);

    const QString root = parser.isSet(dataDir) ? QDir(parser.value(dataDir)).absolutePath() : DataFolder::defaultRoot();
    if (!QDir().mkpath(root)) {
        msg::error(nullptr, QStringLiteral("Az adatmappa nem hozható létre:\r\n") + QDir::toNativeSeparators(root));
        return 1;
    }

    // Two programs writing the same record files would overwrite each other's records.
    DataFolderLock lock(root);
    if (!lock.tryLock()) {
        msg::error(nullptr, QStringLiteral("A program már fut ezzel az adatmappával:\r\n") + QDir::toNativeSeparators(root));
        return 1;
    }

    // Before anything is written: a copy of the files as they were when the program was last left.
    backUpAtStartUp(DataFolder(root));

    frmKordax window{DataFolder(root)};
    window.Form_Load();
    window.show();
    return app.exec();
}
