#include "setup/extrasettings.h"

#include "storage/undo.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace extras {

namespace {

const QString CheckKey = QStringLiteral("ellenorzesRogzitesElott");

QJsonObject readObject(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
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
    undo::beforeReplace(path, bytes);
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) < 0 || !f.commit()) {
        undo::changeNotMade(path);
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace extras
