/*
 * Keeps one Locale for the whole process, filled from the system on first use and replaced whole
 * by setLocale().
 */
#include "common/locale.h"

#include <QLocale>

namespace kx::common {

namespace {
Locale &current()
{
    static Locale loc = Locale::system();
    return loc;
}
} // namespace

Locale Locale::fromQLocale(const QLocale &ql)
{
    Locale loc;
    const QString dec = ql.decimalPoint();
    const QString grp = ql.groupSeparator();
    // Only the first character of a longer separator fits the field; an empty one falls back to a
    // point.
    loc.decimalSeparator = dec.isEmpty() ? QChar(u'.') : dec.front();
    loc.groupSeparator = grp.isEmpty() ? QChar(u' ') : grp.front();
    loc.shortDateFormat = ql.dateFormat(QLocale::ShortFormat);
    return loc;
}

Locale Locale::system()
{
    return fromQLocale(QLocale::system());
}

Locale Locale::hungarian()
{
    return Locale{u',', u' ', QStringLiteral("yyyy.MM.dd.")};
}

Locale Locale::qtHungarian()
{
    Locale loc = fromQLocale(QLocale(QLocale::Hungarian, QLocale::Hungary));
    // Qt's data may group with a no-break space; a plain one matches hungarian().
    loc.groupSeparator = u' ';
    return loc;
}

Locale Locale::english()
{
    return Locale{u'.', u',', QStringLiteral("M/d/yy")};
}

const Locale &locale()
{
    // A reference, so a later setLocale() shows through it.
    return current();
}

void setLocale(const Locale &loc)
{
    current() = loc;
}

} // namespace kx::common
