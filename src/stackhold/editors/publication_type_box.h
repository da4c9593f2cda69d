#pragma once

#include "platform/db/database.h"

namespace folivar {
class CodeComboBox;
}

namespace folivar::editors {

// Fills an editor's type box with the publication types, in code order,
// each shown by its description. Throws DbError when they cannot be read.
void fillPublicationTypes(CodeComboBox& box, const db::Database& db);

} // namespace folivar::editors
