/*
 * Checks the helpers that read and write numbers, money and dates, and those for version texts and
 * window placement, mostly against tables of inputs and expected results. Rows name a locale by a
 * short text, which localeNamed turns into the Locale value handed to the helper. Texts go inward
 * through the parsing helpers and outward through the formatting ones, and money is compared by
 * its raw count of ten-thousandths, so no digit is lost on the way. The tests share no state but
 * the process default locale, which is set once before the first of them.
 */
#include "common/currency.h"
#include "common/dates.h"
#include "common/format.h"
#include "common/locale.h"
#include "common/numbers.h"
#include "common/placement.h"
#include "common/version.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTest>

#include <cmath>
#include <limits>
#include <utility>

using kx::common::Currency;
using kx::common::Locale;

namespace {

// Lets a data row carry a locale as plain text. An unknown name ends the whole run through qFatal,
// which does not return, so a mistyped row cannot pass under some other locale.
Locale localeNamed(const QString &name)
{
    if (name == u"hu")
        return Locale::hungarian();
    if (name == u"qthu")
        return Locale::qtHungarian();
    if (name == u"en")
        return Locale::english();
    qFatal("unknown locale %s", qPrintable(name));
}

// Expected texts show their spaces as '␣' so that leading and doubled spaces are visible.
QString spaced(const char *visible)
{
    // The marker is not ASCII, so the bytes have to be decoded as UTF-8 before it can be found. It
    // becomes an ordinary space, not a no-break one.
    return QString::fromUtf8(visible).replace(u'␣', u' ');
}

// The two ends of qint64 serve both as saturation results and as the extreme raw amounts of
// Currency. They come from numeric_limits because the smallest value cannot be written as one
// literal: the minus sign would apply to a number already too large.
constexpr qint64 Int64Max = std::numeric_limits<qint64>::max();
constexpr qint64 Int64Min = std::numeric_limits<qint64>::min();

} // namespace

// A slot declared here without its body below fails at link time, and a body can run as a test
// only when it is declared under private slots. Each test builds its own inputs, so their order
// does not matter.
class TestCommon : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void leadingNumber_data();
    void leadingNumber();
    void readBackNumber_data();
    void readBackNumber();
    void parseNumber_data();
    void parseNumber();
    void numberBoxText_data();
    void numberBoxText();
    void numberBoxTextKeepsTheLongestNumber();
    void numberBoxTextOfALongPaste();
    void wholeNumbers_data();
    void wholeNumbers();
    void currencyFromText_data();
    void currencyFromText();
    void currencyFromDouble_data();
    void currencyFromDouble();
    void roundHalfEven_data();
    void roundHalfEven();
    void wholeDivide_data();
    void wholeDivide();
    void plainNumber_data();
    void plainNumber();
    void plainCurrency_data();
    void plainCurrency();
    void formatPattern_data();
    void formatPattern();

    void dateValues_data();
    void dateValues();
    void dateTimeFromOddValues();
    void dateTexts_data();
    void dateTexts();
    void daysBetween_data();
    void daysBetween();

    void versionText();
    void placeWithin_data();
    void placeWithin();
};

// Qt Test calls this once, before any other slot. A helper that formatted through the default
// locale would then show it in the "en" rows, for example by a decimal comma.
void TestCommon::initTestCase()
{
    // Every helper takes its locale as a value; a Hungarian process default must change nothing.
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
}

// Reading skips blanks, takes one sign, digits and one decimal point, and stops at the first
// character that does not fit. The locale plays no part, so a comma ends the number: "45,5" gives
// 45.
void TestCommon::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("stops at a decimal comma") << "45,5" << 45.0;
    QTest::newRow("blanks between digits skipped") << " 12 345" << 12345.0;
    QTest::newRow("formatted cost") << " 123 456 Ft." << 123456.0;
    QTest::newRow("litres with a comma") << "1 234,56 Liter" << 1234.0;
    // The tab, U+00A0 and U+202F are skipped like plain spaces, so the pieces 12, 345 and 6 join
    // to 123456.
    QTest::newRow("no-break spaces and tab") << QString::fromUtf8("\t12\u00A0345\u202F6") << 123456.0;
    QTest::newRow("point is the decimal point") << "-3.5x" << -3.5;
    QTest::newRow("second point stops") << "12.5.3" << 12.5;
    QTest::newRow("plus sign") << "+7" << 7.0;
    QTest::newRow("blank after the sign") << "- 5" << -5.0;
    // The letter ends the number like any other: 1, not 1000.
    QTest::newRow("no exponent") << "1e3" << 1.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("lone point") << "." << 0.0;
    // The second sign stops the reading before any digit, and what has no digits is 0.
    QTest::newRow("two signs") << "--5" << 0.0;
    QTest::newRow("record number at line end") << "   7" << 7.0;
    // Too many digits for a double: infinite, never 0 as if the box were empty.
    QTest::newRow("hundreds of digits") << QString(400, u'9') << std::numeric_limits<double>::infinity();
    // The sign must survive the overflow, so this is minus infinity.
    QTest::newRow("hundreds of digits, negative") << u'-' + QString(400, u'9') << -std::numeric_limits<double>::infinity();
    // The value is far below the smallest double and becomes 0. Underflow is an ordinary result
    // here, not a failure.
    QTest::newRow("hundreds of zero decimals") << "0." + QString(400, u'0') + u'1' << 0.0;
}

// The result is a plain double, so a caller cannot tell "abc" from "0"; parseNumber makes that
// difference.
void TestCommon::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(kx::common::leadingNumber(text), expected);
}

// These are texts as the formatting helpers write them, units included. Unlike leadingNumber, the
// reader follows the locale: its decimal separator counts, its grouping is skipped, and the first
// character that fits neither ends the number.
void TestCommon::readBackNumber_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("hu decimal comma") << "hu" << "35,50" << 35.5;
    QTest::newRow("hu consumption with unit") << "hu" << "6,55 Liter/100Km" << 6.55;
    // Patterns such as "##.00" write 0.75 as ",75", so a number that starts with the separator
    // must read back whole.
    QTest::newRow("hu nothing before the comma") << "hu" << ",75" << 0.75;
    QTest::newRow("hu grouped litres") << "hu" << " 1 234,56 Liter" << 1234.56;
    QTest::newRow("hu negative") << "hu" << "-,5" << -0.5;
    // A point is neither decimal nor grouping in Hungarian, so it ends the number and the 5 is
    // lost.
    QTest::newRow("hu point is not decimal") << "hu" << "12.5" << 12.0;
    QTest::newRow("hu message") << "hu" << QString::fromUtf8("Nem volt tankolás!") << 0.0;
    QTest::newRow("qthu no-break grouping") << "qthu" << QString::fromUtf8("1\u00A0234,5 Ft") << 1234.5;
    QTest::newRow("en grouped") << "en" << "1,234.5" << 1234.5;
    // In English the comma is grouping and is skipped wherever it stands, so the digits run
    // together to 3550.
    QTest::newRow("en comma is not decimal") << "en" << "35,50" << 3550.0;
}

void TestCommon::readBackNumber()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(kx::common::readBackNumber(text, localeNamed(locale)), expected);
}

// The whole text must be a number, or there is no result. Blanks around it are allowed, while a
// unit, an exponent or a foreign separator spoils all of it.
void TestCommon::parseNumber_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("value");

    QTest::newRow("hu decimal") << "hu" << "35,5" << true << 35.5;
    // A closing separator is accepted, so the text stays a number between typing the comma and the
    // first decimal.
    QTest::newRow("hu half typed decimals") << "hu" << "12," << true << 12.0;
    QTest::newRow("hu only decimals") << "hu" << ",5" << true << 0.5;
    QTest::newRow("hu grouped") << "hu" << "1 234,5" << true << 1234.5;
    QTest::newRow("hu no-break grouped") << "hu" << QString::fromUtf8("1\u00A0234,5") << true << 1234.5;
    // The size of the groups is not checked; a single separator between two digits is enough, so
    // "12 34" is 1234.
    QTest::newRow("hu lenient grouping") << "hu" << "12 34" << true << 1234.0;
    QTest::newRow("hu spaces around, sign") << "hu" << "  -3,25 " << true << -3.25;
    QTest::newRow("hu plus sign") << "hu" << "+4" << true << 4.0;
    QTest::newRow("hu leading zeros") << "hu" << "007" << true << 7.0;
    QTest::newRow("hu empty") << "hu" << "" << false << 0.0;
    QTest::newRow("hu blank") << "hu" << " " << false << 0.0;
    QTest::newRow("hu lone sign") << "hu" << "-" << false << 0.0;
    QTest::newRow("hu lone comma") << "hu" << "," << false << 0.0;
    QTest::newRow("hu trailing letter") << "hu" << "12a" << false << 0.0;
    QTest::newRow("hu point") << "hu" << "1.5" << false << 0.0;
    QTest::newRow("hu exponent") << "hu" << "1e5" << false << 0.0;
    QTest::newRow("hu unit") << "hu" << "5 Ft" << false << 0.0;
    QTest::newRow("hu doubled group") << "hu" << "1  234" << false << 0.0;
    // Grouping needs a digit on both sides. A blank before the comma has none after it, and the
    // text fails.
    QTest::newRow("hu group before comma") << "hu" << "12 ,5" << false << 0.0;
    QTest::newRow("hu group in decimals") << "hu" << "1,2 3" << false << 0.0;
    QTest::newRow("hu second comma") << "hu" << "1,2,3" << false << 0.0;
    QTest::newRow("en grouped") << "en" << "1,234.5" << true << 1234.5;
    QTest::newRow("en point") << "en" << "1.5" << true << 1.5;
    // The comma is grouping in English, so this is 15 and not one and a half.
    QTest::newRow("en lenient grouping") << "en" << "1,5" << true << 15.0;
    QTest::newRow("en space is not grouping") << "en" << "1 234" << false << 0.0;
}

void TestCommon::parseNumber()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(double, value);
    const std::optional<double> parsed = kx::common::parseNumber(text, localeNamed(locale));
    QCOMPARE(parsed.has_value(), isNumber);
    // isNumber must agree with parseNumber on every row, since the input boxes and the random test
    // below decide by it.
    QCOMPARE(kx::common::isNumber(text, localeNamed(locale)), isNumber);
    // Reading an empty optional is undefined, so the value is compared just where the row expects
    // one.
    if (isNumber)
        QCOMPARE(*parsed, value);
}

// The typed text is repaired, not refused: a point turns into the locale's decimal separator,
// later separators are dropped, and then the longest beginning that is a number is kept.
void TestCommon::numberBoxText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");

    QTest::newRow("hu point is the decimal comma") << "hu" << "40.5" << "40,5";
    // The first point becomes the comma and the second is dropped, so the 5 moves up behind 234.
    QTest::newRow("hu second separator dropped") << "hu" << "1.234.5" << "1,2345";
    QTest::newRow("hu second comma dropped") << "hu" << "1,2,3" << "1,23";
    QTest::newRow("hu letter cuts the rest") << "hu" << "12a3" << "12";
    QTest::newRow("hu starts with a letter") << "hu" << "abc123" << "";
    QTest::newRow("hu grouping kept") << "hu" << "1 000" << "1 000";
    // "12 ," is no number, but "12 " is, because a closing blank is allowed. The cut therefore
    // falls after the blank and takes the comma with it.
    QTest::newRow("hu blank kept after a number") << "hu" << "12 ,5" << "12 ";
    QTest::newRow("hu lone sign") << "hu" << "-" << "";
    // The point turns into a comma, but neither "-," nor "-" is a number, so nothing is left.
    QTest::newRow("hu half typed") << "hu" << "-." << "";
    QTest::newRow("hu only decimals") << "hu" << ".5" << ",5";
    QTest::newRow("en point stays") << "en" << "40.5" << "40.5";
    QTest::newRow("en second point dropped") << "en" << "1.234.5" << "1.2345";
    QTest::newRow("en grouping kept") << "en" << "1,234.5" << "1,234.5";
    // A space is not grouping in English. It passes as a closing blank after the 1, and the digits
    // behind it are cut.
    QTest::newRow("en space cuts") << "en" << "1 234" << "1 ";
}

void TestCommon::numberBoxText()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QCOMPARE(kx::common::numberBoxText(typed, localeNamed(locale)), kept);
}

// The one pass keeps exactly what taking the last character off until the
// text is a number would keep, on texts of the characters that matter.
void TestCommon::numberBoxTextKeepsTheLongestNumber()
{
    // Digits make up more than half of the characters, so many random texts start with a usable
    // number, while the rest supply separators, signs, blanks and a letter.
    const QString alphabet = QString::fromUtf8("0123456789 ,.-+a 	");
    // The fixed seed gives the same texts in each run, so a failure can be repeated.
    quint32 seed = 12345;
    const auto next = [&seed] {
        // The product wraps modulo 2^32, which is well defined for an unsigned type and part of
        // how the generator works.
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so higher ones are used;
        // the result lies in 0..32767.
        return (seed >> 16) & 0x7fff;
    };
    for (const char *name : {"hu", "en"}) {
        const Locale loc = localeNamed(QString::fromLatin1(name));
        for (int n = 0; n < 3000; ++n) {
            QString text;
            // Lengths run from 0 to 8, so the empty text is tried as well.
            const int length = int(next() % 9);
            for (int k = 0; k < length; ++k)
                text += alphabet.at(qsizetype(next() % alphabet.size()));
            // The expected text is built in two plain steps: first the separators are put right
            // over the whole text, then characters are taken off the end.
            QString expected;
            bool separatorSeen = false;
            for (QChar c : text) {
                // This must come before the separator test, so that a point counts as a decimal
                // separator too: in Hungarian "1.2,3" becomes "1,23".
                if (c == u'.')
                    c = loc.decimalSeparator;
                // std::exchange sets the flag and returns its old value, so the first separator
                // passes and later ones are skipped. The comparison stands first, so other
                // characters leave the flag alone.
                if (c == loc.decimalSeparator && std::exchange(separatorSeen, true))
                    continue;
                expected += c;
            }
            // The longest beginning is tried first, so the first one accepted is the longest.
            // Testing for empty ends the loop when no beginning is a number.
            while (!expected.isEmpty() && !kx::common::isNumber(expected, loc))
                expected.chop(1);
            QVERIFY2(kx::common::numberBoxText(text, loc) == expected, qPrintable(name + (": \"" + text + '"')));
        }
    }
}

// Guards the running time on 100000 characters. Taking one character off and checking again would
// read the text over and over, with work growing by the square of its length.
void TestCommon::numberBoxTextOfALongPaste()
{
    // With the letter in front no beginning is a number, so the slow way would have to shorten the
    // text down to nothing.
    const QString letters = u'x' + QString(99999, u'7');
    const QString digits = QString(99999, u'7') + u'x';
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(kx::common::numberBoxText(letters, Locale::hungarian()), QString());
    QCOMPARE(kx::common::numberBoxText(digits, Locale::hungarian()), digits.chopped(1));
    // The limit covers both calls together and is wall-clock time, so it leaves room for one pass
    // over each text but not for repeated ones.
    QVERIFY2(clock.elapsed() < 100, qPrintable(QString::number(clock.elapsed())));
}

// One table serves toWholeNumber and toInt32. fitsInt32 can be true only together with isWhole,
// and a row with isWhole false has its number ignored.
void TestCommon::wholeNumbers_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isWhole");
    QTest::addColumn<qint64>("whole");
    QTest::addColumn<bool>("fitsInt32");

    QTest::newRow("half down to even") << "hu" << "2,5" << true << qint64(2) << true;
    QTest::newRow("half up to even") << "hu" << "3,5" << true << qint64(4) << true;
    QTest::newRow("negative half") << "hu" << "-2,5" << true << qint64(-2) << true;
    // As a double this text would be exactly 2.5 and go to 2. The result 3 needs the decision to
    // be made on the written digits.
    QTest::newRow("just above half") << "hu" << "2,5000000000000001" << true << qint64(3) << true;
    // The same from below: the nearest double is 3.5, which would go to 4, but the digits say 3.
    QTest::newRow("just below half") << "hu" << "3,4999999999999999" << true << qint64(3) << true;
    QTest::newRow("grouped") << "hu" << " 1 234 " << true << qint64(1234) << true;
    QTest::newRow("half typed") << "hu" << "12," << true << qint64(12) << true;
    QTest::newRow("en grouped") << "en" << "1,234.5" << true << qint64(1234) << true;
    QTest::newRow("int32 max") << "hu" << "2147483647" << true << qint64(2147483647) << true;
    QTest::newRow("int32 min") << "hu" << "-2147483648" << true << qint64(-2147483647) - 1 << true;
    // The half goes to the even -2147483648, which fits. The range is therefore judged after
    // rounding, not before.
    QTest::newRow("rounds into int32 min") << "hu" << "-2147483648,5" << true << qint64(-2147483647) - 1 << true;
    // Here the half goes up to 2147483648, one past the largest qint32: still a whole number, but
    // toInt32 gives nothing.
    QTest::newRow("rounds past int32 max") << "hu" << "2147483647,5" << true << qint64(2147483648) << false;
    QTest::newRow("above int32") << "hu" << "2147483648" << true << qint64(2147483648) << false;
    QTest::newRow("int64 max") << "hu" << "9223372036854775807" << true << Int64Max << false;
    // Text beyond qint64 gives no result, while roundHalfEven saturates for a double that large.
    QTest::newRow("above int64") << "hu" << "9223372036854775808" << false << qint64(0) << false;
    QTest::newRow("not a number") << "hu" << "12a" << false << qint64(0) << false;
    QTest::newRow("empty") << "hu" << "" << false << qint64(0) << false;
}

void TestCommon::wholeNumbers()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, isWhole);
    QFETCH(qint64, whole);
    QFETCH(bool, fitsInt32);
    const Locale loc = localeNamed(locale);

    const std::optional<qint64> w = kx::common::toWholeNumber(text, loc);
    QCOMPARE(w.has_value(), isWhole);
    if (isWhole)
        QCOMPARE(*w, whole);

    const std::optional<qint32> i = kx::common::toInt32(text, loc);
    QCOMPARE(i.has_value(), fitsInt32);
    if (fitsInt32)
        QCOMPARE(qint64(*i), whole);
}

// Raw amounts count ten-thousandths, so "35,5" is 355000. Digits after the fourth decimal are
// rounded half to even.
void TestCommon::currencyFromText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("raw");

    QTest::newRow("fifth decimal rounds") << "hu" << "35,55555" << true << qint64(355556);
    QTest::newRow("half to even zero") << "hu" << "0,00005" << true << qint64(0);
    QTest::newRow("half to even two") << "hu" << "0,00015" << true << qint64(2);
    // In ten-thousandths this is -12345.5, and the even neighbour is -12346.
    QTest::newRow("negative half") << "hu" << "-1,23455" << true << qint64(-12346);
    // Digits behind the fifth decimal count as well: this is just over half of one ten-thousandth,
    // so it becomes 1 instead of the even 0.
    QTest::newRow("above half") << "hu" << "0,000050001" << true << qint64(1);
    QTest::newRow("litres") << "hu" << "35,5" << true << qint64(355000);
    QTest::newRow("grouped") << "hu" << "1 234,5" << true << qint64(12345000);
    QTest::newRow("only decimals") << "hu" << ",5" << true << qint64(5000);
    QTest::newRow("en grouped") << "en" << "1,234.5" << true << qint64(12345000);
    QTest::newRow("largest") << "hu" << "922337203685477,5807" << true << Int64Max;
    // The range reaches one ten-thousandth further below zero than above it, so the same digits
    // without the minus sign are out of range.
    QTest::newRow("smallest") << "hu" << "-922337203685477,5808" << true << Int64Min;
    QTest::newRow("out of range") << "hu" << "922337203685477,5808" << false << qint64(0);
    QTest::newRow("not a number") << "hu" << "abc" << false << qint64(0);
    QTest::newRow("point in hu") << "hu" << "3.5" << false << qint64(0);
}

void TestCommon::currencyFromText()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, raw);
    const std::optional<Currency> c = kx::common::toCurrency(text, localeNamed(locale));
    QCOMPARE(c.has_value(), valid);
    if (valid)
        QCOMPARE(c->raw(), raw);
}

// A double seldom holds a decimal half exactly, yet the result must be the one its written digits
// call for: 0.00015 is 1.5 ten-thousandths and becomes 2.
void TestCommon::currencyFromDouble_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("raw");

    QTest::newRow("fifth decimal rounds") << 35.55555 << true << qint64(355556);
    QTest::newRow("half to even zero") << 0.00005 << true << qint64(0);
    QTest::newRow("half to even two") << 0.00015 << true << qint64(2);
    QTest::newRow("negative half") << -0.00015 << true << qint64(-2);
    // The sum is slightly above 0.3 in binary; the excess is far below one ten-thousandth and must
    // not show.
    QTest::newRow("binary noise") << 0.1 + 0.2 << true << qint64(3000);
    QTest::newRow("consumption") << 41.13333333333333 << true << qint64(411333);
    QTest::newRow("whole") << 123456.0 << true << qint64(1234560000);
    // Scaled to ten-thousandths this leaves the range of qint64, so there is no amount. NaN and
    // infinity likewise give an empty optional, which callers must check.
    QTest::newRow("too large") << 1e20 << false << qint64(0);
    QTest::newRow("not a number") << std::nan("") << false << qint64(0);
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << false << qint64(0);
}

void TestCommon::currencyFromDouble()
{
    QFETCH(double, value);
    QFETCH(bool, valid);
    QFETCH(qint64, raw);
    const std::optional<Currency> c = Currency::fromDouble(value);
    QCOMPARE(c.has_value(), valid);
    if (valid)
        QCOMPARE(c->raw(), raw);
}

void TestCommon::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("expected");

    QTest::newRow("2.5") << 2.5 << qint64(2);
    QTest::newRow("3.5") << 3.5 << qint64(4);
    QTest::newRow("-2.5") << -2.5 << qint64(-2);
    QTest::newRow("-3.5") << -3.5 << qint64(-4);
    QTest::newRow("0.5") << 0.5 << qint64(0);
    QTest::newRow("44.5 tank") << 44.5 << qint64(44);
    QTest::newRow("45.5 tank") << 45.5 << qint64(46);
    QTest::newRow("below half") << 2.4999999 << qint64(2);
    QTest::newRow("above half") << 2.5000001 << qint64(3);
    QTest::newRow("negative above half") << -2.6 << qint64(-3);
    // The return type has no room for a failure, so values beyond the range stop at its ends.
    QTest::newRow("huge saturates") << 1e300 << Int64Max;
    QTest::newRow("huge negative saturates") << -1e300 << Int64Min;
}

void TestCommon::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(qint64, expected);
    QCOMPARE(kx::common::roundHalfEven(value), expected);
}

// Both numbers are first rounded half to even, then divided as integers with the remainder cut
// off: 500 / 30 gives 16, not 17.
void TestCommon::wholeDivide_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("expected");

    QTest::newRow("km per day") << 500.0 << 30.0 << true << qint64(16);
    QTest::newRow("cost per day") << 123456.0 << 30.0 << true << qint64(4115);
    QTest::newRow("dividend rounded to even") << 7.5 << 2.0 << true << qint64(4);
    // The divisor 2.5 becomes 2, and 9 / 2 is cut to 4.
    QTest::newRow("divisor rounded to even") << 9.0 << 2.5 << true << qint64(4);
    // Cutting goes toward zero: -3.5 becomes -3, not -4.
    QTest::newRow("toward zero") << -7.0 << 2.0 << true << qint64(-3);
    QTest::newRow("negative divisor") << 7.0 << -2.0 << true << qint64(-3);
    QTest::newRow("divisor rounds to zero") << 5.0 << 0.4 << false << qint64(0);
    // 0.5 is not zero, but it rounds to the even 0. The check for a zero divisor must therefore
    // look at the rounded value.
    QTest::newRow("half divisor rounds to zero") << 5.0 << 0.5 << false << qint64(0);
}

void TestCommon::wholeDivide()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(bool, valid);
    QFETCH(qint64, expected);
    const std::optional<qint64> q = kx::common::wholeDivide(a, b);
    QCOMPARE(q.has_value(), valid);
    if (valid)
        QCOMPARE(*q, expected);
}

// Numbers are written without grouping and with up to 15 significant digits; an exponent appears
// where the number is too large or too small to write out.
void TestCommon::plainNumber_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("decimal comma") << "hu" << 35.5 << "35,5";
    QTest::newRow("whole") << "hu" << 40.0 << "40";
    QTest::newRow("below one") << "hu" << 0.75 << "0,75";
    QTest::newRow("negative") << "hu" << -2.0 << "-2";
    QTest::newRow("no grouping") << "hu" << 1234567.25 << "1234567,25";
    QTest::newRow("15 digits hide binary noise") << "hu" << 0.1 + 0.2 << "0,3";
    QTest::newRow("15 significant digits") << "hu" << 1.0 / 3.0 << "0,333333333333333";
    QTest::newRow("15 whole digits") << "hu" << 123456789012345.0 << "123456789012345";
    QTest::newRow("small still written out") << "hu" << 0.0001 << "0,0001";
    QTest::newRow("very small") << "hu" << 0.000015 << "1,5E-05";
    // This number has 16 whole digits, one more than the limit, so it gets an exponent, while
    // 123456789012345 above is still written out.
    QTest::newRow("very large") << "hu" << 1e15 << "1E+15";
    // The sign of a negative zero is dropped.
    QTest::newRow("negative zero") << "hu" << -0.0 << "0";
    QTest::newRow("en point") << "en" << 0.75 << "0.75";
}

void TestCommon::plainNumber()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(kx::common::plainNumber(value, localeNamed(locale)), expected);
}

void TestCommon::plainCurrency_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<QString>("expected");

    QTest::newRow("litres") << "hu" << qint64(355000) << "35,5";
    QTest::newRow("whole") << "hu" << qint64(400000) << "40";
    QTest::newRow("zero") << "hu" << qint64(0) << "0";
    QTest::newRow("below one negative") << "hu" << qint64(-7500) << "-0,75";
    QTest::newRow("one ten-thousandth") << "hu" << qint64(1) << "0,0001";
    // A double cannot hold these 19 digits, so the text has to be made from the raw integer.
    QTest::newRow("all 19 digits exact") << "hu" << Int64Max << "922337203685477,5807";
    // This amount has no positive counterpart in qint64, so writing the sign and then negating the
    // raw value would overflow.
    QTest::newRow("most negative") << "hu" << Int64Min << "-922337203685477,5808";
    QTest::newRow("en point") << "en" << qint64(12345) << "1.2345";
}

void TestCommon::plainCurrency()
{
    QFETCH(QString, locale);
    QFETCH(qint64, raw);
    QFETCH(QString, expected);
    QCOMPARE(kx::common::plainNumber(Currency::fromRaw(raw), localeNamed(locale)), expected);
}

// A pattern is built from digit places '#' and '0', one decimal point, grouping commas and literal
// text. A backslash makes the next character literal. The point and comma of the pattern are fixed
// signs; the locale decides what is printed for them.
void TestCommon::formatPattern_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    // Raw strings keep the backslashes of a pattern as written. Only the expected text goes
    // through spaced, since it alone holds the visible space markers.
    const auto row = [](const char *name, const char *loc, double value, const char *pattern, const char *expected) {
        QTest::newRow(name) << QString::fromLatin1(loc) << value << QString::fromLatin1(pattern) << spaced(expected);
    };

    // Costs and distances: literal spaces always print, '#' without a digit prints nothing.
    row("cost", "hu", 123456, R"(### ### ###\ \F\t\.)", "␣123␣456␣Ft.");
    // Zero fills no '#' place, so the two spaces between the groups and the escaped one before the
    // unit are all that precede "Ft.".
    row("cost zero", "hu", 0, R"(### ### ###\ \F\t\.)", "␣␣␣Ft.");
    // Rounding comes before the digits are laid out, so 999.5 has four digits and reaches the
    // second group.
    row("cost rounded", "hu", 999.5, R"(### ### ###\ \F\t\.)", "␣1␣000␣Ft.");
    row("km", "hu", 12345, "### ### ###", "␣12␣345");
    row("km zero", "hu", 0, "### ### ###", "␣␣");
    // The leftmost place takes all digits that have no place of their own, so nothing is cut from
    // a large number.
    row("km extra digits in leftmost place", "hu", 1234567890, "### ### ###", "1234␣567␣890");
    row("km suffix", "hu", 5000, R"(### ### ###\ \K\m\.)", "␣5␣000␣Km.");
    row("service total", "hu", 1234567, "### ### ##0", "1␣234␣567");
    row("service total short", "hu", 1234, "### ### ##0", "␣1␣234");
    row("service total zero", "hu", 0, "### ### ##0", "␣␣0");
    row("print km zero", "hu", 0, "### ###", "␣");
    row("print km", "hu", 1500, "### ###", "1␣500");

    // Two decimals; nothing before the separator below 1 unless a '0' place asks for it.
    row("litres below one", "hu", 0.75, "##.00", ",75");
    row("litres whole", "hu", 7, "##.00", "7,00");
    row("litres half", "hu", 0.5, "##.00", ",50");
    row("litres zero", "hu", 0, "##.00", ",00");
    row("half away from zero", "hu", 6.545, "##.00", "6,55");
    // The double is slightly below 1.005, but rounding works on its decimal digits, so the half is
    // seen and goes up.
    row("half on the written digits", "hu", 1.005, "##.00", "1,01");
    // 0.125 is exact in binary, so this row settles the rule: away from zero gives 13, half to
    // even would give 12.
    row("exact binary half", "hu", 0.125, "##.00", ",13");
    // The product lies just below 14.5 in binary. Its noise has to go before rounding, or the
    // result would be 14.
    row("arithmetic a hair below a half", "hu", 0.145 * 100.0, "###,00", "15");
    row("whole part wider than places", "hu", 1234.5, "##.00", "1234,50");
    row("en point", "en", 0.75, "##.00", ".75");
    row("price per litre", "hu", 400, "###.00", "400,00");
    row("per day litres", "hu", 1234.0 / 30.0, "##0.00", "41,13");
    row("per day litres below one", "hu", 0.5, "##0.00", "0,50");
    row("en per day litres", "en", 41.1333, "##0.00", "41.13");
    row("no whole places", "hu", 5.5, ".00", "5,50");

    // ',' between digit places groups by thousands and shows no decimals of its own.
    row("per day km", "hu", 12345.0 / 30.0, "###,00", "412");
    // The comma is grouping, so the two zeros behind it are whole places and not decimals: 150 /
    // 30 = 5 is padded to "05".
    row("per day km two digits", "hu", 150.0 / 30.0, "###,00", "05");
    row("per day km grouped", "hu", 45000.0 / 30.0, "###,00", "1␣500");
    // formatPattern sends 2.5 to 3, while roundHalfEven sends it to 2, so the two cannot stand in
    // for each other.
    row("per day km half", "hu", 2.5, "###,00", "03");
    row("grouping of extra digits", "hu", 12345678, "###,00", "12␣345␣678");
    row("en grouping", "en", 45000.0 / 30.0, "###,00", "1,500");
    // This comma is followed by an escaped space, not by a digit place, so it is ordinary text and
    // prints as it stands.
    row("comma beside no digit place prints", "hu", 3, R"(#,\ \d\b)", "3,␣db");

    // '.##' keeps up to two decimals and drops trailing zeros; the separator always prints.
    row("litres total whole", "hu", 105, R"(### ###.##\ \L\i\t\e\r)", "␣105,␣Liter");
    // The second decimal of 6.50 is dropped, and the 6 is preceded by the space between the
    // groups.
    row("litres total one decimal", "hu", 6.5, R"(### ###.##\ \L\i\t\e\r)", "␣6,5␣Liter");
    row("litres total grouped", "hu", 1234.567, R"(### ###.##\ \L\i\t\e\r)", "1␣234,57␣Liter");
    row("average consumption", "hu", 6.5, R"(### ###.##\ \L\i\t\e\r\/\1\0\0\K\m)", "␣6,5␣Liter/100Km");
    row("cost per km", "hu", 0.2, R"(### ###.##\ \F\t\/\K\m)", "␣,2␣Ft/Km");
    row("print litres below one", "hu", 0.5, "### ###.00", "␣,50");
    row("print litres", "hu", 1234.5, "### ###.00", "1␣234,50");

    // Chart titles: grouped with two decimals; a lone backslash at the end prints nothing.
    row("chart litres", "hu", 6.5, R"(###,###.00\ \l\i\t\e\r)", "6,50␣liter");
    row("chart cost", "hu", 1234567.891, R"(###,###.00\ \F\t\.)", "1␣234␣567,89␣Ft.");
    // A grouping comma prints nothing while there are fewer than four whole digits, unlike the
    // literal space in "### ###", which stays.
    row("chart km", "hu", 250, R"(###,###.00\ \K\m\.)", "250,00␣Km.");
    row("chart lone backslash", "hu", 0.5, R"(###,###.00\ \F\t\)", ",50␣Ft");
    row("en chart", "en", 1234567.891, "###,###.00", "1,234,567.89");

    // The minus sign goes before everything else; a value that rounds to zero has none.
    row("negative below one", "hu", -0.5, "##.00", "-,50");
    row("negative half away from zero", "hu", -6.545, "##.00", "-6,55");
    // The sign stands before the space left by the empty first group, not next to the 1.
    row("negative grouped by spaces", "hu", -1234, "### ### ###", "-␣1␣234");
    // The sign is decided after rounding: -0.001 becomes 0.00 and loses it.
    row("negative rounds to zero", "hu", -0.001, "##.00", ",00");
}

void TestCommon::formatPattern()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(kx::common::formatPattern(value, pattern, localeNamed(locale)), expected);
}

// Day 0 is 30 December 1899, whole numbers count days, and the fraction is the time of day: 6:00
// is 0.25.
void TestCommon::dateValues_data()
{
    QTest::addColumn<QDateTime>("dateTime");
    QTest::addColumn<double>("value");

    QTest::newRow("day zero") << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << 0.0;
    QTest::newRow("1900-01-01") << QDateTime(QDate(1900, 1, 1), QTime(0, 0)) << 2.0;
    QTest::newRow("2013-03-01") << QDateTime(QDate(2013, 3, 1), QTime(0, 0)) << 41334.0;
    QTest::newRow("with time") << QDateTime(QDate(2013, 3, 1), QTime(6, 0)) << 41334.25;
    QTest::newRow("evening") << QDateTime(QDate(2013, 3, 1), QTime(18, 0)) << 41334.75;
    QTest::newRow("day before zero") << QDateTime(QDate(1899, 12, 29), QTime(0, 0)) << -1.0;
    // Before day 0 the fraction keeps its forward meaning: -1.25 is day -1 plus a quarter of a
    // day. Such values must not be compared or subtracted as plain numbers, because the later time
    // is the smaller number.
    QTest::newRow("time before zero counts forward") << QDateTime(QDate(1899, 12, 29), QTime(6, 0)) << -1.25;
    QTest::newRow("day zero morning") << QDateTime(QDate(1899, 12, 30), QTime(6, 0)) << 0.25;
}

void TestCommon::dateValues()
{
    QFETCH(QDateTime, dateTime);
    QFETCH(double, value);
    // Both directions are checked with the same pair, so a value must survive the round trip, and
    // the date-only helpers must find the same day whatever the time.
    QCOMPARE(kx::common::toDateValue(dateTime), value);
    QCOMPARE(kx::common::dateTimeFromValue(value), dateTime);
    QCOMPARE(kx::common::dateFromValue(value), dateTime.date());
    QCOMPARE(kx::common::julianDayFromValue(value), dateTime.date().toJulianDay());
    // The overload for a date knows no time, so it can match the value only at midnight.
    if (dateTime.time() == QTime(0, 0))
        QCOMPARE(kx::common::toDateValue(dateTime.date()), value);
}

void TestCommon::dateTimeFromOddValues()
{
    // A fraction a hair below the next midnight is that midnight, not 23:59:59.999 of the day before.
    QCOMPARE(kx::common::dateTimeFromValue(41334.9999999999), QDateTime(QDate(2013, 3, 2), QTime(0, 0)));
    QVERIFY(!kx::common::dateFromValue(std::nan("")).isValid());
    QVERIFY(!kx::common::dateFromValue(1e300).isValid());
    // julianDayFromValue must give the same day as dateFromValue even for rounding at midnight,
    // and the same number as an invalid QDate for values that are no date.
    for (double value : {41334.9999999999, -1.9999999999, std::nan(""), 1e300, -1e300})
        QCOMPARE(kx::common::julianDayFromValue(value), kx::common::dateFromValue(value).toJulianDay());
}

void TestCommon::dateTexts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("shortText");
    QTest::addColumn<QString>("beirva");

    QTest::newRow("hu loses the closing full stop") << "hu" << QDate(2013, 10, 26) << "2013.10.26." << "2013.10.26";
    // Spaces are taken out first, which leaves "2013.10.26." with 11 characters; keeping ten then
    // removes the last full stop.
    QTest::newRow("qt hu drops spaces") << "qthu" << QDate(2013, 10, 26) << "2013. 10. 26." << "2013.10.26";
    QTest::newRow("qt hu single digits") << "qthu" << QDate(2013, 5, 1) << "2013. 05. 01." << "2013.05.01";
    // Eight characters without spaces stay as they are.
    QTest::newRow("en short") << "en" << QDate(2013, 10, 26) << "10/26/13" << "10/26/13";
    QTest::newRow("en single digits") << "en" << QDate(2005, 1, 2) << "1/2/05" << "1/2/05";
    // The year is padded to four digits, so the ten kept characters still hold the whole date.
    QTest::newRow("hu early year") << "hu" << QDate(812, 3, 4) << "0812.03.04." << "0812.03.04";
}

void TestCommon::dateTexts()
{
    QFETCH(QString, locale);
    QFETCH(QDate, date);
    QFETCH(QString, shortText);
    QFETCH(QString, beirva);
    QCOMPARE(kx::common::shortDateText(date, localeNamed(locale)), shortText);
    QCOMPARE(kx::common::beirvaText(date, localeNamed(locale)), beirva);

    // Written over a string that held a longer text and is shared with a copy:
    // the string gets the day alone, the copy keeps what it had.
    QString over = QStringLiteral("1999. 12. 31. és még valami");
    // A string literal lives in static data. detach gives the string a buffer of its own, so that
    // the next line makes a buffer with two owners.
    over.detach();
    // Both strings now share one buffer; a write in place that ignored this would change the copy
    // too.
    const QString copy = over;
    kx::common::writeShortDateText(over, date, localeNamed(locale));
    QCOMPARE(over, shortText);
    QCOMPARE(copy, QStringLiteral("1999. 12. 31. és még valami"));
    // Over its own earlier text once more.
    kx::common::writeShortDateText(over, date.addDays(1), localeNamed(locale));
    // By now the string and the copy hold different texts, so this write goes to a buffer that is
    // not shared between them, the other case a write in place has to handle.
    QCOMPARE(over, kx::common::shortDateText(date.addDays(1), localeNamed(locale)));

    // Month names come from the C locale whatever the process default is.
    const Locale named{u',', u' ', QStringLiteral("d MMMM yyyy")};
    QCOMPARE(kx::common::shortDateText(QDate(2013, 10, 26), named), QStringLiteral("26 October 2013"));
    // Without spaces the text is "26October2013", and its first ten characters are "26October2":
    // the cut counts characters and knows nothing of the date.
    QCOMPARE(kx::common::beirvaText(QDate(2013, 10, 26), named), QStringLiteral("26October2"));
}

// The result is to minus from with its sign, so the first day is not counted: 1 to 31 March is 30.
void TestCommon::daysBetween_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<qint64>("days");

    QTest::newRow("a month") << QDate(2013, 3, 1) << QDate(2013, 3, 31) << qint64(30);
    QTest::newRow("backwards") << QDate(2013, 3, 31) << QDate(2013, 3, 1) << qint64(-30);
    // 29 February 2012 lies between the two days, which makes 2 instead of 1.
    QTest::newRow("leap day") << QDate(2012, 2, 28) << QDate(2012, 3, 1) << qint64(2);
    QTest::newRow("same day") << QDate(2013, 3, 1) << QDate(2013, 3, 1) << qint64(0);
}

void TestCommon::daysBetween()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(qint64, days);
    QCOMPARE(kx::common::daysBetween(from, to), days);
}

// The parts are joined without padding, and a closing 0 is kept.
void TestCommon::versionText()
{
    QCOMPARE(kx::common::versionText(2, 0, 12), QStringLiteral("2.0.12"));
    QCOMPARE(kx::common::versionText(10, 3, 0), QStringLiteral("10.3.0"));
}

// Sizes are without the window frame, while positions are those of the frame's corner. The test's
// frame adds 1 + 1 = 2 to the width and 23 + 1 = 24 to the height, so 1067 x 707 takes up 1069 x
// 731.
void TestCommon::placeWithin_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QPoint>("wanted"); // (-1, -1): centred
    QTest::addColumn<QPoint>("framePos");
    QTest::addColumn<QSize>("placed");

    const QSize main(1067, 707);
    const QSize least(600, 400);
    const QPoint centred(-1, -1);
    // The height shrinks to 728 - 24 = 704, which fills the area from the top. The width fits, and
    // (1366 - 1069) / 2 = 148.5 gives 148.
    QTest::newRow("1366x768 with a taskbar: 3 px lower") << QRect(0, 0, 1366, 728) << main << least << centred
                                                         << QPoint(148, 0) << QSize(1067, 704);
    // Nothing shrinks: (1280 - 1069) / 2 gives 105 and (800 - 731) / 2 gives 34, both cut down to
    // whole pixels.
    QTest::newRow("1280x800: as wanted, centred") << QRect(0, 0, 1280, 800) << main << least << centred
                                                  << QPoint(105, 34) << main;
    QTest::newRow("2560x1440 at 200 %") << QRect(0, 0, 1280, 720) << main << least << centred << QPoint(105, 0)
                                        << QSize(1067, 696);
    QTest::newRow("1600x1200 at 200 %: both ways smaller") << QRect(0, 0, 800, 600) << main << least << centred
                                                           << QPoint(0, 0) << QSize(798, 576);
    // The area starts at x = 48, and that offset belongs in the position; the width is 752 - 2 =
    // 750.
    QTest::newRow("panel on the left") << QRect(48, 0, 752, 600) << main << least << centred << QPoint(48, 0)
                                       << QSize(750, 576);
    // The minimum wins over the area: the window shrinks to 900 x 650 and no further, although
    // that is larger than 800 x 570. It starts at the area's corner and runs over on the right and
    // at the bottom.
    QTest::newRow("layout larger than the area: top left") << QRect(0, 30, 800, 570) << main << QSize(900, 650)
                                                           << centred << QPoint(0, 30) << QSize(900, 650);
    // The frame measures 635 x 371, so the furthest position inside is 1366 - 635 = 731 and 728 -
    // 371 = 357. The window is moved, not made smaller.
    QTest::newRow("offset window pushed back in") << QRect(0, 0, 1366, 728) << QSize(633, 347) << QSize(300, 200)
                                                  << QPoint(1200, 600) << QPoint(731, 357) << QSize(633, 347);
    QTest::newRow("offset window above the area") << QRect(0, 0, 1366, 728) << QSize(633, 347) << QSize(300, 200)
                                                  << QPoint(-265, -86) << QPoint(0, 0) << QSize(633, 347);
}

void TestCommon::placeWithin()
{
    QFETCH(QRect, area);
    QFETCH(QSize, size);
    QFETCH(QSize, minimum);
    QFETCH(QPoint, wanted);
    QFETCH(QPoint, framePos);
    QFETCH(QSize, placed);
    // QMargins takes left, top, right, bottom, so 23 is the height of the title bar side.
    const QMargins frame(1, 23, 1, 1);
    // An empty optional asks for centring. The table writes it as (-1, -1), so a row cannot ask
    // for that very position; other negative positions are passed on.
    const kx::common::Placement p = kx::common::placeWithin(size, minimum, frame, area,
                                            wanted == QPoint(-1, -1) ? std::nullopt : std::optional<QPoint>(wanted));
    QCOMPARE(p.framePos, framePos);
    QCOMPARE(p.size, placed);
}

// The guiless main creates a QCoreApplication, so the tests run without a display. QRect, QSize
// and the other types used here are plain values and need no window system.
QTEST_GUILESS_MAIN(TestCommon)
#include "test_common.moc"
