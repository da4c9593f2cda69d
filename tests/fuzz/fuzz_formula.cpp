// Any text as a record-selection formula: it compiles or is refused as a
// formula, never otherwise; a compiled condition has one bound value per
// placeholder, balanced brackets no deeper than the engines read, and none
// of the formula's quoted text.
#include "platform/report/formula_compiler.h"
#include "platform/report/report_error.h"
#include "platform/report/formula_fields.h"

#include <cstdlib>

namespace {

using folivar::report::ReportField;

const QList<ReportField>& Fields = folivar::test::formulaFields();

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace folivar::report;
    const QString formula = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    CompiledFilter f;
    try {
        f = compileFormula(formula, Fields, QDate(2024, 2, 29));
    } catch (const ReportError& e) {
        if (e.kind() != ReportError::Kind::Formula || e.text().isEmpty())
            std::abort();
        return 0;
    }
    if (f.where.count(u'?') != f.values.size() || f.where.contains(u'"'))
        std::abort();
    int depth = 0;
    for (QChar c : f.where) {
        depth += c == u'(' ? 1 : c == u')' ? -1 : 0;
        if (depth < 0 || depth > 40)
            std::abort();
    }
    if (depth != 0)
        std::abort();
    return 0;
}
