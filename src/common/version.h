#pragma once

#include <QString>

namespace kx::common {

// "major.minor.revision" without leading zeros: (2, 0, 12) -> "2.0.12".
QString versionText(int major, int minor, int revision);
// The program's own version from the build.
QString programVersion();

} // namespace kx::common
