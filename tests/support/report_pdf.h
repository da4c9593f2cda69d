#pragma once

#include "platform/report/pdf_file_name.h"
#include "platform/report/report_form.h"

#include <QDir>
#include <QTest>
#include <QToolButton>

namespace folivar::test {

// Presses the viewer's PDF button with `folder` as the working folder, where
// the viewer writes its PDF, and gives the file written.
inline QString savePdfInto(report::ReportForm& viewer, const QString& folder)
{
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder);
    QTest::mouseClick(viewer.findChild<QToolButton*>(QStringLiteral("SavePdfButton")), Qt::LeftButton);
    QDir::setCurrent(before);
    const auto document = viewer.document();
    return QDir(folder).absoluteFilePath(report::pdfFileName(document ? document->title : QString()));
}

} // namespace folivar::test
