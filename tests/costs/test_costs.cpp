// "Költségek": the yearly and monthly costs of a vehicle worked out from a
// hand-worked log of two years (and two more with a note and a job only),
// checked against the summary boxes, and the window, its CSV and its printout.

#include "modal.h"
#include "testhelpers.h"

#include "common/clock.h"
#include "common/dates.h"
#include "common/format.h"
#include "common/locale.h"
#include "costs/costs.h"
#include "costs/frmKoltsegek.h"
#include "main/frmKordax.h"
#include "main/fuellog.h"
#include "print/listprinter.h"

#include <QAction>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFileInfo>
#include <QGraphicsTextItem>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedBarSeries>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace kx::storage;

namespace {

const QString Plate = QStringLiteral("ABC-123");

NapiadatRekord entry(QDate day, qint32 km, double litres, qint32 fuel, qint32 parts = 0, qint32 other = 0)
{
    NapiadatRekord r;
    r.Datum = kx::common::toDateValue(day);
    r.KmOra = km;
    r.TankoltLiter = *kx::common::Currency::fromDouble(litres);
    r.TankoltKtg = fuel;
    r.AlkatreszKtg = parts;
    r.MegjKtg = other;
    r.Teletank = litres > 0;
    return r;
}

SzervizRekord job(const QString &plate, QDate day, qint32 cost)
{
    SzervizRekord j;
    j.Rendszam = plate;
    j.Datum = kx::common::toDateValue(day);
    j.Megnevezes = QStringLiteral("Szerviz");
    j.Koltseg = cost;
    return j;
}

// 2023: three fills, a part in June, a note cost in November; 2024: two fills,
// a part in August; 2025: a note only; 2026: a job only. The file order is not
// the order of the days.
QList<NapiadatRekord> handLog()
{
    return {entry({2023, 3, 1}, 10000, 40, 20000),
            entry({2023, 11, 20}, 11000, 35.5, 19000, 0, 1200),
            entry({2023, 6, 15}, 10500, 30, 16000, 5000),
            entry({2024, 2, 10}, 11600, 40, 22000),
            entry({2024, 8, 5}, 12400, 42, 24000, 12000),
            entry({2025, 1, 10}, 12500, 0, 0, 0, 3000)};
}

QList<SzervizRekord> handJobs()
{
    return {job(Plate + "   ", {2023, 6, 15}, 25000), job("XYZ-987", {2024, 1, 1}, 99999),
            job(Plate, {2024, 9, 1}, 8000), job(Plate, {2026, 5, 1}, 4000)};
}

kx::costs::Figures figures(qint64 fuel, qint64 parts, qint64 other, qint64 service, std::optional<qint64> km = {},
                       std::optional<double> consumption = {})
{
    return kx::costs::Figures{fuel, parts, other, service, km, consumption};
}

bool same(const kx::costs::Figures &a, const kx::costs::Figures &b)
{
    auto close = [](std::optional<double> x, std::optional<double> y) {
        return x.has_value() == y.has_value() && (!x || qAbs(*x - *y) < 1e-9);
    };
    return a.fuel == b.fuel && a.parts == b.parts && a.other == b.other && a.service == b.service && a.km == b.km
        && close(a.consumption, b.consumption);
}

QString show(const kx::costs::Figures &f)
{
    return kx::costs::cells(f).join(" | ");
}

#define SAME(actual, expected) QVERIFY2(same(actual, expected), qPrintable(show(actual) + "  vs  " + show(expected)))

} // namespace

class TestCosts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        kx::common::setLocale(kx::common::Locale::hungarian());
        kx::common::setFixedNow(QDateTime(QDate(2026, 6, 1), QTime(9, 0)));
    }

    void handWorked()
    {
        const kx::costs::Report r = kx::costs::build(handLog(), handJobs(), Plate);
        QCOMPARE(r.years.size(), 4);

        // 2023: 11 000 - 10 000 km; the litres but the newest's: 40 + 30 = 70 -> 7 l/100 km.
        const kx::costs::Year &y23 = r.years.at(0);
        QCOMPARE(y23.year, 2023);
        SAME(y23.figures, figures(55000, 5000, 1200, 25000, 1000, 7.0));
        QCOMPARE(y23.figures.total(), 86200);
        QCOMPARE(*y23.figures.costPerKm(), 86.2);
        QCOMPARE(y23.months.size(), 3);
        QCOMPARE(y23.months.at(0).month, 3);
        SAME(y23.months.at(0).figures, figures(20000, 0, 0, 0)); // one entry: no distance
        QCOMPARE(y23.months.at(1).month, 6);
        SAME(y23.months.at(1).figures, figures(16000, 5000, 0, 25000));
        QCOMPARE(y23.months.at(2).month, 11);
        SAME(y23.months.at(2).figures, figures(19000, 0, 1200, 0));

        // 2024: 800 km, 40 l burnt -> 5 l/100 km; the job in September makes a month of its own.
        const kx::costs::Year &y24 = r.years.at(1);
        QCOMPARE(y24.year, 2024);
        SAME(y24.figures, figures(46000, 12000, 0, 8000, 800, 5.0));
        QCOMPARE(*y24.figures.costPerKm(), 82.5);
        QCOMPARE(y24.months.size(), 3);
        QCOMPARE(y24.months.at(2).month, 9);
        SAME(y24.months.at(2).figures, figures(0, 0, 0, 8000));

        // A year with a note only and one with a job only: costs, no distance.
        QCOMPARE(r.years.at(2).year, 2025);
        SAME(r.years.at(2).figures, figures(0, 0, 3000, 0));
        QVERIFY(!r.years.at(2).figures.costPerKm());
        QCOMPARE(r.years.at(3).year, 2026);
        SAME(r.years.at(3).figures, figures(0, 0, 0, 4000));
        QCOMPARE(r.years.at(3).months.size(), 1);

        // The whole log: 12 500 - 10 000 km; 187,5 l with the newest (a note, 0 l) left out.
        SAME(r.total, figures(101000, 17000, 4200, 37000, 2500, 7.5));
        QCOMPARE(r.total.total(), 159200);
        QCOMPARE(*r.total.costPerKm(), 63.68);
    }

    // A year's and a month's figures are what the main window shows for them with its filter.
    void agreesWithTheSummary()
    {
        QList<NapiadatRekord> log = handLog();
        // Litres with more decimals than the list shows, and an odometer that ran back.
        log << entry({2024, 11, 3}, 12000, 37.456, 21000) << entry({2024, 12, 30}, 12700, 12.345, 7000, 0, 500)
            << entry({2024, 12, 30}, 12650, 20, 9000); // the same day: the later record counts as the newer
        const kx::costs::Report r = kx::costs::build(log, {}, Plate);
        const QString cost = QStringLiteral(R"(### ### ###\ \F\t\.)");
        const QString distance = QStringLiteral(R"(### ### ###\ \K\m\.)");
        const QString consumption = QStringLiteral(R"(### ###.##\ \L\i\t\e\r\/\1\0\0\K\m)");
        auto agrees = [&](const kx::costs::Figures &f, kx::main::fuellog::Filter filter, const QDate &day) {
            const kx::main::fuellog::Summary s = kx::main::fuellog::summarize(kx::main::fuellog::listRows(log, filter, day), log);
            QCOMPARE(kx::common::formatPattern(double(f.fuel), cost), s.fuel);
            QCOMPARE(kx::common::formatPattern(double(f.parts + f.other), cost), s.other);
            QCOMPARE(f.km ? kx::common::formatPattern(double(*f.km), distance) : QString(), s.distance);
            QCOMPARE(f.consumption ? kx::common::formatPattern(*f.consumption, consumption) : QString(), s.consumption);
        };
        for (const kx::costs::Year &y : r.years) {
            agrees(y.figures, kx::main::fuellog::Filter::Year, QDate(y.year, 1, 1));
            for (const kx::costs::Month &m : y.months)
                agrees(m.figures, kx::main::fuellog::Filter::Month, QDate(y.year, m.month, 1));
        }
        agrees(r.total, kx::main::fuellog::Filter::All, QDate());
    }

    // An empty log and no jobs of the vehicle: no year, a total of zeros.
    void nothingToShow()
    {
        const kx::costs::Report r = kx::costs::build({}, {job("XYZ-987", {2024, 1, 1}, 500)}, Plate);
        QVERIFY(r.years.isEmpty());
        SAME(r.total, figures(0, 0, 0, 0));
        QCOMPARE(kx::costs::csv(r), QStringLiteral("Év;Üzemanyag;Alkatrész;Egyéb;Szerviz;Összesen;Km;Ft/km;Liter/100Km\r\n"
                                               "Összesen;0;0;0;0;0;;;\r\n"));
        const QList<kx::print::Page> pages = kx::costs::layout(r, "ABC-123");
        QCOMPARE(pages.size(), 1);
    }

    // An entry or a job whose day is damaged belongs to no year and is counted
    // once, in the total, as the main window's unfiltered summary counts it.
    void damagedDays()
    {
        QList<NapiadatRekord> log = handLog();
        NapiadatRekord lost = entry({2024, 5, 1}, 11900, 30, 15000);
        lost.Datum = qQNaN();
        log << lost;
        SzervizRekord undated = job(Plate, {2024, 5, 1}, 6000);
        undated.Datum = 1e300;
        const kx::costs::Report r = kx::costs::build(log, handJobs() << undated, Plate);
        QList<int> years;
        for (const kx::costs::Year &y : r.years)
            years << y.year;
        QCOMPARE(years, (QList<int>{2023, 2024, 2025, 2026}));
        SAME(r.years.at(1).figures, figures(46000, 12000, 0, 8000, 800, 5.0));
        QCOMPARE(r.total.service, 37000 + 6000);
        QCOMPARE(r.total.fuel, 101000 + 15000);
    }

    void csv()
    {
        const QStringList lines = kx::costs::csv(kx::costs::build(handLog(), handJobs(), Plate)).split("\r\n");
        QCOMPARE(lines.size(), 1 + 4 + 8 + 1 + 1); // headings, years, months, total, the empty end
        QCOMPARE(lines.at(0), QStringLiteral("Év;Üzemanyag;Alkatrész;Egyéb;Szerviz;Összesen;Km;Ft/km;Liter/100Km"));
        QCOMPARE(lines.at(1), QStringLiteral("2023;55000;5000;1200;25000;86200;1000;86,20;7,00"));
        QCOMPARE(lines.at(2), QStringLiteral("2023.03;20000;0;0;0;20000;;;"));
        QCOMPARE(lines.at(13), QStringLiteral("Összesen;101000;17000;4200;37000;159200;2500;63,68;7,50"));
        QCOMPARE(lines.at(14), QString());
    }

    // The menu entry opens the window on Combo1's vehicle: the years with their
    // months, the total row, the chart stacked by kind; saved as CSV with a BOM.
    void window()
    {
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        writeVehicles(folder, {Plate});
        writeSettings(folder, false, Plate);
        writeVehicleLog(folder, Plate, handLog());
        {
            RecordFile f(folder.file(kx::storage::files::Szerviz), SzervizRekord::Length);
            for (const SzervizRekord &j : handJobs())
                QVERIFY(f.append(j));
        }
        frmKordax w(folder);
        w.Form_Load();
        QCOMPARE(w.mnuKoltsegek->text(), QStringLiteral("&Költségek"));

        bool opened = false;
        const QString csvPath = dir.filePath("ki.csv");
        onModalWindow<frmKoltsegek>([&](frmKoltsegek *k) {
            opened = true;
            QTreeWidget *t = k->twKoltsegek;
            QCOMPARE(t->topLevelItemCount(), 5);
            QCOMPARE(t->headerItem()->text(8), QStringLiteral("Liter/100Km"));
            QCOMPARE(t->topLevelItem(0)->text(0), QStringLiteral("2023"));
            QCOMPARE(t->topLevelItem(0)->childCount(), 3);
            QCOMPARE(t->topLevelItem(0)->child(1)->text(0), QStringLiteral("június"));
            QCOMPARE(t->topLevelItem(0)->child(1)->text(4), QStringLiteral("25 000"));
            QTreeWidgetItem *total = t->topLevelItem(4);
            QStringList cells;
            for (int c = 0; c < 9; ++c)
                cells << total->text(c);
            QCOMPARE(cells, (QStringList{"Összesen", "101 000", "17 000", "4 200", "37 000", "159 200", "2 500",
                                         "63,68", "7,50"}));
            QVERIFY(total->font(0).bold());

            auto *series = qobject_cast<QStackedBarSeries *>(k->chKoltsegek->chart()->series().value(0));
            QVERIFY(series);
            QCOMPARE(series->count(), 4);
            QCOMPARE(series->barSets().at(3)->label(), QStringLiteral("Szerviz"));
            QCOMPARE(series->barSets().at(0)->at(1), 46000.0);
            QCOMPARE(series->barSets().at(3)->at(3), 4000.0);

            QString error;
            QVERIFY(k->saveCsv(csvPath, &error));
            k->close();
        });
        w.mnuKoltsegek->trigger();
        QVERIFY(opened);
        const QByteArray bytes = fileBytes(csvPath);
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF\xC3\x89v;"));
        QCOMPARE(QString::fromUtf8(bytes.mid(3)), kx::costs::csv(kx::costs::build(handLog(), handJobs(), Plate)));
    }

    // A disk that fills up while the CSV or the PDF is written: an older file
    // of the chosen name stays as it was, nothing is left beside it, and one
    // error box names the file.
    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<int>("room"); // bytes a file may grow to
        QTest::newRow("CSV") << false << 10;
        QTest::newRow("PDF") << true << 2000;
    }
    void fullDiskKeepsTheOldFile()
    {
        QFETCH(bool, pdf);
        QFETCH(int, room);
        QTemporaryDir dir;
        const QString path = dir.filePath(pdf ? "k.pdf" : "k.csv");
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write("régi") == 5);
        }
        kx::print::setPrinterLookup([] { return std::unique_ptr<QPrinter>(); });
        frmKoltsegek k(Plate, kx::costs::build(handLog(), handJobs(), Plate));
        k.show();
        QVERIFY(QTest::qWaitForWindowExposed(&k));
        FileDialogAnswer dialog;
        dialog.arm(path);
        ModalAnswers answers;
        answers.push(QMessageBox::Yes); // the file dialog's question: replace the older file?
        answers.push(QMessageBox::Ok);
        {
            FileSizeLimit full{rlim_t(room)};
            QVERIFY(full.isSet());
            (pdf ? k.cmdNyomtat : k.cmdCsv)->click();
        }
        kx::print::setPrinterLookup({});
        QVERIFY(dialog.seen);
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.count(), 2);
        QCOMPARE(answers.seen(1).icon, QMessageBox::Critical);
        QVERIFY2(answers.seen(1).text.contains(QDir::toNativeSeparators(path)), qPrintable(answers.seen(1).text));
        QCOMPARE(QString::fromUtf8(fileBytes(path)), QStringLiteral("régi"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});
    }

    // The columns fit the months too: a month costs far more a km than its year,
    // and its figure must not be cut off when the year is opened.
    void monthsFitTheirColumns()
    {
        const QList<NapiadatRekord> log{entry({2024, 1, 1}, 10000, 40, 20000),
                                        entry({2024, 1, 2}, 10001, 40, 20000, 0, 300000),
                                        entry({2024, 12, 1}, 90000, 40, 20000)};
        frmKoltsegek k(Plate, kx::costs::build(log, {}, Plate));
        k.show();
        QVERIFY(QTest::qWaitForWindowExposed(&k));
        QTreeWidget *t = k.twKoltsegek;
        QVERIFY(!t->topLevelItem(0)->isExpanded());
        QCOMPARE(t->topLevelItem(0)->child(0)->text(7), QStringLiteral("340 000,00"));
        // Measured again with the months open, no column needs more room.
        t->expandAll();
        for (int c = 1; c < t->columnCount(); ++c) {
            const int shown = t->columnWidth(c);
            t->resizeColumnToContents(c);
            QVERIFY2(t->columnWidth(c) <= shown, qPrintable(t->headerItem()->text(c)));
        }
    }

    // The chart's value axis writes its figures as the 2D charts do, grouped in
    // the user's number format ("800 000"), not "800000".
    void chartFiguresGrouped()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
        const QList<NapiadatRekord> log{entry({2024, 1, 1}, 10000, 40, 20000),
                                        entry({2024, 6, 1}, 20000, 40, 750000)};
        frmKoltsegek k(Plate, kx::costs::build(log, {}, Plate));
        k.show();
        QVERIFY(QTest::qWaitForWindowExposed(&k));
        QStringList figures;
        for (QGraphicsItem *item : k.chKoltsegek->scene()->items())
            if (auto *text = dynamic_cast<QGraphicsTextItem *>(item); text && text->isVisible())
                figures << text->toPlainText();
        // The text items give a non-breaking space back as a plain one.
        const QString top = QLocale().toString(800000).replace(QChar::Nbsp, u' ');
        QLocale::setDefault(before);
        QVERIFY2(figures.contains(top), qPrintable(figures.join(u'|')));
        for (const QString &figure : figures)
            QVERIFY2(!QRegularExpression(QStringLiteral("\\d{4}")).match(figure).hasMatch() || figure == "2024",
                     qPrintable(figure));
    }

    void badVehicle_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("no plate") << "" << "Nincs megadva rendszám!\r\nÍgy nincs mit kimutatni...";
        QTest::newRow("never added") << "NINCS-1" << "Nincs felvéve ilyen rendszámú jármű: NINCS-1!\r\nÍgy nincs mit kimutatni...";
    }

    void badVehicle()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        writeVehicles(folder, {Plate});
        frmKordax w(folder);
        w.Form_Load();
        w.Combo1->setEditText(typed);
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        bool opened = false;
        ModalAnswers answers;
        answers.push(QMessageBox::Ok);
        onModalWindow<frmKoltsegek>([&](frmKoltsegek *k) {
            opened = true;
            k->close();
        });
        w.mnuKoltsegek->trigger();
        QVERIFY2(answers.done(), qPrintable(answers.problems().join('\n')));
        QCOMPARE(answers.seen(0).text, message);
        QVERIFY(!opened);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }

    // The printout: the table's pages (years and the total in bold) and the chart's page.
    void printout()
    {
        const kx::costs::Report r = kx::costs::build(handLog(), handJobs(), Plate);
        const QList<kx::print::Page> pages = kx::costs::layout(r, "ABC-123 költségei");
        QCOMPARE(pages.size(), 1);
        QStringList bold;
        for (const kx::print::Text &t : pages.at(0).texts) {
            if (t.bold && t.x < 20)
                bold << t.text;
        }
        QCOMPARE(bold, (QStringList{"2023", "2024", "2025", "2026", "Összesen"}));
        QCOMPARE(pages.at(0).texts.at(0).text, QStringLiteral("ABC-123 költségei"));

        // More rows than a page holds go on to the next page, headings repeated.
        QList<NapiadatRekord> long_;
        for (int y = 2000; y < 2010; ++y)
            for (int m = 1; m <= 12; ++m)
                long_ << entry({y, m, 1}, 1000 * (y - 1999) + m, 10, 1000);
        const QList<kx::print::Page> many = kx::costs::layout(kx::costs::build(long_, {}, Plate), "x");
        QCOMPARE(many.size(), 4); // 10 years + 120 months + the total: 131 rows, 40 a page
        QCOMPARE(many.at(3).texts.at(1).text, QStringLiteral("Év"));

        QTemporaryDir dir;
        const QString pdf = dir.filePath("k.pdf");
        auto printer = kx::print::pdfPrinter(pdf);
        frmKoltsegek k(Plate, r);
        QVERIFY(k.printOn(*printer));
        printer.reset();
        const QByteArray bytes = fileBytes(pdf);
        QVERIFY(bytes.startsWith("%PDF"));
        QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 2);
    }
};

QTEST_MAIN(TestCosts)
#include "test_costs.moc"
