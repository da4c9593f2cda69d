#pragma once

#include "platform/db/database.h"
#include "shared/editable_grid_model.h"
#include "stackhold/shell/grid_window.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace folivar::parameters {

// How far a code of the parameter tables is in use, asked before the code is
// deleted or given to a row. Codes compare as the database compares text,
// without regard to case. Each throws DbError.

// The copies (STOCK) kept at a location.
int CopiesAtLocation(const db::Database& db, const QString& locn);
// The members (MEMBERS) of a member type.
int MembersOfType(const db::Database& db, const QString& memberType);
// The catalogue records (PUBS) of a publication type.
int RecordsOfType(const db::Database& db, const QString& pubType);
// Whether LOCATIONS holds the location.
bool LocationExists(const db::Database& db, const QString& locn);

// The rows of one table that use a code: their columns that hold the code's
// key fields, in the same order, and what the rows are called ("copies").
// A row whose column `otherThan` holds the code itself is no user (a member
// type promoting to itself). Rows that `goWithTheCode` are deleted with it
// and keep no delete from happening.
struct CodeUsers {
    QString table;
    QStringList columns;
    QString noun;
    QString otherThan = {};
    bool goWithTheCode = false;
};

// A kind of code: what it is called ("location"), the key fields of its
// table, and the tables whose rows use it.
struct CodeKind {
    QString name;
    QStringList keyFields;
    QList<CodeUsers> users;
    // The refusal of a change of a code in use; empty: "The location MAIN is
    // used by 403 copies and cannot be changed."
    QString refusal = {};
};

// The code kinds of the parameter windows.
const CodeKind& LocationCodes();
const CodeKind& LanguageCodes();
const CodeKind& CategoryCodes();
const CodeKind& StockStatusCodes();
const CodeKind& MemberTypeCodes();
const CodeKind& TransactionTypeCodes();
const CodeKind& MarcCodes();
const CodeKind& PublicationTypeCodes();

// What uses the code, as "403 copies and 2 users"; empty when nothing does.
// A delete leaves out the rows that go with the code.
enum class CodeChange { Rename, Delete };
QString CodeUse(const db::Database& db, const CodeKind& kind, const QVariantList& code,
                CodeChange change = CodeChange::Rename);

// Before a grid row is stored: a code that other rows use cannot be changed
// (a change of letter case only is no change, codes comparing without
// regard to case). The store is refused with the kind's refusal and the row
// gets its stored values back. True when the row may be stored.
bool MayStoreCode(EditableGridModel& model, int row, const CodeKind& kind);

// Before a grid row is deleted: a code that other rows use (but those that go
// with it) cannot be deleted; the refusal names the rows ("The language ENG
// is used by 15 members and cannot be deleted."). True when it may go; a new
// row always may.
bool MayDeleteCode(EditableGridModel& model, int row, const CodeKind& kind);

// Makes MayStoreCode the window's only check before a store, and
// MayDeleteCode its only check before a delete.
void GuardCodeChanges(shell::GridWindow& window, const CodeKind& kind);

} // namespace folivar::parameters
