#pragma once

#include "print/listlayout.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QPrinter;
class QWidget;

namespace kx::print {

// The list printout, from its header on: asks for the header text, prints the
// rows 'rows' gives once the printer is ready (each from its record of the
// log), on the printer, or into a PDF file asked for over 'parent' when no
// printer is installed, and tells what failed or where the PDF went. The rows
// belong to the vehicle 'plate', which the header and the PDF's name propose.
void printList(QWidget *parent, const std::function<LogRows()> &rows, const QString &plate);

// Runs 'print' on the printer the program prints on, or, when none is
// installed, on a PDF printer whose file is written beside the name
// 'askPdfPath' gives and put in its place only once whole: a full disk
// leaves neither a cut file nor a lost older one there. The result is where
// the printout went: an empty text for the printer, the PDF's name otherwise;
// nullopt when the user gave no name, or when it failed and a box said so.
std::optional<QString> printOrPdf(QWidget *parent, const std::function<QString()> &askPdfPath,
                                  const std::function<bool(QPrinter &)> &print);

} // namespace kx::print
