#pragma once

// The CSV files the program writes: UTF-8 with a byte-order mark, ';' between
// fields, CRLF line ends, one header line of Hungarian column names, then one
// column per field of the record in record order. Numbers carry a decimal
// comma and no grouping, at the precision they are stored with; dates are
// yyyy-MM-dd; flags 1 or 0; texts trimmed. A double click opens such a file
// in columns in a spreadsheet set to Hungarian. No widgets.

#include "common/currency.h"
#include "storage/records.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kx::transfer::csvexport {

inline constexpr QChar Separator = u';';

// The header of a fuel-log export: how the program knows its own files again.
QStringList fuelLogHeader();
QStringList serviceHeader();
QStringList tyreHeader();

// A stored amount with a decimal comma and as many decimals as it needs (up to four): "36,125", "40".
QString amountText(kx::common::Currency value);
// A stored day as yyyy-MM-dd.
QString dayText(double value);

QStringList fuelLogFields(const NapiadatRekord &r);

// The whole file.
QByteArray fuelLog(const QList<NapiadatRekord> &log);
QByteArray serviceLog(const QList<SzervizRekord> &jobs);
QByteArray tyres(const QList<GumiRekord> &tyres);

} // namespace kx::transfer::csvexport
