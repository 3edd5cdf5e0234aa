// Takes the user guide's pictures from the real program: a sample data folder
// written by the log generator, the main window and the windows its menus open,
// each drawn by Qt into a PNG. scripts/screenshots runs it under a virtual display.

#include "loggen.h"

#include "app/translation.h"
#include "common/clock.h"
#include "common/locale.h"
#include "controls/messages.h"
#include "controls/reportlist.h"
#include "charts/frmMelyGrafikon.h"
#include "main/frmKordax.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QQueue>
#include <QRadioButton>
#include <QTabWidget>
#include <QLabel>
#include <QLockFile>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <functional>

using namespace kx::storage;

namespace {

// Saves the next modal windows as they come up, each under the name given for
// it, then lets 'act' close it (Escape when no act is given).
class ModalShots : public QObject {
public:
    explicit ModalShots(QString dir) : m_dir(std::move(dir))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start(50);
    }
    // 'before' sets the window up for its picture (a tab to show).
    void expect(const QString &name, std::function<void(QWidget *)> act = {}, std::function<void(QWidget *)> before = {})
    {
        m_queue.enqueue({name, std::move(act), std::move(before)});
    }
    bool done() const { return m_queue.isEmpty(); }
    int failures = 0;

    bool save(QWidget *w, const QString &name)
    {
        const QString path = QDir(m_dir).filePath(name + QStringLiteral(".png"));
        if (w->grab().save(path))
            return true;
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        ++failures;
        return false;
    }

private:
    void poll()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w) {
            m_seenTicks = 0;
            return;
        }
        // A few ticks first: the window lays itself out and fills its lists when shown.
        if (w != m_seen) {
            m_seen = w;
            m_seenTicks = 0;
        }
        if (++m_seenTicks < 4)
            return;
        m_seen = nullptr;
        // No picture is of a message: one coming up means the window did not open.
        if (auto *box = qobject_cast<QMessageBox *>(w)) {
            std::fprintf(stderr, "unexpected message: %s\n", qPrintable(box->text()));
            ++failures;
            if (!m_queue.isEmpty())
                m_queue.dequeue();
            box->reject();
            return;
        }
        if (m_queue.isEmpty()) {
            std::fprintf(stderr, "unexpected window: %s\n", qPrintable(w->windowTitle()));
            ++failures;
        } else {
            auto [name, act, before] = m_queue.dequeue();
            if (before) {
                before(w);
                QApplication::processEvents();
            }
            save(w, name);
            if (act) {
                act(w);
                return;
            }
        }
        if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
        else
            w->close();
    }

    QString m_dir;
    QTimer m_timer;
    QWidget *m_seen = nullptr;
    int m_seenTicks = 0;
    struct Expected {
        QString name;
        std::function<void(QWidget *)> act, before;
    };
    QQueue<Expected> m_queue;
};

void settle(int ms = 300)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    kx::app::installHungarianQtTranslation();
    kx::common::setLocale(kx::common::Locale::hungarian());
    // The same day on every run, so the pictures change only when the program does.
    kx::common::setFixedNow(QDateTime(QDate(2026, 12, 1), QTime(9, 30)));

    // The very first start: an empty folder, the list showing where to add a vehicle.
    {
        const QString empty = QDir::temp().filePath(QStringLiteral("kordax-ures"));
        QDir(empty).removeRecursively();
        if (!QDir().mkpath(empty)) {
            std::fprintf(stderr, "cannot create %s\n", qPrintable(empty));
            return 1;
        }
        frmKordax first{DataFolder(empty)};
        first.Form_Load();
        first.show();
        settle();
        ModalShots(out).save(&first, QStringLiteral("elsoinditas"));
        first.hide();
        QDir(empty).removeRecursively();
    }

    // A fixed name: the about window shows the folder. Another run at the same
    // time (another checkout on this machine) would delete it under this one,
    // and the pictures would show the error boxes instead of the windows.
    const QString sample = QDir::temp().filePath(QStringLiteral("kordax-minta"));
    QLockFile sampleLock(sample + QStringLiteral(".lock"));
    sampleLock.setStaleLockTime(0);
    if (!sampleLock.lock()) {
        std::fprintf(stderr, "cannot lock %s\n", qPrintable(sampleLock.fileName()));
        return 1;
    }
    QDir(sample).removeRecursively();
    kx::bench::LogPlan plan;
    plan.entries = 45;
    plan.plate = QStringLiteral("ABC-123");
    plan.firstDay = QDate(2025, 3, 3);
    plan.lastDay = QDate(2026, 11, 28);
    plan.today = QDate(2026, 12, 1);
    kx::bench::GeneratedFolder folder;
    QString error;
    if (!kx::bench::generateDataFolder(sample, plan, &folder, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    ModalShots shots(out);
    frmKordax window{DataFolder(sample)};
    window.Form_Load();
    window.show();
    settle();
    // An entry picked in the list fills the statistics panel: the newest full tank.
    for (int row = 1; row <= window.ListView1->rowCount(); ++row) {
        window.ListView1->setCurrentIndex(window.ListView1->cellIndex(row, 0));
        window.ListView1_ItemClick(row);
        if (!window.lbPillAtlag->text().startsWith(QStringLiteral("Nem volt")))
            break;
    }
    settle();
    shots.save(&window, QStringLiteral("foablak"));

    shots.expect(QStringLiteral("grafikonvalaszto"), [](QWidget *w) {
        auto *chooser = static_cast<frmMelyGrafikon *>(w);
        chooser->Option1->setChecked(true);
        chooser->cmdMegjelenit->click();
    });
    window.cmdGrafikon->click();
    settle(600);
    shots.save(&window, QStringLiteral("grafikon"));
    window.cmdGrafikon->click();

    shots.expect(QStringLiteral("beallitasok"), {}, [](QWidget *w) {
        if (auto *tabs = w->findChild<QTabWidget *>())
            tabs->setCurrentIndex(1); // "Rendszámok"
    });
    window.mnuSetup->trigger();
    shots.expect(QStringLiteral("figyelmeztetes"));
    window.cmd_figyel->click();
    shots.expect(QStringLiteral("gumik"));
    window.mnuGumik->trigger();
    shots.expect(QStringLiteral("szerviz"));
    window.mnuSzerviz->trigger();
    shots.expect(QStringLiteral("koltsegek"));
    window.mnuKoltsegek->trigger();
    shots.expect(QStringLiteral("nevjegy"));
    window.mnuNevjegy->trigger();

    if (!shots.done()) {
        std::fprintf(stderr, "not every window came up\n");
        return 1;
    }
    // The question "do you really want to quit" is not wanted here.
    window.hide();
    QDir(sample).removeRecursively();
    return shots.failures == 0 ? 0 : 1;
}
