#pragma once

#include <QString>

namespace folivar {

// A stored form of a secret (the issue-override password): a salted, slow
// PBKDF2-SHA256 hash, "pbkdf2-sha256$iterations$salt$hash" in base 64.
QString hashSecret(const QString& secret);

// True when secret matches the stored hash. An empty or unreadable stored
// value matches nothing.
bool verifySecret(const QString& secret, const QString& stored);

} // namespace folivar
