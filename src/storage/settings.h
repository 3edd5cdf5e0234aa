#pragma once

#include "storage/datafolder.h"
#include "storage/recordfile.h"
#include "storage/records.h"

#include <QString>

#include <functional>

namespace kx::storage {

// set.dat holds one record: the vehicle chosen at start-up and the warnings
// switch. A missing or short file reads as the zero record (no plate, off).
// 'openError', when given, is the file's RecordFile::openError(): a settings
// file that is no regular file can be read as zero but never written.
SetRekord readSettings(const DataFolder &folder, int *openError = nullptr);

// Reads the record, lets 'change' edit it and writes it back, the file open
// only meanwhile.
WriteResult updateSettings(const DataFolder &folder, const std::function<void(SetRekord &)> &change);

} // namespace kx::storage
