#pragma once

// Reading and adding the texts of a pick-list file. Each call opens the file,
// does its work and closes it again before returning.

#include "setup/setup.h"
#include "storage/recordfile.h"

namespace kx::storage { class DataFolder; }

namespace kx::setup {

// Every stored text in file order, as stored (50 characters, padding kept).
QStringList readTexts(const kx::storage::DataFolder &folder, const PickList &list);

// Appends the text as typed (cut or padded to 50 characters).
kx::storage::WriteResult appendText(const kx::storage::DataFolder &folder, const PickList &list, const QString &text);

} // namespace kx::setup
