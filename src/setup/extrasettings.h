#pragma once

// The program's own settings beside "set.dat", whose 12 bytes stay as they
// are: a small JSON file in the data folder. A missing or damaged file gives
// the defaults and is only written when a setting is changed.

#include <QString>

namespace kx::setup::extrasettings {

inline const QString FileName = QStringLiteral("kordax-beallitasok.json");

struct Settings {
    // Ask before saving an entry that looks mistyped.
    bool checkBeforeSave = true;
    bool operator==(const Settings &) const = default;
};

Settings load(const QString &path);

// Writes through a temporary file and a rename. Keys of the file that this
// version does not know are kept. False with 'error' set when it failed.
[[nodiscard]] bool save(const QString &path, const Settings &settings, QString *error = nullptr);

} // namespace kx::setup::extrasettings
