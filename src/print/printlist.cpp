// The list printout: the header, the printer or the PDF file, the pages and
// what is told afterwards.

#include "print/printlist.h"

#include "common/clock.h"
#include "controls/messages.h"
#include "print/listlayout.h"
#include "print/listprinter.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryFile>

using namespace kx::common;

namespace kx::print {

namespace {

const QString PrintTitle = QStringLiteral("Listamező nyomtatása");

// Where the PDF goes when there is no printer: asked with the standard file
// dialog, proposing the plate and the day in the user's documents folder.
// Empty when the user cancels.
QString askPdfPath(QWidget *parent, const QString &plate)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    const QString name = (plate.isEmpty() ? QString() : plate + QStringLiteral("_"))
        + kx::common::today().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".pdf");

    // The title says why a file is asked for instead of a printout on paper.
    QFileDialog dialog(parent, QStringLiteral("Nincs nyomtató – a lista PDF-fájlba kerül: hová mentsem?"), folder);
    dialog.setObjectName(QStringLiteral("dlgPrintPdf"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("PDF (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(QDir(folder).filePath(name));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace

void printList(QWidget *parent, const std::function<LogRows()> &rows, const QString &plate)
{
    // A cancelled box gives an empty header, and the printout goes on.
    const QString header = kx::controls::msg::input(parent, QStringLiteral("Kérem adja meg a fejléc szövegét..."), PrintTitle, plate);

    const QFont font = printFont();
    const std::optional<QString> pdfPath = printOrPdf(
        parent, [&] { return askPdfPath(parent, plate); },
        [&](QPrinter &printer) {
            setUpPrinter(printer);
            const ListLayout layout(rows(), header, lineHeight(font, printer), printableHeight(printer));
            return drawPages(printer, layout, font);
        });
    if (!pdfPath)
        return;
    if (!pdfPath->isEmpty()) {
        kx::controls::msg::info(parent, PrintTitle,
                  QStringLiteral("Nincs telepített nyomtató, ezért a lista PDF-fájlba került:\r\n")
                      + QDir::toNativeSeparators(*pdfPath));
    }
}

std::optional<QString> printOrPdf(QWidget *parent, const std::function<QString()> &askPdfPath,
                                  const std::function<bool(QPrinter &)> &print)
{
    std::unique_ptr<QPrinter> printer = lookUpPrinter();
    QString pdfPath;
    QTemporaryFile pdfTemp;
    if (!printer) {
        pdfPath = askPdfPath();
        if (pdfPath.isEmpty())
            return std::nullopt;
        const QFileInfo chosen(pdfPath);
        pdfTemp.setFileTemplate(chosen.absoluteDir().filePath(QStringLiteral(".") + chosen.fileName()
                                                              + QStringLiteral(".XXXXXX")));
        if (!pdfTemp.open()) {
            kx::controls::msg::fileError(parent, pdfPath, QStringLiteral("A PDF-fájl nem hozható létre. ") + pdfTemp.errorString());
            return std::nullopt;
        }
        pdfTemp.close();
        printer = pdfPrinter(pdfTemp.fileName());
    }
    const bool printed = print(*printer);
    // The PDF printer finishes its file when it goes.
    printer.reset();

    QString pdfError;
    if (printed && !pdfPath.isEmpty())
        pdfError = placePdf(pdfTemp.fileName(), pdfPath);
    if (!printed || !pdfError.isEmpty()) {
        if (pdfPath.isEmpty())
            kx::controls::msg::error(parent, QStringLiteral("A nyomtatás nem sikerült!\r\nÍgy nem nyomtatható..."));
        else
            kx::controls::msg::fileError(parent, pdfPath, pdfError.isEmpty() ? QStringLiteral("A PDF-fájl nem hozható létre.") : pdfError);
        return std::nullopt;
    }
    return pdfPath;
}

} // namespace kx::print
