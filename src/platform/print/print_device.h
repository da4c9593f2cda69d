#pragma once

#include <QString>

#include <memory>

class QPagedPaintDevice;

namespace folivar::print {

// Where directly drawn output goes: the system's default printer with its
// present settings, or, when there is no printer, the PDF file pdfPath(pdfName)
// titled `title`. Painting starts at the page layout's paint rectangle.
std::unique_ptr<QPagedPaintDevice> openPrintDevice(const QString& pdfName, const QString& title);

// The file `pdfName` in the working folder.
QString pdfPath(const QString& pdfName);

} // namespace folivar::print
