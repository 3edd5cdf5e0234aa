#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include "storage/undo.h"

#include <functional>

#include <optional>
#include <utility>

namespace kx::storage {

// A file of fixed-length records, record n (from 1) at byte (n - 1) * length.
// Every change below (a record written, a delete by copy, files replaced) first
// tells the undo history (storage/undo.h) which file it is about to change.
// Opens (creating an empty file when missing) on construction, closes on
// destruction. Keep one alive only for one operation, and never across a
// message box or a modal window.
class RecordFile {
public:
    RecordFile(const QString &path, int recordLength);
    ~RecordFile();
    RecordFile(const RecordFile &) = delete;
    RecordFile &operator=(const RecordFile &) = delete;
    RecordFile(RecordFile &&) noexcept;

    // False when the file could not be opened or created (e.g. its folder is
    // missing) or is not a regular file: a FIFO, a device or a folder is
    // never read nor written, and opening one never waits.
    bool isOpen() const;
    // Why the file is not open, or why it is open for reading only: an errno
    // value or one of kx::storage::NotRegularFile etc.; 0 when it opened for writing.
    int openError() const { return m_openError; }
    const QString &path() const { return m_path; }
    int recordLength() const { return m_length; }

    // File length / record length as a real number, 0 when not open.
    double count() const;
    // The whole records only: a partial tail is never a record.
    qint64 wholeCount() const;

    // Record n's bytes; empty for n outside 1..wholeCount() (decodes as the zero record).
    QByteArray readRaw(qint64 n) const;
    // The bytes of every whole record, in one read: for passes over the whole file.
    QByteArray readAllRaw() const;
    // The bytes of the whole records first..last (from 1) that the file holds, in
    // one read: fewer than asked when the range runs past the last whole record,
    // none when it starts before record 1.
    QByteArray readRangeRaw(qint64 first, qint64 last) const;
    template <class R> R read(qint64 n) const { return R::decode(readRaw(n)); }

    // Writes record n, 1 <= n <= wholeCount() + 1 (n = wholeCount() + 1 appends).
    // Checked: false with errorString() set when the write did not fully reach the file.
    [[nodiscard]] bool writeRaw(qint64 n, const QByteArray &bytes);
    template <class R> [[nodiscard]] bool write(qint64 n, const R &record) { return writeRaw(n, record.encode()); }
    template <class R> [[nodiscard]] bool append(const R &record) { return writeRaw(wholeCount() + 1, record.encode()); }

    // For the whole program: whether a missing file is made on opening. Off
    // on a read-only data folder, where opening to look must leave no file.
    static void setCreateMissing(bool create);

    // In Hungarian, for the user: what failed and why.
    QString errorString() const { return m_error; }

private:
    void open();

    QString m_path;
    int m_length;
    mutable QFile m_file;
    QString m_error;
    int m_openError = 0;
};

// What a write of records came to: done, or the file it did not reach and
// why, in Hungarian, as kx::controls::msg::reportFailure() shows it to the user. A failed
// result is made only from the file the write went to, so the box always
// names that file.
class [[nodiscard]] WriteResult {
public:
    WriteResult() = default; // done
    static WriteResult failedOn(const RecordFile &file) { return WriteResult(file.path(), file.errorString()); }

    explicit operator bool() const { return !m_failed; }
    bool failed() const { return m_failed; }
    // The file and the reason; both empty when the write was done.
    const QString &path() const { return m_path; }
    const QString &reason() const { return m_reason; }

private:
    WriteResult(QString path, QString reason) : m_failed(true), m_path(std::move(path)), m_reason(std::move(reason)) {}

    bool m_failed = false;
    QString m_path;
    QString m_reason;
};

// Record n (from 1) written, or one appended, through a file already open:
// RecordFile::write() and append() with their reason kept in the result.
template <class R> WriteResult writeRecord(RecordFile &file, qint64 n, const R &record)
{
    return file.write(n, record) ? WriteResult() : WriteResult::failedOn(file);
}
template <class R> WriteResult appendRecord(RecordFile &file, const R &record)
{
    return file.append(record) ? WriteResult() : WriteResult::failedOn(file);
}

// Opens a record file for reading only, as RecordFile does: never waiting,
// never making a missing file, and false for what is not a regular file.
[[nodiscard]] bool openForReading(QFile &file, const QString &path);

// Writes a small file of our own (settings, an export) whole or not at all:
// into a new temporary file beside it, made by us alone, then flushed to disk
// and renamed over the old one in one step. A link at 'path' is followed, so
// it stays a link and its target gets the new bytes. On failure 'path' is as
// it was, no temporary file is left and 'error' says why, in Hungarian.
[[nodiscard]] bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// The one reader of whole files: every whole record of the file at 'path', in
// order, a partial record at the end being none. A file that cannot be opened
// or is not a regular file (a FIFO, a device, a folder) gives no records.
// A missing file gives none too; with MissingFile::Create it is made empty
// first, as opening a RecordFile makes it (the shared files of the data
// folder), with MissingFile::Leave nothing is made (a vehicle's log, whose
// folder may not exist). The file is read in large pieces, so a long log is
// never held twice, as bytes and as records, at the same time.
enum class MissingFile { Create, Leave };
void readEachRecord(const QString &path, int recordLength, MissingFile missing,
                    const std::function<void(qint64 count)> &reserve,
                    const std::function<void(QByteArrayView)> &record);
template <class R> QList<R> readAll(const QString &path, MissingFile missing = MissingFile::Create)
{
    QList<R> out;
    readEachRecord(
        path, R::Length, missing, [&out](qint64 n) { out.reserve(n); },
        [&out](QByteArrayView bytes) { out.append(R::decode(bytes)); });
    return out;
}

// Deletes record 'number' of the file by copying every other record, in order,
// into 'tempPath' made new, flushing it to disk and renaming it over the file
// in one step. The original stays whole until the rename; on failure it is
// untouched, the temporary file is removed and 'error' says what failed.
// A leftover at 'tempPath' is removed first, whatever it is (a link is
// removed, never followed); a folder there is an error. When the file is a
// symbolic link, its target is replaced, with the temporary file beside the
// target, so that the link stays a link.
// Made of the two steps below, taken one right after the other.
[[nodiscard]] bool deleteByCopy(const QString &path, const QString &tempPath, int recordLength, qint64 number,
                  QString *error = nullptr);

// A delete by copy in two steps, for a question asked between them:
// prepareDeleteByCopy() makes and flushes the new file at the temporary name
// with every check deleteByCopy() makes, and commit() renames it over the
// file. Until then the file is not touched. Dropped without a commit, it
// removes its temporary file, so that nothing is left behind.
class PreparedDelete {
public:
    PreparedDelete() = default; // nothing tried
    ~PreparedDelete();
    PreparedDelete(PreparedDelete &&other) noexcept;
    PreparedDelete &operator=(PreparedDelete &&other) noexcept;
    PreparedDelete(const PreparedDelete &) = delete;
    PreparedDelete &operator=(const PreparedDelete &) = delete;

    // The new file is made and waits for commit().
    bool ready() const { return m_tempFd >= 0; }
    // Why the new file could not be made, in Hungarian, as deleteByCopy() says it.
    const QString &error() const { return m_error; }
    // Whether the file is still the one the copy was made from: the same
    // file at the end of the same link, its description (storage/undo's
    // Identity) and every byte as they were, and the temporary file ours and
    // as it was written. When the copy failed: whether the file is still the
    // one it failed on, by its description. False when nothing was tried.
    [[nodiscard]] bool unchanged();
    // Renames the new file over the file, as deleteByCopy() ends. Only when ready().
    [[nodiscard]] bool commit(QString *error = nullptr);
    // Removes the temporary file: nothing is prepared any more.
    void discard();

private:
    friend PreparedDelete prepareDeleteByCopy(const QString &, const QString &, int, qint64);
    void release() noexcept;

    QString m_path;
    QString m_target; // the file replaced: 'path', or the end of its link
    QString m_temp;
    int m_recordLength = 0;
    qint64 m_count = 0;
    qint64 m_cut = 0;
    int m_sourceFd = -1;
    int m_tempFd = -1;
    QByteArray m_records; // every whole record as copied
    QByteArray m_tail;    // a partial record after them
    kx::storage::undo::Identity m_source;  // the file when it was read (or when the copy was tried)
    kx::storage::undo::Identity m_written; // the temporary file once flushed
    QString m_error;
};
PreparedDelete prepareDeleteByCopy(const QString &path, const QString &tempPath, int recordLength, qint64 number);

// One file's new content for replaceFiles: its bytes, or nullopt to remove
// the file. A file that has a temporary file of its own (kx::storage::files::NapiadatTemp
// and the like) names it; else a new name beside the file is taken.
struct Replacement {
    QString path;
    std::optional<QByteArray> bytes;
    QString tempPath = {};
};

// Replaces whole files together, all or nothing. Every new content is first
// written into a temporary file beside its file, made new (a leftover at a
// fixed temporary name is removed, never followed), and flushed to disk;
// only when all are written are they renamed over their files, and the files
// to be removed renamed out of the way, in order. When anything fails every
// file is left as it was: the files already renamed get their former bytes
// back, those moved away their names, no temporary file is left and 'error'
// says what failed. A file that is a link has its target replaced, so the
// link stays a link; a replaced file keeps its permissions, a new one gets
// those of a new record file. Missing folders are made first. Only regular
// files are replaced or removed (and a link leading nowhere removed).
[[nodiscard]] bool replaceFiles(const QList<Replacement> &files, QString *error = nullptr);

} // namespace kx::storage
