#include "common/format.h"

#include "common/decimal.h"

#include <cmath>
#include <vector>

namespace kx::common {

namespace {

struct Token {
    enum Kind { Optional, Required, Point, Comma, Literal } kind;
    QChar ch;
    bool isDigitPlace() const { return kind == Optional || kind == Required; }
};

std::vector<Token> tokenize(QStringView pattern)
{
    std::vector<Token> tokens;
    bool pointSeen = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'\\') {
            if (++i < pattern.size()) // a backslash with nothing after it prints nothing
                tokens.push_back({Token::Literal, pattern[i]});
        } else if (c == u'#') {
            tokens.push_back({Token::Optional, c});
        } else if (c == u'0') {
            tokens.push_back({Token::Required, c});
        } else if (c == u'.' && !pointSeen) {
            tokens.push_back({Token::Point, c});
            pointSeen = true;
        } else if (c == u',' && !pointSeen) {
            tokens.push_back({Token::Comma, c});
        } else {
            tokens.push_back({Token::Literal, c});
        }
    }
    // A comma asks for grouping only between two digit places; anywhere else it is printed.
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Comma
            && !(i > 0 && tokens[i - 1].isDigitPlace() && i + 1 < tokens.size() && tokens[i + 1].isDigitPlace()))
            tokens[i].kind = Token::Literal;
    }
    return tokens;
}

} // namespace

QString formatPattern(double value, QStringView pattern, const Locale &loc)
{
    if (!std::isfinite(value))
        return QString::number(value);

    const std::vector<Token> tokens = tokenize(pattern);
    bool grouping = false;
    bool pointSeen = false;
    int wholePlaces = 0;
    int minWholeDigits = 0; // places from the leftmost '0' of the whole part to its end
    int fractionPlaces = 0;
    int minFractionDigits = 0; // places up to the last '0' after the point
    for (const Token &t : tokens) {
        if (t.kind == Token::Point) {
            pointSeen = true;
        } else if (t.kind == Token::Comma) {
            grouping = true;
        } else if (t.isDigitPlace() && !pointSeen) {
            ++wholePlaces;
            if (t.kind == Token::Required && minWholeDigits == 0)
                minWholeDigits = 1;
            else if (minWholeDigits > 0)
                ++minWholeDigits;
        } else if (t.isDigitPlace()) {
            ++fractionPlaces;
            if (t.kind == Token::Required)
                minFractionDigits = fractionPlaces;
        }
    }

    // Rounded on the 15 significant digits the number is written with, so that
    // 1.005 is a half and goes up like the written number would.
    detail::Decimal d = detail::decimalOf(std::fabs(value), 15);
    detail::roundTo(d, fractionPlaces, detail::Half::AwayFromZero);
    const bool negative = value < 0 && !d.isZero();

    std::string whole = d.whole;
    if (int(whole.size()) < minWholeDigits)
        whole.insert(0, std::size_t(minWholeDigits) - whole.size(), '0');
    std::string fraction = d.fraction;
    while (int(fraction.size()) > minFractionDigits && fraction.back() == '0')
        fraction.pop_back();

    const int wholeCount = int(whole.size());
    QString out;
    // Writes the whole-part digits [from, to), with a group separator after each
    // digit that has a multiple of three digits to its right.
    const auto putWholeDigits = [&](int from, int to) {
        for (int j = from; j < to; ++j) {
            out += QLatin1Char(whole[std::size_t(j)]);
            const int right = wholeCount - 1 - j;
            if (grouping && right > 0 && right % 3 == 0)
                out += loc.groupSeparator;
        }
    };

    int wholePlace = 0; // index of the next whole-part place, from the left
    int fractionPlace = 0;
    pointSeen = false;
    for (const Token &t : tokens) {
        switch (t.kind) {
        case Token::Literal:
            out += t.ch;
            break;
        case Token::Comma:
            break;
        case Token::Point:
            if (wholePlaces == 0)
                putWholeDigits(0, wholeCount); // no places for them: they still belong before the point
            out += loc.decimalSeparator;
            pointSeen = true;
            break;
        case Token::Optional:
        case Token::Required:
            if (!pointSeen) {
                // Places take digits from the right; the leftmost place takes all the extra ones.
                const int right = wholePlaces - 1 - wholePlace;
                const int last = wholeCount - 1 - right;
                const int first = wholePlace == 0 ? 0 : last;
                if (last >= 0)
                    putWholeDigits(first, last + 1);
                ++wholePlace;
            } else {
                if (fractionPlace < int(fraction.size()))
                    out += QLatin1Char(fraction[std::size_t(fractionPlace)]);
                ++fractionPlace;
            }
            break;
        }
    }
    if (negative)
        out.prepend(u'-');
    return out;
}

} // namespace kx::common
