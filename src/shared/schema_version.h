#pragma once

#include "platform/db/database.h"

#include <QString>

#include <optional>

namespace folivar {

// A schema version as the GLOBAL row holds it; a part may be missing.
struct SchemaVersion {
    std::optional<int> major;
    std::optional<int> minor;

    // "1.6"; a missing part is left empty ("2.").
    QString text() const;
    // It is the schema version this program works with.
    bool isCurrent() const;
    bool operator==(const SchemaVersion&) const = default;
};

// The version in the GLOBAL row; both parts missing when there is no row, a
// part missing when it is empty or not a number.
SchemaVersion readSchemaVersion(const db::Database& db);

} // namespace folivar
