/*
 * Opens a shared record file with its record type's length and counts the records through the same
 * RecordFile the caller receives.
 */
#include "storage/counts.h"

#include "storage/records.h"

namespace kx::storage {

namespace {

CountedFile openCounted(const QString &path, int recordLength)
{
    CountedFile c{RecordFile(path, recordLength), 0.0};
    // Replaces the placeholder 0.0 once the file is in place.
    c.count = c.file.count();
    return c;
}

} // namespace

CountedFile GumiRekordszam(const DataFolder &folder)
{
    return openCounted(folder.file(kx::storage::files::Gumik), GumiRekord::Length);
}

CountedFile SzervizRekordszam(const DataFolder &folder)
{
    return openCounted(folder.file(kx::storage::files::Szerviz), SzervizRekord::Length);
}

} // namespace kx::storage
