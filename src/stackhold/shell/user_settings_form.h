#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace folivar::shell {

// The nine settings the user settings window offers, top to bottom: their
// captions and their current values as text.
QStringList userSettingCaptions();
QStringList userSettingTexts();

// Takes the nine texts as typed: every box is checked first, then all values
// are assigned, written to the store and read back. Returns the message for
// the first box that does not convert ("Type mismatch for Show Issues"), in
// which case nothing has changed.
std::optional<QString> applyUserSettings(const QStringList& texts);

} // namespace folivar::shell
