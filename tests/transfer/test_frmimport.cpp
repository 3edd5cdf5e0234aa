// The "Adatok" menu of the main window: the export question and the import
// preview, driven as a person would.

#include "common/clock.h"
#include "common/dates.h"
#include "controls/datepicker.h"
#include "main/frmKordax.h"
#include "main/fuellog.h"
#include "modal.h"
#include "storage/faults.h"
#include "testhelpers.h"
#include "transfer/csvexport.h"
#include "transfer/frmImport.h"

#include <QAbstractButton>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using namespace kx::storage;

namespace {

const QString Plate = QStringLiteral("AAA-111");

NapiadatRekord fill(const QDate &day, qint32 km, double litres, qint32 cost)
{
    NapiadatRekord r;
    r.Datum = kx::common::toDateValue(day);
    r.KmOra = km;
    r.TankoltLiter = *kx::common::Currency::fromDouble(litres);
    r.TankoltKtg = cost;
    r.Teletank = true;
    return r;
}

QString samplePath(const char *name)
{
    return QStringLiteral(SAMPLES_DIR "/") + QString::fromUtf8(name);
}

// Waits inside the preview until the file has been read.
bool readIn(frmImport *w)
{
    QDeadlineTimer deadline(10000);
    while (w->reading() && !deadline.hasExpired())
        QTest::qWait(10);
    return !w->reading();
}

} // namespace

class TestFrmImport : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DataFolder> m_folder;

    QString logPath(const QString &plate = Plate) const { return *m_folder->vehicleFile(plate, kx::storage::files::Napiadat); }

    std::unique_ptr<frmKordax> open(const QString &importFile)
    {
        auto w = std::make_unique<frmKordax>(*m_folder);
        w->Form_Load();
        w->Combo1->setEditText(Plate);
        w->show();
        w->chooseImportFile = [importFile] { return importFile; };
        return w;
    }

private slots:
    void init()
    {
        kx::common::setFixedNow(QDateTime(QDate(2025, 1, 10), QTime(10, 0)));
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_folder = std::make_unique<DataFolder>(m_dir->path());
        writeVehicles(*m_folder, {Plate});
        writeVehicleLog(*m_folder, Plate, {fill(QDate(2024, 3, 2), 150000, 40, 23596)});
    }
    void cleanup()
    {
        m_folder.reset();
        m_dir.reset();
        kx::common::setFixedNow({});
    }

    // "Adatok" comes right after "Nyomtatás", with its two entries.
    void menu()
    {
        frmKordax w(*m_folder);
        QStringList bar;
        for (QAction *a : w.menuBar()->actions())
            bar.append(a->text());
        QCOMPARE(bar.indexOf("&Adatok"), bar.indexOf("Ny&omtatás") + 1);
        QStringList entries;
        for (QAction *a : w.mnuAdatok->actions())
            entries.append(a->text());
        QCOMPARE(entries, (QStringList{"&Biztonsági mentés…", "&Visszaállítás…", "", "Visszavo&nás", "",
                                       "Exportálás CSV-be…", "Importálás…"}));
    }

    // Into the vehicle of Combo1: the preview lists what comes and what is
    // already there, "Importálás" writes the log in date order and says so.
    void importIntoCurrentVehicle()
    {
        auto w = open(samplePath("fuelly-web-sample.csv"));
        QString added, skipped;
        int rows = -1;
        onModalWindow<frmImport>([&](frmImport *p) {
            if (!readIn(p))
                return p->reject();
            added = p->lbUj->text();
            skipped = p->lbMeglevo->text();
            rows = p->twUj->rowCount();
            p->cmdImport->click();
        });
        ModalAnswers answers;
        answers.push(QMessageBox::Ok);
        w->mnuImport->trigger();
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(added, "Hozzáadandó tételek: 5");
        QCOMPARE(skipped, "Már meglévő, kihagyott tételek: 1");
        QCOMPARE(rows, 5);
        QCOMPARE(answers.seen(0).text, "Importálva: 5 tétel a(z) AAA-111 járműhöz.");
        const QList<NapiadatRekord> log = kx::main::fuellog::readLog(logPath());
        QStringList km;
        for (const NapiadatRekord &r : log)
            km.append(QString::number(r.KmOra));
        QCOMPARE(km, (QStringList{"150000", "150610", "151030", "151290", "151700", "152180"}));
        QCOMPARE(w->ListView1->rowCount(), 6);
    }

    // The import is one step for "Visszavonás": the log, the vehicle file and
    // the new vehicle's folder as they were.
    void importIsUndoneAsOne()
    {
        const QByteArray log = fileBytes(logPath());
        const QByteArray vehicles = fileBytes(m_folder->file(kx::storage::files::Rendsz));
        auto w = open(samplePath("fuelio-sample.csv"));
        onModalWindow<frmImport>([&](frmImport *p) {
            if (!readIn(p))
                return p->reject();
            p->opUj->setChecked(true);
            p->txUjRendszam->setText(QStringLiteral("NEW-33"));
            p->cmdImport->click();
        });
        ModalAnswers answers;
        answers.push(QMessageBox::Ok);
        w->mnuImport->trigger();
        QVERIFY(QFile::exists(logPath("NEW-33")));
        answers.push(QMessageBox::Yes);
        w->mnuVisszavon->trigger();
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QVERIFY(answers.seen(1).text.startsWith("Visszavonja: importálás a(z) NEW-33 járműhöz"));
        QCOMPARE(fileBytes(m_folder->file(kx::storage::files::Rendsz)), vehicles);
        QCOMPARE(fileBytes(logPath()), log);
        QVERIFY(!QFile::exists(logPath("NEW-33")));
    }

    // A new vehicle needs its tank size; then it is added with its log and chosen.
    void importIntoNewVehicle()
    {
        auto w = open(samplePath("fuelio-sample.csv"));
        QString plateOffered;
        ModalAnswers answers;
        onModalWindow<frmImport>([&](frmImport *p) {
            if (!readIn(p))
                return p->reject();
            p->opUj->setChecked(true);
            p->txUjRendszam->setText(QStringLiteral("NEW-22"));
            plateOffered = p->txTankMeret->text();
            p->txTankMeret->clear();
            answers.push(QMessageBox::Ok);
            p->cmdImport->click(); // no tank size: a box, and the preview stays
            p->txTankMeret->setText(QStringLiteral("48"));
            answers.push(QMessageBox::Ok);
            p->cmdImport->click();
        });
        w->mnuImport->trigger();
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(plateOffered, "50"); // the tank the file names
        QVERIFY(answers.seen(0).text.startsWith("Adja meg az új jármű tankjának méretét"));
        QCOMPARE(kx::main::fuellog::readLog(logPath("NEW-22")).size(), 10);
        const auto vehicles = readAll<RendszRekord>(m_folder->file(kx::storage::files::Rendsz));
        QCOMPARE(vehicles.last().Rendszam.trimmed(), "NEW-22");
        QCOMPARE(vehicles.last().TankMeret, 48);
        QCOMPARE(w->currentPlate(), "NEW-22");
    }

    // A table in no known layout: the mapping form, nothing to import until it is filled in.
    void mappingForm()
    {
        auto w = open(samplePath("export-hu-excel-sample.csv"));
        bool visible = false, enabledBefore = true, enabledAfter = false;
        QString added;
        onModalWindow<frmImport>([&](frmImport *p) {
            if (!readIn(p))
                return p->reject();
            visible = p->FrameMapping->isVisibleTo(p);
            enabledBefore = p->cmdImport->isEnabled();
            p->cbDatum->setCurrentText(QStringLiteral("Dátum"));
            p->cbKm->setCurrentText(QStringLiteral("Kilométeróra (km)"));
            p->cbLiter->setCurrentText(QStringLiteral("Mennyiség (l)"));
            p->cbOsszeg->setCurrentText(QStringLiteral("Összeg (Ft)"));
            p->cmdFrissit->click();
            readIn(p);
            added = p->lbUj->text();
            enabledAfter = p->cmdImport->isEnabled();
            p->reject();
        });
        w->mnuImport->trigger();
        QVERIFY(visible);
        QVERIFY(!enabledBefore);
        QCOMPARE(added, "Hozzáadandó tételek: 7"); // the eighth is the day already in the log
        QVERIFY(enabledAfter);
        QCOMPARE(kx::main::fuellog::readLog(logPath()).size(), 1);
    }

    // A file in miles and gallons: a box that says so, the reason in the list, no import.
    void refusedFile()
    {
        auto w = open(samplePath("acar-sample.csv"));
        QStringList problems;
        bool enabled = true;
        ModalAnswers answers;
        answers.push(QMessageBox::Ok);
        onModalWindow<frmImport>([&](frmImport *p) {
            if (!readIn(p))
                return p->reject();
            problems = linesOf(p->lwHibak);
            enabled = p->cmdImport->isEnabled();
            p->reject();
        });
        w->mnuImport->trigger();
        QVERIFY(!enabled);
        QCOMPARE(problems.size(), 1);
        QVERIFY(problems.first().contains("mérföldben vagy gallonban"));
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.seen(0).icon, QMessageBox::Critical);
        QVERIFY(answers.seen(0).text.contains("mérföldben vagy gallonban"));
        QVERIFY(answers.seen(0).text.endsWith("Nem történt importálás."));
    }

    // 100 000 lines: read in the background with a progress bar while the window
    // stays alive; the first 100 shown with the count.
    void manyLines()
    {
        QString text = kx::transfer::csvexport::fuelLogHeader().join(u';') + QStringLiteral("\r\n");
        for (int i = 0; i < 100000; ++i)
            text += QStringLiteral("%1;2020-01-01;1;40;23596;0;589,9;0;0;0;;0;;0\r\n").arg(1000 + i * 10);
        frmImport p(text.toUtf8(), "sok.csv", Plate, {Plate}, [](const QString &) { return QList<NapiadatRekord>(); },
                    QDate(2025, 1, 10));
        p.show();
        QVERIFY(p.reading());
        QVERIFY(p.pbOlvasas->isVisible());
        QVERIFY(!p.cmdImport->isEnabled());
        QVERIFY(readIn(&p));
        QCOMPARE(p.twUj->rowCount(), 100);
        QCOMPARE(p.lbUj->text(), "Hozzáadandó tételek: 100000 (az első 100 látható)");
        QVERIFY(p.cmdImport->isEnabled());
    }

    // A full disk while writing: one box, the log as it was.
    void fullDisk()
    {
        auto w = open(samplePath("fuelly-web-sample.csv"));
        const QByteArray before = fileBytes(logPath());
        onModalWindow<frmImport>([&](frmImport *p) {
            if (!readIn(p))
                return p->reject();
            p->cmdImport->click();
        });
        ModalAnswers answers;
        answers.push(QMessageBox::Ok);
        {
            kx::storage::faults::Scope full([](kx::storage::faults::Op op, int) {
                return op == kx::storage::faults::Op::Write ? kx::storage::faults::Outcome::FailAfterPart : kx::storage::faults::Outcome::Proceed;
            });
            w->mnuImport->trigger();
        }
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.seen(0).icon, QMessageBox::Critical);
        QVERIFY(answers.seen(0).text.contains("Nem történt importálás."));
        QCOMPARE(fileBytes(logPath()), before);
    }

    // The export question, then the file: only the rows the list shows, in the log's order.
    void exportListedRows()
    {
        QVERIFY(QFile::remove(logPath()));
        writeVehicleLog(*m_folder, Plate,
                        {fill(QDate(2024, 3, 2), 150000, 40, 23596), fill(QDate(2024, 4, 2), 150500, 30, 18000),
                         fill(QDate(2024, 4, 20), 151000, 35.5, 21000)});
        auto w = open(QString());
        w->beolvas();
        w->opSzürö[2]->setChecked(true);
        w->DTPSzürö->setValue(QDate(2024, 4, 1));
        w->cmdSzürés->click();
        QCOMPARE(column(w->ListView1, kx::main::fuellog::ColRec), (QStringList{"3", "2"}));
        const QString target = m_dir->filePath("ki.csv");
        QString suggested;
        w->chooseExportFile = [&](const QString &s) {
            suggested = s;
            return target;
        };
        onModalWindow<QDialog>([](QDialog *d) {
            d->findChild<QRadioButton *>("opNaploLista")->setChecked(true);
            d->accept();
        });
        ModalAnswers answers;
        answers.push(QMessageBox::Ok);
        w->mnuExport->trigger();
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QVERIFY(suggested.endsWith("kordax-AAA-111-2025-01-10.csv"));
        const QList<NapiadatRekord> log = kx::main::fuellog::readLog(logPath());
        QCOMPARE(fileBytes(target), kx::transfer::csvexport::fuelLog(log.mid(1)));
        QVERIFY(answers.seen(0).text.startsWith("Az exportálás kész: 2 sor"));
    }

    // A read-only data folder: one box before anything is asked, nothing written.
    void readOnlyFolder()
    {
        m_folder->setReadOnly(true);
        const QByteArray before = fileBytes(logPath());
        auto w = open(samplePath("fuelly-web-sample.csv"));
        bool asked = false;
        w->chooseImportFile = [&] {
            asked = true;
            return QString();
        };
        ModalAnswers answers;
        answers.push(QMessageBox::Ok);
        w->mnuImport->trigger();
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.count(), 1);
        QVERIFY(!asked);
        QCOMPARE(fileBytes(logPath()), before);
    }

    // Something other than a file chosen to import: one box at once, nothing
    // read, nothing changed; the program never waits on a FIFO nor reads a
    // device without end.
    void importOfOddFile_data()
    {
        QTest::addColumn<int>("odd");
        QTest::newRow("FIFO") << int(Odd::Fifo);
        QTest::newRow("link to a device") << int(Odd::LinkToDevice);
    }
    void importOfOddFile()
    {
        QFETCH(int, odd);
        QTemporaryDir elsewhere;
        const QString source = elsewhere.filePath("be.csv");
        QVERIFY(makeOdd(Odd(odd), source, QString(), QString()));
        const QByteArray before = fileBytes(logPath());
        auto w = open(source);
        ModalAnswers answers;
        answers.push(QMessageBox::Ok);
        w->mnuImport->trigger();
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.seen(0).icon, QMessageBox::Critical);
        QVERIFY2(answers.seen(0).text.contains(QStringLiteral("Nem szabályos fájl")), qPrintable(answers.seen(0).text));
        QCOMPARE(fileBytes(logPath()), before);
    }

    // A folder the file cannot be written into, or a disk that fills up on
    // the way: one error box, and no file (nor a cut one) under the name.
    void exportFails_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("room"); // bytes a file may grow to, 0 for no limit
        QTest::newRow("folder missing") << "nincs/ki.csv" << 0;
        QTest::newRow("disk full") << "ki.csv" << 10;
    }
    void exportFails()
    {
        QFETCH(QString, file);
        QFETCH(int, room);
        auto w = open(QString());
        const QString target = m_dir->filePath(file);
        w->chooseExportFile = [&](const QString &) { return target; };
        onModalWindow<QDialog>([](QDialog *d) { d->accept(); });
        ModalAnswers answers;
        answers.push(QMessageBox::Ok);
        {
            std::optional<FileSizeLimit> full;
            if (room > 0)
                QVERIFY(full.emplace(rlim_t(room)).isSet());
            w->mnuExport->trigger();
        }
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.seen(0).icon, QMessageBox::Critical);
        QVERIFY(!QFile::exists(target));
    }
};

QTEST_MAIN(TestFrmImport)
#include "test_frmimport.moc"
