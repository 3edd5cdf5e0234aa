/*
 * Makes the list of paths where the guide may lie, finds the first usable one, and words the error
 * that names them all. Nothing is kept between calls: the list from guidePlaces() is the input of
 * both findGuide() and missingGuideText().
 */
#include "help/guide.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace kx::help {

namespace {
const QString FirstPage = QStringLiteral("index.html");
}

QStringList guidePlaces(const QString &programDir)
{
    const QString bin = QDir::cleanPath(programDir);
    QStringList places{QDir::cleanPath(bin + u'/' + QStringLiteral(KORDAX_GUIDE_FROM_BIN) + u'/' + FirstPage)};
    const QString buildTree = QDir::cleanPath(QStringLiteral(KORDAX_BUILD_TREE));
    // The added slash keeps a sibling folder such as /x/build2 from passing as part of /x/build.
    if (bin == buildTree || bin.startsWith(buildTree + u'/'))
        places << QDir::cleanPath(QStringLiteral(KORDAX_GUIDE_IN_SOURCE) + u'/' + FirstPage);
    return places;
}

QString findGuide(const QStringList &places)
{
    for (const QString &p : places) {
        const QFileInfo f(p);
        // A folder of that name or an unreadable file is passed over and the search goes on.
        if (f.isFile() && f.isReadable())
            return f.absoluteFilePath();
    }
    return {};
}

QString missingGuideText(const QStringList &places)
{
    QStringList shown;
    for (const QString &p : places)
        shown << QDir::toNativeSeparators(p);
    return QStringLiteral("A kézikönyv nem található. Itt kerestem:\r\n") + shown.join(QStringLiteral("\r\n"));
}

QString licenceText()
{
    return QStringLiteral("Minden jog fenntartva. A program szabadon használható, "
                          "de forrása és állományai csak a szerzők engedélyével terjeszthetők.");
}

QString buildDateText(const QString &isoDate)
{
    const QDate d = QDate::fromString(isoDate, Qt::ISODate);
    // A text that is no ISO date is returned unchanged.
    return d.isValid() ? d.toString(QStringLiteral("yyyy. MM. dd.")) : isoDate;
}

} // namespace kx::help
