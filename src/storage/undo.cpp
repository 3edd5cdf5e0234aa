#include "storage/undo.h"

#include "common/clock.h"
#include "storage/recordfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace undo {

namespace detail {
History *active = nullptr;
}

namespace {

// Former bytes above this size are kept compressed: a long fuel log of
// fixed-length records shrinks to a fraction, and 50 steps of it stay small.
constexpr qsizetype PackAbove = 256 * 1024;

QByteArray contentOf(const FileState &s)
{
    return s.packed ? qUncompress(s.stored) : s.stored;
}

// A file's fingerprint: BLAKE2b is several times faster than SHA-256 here, and
// a save into a long log pays for it twice.
QByteArray fingerprint(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Blake2b_256);
}

} // namespace

FileState stateOf(const QString &path, bool keepBytes)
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
    if (keepBytes) {
        s.packed = bytes.size() > PackAbove;
        s.stored = s.packed ? qCompress(bytes, 1) : bytes;
    }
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
        c.after = stateOf(c.path, false);
        changed = changed || c.after.exists != c.before.exists || !c.after.sameContent(c.before);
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
    for (const FileChange &c : step.files) {
        const FileState now = stateOf(c.path, false);
        if (!now.sameContent(c.after))
            r.changedElsewhere.append(c.path);
    }
    if (!r.changedElsewhere.isEmpty())
        return r;

    QList<Replacement> back;
    for (const FileChange &c : step.files) {
        // An empty record file is what opening a missing one makes: both go back to missing.
        if (c.before.exists && c.before.size > 0)
            back.append(Replacement{c.path, contentOf(c.before)});
        else
            back.append(Replacement{c.path, std::nullopt});
    }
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
