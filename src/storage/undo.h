#pragma once

// What "Visszavonás" puts back. Every change the record layer makes to a file
// (a record written in place or appended, a delete by copy, a replacement of
// whole files) first tells the installed history the file's path; the history
// keeps the file's bytes from before the first change of the current step and,
// when the step ends, what the step left. Handlers only name the step:
//
//     undo::Step step(QStringLiteral("tankolás rögzítése (ABC-123)"));
//     ... writes through RecordFile, deleteByCopy, replaceFiles ...
//
// Writes made while no step is named are gathered into one step per turn of
// the event loop, so nothing escapes the history. With no history installed
// (tools, most tests) the record layer's question is one test of a null pointer.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <QObject>

#include <memory>
#include <optional>

namespace undo {

// How deep the history goes: the oldest steps beyond it are forgotten.
inline constexpr int Depth = 50;

// A file as a step found or left it: missing, or its bytes.
struct FileState {
    bool exists = false;
    qint64 size = 0;
    QByteArray hash;    // of the bytes; an empty file and a missing one compare equal
    // The former state's bytes: all of them while its step is open; once it
    // ends, only those that differ from what the step left, between a
    // common head of 'head' bytes and a common tail of 'tail' bytes. Undo
    // rebuilds the rest from the file, which it checks is what the step left.
    QByteArray stored;
    qint64 head = 0;
    qint64 tail = 0;

    bool sameContent(const FileState &other) const { return size == other.size && hash == other.hash; }
};

struct FileChange {
    QString path;
    FileState before;
    FileState after;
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
    // Files whose bytes differ from what the step left: changed by something else.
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
    void noteChange(const QString &path);
    void noteFolderCreated(const QString &path);
    bool paused() const { return m_pause > 0; }
    void pause(int delta) { m_pause += delta; }

private:
    void closePendingImplicit();
    void finish(StepRecord step);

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

// What the record layer calls before it changes a file, and after it made a folder.
void beforeChange(const QString &path);
void folderCreated(const QString &path);

// The state of a file now (bytes kept only when 'keepBytes'); 'bytes', when
// given, receives the file's bytes.
FileState stateOf(const QString &path, bool keepBytes, QByteArray *bytes = nullptr);

namespace detail {
extern History *active;
}

} // namespace undo
