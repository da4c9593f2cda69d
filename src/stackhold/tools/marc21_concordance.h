#pragma once

#include <QString>

namespace folivar::tools {

// Whether a UNIMARC tag and code is the counterpart a cataloguer expects for
// a MARC 21 tag and code that the code table maps from several UNIMARC tags
// (or, for 090 $a, from several codes of one tag). False for a MARC 21 tag
// the concordance leaves to the code table's own order.
bool isExpectedCounterpart(const QString& marc21Tag, const QString& marc21Code, const QString& unimarcTag,
                           const QString& unimarcCode);

} // namespace folivar::tools
