// The "Ny&omtatás" menu entry of the main window: the empty-list message,
// the header box, the pages that reach the printer (taken from the log
// records as the file holds them), the PDF file when no printer is
// installed, and failures reported as failures.

#include "modal.h"
#include "testhelpers.h"

#include "common/clock.h"
#include "common/dates.h"
#include "common/locale.h"
#include "controls/reportlist.h"
#include "main/frmKordax.h"
#include "print/listlayout.h"
#include "print/listprinter.h"
#include "storage/recordfile.h"
#include "storage/records.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPrintEngine>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextItem>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

using namespace kx::storage;

namespace {

const QString Plate = QStringLiteral("ABC-123");

// What reached a recording printer: per page its texts in drawing order (with
// their left edge in millimetres and their weight) and its number of lines.
struct Recorded {
    struct Item {
        double xMm;
        bool bold;
        QString text;
    };
    struct Sheet {
        QList<Item> items;
        int lines = 0;
    };
    QList<Sheet> sheets;
    QMap<int, QVariant> properties;
    int printers = 0;
    bool failBegin = false;
    int heightMm = 200; // of the printable area
    std::vector<std::unique_ptr<QPaintEngine>> paintEngines; // outlive the printers that use them
    std::vector<std::unique_ptr<QPrintEngine>> printEngines;

    QStringList texts(int sheet) const
    {
        QStringList out;
        for (const Item &i : sheets.value(sheet).items)
            out << i.text;
        return out;
    }
};

constexpr int Dpi = 600;

class RecordingPaintEngine : public QPaintEngine {
public:
    explicit RecordingPaintEngine(Recorded *r) : QPaintEngine(QPaintEngine::AllFeatures), m_r(r) {}
    bool begin(QPaintDevice *) override
    {
        if (m_r->failBegin)
            return false;
        m_r->sheets.append(Recorded::Sheet{});
        return true;
    }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawLines(const QLineF *, int count) override { m_r->sheets.last().lines += count; }
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        m_r->sheets.last().items.append({p.x() * 25.4 / Dpi, item.font().bold(), item.text()});
    }
    Type type() const override { return QPaintEngine::User; }

private:
    Recorded *m_r;
};

class RecordingPrintEngine : public QPrintEngine {
public:
    explicit RecordingPrintEngine(Recorded *r) : m_r(r) {}
    void setProperty(PrintEnginePropertyKey key, const QVariant &value) override { m_r->properties[key] = value; }
    QVariant property(PrintEnginePropertyKey key) const override { return m_r->properties.value(key); }
    bool newPage() override
    {
        m_r->sheets.append(Recorded::Sheet{});
        return true;
    }
    // A printer takes new pages only while it is printing.
    QPrinter::PrinterState printerState() const override
    {
        return m_r->sheets.isEmpty() ? QPrinter::Idle : QPrinter::Active;
    }
    bool abort() override { return false; }
    int metric(QPaintDevice::PaintDeviceMetric m) const override
    {
        switch (m) {
        case QPaintDevice::PdmWidth: return 287 * Dpi * 10 / 254;
        case QPaintDevice::PdmHeight: return m_r->heightMm * Dpi * 10 / 254;
        case QPaintDevice::PdmWidthMM: return 287;
        case QPaintDevice::PdmHeightMM: return m_r->heightMm;
        case QPaintDevice::PdmDevicePixelRatio: return 1;
        case QPaintDevice::PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        case QPaintDevice::PdmNumColors: return INT_MAX;
        case QPaintDevice::PdmDepth: return 32;
        default: return Dpi; // the four resolutions
        }
    }

private:
    Recorded *m_r;
};

// A printer whose engines record what is drawn instead of printing it.
class RecordingPrinter : public QPrinter {
public:
    explicit RecordingPrinter(Recorded *r)
    {
        r->printEngines.push_back(std::make_unique<RecordingPrintEngine>(r));
        r->paintEngines.push_back(std::make_unique<RecordingPaintEngine>(r));
        setEngines(r->printEngines.back().get(), r->paintEngines.back().get());
        ++r->printers;
    }
};

// n log records in file order, 100 km and 35.5 litres apart, the newest last;
// record i (from 1) has i in its note.
void writeLog(const DataFolder &folder, int n, const QString &plate = Plate,
              const QString &note = QStringLiteral("bejegyzés %1"))
{
    QList<NapiadatRekord> log;
    for (int i = 1; i <= n; ++i) {
        NapiadatRekord r;
        r.KmOra = 10000 + 100 * i;
        r.Datum = kx::common::toDateValue(QDate(2013, 1, 1).addDays(i));
        r.Teletank = true;
        r.TankoltLiter = kx::common::Currency::fromRaw(355000);
        r.Olajcsere = i == 1;
        r.Megjegyzes = note.arg(i);
        log << r;
    }
    writeVehicleLog(folder, plate, log);
}

// Changes record n of the log behind the list's back: the printout shows the
// file as it is when it runs, whatever the list's cells say.
void rewriteLitres(const DataFolder &folder, int n, qint64 litreRaw)
{
    RecordFile f(*folder.vehicleFile(Plate, kx::storage::files::Napiadat), NapiadatRekord::Length);
    NapiadatRekord r = f.read<NapiadatRekord>(n);
    r.TankoltLiter = kx::common::Currency::fromRaw(litreRaw);
    QVERIFY(f.write(n, r));
}

int pdfPages(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = f.readAll();
    if (!pdf.startsWith("%PDF"))
        return -1;
    return int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

} // namespace

class TestPrintWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DataFolder> m_folder;
    std::unique_ptr<frmKordax> m_window;
    Recorded m_rec;

    frmKordax &window(int records)
    {
        writeLog(*m_folder, records);
        m_window = std::make_unique<frmKordax>(*m_folder);
        m_window->Combo1->setEditText(Plate);
        m_window->beolvas();
        [&] { QCOMPARE(m_window->ListView1->rowCount(), records); }();
        return *m_window;
    }
    void useRecordingPrinter()
    {
        kx::print::setPrinterLookup([this] { return std::make_unique<RecordingPrinter>(&m_rec); });
    }

private slots:
    // A file dialog that is not answered proposes a folder of the test mode, never the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        kx::common::setLocale(kx::common::Locale::hungarian());
        kx::common::setFixedNow(QDateTime(QDate(2013, 3, 15), QTime(10, 30)));
        m_dir = std::make_unique<QTemporaryDir>();
        m_folder = std::make_unique<DataFolder>(m_dir->path());
        m_rec.sheets.clear();
        m_rec.properties.clear();
        m_rec.printers = 0;
        m_rec.failBegin = false;
        m_rec.heightMm = 200;
        useRecordingPrinter();
    }
    void cleanup()
    {
        m_window.reset();
        kx::print::setPrinterLookup({});
        kx::common::setFixedNow({});
    }

    void emptyListPrintsNothing()
    {
        frmKordax &w = window(3);
        w.ListView1->clearRows();
        ModalAnswers answers;
        answers.push(QMessageBox::Ok);
        w.mnuPrint->trigger();
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.seen(0).title, QStringLiteral(" H i b a !"));
        QCOMPARE(answers.seen(0).text, QStringLiteral("A listamező üres!\r\nÍgy nincs mit nyomtatni..."));
        QCOMPARE(answers.seen(0).icon, QMessageBox::Critical);
        QCOMPARE(m_rec.printers, 0);
    }

    // 41 rows: the typed header on both landscape pages, the cells from the records.
    void printsTheListOnThePrinter()
    {
        frmKordax &w = window(41);
        rewriteLitres(*m_folder, 41, 122500);
        ModalAnswers answers;
        answers.pushText(QStringLiteral("Saját fejléc"));
        w.mnuPrint->trigger();
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.count(), 1); // no message after a printout that went well
        const SeenModal &box = answers.seen(0);
        QVERIFY(box.isInput);
        QCOMPARE(box.title, QStringLiteral("Listamező nyomtatása"));
        QCOMPARE(box.text, QStringLiteral("Kérem adja meg a fejléc szövegét..."));
        QCOMPARE(box.inputText, Plate);

        QCOMPARE(m_rec.sheets.size(), 2);
        QCOMPARE(m_rec.properties.value(QPrintEngine::PPK_Orientation).toInt(), int(QPageLayout::Landscape));
        for (int s = 0; s < 2; ++s) {
            const QStringList t = m_rec.texts(s);
            QCOMPARE(t.mid(0, 3), (QStringList{"Saját fejléc", "Dátum", "Km. óra"}));
            QCOMPARE(t.at(8), QStringLiteral("Megjegyzés"));
        }
        // Page 1 starts with the newest entry, record 41; page 2 holds record 1 alone.
        const QStringList p1 = m_rec.texts(0);
        QCOMPARE(p1.mid(9, 3), (QStringList{"2013.02.11", " 14100 ", "    12,25"}));
        QVERIFY(p1.contains(QStringLiteral("bejegyzés 41")));
        const QStringList p2 = m_rec.texts(1);
        QCOMPARE(p2.mid(9, 4), (QStringList{"2013.01.02", " 10100 ", "    35,50", "   csere"}));
        QVERIFY(p2.contains(QStringLiteral("bejegyzés 1")));
        QCOMPARE(p2.mid(p2.size() - 2),
                 (QStringList{"Kilométer összesen: 4 000 km.", "Tankolás összesen:  1 432,25 liter"}));
        const Recorded::Item &total = m_rec.sheets.at(1).items.last();
        QVERIFY(total.bold);
        QVERIFY(qAbs(total.xMm - 50) < 0.01);
        QVERIFY(!m_rec.sheets.at(1).items.first().bold);
        // Page 2: two rules across, one below its row, nine verticals.
        QCOMPARE(m_rec.sheets.at(1).lines, 12);
    }

    void cancelledHeaderStillPrints()
    {
        frmKordax &w = window(2);
        ModalAnswers answers;
        answers.pushInputCancel();
        w.mnuPrint->trigger();
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(m_rec.sheets.size(), 1);
        // An empty header draws nothing: the page begins with the headings.
        QCOMPARE(m_rec.texts(0).first(), QStringLiteral("Dátum"));
        QCOMPARE(m_rec.texts(0).last(), QStringLiteral("Tankolás összesen:   71,00 liter"));
    }

    void printerFailureIsReported()
    {
        frmKordax &w = window(2);
        m_rec.failBegin = true;
        ModalAnswers answers;
        answers.pushText(QStringLiteral("fejléc"));
        answers.push(QMessageBox::Ok);
        w.mnuPrint->trigger();
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.count(), 2);
        QCOMPARE(answers.seen(1).title, QStringLiteral(" H i b a !"));
        QCOMPARE(answers.seen(1).icon, QMessageBox::Critical);
        QCOMPARE(answers.seen(1).text, QStringLiteral("A nyomtatás nem sikerült!\r\nÍgy nem nyomtatható..."));
    }

    // Without a printer: the file dialog proposes the plate and the day, the
    // PDF is written and the user is told where; a PDF that cannot be written is an error.
    void noPrinterWritesAPdf_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("written");
        QTest::addColumn<int>("room"); // bytes a file may grow to, 0 for no limit
        QTest::newRow("written") << "lista.pdf" << true << 0;
        QTest::newRow("folder missing") << "nincs/lista.pdf" << false << 0;
        QTest::newRow("disk full") << "lista.pdf" << false << 2000;
    }
    void noPrinterWritesAPdf()
    {
        QFETCH(QString, file);
        QFETCH(bool, written);
        QFETCH(int, room);
        frmKordax &w = window(41);
        kx::print::setPrinterLookup([] { return std::unique_ptr<QPrinter>(); });
        const QString path = QDir(m_dir->path()).filePath(file);
        const QStringList before = QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden);
        FileDialogAnswer dialog;
        dialog.arm(path);
        ModalAnswers answers;
        answers.pushText(QStringLiteral("fejléc"));
        answers.push(QMessageBox::Ok);
        {
            std::optional<FileSizeLimit> full;
            if (room > 0)
                QVERIFY(full.emplace(room).isSet());
            w.mnuPrint->trigger();
        }
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QVERIFY(dialog.seen);
        QCOMPARE(QFileInfo(dialog.proposed).fileName(), QStringLiteral("ABC-123_2013-03-15.pdf"));
        // Said before the file is chosen, not only after it is written.
        QCOMPARE(dialog.title, QStringLiteral("Nincs nyomtató – a lista PDF-fájlba kerül: hová mentsem?"));
        QCOMPARE(answers.count(), 2);
        const SeenModal &report = answers.seen(1);
        if (written) {
            QCOMPARE(pdfPages(path), 2);
            QCOMPARE(report.icon, QMessageBox::Information);
            QCOMPARE(report.title, QStringLiteral("Listamező nyomtatása"));
            QVERIFY2(report.text.endsWith(QDir::toNativeSeparators(path)), qPrintable(report.text));
        } else {
            QVERIFY(!QFile::exists(path));
            QCOMPARE(report.icon, QMessageBox::Critical);
            QCOMPARE(report.title, QStringLiteral(" H i b a !"));
            QVERIFY2(report.text.contains(QDir::toNativeSeparators(path)), qPrintable(report.text));
        }
        // No half-written file is left beside it.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).size(), before.size() + (written ? 1 : 0));
    }

    void cancelledFileDialogPrintsNothing()
    {
        frmKordax &w = window(2);
        kx::print::setPrinterLookup([] { return std::unique_ptr<QPrinter>(); });
        FileDialogAnswer dialog;
        dialog.arm(QString());
        ModalAnswers answers;
        answers.pushText(QStringLiteral("fejléc"));
        w.mnuPrint->trigger();
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QVERIFY(dialog.seen);
        QCOMPARE(answers.count(), 1);
        QCOMPARE(QDir(m_dir->path()).entryList({QStringLiteral("*.pdf")}, QDir::Files), QStringList());
    }

    // Picking or typing another plate does not read the list again: the
    // printout still prints the vehicle the list was read for, from its own
    // log, and proposes its plate as the header.
    void printsTheVehicleTheListWasReadFor_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("another vehicle with a longer log") << "XYZ-999";
        QTest::newRow("a plate that names no folder") << "../x";
        QTest::newRow("no plate") << "";
    }
    void printsTheVehicleTheListWasReadFor()
    {
        QFETCH(QString, typed);
        writeLog(*m_folder, 5, QStringLiteral("XYZ-999"), QStringLiteral("másik autó %1"));
        frmKordax &w = window(2);
        w.Combo1->setEditText(typed);
        ModalAnswers answers;
        answers.pushText(QStringLiteral("fejléc"));
        w.mnuPrint->trigger();
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.seen(0).inputText, Plate);
        QCOMPARE(m_rec.sheets.size(), 1);
        const QStringList t = m_rec.texts(0);
        QVERIFY(t.contains(QStringLiteral("bejegyzés 2")));
        QVERIFY(t.contains(QStringLiteral("bejegyzés 1")));
        QVERIFY(!t.join('|').contains(QStringLiteral("másik autó")));
        QCOMPARE(t.last(), QStringLiteral("Tankolás összesen:   71,00 liter"));
    }

    // A full page on a printer whose printable area ends above the totals:
    // they come on a page of their own under the header, not cut off.
    void totalsBelowThePrintableAreaGoOnANewPage()
    {
        m_rec.heightMm = 197;
        frmKordax &w = window(40);
        ModalAnswers answers;
        answers.pushText(QStringLiteral("fejléc"));
        w.mnuPrint->trigger();
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(m_rec.sheets.size(), 2);
        QCOMPARE(m_rec.texts(1), (QStringList{"fejléc", "Kilométer összesen: 3 900 km.", "Tankolás összesen:  1 420,00 liter"}));
        QCOMPARE(m_rec.sheets.at(1).lines, 0);
    }
};

QTEST_MAIN(TestPrintWindow)
#include "test_printwindow.moc"
