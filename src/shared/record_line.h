#pragma once

#include "platform/db/database.h"

#include <QString>

namespace folivar {

// A catalogue record as a question names it: its BRN and its description
// ("00100042 Last Lighthouse / Pieter van der Merwe. - …"), or the BRN alone
// when no record has it. Throws db::DbError.
QString recordLine(const db::Database& db, const QString& brn);

} // namespace folivar
