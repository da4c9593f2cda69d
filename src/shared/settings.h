#pragma once

#include <QString>

#include <optional>

namespace folivar {

// Reads the ten workstation settings of the store into the program values
// (each key's default when absent) and reads the computer and user names.
void LoadSettings();
// Writes the ten settings back to the store, in the system's order.
void SaveSettings();

// "True"/"False" in any letter case; a number is true unless 0. Anything
// else is no yes/no value (nothing), or falls back to the default.
std::optional<bool> parseSettingBool(const QString& text);
bool settingToBool(const QString& text, bool defaultValue);
// A whole number in the 16-bit range; anything else falls back to the default.
qint16 settingToShort(const QString& text, qint16 defaultValue);

} // namespace folivar
