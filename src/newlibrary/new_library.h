#pragma once

#include "demo_library.h"

#include <QString>

#include <optional>

namespace folivar {

// Creates a new library in file mode: DIR/data/Folivar.db and DIR/data/Photos.db
// at schema 2.1 with their seed rows, and the demo collection when asked.
// Refuses to touch a folder that holds a library already. Throws DbError.
void createFileLibrary(const QString& folder, const std::optional<DemoSize>& demo);

// Creates the same schema in the PostgreSQL database a connect string names,
// and the photos file DIR/data/Photos.db beside it.
void createServerLibrary(const QString& connectString, const QString& folder, const std::optional<DemoSize>& demo);

} // namespace folivar
