#pragma once

#include "print/listlayout.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace kx::print {

// The list printout, from its header on: asks for the header text, prints the
// rows 'rows' gives once the printer is ready (each from its record of the
// log), on the printer, or into a PDF file asked for over 'parent' when no
// printer is installed, and tells what failed or where the PDF went. The rows
// belong to the vehicle 'plate', which the header and the PDF's name propose.
void printList(QWidget *parent, const std::function<QList<Row>()> &rows, const QString &plate);

} // namespace kx::print
