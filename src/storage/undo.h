#pragma once

// What "Visszavonás" puts back. Every change the record layer makes to a file
// (a record written in place or appended, a delete by copy, a replacement of
// whole files) first tells the installed history what it is about to change:
// the bytes it overwrites or drops, and where. The history keeps those pieces,
// so that a record saved into a long log costs the history one record, and
// notes, when the step ends, the file's identity as the system reports it.
// Handlers only name the step:
//
//     kx::storage::undo::Step step(QStringLiteral("tankolás rögzítése (ABC-123)"));
//     ... writes through RecordFile, deleteByCopy, replaceFiles ...
//
// Writes made while no step is named are gathered into one step per turn of
// the event loop, so nothing escapes the history. With no history installed
// (tools, most tests) the record layer's question is one test of a null pointer.

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <QObject>

#include <memory>
#include <optional>

namespace kx::storage::undo {

// How deep the history goes: the oldest steps beyond it are forgotten.
inline constexpr int Depth = 50;

// A file as the system describes it: which file it is and when it last
// changed. Any write, rename over it or change of its permissions gives
// another description, which is how a change by another program shows.
struct Identity {
    bool exists = false; // a regular file (or a link to one) is there
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modified = 0; // ns since the epoch
    qint64 changed = 0;  // ns since the epoch: the inode's change time

    // An empty file and a missing one are the same to the program (opening a
    // missing record file makes an empty one), so they match whatever else differs.
    bool matches(const Identity &other) const;
    // The very same description, field by field, empty files not excepted.
    bool operator==(const Identity &) const = default;
};

Identity identityOf(const QString &path);
// The same of a file already open (the one that was opened, whatever is at its name since).
Identity identityOf(int fd);

// One piece of a change: from 'offset' on, the file after the change holds
// 'length' bytes where it held 'former' before (length -1: to the end of the file).
struct Piece {
    qint64 offset = 0;
    qint64 length = 0;
    QByteArray former;
};

struct FileChange {
    QString path;
    bool existed = false;  // held at least one byte before the step's first change
    QList<Piece> pieces;   // in the order they were made; undone last first
    qsizetype lastReport = 0; // how many pieces the latest report added
    Identity after;        // when the step ended, or when undo last gave the file back
    // Something else changed the file after this step and before a later step
    // of ours changed it again: undoing this step would lose that change.
    bool changedBetween = false;
};

struct StepRecord {
    QString what;
    QDateTime when;
    QList<FileChange> files;
    QStringList createdFolders; // in the order they were made
};

// Why an undo did not happen.
struct UndoResult {
    bool done = false;
    // Files changed since by something else: their identity is no longer what the step left.
    QStringList changedElsewhere;
    QString error;
};

class History {
public:
    History();
    ~History();
    History(const History &) = delete;
    History &operator=(const History &) = delete;

    // Makes this the history the record layer reports to (and the previous one no longer).
    void install();
    void uninstall();

    bool canUndo();
    int size();
    // "<what>, <when>" of the step "Visszavonás" would take back; empty when none.
    QString nextLabel();
    // Takes the last step back: every file it touched gets its former bytes,
    // atomically, and folders it made are removed when empty. Refuses, changing
    // nothing, when any of its files was changed since by something else.
    UndoResult undoLast();
    void clear();

    // For the record layer and Step (see the functions below).
    void beginStep(const QString &what, bool implicit);
    void endStep(bool implicit);
    void noteChange(const QString &path, QList<Piece> pieces);
    void noteNotMade(const QString &path);
    void noteFolderCreated(const QString &path);
    bool paused() const { return m_pause > 0; }
    void pause(int delta) { m_pause += delta; }

private:
    void closePendingImplicit();
    void finish(StepRecord step);
    // Tells the latest kept step that holds each file what the file is now.
    void handOn(const QList<FileChange> &files);
    FileChange *openFile(const QString &absPath);

    QList<StepRecord> m_steps;
    std::optional<StepRecord> m_open;
    int m_depth = 0;          // nesting of named steps
    bool m_openImplicit = false;
    int m_pause = 0;
    quint64 m_turn = 0;       // tells a scheduled close of an implicit step it is still current
    // Owns the scheduled close, so that it goes with the history.
    std::unique_ptr<QObject> m_timers = std::make_unique<QObject>();
};

// Names the step the writes during its lifetime belong to. Nested steps join the outer one.
class Step {
public:
    explicit Step(const QString &what);
    ~Step();
    Step(const Step &) = delete;
    Step &operator=(const Step &) = delete;

private:
    History *m_history;
};

// While alive, changes are not recorded: for writing backups, and for undo itself.
class Pause {
public:
    Pause();
    ~Pause();
    Pause(const Pause &) = delete;
    Pause &operator=(const Pause &) = delete;

private:
    History *m_history;
};

// The history changes are reported to now, or null.
History *installed();

namespace detail {
extern History *active;
void replacing(const QString &path, const std::optional<QByteArray> &bytes, const QByteArray *former);
void keepingAll(const QString &path);
}

// What the record layer calls just before it changes a file. 'pieces' say
// what the change overwrites or drops (none: a write of the bytes already there).
inline void beforeChange(const QString &path, QList<Piece> pieces)
{
    if (detail::active != nullptr) [[unlikely]]
        detail::active->noteChange(path, std::move(pieces));
}
// Before the file's whole content becomes 'bytes' (nullopt: the file is
// removed); the history keeps the part of the old content that differs.
// 'former', when given, is the file's content now, read already by the caller.
inline void beforeReplace(const QString &path, const std::optional<QByteArray> &bytes,
                          const QByteArray *former = nullptr)
{
    if (detail::active != nullptr) [[unlikely]]
        detail::replacing(path, bytes, former);
}
// Before a change of unknown extent: the whole old content is kept.
inline void beforeChange(const QString &path)
{
    if (detail::active != nullptr) [[unlikely]]
        detail::keepingAll(path);
}
// The change just reported did not reach the file (or was taken back whole).
inline void changeNotMade(const QString &path)
{
    if (detail::active != nullptr) [[unlikely]]
        detail::active->noteNotMade(path);
}
// After the record layer made a folder.
void folderCreated(const QString &path);

} // namespace kx::storage::undo
