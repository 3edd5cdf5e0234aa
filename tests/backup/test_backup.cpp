// Backups as zips: what goes in, that a damaged data folder comes back byte
// for byte, that a zip that is not ours (or is damaged, or would write outside
// the data folder) is refused naming why, the automatic backups and their
// rotation, the cache of the files' hashes that spares reading unchanged
// files at start-up, and full disks.

#include "filehelpers.h"

#include "backup/backup.h"
#include "backup/hashcache.h"
#include "common/dates.h"
#include "setup/extrasettings.h"
#include "storage/faults.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <zip.h>

using namespace kx::storage;

namespace {

// A fixed time makes the names of the automatic backups predictable. It has no fraction of a
// second, so it can come back equal from a text that stops at the seconds.
const QDateTime When(QDate(2026, 3, 14), QTime(9, 26, 53));

NapiadatRekord entry(qint32 km, QDate day)
{
    NapiadatRekord r;
    r.KmOra = km;
    r.Datum = kx::common::toDateValue(day);
    return r;
}

// A data folder with shared files and two vehicles, one with an empty folder.
struct Folder {
    // Members are initialised in the order of their declaration, and 'folder' takes its path from
    // 'dir', so 'dir' has to stay first. The temporary folder and all in it go when the struct is
    // destroyed.
    QTemporaryDir dir;
    DataFolder folder{dir.path()};

    Folder()
    {
        // Three plates are registered: two get a log and the third a folder without files. The
        // accented plate also takes a non-ASCII path through the zip and back.
        writeVehicles(folder, {QStringLiteral("ABC-123"), QStringLiteral("XYZ-999"), QStringLiteral("ÚJ-1")});
        writeSettings(folder, true, QStringLiteral("ABC-123"));
        writeVehicleLog(folder, QStringLiteral("ABC-123"), {entry(1000, QDate(2026, 1, 2)), entry(1500, QDate(2026, 2, 9))});
        writeVehicleLog(folder, QStringLiteral("XYZ-999"), {entry(70, QDate(2026, 2, 1))});
        QVERIFY(folder.createVehicleFolder(QStringLiteral("ÚJ-1")));
        put(kx::storage::files::Gumik, numberedFile(GumiRekord::Length, 2));
        put(kx::storage::files::Alkatr, numberedFile(AlkatrRekord::Length, 3));
        put(kx::setup::extrasettings::FileName, "{\"ellenorzesRogzitesElott\": false}\n");
    }
    void put(const QString &rel, const QByteArray &bytes) const
    {
        QFile f(folder.file(rel));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Every file under the data folder but the backups, with its bytes.
    QMap<QString, QByteArray> contents() const
    {
        QMap<QString, QByteArray> out;
        const QDir root(dir.path());
        for (const QString &name : root.entryList(QDir::Files))
            out.insert(name, fileBytes(root.filePath(name)));
        for (const QString &sub : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            // Taking a backup adds files to this folder, so a comparison of the contents before
            // and after would differ if it were included.
            if (sub == kx::backup::FolderName)
                continue;
            // The folder gets an entry of its own, ending in a slash, so that losing or regaining
            // an empty vehicle folder shows in a comparison.
            out.insert(sub + u'/', {});
            for (const QString &name : QDir(root.filePath(sub)).entryList(QDir::Files))
                out.insert(sub + u'/' + name, fileBytes(root.filePath(sub + u'/' + name)));
        }
        return out;
    }
};

QString cachePath(const DataFolder &folder)
{
    return QDir(kx::backup::backupFolder(folder)).filePath(kx::backup::HashCacheName);
}

// The newest automatic backup lists the files as they are now.
bool newestListsTheFilesAsTheyAre(const DataFolder &folder)
{
    // The list runs from the oldest to the newest, and there must be at least one backup, as
    // constLast() needs an element.
    const QStringList all = kx::backup::automaticBackups(folder);
    const auto listed = kx::backup::listingOfZip(QDir(kx::backup::backupFolder(folder)).filePath(all.constLast()));
    // A zip whose listing cannot be had counts as a mismatch.
    return listed && *listed == kx::backup::listingOf(kx::backup::collect(folder));
}

bool writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A short write counts as a failure too, so a test does not go on with half a file.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Sets a file's modification time to 'ns' since the epoch.
bool setModified(const QString &path, qint64 ns)
{
    // UTIME_OMIT leaves the access time as it is. The other value is split into seconds and the
    // rest: 1500000000 ns become 1 s and 500000000 ns. The change time cannot be set this way; the
    // system moves it to the present.
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(ns / 1000000000), long(ns % 1000000000)}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// The name is kept as raw bytes and goes into the zip as it is, even when it holds ".." or starts
// with a slash. With 'link' set, the bytes are the target of a symbolic link.
struct Member {
    QByteArray name;
    QByteArray bytes;
    bool link = false;
};

// A zip written here entry by entry, to make the zips no backup of ours would be.
QByteArray zipOf(const QList<Member> &members)
{
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &ze);
    zip_t *za = zip_open_from_source(buffer, ZIP_TRUNCATE, &ze);
    // The archive takes over one reference to the buffer and drops it on closing. This second
    // reference keeps the finished zip readable afterwards; zip_source_free() below gives it back.
    zip_source_keep(buffer);
    for (const Member &m : members) {
        // The last argument leaves the bytes in the caller's hands. libzip reads them when the
        // archive is closed, so 'members' has to live until then.
        zip_source_t *s = zip_source_buffer(za, m.bytes.constData(), zip_uint64_t(m.bytes.size()), 0);
        const zip_int64_t i = zip_file_add(za, m.name.constData(), s, 0);
        // Zip entries made on Unix carry the file mode in the upper 16 bits of the external
        // attributes; the link type there is what makes this entry a symbolic link.
        if (m.link)
            zip_file_set_external_attributes(za, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, zip_uint32_t(S_IFLNK | 0777) << 16);
    }
    // The entries are compressed and written to the buffer here, so its size can be asked for from
    // this point on.
    zip_close(za);
    QByteArray out;
    zip_source_open(buffer);
    zip_source_seek(buffer, 0, SEEK_END);
    out.resize(qsizetype(zip_source_tell(buffer)));
    zip_source_seek(buffer, 0, SEEK_SET);
    zip_source_read(buffer, out.data(), zip_uint64_t(out.size()));
    zip_source_close(buffer);
    zip_source_free(buffer);
    return out;
}

// Sizes and hashes are computed from the members given here, which need not be the ones put into
// the zip. A difference between the two lists is how the tests make a manifest that does not fit
// its zip.
QByteArray manifestFor(const QList<Member> &members, const QString &program = QStringLiteral("kordax"))
{
    QJsonArray list;
    for (const Member &m : members)
        list.append(QJsonObject{{"path", QString::fromUtf8(m.name)}, {"size", m.bytes.size()},
                                {"sha256", QString::fromLatin1(QCryptographicHash::hash(m.bytes, QCryptographicHash::Sha256).toHex())}});
    return QJsonDocument(QJsonObject{{"program", program}, {"version", "1.0.0"}, {"created", "2026-03-14T09:26:53"},
                                     {"files", list}}).toJson();
}

} // namespace

class TestBackup : public QObject {
    Q_OBJECT
private slots:
    void backupDamageRestoreGivesTheOriginalBytes()
    {
        Folder f;
        // Taken before the damage; the whole test rests on comparing with this copy.
        const auto original = f.contents();
        QString error;
        const auto zip = kx::backup::pack(kx::backup::collect(f.folder), When, &error);
        QVERIFY2(zip, qPrintable(error));

        // Damage: a changed file, a lost log, a cut file, a file the backup never had.
        f.put(kx::storage::files::Rendsz, numberedFile(RendszRekord::Length, 1));
        QVERIFY(QFile::remove(*f.folder.vehicleFile(QStringLiteral("XYZ-999"), kx::storage::files::Napiadat)));
        f.put(kx::storage::files::Gumik, numberedFile(GumiRekord::Length, 2).left(100));
        // The backup has no such file, so the final comparison holds only if restoring also
        // removes what was added since.
        f.put(kx::storage::files::Szerviz, numberedFile(SzervizRekord::Length, 1));
        f.put(kx::setup::extrasettings::FileName, "{}");
        QVERIFY(QDir(f.folder.file(QStringLiteral("ÚJ-1"))).removeRecursively());
        // Makes sure that the damage is visible to contents(); otherwise the comparison at the end
        // would prove nothing.
        QVERIFY(f.contents() != original);

        const auto found = kx::backup::unpack(*zip, &error);
        QVERIFY2(found, qPrintable(error));
        QCOMPARE(found->created, When);
        QVERIFY2(kx::backup::restore(f.folder, *found, &error), qPrintable(error));
        QCOMPARE(f.contents(), original);
    }

    void theZipHoldsTheFilesUnderTheirPathsAndAManifest()
    {
        Folder f;
        QString error;
        const auto zip = kx::backup::pack(kx::backup::collect(f.folder), When, &error);
        QVERIFY(zip);
        zip_error_t ze;
        // The source reads straight from the bytes of 'zip' without owning them, so 'zip' has to
        // outlive the archive.
        zip_source_t *src = zip_source_buffer_create(zip->constData(), zip_uint64_t(zip->size()), 0, &ze);
        zip_t *za = zip_open_from_source(src, ZIP_RDONLY, &ze);
        QVERIFY(za);
        QStringList names;
        for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i)
            names << QString::fromUtf8(zip_get_name(za, zip_uint64_t(i), 0));
        zip_close(za);
        names.sort();
        // Folders are entries of their own, which is how the empty one gets into the zip. Both
        // lists are sorted, so the order of the entries is not part of the test.
        QStringList expected{"ABC-123/", "ABC-123/napiadat.dat", "XYZ-999/", "XYZ-999/napiadat.dat",
                             "alkatr.dat", "manifest.json", "rendsz.dat", "set.dat", "Gumik.dat", "ÚJ-1/",
                             "kordax-beallitasok.json"};
        expected.sort();
        QCOMPARE(names, expected);
    }

    void aZipThatIsNotARestorableBackupIsRefused_data()
    {
        QTest::addColumn<QByteArray>("zip");
        QTest::addColumn<QString>("why");
        // A file that is acceptable in itself. It accompanies most rows, so that the refusal comes
        // from the one thing a row gets wrong.
        const Member vehicles{"rendsz.dat", numberedFile(RendszRekord::Length, 2)};
        // The first list goes into the zip and the second into its manifest. Handing in the same
        // list twice gives a zip that agrees with itself.
        auto withManifest = [](QList<Member> files, QList<Member> listed) {
            files.append(Member{"manifest.json", manifestFor(listed)});
            return zipOf(files);
        };
        // The opening bytes are those of a real zip, but the directory that belongs at the end is
        // absent.
        QTest::newRow("not a zip") << QByteArray("PK\x03\x04 but nothing after")
                                   << "nem zip tömörítvény, vagy sérült (nincs benne zip tartalomjegyzék)";
        // This zip has no manifest either, yet the reason expected is the unknown file.
        QTest::newRow("another program's zip") << zipOf({{"readme.txt", "hello"}}) << "Ismeretlen állomány";
        QTest::newRow("no manifest") << zipOf({vehicles}) << "hiányzik belőle a manifest.json";
        QTest::newRow("manifest of another program")
            << zipOf({vehicles, {"manifest.json", manifestFor({vehicles}, "other")}}) << "másik programé";
        QTest::newRow("manifest not JSON") << zipOf({vehicles, {"manifest.json", "{nope"}}) << "nem olvasható";
        QTest::newRow("path leaving the folder")
            << withManifest({vehicles, {"../rendsz.dat", vehicles.bytes}}, {vehicles}) << "kívülre";
        // The path starts inside the data folder: the first ".." leads back to it and the second
        // one leaves it.
        QTest::newRow("path leaving from a folder")
            << withManifest({vehicles, {"ABC/../../x.dat", "x"}}, {vehicles}) << "kívülre";
        QTest::newRow("absolute path") << withManifest({vehicles, {"/etc/rendsz.dat", "x"}}, {vehicles}) << "kívülre";
        // The path is one a vehicle's log may have; what must be refused is the kind of the entry.
        QTest::newRow("link")
            << withManifest({vehicles, {"ABC-123/napiadat.dat", "/etc/passwd", true}}, {vehicles}) << "link";
        // The zip holds three records while the manifest was made from two, so size and hash both
        // differ.
        QTest::newRow("bytes not those listed")
            << withManifest({{"rendsz.dat", numberedFile(RendszRekord::Length, 3)}}, {vehicles}) << "ellenőrzőösszege";
        // The manifest agrees with the three bytes, so the refusal has to come from looking at the
        // length of the file.
        QTest::newRow("not whole records")
            << withManifest({{"rendsz.dat", "123"}}, {{"rendsz.dat", "123"}}) << "nem egész számú rekord";
        QTest::newRow("settings that are not JSON")
            << withManifest({{"kordax-beallitasok.json", "{nope"}}, {{"kordax-beallitasok.json", "{nope"}}) << "nem JSON";
        QTest::newRow("listed file missing")
            << withManifest({vehicles}, {vehicles, {"set.dat", numberedFile(SetRekord::Length, 1)}}) << "Hiányzik a mentésből: set.dat";
        QTest::newRow("file not listed")
            << withManifest({vehicles, {"set.dat", numberedFile(SetRekord::Length, 1)}}, {vehicles}) << "nem szereplő";
        // The folder named is the one the automatic backups go to, so a log below it is not
        // accepted as a vehicle's.
        QTest::newRow("log of an unsafe folder")
            << withManifest({vehicles, {"Biztonsági mentések/napiadat.dat", numberedFile(156, 1)}}, {vehicles}) << "Ismeretlen";
    }
    void aZipThatIsNotARestorableBackupIsRefused()
    {
        QFETCH(QByteArray, zip);
        QFETCH(QString, why);
        QString error;
        QVERIFY(!kx::backup::unpack(zip, &error));
        QVERIFY2(error.contains(why), qPrintable(error));
    }

    void automaticBackupsOnlyWhenChangedAndTheNewestTwentyKept()
    {
        Folder f;
        // The time is passed in, so a run can be placed in any minute without waiting.
        auto run = [&](int minute) { return kx::backup::automatic(f.folder, When.addSecs(60 * minute)); };
        const kx::backup::AutoResult first = run(0);
        QCOMPARE(first.kind, kx::backup::AutoResult::Kind::Written);
        QCOMPARE(QFileInfo(first.path).fileName(), QStringLiteral("kordax-2026-03-14-092653.zip"));
        QCOMPARE(QFileInfo(first.path).absolutePath(), QDir(f.dir.path()).filePath(QStringLiteral("Biztonsági mentések")));
        // Nothing changed since minute 0, so no zip is written. Minute 1 is therefore absent from
        // the count below.
        QCOMPARE(run(1).kind, kx::backup::AutoResult::Kind::Unchanged);

        // Each pass leaves a different number of records, so each run finds a change. With minute
        // 0 that makes 26 backups; keeping 20 leaves the minutes 7 to 26, which the checks below
        // expect as first and last.
        for (int i = 2; i <= 26; ++i) {
            f.put(kx::storage::files::Alkatr, numberedFile(AlkatrRekord::Length, i));
            QCOMPARE(run(i).kind, kx::backup::AutoResult::Kind::Written);
        }
        const QStringList kept = kx::backup::automaticBackups(f.folder);
        QCOMPARE(kept.size(), 20);
        QCOMPARE(kept.constFirst(), kx::backup::automaticName(When.addSecs(60 * 7)));
        QCOMPARE(kept.constLast(), kx::backup::automaticName(When.addSecs(60 * 26)));
        // Another file of the user's in the folder is never counted or removed.
        f.put(kx::backup::FolderName + QStringLiteral("/kordax-mentes-2020-01-01.zip"), "mine");
        f.put(kx::storage::files::Alkatr, numberedFile(AlkatrRekord::Length, 1));
        // Another backup has to be written with the user's file in place, so that the removal of
        // old ones gets the chance to touch it.
        QCOMPARE(run(27).kind, kx::backup::AutoResult::Kind::Written);
        QVERIFY(QFileInfo::exists(f.folder.file(kx::backup::FolderName + QStringLiteral("/kordax-mentes-2020-01-01.zip"))));
        // Two in one second keep both.
        f.put(kx::storage::files::Alkatr, numberedFile(AlkatrRekord::Length, 2));
        // The name of that second is taken already, so the backup gets the name of the next
        // second.
        QCOMPARE(QFileInfo(run(27).path).fileName(), kx::backup::automaticName(When.addSecs(60 * 27 + 1)));
    }

    // A file that is still the very file hashed last time is not read again;
    // any other is, however little of the change shows in its size and times.
    void aFileThatIsNoLongerTheOneHashedIsReadAgain_data()
    {
        // The numbers choose the branch of the switch in the test body. Row 3 stands apart: the
        // file must be read again, yet its bytes are the old ones and no new backup is due.
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("backedUp");
        QTest::newRow("a record overwritten in place") << 0 << true;
        QTest::newRow("overwritten, the modification time set back") << 1 << true;
        QTest::newRow("replaced through a rename, same size and modification time") << 2 << true;
        QTest::newRow("changed and changed back to the same bytes") << 3 << false;
        QTest::newRow("the file a link names overwritten") << 4 << true;
    }
    void aFileThatIsNoLongerTheOneHashedIsReadAgain()
    {
        QFETCH(int, change);
        QFETCH(bool, backedUp);
        Folder f;
        QTemporaryDir outside;
        QString log = *f.folder.vehicleFile(QStringLiteral("ABC-123"), kx::storage::files::Napiadat);
        // The log moves out and a link takes its place. 'log' then names the target, so that the
        // changes further down hit the file behind the link and not the link.
        if (change == 4) {
            const QString target = outside.filePath(kx::storage::files::Napiadat);
            QVERIFY(QFile::rename(log, target));
            QVERIFY(QFile::link(target, log));
            log = target;
        }
        const int all = int(kx::backup::collect(f.folder).files.size());
        const kx::backup::AutoResult first = kx::backup::automatic(f.folder, When);
        QCOMPARE(first.kind, kx::backup::AutoResult::Kind::Written);
        QCOMPARE(first.hashed, all);
        const kx::backup::AutoResult second = kx::backup::automatic(f.folder, When.addSecs(60));
        QCOMPARE(second.kind, kx::backup::AutoResult::Kind::Unchanged);
        // Every hash came from the cache this time, which is the state the change below has to
        // break for one file.
        QCOMPARE(second.hashed, 0);

        // Later than the hash by more than a clock tick of the coarsest file times.
        QThread::msleep(20);
        const QByteArray before = fileBytes(log);
        // Kept from before the change: two rows set the modification time back to this value, and
        // the checks after the switch compare with it.
        const kx::storage::undo::Identity was = kx::storage::undo::identityOf(log);
        QByteArray changed = before;
        // The first four bytes are the odometer reading of the first entry. Replacing them by four
        // others keeps the length.
        changed.replace(0, 4, "\x7f\x7f\x7f\x7f");
        // ReadWrite does not truncate, so the file stays the same one with the same size and just
        // its first four bytes are written.
        auto overwrite = [&](const QByteArray &bytes) {
            QFile file(log);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QCOMPARE(file.write(bytes.left(4)), 4);
        };
        switch (change) {
        case 0:
        case 4: overwrite(changed); break;
        case 1:
            overwrite(changed);
            // Size, modification time and the file itself are now as before; the change time kept
            // by the system is what still tells them apart.
            QVERIFY(setModified(log, was.modified));
            break;
        case 2:
            QVERIFY(writeFileBytes(log + QStringLiteral(".uj"), changed));
            QVERIFY(setModified(log + QStringLiteral(".uj"), was.modified));
            // The system call replaces an existing file, which QFile::rename() refuses to do. The
            // log is then a different file under the old name.
            QVERIFY(::rename(QFile::encodeName(log + QStringLiteral(".uj")).constData(), QFile::encodeName(log).constData()) == 0);
            break;
        case 3:
            // Two writes that end in the original bytes: the file has been touched although its
            // content is the same.
            overwrite(changed);
            overwrite(before);
            break;
        }
        // Confirms that the change is as hard to see as the row says; if the size or time
        // differed, the row would test an easier case.
        QCOMPARE(kx::storage::undo::identityOf(log).size, was.size);
        if (change == 1 || change == 2)
            QCOMPARE(kx::storage::undo::identityOf(log).modified, was.modified);

        const kx::backup::AutoResult third = kx::backup::automatic(f.folder, When.addSecs(120));
        QCOMPARE(third.kind, backedUp ? kx::backup::AutoResult::Kind::Written : kx::backup::AutoResult::Kind::Unchanged);
        // Just the touched file is hashed again, also where a backup is written; the others still
        // come from the cache.
        QCOMPARE(third.hashed, 1);
        QVERIFY(newestListsTheFilesAsTheyAre(f.folder));
        // And the file as it is now is what is known from then on.
        QCOMPARE(kx::backup::automatic(f.folder, When.addSecs(180)).hashed, 0);
    }

    // An odd file at a record file's name is taken as collect() takes it: a
    // link or a second name as the file it reaches, whose changes are seen
    // there too; a FIFO, a folder or a device not at all, and never opened.
    void anOddFileAtARecordFilesNameIsTakenAsABackupTakesIt_data()
    {
        QTest::addColumn<Odd>("odd");
        for (Odd odd : EveryOdd)
            QTest::newRow(oddName(odd)) << odd;
    }
    void anOddFileAtARecordFilesNameIsTakenAsABackupTakesIt()
    {
        QFETCH(Odd, odd);
        Folder f;
        QTemporaryDir elsewhere;
        const QString outside = elsewhere.filePath(QStringLiteral("gumik-masolat.dat"));
        // Three records, where the folder's own file had two, so a backup that followed the link
        // can be told from one that did not.
        QVERIFY(writeFileBytes(outside, numberedFile(GumiRekord::Length, 3)));
        const QString tyres = f.folder.file(kx::storage::files::Gumik);
        const QString parts = f.folder.file(kx::storage::files::Alkatr);
        QVERIFY(QFile::remove(tyres));
        QVERIFY(makeOdd(odd, tyres, parts, outside));
        QCOMPARE(kx::backup::automatic(f.folder, When).kind, kx::backup::AutoResult::Kind::Written);
        QVERIFY(newestListsTheFilesAsTheyAre(f.folder));
        // The odd file must not cost a new hash at each start, whether it was taken as a file or
        // left out.
        QCOMPARE(kx::backup::automatic(f.folder, When.addSecs(60)).hashed, 0);

        QThread::msleep(20);
        // Both files are changed in place. The parts file is an ordinary one, so a new backup is
        // due in each row, whatever was made of the odd file.
        for (const QString &path : {outside, parts}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QCOMPARE(file.write("\x7f\x7f"), 2);
        }
        const bool reached = odd == Odd::LinkOutside || odd == Odd::HardLinkToData;
        const kx::backup::AutoResult r = kx::backup::automatic(f.folder, When.addSecs(120));
        QCOMPARE(r.kind, kx::backup::AutoResult::Kind::Written);
        // A link makes the outside file count beside the parts file. A hard link shows the one
        // change of the parts file under two names. Both give 2; for the other kinds the parts
        // file alone is hashed.
        QCOMPARE(r.hashed, reached ? 2 : 1);
        QVERIFY(newestListsTheFilesAsTheyAre(f.folder));
    }

    // A cache that cannot be read is as none: every file is hashed, and the
    // cache is written anew where it can be.
    void aDamagedHashCacheMeansEveryFileIsHashed_data()
    {
        QTest::addColumn<int>("damage");
        QTest::newRow("not JSON") << 0;
        QTest::newRow("cut off") << 1;
        QTest::newRow("another program's") << 2;
        QTest::newRow("numbers of the wrong type") << 3;
        QTest::newRow("a folder at its name") << 4;
        QTest::newRow("a FIFO at its name") << 5;
    }
    void aDamagedHashCacheMeansEveryFileIsHashed()
    {
        QFETCH(int, damage);
        Folder f;
        QCOMPARE(kx::backup::automatic(f.folder, When).kind, kx::backup::AutoResult::Kind::Written);
        const QString cache = cachePath(f.folder);
        const QByteArray good = fileBytes(cache);
        // The cache holds one entry for each file a backup takes, so the damage below concerns all
        // of them.
        QCOMPARE(kx::backup::readHashCache(cache).size(), kx::backup::collect(f.folder).files.size());
        QByteArray wrongTypes = good;
        wrongTypes.replace(QByteArray("\"inode\": \""), QByteArray("\"inode\": {\"x\": \""));
        // The replacement depends on the exact layout of the cache. Without a match the row would
        // run on an intact one.
        QVERIFY(wrongTypes != good);
        // The name has to be free, as neither a folder nor a FIFO can be made where a file exists.
        QVERIFY(QFile::remove(cache));
        switch (damage) {
        case 0: QVERIFY(writeFileBytes(cache, "\x01\x02 nem JSON")); break;
        case 1: QVERIFY(writeFileBytes(cache, good.left(good.size() / 2))); break;
        case 2: QVERIFY(writeFileBytes(cache, QByteArray(good).replace("\"kordax\"", "\"mas\""))); break;
        case 3: QVERIFY(writeFileBytes(cache, wrongTypes)); break;
        case 4: QVERIFY(QDir().mkdir(cache)); break;
        // Opening a FIFO to read normally waits for a writer, so a start-up that opened it would
        // hang here.
        case 5: QVERIFY(::mkfifo(QFile::encodeName(cache).constData(), 0666) == 0); break;
        }
        const kx::backup::AutoResult r = kx::backup::automatic(f.folder, When.addSecs(60));
        // Without the cache the hashes come from the files themselves, and they still agree with
        // the newest backup.
        QCOMPARE(r.kind, kx::backup::AutoResult::Kind::Unchanged);
        QCOMPARE(r.hashed, int(kx::backup::collect(f.folder).files.size()));
        // In these rows an ordinary file stands at the name and is replaced. The folder and the
        // FIFO stay where they are, so there is no new cache to look at.
        if (damage < 4) {
            QCOMPARE(fileBytes(cache), good);
            QCOMPARE(kx::backup::automatic(f.folder, When.addSecs(120)).hashed, 0);
        }
    }

    // When a backup is written, what goes into it is read: a cache that says
    // otherwise never makes a manifest disagree with the zip it lists.
    void aWrittenBackupHoldsTheFilesAsReadWhateverTheCacheSays()
    {
        Folder f;
        QCOMPARE(kx::backup::automatic(f.folder, When).kind, kx::backup::AutoResult::Kind::Written);
        const QString cache = cachePath(f.folder);
        kx::backup::HashCache lying = kx::backup::readHashCache(cache);
        // Just the hashes are falsified. The entries still fit their files, so the next run takes
        // the false values for current and finds a difference from the newest backup.
        for (kx::backup::Hashed &h : lying)
            h.sha256 = QString(64, u'0');
        QVERIFY(writeWholeFile(cache, kx::backup::hashCacheBytes(lying)));
        const kx::backup::AutoResult r = kx::backup::automatic(f.folder, When.addSecs(60));
        QCOMPARE(r.kind, kx::backup::AutoResult::Kind::Written);
        QString error;
        // Unpacking checks the bytes against the hashes of the manifest, so it would refuse a zip
        // whose manifest had been filled from the false cache.
        const auto found = kx::backup::unpack(fileBytes(r.path), &error);
        QVERIFY2(found, qPrintable(error));
        QCOMPARE(kx::backup::listingOf(found->snapshot), kx::backup::listingOf(kx::backup::collect(f.folder)));
        QVERIFY(kx::backup::readHashCache(cache) != lying);
        // The cache now holds true hashes again; with the false ones the run would have found
        // another difference.
        QCOMPARE(kx::backup::automatic(f.folder, When.addSecs(120)).kind, kx::backup::AutoResult::Kind::Unchanged);
    }

    // A link at the cache's name is left as it is: the start-up, which writes
    // the cache of its own accord, never puts it into the file the link leads to.
    void theHashCacheIsNeverWrittenThroughALink()
    {
        Folder f;
        QCOMPARE(kx::backup::automatic(f.folder, When).kind, kx::backup::AutoResult::Kind::Written);
        const QString cache = cachePath(f.folder);
        QTemporaryDir elsewhere;
        const QString outside = elsewhere.filePath(QStringLiteral("jegyzet.txt"));
        QVERIFY(writeFileBytes(outside, "a felhasználó saját fájlja"));
        QVERIFY(QFile::remove(cache));
        QVERIFY(QFile::link(outside, cache));
        // Two starts, because the first cannot store its hashes: the second has to hash all files
        // again and must leave the outside file alone as well.
        for (int start = 1; start <= 2; ++start) {
            const kx::backup::AutoResult r = kx::backup::automatic(f.folder, When.addSecs(60 * start));
            QCOMPARE(fileBytes(outside), QByteArray("a felhasználó saját fájlja"));
            QCOMPARE(r.kind, kx::backup::AutoResult::Kind::Unchanged);
            QCOMPARE(r.hashed, int(kx::backup::collect(f.folder).files.size()));
        }
        // The link itself must survive too, and not be replaced by a cache file of that name.
        QCOMPARE(QFileInfo(cache).symLinkTarget(), outside);
    }

    void theHashCacheIsWrittenOnlyWhenItChangedAndNeverIntoAReadOnlyFolder()
    {
        Folder f;
        QCOMPARE(kx::backup::automatic(f.folder, When).kind, kx::backup::AutoResult::Kind::Written);
        const QString cache = cachePath(f.folder);
        const kx::storage::undo::Identity written = kx::storage::undo::identityOf(cache);
        QVERIFY(written.exists);
        // Leaves time for a rewrite to show in the file times, even if it wrote the same bytes.
        QThread::msleep(20);
        QCOMPARE(kx::backup::automatic(f.folder, When.addSecs(60)).kind, kx::backup::AutoResult::Kind::Unchanged);
        QCOMPARE(kx::storage::undo::identityOf(cache), written);

        // With the cache gone a run has a reason to write one, which makes the read-only case
        // below a real test.
        QVERIFY(QFile::remove(cache));
        const QStringList backups = QDir(kx::backup::backupFolder(f.folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // A second view of the same folder; 'f.folder' stays writable, and the listings compared
        // are taken from it.
        DataFolder viewed(f.dir.path());
        viewed.setReadOnly(true);
        const kx::backup::AutoResult r = kx::backup::automatic(viewed, When.addSecs(120));
        QCOMPARE(r.kind, kx::backup::AutoResult::Kind::Unchanged);
        QCOMPARE(r.hashed, int(kx::backup::collect(f.folder).files.size()));
        // Hidden files are listed too, so a cache or a temporary file whose name starts with a dot
        // would be noticed.
        QCOMPARE(QDir(kx::backup::backupFolder(f.folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), backups);
    }

    void anEmptyDataFolderHasNothingToBackUp()
    {
        QTemporaryDir dir;
        QCOMPARE(kx::backup::automatic(DataFolder(dir.path()), When).kind, kx::backup::AutoResult::Kind::Nothing);
        QVERIFY(!QFileInfo::exists(QDir(dir.path()).filePath(kx::backup::FolderName)));
    }

    void aFullDiskLeavesNoHalfWrittenZip()
    {
        Folder f;
        // The fault lasts as long as this object. Each write stops after a part of its bytes, as
        // on a disk that fills up in the middle.
        kx::storage::faults::Scope full([](kx::storage::faults::Op op, int) {
            return op == kx::storage::faults::Op::Write ? kx::storage::faults::Outcome::FailAfterPart : kx::storage::faults::Outcome::Proceed;
        });
        const kx::backup::AutoResult r = kx::backup::automatic(f.folder, When);
        QCOMPARE(r.kind, kx::backup::AutoResult::Kind::Failed);
        QVERIFY(!r.error.isEmpty());
        // Neither a cut zip nor a temporary file may stay behind; hidden names are included for
        // that reason.
        QCOMPARE(QDir(f.folder.file(kx::backup::FolderName)).entryList(QDir::Files | QDir::Hidden), QStringList{});
    }

    void aFullDiskDuringRestoreChangesNothing()
    {
        Folder f;
        QString error;
        const auto found = kx::backup::unpack(*kx::backup::pack(kx::backup::collect(f.folder), When, &error), &error);
        QVERIFY(found);
        // Two files differ from the backup, so restoring has real changes to make when the write
        // fails.
        f.put(kx::storage::files::Rendsz, numberedFile(RendszRekord::Length, 1));
        f.put(kx::storage::files::Alkatr, numberedFile(AlkatrRekord::Length, 1));
        const auto damaged = f.contents();
        {
            // A single write fails, after others have gone through, so the refusal comes when the
            // work has already begun. The fault ends with this block.
            kx::storage::faults::Scope full([](kx::storage::faults::Op op, int nth) {
                return op == kx::storage::faults::Op::Write && nth == 3 ? kx::storage::faults::Outcome::FailAfterPart
                                                               : kx::storage::faults::Outcome::Proceed;
            });
            QVERIFY(!kx::backup::restore(f.folder, *found, &error));
        }
        QCOMPARE(f.contents(), damaged);
    }

    void aVehicleFolderThatIsALinkIsNotWrittenThrough()
    {
        Folder f;
        QString error;
        const auto found = kx::backup::unpack(*kx::backup::pack(kx::backup::collect(f.folder), When, &error), &error);
        QTemporaryDir outside;
        const QString log = *f.folder.vehicleFile(QStringLiteral("XYZ-999"), kx::storage::files::Napiadat);
        // The log moves to a folder outside, and a link to that folder takes the vehicle folder's
        // name. Read through the link, the data folder looks the same as before.
        QVERIFY(QFile::rename(log, outside.filePath(kx::storage::files::Napiadat)));
        QVERIFY(QDir(f.folder.file(QStringLiteral("XYZ-999"))).removeRecursively());
        QVERIFY(QFile::link(outside.path(), f.folder.file(QStringLiteral("XYZ-999"))));
        // Gives the restore something to put right elsewhere, so that a refusal coming after a
        // part of the work would show in the comparison.
        f.put(kx::storage::files::Rendsz, numberedFile(RendszRekord::Length, 1));
        const auto damaged = f.contents();
        const QByteArray elsewhere = fileBytes(outside.filePath(kx::storage::files::Napiadat));

        QVERIFY(!kx::backup::restore(f.folder, *found, &error));
        QVERIFY2(error.contains(QStringLiteral("link")), qPrintable(error));
        QCOMPARE(f.contents(), damaged);
        // The outside log is compared on its own, since this is the file that would be overwritten
        // through the link.
        QCOMPARE(fileBytes(outside.filePath(kx::storage::files::Napiadat)), elsewhere);
    }

    void theSummaryNamesTimeVehiclesEntriesAndTheNewest()
    {
        Folder f;
        QString error;
        const auto found = kx::backup::unpack(*kx::backup::pack(kx::backup::collect(f.folder), When, &error), &error);
        const kx::backup::Summary s = kx::backup::summarize(*found);
        // The vehicle without a log counts as well, with 0 entries, and the order is that of the
        // registered plates.
        QCOMPARE(s.vehicles.size(), 3);
        QCOMPARE(s.vehicles.at(0).plate, QStringLiteral("ABC-123"));
        QCOMPARE(s.vehicles.at(0).entries, 2);
        QCOMPARE(s.vehicles.at(1).entries, 1);
        QCOMPARE(s.vehicles.at(2).entries, 0);
        // The newest day is looked for across the vehicles: 9 February of the first one beats 1
        // February of the second.
        QCOMPARE(s.newest, QDate(2026, 2, 9));
        QCOMPARE(s.newestPlate, QStringLiteral("ABC-123"));
        const QString text = kx::backup::summaryText(s);
        QVERIFY2(text.contains(QStringLiteral("A mentés ideje: 2026.03.14. 09:26:53")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("XYZ-999: 1 bejegyzés")));
    }
};

// Runs without a graphical application, so no display is needed.
QTEST_GUILESS_MAIN(TestBackup)
#include "test_backup.moc"
