// The main window's "Ny&omtatás" menu entry: prints the rows the list shows,
// each from the log record it came from, on the default printer, or into a
// PDF file when no printer is installed.

#include "main/frmKordax.h"

#include "common/clock.h"
#include "common/numbers.h"
#include "controls/messages.h"
#include "controls/reportlist.h"
#include "main/fuellog.h"
#include "print/listlayout.h"
#include "print/listprinter.h"
#include "print/printrows.h"
#include "storage/recordfile.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryFile>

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
        + kx::today().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".pdf");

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

void frmKordax::connectPrint()
{
    connect(mnuPrint, &QAction::triggered, this, &frmKordax::mnuPrint_Click);
}

QList<kx::print::Row> frmKordax::printedRows(const QString &logPath) const
{
    // While the list shows the kept log in its own order, its rows are known
    // without making their texts; a list sorted by a heading goes by its texts.
    // Either way each row prints the record the file holds now.
    if (m_listing && ListView1->source() == m_listing.get())
        return kx::print::printRows(m_listing->log(), m_listing->order(), readAll<NapiadatRekord>(logPath));
    return kx::print::printRows(*ListView1, logPath);
}

void frmKordax::mnuPrint_Click()
{
    if (ListView1->rowCount() == 0) {
        msg::error(this, QStringLiteral("A listamező üres!\r\nÍgy nincs mit nyomtatni..."));
        return;
    }
    // The rows belong to the vehicle the list was read for. Combo1 may show
    // another plate by now (picking one does not read the list again), and
    // its log would fill these rows with another vehicle's records.
    const QString plate = listPlate;
    // A plate that names no folder reaches no log, so there is nothing to print from.
    const std::optional<QString> logPath = dataFolder().vehicleFile(plate, files::Napiadat);
    if (!logPath) {
        msg::error(this, (plate.isEmpty() ? QStringLiteral("Nincs megadva rendszám!")
                                          : QStringLiteral("Hibás rendszám!"))
                             + QStringLiteral("\r\nÍgy nem nyomtatható..."));
        return;
    }

    // A cancelled box gives an empty header, and the printout goes on.
    const QString header = msg::input(this, QStringLiteral("Kérem adja meg a fejléc szövegét..."), PrintTitle, plate);

    std::unique_ptr<QPrinter> printer = kx::print::lookUpPrinter();
    QString pdfPath;
    // The PDF is written beside the chosen name and put in its place only
    // once it is whole: a full disk never leaves a cut file under that name.
    QTemporaryFile pdfTemp;
    if (!printer) {
        pdfPath = askPdfPath(this, plate);
        if (pdfPath.isEmpty())
            return;
        const QFileInfo chosen(pdfPath);
        pdfTemp.setFileTemplate(chosen.absoluteDir().filePath(QStringLiteral(".") + chosen.fileName()
                                                              + QStringLiteral(".XXXXXX")));
        if (!pdfTemp.open()) {
            msg::fileError(this, pdfPath, QStringLiteral("A PDF-fájl nem hozható létre. ") + pdfTemp.errorString());
            return;
        }
        pdfTemp.close();
        printer = kx::print::pdfPrinter(pdfTemp.fileName());
    }
    kx::print::setUpPrinter(*printer);

    const QFont font = kx::print::printFont();
    const kx::print::ListLayout layout(printedRows(*logPath), header, kx::print::lineHeight(font, *printer),
                                       kx::print::printableHeight(*printer));
    const bool printed = kx::print::drawPages(*printer, layout, font);
    printer.reset();

    QString pdfError;
    if (printed && !pdfPath.isEmpty())
        pdfError = kx::print::placePdf(pdfTemp.fileName(), pdfPath);
    if (!printed || !pdfError.isEmpty()) {
        if (pdfPath.isEmpty())
            msg::error(this, QStringLiteral("A nyomtatás nem sikerült!\r\nÍgy nem nyomtatható..."));
        else
            msg::fileError(this, pdfPath, pdfError.isEmpty() ? QStringLiteral("A PDF-fájl nem hozható létre.") : pdfError);
        return;
    }
    if (!pdfPath.isEmpty()) {
        msg::info(this, PrintTitle,
                  QStringLiteral("Nincs telepített nyomtató, ezért a lista PDF-fájlba került:\r\n")
                      + QDir::toNativeSeparators(pdfPath));
    }
}
