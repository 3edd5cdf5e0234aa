#include "setup/extrasettings.h"

#include "storage/recordfile.h"
#include "storage/undo.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

using namespace kx::storage;

namespace kx::setup::extrasettings {

namespace {

const QString CheckKey = QStringLiteral("ellenorzesRogzitesElott");

QJsonObject readObject(const QString &path)
{
    // Never a FIFO (the open would wait for ever) nor a device (a read
    // without end): those give the defaults, as a missing file does.
    QFile f;
    if (!openForReading(f, path))
        return {};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
    return doc.isObject() ? doc.object() : QJsonObject();
}

} // namespace

Settings load(const QString &path)
{
    Settings s;
    const QJsonValue check = readObject(path).value(CheckKey);
    // A value of another type is damage too: the default stands.
    if (check.isBool())
        s.checkBeforeSave = check.toBool();
    return s;
}

bool save(const QString &path, const Settings &settings, QString *error)
{
    QJsonObject o = readObject(path);
    o.insert(CheckKey, settings.checkBeforeSave);
    const QByteArray bytes = QJsonDocument(o).toJson();
    // "Visszavonás" takes this change back like those of the record files.
    kx::storage::undo::beforeReplace(path, bytes);
    if (!writeWholeFile(path, bytes, error)) {
        kx::storage::undo::changeNotMade(path);
        return false;
    }
    return true;
}

} // namespace kx::setup::extrasettings
