/*
 * Reads and appends pick-list texts with one template for each task, the list's kind choosing the
 * record type: MegjegyzRekord for the note texts, AlkatrRekord otherwise.
 */
#include "setup/picklistfile.h"

#include "storage/datafolder.h"
#include "storage/recordfile.h"
#include "storage/records.h"

using namespace kx::storage;

namespace kx::setup {

namespace {

// Leaves out no record, not even a blank one: the setup window deletes by position, the first text
// being record 1.
template <class R> QStringList textsOf(const QString &path)
{
    QStringList out;
    for (const R &r : readAll<R>(path))
        out << r.Szoveg;
    return out;
}

template <class R> WriteResult append(const QString &path, const QString &text)
{
    // The record type sets the length, so it has to suit the file at this path.
    RecordFile f(path, R::Length);
    R r;
    r.Szoveg = text;
    return appendRecord(f, r);
}

} // namespace

QStringList readTexts(const DataFolder &folder, const PickList &list)
{
    const QString path = folder.file(list.file);
    return list.kind == PickList::Kind::NoteTexts ? textsOf<MegjegyzRekord>(path) : textsOf<AlkatrRekord>(path);
}

WriteResult appendText(const DataFolder &folder, const PickList &list, const QString &text)
{
    const QString path = folder.file(list.file);
    return list.kind == PickList::Kind::NoteTexts ? append<MegjegyzRekord>(path, text)
                                                  : append<AlkatrRekord>(path, text);
}

} // namespace kx::setup
