#pragma once

#include <QString>
#include <QStringList>

// Where the user guide is and what the about window says about the program.
namespace kx::help {

// The guide's first page, in the order looked at: installed beside the program
// (<prefix>/bin -> <prefix>/share/kordax/kezikonyv), and for a program run from
// its build folder the source tree it was built from, so it finds the guide
// without being installed.
QStringList guidePlaces(const QString &programDir);
// The first place that is a readable file; empty when there is none.
QString findGuide(const QStringList &places);
// The error text for a guide found nowhere: every place looked at, one a line.
QString missingGuideText(const QStringList &places);

// The licence line of the about window.
QString licenceText();
// "2026-12-18" as the about window shows it: "2026. 12. 18.".
QString buildDateText(const QString &isoDate);

} // namespace kx::help
