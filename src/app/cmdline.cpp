/*
 * Turns the argument list into a Request and gets the data folder ready, using nothing that needs
 * a QApplication. Neither function prints or exits; they hand back texts, and main decides on the
 * stream and exit status. One table of options feeds both the parser and the help text, so the two
 * cannot drift apart. The folder named in a Run request is meant to go through prepareDataFolder
 * before it is opened.
 */
#include "app/cmdline.h"

#include "common/version.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace kx::app::cmdline {

namespace {

const QString ProgramTitle = QStringLiteral("Kordax költség nyilvántartó");

// An empty valueName makes the option a plain switch, both in the help and for the parser.
struct Shown {
    QStringList names;
    QString valueName;
    QString description;
};

// The options listed by --help, in this order.
const QList<Shown> &shownOptions()
{
    // The order matters beyond the help: parse addresses these by position, 0 for help, 1 for
    // version and 2 for the data folder.
    static const QList<Shown> list{
        {{QStringLiteral("h"), QStringLiteral("help")}, {}, QStringLiteral("Ez a súgó.")},
        {{QStringLiteral("v"), QStringLiteral("version")}, {}, QStringLiteral("A program változata.")},
        {{QStringLiteral("data-dir")}, QStringLiteral("MAPPA"),
         QStringLiteral("Az adatállományok mappája (ha nincs megadva: a felhasználó saját adatmappája).")},
    };
    return list;
}

QString helpText(const QString &program)
{
    // Both values go in with one arg call, so a % sign in the program's name is not taken for a
    // placeholder.
    QString out = QStringLiteral("Használat: %1 [kapcsolók]\n%2\n\nKapcsolók:\n").arg(program, ProgramTitle);
    QStringList heads;
    for (const Shown &o : shownOptions()) {
        QStringList names;
        for (const QString &n : o.names)
            names << (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
        QString head = names.join(QStringLiteral(", "));
        if (!o.valueName.isEmpty())
            head += u' ' + o.valueName;
        heads << head;
    }
    // The longest head sets the column: "--data-dir MAPPA" has 16 characters, so the heads are
    // padded to 18 and the descriptions line up.
    qsizetype width = 0;
    for (const QString &h : heads)
        width = std::max(width, h.size());
    for (qsizetype i = 0; i < heads.size(); ++i)
        out += QStringLiteral("  ") + heads[i].leftJustified(width + 2) + shownOptions()[i].description + u'\n';
    return out;
}

QString withHint(const QString &program, const QString &problem)
{
    // arg applies to the hint alone, so a % in the user's own argument, quoted in the problem
    // text, stays untouched.
    return problem + QStringLiteral("\nA kapcsolók leírása: %1 --help\n").arg(program);
}

} // namespace

Request parse(const QStringList &args)
{
    const QString program = args.isEmpty() ? QStringLiteral("kordax") : QFileInfo(args.first()).fileName();

    QCommandLineParser parser;
    // "-platform xcb" is one option, as QApplication reads it, not -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    QList<QCommandLineOption> shown;
    for (const Shown &o : shownOptions())
        shown << QCommandLineOption(o.names, o.description, o.valueName);
    parser.addOptions(shown);
    // These take a value, so the word after them is not reported as a surplus argument. Nothing
    // here reads them; QApplication gets them from argv later.
    for (const char *name : {"platform", "platformpluginpath", "platformtheme", "plugin", "style", "stylesheet",
                             "display", "qwindowgeometry", "qwindowtitle", "qwindowicon", "session", "name"}) {
        QCommandLineOption qt(QString::fromLatin1(name), {}, QStringLiteral("x"));
        qt.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qt);
    }
    for (const char *name : {"reverse", "sync", "nograb", "dograb"}) {
        QCommandLineOption qt(QString::fromLatin1(name));
        qt.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qt);
    }

    Request r;
    // parse reports a failure to the caller, where process would print its own message and exit.
    // The parser takes the first item for the program's name, so an empty list gets one.
    if (!parser.parse(args.isEmpty() ? QStringList{program} : args)) {
        r.action = Request::Action::Fail;
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString &name = unknown.first();
            r.text = withHint(program, QStringLiteral("Ismeretlen kapcsoló: %1%2")
                                           .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), name));
        } else {
            // The only other failure of the parser: an option given without its value.
            r.text = withHint(program, QStringLiteral("A --data-dir kapcsoló után meg kell adni a mappát."));
        }
        return r;
    }
    // Help wins over version, and both win over a surplus argument, but an unknown option has
    // already failed above even next to --help.
    if (parser.isSet(shown[0])) {
        r.action = Request::Action::Help;
        r.text = helpText(program);
        return r;
    }
    if (parser.isSet(shown[1])) {
        r.action = Request::Action::Version;
        r.text = QStringLiteral("%1 %2\n").arg(ProgramTitle, kx::common::programVersion());
        return r;
    }
    if (!parser.positionalArguments().isEmpty()) {
        r.action = Request::Action::Fail;
        r.text = withHint(program, QStringLiteral("Fölösleges argumentum: %1").arg(parser.positionalArguments().first()));
        return r;
    }
    if (parser.isSet(shown[2])) {
        const QString dir = parser.value(shown[2]);
        // An empty path would resolve to the current folder, so a blank value is refused.
        if (dir.trimmed().isEmpty()) {
            r.action = Request::Action::Fail;
            r.text = withHint(program, QStringLiteral("A --data-dir kapcsoló után meg kell adni a mappát."));
            return r;
        }
        // A relative folder is resolved against the current one here, once, so later uses do not
        // depend on it.
        r.dataDir = QDir::cleanPath(QDir(dir).absolutePath());
    }
    return r;
}

QString prepareDataFolder(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (info.exists())
        return info.isDir() ? QString() : QStringLiteral("Az adatmappa helyén egy fájl van: %1\n").arg(shown);

    // The folders that will be made, from the outermost one in; the first
    // existing one above them must be a folder the program may write in.
    QStringList toMake;
    QString existing = QDir::cleanPath(path);
    // With /home/u present, /home/u/a/b leaves a and then a/b to make. At the root the parent is
    // the path itself, which ends the walk.
    while (!QFileInfo::exists(existing)) {
        toMake.prepend(existing);
        const QString parent = QFileInfo(existing).path();
        if (parent == existing)
            break;
        existing = parent;
    }
    const QFileInfo base(existing);
    QString reason;
    // Tested before the first mkdir, so these two refusals have nothing to undo.
    if (!base.isDir())
        reason = QStringLiteral("%1 nem mappa.").arg(QDir::toNativeSeparators(existing));
    else if (!base.isWritable())
        reason = QStringLiteral("A(z) %1 mappába nem lehet írni.").arg(QDir::toNativeSeparators(existing));
    else {
        for (qsizetype i = 0; i < toMake.size(); ++i) {
            if (!QDir().mkdir(toMake[i])) {
                reason = QStringLiteral("A(z) %1 mappa nem hozható létre.").arg(QDir::toNativeSeparators(toMake[i]));
                // Undone from the innermost folder outwards, since rmdir removes only empty
                // folders: if the third cannot be made, the second goes first and then the first.
                for (qsizetype j = i - 1; j >= 0; --j)
                    QDir().rmdir(toMake[j]);
                break;
            }
        }
    }
    if (reason.isEmpty())
        return {};
    return QStringLiteral("Az adatmappa nem hozható létre: %1\n%2\n").arg(shown, reason);
}

} // namespace kx::app::cmdline
