#pragma once

#include "storage/datafolder.h"
#include "storage/recordfile.h"

namespace kx::storage {

// The tyre file and the service file opened for their caller together with
// their record count (file length / record length as a real number, 0 when the
// length cannot be taken). The caller reads and writes through 'file' and
// closes it by letting it go out of scope.
struct CountedFile {
    RecordFile file;
    double count;
};

CountedFile GumiRekordszam(const DataFolder &folder);
CountedFile SzervizRekordszam(const DataFolder &folder);

} // namespace kx::storage
