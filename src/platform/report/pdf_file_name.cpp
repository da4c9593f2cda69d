/*
 * Makes a report title into a PDF file name, character by character.
 */
#include "pdf_file_name.h"

namespace folivar::report {

QString pdfFileName(const QString& title)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString name;
    for (const QChar c : title)
        name.append(c.unicode() < 0x20 || refused.contains(c) ? u'_' : c);
    name = name.trimmed();
    // "...Loans" becomes "Loans", and a title of dots alone becomes "Report".
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("Report");
    return name + QStringLiteral(".pdf");
}

} // namespace folivar::report
