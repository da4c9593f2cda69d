/*
 * Counts the rows that still use a code of the parameter tables and keeps a grid from changing or
 * deleting such a code. Each CodeKind describes one kind of code as data: its key fields and the
 * columns elsewhere that hold it. CodeUse turns that description into count queries and words the
 * result; an empty phrase means the code is free. MayStoreCode and MayDeleteCode ask it about the
 * stored code of a row, through g().gDB, and GuardCodeChanges hooks both to a window. The plain
 * counting functions at the top stand apart from this and take their database from the caller.
 */
#include "code_usage.h"

#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"
#include "shared/program_values.h"

namespace folivar::parameters {

int CopiesAtLocation(const db::Database& db, const QString& locn)
{
    // count(*) gives a row even when nothing matches, so an unused location comes back as 0 and
    // not as null.
    return db::scalar(db, QStringLiteral("SELECT count(*) FROM STOCK WHERE Locn = ?"), {locn}).toInt();
}

int MembersOfType(const db::Database& db, const QString& memberType)
{
    return db::scalar(db, QStringLiteral("SELECT count(*) FROM MEMBERS WHERE MemberType = ?"), {memberType}).toInt();
}

int RecordsOfType(const db::Database& db, const QString& pubType)
{
    return db::scalar(db, QStringLiteral("SELECT count(*) FROM PUBS WHERE PubType = ?"), {pubType}).toInt();
}

bool LocationExists(const db::Database& db, const QString& locn)
{
    return db::scalar(db, QStringLiteral("SELECT count(*) FROM LOCATIONS WHERE Locn = ?"), {locn}).toInt() > 0;
}

// The kind is a function-local static, built at the first call and kept until the program ends, so
// a hook may hold a reference to it. In each entry the columns stand in the order of the key
// fields, because CodeUse pairs them with the code's values by position. GLOBAL holds the code
// under another column name, which is why the columns are listed per table.
const CodeKind& LocationCodes()
{
    static const CodeKind kind{QStringLiteral("location"), {QStringLiteral("Locn")},
                               {{QStringLiteral("STOCK"), {QStringLiteral("Locn")}, QStringLiteral("copies")},
                                {QStringLiteral("MEMBERS"), {QStringLiteral("Locn")}, QStringLiteral("members")},
                                {QStringLiteral("USERS"), {QStringLiteral("Locn")}, QStringLiteral("users")},
                                {QStringLiteral("BUDGETS"), {QStringLiteral("Locn")}, QStringLiteral("budgets")},
                                {QStringLiteral("GLOBAL"), {QStringLiteral("DefaultLocation")}, QStringLiteral("defaults")}}};
    return kind;
}

const CodeKind& LanguageCodes()
{
    static const CodeKind kind{QStringLiteral("language"), {QStringLiteral("LangType")},
                               {{QStringLiteral("MEMBERS"), {QStringLiteral("Language")}, QStringLiteral("members")}}};
    return kind;
}

const CodeKind& CategoryCodes()
{
    static const CodeKind kind{QStringLiteral("category"), {QStringLiteral("Category")},
                               {{QStringLiteral("MEMBERS"), {QStringLiteral("Category")}, QStringLiteral("members")}}};
    return kind;
}

const CodeKind& StockStatusCodes()
{
    static const CodeKind kind{QStringLiteral("stock status"), {QStringLiteral("Status")},
                               {{QStringLiteral("STOCK"), {QStringLiteral("Status")}, QStringLiteral("copies")}}};
    return kind;
}

// PRIVS rows go with the code: they count against a rename but not against a delete. For
// TYPEMEMBERS the query for a code A asks for Promote = A and MemberType <> A, so a type that
// promotes to itself is not held back by its own row.
const CodeKind& MemberTypeCodes()
{
    static const CodeKind kind{QStringLiteral("member type"), {QStringLiteral("MemberType")},
                               {{QStringLiteral("MEMBERS"), {QStringLiteral("MemberType")}, QStringLiteral("members")},
                                {QStringLiteral("PRIVS"), {QStringLiteral("MemberType")}, QStringLiteral("loan privileges"),
                                 {}, true},
                                {QStringLiteral("GLOBAL"), {QStringLiteral("DefaultMemberType")}, QStringLiteral("defaults")},
                                {QStringLiteral("TYPEMEMBERS"), {QStringLiteral("Promote")}, QStringLiteral("member types"),
                                 QStringLiteral("MemberType")}}};
    return kind;
}

const CodeKind& TransactionTypeCodes()
{
    static const CodeKind kind{QStringLiteral("transaction type"), {QStringLiteral("TrxType")},
                               {{QStringLiteral("RMTRANSACTIONS"), {QStringLiteral("TrxType")}, QStringLiteral("transactions")}}};
    return kind;
}

// The key has two parts, and a row counts as a use only when both its MARC and its Item match.
const CodeKind& MarcCodes()
{
    static const CodeKind kind{QStringLiteral("MARC code"), {QStringLiteral("MARC"), QStringLiteral("Item")},
                               {{QStringLiteral("CAT"), {QStringLiteral("MARC"), QStringLiteral("Item")},
                                 QStringLiteral("catalogue entries")},
                                {QStringLiteral("PUBMARCS"), {QStringLiteral("MARC"), QStringLiteral("Item")},
                                 QStringLiteral("templates")}}};
    return kind;
}

// The refusal text at the end takes the place of the message about a change only; a refused delete
// still lists what uses the code.
const CodeKind& PublicationTypeCodes()
{
    static const CodeKind kind{QStringLiteral("publication type"), {QStringLiteral("PubType")},
                               {{QStringLiteral("PUBS"), {QStringLiteral("PubType")}, QStringLiteral("records")},
                                {QStringLiteral("PRIVS"), {QStringLiteral("PubType")}, QStringLiteral("loan privileges"), {},
                                 true},
                                {QStringLiteral("BUDGETS"), {QStringLiteral("PubType")}, QStringLiteral("budgets")},
                                {QStringLiteral("PUBMARCS"), {QStringLiteral("PubType")}, QStringLiteral("templates")},
                                {QStringLiteral("GLOBAL"), {QStringLiteral("DefaultPubType")}, QStringLiteral("defaults")}},
                               QStringLiteral("You cannot change the code of a publication type that is in use")};
    return kind;
}

namespace {

// "1 copy", "2 copies", "1 loan privilege": the nouns are kept in the plural.
QString counted(int count, const QString& noun)
{
    // Zero would keep the plural too, but CodeUse passes only counts above zero.
    if (count != 1)
        return QStringLiteral("%1 %2").arg(count).arg(noun);
    // "copies" loses three letters and gains a y, giving "copy"; "loan privileges" just loses its
    // last letter. A new noun must form its plural in one of these two ways.
    const QString one = noun.endsWith(QLatin1String("ies")) ? noun.chopped(3) + u'y' : noun.chopped(1);
    return QStringLiteral("1 ") + one;
}

} // namespace

QString CodeUse(const db::Database& db, const CodeKind& kind, const QVariantList& code, CodeChange change)
{
    QStringList uses;
    for (const CodeUsers& users : kind.users) {
        // Rows deleted along with the code cannot be left pointing at it; a rename would leave
        // them behind, so there they are counted.
        if (change == CodeChange::Delete && users.goWithTheCode)
            continue;
        QStringList conditions;
        // The values start as the parts of the code, one for each column's placeholder. The value
        // for otherThan must be appended last, as its condition is.
        QVariantList values = code;
        for (const QString& column : users.columns)
            conditions.append(column + QStringLiteral(" = ?"));
        if (!users.otherThan.isEmpty()) {
            conditions.append(users.otherThan + QStringLiteral(" <> ?"));
            // Only the first key field is compared with otherThan, which fits kinds whose code has
            // a single part.
            values.append(code.value(0));
        }
        // Table and column names cannot be bound as parameters, so they are put into the text from
        // the kind, while the code's values are bound.
        const int count = db::scalar(db, QStringLiteral("SELECT count(*) FROM %1 WHERE %2")
                                             .arg(users.table, conditions.join(QStringLiteral(" AND "))),
                                     values).toInt();
        if (count > 0)
            uses.append(counted(count, users.noun));
    }
    // Three uses read "403 copies, 2 users and 1 budget": commas up to the last but one, then
    // "and".
    if (uses.size() > 1)
        return uses.mid(0, uses.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + uses.last();
    // On an empty list value(0) gives an empty string, which callers take as not in use.
    return uses.value(0);
}

bool MayStoreCode(EditableGridModel& model, int row, const CodeKind& kind)
{
    // A new row has no stored code yet, so no other row can depend on an old one.
    if (model.isNewRow(row))
        return true;
    QVariantList stored;
    bool changed = false;
    for (const QString& field : kind.keyFields) {
        // Other rows refer to the code as stored, not as now typed, so the stored parts are
        // collected for the query and the message.
        stored.append(model.storedValue(row, field));
        // One differing part is enough for a change. Going from "main" to "MAIN" compares equal
        // and needs no query.
        changed = changed || model.value(row, field).toString().compare(stored.last().toString(), Qt::CaseInsensitive) != 0;
    }
    if (!changed)
        return true;
    QString use;
    try {
        use = CodeUse(g().gDB, kind, stored);
    } catch (const db::DbError& e) {
        // When the use cannot be found out, the store is refused, but the row is not cancelled
        // here as it is for a code in use.
        dialogs::msgBox(e.text());
        return false;
    }
    if (use.isEmpty())
        return true;
    QStringList code;
    for (const QVariant& part : stored)
        code.append(part.toString());
    dialogs::msgBox(kind.refusal.isEmpty()
                        ? QStringLiteral("The %1 %2 is used by %3 and cannot be changed.").arg(kind.name, code.join(u' '), use)
                        : kind.refusal);
    model.cancelRow(row);
    return false;
}

// Works on the stored code, so edits not yet stored in the row play no part. A failed query
// refuses the delete as well.
bool MayDeleteCode(EditableGridModel& model, int row, const CodeKind& kind)
{
    if (model.isNewRow(row))
        return true;
    QVariantList stored;
    QStringList code;
    for (const QString& field : kind.keyFields) {
        stored.append(model.storedValue(row, field));
        code.append(stored.last().toString());
    }
    QString use;
    try {
        use = CodeUse(g().gDB, kind, stored, CodeChange::Delete);
    } catch (const db::DbError& e) {
        dialogs::msgBox(e.text());
        return false;
    }
    if (use.isEmpty())
        return true;
    dialogs::msgBox(QStringLiteral("The %1 %2 is used by %3 and cannot be deleted.").arg(kind.name, code.join(u' '), use));
    return false;
}

void GuardCodeChanges(shell::GridWindow& window, const CodeKind& kind)
{
    EditableGridModel& model = window.model();
    // The hook outlives this call and holds model and kind by reference, so both must last as long
    // as the window can call it. The kinds defined above do, being statics.
    window.setHook([&model, &kind](GridAction action, int row) {
        if (action == GridAction::StoreRow)
            return MayStoreCode(model, row, kind);
        if (action == GridAction::DeleteRow)
            return MayDeleteCode(model, row, kind);
        // Actions other than storing and deleting a row pass unchecked.
        return true;
    });
}

} // namespace folivar::parameters
