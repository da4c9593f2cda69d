#pragma once

namespace folivar::report {

// What a column of the schema holds, as the reports read, compare and show it.
enum class FieldType { Text, Number, Money, YesNo, Date, DateTime, Binary };

// Whether a field holds numbers or amounts (summed, aligned right).
inline bool holdsNumbers(FieldType type)
{
    return type == FieldType::Number || type == FieldType::Money;
}

} // namespace folivar::report
