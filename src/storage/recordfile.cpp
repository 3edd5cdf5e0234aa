#include "storage/recordfile.h"

#include "storage/faults.h"
#include "storage/fileerrors.h"
#include "storage/undo.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <thread>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kx::storage {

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

// Closes a file on a thread of its own; here when no thread can be started.
void closeInBackground(int fd)
{
    try {
        std::thread([fd] { ::close(fd); }).detach();
    } catch (const std::system_error &) {
        ::close(fd);
    }
}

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

PreparedDelete prepareDeleteByCopy(const QString &path, const QString &tempPath, int recordLength, qint64 number)
{
    PreparedDelete p;
    p.m_path = path;
    p.m_target = path;
    p.m_temp = tempPath;
    p.m_recordLength = recordLength;
    // What the file was when the copy was tried, for telling afterwards
    // whether a failure still stands for it.
    p.m_source = kx::storage::undo::identityOf(path);
    auto fail = [&](const QString &why) {
        p.m_error = why;
        if (p.m_tempFd >= 0) {
            ::close(std::exchange(p.m_tempFd, -1));
            // A temporary file left behind is harmless: the next delete
            // removes it first.
            int code = 0;
            if (!removeFile(p.m_temp, &code))
                p.m_error += QStringLiteral(" Az ideiglenes fájl (%1) megmaradt: ").arg(QDir::toNativeSeparators(p.m_temp))
                             + fileErrorText(code);
        }
        if (p.m_sourceFd >= 0)
            ::close(std::exchange(p.m_sourceFd, -1));
        p.m_records.clear();
        p.m_tail.clear();
        return std::move(p);
    };
    auto tempText = [&](const QString &what, int code) {
        return QStringLiteral("Az ideiglenes fájl (%1) %2. ").arg(QDir::toNativeSeparators(p.m_temp), what)
               + fileErrorText(code);
    };

    if (recordLength <= 0)
        return fail(QStringLiteral("Hibás rekordhossz (%1).").arg(recordLength));

    // A data file kept elsewhere through a link (a synced folder) is
    // replaced where it really is, so that the link stays a link.
    const QFileInfo info(path);
    if (info.isSymLink()) {
        p.m_target = info.canonicalFilePath();
        if (p.m_target.isEmpty())
            return fail(QStringLiteral("A fájl egy hivatkozás, amely nem létező fájlra mutat."));
        p.m_temp = QFileInfo(p.m_target).dir().filePath(QFileInfo(tempPath).fileName());
    }

    int code = 0;
    p.m_sourceFd = openRegular(p.m_target, O_RDONLY, &code);
    if (p.m_sourceFd < 0)
        return fail(QStringLiteral("A fájl nem nyitható meg. ") + fileErrorText(code));
    // Described before it is read: a change while it is read shows as one.
    p.m_source = kx::storage::undo::identityOf(p.m_sourceFd);
    QFile source;
    source.open(p.m_sourceFd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
    p.m_count = source.size() / recordLength;
    if (number < 1 || number > p.m_count)
        return fail(QStringLiteral("A(z) %1. rekord nincs az 1–%2. rekord között.").arg(number).arg(p.m_count));

    // Whatever is left at the temporary name goes first: a link there could
    // lead the copy anywhere, a hard link to the file itself would empty it.
    // Removing a link removes the link, never what it points to.
    if (QDir::cleanPath(QFileInfo(p.m_temp).absoluteFilePath()) == QDir::cleanPath(QFileInfo(p.m_target).absoluteFilePath()))
        return fail(QStringLiteral("Az ideiglenes fájl maga az adatállomány."));
    const QByteArray tempName = QFile::encodeName(p.m_temp);
    struct stat st {};
    if (::lstat(tempName.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return fail(tempText(QStringLiteral("helyén mappa van"), kx::storage::NotRegularFile));
        if (::unlink(tempName.constData()) != 0 && errno != ENOENT)
            return fail(tempText(QStringLiteral("nem törölhető"), errno));
    }
    // New, and made by us alone: never through a link, never an existing file.
    p.m_tempFd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (p.m_tempFd < 0)
        return fail(tempText(QStringLiteral("nem hozható létre"), errno));
    if (::fstat(p.m_tempFd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1)
        return fail(tempText(QStringLiteral("nem önálló fájl"), S_ISREG(st.st_mode) ? kx::storage::SeveralLinks : kx::storage::NotRegularFile));

    // The records before the deleted one and those after it, each in one
    // write: a long log is copied in two system calls, not one per record.
    p.m_records = source.read(p.m_count * recordLength);
    if (p.m_records.size() != p.m_count * recordLength)
        return fail(QStringLiteral("A fájl nem olvasható. ") + fileErrorText(EIO));
    // A partial record at the end is not copied; the history keeps it with the deleted record.
    p.m_tail = source.readAll();
    source.close();
    p.m_cut = (number - 1) * recordLength;
    qint64 written = 0;
    for (const QByteArrayView piece : {QByteArrayView(p.m_records).first(p.m_cut), QByteArrayView(p.m_records).sliced(p.m_cut + recordLength)}) {
        if (piece.isEmpty())
            continue;
        if (!writeAt(p.m_tempFd, written, piece, &code))
            return fail(tempText(QStringLiteral("írása nem sikerült"), code));
        written += piece.size();
    }
    if (!syncFile(p.m_tempFd, &code))
        return fail(tempText(QStringLiteral("nem került ki a lemezre"), code));
    p.m_written = kx::storage::undo::identityOf(p.m_tempFd);
    return p;
}

PreparedDelete::~PreparedDelete()
{
    discard();
}

PreparedDelete::PreparedDelete(PreparedDelete &&other) noexcept
{
    *this = std::move(other);
}

PreparedDelete &PreparedDelete::operator=(PreparedDelete &&other) noexcept
{
    if (this != &other) {
        discard();
        m_path = std::move(other.m_path);
        m_target = std::move(other.m_target);
        m_temp = std::move(other.m_temp);
        m_recordLength = other.m_recordLength;
        m_count = other.m_count;
        m_cut = other.m_cut;
        m_sourceFd = std::exchange(other.m_sourceFd, -1);
        m_tempFd = std::exchange(other.m_tempFd, -1);
        m_records = std::move(other.m_records);
        m_tail = std::move(other.m_tail);
        m_source = other.m_source;
        m_written = other.m_written;
        m_error = std::move(other.m_error);
    }
    return *this;
}

void PreparedDelete::discard()
{
    if (m_sourceFd >= 0)
        ::close(std::exchange(m_sourceFd, -1));
    if (m_tempFd >= 0) {
        ::close(std::exchange(m_tempFd, -1));
        // Nothing to tell when this fails: the next delete removes it first.
        int ignored = 0;
        removeFile(m_temp, &ignored);
    }
    m_records.clear();
    m_tail.clear();
}

bool PreparedDelete::unchanged()
{
    if (!ready())
        return !m_error.isEmpty() && m_source.exists && kx::storage::undo::identityOf(m_path) == m_source;
    // Still the same file at the end of the same link.
    const QFileInfo info(m_path);
    if ((info.isSymLink() ? info.canonicalFilePath() : m_path) != m_target)
        return false;
    int code = 0;
    const int fd = openRegular(m_target, O_RDONLY, &code);
    if (fd < 0)
        return false;
    // Kept open from here as the file read for the copy was: see commit().
    ::close(std::exchange(m_sourceFd, fd));
    // Unchanged by its description, and (as a change within the same tick of
    // the system's clock may keep the times) by every byte.
    if (kx::storage::undo::identityOf(fd) != m_source)
        return false;
    constexpr qsizetype Piece = 256 * 1024;
    QByteArray now(Piece, Qt::Uninitialized);
    const qint64 size = m_records.size() + m_tail.size();
    for (qint64 at = 0; at < size;) {
        const qsizetype want = qsizetype(std::min<qint64>(Piece, size - at));
        const ssize_t got = ::pread(fd, now.data(), size_t(want), off_t(at));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        const QByteArrayView was = at < m_records.size()
                                       ? QByteArrayView(m_records).sliced(at, std::min<qint64>(got, m_records.size() - at))
                                       : QByteArrayView(m_tail).sliced(at - m_records.size(), got);
        if (was != QByteArrayView(now.constData(), was.size()))
            return false;
        at += was.size();
    }
    char beyond = 0;
    if (::pread(fd, &beyond, 1, off_t(size)) != 0)
        return false;
    // The temporary file is still the one written, and nothing else took its name.
    struct stat st {};
    return ::lstat(QFile::encodeName(m_temp).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1
           && quint64(st.st_dev) == m_written.device && quint64(st.st_ino) == m_written.inode
           && kx::storage::undo::identityOf(m_tempFd) == m_written;
}

bool PreparedDelete::commit(QString *error)
{
    auto fail = [&](const QString &why) {
        m_error = why;
        ::close(std::exchange(m_tempFd, -1));
        int code = 0;
        if (!removeFile(m_temp, &code))
            m_error += QStringLiteral(" Az ideiglenes fájl (%1) megmaradt: ").arg(QDir::toNativeSeparators(m_temp))
                       + fileErrorText(code);
        discard();
        if (error)
            *error = m_error;
        return false;
    };
    if (!ready()) {
        if (error)
            *error = m_error;
        return false;
    }
    // POSIX rename replaces the original in one step: at any moment either
    // the old or the new file is there whole.
    // Taken back the other way round: the record goes in again at its place, then the tail at the end.
    if (kx::storage::undo::installed()) [[unlikely]] {
        QList<kx::storage::undo::Piece> dropped;
        if (!m_tail.isEmpty())
            dropped.append(kx::storage::undo::Piece{m_count * m_recordLength, 0, m_tail});
        dropped.append(kx::storage::undo::Piece{m_cut, 0, m_records.mid(m_cut, m_recordLength)});
        kx::storage::undo::beforeChange(m_path, std::move(dropped));
    }
    int code = 0;
    if (!renameFile(m_temp, m_target, &code)) {
        kx::storage::undo::changeNotMade(m_path);
        return fail(QStringLiteral("Az ideiglenes fájl (%1) %2. ").arg(QDir::toNativeSeparators(m_temp), QStringLiteral("nem nevezhető át az adatállomány nevére"))
                    + fileErrorText(code));
    }
    ::close(std::exchange(m_tempFd, -1));

    // Make the rename itself durable. The new file is in place already, so a
    // failure here changes nothing the caller could act on.
    const QByteArray folder = QFile::encodeName(QFileInfo(m_target).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    // The old file is out of the folder but still open here. The system frees
    // its blocks and cached pages when it is closed, which for a long log
    // takes about as long as writing the new one did: done beside the
    // program, not while the user waits for the list.
    if (m_sourceFd >= 0)
        closeInBackground(std::exchange(m_sourceFd, -1));
    m_records.clear();
    m_tail.clear();
    return true;
}

bool deleteByCopy(const QString &path, const QString &tempPath, int recordLength, qint64 number,
                  QString *error)
{
    PreparedDelete prepared = prepareDeleteByCopy(path, tempPath, recordLength, number);
    if (!prepared.ready()) {
        if (error)
            *error = prepared.error();
        return false;
    }
    return prepared.commit(error);
}

namespace {

// Makes the temporary file that takes a file's new bytes, beside it and new:
// at the replacement's own temporary name when it has one (whatever is left
// there goes first, a link removed, never followed), else under a name of its
// own that nothing else has. Writes the bytes, flushes them to disk and gives
// it 'mode'. 'made' names the file as soon as it exists, also on failure, so
// that the caller removes it.
bool writeTemp(const Replacement &file, const QByteArray &bytes, mode_t mode, QString *made, QString *error)
{
    auto fail = [&](const QString &name, const QString &what, int code) {
        *error = QStringLiteral("Az ideiglenes fájl (%1) %2. ").arg(name, what) + fileErrorText(code);
        return false;
    };
    int fd = -1;
    if (!file.tempPath.isEmpty()) {
        const QByteArray name = QFile::encodeName(file.tempPath);
        struct stat st {};
        if (::lstat(name.constData(), &st) == 0) {
            if (S_ISDIR(st.st_mode))
                return fail(file.tempPath, QStringLiteral("helyén mappa van"), kx::storage::NotRegularFile);
            if (::unlink(name.constData()) != 0 && errno != ENOENT)
                return fail(file.tempPath, QStringLiteral("nem törölhető"), errno);
        }
        fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return fail(file.tempPath, QStringLiteral("nem hozható létre"), errno);
        *made = file.tempPath;
    } else {
        const QFileInfo info(file.path);
        QByteArray name = QFile::encodeName(info.dir().filePath(QStringLiteral(".%1.XXXXXX").arg(info.fileName())));
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0)
            return fail(QFile::decodeName(name), QStringLiteral("nem hozható létre"), errno);
        *made = QFile::decodeName(name);
    }
    int code = 0;
    const bool ok = (bytes.isEmpty() || writeAt(fd, 0, bytes, &code)) && syncFile(fd, &code);
    ::fchmod(fd, mode);
    ::close(fd);
    if (!ok)
        return fail(*made, QStringLiteral("írása nem sikerült"), code);
    return true;
}

// A name beside 'path' that nothing else has, for a file to be removed: it is
// renamed there first, so that it can be put back whole, link or not.
QString parkingPlace(const QString &path, int *code)
{
    const QFileInfo info(path);
    QByteArray name = QFile::encodeName(info.dir().filePath(QStringLiteral(".%1.XXXXXX").arg(info.fileName())));
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        *code = errno;
        return QString();
    }
    ::close(fd);
    return QFile::decodeName(name);
}

} // namespace

bool replaceFiles(const QList<Replacement> &wanted, QString *error)
{
    auto say = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // A data file kept elsewhere through a link gets its new bytes where it
    // really is, with its temporary file beside it, so that the link stays a
    // link. A removal removes the name itself, also when it is a link.
    QList<Replacement> files = wanted;
    for (Replacement &f : files) {
        const QFileInfo info(f.path);
        if (!f.bytes || !info.isSymLink())
            continue;
        const QString target = info.canonicalFilePath();
        if (target.isEmpty())
            return say(QStringLiteral("A(z) %1 egy hivatkozás, amely nem létező fájlra mutat.").arg(f.path));
        if (!f.tempPath.isEmpty())
            f.tempPath = QFileInfo(target).dir().filePath(QFileInfo(f.tempPath).fileName());
        f.path = target;
    }

    // What each file is now: put back should a later step fail, and told to
    // the undo history. Only regular files are replaced; nothing is changed
    // before every file has been looked at.
    struct Former {
        bool existed = false;
        QByteArray bytes;
        mode_t mode = 0;
    };
    QList<Former> former;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    for (const Replacement &f : files) {
        if (!f.tempPath.isEmpty()
            && QDir::cleanPath(QFileInfo(f.tempPath).absoluteFilePath()) == QDir::cleanPath(QFileInfo(f.path).absoluteFilePath()))
            return say(QStringLiteral("Az ideiglenes fájl maga az adatállomány: %1").arg(f.path));
        Former was;
        was.mode = 0666 & ~mask; // as a new record file is made
        const QByteArray name = QFile::encodeName(f.path);
        struct stat link {};
        if (::lstat(name.constData(), &link) == 0) {
            was.existed = true;
            struct stat st {};
            const bool reachable = ::stat(name.constData(), &st) == 0;
            const bool regular = reachable && S_ISREG(st.st_mode);
            // A removal may take a link that leads nowhere; anything else is a regular file.
            if (!regular && (f.bytes || reachable))
                return say(QStringLiteral("%1: ").arg(f.path) + fileErrorText(kx::storage::NotRegularFile));
            if (regular) {
                QFile file;
                if (!openForReading(file, f.path))
                    return say(QStringLiteral("A(z) %1 fájl nem nyitható meg.").arg(f.path));
                was.bytes = file.readAll();
                was.mode = st.st_mode & 07777;
            }
        }
        former.append(was);
    }

    for (const Replacement &f : files) {
        if (!f.bytes)
            continue;
        const QString folder = QFileInfo(f.path).absolutePath();
        if (QFileInfo(folder).isDir())
            continue;
        if (!QDir().mkpath(folder))
            return say(QStringLiteral("A(z) %1 mappa nem hozható létre.").arg(folder));
        kx::storage::undo::folderCreated(folder);
    }

    QStringList temps(files.size());
    QStringList parked(files.size());
    auto removeTemps = [&temps] {
        for (QString &t : temps) {
            int ignored = 0;
            if (!t.isEmpty())
                removeFile(t, &ignored);
            t.clear();
        }
    };
    for (qsizetype i = 0; i < files.size(); ++i) {
        QString why;
        if (files[i].bytes && !writeTemp(files[i], *files[i].bytes, former[i].mode, &temps[i], &why)) {
            removeTemps();
            return say(why);
        }
    }

    for (qsizetype i = 0; i < files.size(); ++i)
        kx::storage::undo::beforeReplace(files[i].path, files[i].bytes, &former[i].bytes);
    QStringList folders;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const Replacement &f = files[i];
        int code = 0;
        QString failure;
        if (f.bytes) {
            if (renameFile(temps[i], f.path, &code)) {
                temps[i].clear();
                folders << QFileInfo(f.path).absolutePath();
                continue;
            }
            failure = QStringLiteral("Az ideiglenes fájl (%1) nem nevezhető át a(z) %2 nevére. ").arg(temps[i], f.path)
                      + fileErrorText(code);
        } else if (!former[i].existed) {
            continue;
        } else {
            parked[i] = parkingPlace(f.path, &code);
            if (!parked[i].isEmpty() && renameFile(f.path, parked[i], &code))
                continue;
            if (!parked[i].isEmpty())
                ::unlink(QFile::encodeName(parked[i]).constData());
            parked[i].clear();
            failure = QStringLiteral("A(z) %1 nem törölhető. ").arg(f.path) + fileErrorText(code);
        }
        // Undo what was done already, newest first.
        for (qsizetype j = i - 1; j >= 0; --j) {
            const Replacement &back = files[j];
            QString why;
            int backCode = 0;
            bool restored = true;
            if (!back.bytes) {
                if (!parked[j].isEmpty() && !(restored = renameFile(parked[j], back.path, &backCode)))
                    why = fileErrorText(backCode);
                else
                    parked[j].clear();
            } else if (former[j].existed) {
                restored = writeTemp(back, former[j].bytes, former[j].mode, &temps[j], &why);
                if (restored && !(restored = renameFile(temps[j], back.path, &backCode)))
                    why = fileErrorText(backCode);
                else if (restored)
                    temps[j].clear();
            } else if (!(restored = removeFile(back.path, &backCode))) {
                why = fileErrorText(backCode);
            }
            if (restored)
                kx::storage::undo::changeNotMade(back.path);
            else
                failure += QStringLiteral(" A(z) %1 korábbi tartalma nem állítható vissza: %2").arg(back.path, why);
        }
        for (qsizetype k = i; k < files.size(); ++k)
            kx::storage::undo::changeNotMade(files[k].path);
        removeTemps();
        return say(failure);
    }

    // Every name is what it is to be: the files removed go for good (one
    // left behind under its hidden name no longer stands for anything).
    for (qsizetype i = 0; i < files.size(); ++i) {
        int ignored = 0;
        if (!parked[i].isEmpty()) {
            removeFile(parked[i], &ignored);
            folders << QFileInfo(parked[i]).absolutePath();
        }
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

} // namespace kx::storage
