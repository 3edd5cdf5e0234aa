/*
 * Turns three numbers into dotted text, the program's own taken from macros at compile time.
 */
#include "common/version.h"

namespace kx::common {

QString versionText(int major, int minor, int revision)
{
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revision);
}

QString programVersion()
{
    return versionText(KORDAX_VERSION_MAJOR, KORDAX_VERSION_MINOR, KORDAX_VERSION_PATCH);
}

} // namespace kx::common
