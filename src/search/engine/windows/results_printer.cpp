#include "results_printer.h"

#include <QDir>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace folivar {

QString ResultsPdfPath()
{
    return QDir::current().absoluteFilePath(QStringLiteral("SearchResults.pdf"));
}

std::unique_ptr<search::PrintSurface> OpenResultsPrinter()
{
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (!printer.isNull())
        return std::make_unique<search::PainterPrintSurface>(std::make_unique<QPrinter>(printer));
    auto pdf = std::make_unique<QPdfWriter>(ResultsPdfPath());
    pdf->setTitle(QStringLiteral("Search Results"));
    return std::make_unique<search::PainterPrintSurface>(std::move(pdf));
}

} // namespace folivar
