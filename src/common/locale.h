#pragma once

#include <QChar>
#include <QString>

class QLocale;

namespace kx::common {

// The parts of the system's regional settings that the program's texts depend on.
// Built once from the system at start; tests set their own.
struct Locale {
    QChar decimalSeparator = u'.';
    QChar groupSeparator = u',';
    QString shortDateFormat = QStringLiteral("M/d/yy"); // Qt date format syntax

    static Locale fromQLocale(const QLocale &ql);
    static Locale system();
    // Hungarian as the program's users mostly have it: decimal comma,
    // space grouping, short date "yyyy.MM.dd.".
    static Locale hungarian();
    // Qt's own Hungarian: the same separators, short date "yyyy. MM. dd.".
    static Locale qtHungarian();
    // English (US): decimal point, comma grouping, short date "M/d/yy".
    static Locale english();

    bool operator==(const Locale &) const = default;
};

// The locale in use by the whole program.
const Locale &locale();
void setLocale(const Locale &loc);

} // namespace kx::common
