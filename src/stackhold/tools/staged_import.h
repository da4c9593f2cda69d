#pragma once

#include "marc_code_map.h"

#include "platform/db/database.h"

#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace folivar::tools {

// What the staged import's commands show in their window's two boxes.
struct StagedHooks {
    std::function<void(const QString& text)> showText1;  // a count, a block number or a new BRN
    std::function<void(const QString& text)> showText2;  // the rows that failed the check
};

// The box of a command whose file could not be chosen, opened, read or
// written: the file layer's text, critical. Empty `why`: no file was chosen.
void tellFileFailure(const QString& why);

// Imports one staged record (its five-byte prefix included) as a new
// catalogue record: takes the next BRN (used up whatever follows) and hands
// it to `showBrn`, maps the record in memory and shows its "Bad Addition"
// boxes, then in one transaction writes its PUBS row (PubType `pubType`), its
// CAT rows and the code rows it needs with the description "???", and runs
// `alsoWrite` with the new BRN. The new code rows count in `codes` once they
// are written. Returns the new BRN; nullopt when the record cannot be read
// (nothing is written). Throws db::DbError, leaving none of the record's rows.
std::optional<QString> ImportSABRN(const db::Database& db, QByteArrayView staged, MarcCodeMap& codes,
                                   const QVariant& pubType, const std::function<void(const QString& brn)>& showBrn,
                                   const std::function<void(const QString& brn)>& alsoWrite = {});

} // namespace folivar::tools
