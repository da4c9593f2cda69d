#pragma once

#include <QString>

namespace folivar::authorities {

// "The new ARN could not be loaded", with the critical icon.
void tellNotLoaded();

// An authority handed over on activation is missing: "Authority ", `what`,
// " could not be loaded", a line break and "You may have to relink this
// item", with the exclamation icon.
void tellMissingOnActivation(const QString& what);

} // namespace folivar::authorities
