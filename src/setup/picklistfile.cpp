#include "setup/picklistfile.h"

#include "storage/datafolder.h"
#include "storage/recordfile.h"
#include "storage/records.h"

namespace kx::setup {

namespace {

template <class R> QStringList textsOf(const QString &path)
{
    QStringList out;
    for (const R &r : readAll<R>(path))
        out << r.Szoveg;
    return out;
}

template <class R> bool append(const QString &path, const QString &text, QString *error)
{
    RecordFile f(path, R::Length);
    R r;
    r.Szoveg = text;
    if (f.append(r))
        return true;
    if (error)
        *error = f.errorString();
    return false;
}

} // namespace

QStringList readTexts(const DataFolder &folder, const PickList &list)
{
    const QString path = folder.file(list.file);
    return list.kind == PickList::Kind::NoteTexts ? textsOf<MegjegyzRekord>(path) : textsOf<AlkatrRekord>(path);
}

bool appendText(const DataFolder &folder, const PickList &list, const QString &text, QString *error)
{
    const QString path = folder.file(list.file);
    return list.kind == PickList::Kind::NoteTexts ? append<MegjegyzRekord>(path, text, error)
                                                  : append<AlkatrRekord>(path, text, error);
}

} // namespace kx::setup
