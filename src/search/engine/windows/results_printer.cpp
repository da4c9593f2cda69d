/*
 * Opens the print device and wraps it as a PrintSurface; both functions must name the same file,
 * or ResultsPdfPath() would mislead.
 */
#include "results_printer.h"

#include "platform/print/print_device.h"

#include <QPagedPaintDevice>

namespace folivar {

QString ResultsPdfPath()
{
    return print::pdfPath(QStringLiteral("SearchResults.pdf"));
}

std::unique_ptr<search::PrintSurface> OpenResultsPrinter()
{
    return std::make_unique<search::PainterPrintSurface>(
        print::openPrintDevice(QStringLiteral("SearchResults.pdf"), QStringLiteral("Search Results")));
}

} // namespace folivar
