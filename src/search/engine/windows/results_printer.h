#pragma once

#include "search/engine/results_printing.h"

#include <QString>

#include <memory>

namespace folivar {

// Where the search results are printed: the system's default printer with its
// present settings, or, when there is no printer, the PDF file
// ResultsPdfPath(). Throws search::PrintFailure when neither can be opened.
std::unique_ptr<search::PrintSurface> OpenResultsPrinter();

// SearchResults.pdf in the working folder.
QString ResultsPdfPath();

} // namespace folivar
