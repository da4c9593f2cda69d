#pragma once

#include <QImage>

namespace folivar::search {

// The numbered set of small pictures of the result tree and of the
// publication types (TYPEPUBS.Icon): 1 an open card box (authority-type
// groups), 2 a stack of books (works), 3 a single book (a type without a
// picture), 4 a notepad and pencil (authorities, related terms), 5 a stop
// sign (no copies), 6 an arrow (related terms), 7 an open folder with a sheet
// (members, linked authorities), 8 a bar code (copies), 9 a globe with a
// magnifying glass (web links), 10 a paper bag (master records), 26 a
// notebook and quill (notes); the others show further everyday objects, each
// in a colouring of its own.
constexpr int kRecordTypePictures = 92;

// Picture `number` (1 to kRecordTypePictures), drawn at 32 x 32 pixels for a
// 16 x 16 place; a null image for any other number.
QImage RecordTypePicture(int number);

} // namespace folivar::search
