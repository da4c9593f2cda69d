// Any text as a report template, checked against the programs' schema: it
// is read, or refused as a template with a reason, never otherwise.
#include "platform/report/report_error.h"
#include "platform/report/template_parser.h"

#include <QFile>

#include <cstdlib>

namespace {

const folivar::report::SchemaCatalogue& schema()
{
    static const folivar::report::SchemaCatalogue catalogue = [] {
        QFile file(QStringLiteral(FOLIVAR_SCHEMA_SQL));
        if (!file.open(QIODevice::ReadOnly))
            std::abort();
        return folivar::report::SchemaCatalogue::fromSql(QString::fromUtf8(file.readAll()));
    }();
    return catalogue;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace folivar::report;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        parseTemplate(text, schema());
    } catch (const ReportError& e) {
        if (e.kind() != ReportError::Kind::Template || e.text().isEmpty())
            std::abort();
    }
    return 0;
}
