/*
 * Reads and edits record 1 of the settings file, opening the file anew on each call, so no
 * settings are held here between calls.
 */
#include "storage/settings.h"

#include "storage/folderfiles.h"

SetRekord readSettings(const DataFolder &folder, int *openError)
{
    const RecordFile set = openFile<SetRekord>(folder);
    if (openError)
        *openError = set.openError();
    return set.read<SetRekord>(1);
}

bool updateSettings(const DataFolder &folder, const std::function<void(SetRekord &)> &change, QString *error)
{
    RecordFile set = openFile<SetRekord>(folder);
    // The edit starts from the stored record, so fields that 'change' leaves alone keep their
    // values.
    SetRekord settings = set.read<SetRekord>(1);
    change(settings);
    if (set.write(1, settings))
        return true;
    if (error)
        *error = set.errorString();
    return false;
}
