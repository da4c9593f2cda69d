#pragma once

#include "platform/db/database.h"

#include <QString>

#include <functional>

namespace folivar::members {

// A posting to a member's account as the windows make it: the type's next
// document number is taken first (a failure there is told as a database
// error and nothing is written), then `write` runs with it inside one
// transaction. When `write` fails the engine's text is shown, then
// postingFailureText; the number stays used up. Returns whether it was written.
bool postNumbered(const db::Database& db, const QString& trxType, const std::function<void(qint64)>& write);

// "Trx Type:" type " Document Number: " number.
QString postingFailureText(const QString& trxType, qint64 docNumber);

} // namespace folivar::members
