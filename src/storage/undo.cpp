#include "storage/undo.h"

#include "common/clock.h"
#include "storage/recordfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <sys/stat.h>

namespace kx::storage::undo {

namespace detail {
History *active = nullptr;
}

namespace {

// The content of a file, or nothing when it is missing or not a regular file.
QByteArray contentOf(const QString &path)
{
    QFile f;
    if (!openForReading(f, path))
        return {};
    return f.readAll();
}

// What of 'before' a change to 'after' replaced: one piece between the head
// and the tail the two have in common, so that a record deleted from a long
// log, or written anew, costs one record.
Piece difference(const QByteArray &before, const QByteArray &after)
{
    const qsizetype limit = std::min(before.size(), after.size());
    const char *b = before.constData();
    const char *a = after.constData();
    qsizetype head = 0;
    while (head < limit && b[head] == a[head])
        ++head;
    qsizetype tail = 0;
    while (tail < limit - head && b[before.size() - 1 - tail] == a[after.size() - 1 - tail])
        ++tail;
    return Piece{head, after.size() - head - tail, before.mid(head, before.size() - head - tail)};
}

// Undoes the pieces on the content the step left, the last piece first.
// False when a piece lies beyond the content: the file is not what the step left.
bool takeBack(QByteArray &bytes, const QList<Piece> &pieces)
{
    for (auto it = pieces.crbegin(); it != pieces.crend(); ++it) {
        if (it->length < 0) {
            bytes = it->former;
            continue;
        }
        if (it->offset > bytes.size())
            return false;
        // A write that failed half-way and could not be taken back left
        // less than it reported; what it left goes all the same.
        bytes.replace(it->offset, std::min(it->length, bytes.size() - it->offset), it->former);
    }
    return true;
}

} // namespace

bool Identity::matches(const Identity &other) const
{
    if (size == 0 && other.size == 0)
        return true;
    return exists == other.exists && device == other.device && inode == other.inode && size == other.size
           && modified == other.modified && changed == other.changed;
}

namespace {

Identity identityFrom(const struct stat &st)
{
    Identity id;
    if (!S_ISREG(st.st_mode))
        return id;
    id.exists = true;
    id.device = quint64(st.st_dev);
    id.inode = quint64(st.st_ino);
    id.size = qint64(st.st_size);
    id.modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    id.changed = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return id;
}

} // namespace

Identity identityOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? identityFrom(st) : Identity{};
}

Identity identityOf(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? identityFrom(st) : Identity{};
}

History::History() = default;

History::~History()
{
    uninstall();
}

void History::install()
{
    detail::active = this;
}

void History::uninstall()
{
    if (detail::active == this)
        detail::active = nullptr;
}

void History::beginStep(const QString &what, bool implicit)
{
    if (!implicit) {
        closePendingImplicit();
        if (m_depth++ > 0)
            return;
    } else if (m_open) {
        return;
    }
    m_open = StepRecord{what, kx::common::now(), {}, {}};
    m_openImplicit = implicit;
    if (implicit) {
        // Whatever one handler writes belongs together: the step closes when
        // control is back in the event loop.
        const quint64 turn = ++m_turn;
        QTimer::singleShot(0, m_timers.get(), [this, turn] {
            if (detail::active == this && m_turn == turn && m_open && m_openImplicit)
                endStep(true);
        });
    }
}

void History::endStep(bool implicit)
{
    if (!implicit && (m_depth == 0 || --m_depth > 0))
        return;
    if (!m_open)
        return;
    StepRecord step = std::move(*m_open);
    m_open.reset();
    m_openImplicit = false;
    finish(std::move(step));
}

void History::closePendingImplicit()
{
    if (m_open && m_openImplicit)
        endStep(true);
}

void History::finish(StepRecord step)
{
    bool changed = !step.createdFolders.isEmpty();
    for (FileChange &c : step.files) {
        c.after = identityOf(c.path);
        changed = changed || !c.pieces.isEmpty();
    }
    // A write that failed and was taken back, or wrote what was there, is no
    // step; but the file's times moved, and the step before must know them.
    if (!changed) {
        handOn(step.files);
        return;
    }
    m_steps.append(std::move(step));
    while (m_steps.size() > Depth)
        m_steps.removeFirst();
}

void History::handOn(const QList<FileChange> &files)
{
    for (const FileChange &c : files) {
        for (auto s = m_steps.rbegin(); s != m_steps.rend(); ++s) {
            const auto f = std::find_if(s->files.begin(), s->files.end(),
                                        [&](const FileChange &e) { return e.path == c.path; });
            if (f != s->files.end()) {
                f->after = c.after;
                break;
            }
        }
    }
}

FileChange *History::openFile(const QString &absPath)
{
    for (FileChange &c : m_open->files)
        if (c.path == absPath)
            return &c;
    const Identity now = identityOf(absPath);
    // Our own last step left the file as its identity says; anything else
    // since is a change of another program, which that step's undo must not lose.
    for (auto s = m_steps.rbegin(); s != m_steps.rend(); ++s) {
        const auto f = std::find_if(s->files.begin(), s->files.end(),
                                    [&](const FileChange &e) { return e.path == absPath; });
        if (f != s->files.end()) {
            if (!f->after.matches(now))
                f->changedBetween = true;
            break;
        }
    }
    m_open->files.append(FileChange{absPath, now.exists && now.size > 0, {}, 0, {}, false});
    return &m_open->files.last();
}

void History::noteChange(const QString &path, QList<Piece> pieces)
{
    if (paused())
        return;
    if (!m_open)
        beginStep(QStringLiteral("változtatás"), true);
    FileChange *c = openFile(QFileInfo(path).absoluteFilePath());
    c->lastReport = pieces.size();
    c->pieces.append(std::move(pieces));
}

void History::noteNotMade(const QString &path)
{
    if (paused() || !m_open)
        return;
    const QString abs = QFileInfo(path).absoluteFilePath();
    for (FileChange &c : m_open->files) {
        if (c.path == abs) {
            c.pieces.resize(c.pieces.size() - c.lastReport);
            c.lastReport = 0;
            return;
        }
    }
}

void History::noteFolderCreated(const QString &path)
{
    if (paused())
        return;
    if (!m_open)
        beginStep(QStringLiteral("változtatás"), true);
    m_open->createdFolders.append(QFileInfo(path).absoluteFilePath());
}

bool History::canUndo()
{
    closePendingImplicit();
    return !m_steps.isEmpty();
}

int History::size()
{
    closePendingImplicit();
    return int(m_steps.size());
}

QString History::nextLabel()
{
    if (!canUndo())
        return QString();
    const StepRecord &s = m_steps.constLast();
    return s.what + QStringLiteral(", ") + s.when.toString(QStringLiteral("yyyy.MM.dd. HH:mm:ss"));
}

UndoResult History::undoLast()
{
    UndoResult r;
    if (!canUndo()) {
        r.error = QStringLiteral("Nincs visszavonható változtatás.");
        return r;
    }
    StepRecord step = m_steps.takeLast();
    QList<Replacement> back;
    for (const FileChange &c : step.files) {
        if (c.changedBetween || !identityOf(c.path).matches(c.after)) {
            r.changedElsewhere.append(c.path);
            continue;
        }
        // A file whose change did not happen (a rename that failed and was
        // put back) is what the step before left: nothing to write.
        if (c.pieces.isEmpty())
            continue;
        QByteArray bytes = contentOf(c.path);
        if (!takeBack(bytes, c.pieces)) {
            r.changedElsewhere.append(c.path);
            continue;
        }
        // An empty record file is what opening a missing one makes: both go back to missing.
        if (c.existed)
            back.append(Replacement{c.path, bytes});
        else
            back.append(Replacement{c.path, std::nullopt});
    }
    if (!r.changedElsewhere.isEmpty()) {
        m_steps.append(std::move(step));
        return r;
    }
    {
        Pause quiet;
        if (!replaceFiles(back, &r.error)) {
            m_steps.append(std::move(step));
            return r;
        }
    }
    // The files are now what the step before left; its undo checks them by what they are now.
    for (FileChange &c : step.files)
        c.after = identityOf(c.path);
    handOn(step.files);
    // Folders the step made go again when nothing is left in them.
    for (auto it = step.createdFolders.crbegin(); it != step.createdFolders.crend(); ++it)
        QDir().rmdir(*it);
    r.done = true;
    return r;
}

void History::clear()
{
    m_steps.clear();
    m_open.reset();
    m_depth = 0;
    m_openImplicit = false;
}

Step::Step(const QString &what) : m_history(detail::active)
{
    if (m_history)
        m_history->beginStep(what, false);
}

Step::~Step()
{
    if (m_history && detail::active == m_history)
        m_history->endStep(false);
}

Pause::Pause() : m_history(detail::active)
{
    if (m_history)
        m_history->pause(1);
}

Pause::~Pause()
{
    if (m_history && detail::active == m_history)
        m_history->pause(-1);
}

History *installed()
{
    return detail::active;
}

namespace detail {

void replacing(const QString &path, const std::optional<QByteArray> &bytes, const QByteArray *former)
{
    if (active->paused())
        return;
    const QByteArray old = former ? *former : contentOf(path);
    const bool existed = QFileInfo(path).isFile();
    QList<Piece> pieces;
    if (!bytes) {
        if (existed)
            pieces.append(Piece{0, 0, old});
    }
    else if (*bytes != old || !existed)
        pieces.append(difference(old, *bytes));
    active->noteChange(path, std::move(pieces));
}

void keepingAll(const QString &path)
{
    if (active->paused())
        return;
    active->noteChange(path, {Piece{0, -1, contentOf(path)}});
}

} // namespace detail

void folderCreated(const QString &path)
{
    if (detail::active != nullptr) [[unlikely]]
        detail::active->noteFolderCreated(path);
}

} // namespace kx::storage::undo
