#pragma once

// Reading and adding the texts of a pick-list file. Each call opens the file,
// does its work and closes it again before returning.

#include "setup/setup.h"

class DataFolder;

namespace kx::setup {

// Every stored text in file order, as stored (50 characters, padding kept).
QStringList readTexts(const DataFolder &folder, const PickList &list);

// Appends the text as typed (cut or padded to 50 characters). False with
// 'error' set when the write did not reach the file.
[[nodiscard]] bool appendText(const DataFolder &folder, const PickList &list, const QString &text, QString *error);

} // namespace kx::setup
