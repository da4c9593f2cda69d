#pragma once

namespace folivar::report {

// What a column of the schema holds, as the reports read, compare and show it.
enum class FieldType { Text, Number, Money, YesNo, Date, DateTime, Binary };

} // namespace folivar::report
