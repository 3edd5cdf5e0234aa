#pragma once

#include <QString>
#include <QStringList>

// The program's command line, read before any window exists so that --help,
// --version and a bad argument work on a terminal without a display.
namespace kx::app::cmdline {

// Exit status for a command line or data folder that cannot be used.
inline constexpr int UsageError = 2;

struct Request {
    enum class Action { Run, Help, Version, Fail };
    Action action = Action::Run;
    // Help, Version: what goes to standard output; Fail: the message for standard error.
    QString text;
    // Run: the --data-dir folder as an absolute path; empty for the per-user folder.
    QString dataDir;
};

// args as main() gets them, the program's name first. Qt's own display options
// (-platform, -style, ...) are let through for QApplication.
Request parse(const QStringList &args);

// Makes the data folder usable: creates it with its missing parents when needed.
// Returns an empty text on success, else the message for standard error; on
// failure no folder is left behind that was not there before. A folder that
// exists but cannot be written is accepted: the program opens it for reading.
QString prepareDataFolder(const QString &path);

} // namespace kx::app::cmdline
