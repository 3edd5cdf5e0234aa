#include "storage/recordfile.h"

#include "storage/faults.h"
#include "storage/fileerrors.h"
#include "storage/undo.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using kx::storage::fileErrorText;

// The file operations below all ask the fault seam first, so that tests can
// fail any one of them; in a normal run they are the plain calls. Each gives
// an errno value (or one of our own codes) for the user's message.
using kx::storage::faults::Op;
using kx::storage::faults::Outcome;

// Writes all of 'bytes' at 'offset' with the system's own calls, so that a
// failure comes with the system's reason (a full disk, an I/O error).
bool writeAt(int fd, qint64 offset, QByteArrayView bytes, int *code)
{
    qsizetype size = bytes.size();
    switch (kx::storage::faults::before(Op::Write)) {
    case Outcome::Proceed:
        break;
    case Outcome::Fail:
        *code = EIO;
        return false;
    case Outcome::FailAfterPart:
        size /= 2;
        *code = ENOSPC;
        break;
    }
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, size_t(size - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *code = n < 0 ? errno : kx::storage::ShortWrite;
            return false;
        }
        done += n;
    }
    return size == bytes.size();
}

// The writes above go straight to the system; this is where a buffered
// write would be handed over, and where a test may fail that step.
bool handedOver(int *code)
{
    if (kx::storage::faults::before(Op::Flush) != Outcome::Proceed) {
        *code = EIO;
        return false;
    }
    return true;
}

// Waits until the written bytes are on the disk.
bool syncFile(int fd, int *code)
{
    if (kx::storage::faults::before(Op::Flush) != Outcome::Proceed) {
        *code = EIO;
        return false;
    }
    if (::fsync(fd) != 0) {
        *code = errno;
        return false;
    }
    return true;
}

bool renameFile(const QString &from, const QString &to, int *code)
{
    if (kx::storage::faults::before(Op::Rename) != Outcome::Proceed) {
        *code = EIO;
        return false;
    }
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        *code = errno;
        return false;
    }
    return true;
}

bool removeFile(const QString &path, int *code)
{
    if (kx::storage::faults::before(Op::Remove) != Outcome::Proceed) {
        *code = EIO;
        return false;
    }
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT) {
        *code = errno;
        return false;
    }
    return true;
}

// Opens a record file: only ever a regular file (or a link to one), and
// never waiting, as opening a FIFO would until someone writes into it. A
// device is not even opened. With O_CREAT a missing file is made, but never
// through a link that leads nowhere: that would make a file elsewhere.
// -1 with *code set on failure.
int openRegular(const QString &path, int flags, int *code)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            *code = kx::storage::NotRegularFile;
            return -1;
        }
    } else if (errno == ENOENT && ::lstat(name.constData(), &st) == 0) {
        flags &= ~O_CREAT; // a dangling link
    }
    const int fd = ::open(name.constData(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        *code = errno == EISDIR || errno == ENXIO ? kx::storage::NotRegularFile : errno;
        return -1;
    }
    // It may have been swapped for something else since the look above.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *code = kx::storage::NotRegularFile;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool createMissing = true;

} // namespace

void RecordFile::setCreateMissing(bool create)
{
    createMissing = create;
}

RecordFile::RecordFile(const QString &path, int recordLength)
    : m_path(path), m_length(recordLength), m_file(path)
{
    if (m_length <= 0)
        m_error = QStringLiteral("Hibás rekordhossz (%1): %2").arg(m_length).arg(m_path);
    else
        open();
}

void RecordFile::open()
{
    int code = 0;
    int fd = openRegular(m_path, createMissing ? O_RDWR | O_CREAT : O_RDWR, &code);
    bool writable = fd >= 0;
    // A file the user may read but not write still shows its records;
    // writes to it then fail and are reported as such.
    if (fd < 0 && code != kx::storage::NotRegularFile && QFileInfo::exists(m_path)) {
        int readCode = 0;
        fd = openRegular(m_path, O_RDONLY, &readCode);
        if (fd < 0)
            code = readCode;
    }
    m_openError = code;
    if (fd < 0) {
        m_error = QStringLiteral("A fájl nem nyitható meg. ") + fileErrorText(code);
        return;
    }
    const QIODevice::OpenMode mode = writable ? QIODevice::ReadWrite : QIODevice::ReadOnly;
    // Unbuffered: reads come straight from the file; writes go through the
    // system's calls below, never through a buffer that could land later.
    if (!m_file.open(fd, mode | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        m_openError = EIO;
        m_error = QStringLiteral("A fájl nem nyitható meg. ") + fileErrorText(EIO);
    }
}

RecordFile::~RecordFile() = default;

RecordFile::RecordFile(RecordFile &&other) noexcept
    : m_path(std::move(other.m_path)), m_length(other.m_length), m_file(m_path), m_error(std::move(other.m_error)),
      m_openError(other.m_openError)
{
    // A QFile cannot be moved: close it there and open the same file here.
    if (other.m_file.isOpen()) {
        other.m_file.close();
        open();
    }
}

bool RecordFile::isOpen() const
{
    return m_file.isOpen();
}

double RecordFile::count() const
{
    if (!isOpen())
        return 0;
    return double(m_file.size()) / double(m_length);
}

qint64 RecordFile::wholeCount() const
{
    if (!isOpen())
        return 0;
    return m_file.size() / m_length;
}

QByteArray RecordFile::readRaw(qint64 n) const
{
    // A read past the end or into a partial tail comes back short, which is
    // the check against the file's length without asking the system for it:
    // a pass over a long file then costs one read per record. Reading on
    // from the previous record needs no seek either.
    if (n < 1 || !isOpen())
        return {};
    const qint64 offset = (n - 1) * m_length;
    if (m_file.pos() != offset && !m_file.seek(offset))
        return {};
    QByteArray bytes = m_file.read(m_length);
    if (bytes.size() != m_length)
        return {};
    return bytes;
}

QByteArray RecordFile::readAllRaw() const
{
    return readRangeRaw(1, wholeCount());
}

QByteArray RecordFile::readRangeRaw(qint64 first, qint64 last) const
{
    last = std::min(last, wholeCount());
    if (!isOpen() || first < 1 || last < first || !m_file.seek((first - 1) * m_length))
        return {};
    QByteArray bytes = m_file.read((last - first + 1) * m_length);
    // Whole records only, also when the file changed length meanwhile.
    bytes.truncate(bytes.size() - bytes.size() % m_length);
    return bytes;
}

bool RecordFile::writeRaw(qint64 n, const QByteArray &bytes)
{
    m_error.clear();
    if (!isOpen() || !m_file.isWritable()) {
        m_error = QStringLiteral("A fájl nem írható. ") + fileErrorText(m_openError ? m_openError : EBADF);
        return false;
    }
    if (bytes.size() != m_length) {
        m_error = QStringLiteral("%1 bájtos rekord %2 bájtos rekordok közé.").arg(bytes.size()).arg(m_length);
        return false;
    }
    const qint64 next = wholeCount() + 1;
    if (n < 1 || n > next) {
        m_error = QStringLiteral("A(z) %1. rekord nincs az 1–%2. rekord között.").arg(n).arg(next);
        return false;
    }
    // Always at the record's own offset: behind a partial tail this
    // overwrites the tail instead of shifting the records after it.
    const qint64 offset = (n - 1) * m_length;
    const qint64 oldSize = m_file.size();
    const int fd = m_file.handle();
    // What the write replaces, so that a write that fails half-way (a full
    // disk) can be taken back: the file is then the old one, byte for byte,
    // just as the failure reported to the caller says.
    QByteArray replaced(qMin<qint64>(m_length, qMax<qint64>(0, oldSize - offset)), Qt::Uninitialized);
    if (!replaced.isEmpty() && ::pread(fd, replaced.data(), size_t(replaced.size()), off_t(offset)) != replaced.size()) {
        m_error = QStringLiteral("A(z) %1. rekord nem olvasható. ").arg(n) + fileErrorText(errno);
        return false;
    }
    // The history keeps just the bytes this write replaces; a write of what
    // is there already changes nothing it would have to give back.
    if (kx::storage::undo::installed()) [[unlikely]]
        kx::storage::undo::beforeChange(m_path, replaced == bytes ? QList<kx::storage::undo::Piece>{} : QList<kx::storage::undo::Piece>{{offset, m_length, replaced}});
    int code = 0;
    if (writeAt(fd, offset, bytes, &code) && handedOver(&code))
        return true;

    m_error = QStringLiteral("A(z) %1. rekord írása nem sikerült. ").arg(n) + fileErrorText(code);
    // Put back only what really changed: a write that never reached the
    // file leaves nothing to undo, and saying otherwise would alarm for nothing.
    auto unchanged = [&] {
        QByteArray now(replaced.size(), Qt::Uninitialized);
        return (replaced.isEmpty()
                || (::pread(fd, now.data(), size_t(now.size()), off_t(offset)) == now.size() && now == replaced))
               && m_file.size() == oldSize;
    };
    if (unchanged()) {
        kx::storage::undo::changeNotMade(m_path);
        return false;
    }
    int restoreCode = 0;
    const bool restored = (replaced.isEmpty() || writeAt(fd, offset, replaced, &restoreCode))
                          && (m_file.size() <= oldSize || ::ftruncate(fd, off_t(oldSize)) == 0 || (restoreCode = errno, false));
    if (!restored)
        m_error += QStringLiteral(" A rekord korábbi tartalma sem állítható vissza: ") + fileErrorText(restoreCode);
    // Only a file that is its old self again leaves nothing to undo.
    if (restored || unchanged())
        kx::storage::undo::changeNotMade(m_path);
    return false;
}

bool openForReading(QFile &file, const QString &path)
{
    int code = 0;
    const int fd = openRegular(path, O_RDONLY, &code);
    if (fd < 0)
        return false;
    file.setFileName(path);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QString target = path;
    const QFileInfo info(path);
    if (info.isSymLink()) {
        target = info.canonicalFilePath();
        if (target.isEmpty()) {
            if (error)
                *error = QStringLiteral("A fájl egy hivatkozás, amely nem létező fájlra mutat.");
            return false;
        }
    }
    const QByteArray targetName = QFile::encodeName(target);
    struct stat st {};
    if (::stat(targetName.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (error)
            *error = fileErrorText(kx::storage::NotRegularFile);
        return false;
    }
    // A name of our own beside the target, unique to this write.
    QByteArray tempName = targetName + ".XXXXXX";
    const int fd = ::mkstemp(tempName.data());
    if (fd < 0) {
        if (error)
            *error = QStringLiteral("Az ideiglenes fájl nem hozható létre. ") + fileErrorText(errno);
        return false;
    }
    const QString temp = QFile::decodeName(tempName);
    // mkstemp makes it for the owner only; a file anyone may read, as QFile makes it.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    int code = 0;
    bool ok = writeAt(fd, 0, bytes, &code) && syncFile(fd, &code);
    if (::close(fd) != 0 && ok) {
        code = errno;
        ok = false;
    }
    if (!ok || !renameFile(temp, target, &code)) {
        ::unlink(tempName.constData());
        if (error)
            *error = QStringLiteral("A fájl írása nem sikerült. ") + fileErrorText(code);
        return false;
    }
    return true;
}

bool deleteByCopy(const QString &path, const QString &tempPath, int recordLength, qint64 number,
                  QString *error)
{
    QString target = path;
    QString temp = tempPath;
    int tempFd = -1;
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        if (tempFd >= 0) {
            ::close(tempFd);
            // A temporary file left behind is harmless: the next delete
            // removes it first.
            int code = 0;
            if (!removeFile(temp, &code) && error)
                *error += QStringLiteral(" Az ideiglenes fájl (%1) megmaradt: ").arg(QDir::toNativeSeparators(temp))
                          + fileErrorText(code);
        }
        return false;
    };
    auto tempText = [&](const QString &what, int code) {
        return QStringLiteral("Az ideiglenes fájl (%1) %2. ").arg(QDir::toNativeSeparators(temp), what)
               + fileErrorText(code);
    };

    if (recordLength <= 0)
        return fail(QStringLiteral("Hibás rekordhossz (%1).").arg(recordLength));

    // A data file kept elsewhere through a link (a synced folder) is
    // replaced where it really is, so that the link stays a link.
    const QFileInfo info(path);
    if (info.isSymLink()) {
        target = info.canonicalFilePath();
        if (target.isEmpty())
            return fail(QStringLiteral("A fájl egy hivatkozás, amely nem létező fájlra mutat."));
        temp = QFileInfo(target).dir().filePath(QFileInfo(tempPath).fileName());
    }

    int code = 0;
    const int sourceFd = openRegular(target, O_RDONLY, &code);
    if (sourceFd < 0)
        return fail(QStringLiteral("A fájl nem nyitható meg. ") + fileErrorText(code));
    QFile source;
    source.open(sourceFd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    const qint64 count = source.size() / recordLength;
    if (number < 1 || number > count)
        return fail(QStringLiteral("A(z) %1. rekord nincs az 1–%2. rekord között.").arg(number).arg(count));

    // Whatever is left at the temporary name goes first: a link there could
    // lead the copy anywhere, a hard link to the file itself would empty it.
    // Removing a link removes the link, never what it points to.
    if (QDir::cleanPath(QFileInfo(temp).absoluteFilePath()) == QDir::cleanPath(QFileInfo(target).absoluteFilePath()))
        return fail(QStringLiteral("Az ideiglenes fájl maga az adatállomány."));
    const QByteArray tempName = QFile::encodeName(temp);
    struct stat st {};
    if (::lstat(tempName.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return fail(tempText(QStringLiteral("helyén mappa van"), kx::storage::NotRegularFile));
        if (::unlink(tempName.constData()) != 0 && errno != ENOENT)
            return fail(tempText(QStringLiteral("nem törölhető"), errno));
    }
    // New, and made by us alone: never through a link, never an existing file.
    tempFd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (tempFd < 0)
        return fail(tempText(QStringLiteral("nem hozható létre"), errno));
    if (::fstat(tempFd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1)
        return fail(tempText(QStringLiteral("nem önálló fájl"), S_ISREG(st.st_mode) ? kx::storage::SeveralLinks : kx::storage::NotRegularFile));

    // The records before the deleted one and those after it, each in one
    // write: a long log is copied in two system calls, not one per record.
    const QByteArray records = source.read(count * recordLength);
    if (records.size() != count * recordLength)
        return fail(QStringLiteral("A fájl nem olvasható. ") + fileErrorText(EIO));
    // A partial record at the end is not copied; the history keeps it with the deleted record.
    const QByteArray partialTail = kx::storage::undo::installed() ? source.readAll() : QByteArray();
    const qint64 cut = (number - 1) * recordLength;
    qint64 written = 0;
    for (const QByteArrayView piece : {QByteArrayView(records).first(cut), QByteArrayView(records).sliced(cut + recordLength)}) {
        if (piece.isEmpty())
            continue;
        if (!writeAt(tempFd, written, piece, &code))
            return fail(tempText(QStringLiteral("írása nem sikerült"), code));
        written += piece.size();
    }
    if (!syncFile(tempFd, &code))
        return fail(tempText(QStringLiteral("nem került ki a lemezre"), code));
    source.close();

    // POSIX rename replaces the original in one step: at any moment either
    // the old or the new file is there whole.
    // Taken back the other way round: the record goes in again at its place, then the tail at the end.
    if (kx::storage::undo::installed()) [[unlikely]] {
        QList<kx::storage::undo::Piece> dropped;
        if (!partialTail.isEmpty())
            dropped.append(kx::storage::undo::Piece{count * recordLength, 0, partialTail});
        dropped.append(kx::storage::undo::Piece{cut, 0, records.mid(cut, recordLength)});
        kx::storage::undo::beforeChange(path, std::move(dropped));
    }
    if (!renameFile(temp, target, &code)) {
        kx::storage::undo::changeNotMade(path);
        return fail(tempText(QStringLiteral("nem nevezhető át az adatállomány nevére"), code));
    }
    ::close(tempFd);

    // Make the rename itself durable. The new file is in place already, so a
    // failure here changes nothing the caller could act on.
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return true;
}

namespace {

// Writes 'bytes' into 'tempPath' made new and flushes it to disk. Whatever
// is left at the name goes first (a link is removed, never followed).
bool writeTemp(const QString &tempPath, const QByteArray &bytes, QString *error)
{
    auto fail = [&](const QString &what, int code) {
        *error = QStringLiteral("Az ideiglenes fájl (%1) %2. ").arg(tempPath, what) + fileErrorText(code);
        return false;
    };
    const QByteArray name = QFile::encodeName(tempPath);
    struct stat st {};
    if (::lstat(name.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return fail(QStringLiteral("helyén mappa van"), kx::storage::NotRegularFile);
        if (::unlink(name.constData()) != 0 && errno != ENOENT)
            return fail(QStringLiteral("nem törölhető"), errno);
    }
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return fail(QStringLiteral("nem hozható létre"), errno);
    int code = 0;
    const bool ok = (bytes.isEmpty() || writeAt(fd, 0, bytes, &code)) && syncFile(fd, &code);
    ::close(fd);
    if (!ok)
        return fail(QStringLiteral("írása nem sikerült"), code);
    return true;
}

void syncFolderOf(const QString &path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool replaceFiles(const QList<FileReplacement> &wanted, QString *error)
{
    // A data file kept elsewhere through a link is replaced where it really
    // is, with its temporary file beside it, so that the link stays a link.
    QList<FileReplacement> files = wanted;
    for (FileReplacement &f : files) {
        const QFileInfo info(f.path);
        if (!info.isSymLink())
            continue;
        const QString target = info.canonicalFilePath();
        if (target.isEmpty()) {
            if (error)
                *error = QStringLiteral("A(z) %1 egy hivatkozás, amely nem létező fájlra mutat.").arg(f.path);
            return false;
        }
        f.tempPath = QFileInfo(target).dir().filePath(QFileInfo(f.tempPath).fileName());
        f.path = target;
    }
    QString why;
    auto removeTemps = [&files] {
        int ignored = 0;
        for (const FileReplacement &f : files)
            removeFile(f.tempPath, &ignored);
    };
    auto fail = [&](const QString &what) {
        if (error)
            *error = what;
        removeTemps();
        return false;
    };

    // The former bytes, to put back should a later rename fail.
    struct Former {
        bool existed = false;
        QByteArray bytes;
    };
    QList<Former> former;
    for (const FileReplacement &f : files) {
        Former was;
        if (QFileInfo(f.path).exists() || QFileInfo(f.path).isSymLink()) {
            QFile file;
            if (!openForReading(file, f.path))
                return fail(QStringLiteral("A(z) %1 fájl nem nyitható meg.").arg(f.path));
            was.existed = true;
            was.bytes = file.readAll();
        }
        former.append(was);
    }

    for (const FileReplacement &f : files) {
        if (!writeTemp(f.tempPath, f.bytes, &why))
            return fail(why);
    }
    for (qsizetype i = 0; i < files.size(); ++i)
        kx::storage::undo::beforeReplace(files[i].path, files[i].bytes, &former[i].bytes);
    for (qsizetype i = 0; i < files.size(); ++i) {
        int code = 0;
        if (renameFile(files[i].tempPath, files[i].path, &code)) {
            syncFolderOf(files[i].path);
            continue;
        }
        QString failure = QStringLiteral("Az ideiglenes fájl (%1) nem nevezhető át a(z) %2 nevére. ")
                              .arg(files[i].tempPath, files[i].path) + fileErrorText(code);
        // Undo the renames already made, newest first.
        for (qsizetype j = i - 1; j >= 0; --j) {
            QString back;
            int backCode = 0;
            bool restored = false;
            if (former[j].existed) {
                restored = writeTemp(files[j].tempPath, former[j].bytes, &back);
                if (restored && !(restored = renameFile(files[j].tempPath, files[j].path, &backCode)))
                    back = fileErrorText(backCode);
            } else if (!(restored = removeFile(files[j].path, &backCode))) {
                back = fileErrorText(backCode);
            }
            if (!restored)
                failure += QStringLiteral(" A(z) %1 korábbi tartalma nem állítható vissza: %2").arg(files[j].path, back);
            else
                kx::storage::undo::changeNotMade(files[j].path);
        }
        for (qsizetype k = i; k < files.size(); ++k)
            kx::storage::undo::changeNotMade(files[k].path);
        return fail(failure);
    }
    return true;
}

bool replaceFiles(const QList<Replacement> &wanted, QString *error)
{
    std::vector<std::unique_ptr<QTemporaryFile>> temps;
    // A data file kept elsewhere through a link gets its new bytes where it
    // really is, so that a restore or an undo leaves the link a link.
    QList<Replacement> files = wanted;
    for (Replacement &r : files) {
        const QFileInfo info(r.path);
        if (!r.bytes || !info.isSymLink())
            continue;
        const QString target = info.canonicalFilePath();
        if (target.isEmpty()) {
            if (error)
                *error = QStringLiteral("A(z) %1 egy hivatkozás, amely nem létező fájlra mutat.").arg(r.path);
            return false;
        }
        r.path = target;
    }
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        for (auto &t : temps) {
            t->close();
            int ignored = 0;
            removeFile(t->fileName(), &ignored);
            t->setAutoRemove(false);
        }
        return false;
    };

    for (const Replacement &r : files) {
        if (!r.bytes)
            continue;
        const QFileInfo target(r.path);
        if (target.exists() && !target.isFile())
            return fail(QStringLiteral("%1: ").arg(r.path) + fileErrorText(kx::storage::NotRegularFile));
        const QString folder = target.absolutePath();
        if (!QFileInfo(folder).isDir()) {
            if (!QDir().mkpath(folder))
                return fail(QStringLiteral("A(z) %1 mappa nem hozható létre.").arg(folder));
            kx::storage::undo::folderCreated(folder);
        }
        // QTemporaryFile creates its file exclusively under a new name, so a
        // link or a leftover planted under a fixed name is never written through.
        auto temp = std::make_unique<QTemporaryFile>(QDir(folder).filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
        if (!temp->open())
            return fail(QStringLiteral("Nem hozható létre ideiglenes fájl itt: %1. %2").arg(folder, temp->errorString()));
        temps.push_back(std::move(temp));
        QTemporaryFile &file = *temps.back();
        int code = 0;
        if (!r.bytes->isEmpty() && !writeAt(file.handle(), 0, *r.bytes, &code))
            return fail(QStringLiteral("Az ideiglenes fájl (%1) írása nem sikerült. ").arg(file.fileName()) + fileErrorText(code));
        if (!syncFile(file.handle(), &code))
            return fail(QStringLiteral("Az ideiglenes fájl (%1) nem írható lemezre. ").arg(file.fileName()) + fileErrorText(code));
        // A replaced file keeps its permissions; a new one gets those of a new record file.
        file.setPermissions(target.isFile() ? QFile::permissions(r.path)
                                            : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                                  | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }

    QStringList problems;
    size_t next = 0;
    QStringList folders;
    for (const Replacement &r : files) {
        kx::storage::undo::beforeReplace(r.path, r.bytes);
        int code = 0;
        if (!r.bytes) {
            if (!removeFile(r.path, &code)) {
                kx::storage::undo::changeNotMade(r.path);
                problems << QStringLiteral("A(z) %1 nem törölhető. ").arg(r.path) + fileErrorText(code);
            }
            continue;
        }
        QTemporaryFile &temp = *temps[next++];
        temp.close();
        if (!renameFile(temp.fileName(), r.path, &code)) {
            kx::storage::undo::changeNotMade(r.path);
            problems << QStringLiteral("A(z) %1 nem nevezhető át erre: %2. ").arg(temp.fileName(), r.path) + fileErrorText(code);
            int ignored = 0;
            removeFile(temp.fileName(), &ignored);
        }
        temp.setAutoRemove(false);
        folders << QFileInfo(r.path).absolutePath();
    }
    // Make the renames durable; the files are in place already either way.
    folders.removeDuplicates();
    for (const QString &folder : folders) {
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
    if (!problems.isEmpty()) {
        if (error)
            *error = problems.join(QStringLiteral(" "));
        return false;
    }
    return true;
}

void readEachRecord(const QString &path, int recordLength, MissingFile missing,
                    const std::function<void(qint64 count)> &reserve,
                    const std::function<void(QByteArrayView)> &record)
{
    if (missing == MissingFile::Create)
        RecordFile(path, recordLength); // made empty when missing, where files may be made
    // A FIFO or a device is not read: opening one would wait, reading one might never end.
    QFile file;
    if (!openForReading(file, path))
        return;
    const qint64 n = file.size() / recordLength;
    reserve(n);
    constexpr qint64 PerPiece = 8192;
    QByteArray piece(PerPiece * recordLength, Qt::Uninitialized);
    qint64 done = 0;
    while (done < n) {
        const qint64 want = std::min(PerPiece, n - done) * recordLength;
        const qint64 got = file.read(piece.data(), want);
        if (got < recordLength)
            break;
        const QByteArrayView bytes(piece.constData(), got);
        for (qint64 at = 0; at + recordLength <= got && done < n; at += recordLength, ++done)
            record(bytes.sliced(at, recordLength));
        if (got % recordLength != 0)
            break; // the file shrank while it was read
    }
}
