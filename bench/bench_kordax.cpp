// Benchmarks on generated logs of 1 000, 10 000 and 30 000 entries. Each
// operation is one function below, registered for every log size; every
// result is the median of several repetitions, and the table at the end
// gives each median as a multiple of the floor (the least any reader of the
// whole log can do) and of the baseline (reading the whole log through the
// program's record types) of the same size, measured in the same run.
//
//   kordax_bench [benchmark flags] [--reps=N] [--sizes=1000,10000,30000]
//   kordax_bench --floor-once=LOG   (one floor read in this new process; prints its ns)
//
// Needs a display (scripts/bench runs it under xvfb-run).

#include "loggen.h"
#include "app/translation.h"
#include "support/xwindows.h"

#include "backup/backup.h"
#include "charts/chartpanel.h"
#include "common/clock.h"
#include "common/locale.h"
#include "common/numbers.h"
#include "controls/messages.h"
#include "costs/costs.h"
#include "controls/reportlist.h"
#include "main/frmKordax.h"
#include "main/fuellog.h"
#include "charts/chartcontrol.h"
#include "print/listlayout.h"
#include "print/listprinter.h"
#include "print/printrows.h"
#include "storage/recordfile.h"
#include "storage/records.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <QPrinter>
#include <QScrollBar>
#include <QStringDecoder>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>
#include <map>
#include <memory>

using namespace kx::storage;

namespace {

// ---- The generated logs, made once per size and kept for the whole run.

struct Log {
    int n = 0;
    kx::bench::GeneratedFolder folder;
};

const Log &logOf(int n)
{
    static QTemporaryDir dir;
    static std::map<int, Log> made;
    auto it = made.find(n);
    if (it == made.end()) {
        kx::bench::LogPlan plan;
        plan.entries = n;
        Log log{n, {}};
        QString error;
        if (!kx::bench::generateDataFolder(dir.filePath(QString::number(n)), plan, &log.folder, &error))
            qFatal("cannot generate the %d-entry log: %s", n, qPrintable(error));
        it = made.emplace(n, log).first;
    }
    return it->second;
}

// Closes any message box or modal window that an operation opens, so that a
// benchmark never waits for a person; the run is then reported as failed.
class ModalGuard {
public:
    ModalGuard()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget *m = QApplication::activeModalWidget()) {
                m_title = m->windowTitle();
                m->close();
            }
        });
        m_timer.start(50);
    }
    // Empty when no modal window was seen.
    const QString &seen() const { return m_title; }

private:
    QTimer m_timer;
    QString m_title;
};

// ---- The floor: the log read and decoded with nothing of the program's own.

// One entry, every field decoded: dates as doubles, currency as 64-bit
// ten-thousandths, the two texts as places in one shared UTF-8 buffer.
struct FloorEntry {
    double day;
    qint64 litres, price, consumption;
    qint32 km, cost, partCost, noteCost;
    quint32 partAt, noteAt;
    quint8 partLength, noteLength;
    quint8 flags; // full tank, oil, filter, plugs
};

struct FloorLog {
    std::vector<FloorEntry> entries;
    std::vector<char> texts;
};

// Each byte of code page 1250 as UTF-8, made once from Qt's converter.
struct Utf8Of {
    char bytes[256][4];
    quint8 length[256];
    Utf8Of()
    {
        QStringDecoder decoder("windows-1250", QStringConverter::Flag::Stateless);
        for (int b = 0; b < 256; ++b) {
            const QByteArray utf8 = QString(decoder.decode(QByteArray(1, char(b)))).toUtf8();
            length[b] = quint8(utf8.size());
            std::memcpy(bytes[b], utf8.constData(), size_t(utf8.size()));
        }
    }
};

template <class T> T at(const char *p)
{
    T v;
    std::memcpy(&v, p, sizeof v); // the files are little-endian, as this machine is
    return v;
}

// A text field without its trailing spaces, appended to the buffer.
void floorText(const char *p, int width, const Utf8Of &utf8, FloorLog &out, quint32 &where, quint8 &length)
{
    int n = width;
    while (n > 0 && p[n - 1] == ' ')
        --n;
    where = quint32(out.texts.size());
    const size_t start = out.texts.size();
    for (int i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(p[i]);
        out.texts.insert(out.texts.end(), utf8.bytes[b], utf8.bytes[b] + utf8.length[b]);
    }
    length = quint8(std::min<size_t>(255, out.texts.size() - start));
}

FloorLog floorRead(const char *path)
{
    static const Utf8Of utf8;
    FloorLog out;
    std::FILE *f = std::fopen(path, "rb");
    if (!f)
        return out;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    std::vector<char> bytes(size_t(std::max(0L, size)));
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    constexpr int L = 156;
    const size_t n = got / L;
    out.entries.resize(n);
    out.texts.reserve(n * 8);
    for (size_t i = 0; i < n; ++i) {
        const char *p = bytes.data() + i * L;
        FloorEntry &e = out.entries[i];
        e.km = at<qint32>(p);
        e.day = at<double>(p + 4);
        e.flags = quint8((at<qint16>(p + 12) != 0) | (at<qint16>(p + 38) != 0) << 1 | (at<qint16>(p + 40) != 0) << 2
                         | (at<qint16>(p + 42) != 0) << 3);
        e.litres = at<qint64>(p + 14);
        e.cost = at<qint32>(p + 22);
        e.partCost = at<qint32>(p + 26);
        e.price = at<qint64>(p + 30);
        floorText(p + 44, 50, utf8, out, e.partAt, e.partLength);
        e.noteCost = at<qint32>(p + 94);
        floorText(p + 98, 50, utf8, out, e.noteAt, e.noteLength);
        e.consumption = at<qint64>(p + 148);
    }
    return out;
}

void floorBench(benchmark::State &state, const Log &log)
{
    const QByteArray path = QFile::encodeName(log.folder.logPath);
    for (auto _ : state) {
        const FloorLog read = floorRead(path.constData());
        if (read.entries.size() != size_t(log.n))
            state.SkipWithError("the log did not read whole");
        benchmark::DoNotOptimize(read.entries.data());
    }
}

// The floor run once in a new process: what a first read costs, with nothing warmed up.
void floorFirstPass(benchmark::State &state, const Log &log)
{
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--floor-once=") + log.folder.logPath});
        if (!child.waitForFinished(30000) || child.exitCode() != 0)
            return state.SkipWithError("the floor process failed");
        const qint64 ns = QString::fromLatin1(child.readAllStandardOutput()).trimmed().toLongLong();
        state.SetIterationTime(double(ns) / 1e9);
    }
}

int floorOnce(const QString &path)
{
    QElapsedTimer clock;
    clock.start();
    const FloorLog read = floorRead(QFile::encodeName(path).constData());
    const qint64 ns = clock.nsecsElapsed();
    benchmark::DoNotOptimize(read.entries.data());
    std::printf("%lld\n", static_cast<long long>(ns));
    return read.entries.empty() ? 1 : 0;
}

// ---- The operations.

// Reading and decoding the whole log: what every reader of it pays at least.
void baseline(benchmark::State &state, const Log &log)
{
    for (auto _ : state) {
        const QList<NapiadatRekord> records = readAll<NapiadatRekord>(log.folder.logPath);
        if (records.size() != log.n)
            state.SkipWithError("the log did not read whole");
        benchmark::DoNotOptimize(records.constData());
    }
}

// Delete by copy of entry 1, the costliest delete: every other record moves.
void deleteFirstByCopy(benchmark::State &state, const Log &log)
{
    QTemporaryDir scratch;
    const QString path = scratch.filePath(kx::storage::files::Napiadat);
    const QString temp = scratch.filePath(kx::storage::files::NapiadatTemp);
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        if (!QFile::copy(log.folder.logPath, path))
            state.SkipWithError("cannot copy the log");
        state.ResumeTiming();
        QString error;
        if (!deleteByCopy(path, temp, NapiadatRekord::Length, 1, &error))
            state.SkipWithError(qPrintable(error));
    }
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A started and shown main window on a log's folder, or on a copy of it for
// the operations that write. The five-second check is stopped so that its
// ticks do not land in other measurements.
struct Started {
    QTemporaryDir scratch;
    QString root;
    QString logPath;
    std::unique_ptr<frmKordax> window;

    Started(const Log &log, bool copy)
        : root(log.folder.root), logPath(log.folder.logPath)
    {
        if (copy) {
            root = scratch.path();
            const QDir from(log.folder.root);
            for (const QString &name : from.entryList(QDir::Files))
                QFile::copy(from.filePath(name), QDir(root).filePath(name));
            for (const QString &sub : from.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                QDir(root).mkdir(sub);
                for (const QString &name : QDir(from.filePath(sub)).entryList(QDir::Files))
                    QFile::copy(from.filePath(sub + u'/' + name), QDir(root).filePath(sub + u'/' + name));
            }
            logPath = *DataFolder(root).vehicleFile(log.folder.plate, kx::storage::files::Napiadat);
        }
        window = std::make_unique<frmKordax>(DataFolder(root));
        window->Form_Load();
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            window.reset();
        else
            window->Timer1->stop();
    }
    QString file(const QString &name) const { return DataFolder(root).file(name); }
};

// Clicks Yes in the next question box as soon as it is up, and notes the
// moment: what follows the answer is what the user waits for.
class YesAnswerer {
public:
    YesAnswerer()
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->button(QMessageBox::Yes))
                return;
            m_timer.stop();
            m_clock->start();
            box->button(QMessageBox::Yes)->click();
        });
    }
    void arm(QElapsedTimer *clock)
    {
        m_clock = clock;
        m_clock->invalidate();
        m_timer.start();
    }
    bool answered() const { return m_clock->isValid(); }

private:
    QTimer m_timer;
    QElapsedTimer *m_clock = nullptr;
};

// The whole log read into ListView1 with the summary boxes, and drawn.
void readIntoList(benchmark::State &state, const Log &log)
{
    ModalGuard guard;
    Started s(log, false);
    if (!s.window)
        return state.SkipWithError("the main window was not shown");
    s.window->SzuroMod = 0;
    for (auto _ : state) {
        s.window->beolvas();
        QApplication::processEvents();
    }
    if (s.window->ListView1->rowCount() != log.n)
        state.SkipWithError("the list does not show the whole log");
    if (!guard.seen().isEmpty())
        state.SkipWithError(qPrintable(QStringLiteral("a modal window opened: ") + guard.seen()));
}

// What beolvas works out before it fills the list: the rows' texts of the
// whole log and the summary, without widgets. Set beside beolvas it shows
// how much of the list read is the list widget itself.
void listRowsOnly(benchmark::State &state, const Log &log)
{
    for (auto _ : state) {
        const QList<NapiadatRekord> records = kx::main::fuellog::readLog(log.folder.logPath);
        const QList<kx::main::fuellog::Row> rows = kx::main::fuellog::listRows(records, kx::main::fuellog::Filter::All, kx::common::today());
        const kx::main::fuellog::Summary summary = kx::main::fuellog::summarize(rows, records);
        if (rows.size() != log.n)
            state.SkipWithError("not every entry became a row");
        benchmark::DoNotOptimize(summary);
    }
}

// What "Költségek" works out before its window opens: every year and month
// of the log with the service log beside them.
void costReport(benchmark::State &state, const Log &log)
{
    for (auto _ : state) {
        const kx::costs::Report report = kx::costs::build(kx::main::fuellog::readLog(log.folder.logPath),
                                                  readAll<SzervizRekord>(DataFolder(log.folder.root).file(kx::storage::files::Szerviz)),
                                                  log.folder.plate);
        if (report.years.isEmpty())
            state.SkipWithError("no year in the report");
        benchmark::DoNotOptimize(report.total);
    }
}

// A click on the newest entry: its statistics and the entry fields filled.
void newestEntryStatistics(benchmark::State &state, const Log &log)
{
    ModalGuard guard;
    Started s(log, false);
    if (!s.window)
        return state.SkipWithError("the main window was not shown");
    for (auto _ : state) {
        s.window->ListView1_ItemClick(1);
        QApplication::processEvents();
    }
    if (s.window->KijeloltRekord != log.n)
        state.SkipWithError("the first row is not the newest entry");
    if (!guard.seen().isEmpty())
        state.SkipWithError(qPrintable(QStringLiteral("a modal window opened: ") + guard.seen()));
}

// "&Rögzítés" of a full tank from the moment the question is answered: the
// consumption walk, the append, the tyre step and the list read again.
void saveEntry(benchmark::State &state, const Log &log)
{
    Started s(log, true);
    if (!s.window)
        return state.SkipWithError("the main window was not shown");
    frmKordax &w = *s.window;
    const QByteArray tyres = fileBytes(s.file(kx::storage::files::Gumik));
    const qint64 length = QFileInfo(s.logPath).size();
    YesAnswerer yes;
    for (auto _ : state) {
        w.txKmOra->setText(QString::number(log.folder.lastKm + 480));
        w.txTankoltLiter->setText(QStringLiteral("41,25"));
        w.txTankoltKtg->setText(QStringLiteral("24750"));
        w.ChkTeletank->setChecked(true);
        QElapsedTimer clock;
        yes.arm(&clock);
        w.cmd_rogzit_Click();
        if (!yes.answered() || QFileInfo(s.logPath).size() != length + NapiadatRekord::Length)
            return state.SkipWithError("the entry was not saved");
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        QFile::resize(s.logPath, length);
        writeBytes(s.file(kx::storage::files::Gumik), tyres);
        // The window shows the log as it is again, as before the first save.
        w.beolvas();
    }
}

// "&Törlés" of entry 1 from the moment the question is answered: the delete
// by copy and the list read again.
void deleteFirstEntry(benchmark::State &state, const Log &log)
{
    Started s(log, true);
    if (!s.window)
        return state.SkipWithError("the main window was not shown");
    frmKordax &w = *s.window;
    const QByteArray original = fileBytes(s.logPath);
    YesAnswerer yes;
    for (auto _ : state) {
        w.KijeloltRekord = 1;
        QElapsedTimer clock;
        yes.arm(&clock);
        w.cmd_del_Click();
        if (!yes.answered() || QFileInfo(s.logPath).size() != original.size() - NapiadatRekord::Length)
            return state.SkipWithError("the entry was not deleted");
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        writeBytes(s.logPath, original);
        w.beolvas();
    }
}

// One chart series loaded into the shown chart control and drawn.
template <void (ChartPanel::*Series)()> void chartSeries(benchmark::State &state, const Log &log)
{
    ModalGuard guard;
    Started s(log, false);
    if (!s.window)
        return state.SkipWithError("the main window was not shown");
    // The chart panel shown as its button shows it, without the chooser.
    s.window->FrmGrafikon->show();
    s.window->FrmGrafikon->raise();
    QApplication::processEvents();
    for (auto _ : state) {
        ((*s.window->FrmGrafikon).*Series)();
        QApplication::processEvents();
    }
    if (!guard.seen().isEmpty())
        state.SkipWithError(qPrintable(QStringLiteral("a modal window opened: ") + guard.seen()));
}

// The printout of the whole list laid out, as the menu entry lays it out:
// the rows with their records, the division into pages, and the texts and
// rules of every page made one page after another, as drawing asks for them
// (each handed over and let go, as drawing takes them). Nothing is drawn.
class CountingSink : public kx::print::PageSink {
public:
    qsizetype texts = 0;
    void line(const kx::print::Line &line) override { benchmark::DoNotOptimize(&line); }
    void text(double, double, double, bool, const QString &text, double) override
    {
        ++texts;
        benchmark::DoNotOptimize(text.constData());
    }
};

void printLayout(benchmark::State &state, const Log &log)
{
    ModalGuard guard;
    Started s(log, false);
    if (!s.window)
        return state.SkipWithError("the main window was not shown");
    for (auto _ : state) {
        const kx::print::ListLayout layout(s.window->printedRows(s.logPath), QStringLiteral("ABC-123"), 3.6);
        CountingSink sink;
        for (int i = 0; i < layout.pageCount(); ++i)
            layout.visit(i, sink);
        if (layout.pageCount() < log.n / kx::print::RowsPerPage || sink.texts < qsizetype(log.n) * 8)
            state.SkipWithError("the pages do not hold the whole list");
    }
}

// The printout of the whole list into a PDF file, as "Ny&omtatás" makes it
// when there is no printer: the rows, the pages laid out and drawn.
void printPdf(benchmark::State &state, const Log &log)
{
    ModalGuard guard;
    Started s(log, false);
    if (!s.window)
        return state.SkipWithError("the main window was not shown");
    QTemporaryDir out;
    for (auto _ : state) {
        const QString pdf = out.filePath(QStringLiteral("lista.pdf"));
        std::unique_ptr<QPrinter> printer = kx::print::pdfPrinter(pdf);
        kx::print::setUpPrinter(*printer);
        const QFont font = kx::print::printFont();
        const kx::print::ListLayout layout(s.window->printedRows(s.logPath), QStringLiteral("ABC-123"),
                                           kx::print::lineHeight(font, *printer), kx::print::printableHeight(*printer));
        if (!kx::print::drawPages(*printer, layout, font))
            state.SkipWithError("the PDF was not written");
        printer.reset();
        if (QFileInfo(pdf).size() == 0)
            state.SkipWithError("the PDF is empty");
    }
}

// The consumption chart of the whole log (the scroll bar at its left end), of
// the type picked at 'typeIndex' of the type box, loaded and painted.
template <int typeIndex> void chartFullLog(benchmark::State &state, const Log &log)
{
    ModalGuard guard;
    Started s(log, false);
    if (!s.window)
        return state.SkipWithError("the main window was not shown");
    frmKordax &w = *s.window;
    w.FrmGrafikon->show();
    w.FrmGrafikon->raise();
    w.FrmGrafikon->Combo2->setCurrentIndex(typeIndex);
    w.FrmGrafikon->Combo2_Click(typeIndex);
    w.FrmGrafikon->chkGrafikon->setChecked(false);
    QApplication::processEvents();
    for (auto _ : state) {
        w.FrmGrafikon->HScroll1->setValue(1);
        w.FrmGrafikon->HScroll1_Change();
        w.FrmGrafikon->MSChart1->Refresh();
        w.repaint();
        QApplication::processEvents();
    }
    if (w.FrmGrafikon->MSChart1->RowCount() < log.n / 2)
        state.SkipWithError("the chart does not show the whole log");
    if (!guard.seen().isEmpty())
        state.SkipWithError(qPrintable(QStringLiteral("a modal window opened: ") + guard.seen()));
}

// One tick of the five-second km check on a started main window (the
// generated warnings are not due, so no alarm opens).
void kmCheckTick(benchmark::State &state, const Log &log)
{
    ModalGuard guard;
    frmKordax window{DataFolder(log.folder.root)};
    window.Form_Load();
    if (window.currentPlate() != log.folder.plate || !window.Check1->isChecked()) {
        state.SkipWithError("the main window did not start on the generated vehicle with the check on");
        return;
    }
    for (auto _ : state) {
        window.Timer1_Timer();
        if (!window.Timer1->isActive())
            state.SkipWithError("the check switched itself off");
    }
    if (!guard.seen().isEmpty())
        state.SkipWithError(qPrintable(QStringLiteral("a modal window opened: ") + guard.seen()));
}

// The main window made, started up and shown, in this process.
void windowStartup(benchmark::State &state, const Log &log)
{
    ModalGuard guard;
    for (auto _ : state) {
        frmKordax window{DataFolder(log.folder.root)};
        window.Form_Load();
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            state.SkipWithError("the main window was not shown");
        QApplication::processEvents();
    }
    if (!guard.seen().isEmpty())
        state.SkipWithError(qPrintable(QStringLiteral("a modal window opened: ") + guard.seen()));
}

// The real program started on 'root' until its main window is mapped,
// and its peak memory from /usr/bin/time -v once it shows the window.
void startProgram(benchmark::State &state, const QString &root)
{
    XWindows display;
    if (!display.isConnected()) {
        state.SkipWithError("no X display");
        return;
    }
    const QString title = frmKordax::titleText({}).trimmed();
    double peakKb = 0;
    for (auto _ : state) {
        QProcess time;
        time.setProgram(QStringLiteral("/usr/bin/time"));
        time.setArguments({QStringLiteral("-v"), QStringLiteral(KORDAX_EXE), QStringLiteral("--data-dir"), root});
        QElapsedTimer clock;
        clock.start();
        time.start();
        const auto shown = display.waitFor([&](const XWindow &w) { return w.title.startsWith(title); }, 30000);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        if (!shown || shown->pid <= 0) {
            time.kill();
            time.waitForFinished();
            state.SkipWithError("the main window did not come up");
            return;
        }
        // Let it settle (first paint, timers) before taking the figures.
        QTest::qWait(300);
        ::kill(pid_t(shown->pid), SIGTERM);
        time.waitForFinished(20000);
        const QString report = QString::fromLocal8Bit(time.readAllStandardError());
        const auto m = QRegularExpression(QStringLiteral("Maximum resident set size \\(kbytes\\): (\\d+)")).match(report);
        if (!m.hasMatch()) {
            state.SkipWithError("no peak memory from /usr/bin/time");
            return;
        }
        peakKb = m.captured(1).toDouble();
    }
    state.counters["peak_MB"] = peakKb / 1024.0;
}

void programStartup(benchmark::State &state, const Log &log)
{
    startProgram(state, log.folder.root);
}

// The same on a data folder that has nothing in it yet: what start-up costs without a log.
void programStartupEmpty(benchmark::State &state, const Log &)
{
    QTemporaryDir empty;
    startProgram(state, empty.path());
}

// The automatic backup at start-up when the files changed since the last one:
// every record file read, hashed, zipped and written through a rename.
void automaticBackupWritten(benchmark::State &state, const Log &log)
{
    const DataFolder folder(log.folder.root);
    const QString backups = kx::backup::backupFolder(folder);
    for (auto _ : state) {
        state.PauseTiming();
        QDir(backups).removeRecursively();
        state.ResumeTiming();
        if (kx::backup::automatic(folder, kx::common::now()).kind != kx::backup::AutoResult::Kind::Written)
            state.SkipWithError("no backup was written");
    }
    QDir(backups).removeRecursively();
}

// The same when nothing changed: the files hashed and the newest manifest read.
void automaticBackupUnchanged(benchmark::State &state, const Log &log)
{
    const DataFolder folder(log.folder.root);
    const QString backups = kx::backup::backupFolder(folder);
    QDir(backups).removeRecursively();
    kx::backup::automatic(folder, kx::common::now());
    for (auto _ : state) {
        if (kx::backup::automatic(folder, kx::common::now()).kind != kx::backup::AutoResult::Kind::Unchanged)
            state.SkipWithError("a backup was written for unchanged files");
    }
    QDir(backups).removeRecursively();
}

struct Operation {
    const char *name;
    void (*run)(benchmark::State &, const Log &);
    bool manualTime = false; // the function times each iteration itself
    int iterations = 0;      // 0: as many as the library picks
};

// Add an operation here (a function as above) and it runs for every size.
const Operation Operations[] = {
    {"floor", &floorBench},
    {"floor_first_pass", &floorFirstPass, true},
    {"baseline", &baseline},
    {"list_rows_only", &listRowsOnly},
    {"beolvas", &readIntoList},
    {"statistics_newest", &newestEntryStatistics},
    {"save_entry", &saveEntry, true},
    {"delete_entry_1", &deleteFirstEntry, true},
    {"delete_by_copy", &deleteFirstByCopy},
    {"chart_1_fogyasztas", &chartSeries<&ChartPanel::GrafikonFogyasztas>},
    {"chart_2_benzinar", &chartSeries<&ChartPanel::Benzinar>},
    {"chart_3_havitankolas", &chartSeries<&ChartPanel::GrafikonHavitankolas>},
    {"chart_4_havikm", &chartSeries<&ChartPanel::GrafikonHaviKm>},
    {"chart_5_haviliter", &chartSeries<&ChartPanel::GrafikonHaviLiter>},
    {"chart_6_haviatlagfogy", &chartSeries<&ChartPanel::GrafikonHaviAtlagFogy>},
    {"chart_7_havi_km_fogy", &chartSeries<&ChartPanel::GrafikonHavi_Km_Fogy>},
    {"chart_full_2d_area", &chartFullLog<0>},
    {"chart_full_2d_bar", &chartFullLog<1>},
    {"chart_full_2d_line", &chartFullLog<2>},
    {"chart_full_3d_bar", &chartFullLog<4>},
    {"print_layout", &printLayout},
    {"print_pdf", &printPdf},
    {"cost_report", &costReport},
    {"km_check_tick", &kmCheckTick},
    {"window_startup", &windowStartup},
    {"backup_automatic", &automaticBackupWritten},
    {"backup_unchanged", &automaticBackupUnchanged},
    {"program_startup", &programStartup, true, 3},
    {"program_startup_empty", &programStartupEmpty, true, 3},
};

// ---- The table of medians and ratios.

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            // The median of the repetitions; a single repetition is its own median.
            const bool single = run.repetitions <= 1 && run.run_type == Run::RT_Iteration;
            if ((run.aggregate_name != "median" && !single) || run.error_occurred)
                continue;
            const QString name = QString::fromStdString(run.run_name.function_name);
            const QStringList parts = name.split(QLatin1Char('/'));
            Row row;
            row.ms = run.GetAdjustedRealTime() * factorToMs(run.time_unit);
            if (auto c = run.counters.find("peak_MB"); c != run.counters.end())
                row.peakMb = c->second.value;
            m_rows[{parts.value(0), parts.value(1).toInt()}] = row;
            if (!m_order.contains(parts.value(0)))
                m_order.append(parts.value(0));
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-22s %8s %12s %9s %11s %9s\n", "operation", "entries", "median ms", "x floor", "x baseline",
                    "peak MB");
        for (const QString &op : m_order) {
            for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
                if (it.key().first != op)
                    continue;
                const int n = it.key().second;
                const QString peak = it->peakMb > 0 ? QString::number(it->peakMb, 'f', 1) : QStringLiteral("-");
                std::printf("%-22s %8d %12.3f %9s %11s %9s\n", qPrintable(op), n, it->ms,
                            qPrintable(ratio(it->ms, QStringLiteral("floor"), n)),
                            qPrintable(ratio(it->ms, QStringLiteral("baseline"), n)), qPrintable(peak));
            }
        }
        // Start-up as the log makes it: less the start on an empty folder, set
        // against one floor read in a new process.
        bool heading = false;
        for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
            if (it.key().first != QLatin1String("program_startup"))
                continue;
            const int n = it.key().second;
            const auto empty = m_rows.constFind({QStringLiteral("program_startup_empty"), n});
            if (empty == m_rows.cend())
                continue;
            if (!heading) {
                std::printf("\n%-22s %8s %12s %18s %14s\n", "start-up less empty", "entries", "ms",
                            "x floor_first_pass", "+peak MB");
                heading = true;
            }
            const double ms = it->ms - empty->ms;
            std::printf("%-22s %8d %12.3f %18s %14.1f\n", "program_startup", n, ms,
                        qPrintable(ratio(ms, QStringLiteral("floor_first_pass"), n)), it->peakMb - empty->peakMb);
        }
        std::fflush(stdout);
    }

private:
    struct Row {
        double ms = 0;
        double peakMb = 0;
    };
    static double factorToMs(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kNanosecond: return 1e-6;
        case benchmark::kMicrosecond: return 1e-3;
        case benchmark::kMillisecond: return 1;
        case benchmark::kSecond: return 1e3;
        }
        return 1;
    }
    QString ratio(double ms, const QString &to, int n) const
    {
        const auto base = m_rows.constFind({to, n});
        return base != m_rows.cend() && base->ms > 0 ? QString::number(ms / base->ms, 'f', 2) : QStringLiteral("-");
    }
    QMap<std::pair<QString, int>, Row> m_rows;
    QStringList m_order;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::strncmp(argv[1], "--floor-once=", 13) == 0)
        return floorOnce(QString::fromLocal8Bit(argv[1] + 13));
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    kx::app::installHungarianQtTranslation();
    kx::common::setLocale(kx::common::Locale::hungarian());

    int reps = 5;
    QList<int> sizes = {1000, 10000, 30000};
    for (const QString &arg : QApplication::arguments().mid(1)) {
        if (arg.startsWith(QLatin1String("--reps=")))
            reps = std::max(1, arg.mid(7).toInt());
        else if (arg.startsWith(QLatin1String("--sizes="))) {
            sizes.clear();
            for (const QString &s : arg.mid(8).split(QLatin1Char(',')))
                if (s.toInt() > 0)
                    sizes.append(s.toInt());
        } else {
            std::fprintf(stderr, "unknown argument %s\n", qPrintable(arg));
            return 2;
        }
    }

    for (const Operation &op : Operations) {
        for (int n : sizes) {
            auto *b = benchmark::RegisterBenchmark(
                QStringLiteral("%1/%2").arg(QLatin1String(op.name)).arg(n).toStdString().c_str(),
                [&op, n](benchmark::State &state) { op.run(state, logOf(n)); });
            b->Unit(benchmark::kMillisecond)->Repetitions(reps)->ReportAggregatesOnly(true);
            if (op.manualTime)
                b->UseManualTime();
            else
                b->UseRealTime();
            if (op.iterations > 0)
                b->Iterations(op.iterations);
        }
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
