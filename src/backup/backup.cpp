/*
 * Turns a data folder into one zip and back. On the way out, one shared walk gathers the files,
 * their sizes and hashes go into a manifest, and the zip is built in memory before it reaches the
 * disk. On the way in, an archive is checked against its manifest before a backup value is handed
 * over, and restoring turns that value into one batch of replacements and removals. The automatic
 * backup adds a hash cache, so that unchanged files are compared unread; it writes the zip first,
 * then the cache, and prunes old zips last.
 */
#include "backup/backup.h"

#include "backup/hashcache.h"

#include "common/dates.h"
#include "common/version.h"
#include "setup/extrasettings.h"
#include "storage/folderfiles.h"
#include "storage/recordfile.h"
#include "storage/records.h"
#include "storage/undo.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <openssl/evp.h>
#include <zip.h>

#include <sys/stat.h>

#include <algorithm>
#include <memory>

using namespace kx::storage;

namespace kx::backup {

namespace {

// Written by packListed() and looked up by both readers; under another name, existing backups
// would be refused as having no manifest.
const QString ManifestName = QStringLiteral("manifest.json");
// parseManifest() compares this with what the manifest says, so changing it makes earlier backups
// count as another program's.
const QString ProgramName = QStringLiteral("kordax");
// Nothing we write comes near this; a bigger entry is not ours (or a zip bomb).
constexpr zip_uint64_t MaxEntrySize = zip_uint64_t(1) << 30;

// Gives 64 lower-case hex characters. Qt's own SHA-256 steps in when the OpenSSL call fails, so
// callers get the same text either way and have no error to handle.
QString hexSha(const QByteArray &bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.constData(), size_t(bytes.size()), digest, &length, EVP_sha256(), nullptr) != 1)
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), int(length)).toHex());
}

// Cuts a partial record off the end: with a length of 100, 250 bytes become 200 and 99 become
// none. The length must be at least 1, which leaves the bytes as they are.
QByteArray wholeRecords(QByteArray bytes, int length)
{
    bytes.truncate(bytes.size() - bytes.size() % length);
    return bytes;
}

// A regular file's bytes; nullopt when there is none (a link counts as the file it names).
// 'identity' is given the file's identity when it was opened, before it was read.
std::optional<QByteArray> readFile(const QString &path, kx::storage::undo::Identity *identity = nullptr)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Taken from the open handle and not from the path, so it belongs to the file being read even
    // if another is renamed into its place meanwhile.
    if (identity)
        *identity = kx::storage::undo::identityOf(f.handle());
    return f.readAll();
}

// The name must equal its trimmed self because plates from rendsz.dat are trimmed before they are
// compared with folder names. The backup folder's own name is ruled out so that it cannot pass for
// a vehicle.
bool isVehicleFolderName(const QString &name)
{
    return DataFolder::isSafePlate(name) && name == name.trimmed() && name != FolderName;
}

// The files stay in the order of the listing. automatic() later compares such a list with a new
// one position by position, so a different order would count as a change.
QByteArray manifestOf(const QList<Listed> &listing, const QStringList &folders, const QDateTime &created)
{
    QJsonArray list;
    for (const Listed &l : listing)
        list.append(QJsonObject{{QStringLiteral("path"), l.path},
                                {QStringLiteral("size"), l.size},
                                {QStringLiteral("sha256"), l.sha256}});
    QJsonObject root{{QStringLiteral("program"), ProgramName},
                     {QStringLiteral("version"), kx::common::programVersion()},
                     {QStringLiteral("created"), created.toString(Qt::ISODate)},
                     {QStringLiteral("files"), list},
                     {QStringLiteral("folders"), QJsonArray::fromStringList(folders)}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// The manifest's statements as read. Paths and folder names are still unchecked text here;
// unpack() tests them before it uses them.
struct Manifest {
    QDateTime created;
    QString version;
    QList<Listed> files;
    QStringList folders;
};

// Checks form, not truth: a hash has to be 64 characters long, but whether it fits the file is for
// unpack() to find out. A missing version or folder list is accepted and comes out empty.
std::optional<Manifest> parseManifest(const QByteArray &bytes, QString *error)
{
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &pe);
    if (doc.isNull() || !doc.isObject()) {
        *error = QStringLiteral("A manifest.json nem olvasható: %1.").arg(pe.errorString());
        return std::nullopt;
    }
    const QJsonObject root = doc.object();
    // Tested before the other fields, so that a foreign manifest is reported as foreign and not as
    // incomplete.
    if (root.value(QStringLiteral("program")).toString() != ProgramName) {
        *error = QStringLiteral("Nem ennek a programnak a biztonsági mentése: a manifest.json másik programé.");
        return std::nullopt;
    }
    Manifest m;
    m.version = root.value(QStringLiteral("version")).toString();
    m.created = QDateTime::fromString(root.value(QStringLiteral("created")).toString(), Qt::ISODate);
    if (!m.created.isValid() || !root.value(QStringLiteral("files")).isArray()) {
        *error = QStringLiteral("A manifest.json hiányos: nincs benne a mentés ideje vagy az állományok listája.");
        return std::nullopt;
    }
    for (const QJsonValue &v : root.value(QStringLiteral("files")).toArray()) {
        const QJsonObject o = v.toObject();
        // A size that is missing or not a number becomes -1, which the next test refuses; a size
        // of 0 passes it.
        Listed l{o.value(QStringLiteral("path")).toString(), qint64(o.value(QStringLiteral("size")).toDouble(-1)),
                 o.value(QStringLiteral("sha256")).toString()};
        if (l.path.isEmpty() || l.size < 0 || l.sha256.size() != 64) {
            *error = QStringLiteral("A manifest.json hiányos: egy állománynak nincs útvonala, mérete vagy ellenőrzőösszege.");
            return std::nullopt;
        }
        m.files.append(l);
    }
    for (const QJsonValue &v : root.value(QStringLiteral("folders")).toArray())
        m.folders.append(v.toString());
    return m;
}

// Owns an open archive.
struct ZipCloser {
    // Discards instead of closing, since the archives held this way are opened for reading and
    // have no changes to write out.
    void operator()(zip_t *z) const { zip_discard(z); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

// Why libzip could not open an archive, in the user's words rather than its English ones.
QString openFailure(int zipCode)
{
    switch (zipCode) {
    case ZIP_ER_NOZIP: return QStringLiteral("nincs benne zip tartalomjegyzék");
    case ZIP_ER_INCONS: return QStringLiteral("a tartalomjegyzéke ellentmond a tartalmának");
    case ZIP_ER_CRC: return QStringLiteral("az ellenőrzőösszege hibás");
    case ZIP_ER_MEMORY: return QStringLiteral("nincs hozzá elég memória");
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP: return QStringLiteral("ismeretlen tömörítési vagy titkosítási módot használ");
    default: return QStringLiteral("libzip hibakód: %1").arg(zipCode);
    }
}

// The archive reads straight from the caller's bytes without copying them, so 'zip' must outlive
// the returned pointer. The consistency check makes libzip compare the directory with the entries'
// own headers. On failure the pointer is null and 'error' is set.
ZipPtr openInMemory(const QByteArray &zip, QString *error)
{
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t *src = zip_source_buffer_create(zip.constData(), zip_uint64_t(zip.size()), 0, &ze);
    zip_t *za = src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &ze) : nullptr;
    if (!za) {
        // A failed open leaves the source with the caller; after a successful one it belongs to
        // the archive and must not be freed here.
        if (src)
            zip_source_free(src);
        *error = QStringLiteral("Az állomány nem zip tömörítvény, vagy sérült (%1).").arg(openFailure(zip_error_code_zip(&ze)));
    }
    zip_error_fini(&ze);
    return ZipPtr(za);
}

// Allocates as much as 'size' says before reading, so both callers hold the directory's figure
// against MaxEntrySize first.
std::optional<QByteArray> readEntry(zip_t *za, zip_uint64_t index, zip_uint64_t size)
{
    zip_file_t *f = zip_fopen_index(za, index, 0);
    if (!f)
        return std::nullopt;
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    const zip_int64_t got = size ? zip_fread(f, bytes.data(), size) : 0;
    // One more byte would mean the entry is longer than its directory says.
    char extra;
    const zip_int64_t more = zip_fread(f, &extra, 1);
    zip_fclose(f);
    // A failed read (-1), a short one and leftover data are treated alike: the entry is damaged.
    if (got != zip_int64_t(size) || more != 0)
        return std::nullopt;
    return bytes;
}

// True for a relative path of at most folder/name, no part empty, "." or "..".
bool staysInside(const QString &path)
{
    // A backslash separates folders on some systems, and a zero character would end the name early
    // in C calls, so neither may reach the file system.
    if (path.isEmpty() || path.startsWith(u'/') || path.contains(u'\\') || path.contains(QChar(u'\0')))
        return false;
    // Empty parts are kept by the split, so "a//b" gives "a", "" and "b" and is refused in the
    // loop.
    const QStringList parts = path.split(u'/');
    for (const QString &p : parts)
        if (p.isEmpty() || p == u"." || p == u"..")
            return false;
    return parts.size() <= 2;
}

} // namespace

// Looks the path up instead of guessing from its form: a single part must be the name of a shared
// file, two parts must be a vehicle folder and its log. unpack() tests for the settings file by
// name, apart from this.
int recordLengthOf(const QString &relativePath)
{
    const QStringList parts = relativePath.split(u'/');
    if (parts.size() == 1) {
        for (const SharedFileEntry &s : sharedFiles())
            if (s.name == parts[0])
                return s.recordLength;
        return 0;
    }
    if (parts.size() == 2 && isVehicleFolderName(parts[0]) && parts[1] == kx::storage::files::Napiadat)
        return NapiadatRekord::Length;
    return 0;
}

namespace {

// Goes through the files a backup holds, in the order it holds them: the
// shared record files, the settings file, then each vehicle folder's log by
// plate. 'take' is given each file's path relative to the data folder, its
// full path and its record length (1 for the settings file, taken whole), and
// says whether a file could be read there. Gives the vehicle folders: those
// with a log, and those whose plate rendsz.dat lists.
template <class Take> QStringList eachFile(const DataFolder &folder, Take take)
{
    // The order set here ends up in the manifest. Changing it would make the next comparison in
    // automatic() see a difference and write one more backup.
    for (const SharedFileEntry &f : sharedFiles())
        take(f.name, folder.file(f.name), f.recordLength);
    // The settings the record files have no room for go along as they are.
    take(kx::setup::extrasettings::FileName, folder.file(kx::setup::extrasettings::FileName), 1);

    const QDir root(folder.root());
    QStringList listed;
    // Lets a vehicle be recognised by its plate when its folder has no log yet. The loop stops
    // before a partial record: with a length of 100 and 250 bytes, i takes the values 0 and 100.
    if (auto bytes = readFile(folder.file(kx::storage::files::Rendsz)))
        for (qsizetype i = 0; i + RendszRekord::Length <= bytes->size(); i += RendszRekord::Length)
            listed << RendszRekord::decode(QByteArrayView(*bytes).sliced(i, RendszRekord::Length)).Rendszam.trimmed();
    QStringList folders;
    // Linked folders are passed over, so a log lying elsewhere is not drawn into the backup. The
    // sort by name gives the logs their steady order.
    const QStringList names = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QString &name : names) {
        if (!isVehicleFolderName(name))
            continue;
        const QString path = name + u'/' + kx::storage::files::Napiadat;
        // take() has to stand first: with the two sides swapped, the log of a listed vehicle would
        // be skipped by the short circuit and missing from the backup.
        if (take(path, root.filePath(path), NapiadatRekord::Length) || listed.contains(name))
            folders << name;
    }
    return folders;
}

// One file a backup holds, as found: what a manifest lists of it and, unless
// the hash cache knew it, its whole records as read.
struct Found {
    QString full;   // its path on disk
    int length = 0; // its record length
    Listed listed;
    std::optional<QByteArray> bytes;      // nullopt: taken from the cache unread
    kx::storage::undo::Identity identity; // when it was opened
};

// What lookAt() hands to automatic(): the files in the order of the walk, and the vehicle folders,
// including those without a log.
struct Look {
    QList<Found> files;
    QStringList folders;
};

// The files collect() would find, each with what listingOf() would list of
// it; a file that is still the very file 'known' notes is taken from there
// unread. 'hashed' counts the files read.
Look lookAt(const DataFolder &folder, const HashCache &known, int *hashed)
{
    Look look;
    look.folders = eachFile(folder, [&](const QString &path, const QString &full, int length) {
        if (!QFileInfo(full).isFile())
            return false;
        QFile f(full);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        Found found{full, length, Listed{path, 0, {}}, std::nullopt, kx::storage::undo::identityOf(f.handle())};
        // Less than one whole record is nothing to back up, but the answer is still true because
        // the file is there, which keeps its vehicle folder in the list.
        if (found.identity.exists && found.identity.size < length)
            return true;
        // Path and identity must both match the cache. A file whose identity could not be had is
        // read instead, as there is nothing to compare.
        if (const auto k = known.constFind(path); found.identity.exists && k != known.cend() && k->identity == found.identity) {
            found.listed = Listed{path, k->size, k->sha256};
        } else {
            ++*hashed;
            QByteArray bytes = wholeRecords(f.readAll(), length);
            // Still possible after the size test above, when the identity gave no size or the file
            // shrank before it was read.
            if (bytes.isEmpty())
                return true;
            found.listed = Listed{path, bytes.size(), hexSha(bytes)};
            // Kept so that automatic() can pack this file without a second read. The move comes
            // after the size and hash are taken, as it empties the local array.
            found.bytes = std::move(bytes);
        }
        look.files.append(std::move(found));
        return true;
    });
    return look;
}

// Built from the files in hand alone, so those gone from the folder drop out of the cache. A file
// without an identity is left out because lookAt() could not match it anyway.
HashCache cacheOf(const QList<Found> &files)
{
    HashCache cache;
    for (const Found &f : files)
        if (f.identity.exists)
            cache.insert(f.listed.path, Hashed{f.identity, f.listed.size, f.listed.sha256});
    return cache;
}

} // namespace

// Takes the same walk as lookAt() but reads the files without asking the cache, and computes no
// hashes.
Snapshot collect(const DataFolder &folder)
{
    // An empty file holds no record: reading a missing file makes one, so
    // leaving them out keeps two start-ups in a row from differing.
    Snapshot s;
    s.folders = eachFile(folder, [&](const QString &path, const QString &full, int length) {
        const auto bytes = readFile(full);
        if (bytes && bytes->size() >= length)
            s.files.append(File{path, wholeRecords(*bytes, length)});
        // True also for a log too short to hold a record, so its folder stays in the snapshot
        // although the file does not.
        return bool(bytes);
    });
    return s;
}

// Line n describes file n of the snapshot; packListed() is given the two side by side and does not
// check that they agree.
QList<Listed> listingOf(const Snapshot &snapshot)
{
    QList<Listed> out;
    out.reserve(snapshot.files.size());
    for (const File &f : snapshot.files)
        out.append(Listed{f.path, f.bytes.size(), hexSha(f.bytes)});
    return out;
}

namespace {

// pack() with the snapshot's listing worked out already.
std::optional<QByteArray> packListed(const Snapshot &snapshot, const QList<Listed> &listing, const QDateTime &created,
                                     QString *error)
{
    const QByteArray manifest = manifestOf(listing, snapshot.folders, created);
    zip_error_t ze;
    zip_error_init(&ze);
    // Starts as an empty buffer that libzip enlarges; nothing touches the disk here.
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &ze);
    zip_t *za = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &ze) : nullptr;
    // Releases the libzip error on the failing ways out. The reason is handed in as a finished
    // QString, so it no longer depends on what is freed.
    auto failed = [&](const QString &why) {
        *error = QStringLiteral("A biztonsági mentés nem készíthető el: %1").arg(why);
        zip_error_fini(&ze);
        return std::nullopt;
    };
    if (!za) {
        if (buffer)
            zip_source_free(buffer);
        return failed(QString::fromLocal8Bit(zip_error_strerror(&ze)));
    }
    // The buffer outlives the archive: it holds the zip once the archive is closed.
    zip_source_keep(buffer);
    const time_t mtime = time_t(created.toSecsSinceEpoch());

    auto add = [&](const QString &name, const QByteArray &bytes) {
        // The archive keeps a pointer to these bytes and reads them in zip_close(), so they must
        // live until then. The files belong to the caller's snapshot, and the manifest is a local
        // declared outside this lambda for that reason.
        zip_source_t *s = zip_source_buffer(za, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        const zip_int64_t i = s ? zip_file_add(za, name.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8) : -1;
        // libzip takes over the source only when the entry was added; otherwise it has to be freed
        // here.
        if (i < 0) {
            if (s)
                zip_source_free(s);
            return false;
        }
        // Fast deflate: fixed-length records shrink well at the lowest level already.
        zip_set_file_compression(za, zip_uint64_t(i), ZIP_CM_DEFLATE, 1);
        zip_file_set_mtime(za, zip_uint64_t(i), mtime, 0);
        // The upper 16 bits hold the Unix mode, here a regular file with rights 0644. unpack()
        // looks at the same bits to tell links apart.
        zip_file_set_external_attributes(za, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, zip_uint32_t(S_IFREG | 0644) << 16);
        return true;
    };
    bool ok = true;
    // Folders get entries of their own so that a vehicle without a log survives the round trip.
    // After a first failure 'ok' stops further additions, which leaves that failure's message in
    // the archive for the report below.
    for (const QString &dir : snapshot.folders)
        ok = ok && zip_dir_add(za, (dir + u'/').toUtf8().constData(), ZIP_FL_ENC_UTF_8) >= 0;
    for (const File &f : snapshot.files)
        ok = ok && add(f.path, f.bytes);
    ok = ok && add(ManifestName, manifest);
    // The compressing and writing happen in zip_close(). When it fails the archive stays open, so
    // it is discarded here just as after a failed addition. The message is copied out first,
    // because discarding frees it.
    if (!ok || zip_close(za) != 0) {
        const QString why = QString::fromLocal8Bit(zip_strerror(za));
        zip_discard(za);
        zip_source_free(buffer);
        return failed(why);
    }

    QByteArray out;
    if (zip_source_open(buffer) == 0) {
        zip_source_seek(buffer, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(buffer);
        zip_source_seek(buffer, 0, SEEK_SET);
        out.resize(qsizetype(std::max<zip_int64_t>(size, 0)));
        // A failed or short read is turned into an empty result, which the test below reports. A
        // good zip cannot be empty, as it holds at least the manifest.
        if (size < 0 || zip_source_read(buffer, out.data(), zip_uint64_t(size)) != size)
            out.clear();
        zip_source_close(buffer);
    }
    // Gives back the reference kept above; the archive gave up its own when it was closed.
    zip_source_free(buffer);
    if (out.isEmpty())
        return failed(QStringLiteral("a tömörítvény nem olvasható vissza"));
    zip_error_fini(&ze);
    return out;
}

} // namespace

// Hashes the whole snapshot anew. automatic() has the hashes already and therefore calls
// packListed() directly.
std::optional<QByteArray> pack(const Snapshot &snapshot, const QDateTime &created, QString *error)
{
    return packListed(snapshot, listingOf(snapshot), created, error);
}

// Works in three steps: the directory is checked and indexed without unpacking, the manifest is
// read, then its files are unpacked one by one and taken out of the index. Whatever is left in the
// index was not in the manifest. The first problem ends it, and the disk is not touched.
std::optional<Backup> unpack(const QByteArray &zip, QString *error)
{
    const ZipPtr za = openInMemory(zip, error);
    if (!za)
        return std::nullopt;
    auto refuse = [&](const QString &why) {
        *error = why;
        return std::nullopt;
    };

    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    struct Entry {
        zip_uint64_t index;
        zip_uint64_t size;
    };
    QHash<QString, Entry> entries;
    QStringList dirs;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *raw = zip_get_name(za.get(), zip_uint64_t(i), 0);
        if (!raw)
            return refuse(QStringLiteral("A tömörítvény tartalomjegyzéke sérült."));
        QString name = QString::fromUtf8(raw);
        const bool isDir = name.endsWith(u'/');
        // Folder entries end in a slash: "ABC-123/" becomes "ABC-123". With the slash left on,
        // staysInside() would find an empty last part and refuse it.
        if (isDir)
            name.chop(1);
        if (!staysInside(name))
            return refuse(QStringLiteral("A mentésben az adatmappán kívülre mutató útvonal van: %1").arg(QString::fromUtf8(raw)));
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        // The upper half of the attributes is a Unix mode only when the entry says it was made on
        // Unix, so the system is tested before the link bits.
        if (zip_file_get_external_attributes(za.get(), zip_uint64_t(i), 0, &opsys, &attributes) == 0
            && opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK)
            return refuse(QStringLiteral("A mentésben hivatkozás (link) van: %1").arg(name));
        if (isDir) {
            if (name.contains(u'/') || !isVehicleFolderName(name))
                return refuse(QStringLiteral("Ismeretlen mappa a mentésben: %1").arg(name));
            dirs << name;
            continue;
        }
        zip_stat_t st;
        zip_stat_init(&st);
        // Judged by the directory before anything is unpacked, since readEntry() allocates by this
        // figure.
        if (zip_stat_index(za.get(), zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size > MaxEntrySize)
            return refuse(QStringLiteral("A mentés egy állománya sérült vagy túl nagy: %1").arg(name));
        if (name != ManifestName && name != kx::setup::extrasettings::FileName && recordLengthOf(name) == 0)
            return refuse(QStringLiteral("Ismeretlen állomány a mentésben: %1").arg(name));
        // With two entries of one name it would be unclear which of them the manifest's hash
        // speaks for.
        if (entries.contains(name))
            return refuse(QStringLiteral("Kétszer szerepel a mentésben: %1").arg(name));
        entries.insert(name, Entry{zip_uint64_t(i), st.size});
    }

    if (!entries.contains(ManifestName))
        return refuse(QStringLiteral("Nem ennek a programnak a biztonsági mentése: hiányzik belőle a manifest.json."));
    // Taken out of the index, so that the check for leftovers further down does not trip over the
    // manifest itself.
    const Entry me = entries.take(ManifestName);
    const auto manifestBytes = readEntry(za.get(), me.index, me.size);
    if (!manifestBytes)
        return refuse(QStringLiteral("A manifest.json nem olvasható ki a tömörítvényből."));
    const auto manifest = parseManifest(*manifestBytes, error);
    if (!manifest)
        return std::nullopt;

    Backup b;
    b.created = manifest->created;
    b.version = manifest->version;
    for (const Listed &l : manifest->files) {
        const bool settings = l.path == kx::setup::extrasettings::FileName;
        // A length of 1 lets the settings file have any size in the whole-record test; the JSON
        // test below takes its place.
        const int length = settings ? 1 : recordLengthOf(l.path);
        if (!staysInside(l.path) || length == 0)
            return refuse(QStringLiteral("Ismeretlen állomány a manifest.json-ban: %1").arg(l.path));
        // Also catches a path the manifest lists twice, because its first turn took the entry out
        // of the index.
        if (!entries.contains(l.path))
            return refuse(QStringLiteral("Hiányzik a mentésből: %1").arg(l.path));
        const Entry e = entries.take(l.path);
        const auto bytes = readEntry(za.get(), e.index, e.size);
        if (!bytes)
            return refuse(QStringLiteral("Sérült állomány a mentésben (nem bontható ki): %1").arg(l.path));
        // The manifest's hash may be in upper case, while hexSha() gives lower case.
        if (bytes->size() != l.size || hexSha(*bytes) != l.sha256.toLower())
            return refuse(QStringLiteral("Sérült állomány a mentésben (a mérete vagy az ellenőrzőösszege nem egyezik): %1").arg(l.path));
        // A matching hash shows that the file is as it was packed, not that it ends on a record
        // boundary: 250 bytes at a length of 100 are refused.
        if (bytes->size() % length != 0)
            return refuse(QStringLiteral("Sérült állomány a mentésben (a hossza nem egész számú rekord): %1").arg(l.path));
        if (settings && !QJsonDocument::fromJson(*bytes).isObject())
            return refuse(QStringLiteral("Sérült állomány a mentésben (nem JSON objektum): %1").arg(l.path));
        b.snapshot.files.append(File{l.path, *bytes});
    }
    if (!entries.isEmpty())
        return refuse(QStringLiteral("A mentésben a manifest.json-ban nem szereplő állomány van: %1").arg(entries.keys().constFirst()));
    for (const QString &f : manifest->folders) {
        if (!isVehicleFolderName(f))
            return refuse(QStringLiteral("Ismeretlen mappa a manifest.json-ban: %1").arg(f));
        b.snapshot.folders << f;
    }
    // A folder entry the manifest does not name is added after those it does, and one already
    // there is not added twice.
    for (const QString &d : dirs)
        if (!b.snapshot.folders.contains(d))
            b.snapshot.folders << d;
    return b;
}

// Unpacks the manifest alone and checks none of the files against it, which is enough to compare a
// backup with the folder.
std::optional<QList<Listed>> listingOfZip(const QString &zipPath)
{
    int code = 0;
    zip_t *za = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &code);
    if (!za)
        return std::nullopt;
    const ZipPtr owner(za);
    zip_stat_t st;
    zip_stat_init(&st);
    const zip_int64_t i = zip_name_locate(za, ManifestName.toUtf8().constData(), 0);
    if (i < 0 || zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0 || st.size > MaxEntrySize)
        return std::nullopt;
    const auto bytes = readEntry(za, zip_uint64_t(i), st.size);
    // The reason is dropped: automatic() treats an unreadable zip as different and goes on to
    // write a new one.
    QString ignored;
    const auto m = bytes ? parseManifest(*bytes, &ignored) : std::nullopt;
    if (!m)
        return std::nullopt;
    return m->files;
}

Summary summarize(const Backup &backup)
{
    Summary s;
    s.created = backup.created;
    // Points into the backup's own byte arrays, so no log is copied; the pointers are good while
    // 'backup' is. The log "ABC-123/napiadat.dat" is found under "ABC-123".
    QHash<QString, const QByteArray *> logs;
    const QByteArray *vehicles = nullptr;
    for (const File &f : backup.snapshot.files) {
        if (f.path == kx::storage::files::Rendsz)
            vehicles = &f.bytes;
        else if (f.path.endsWith(u'/' + kx::storage::files::Napiadat))
            logs.insert(f.path.section(u'/', 0, 0), &f.bytes);
    }
    // Day values of zero or less do not count as a newest entry. When two vehicles share the
    // newest day, the strict comparison below keeps the one rendsz.dat lists first.
    double newest = 0;
    // The vehicles come from rendsz.dat and not from the logs: without that file the list stays
    // empty, and a log whose plate is not listed is not counted.
    for (qsizetype i = 0; vehicles && i + RendszRekord::Length <= vehicles->size(); i += RendszRekord::Length) {
        const QString plate = RendszRekord::decode(QByteArrayView(*vehicles).sliced(i, RendszRekord::Length)).Rendszam.trimmed();
        VehicleCount v{plate, 0};
        // A vehicle without a log keeps its count of 0 and is still listed.
        if (const QByteArray *log = logs.value(plate)) {
            v.entries = log->size() / NapiadatRekord::Length;
            for (qint64 n = 0; n < v.entries; ++n) {
                const double day = NapiadatRekord::decode(QByteArrayView(*log).sliced(n * NapiadatRekord::Length, NapiadatRekord::Length)).Datum;
                if (day > newest) {
                    newest = day;
                    s.newestPlate = plate;
                }
            }
        }
        s.vehicles.append(v);
    }
    // Without a dated entry the plate is still empty, and the date is left invalid for
    // summaryText() to notice.
    if (!s.newestPlate.isEmpty())
        s.newest = kx::common::dateFromValue(newest);
    return s;
}

QString summaryText(const Summary &s)
{
    QString t = QStringLiteral("A mentés ideje: %1\r\n").arg(s.created.toString(QStringLiteral("yyyy.MM.dd. HH:mm:ss")));
    t += QStringLiteral("Járművek: %1\r\n").arg(s.vehicles.size());
    for (const VehicleCount &v : s.vehicles)
        t += QStringLiteral("    %1: %2 bejegyzés\r\n").arg(v.plate).arg(v.entries);
    if (s.newest.isValid())
        t += QStringLiteral("Legújabb bejegyzés: %1 (%2)\r\n").arg(kx::common::shortDateText(s.newest), s.newestPlate);
    else
        t += QStringLiteral("A mentésben nincs bejegyzés.\r\n");
    return t;
}

bool writeZip(const QString &path, const QByteArray &zip, QString *error)
{
    // Lives until the function returns, and so covers the replaceFiles() call below.
    kx::storage::undo::Pause notAChange;
    return replaceFiles({Replacement{path, zip}}, error);
}

QString backupFolder(const DataFolder &folder)
{
    return folder.file(FolderName);
}

// The fields are zero-padded so that sorting by name sorts by time. The form must agree with the
// pattern in automaticBackups(), or new backups would be neither found nor pruned.
QString automaticName(const QDateTime &when)
{
    return QStringLiteral("kordax-") + when.toString(QStringLiteral("yyyy-MM-dd-HHmmss")) + QStringLiteral(".zip");
}

QStringList automaticBackups(const DataFolder &folder)
{
    // Files in the folder named otherwise, such as a zip the user saved there by hand, are neither
    // compared with nor deleted.
    static const QRegularExpression pattern(QStringLiteral("^kordax-\\d{4}-\\d{2}-\\d{2}-\\d{6}\\.zip$"));
    QStringList out;
    const QDir dir(backupFolder(folder));
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
        if (pattern.match(name).hasMatch())
            out << name;
    // The names hold the time from the year down to the second, so their order is the time's.
    out.sort();
    return out;
}

AutoResult automatic(const DataFolder &folder, const QDateTime &now)
{
    AutoResult r;
    const QDir dir(backupFolder(folder));
    // Only the files that are no longer the very files last hashed are read to compare.
    const QString cachePath = dir.filePath(HashCacheName);
    const HashCache known = readHashCache(cachePath);
    auto keep = [&](const HashCache &cache) {
        // A folder opened for viewing only gets nothing written; a cache that
        // cannot be written is only a slower start-up the next time. Nor is
        // it written through a link at its name: written unasked at every
        // start-up, it would replace whatever file the link leads to.
        if (!folder.isReadOnly() && cache != known && !QFileInfo(cachePath).isSymLink())
            (void)writeWholeFile(cachePath, hashCacheBytes(cache));
    };
    Look look = lookAt(folder, known, &r.hashed);
    if (look.files.isEmpty())
        return r;
    QStringList existing = automaticBackups(folder);
    if (!existing.isEmpty()) {
        // The newest backup alone is compared. The lists must agree in path, size, hash and order;
        // a zip that cannot be read gives no list and counts as different.
        const auto listed = listingOfZip(dir.filePath(existing.constLast()));
        QList<Listed> listing;
        for (const Found &f : look.files)
            listing.append(f.listed);
        if (listed && *listed == listing) {
            r.kind = AutoResult::Kind::Unchanged;
            // Worth doing even when nothing changed: a file replaced by one with the same content
            // may have a new identity, and noting it saves the next run from reading it.
            keep(cacheOf(look.files));
            return r;
        }
    }
    auto fail = [&](const QString &why) {
        r.kind = AutoResult::Kind::Failed;
        r.error = why;
        return r;
    };
    // Comes after the comparison, so the folder is not created until there is a backup to put in
    // it.
    if (!QDir().mkpath(dir.path()))
        return fail(QStringLiteral("A mentések mappája nem hozható létre:\r\n%1").arg(QDir::toNativeSeparators(dir.path())));
    // Two backups in one second (a restore right after start-up) each keep their own name.
    QDateTime when = now;
    // Steps on a second at a time: with names ending in 09 and 10 seconds taken, the new one ends
    // in 11. The manifest still gets the time in 'now'.
    while (QFileInfo::exists(dir.filePath(automaticName(when))))
        when = when.addSecs(1);
    // What goes into the backup is read whole: the files the cache knew are read now,
    // and every file's manifest line is of the bytes that go into the zip.
    Snapshot snapshot;
    snapshot.folders = look.folders;
    QList<Listed> written;
    QList<Found> packed;
    for (Found &f : look.files) {
        if (!f.bytes) {
            // Replaces the identity noted during the comparison, so the cache pairs the new hash
            // with the file as it was opened for this read.
            const auto bytes = readFile(f.full, &f.identity);
            // Since the comparison the file has gone or shrunk below one record, so it is left out
            // of the backup and of the cache.
            if (!bytes || bytes->size() < f.length)
                continue;
            f.bytes = wholeRecords(*bytes, f.length);
            f.listed = Listed{f.listed.path, f.bytes->size(), hexSha(*f.bytes)};
        }
        snapshot.files.append(File{f.listed.path, *f.bytes});
        written.append(f.listed);
        // Moved last, as the lines above still need its path and bytes. From here on look.files
        // holds emptied entries, and so the cache is made from 'packed'.
        packed.append(std::move(f));
    }
    if (snapshot.files.isEmpty())
        return r;
    QString error;
    const auto zip = packListed(snapshot, written, now, &error);
    if (!zip)
        return fail(error);
    r.path = dir.filePath(automaticName(when));
    if (!writeZip(r.path, *zip, &error))
        return fail(error);
    r.kind = AutoResult::Kind::Written;
    keep(cacheOf(packed));

    // Listed again so that the new zip counts too. With 23 names and 20 to keep, i runs over 0, 1
    // and 2, which are the oldest three; with 20 or fewer nothing goes.
    existing = automaticBackups(folder);
    for (qsizetype i = 0; i + KeepAutomatic < existing.size(); ++i)
        QFile::remove(dir.filePath(existing.at(i)));
    return r;
}

// Gathers the whole set of changes first and hands it to replaceFiles() in one call at the end, so
// the record files are not touched while the plan is still being made.
bool restore(const DataFolder &folder, const Backup &backup, QString *error)
{
    // A vehicle folder that is a link would take the restored log somewhere outside the data folder.
    for (const QString &plate : backup.snapshot.folders) {
        if (QFileInfo(folder.file(plate)).isSymLink()) {
            *error = QStringLiteral("A(z) %1 hivatkozás (link), nem az adatmappa saját mappája.").arg(folder.file(plate));
            return false;
        }
    }
    QList<Replacement> changes;
    QSet<QString> kept;
    for (const File &f : backup.snapshot.files) {
        changes.append(Replacement{folder.file(f.path), f.bytes});
        kept.insert(f.path);
    }
    // What the folder holds and the backup lacks is marked for removal by giving no bytes. This
    // includes the settings file, so restoring a backup without one removes the present one.
    for (const File &f : collect(folder).files)
        if (!kept.contains(f.path))
            changes.append(Replacement{folder.file(f.path), std::nullopt});
    // Has to come before replaceFiles(), which needs the vehicle folders to be there when it
    // writes the logs into them.
    for (const QString &plate : backup.snapshot.folders) {
        QString why;
        if (!QFileInfo(folder.file(plate)).isDir() && !folder.createVehicleFolder(plate, &why)) {
            *error = why;
            return false;
        }
    }
    return replaceFiles(changes, error);
}

} // namespace kx::backup
