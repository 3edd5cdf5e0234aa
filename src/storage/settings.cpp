/*
 * Reads and rewrites record 1 of the settings file, opening the file anew for each call.
 */
#include "storage/settings.h"

#include "storage/folderfiles.h"

namespace kx::storage {

SetRekord readSettings(const DataFolder &folder, int *openError)
{
    const RecordFile set = openFile<SetRekord>(folder);
    if (openError)
        *openError = set.openError();
    return set.read<SetRekord>(1);
}

WriteResult updateSettings(const DataFolder &folder, const std::function<void(SetRekord &)> &change)
{
    RecordFile set = openFile<SetRekord>(folder);
    // With no whole record yet this gives zeros, and the write below appends record 1.
    SetRekord settings = set.read<SetRekord>(1);
    change(settings);
    return writeRecord(set, 1, settings);
}

} // namespace kx::storage
