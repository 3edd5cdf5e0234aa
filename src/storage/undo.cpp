#include "storage/undo.h"

#include "common/clock.h"
#include "storage/recordfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>

namespace undo {

namespace detail {
History *active = nullptr;
}

namespace {

// Keeps of the former bytes only what differs from what the step left: a
// record appended or written in place, or one deleted by copy, leaves a few
// hundred bytes to keep of a log of megabytes.
void keepDifference(FileState &before, const QByteArray &after)
{
    const qsizetype limit = std::min(before.stored.size(), after.size());
    const char *b = before.stored.constData();
    const char *a = after.constData();
    qsizetype head = 0;
    while (head < limit && b[head] == a[head])
        ++head;
    qsizetype tail = 0;
    while (tail < limit - head && b[before.stored.size() - 1 - tail] == a[after.size() - 1 - tail])
        ++tail;
    before.stored = before.stored.mid(head, before.stored.size() - head - tail);
    before.head = head;
    before.tail = tail;
}

QByteArray formerBytes(const FileState &before, const QByteArray &now)
{
    return now.left(before.head) + before.stored + now.right(before.tail);
}

// A file's fingerprint: two seeded 64-bit hashes of its bytes. It only has
// to tell whether a file was changed by something else since the program
// wrote it, and a save into a long log computes it twice, so it must be fast.
QByteArray fingerprint(const QByteArray &bytes)
{
    const quint64 parts[2] = {quint64(qHash(QByteArrayView(bytes), 0x6b6f7264)),
                              quint64(qHash(QByteArrayView(bytes), 0x61787564))};
    return QByteArray(reinterpret_cast<const char *>(parts), sizeof parts);
}

} // namespace

FileState stateOf(const QString &path, bool keepBytes, QByteArray *content)
{
    FileState s;
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
        s.hash = fingerprint(QByteArray());
        return s;
    }
    const QByteArray bytes = f.readAll();
    s.exists = true;
    s.size = bytes.size();
    s.hash = fingerprint(bytes);
    if (keepBytes)
        s.stored = bytes;
    if (content)
        *content = bytes;
    return s;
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
    m_open = StepRecord{what, kx::now(), {}, {}};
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
    bool changed = false;
    for (FileChange &c : step.files) {
        QByteArray now;
        c.after = stateOf(c.path, false, &now);
        changed = changed || c.after.exists != c.before.exists || !c.after.sameContent(c.before);
        keepDifference(c.before, now);
    }
    // A write that failed and was taken back, or wrote what was there, is no step.
    if (!changed && step.createdFolders.isEmpty())
        return;
    m_steps.append(std::move(step));
    while (m_steps.size() > Depth)
        m_steps.removeFirst();
}

void History::noteChange(const QString &path)
{
    if (paused())
        return;
    if (!m_open)
        beginStep(QStringLiteral("változtatás"), true);
    const QString abs = QFileInfo(path).absoluteFilePath();
    for (const FileChange &c : m_open->files)
        if (c.path == abs)
            return;
    m_open->files.append(FileChange{abs, stateOf(abs, true), {}});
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
    const StepRecord &step = m_steps.constLast();
    QList<Replacement> back;
    for (const FileChange &c : step.files) {
        QByteArray bytes;
        const FileState now = stateOf(c.path, false, &bytes);
        if (!now.sameContent(c.after)) {
            r.changedElsewhere.append(c.path);
            continue;
        }
        // An empty record file is what opening a missing one makes: both go back to missing.
        if (c.before.exists && c.before.size > 0)
            back.append(Replacement{c.path, formerBytes(c.before, bytes)});
        else
            back.append(Replacement{c.path, std::nullopt});
    }
    if (!r.changedElsewhere.isEmpty())
        return r;
    {
        Pause quiet;
        if (!replaceFiles(back, &r.error))
            return r;
    }
    // Folders the step made go again when nothing is left in them.
    for (auto it = step.createdFolders.crbegin(); it != step.createdFolders.crend(); ++it)
        QDir().rmdir(*it);
    m_steps.removeLast();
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

void beforeChange(const QString &path)
{
    if (detail::active != nullptr) [[unlikely]]
        detail::active->noteChange(path);
}

void folderCreated(const QString &path)
{
    if (detail::active != nullptr) [[unlikely]]
        detail::active->noteFolderCreated(path);
}

} // namespace undo
