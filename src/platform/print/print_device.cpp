/*
 * Chooses where drawn pages go: the default printer if the system has one, otherwise a PDF file.
 * The caller owns the returned device.
 */
#include "print_device.h"

#include <QDir>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace folivar::print {

QString pdfPath(const QString& pdfName)
{
    // The working folder is read at the time of the call; a name that is already absolute is kept.
    return QDir::current().absoluteFilePath(pdfName);
}

std::unique_ptr<QPagedPaintDevice> openPrintDevice(const QString& pdfName, const QString& title)
{
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (!printer.isNull()) {
        auto device = std::make_unique<QPrinter>(printer);
        device->setDocName(title);
        return device;
    }
    auto pdf = std::make_unique<QPdfWriter>(pdfPath(pdfName));
    pdf->setTitle(title);
    return pdf;
}

} // namespace folivar::print
