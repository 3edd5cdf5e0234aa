#pragma once

#include <QString>

class QWidget;
class ReportList;

namespace kx::print {

// The list printout, from its header on: asks for the header text, prints the
// rows 'list' shows, each from its record of the log at 'logPath', on the
// printer, or into a PDF file asked for over 'parent' when no printer is
// installed, and tells what failed or where the PDF went. The list belongs to
// the vehicle 'plate', which the header and the PDF's name propose.
void printList(QWidget *parent, const ReportList &list, const QString &logPath, const QString &plate);

} // namespace kx::print
