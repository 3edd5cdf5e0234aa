#pragma once

// What the printout is made of: the rows the list shows, each with the record
// its "rec" cell names in the vehicle's log.

#include "print/listlayout.h"

class ReportList;

namespace kx::print {

// Every row of 'list' with its "Km óra" figure and the record of 'logPath'
// its "rec" cell names; the log is read once, whole. A number outside the log
// gives an empty record. The two columns are found by their headings.
LogRows printRows(const ReportList &list, const QString &logPath);
// The same for a list that shows the records of 'listed' numbered (from 1)
// in 'records', in that order, without asking the list for texts: the
// "Km óra" figure from the listed record, the record from 'log' (as read
// from the file), which the rows keep.
LogRows printRows(const QList<NapiadatRekord> &listed, const QList<qint64> &records, QList<NapiadatRekord> log);

} // namespace kx::print
