#include "app/cmdline.h"
#include "app/translation.h"
#include "common/locale.h"
#include "controls/messages.h"
#include "main/frmKordax.h"
#include "storage/datafolder.h"
#include "storage/lock.h"
#include "storage/recordfile.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>

#include <cstdio>

using namespace kx::storage;

namespace {

int fail(const QString &message)
{
    std::fputs(message.toLocal8Bit().constData(), stderr);
    return kx::app::cmdline::UsageError;
}

} // namespace

int main(int argc, char **argv)
{
    // Read before the application exists: --help, --version and a bad argument
    // need no display, and a bad data folder stops the program before any window.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const kx::app::cmdline::Request request = kx::app::cmdline::parse(args);
    switch (request.action) {
    case kx::app::cmdline::Request::Action::Help:
    case kx::app::cmdline::Request::Action::Version:
        std::fputs(request.text.toLocal8Bit().constData(), stdout);
        return 0;
    case kx::app::cmdline::Request::Action::Fail:
        return fail(request.text);
    case kx::app::cmdline::Request::Action::Run:
        break;
    }
    if (!request.dataDir.isEmpty()) {
        if (const QString problem = kx::app::cmdline::prepareDataFolder(request.dataDir); !problem.isEmpty())
            return fail(problem);
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kordax"));
    QApplication::setOrganizationName(QStringLiteral("kordax"));
    QGuiApplication::setDesktopFileName(QStringLiteral(KORDAX_APP_ID));
    // The installed icon; a program run from its build folder takes the one rendered there.
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(KORDAX_APP_ID),
                                                 QIcon(QStringLiteral(KORDAX_BUILD_ICON))));
    kx::app::installHungarianQtTranslation();
    kx::common::setLocale(kx::common::Locale::system());

    const QString root = request.dataDir.isEmpty() ? DataFolder::defaultRoot() : request.dataDir;
    if (request.dataDir.isEmpty()) {
        if (const QString problem = kx::app::cmdline::prepareDataFolder(root); !problem.isEmpty())
            return fail(problem);
    }

    // Two programs writing the same record files would overwrite each other's records.
    DataFolder folder(root);
    DataFolderLock lock(root);
    switch (lock.tryLock()) {
    case DataFolderLock::Result::Locked:
        break;
    case DataFolderLock::Result::HeldHere:
        kx::controls::msg::error(nullptr, QStringLiteral("A program már fut ezzel az adatmappával:\r\n") + QDir::toNativeSeparators(root));
        return 1;
    case DataFolderLock::Result::HeldElsewhere:
        if (!kx::controls::msg::question(nullptr, lockQuestion(lock.holderHost(), lock.lockedSince(), QDateTime::currentDateTime()),
                           QStringLiteral(" Foglalt adatmappa ")))
            return 1;
        if (!lock.takeOver()) {
            kx::controls::msg::error(nullptr, QStringLiteral("A foglalás nem vehető át:\r\n") + QDir::toNativeSeparators(lock.lockFilePath()));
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

    // Before anything is written: a copy of the files as they were when the program was last left.
    kx::main::backUpAtStartUp(folder);

    frmKordax window{folder};
    window.Form_Load();
    window.show();
    return app.exec();
}
