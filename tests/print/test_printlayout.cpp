// The list printout as laid out and drawn: the cells of a row, the ruled
// pages of at most 40 rows, the totals, and the pages drawn on an image and
// into a PDF file.

#include "common/dates.h"
#include "common/format.h"
#include "common/locale.h"
#include "print/listlayout.h"
#include "print/listprinter.h"
#include "storage/codepage.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace kx::print;

Q_DECLARE_METATYPE(NapiadatRekord)

namespace {

kx::common::Locale localeNamed(const QString &name)
{
    if (name == QLatin1String("hu"))
        return kx::common::Locale::hungarian();
    if (name == QLatin1String("qt-hu"))
        return kx::common::Locale::qtHungarian();
    if (name == QLatin1String("c")) {
        kx::common::Locale c = kx::common::Locale::english();
        c.shortDateFormat = QStringLiteral("d MMM yyyy"); // the C locale's: 11 characters for a two-digit day
        return c;
    }
    return kx::common::Locale::english();
}

NapiadatRekord record(qint32 km, qint64 litreRaw, QDate day = QDate(2013, 3, 15))
{
    NapiadatRekord r;
    r.KmOra = km;
    r.TankoltLiter = kx::common::Currency::fromRaw(litreRaw);
    r.Datum = kx::common::toDateValue(day);
    return r;
}

// n rows, newest first as the main list shows them: 100 km and 35.5 litres apart.
QList<Row> rows(int n)
{
    QList<Row> out;
    for (int i = 0; i < n; ++i) {
        const qint32 km = 100000 - 100 * i;
        out.append(Row{double(km), record(km, 355000)});
    }
    return out;
}

constexpr double LineHeight = 3.5;

QList<Line> verticals(const Page &p)
{
    QList<Line> out;
    for (const Line &l : p.lines) {
        if (l.x1 == l.x2)
            out.append(l);
    }
    return out;
}

QList<double> horizontalYs(const Page &p)
{
    QList<double> out;
    for (const Line &l : p.lines) {
        if (l.y1 == l.y2) {
            out.append(l.y1);
            if (l.x1 != 9 || l.x2 != 280)
                out.append(-1); // a rule of the wrong length shows up as a stray value
        }
    }
    return out;
}

QList<Text> textsAt(const Page &p, double y)
{
    QList<Text> out;
    for (const Text &t : p.texts) {
        if (t.y == y)
            out.append(t);
    }
    return out;
}

int darkPixels(const QImage &img, const QRect &r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (qGray(img.pixel(x, y)) < 128)
                ++n;
        }
    }
    return n;
}

// A white image at 'dpi' of the printable landscape page.
QImage blankPage(int dpi)
{
    QImage img(qRound(290 * dpi / 25.4), qRound(200 * dpi / 25.4), QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    return img;
}

} // namespace

class TestPrintLayout : public QObject {
    Q_OBJECT

private slots:
    void init() { kx::common::setLocale(kx::common::Locale::hungarian()); }

    void rowCells_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<NapiadatRekord>("rec");
        QTest::addColumn<QStringList>("expected");

        NapiadatRekord r = record(123456, 355000);
        r.Olajcsere = true;
        r.Gyertyacsere = true;
        r.Alkatresz = QStringLiteral("  olajszűrő");
        r.Megjegyzes = QStringLiteral("Tankolás");
        QTest::newRow("oil and plugs, no filter; 35,50 after four spaces")
            << "hu" << r
            << QStringList{"2013.03.15", " 123456 ", "    35,50", "   csere", " ", "   csere", "olajszűrő", "Tankolás"};

        NapiadatRekord f = record(0, 5000, QDate(2009, 11, 2));
        f.Szurocsere = true;
        QTest::newRow("half a litre, filter only, odometer 0")
            << "hu" << f << QStringList{"2009.11.02", " 0 ", "      ,50", " ", "   csere", " ", "", ""};

        QTest::newRow("nothing fuelled") << "hu" << record(1000, 0)
                                         << QStringList{"2013.03.15", " 1000 ", "      ,00", " ", " ", " ", "", ""};
        QTest::newRow("1234,56 litres") << "hu" << record(1000, 12345600)
                                        << QStringList{"2013.03.15", " 1000 ", "  1234,56", " ", " ", " ", "", ""};
        QTest::newRow("nine characters and more are not padded")
            << "hu" << record(1000, 12345678900)
            << QStringList{"2013.03.15", " 1000 ", "1234567,89", " ", " ", " ", "", ""};
        QTest::newRow("decimal point, short American date")
            << "en" << record(-5, 355000)
            << QStringList{"3/15/13", "-5 ", "    35.50", " ", " ", " ", "", ""};
        QTest::newRow("long short date keeps its day")
            << "qt-hu" << record(1000, 355000) << QStringList{"2013.03.15", " 1000 ", "    35,50", " ", " ", " ", "", ""};
        QTest::newRow("eleven characters without a closing stop keep the year")
            << "c" << record(1000, 355000, QDate(2013, 11, 30))
            << QStringList{"30Nov2013", " 1000 ", "    35.50", " ", " ", " ", "", ""};
        QTest::newRow("a one-digit day fits as it is")
            << "c" << record(1000, 355000, QDate(2013, 11, 5))
            << QStringList{"5 Nov 2013", " 1000 ", "    35.50", " ", " ", " ", "", ""};
    }
    void rowCells()
    {
        QFETCH(QString, locale);
        QFETCH(NapiadatRekord, rec);
        QFETCH(QStringList, expected);
        QCOMPARE(cells(rec, localeNamed(locale)), expected);
    }

    // Each row's cells on its page are what cells() makes of its own record,
    // whatever the rows around it: texts made once and shared among rows, or
    // written over from row to row, never carry over into another row's cells.
    void pageCellsAreEachRowsOwn_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("hu") << "hu";
        QTest::newRow("en") << "en";
    }
    void pageCellsAreEachRowsOwn()
    {
        QFETCH(QString, locale);
        const kx::common::Locale loc = localeNamed(locale);
        const QString blank(50, u' ');
        auto field = [](const QString &text) { return text.leftJustified(50, u' '); };
        auto add = [](QList<NapiadatRekord> &log, qint32 km, qint64 litreRaw, QDate day, const QString &part,
                      const QString &note, int changes = 0) {
            NapiadatRekord r = record(km, litreRaw, day);
            r.Alkatresz = part;
            r.Megjegyzes = note;
            r.Olajcsere = changes & 1;
            r.Szurocsere = changes & 2;
            r.Gyertyacsere = changes & 4;
            log.append(r);
        };
        const QDate day(2013, 3, 15);
        QList<NapiadatRekord> log;
        add(log, 123456, 355000, day, blank, blank);
        add(log, 123000, 355000, day, field(QStringLiteral("  olajszűrő")), field(QStringLiteral("Tankolás")), 1);
        add(log, 999, 355050, day.addDays(-200), field(QStringLiteral("KIPUFOGÓ DOBKÖZÉPSŐ ÉS HÁTSÓ + BILINCSEK, TÖMÍTÉS")),
            QStringLiteral("\t") + QString(49, u' '), 6);
        add(log, -5, 355049, day.addDays(-201), kx::storage::decodeText(QByteArray(50, ' ')), field(QStringLiteral("Tankolás")));
        add(log, 0, 5000, day.addDays(-201), kx::storage::decodeText(QByteArray(50, ' ')), kx::storage::decodeText(QByteArray(50, ' ')), 7);
        add(log, 1000, 12345, QDate(2009, 11, 2), QString(), QStringLiteral("x"));
        add(log, 1000, 12345678900, QDate(2009, 11, 2), field(QStringLiteral("olajszűrő")), blank);
        add(log, 50, -355000, QDate(2009, 10, 30), blank, QString(50, u'\t'));
        add(log, 50, 2'000'000'000'000, QDate(2009, 10, 30), blank, blank);

        // More rows than two pages hold, in an order of their own, with rows
        // that point at no record and outside the log.
        LogRows rows;
        rows.log = log;
        const QList<qsizetype> order{2, 1, 0, 3, 4, 5, 6, 7, 8, -1, 100, 4, 4, 0};
        for (int k = 0; k < 7; ++k) {
            for (qsizetype at : order)
                rows.rows.append(LogRows::Ref{double(k), at});
        }
        const ListLayout layout(rows, QStringLiteral("ABC-123"), LineHeight, std::numeric_limits<double>::infinity(), loc);
        QCOMPARE(layout.pageCount(), 3);
        qsizetype row = 0;
        for (int p = 0; p < layout.pageCount(); ++p) {
            const Page page = layout.page(p);
            for (int i = 1; i <= RowsPerPage && row < rows.rows.size(); ++i, ++row) {
                const qsizetype at = rows.rows.at(row).record;
                const NapiadatRekord r = at >= 0 && at < log.size() ? log.at(at) : NapiadatRekord();
                QStringList printed;
                for (const Text &t : textsAt(page, 26 + 4 * i))
                    printed << t.text;
                QVERIFY2(printed == cells(r, loc), qPrintable(QStringLiteral("row %1: %2 / %3").arg(row).arg(
                                                        printed.join(u'|'), cells(r, loc).join(u'|'))));
            }
        }
        QCOMPARE(row, rows.rows.size());
    }

    // The litre cell as the "##.00" pattern writes the figure, padded to nine
    // characters: every centilitre up to beyond a tank's worth, the halves
    // around each, and figures far from any fill.
    void litreCellsAsThePatternWritesThem_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("hu") << "hu";
        QTest::newRow("en") << "en";
    }
    void litreCellsAsThePatternWritesThem()
    {
        QFETCH(QString, locale);
        const kx::common::Locale loc = localeNamed(locale);
        auto expected = [&](qint64 raw) {
            const QString value = kx::common::formatPattern(kx::common::Currency::fromRaw(raw).toDouble(), u"##.00", loc);
            return value.size() < 9 ? QString(9 - value.size(), u' ') + value : value;
        };
        QList<qint64> raws{-355000, -50, -49, -1, 999'999'999'999, 1'000'000'000'000, 12'345'678'999'950,
                           123'456'789'012'345};
        for (qint64 centilitres = 0; centilitres <= 20000; ++centilitres) {
            for (qint64 below : {0, 1, 49, 50, 51, 99})
                raws << centilitres * 100 + below;
        }
        for (qint64 raw = 2'000'000; raw < 1'000'000'000'000; raw = raw * 3 + 7)
            raws << raw;
        for (const qint64 raw : raws) {
            const QString made = litreCell(kx::common::Currency::fromRaw(raw), loc);
            if (made != expected(raw))
                QFAIL(qPrintable(QStringLiteral("%1: %2 / %3").arg(raw).arg(made, expected(raw))));
        }
    }

    // Every page: header, headings between two rules, its rows each with the rule
    // below, and the nine vertical rules down to the grid bottom.
    void pages_data()
    {
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<QList<int>>("rowsOnPages");

        QTest::newRow("one row") << 1 << QList<int>{1};
        QTest::newRow("40 rows fill one page") << 40 << QList<int>{40};
        QTest::newRow("41 rows") << 41 << QList<int>{40, 1};
        QTest::newRow("85 rows") << 85 << QList<int>{40, 40, 5};
    }
    void pages()
    {
        QFETCH(int, rowCount);
        QFETCH(QList<int>, rowsOnPages);
        const QList<Row> in = rows(rowCount);
        const QList<Page> out = layoutList(in, QStringLiteral("ABC-123 2013"), LineHeight);
        QCOMPARE(out.size(), rowsOnPages.size());

        int first = 0; // index of the page's first row
        for (int p = 0; p < out.size(); ++p) {
            const Page &page = out.at(p);
            const int n = rowsOnPages.at(p);
            QCOMPARE(page.texts.first(), (Text{10, 15, 12, false, QStringLiteral("ABC-123 2013"), 270}));

            const QList<Text> headings = textsAt(page, 26);
            QCOMPARE(headings.size(), 8);
            const QStringList names{"Dátum", "Km. óra", "Tankolás", "Olajcsere", "L. szűrő", "Gyertya", "Alkatrész", "Megjegyzés"};
            const QList<double> xs{10, 30, 50, 70, 85, 100, 115, 190};
            // Each text has the room up to half a millimetre before the next rule.
            const QList<double> rooms{18.5, 18.5, 18.5, 13.5, 13.5, 13.5, 73.5, 89.5};
            for (int c = 0; c < 8; ++c)
                QCOMPARE(headings.at(c), (Text{xs.at(c), 26, 8, false, names.at(c), rooms.at(c)}));

            QList<double> rules{25, 29};
            for (int i = 1; i <= n; ++i) {
                const double y = 26 + 4 * i;
                rules.append(y + 3);
                const QList<Text> row = textsAt(page, y);
                QCOMPARE(row.size(), 8);
                QCOMPARE(row.at(1).text, kmCell(in.at(first + i - 1).record.KmOra));
                for (int c = 0; c < 8; ++c) {
                    QCOMPARE(row.at(c).x, xs.at(c));
                    QCOMPARE(row.at(c).width, rooms.at(c));
                }
            }
            QCOMPARE(horizontalYs(page), rules);

            const double bottom = 25 + 4 * (n + 1);
            const QList<double> vx{9, 29, 49, 69, 84, 99, 114, 189, 280};
            const QList<Line> v = verticals(page);
            QCOMPARE(v.size(), 9);
            for (int c = 0; c < 9; ++c)
                QCOMPARE(v.at(c), (Line{vx.at(c), 25, vx.at(c), bottom}));
            first += n;
        }
        QCOMPARE(first, rowCount);
    }

    // The totals in bold on the last page, one empty line below the last row:
    // the distance from the first and last rows, the litres of every page.
    // Only where the printable page is too short for them do they move onto a
    // page of their own, under the header.
    void totals_data()
    {
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<double>("pageHeight");
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<double>("kmY");
        QTest::addColumn<QString>("km");
        QTest::addColumn<QString>("litres");

        const double any = std::numeric_limits<double>::infinity();
        QTest::newRow("one row: the distance prints as its separator space")
            << 1 << any << 1 << 30 + 2 * LineHeight << "Kilométer összesen:   km." << "Tankolás összesen:   35,50 liter";
        QTest::newRow("40 rows") << 40 << any << 1 << 186 + 2 * LineHeight << "Kilométer összesen: 3 900 km."
                                 << "Tankolás összesen:  1 420,00 liter";
        QTest::newRow("40 rows, the totals just fit the page")
            << 40 << 186 + 4 * LineHeight << 1 << 186 + 2 * LineHeight << "Kilométer összesen: 3 900 km."
            << "Tankolás összesen:  1 420,00 liter";
        QTest::newRow("40 rows, a page too short for the totals")
            << 40 << 197.3 << 2 << 30.0 << "Kilométer összesen: 3 900 km." << "Tankolás összesen:  1 420,00 liter";
        QTest::newRow("41 rows: litres of both pages")
            << 41 << 197.3 << 2 << 30 + 2 * LineHeight << "Kilométer összesen: 4 000 km."
            << "Tankolás összesen:  1 455,50 liter";
    }
    void totals()
    {
        QFETCH(int, rowCount);
        QFETCH(double, pageHeight);
        QFETCH(int, pageCount);
        QFETCH(double, kmY);
        QFETCH(QString, km);
        QFETCH(QString, litres);
        const QList<Page> out = layoutList(rows(rowCount), QStringLiteral("fejléc"), LineHeight, pageHeight);
        QCOMPARE(out.size(), pageCount);
        const QList<Text> &texts = out.last().texts;
        QCOMPARE(texts.at(texts.size() - 2), (Text{50, kmY, 8, true, km}));
        QCOMPARE(texts.last(), (Text{50, kmY + LineHeight, 8, true, litres}));
        QVERIFY(texts.last().y + LineHeight <= pageHeight);
        if (rowCount % RowsPerPage == 0 && pageCount > rowCount / RowsPerPage) {
            // The page of the totals alone: the header line and nothing of the table.
            QCOMPARE(texts.size(), 3);
            QCOMPARE(texts.first(), (Text{10, 15, 12, false, QStringLiteral("fejléc"), 270}));
            QVERIFY(out.last().lines.isEmpty());
        }
        for (const Page &p : out) {
            for (int i = 0; i < p.texts.size(); ++i) {
                if (p.texts.at(i).bold)
                    QVERIFY(&p == &out.last() && i >= p.texts.size() - 2);
            }
        }
    }

    // The distance is the first row's odometer cell minus the last row's, as the list shows them.
    void kmTotalFromTheListCells()
    {
        QList<Row> in{Row{2000, record(1, 0)}, Row{1500, record(2, 0)}, Row{1000, record(3, 0)}};
        const QList<Page> out = layoutList(in, QString(), LineHeight);
        QCOMPARE(out.last().texts.at(out.last().texts.size() - 2).text, QStringLiteral("Kilométer összesen: 1 000 km."));
    }

    // Lines and texts land at their millimetres, the totals in bold.
    void drawnOnAnImage()
    {
        const int dpi = 100;
        const double px = dpi / 25.4;
        QImage img = blankPage(dpi);
        const QList<Page> out = layoutList(rows(2), QStringLiteral("ABC-123"), LineHeight);
        {
            QPainter painter(&img);
            drawPage(painter, out.first(), printFont());
        }
        auto at = [&](double xMm, double yMm) { return QPoint(qRound(xMm * px), qRound(yMm * px)); };
        auto darkNear = [&](double xMm, double yMm) {
            return darkPixels(img, QRect(at(xMm, yMm) - QPoint(1, 1), QSize(3, 3))) > 0;
        };
        // Rules: the grid of two rows ends at 37 mm.
        QVERIFY(darkNear(9, 27));
        QVERIFY(darkNear(280, 36));
        QVERIFY(darkNear(200, 25));
        QVERIFY(darkNear(200, 37));
        QVERIFY(!darkNear(9, 40));
        QVERIFY(!darkNear(280, 40));
        // Texts: the header at (10, 15), nothing left of the table.
        QVERIFY(darkPixels(img, QRect(at(10, 15), at(30, 20))) > 20);
        QVERIFY(darkPixels(img, QRect(at(0, 0), at(8, 190))) == 0);

        // The same total drawn bold covers more ink than plain.
        auto ink = [&](bool bold) {
            QImage one = blankPage(dpi);
            Page p;
            p.texts.append(Text{50, 50, 8, bold, QStringLiteral("Tankolás összesen:  1 455,50 liter")});
            QPainter painter(&one);
            drawPage(painter, p, printFont());
            painter.end();
            return darkPixels(one, QRect(at(45, 45), at(120, 60)));
        };
        QVERIFY2(ink(true) > ink(false) * 11 / 10, qPrintable(QStringLiteral("%1 %2").arg(ink(true)).arg(ink(false))));
    }

    // A cell too long for its column is narrowed into it: its ink reaches
    // close to the next rule and never past it, and a cell that fits keeps its width.
    void longCellStaysInItsColumn()
    {
        const int dpi = 200;
        const double px = dpi / 25.4;
        auto inkRight = [&](const QString &text) {
            QImage img = blankPage(dpi);
            Page p;
            p.texts.append(Text{115, 50, 8, false, text, 73.5});
            QPainter painter(&img);
            drawPage(painter, p, printFont());
            painter.end();
            for (int x = img.width() - 1; x >= 0; --x) {
                if (darkPixels(img, QRect(x, qRound(49 * px), 1, qRound(6 * px))) > 0)
                    return x / px;
            }
            return 0.0;
        };
        const double wide = inkRight(QStringLiteral("KIPUFOGÓ DOBKÖZÉPSŐ ÉS HÁTSÓ + BILINCSEK, TÖMÍTÉSŐ"));
        QVERIFY2(wide > 180 && wide <= 188.5, qPrintable(QString::number(wide)));
        const double shortText = inkRight(QStringLiteral("olajszűrő"));
        QVERIFY2(shortText > 120 && shortText < 150, qPrintable(QString::number(shortText)));
    }

    // Two pages of a PDF, landscape A4.
    void drawnIntoAPdf()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lista.pdf"));
        {
            auto printer = pdfPrinter(path);
            // 210 mm less the two 5 mm margins: room for the totals after a full page.
            QCOMPARE(qRound(printableHeight(*printer) * 10), 2000);
            const QFont font = printFont();
            QVERIFY(drawPages(*printer, layoutList(rows(41), QStringLiteral("ABC-123"), lineHeight(font, *printer)), font));
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray pdf = f.readAll();
        QVERIFY(pdf.startsWith("%PDF"));
        QCOMPARE(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 2);
        // 297 x 210 mm in points, wider than high.
        QVERIFY(pdf.contains("/MediaBox [0 0 841") || pdf.contains("/MediaBox [0 0 842"));
    }

    void pdfIntoAMissingFolderFails()
    {
        QTemporaryDir dir;
        auto printer = pdfPrinter(dir.filePath(QStringLiteral("nincs/lista.pdf")));
        QVERIFY(!drawPages(*printer, layoutList(rows(1), QString(), 3.5), printFont()));
    }

    void lineHeightOfTheTableFont()
    {
        // One line of an 8-point font is a little over its 2.8 mm size on any device.
        QImage img = blankPage(100);
        auto printer = pdfPrinter(QString());
        for (QPaintDevice *d : {static_cast<QPaintDevice *>(&img), static_cast<QPaintDevice *>(printer.get())}) {
            const double h = lineHeight(printFont(), *d);
            QVERIFY2(h > 2.8 && h < 4.5, qPrintable(QString::number(h)));
        }
    }
};

QTEST_MAIN(TestPrintLayout)
#include "test_printlayout.moc"
