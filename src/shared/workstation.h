#pragma once

#include <QString>

#include <optional>

namespace folivar {

// A name the operating system gives, as the workstation identity keeps it:
// "-" when there is none or it does not fit the 64-character buffer the
// system reads it into.
QString identityName(const std::optional<QString>& fromSystem);

// This computer's name and the logged-on user's name, as identityName gives them.
QString ComputerName();
QString UserName();

// Creates this workstation's USERS row on its first start (keyed by the first
// 10 characters of the computer name) and moves LastDate on every start.
// Throws DbError when the row cannot be read or written.
void RecordWorkstation();

} // namespace folivar
