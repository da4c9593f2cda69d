#pragma once

#include <QString>

#include <functional>

namespace folivar::authorities {

// Creates a new authority of type g().gCurrentARNType, as the new-authority
// dialog does, with `heading` as its heading ("" for none). Answers the new
// number, or "" when the dialog was cancelled or the authority could not be
// written.
using NewAuthority = std::function<QString(const QString& heading)>;

} // namespace folivar::authorities
