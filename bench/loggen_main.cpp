// kordax-loggen: writes a data folder with a large fuel log, for trying the
// program on it: kordax-loggen --data-dir DIR --entries 30000, then
// kordax --data-dir DIR.

#include "loggen.h"

#include "common/locale.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>

// Exits with 0 when the folder is written, 1 when generating it fails and 2 when the arguments
// cannot be used.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    kx::common::setLocale(kx::common::Locale::system());

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a data folder with a generated fuel log."));
    parser.addHelpOption();
    const QCommandLineOption dir(QStringLiteral("data-dir"), QStringLiteral("The data folder to write."),
                                 QStringLiteral("DIR"));
    // The defaults given as text here and below repeat those of LogPlan, and these are the ones
    // that count, since the values are copied over the plan's; change both together.
    const QCommandLineOption entries(QStringLiteral("entries"), QStringLiteral("Fuel-log entries (default 1000)."),
                                     QStringLiteral("N"), QStringLiteral("1000"));
    const QCommandLineOption plate(QStringLiteral("plate"), QStringLiteral("The vehicle's plate (default ABC-123)."),
                                   QStringLiteral("PLATE"), QStringLiteral("ABC-123"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Random seed (default 1)."),
                                  QStringLiteral("S"), QStringLiteral("1"));
    parser.addOptions({dir, entries, plate, seed});
    // Handles --help and unknown options itself and ends the program there, so the code below sees
    // only options it knows.
    parser.process(app);

    bool okN = false, okSeed = false;
    // The days keep their defaults and today stays invalid, so the warnings are dated from the
    // clock.
    kx::bench::LogPlan plan;
    plan.entries = parser.value(entries).toInt(&okN);
    plan.seed = parser.value(seed).toUInt(&okSeed);
    plan.plate = parser.value(plate).trimmed();
    // The flags are needed because text that is no number converts to 0, which is a valid count:
    // it gives an empty log.
    if (!parser.isSet(dir) || !okN || plan.entries < 0 || !okSeed) {
        std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
        return 2;
    }

    kx::bench::GeneratedFolder made;
    QString error;
    const QString root = QDir(parser.value(dir)).absolutePath();
    if (!kx::bench::generateDataFolder(root, plan, &made, &error)) {
        std::fprintf(stderr, "kordax-loggen: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%s: %d entries of %s, last odometer reading %d km\n", qPrintable(made.root), made.entries,
                qPrintable(made.plate), made.lastKm);
    return 0;
}
