#pragma once

#include "exchange_record.h"

#include <QByteArray>

#include <optional>

namespace folivar::iso2709 {

// What follows the last record of an exchange file (also the whole of an
// empty one).
inline constexpr char FileEnd[] = "\r\n";

// The record's bytes: leader "nnnnnnas  22bbbbb7  4500", the directory, its
// terminator, the fields and the record terminator. Every field, 001-009
// included, has its two indicators and subfields. The text is Windows-1252;
// a record holding a character Windows-1252 lacks is written whole in UTF-8
// instead, with "a" in leader position 9 ("nas a22"). The bytes 0x1D-0x1F
// inside a value become blanks so that they cannot break the frame. Lengths
// are measured on the encoded bytes. nullopt when the record does not fit the
// leader's five digits or a field the directory's four.
std::optional<QByteArray> writeRecord(const Record& record);

} // namespace folivar::iso2709
