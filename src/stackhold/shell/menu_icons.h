#pragma once

#include <QIcon>

namespace folivar::shell {

// The eleven pictures of the menu pages, numbered 1 to 11: a closed purple
// book, an open yellow folder, a spanner, printed pages, a bar code, a man and
// a woman, a red book stamped STOP, books on a shelf, a camera, a hand writing
// in a book, an envelope.
QIcon menuIcon(int number);

} // namespace folivar::shell
