#pragma once

#include "shared/marc_tables.h"

#include <QString>

namespace folivar::editors {

// The code-table entry of a tag and subfield (the table is loaded on first
// use); none when it is not there.
const MarcCodeEntry* codeEntry(const QString& tag, const QString& item);

// The authority type an entry names; empty for none.
QString typeOf(const MarcCodeEntry& entry);

} // namespace folivar::editors
