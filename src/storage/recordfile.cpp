#include "storage/recordfile.h"

#include "storage/faults.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Unbuffered: a write either reaches the file or fails right there, with no
// bytes left behind in a buffer to land later at a position nobody checked.
constexpr QIODevice::OpenMode RecordMode = QIODevice::ReadWrite | QIODevice::Unbuffered;

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

QString errorText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// The file operations below all ask the fault seam first, so that tests can
// fail any one of them; in a normal run they are the plain calls.
using kx::faults::Op;
using kx::faults::Outcome;

bool writeBytes(QFile &file, QByteArrayView bytes, QString *why)
{
    switch (kx::faults::before(Op::Write)) {
    case Outcome::Proceed:
        break;
    case Outcome::Fail:
        *why = errorText(EIO);
        return false;
    case Outcome::FailAfterPart:
        file.write(bytes.data(), bytes.size() / 2);
        *why = errorText(ENOSPC);
        return false;
    }
    if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
        *why = file.errorString();
        return false;
    }
    return true;
}

// Hands the written bytes to the system, and with 'toDisk' waits until they are on the disk.
bool flushFile(QFile &file, bool toDisk, QString *why)
{
    if (kx::faults::before(Op::Flush) != Outcome::Proceed) {
        *why = errorText(EIO);
        return false;
    }
    if (!file.flush()) {
        *why = file.errorString();
        return false;
    }
    if (toDisk && ::fsync(file.handle()) != 0) {
        *why = systemError();
        return false;
    }
    return true;
}

bool renameFile(const QString &from, const QString &to, QString *why)
{
    if (kx::faults::before(Op::Rename) != Outcome::Proceed) {
        *why = errorText(EIO);
        return false;
    }
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        *why = systemError();
        return false;
    }
    return true;
}

bool removeFile(const QString &path, QString *why)
{
    if (kx::faults::before(Op::Remove) != Outcome::Proceed) {
        *why = errorText(EIO);
        return false;
    }
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT) {
        *why = systemError();
        return false;
    }
    return true;
}

} // namespace

RecordFile::RecordFile(const QString &path, int recordLength)
    : m_path(path), m_length(recordLength), m_file(path)
{
    // ReadWrite creates a missing file but never a missing folder.
    if (m_length <= 0)
        m_error = QStringLiteral("record length %1 for %2").arg(m_length).arg(m_path);
    else if (!m_file.open(RecordMode)) {
        m_error = QStringLiteral("cannot open %1: %2").arg(m_path, m_file.errorString());
        // A file the user may read but not write still shows its records;
        // writes to it then fail and are reported as such.
        if (QFileInfo::exists(m_path) && m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            m_error.clear();
    }
}

RecordFile::~RecordFile() = default;

RecordFile::RecordFile(RecordFile &&other) noexcept
    : m_path(std::move(other.m_path)), m_length(other.m_length), m_error(std::move(other.m_error))
{
    // A QFile cannot be moved: close it there and open the same file here.
    if (other.m_file.isOpen()) {
        other.m_file.close();
        m_file.setFileName(m_path);
        // A file that could only be opened for reading is reopened the same way.
        if (!m_file.open(RecordMode) && !m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            m_error = QStringLiteral("cannot reopen %1: %2").arg(m_path, m_file.errorString());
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
    if (!isOpen() || !m_file.seek(0))
        return {};
    QByteArray bytes = m_file.read(wholeCount() * m_length);
    // Whole records only, also when the file changed length meanwhile.
    bytes.truncate(bytes.size() - bytes.size() % m_length);
    return bytes;
}

bool RecordFile::writeRaw(qint64 n, const QByteArray &bytes)
{
    m_error.clear();
    if (!isOpen()) {
        m_error = QStringLiteral("%1 is not open").arg(m_path);
        return false;
    }
    if (bytes.size() != m_length) {
        m_error = QStringLiteral("a record of %1 bytes for %2, whose records are %3 bytes")
                      .arg(bytes.size())
                      .arg(m_path)
                      .arg(m_length);
        return false;
    }
    const qint64 next = wholeCount() + 1;
    if (n < 1 || n > next) {
        m_error = QStringLiteral("record %1 is outside 1..%2 of %3").arg(n).arg(next).arg(m_path);
        return false;
    }
    // Always at the record's own offset: behind a partial tail this
    // overwrites the tail instead of shifting the records after it.
    const qint64 offset = (n - 1) * m_length;
    const qint64 oldSize = m_file.size();
    // What the write replaces, so that a write that fails half-way (a full
    // disk) can be taken back: the file is then the old one, byte for byte,
    // just as the failure reported to the caller says.
    QByteArray replaced;
    if (offset < oldSize && (!m_file.seek(offset) || (replaced = m_file.read(m_length)).isEmpty())) {
        m_error = QStringLiteral("cannot read record %1 of %2: %3").arg(n).arg(m_path, m_file.errorString());
        return false;
    }
    QString why;
    if (!m_file.seek(offset))
        why = m_file.errorString();
    else if (writeBytes(m_file, bytes, &why) && flushFile(m_file, false, &why))
        return true;

    m_error = QStringLiteral("cannot write record %1 of %2: %3").arg(n).arg(m_path, why);
    const bool restored = m_file.seek(offset) && m_file.write(replaced) == replaced.size()
                          && (m_file.size() <= oldSize || m_file.resize(oldSize));
    if (!restored)
        m_error += QStringLiteral("; the record's old bytes could not be put back: %1").arg(m_file.errorString());
    return false;
}

bool deleteByCopy(const QString &path, const QString &tempPath, int recordLength, qint64 number,
                  QString *error)
{
    QFile temp(tempPath);
    bool tempOpened = false;
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        if (tempOpened) {
            temp.close();
            // A temporary file left behind is harmless: the next delete
            // writes it from empty.
            QString leftover;
            if (!removeFile(tempPath, &leftover) && error)
                *error += QStringLiteral("; %1 was left behind: %2").arg(tempPath, leftover);
        }
        return false;
    };

    if (recordLength <= 0)
        return fail(QStringLiteral("record length %1").arg(recordLength));
    // Only a regular file (or none) may be truncated and, on failure, removed.
    const QFileInfo tempInfo(tempPath);
    if (tempInfo.exists() && !tempInfo.isFile())
        return fail(QStringLiteral("the temporary path %1 is not a regular file").arg(tempPath));
    if (tempInfo.exists() && tempInfo == QFileInfo(path))
        return fail(QStringLiteral("the temporary file %1 is the file itself").arg(tempPath));

    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot open %1: %2").arg(path, source.errorString()));
    const qint64 count = source.size() / recordLength;
    if (number < 1 || number > count)
        return fail(QStringLiteral("record %1 is outside 1..%2 of %3").arg(number).arg(count).arg(path));

    // From empty: a longer leftover temporary file must not keep stale records.
    if (!temp.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return fail(QStringLiteral("cannot create %1: %2").arg(tempPath, temp.errorString()));
    tempOpened = true;

    // The records before the deleted one and those after it, each in one
    // write: a long log is copied in two system calls, not one per record.
    const QByteArray records = source.read(count * recordLength);
    if (records.size() != count * recordLength)
        return fail(QStringLiteral("cannot read %1: %2").arg(path, source.errorString()));
    const qint64 cut = (number - 1) * recordLength;
    QString why;
    for (const QByteArrayView piece : {QByteArrayView(records).first(cut), QByteArrayView(records).sliced(cut + recordLength)}) {
        if (!piece.isEmpty() && !writeBytes(temp, piece, &why))
            return fail(QStringLiteral("cannot write %1: %2").arg(tempPath, why));
    }
    if (!flushFile(temp, true, &why))
        return fail(QStringLiteral("cannot flush %1 to disk: %2").arg(tempPath, why));
    source.close();

    // POSIX rename replaces the original in one step: at any moment either
    // the old or the new file is there whole.
    if (!renameFile(tempPath, path, &why))
        return fail(QStringLiteral("cannot rename %1 to %2: %3").arg(tempPath, path, why));
    temp.close();

    // Make the rename itself durable. The new file is in place already, so a
    // failure here changes nothing the caller could act on.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return true;
}

namespace {

// Writes 'bytes' into 'tempPath' from empty and flushes it to disk.
bool writeTemp(const QString &tempPath, const QByteArray &bytes, QString *error)
{
    const QFileInfo info(tempPath);
    if (info.exists() && !info.isFile()) {
        *error = QStringLiteral("the temporary path %1 is not a regular file").arg(tempPath);
        return false;
    }
    QFile temp(tempPath);
    if (!temp.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        *error = QStringLiteral("cannot create %1: %2").arg(tempPath, temp.errorString());
        return false;
    }
    QString why;
    if ((!bytes.isEmpty() && !writeBytes(temp, bytes, &why)) || !flushFile(temp, true, &why)) {
        *error = QStringLiteral("cannot write %1: %2").arg(tempPath, why);
        return false;
    }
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

bool replaceFiles(const QList<FileReplacement> &files, QString *error)
{
    QString why;
    auto removeTemps = [&files] {
        QString ignored;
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
        QFile file(f.path);
        if (file.exists()) {
            if (!file.open(QIODevice::ReadOnly))
                return fail(QStringLiteral("cannot open %1: %2").arg(f.path, file.errorString()));
            was.existed = true;
            was.bytes = file.readAll();
        }
        former.append(was);
    }

    for (const FileReplacement &f : files) {
        if (!writeTemp(f.tempPath, f.bytes, &why))
            return fail(why);
    }
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (renameFile(files[i].tempPath, files[i].path, &why)) {
            syncFolderOf(files[i].path);
            continue;
        }
        QString failure = QStringLiteral("cannot rename %1 to %2: %3").arg(files[i].tempPath, files[i].path, why);
        // Undo the renames already made, newest first.
        for (qsizetype j = i - 1; j >= 0; --j) {
            QString back;
            const bool restored = former[j].existed
                ? writeTemp(files[j].tempPath, former[j].bytes, &back) && renameFile(files[j].tempPath, files[j].path, &back)
                : removeFile(files[j].path, &back);
            if (!restored)
                failure += QStringLiteral("; %1 could not be put back: %2").arg(files[j].path, back);
        }
        return fail(failure);
    }
    return true;
}
