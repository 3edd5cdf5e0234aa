#pragma once

// Drawing the printout's pages (listlayout.h) on a printer, a PDF file or an
// image, and finding the printer to use.

#include "print/listlayout.h"

#include <QFont>
#include <QPrinter>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

namespace kx::print {

// The printout's font: "Times New Roman CE" where it is installed, otherwise
// the serif font that the system offers in its place.
QFont printFont();

// The height of one text line of the table's font on 'device', in millimetres.
double lineHeight(const QFont &font, QPaintDevice &device);

// The height of the area 'device' draws on, in millimetres: on a printer the
// printable area between its margins.
double printableHeight(const QPaintDevice &device);

// Draws one page with a painter active on its device: every position in
// millimetres from the device's origin (on a printer the printable area's top
// left corner), the texts in 'font' at their own point size and weight.
void drawPage(QPainter &painter, const Page &page, const QFont &font);

// Draws the pages one after another on 'device'. False when the device would
// not start, give a new page or finish: the printout did not reach it whole.
bool drawPages(QPagedPaintDevice &device, const QList<Page> &pages, const QFont &font);
// The same for a printout laid out a page at a time: each page's texts are
// made just before it is drawn and let go after it.
bool drawPages(QPagedPaintDevice &device, const ListLayout &layout, const QFont &font);

// Puts the page in landscape, as the printout is laid out.
void setUpPrinter(QPrinter &printer);
// A printer that writes the printout to a PDF file: A4 with narrow margins,
// so the 280 mm wide table fits across the landscape page.
std::unique_ptr<QPrinter> pdfPrinter(const QString &path);
// Puts the PDF the printer wrote at 'temp' under 'path' once it is whole (it
// ends with the closing mark a cut file lacks) and on the disk. Empty when
// done, else what went wrong, in Hungarian; 'path' is then untouched.
QString placePdf(const QString &temp, const QString &path);

// The system's default printer, or nullptr when no printer is installed.
std::unique_ptr<QPrinter> defaultPrinter();

// The printer the menu entry prints on; nullptr means there is none. Tests
// put their own lookup in place so that they never reach a real printer; an
// empty function restores the system's default printer.
using PrinterLookup = std::function<std::unique_ptr<QPrinter>()>;
void setPrinterLookup(PrinterLookup lookup);
std::unique_ptr<QPrinter> lookUpPrinter();

} // namespace kx::print
