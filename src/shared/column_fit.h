#pragma once

#include "platform/db/schema_info.h"

#include <QVariant>

#include <optional>

namespace folivar {

// The value as the column stores it, or nothing when it does not fit: text
// composed (NFC), refused when longer than the column's width; no number,
// amount or date where the column needs one. Empty text in a column that is not text stores no value.
// Both database modes refuse the same values this way.
std::optional<QVariant> fitToColumn(const db::ColumnInfo& column, const QVariant& value);

// A date typed the ways a librarian types one: 2026-12-17, 17/12/2026,
// 17/12/26, 17 Dec 2026, 2026 Dec 17.
QDate parseTypedDate(const QString& text);

} // namespace folivar
