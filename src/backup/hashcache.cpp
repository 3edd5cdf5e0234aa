/*
 * Converts the table of hashed files to JSON text and back, and loads it from disk. Reading goes
 * from the file's bytes through the JSON parser to entries that are checked one at a time, so one
 * bad entry costs only itself, while a wrong outer object costs the whole table. Writer and reader
 * share the key names and the program mark, so a key changed on one side alone makes the reader
 * drop the entries. No failure is reported: the result is just a smaller or empty table.
 */
#include "backup/hashcache.h"

#include "storage/recordfile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

using namespace kx::storage;

namespace kx::backup {

namespace {

const QString Program = QStringLiteral("kordax");

// The numbers are written as decimal texts: a JSON number is a double to
// most readers, and times in ns since 1970 need all 64 bits.
QString number(qint64 n)
{
    return QString::number(n);
}

// A missing key, a bare JSON number and a text beyond 64 bits all give nullopt: toString() yields
// an empty text for a non-string, and toLongLong() fails on that.
std::optional<qint64> numberOf(const QJsonObject &o, const QString &key)
{
    bool ok = false;
    const qint64 n = o.value(key).toString().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

bool isSha(const QString &text)
{
    return text.size() == 64
           && std::all_of(text.begin(), text.end(), [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); });
}

} // namespace

HashCache parseHashCache(const QByteArray &bytes)
{
    HashCache out;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (!doc.isObject() || doc.object().value(QStringLiteral("program")).toString() != Program)
        return out;
    for (const QJsonValue &v : doc.object().value(QStringLiteral("files")).toArray()) {
        const QJsonObject o = v.toObject();
        const QString path = o.value(QStringLiteral("path")).toString();
        const QString sha = o.value(QStringLiteral("sha256")).toString();
        const auto device = numberOf(o, QStringLiteral("device"));
        const auto inode = numberOf(o, QStringLiteral("inode"));
        const auto size = numberOf(o, QStringLiteral("size"));
        const auto modified = numberOf(o, QStringLiteral("modified"));
        const auto changed = numberOf(o, QStringLiteral("changed"));
        const auto listed = numberOf(o, QStringLiteral("listedSize"));
        // The first entry of a repeated path wins. With size 1000, a listedSize of 960 or 1000
        // passes, 1001 does not.
        if (path.isEmpty() || !isSha(sha) || !device || !inode || !size || !modified || !changed || !listed
            || *listed < 0 || *listed > *size || out.contains(path))
            continue;
        Hashed h;
        // Not stored in the file, so it has to be set here.
        h.identity.exists = true;
        // Negative texts are valid here: an unsigned 2^64-1 is written as "-1" and this cast
        // restores it.
        h.identity.device = quint64(*device);
        h.identity.inode = quint64(*inode);
        h.identity.size = *size;
        h.identity.modified = *modified;
        h.identity.changed = *changed;
        h.size = *listed;
        h.sha256 = sha;
        out.insert(path, h);
    }
    return out;
}

QByteArray hashCacheBytes(const HashCache &cache)
{
    QStringList paths = cache.keys();
    // QHash has no fixed order; sorting gives equal caches equal bytes.
    paths.sort();
    QJsonArray list;
    for (const QString &path : paths) {
        const Hashed &h = cache[path];
        list.append(QJsonObject{{QStringLiteral("path"), path},
                                {QStringLiteral("device"), number(qint64(h.identity.device))},
                                {QStringLiteral("inode"), number(qint64(h.identity.inode))},
                                {QStringLiteral("size"), number(h.identity.size)},
                                {QStringLiteral("modified"), number(h.identity.modified)},
                                {QStringLiteral("changed"), number(h.identity.changed)},
                                {QStringLiteral("listedSize"), number(h.size)},
                                {QStringLiteral("sha256"), h.sha256}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("program"), Program}, {QStringLiteral("files"), list}})
        .toJson(QJsonDocument::Indented);
}

HashCache readHashCache(const QString &path)
{
    QFile f;
    if (!openForReading(f, path))
        return {};
    // Ours holds a few hundred bytes a file; one much longer is not ours, and cut off it parses as nothing.
    return parseHashCache(f.read(1 << 20));
}

} // namespace kx::backup
