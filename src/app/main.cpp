#include "common/locale.h"
#include "controls/messages.h"
#include "main/frmKordax.h"
#include "storage/datafolder.h"
#include "storage/lock.h"
#include "storage/recordfile.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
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
    DataFolder folder(root);
    DataFolderLock lock(root);
    switch (lock.tryLock()) {
    case DataFolderLock::Result::Locked:
        break;
    case DataFolderLock::Result::HeldHere:
        msg::error(nullptr, QStringLiteral("A program már fut ezzel az adatmappával:\r\n") + QDir::toNativeSeparators(root));
        return 1;
    case DataFolderLock::Result::HeldElsewhere:
        if (!msg::question(nullptr, lockQuestion(lock.holderHost(), lock.lockedSince(), QDateTime::currentDateTime()),
                           QStringLiteral(" Foglalt adatmappa ")))
            return 1;
        if (!lock.takeOver()) {
            msg::error(nullptr, QStringLiteral("A foglalás nem vehető át:\r\n") + QDir::toNativeSeparators(lock.lockFilePath()));
            return 1;
        }
        break;
    case DataFolderLock::Result::CannotWrite:
        // A folder nothing can be written to (a read-only medium, a full
        // disk) is still worth looking at: it opens for viewing only.
        folder.setReadOnly(true);
        RecordFile::setCreateMissing(false);
        break;
    }

    frmKordax window{folder};
    window.Form_Load();
    window.show();
    return app.exec();
}
