#pragma once

// The rules of the setup window and of the two pick-lists, apart from any widget.

#include "storage/records.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace kx::setup {

// ---- Vehicles ----

// A line of the vehicle list: the plate as its eight stored characters, " - "
// and the tank size in plain digits ("ABC-123  - 45").
QString vehicleLine(const RendszRekord &r);

// The plate exactly as the vehicle file will hold it: padded or cut to its
// field and through the code page, so what is shown and what names the folder
// is what later readers of the file get back.
QString storedPlate(const QString &typed);

// Why a typed plate cannot name a vehicle, for the "HIBA" box; empty when
// it can. A plate is its folder's name, so it must be one (no '/', not
// "..") that none of the program's own files in the data folder has, letter
// case aside; and every character must fit the code page, or two vehicles
// could end up under one stored plate.
QString plateProblem(const QString &typed);

struct TankSize {
    enum class Status { Ok, Missing, OutOfRange };
    Status status = Status::Missing;
    qint16 litres = 0;
};
// The tank size box read by its leading number: 0 is a missing size; the
// value is rounded halves to even and must fit the signed 16-bit field.
TankSize readTankSize(QStringView text);

// ---- Pick-lists ----

// The two lists of texts offered in the entry panel differ only in their
// files and in the first line of the duplicate question.
struct PickList {
    enum class Kind { PartNames, NoteTexts };
    Kind kind;
    QString file;
    QString tempFile;
    QString duplicateLine;
};
const PickList &partNames(); // alkatr.dat
const PickList &noteTexts(); // megjegyz.dat

// The stored texts (trimmed) that contain the new text, in file order. The
// search goes one way only: the new text, trimmed and upper-cased, is looked
// for inside each upper-cased stored text; an empty new text is in every one.
QStringList similarTexts(const QStringList &stored, const QString &typed);

// The question asked for one similar stored text.
QString duplicateQuestion(const PickList &list, const QString &storedTrimmed);

// The order of the entry panel's pick-lists: alphabetical the Hungarian way,
// letter case aside.
void sortForPickList(QStringList &texts);

} // namespace kx::setup
