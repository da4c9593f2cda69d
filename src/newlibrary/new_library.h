#pragma once

#include "demo_library.h"

#include <QString>

#include <functional>
#include <optional>

namespace folivar {

// Creates a new library in file mode: DIR/data/Folivar.db and DIR/data/Photos.db
// at schema 2.1 with their seed rows, and the demo collection when asked.
// Refuses to touch a folder that holds a library already. Each file is built
// beside its place ("….part") and renamed into place when complete, the
// main file last, so a build cut short leaves no library and a rerun builds
// a whole one. Throws DbError.
void createFileLibrary(const QString& folder, const std::optional<DemoSize>& demo);

// Creates the same schema in the PostgreSQL database a connect string names,
// in one transaction, and the photos file DIR/data/Photos.db beside it.
void createServerLibrary(const QString& connectString, const QString& folder, const std::optional<DemoSize>& demo);

// For tests: called with the name of each step a build has finished
// ("schema", "demo", "index", "analyse", "photos", "photos placed",
// "committed"), so a test can stop the build there.
using BuildStepHook = std::function<void(const QString& step)>;
void setBuildStepHook(BuildStepHook hook);

} // namespace folivar
