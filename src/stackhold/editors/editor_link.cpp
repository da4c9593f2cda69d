/*
 * Links the current field to an authority. A field that already has a KeyValue only has its key
 * values refreshed; otherwise, once the user agrees, a new authority is numbered, filled from the
 * field's subfields and written back as the link. The SQL reads CAT and not the grid, so the row
 * is stored first. After a change the grid is refreshed before the cursor is put back.
 */
#include "editor_core.h"
#include "marc_code.h"

#include "platform/db/counters.h"
#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"
#include "shared/derived_data.h"
#include "shared/program_values.h"
#include "shared/text_helpers.h"

namespace folivar::editors {

using dialogs::Answer;
using dialogs::Buttons;
using dialogs::Icon;

const MarcCodeEntry* codeEntry(const QString& tag, const QString& item)
{
    // A table with at most one entry counts as not loaded yet. The pointer returned leads into the
    // shared table, so it should not be kept across a reload.
    if (gMarcCodeTable().size() <= 1)
        LoadMARCTables();
    const int at = FindMARCCode(tag, item);
    return at < 0 ? nullptr : &gMarcCodeTable().at(at);
}

QString typeOf(const MarcCodeEntry& entry)
{
    // trimmed() does not remove NUL characters, so they are taken out separately; a type made only
    // of blanks and NULs becomes empty, which linkField tests for.
    return entry.ARNType.trimmed().remove(QChar(0));
}

void EditorCore::returnToRow(const QString& tag, const QString& item)
{
    // The saved row number is the fallback when the lookup below is not used or finds nothing.
    int row = savedRow_;
    if (kind_.repeatFollowsSubfield) {
        const int current = grid_.currentRow();
        // The Seg comes from the row that is current now, so the lookup finds the same Item within
        // that repeat of the tag.
        const QString seg = current >= 0 && current < grid_.dataRowCount() ? grid_.value(current, QStringLiteral("Seg")).toString()
                                                                           : QString();
        const int found = grid_.findFirst({{QStringLiteral("MARC"), tag}, {QStringLiteral("Item"), item}, {QStringLiteral("Seg"), seg}});
        if (found >= 0)
            row = found;
    }
    if (row >= 0 && row < grid_.dataRowCount())
        grid_.setCurrentRow(row);
    view_.setCurrentCell(row, QString());
    view_.focusGrid();
}

void EditorCore::linkField(int col)
{
    const int row = grid_.currentRow();
    if (row < 0 || row >= grid_.dataRowCount())
        return;
    // Saved before any step that can end in returnToRow, which relies on savedRow_.
    savedRow_ = row;
    savedCol_ = col;
    // The steps below read the field from the database: the pending edit goes first.
    if (!grid_.storeRow(row))
        return;
    const QString tag = grid_.value(row, QStringLiteral("MARC")).toString();
    const QString item = grid_.value(row, QStringLiteral("Item")).toString();
    const QString seg = grid_.value(row, QStringLiteral("Seg")).toString();
    const MarcCodeEntry* entry = codeEntry(tag, item);
    if (!entry) {
        returnToRow(tag, item);
        return;
    }
    // Anything but blanks here means the field is linked already, so no second authority is
    // offered.
    if (!grid_.value(row, QStringLiteral("KeyValue")).toString().trimmed().isEmpty()) {
        try {
            RefreshCATKeyValues(db_, shownBRN_);
        } catch (const db::DbError& e) {
            tell(e);
            return;
        }
        refreshGrid();
        returnToRow(tag, item);
        return;
    }
    // An authority without a type could never be found or linked.
    const QString type = typeOf(*entry);
    if (type.isEmpty())
        return;
    if (dialogs::msgBox(QStringLiteral("Create New ARN"), Buttons::YesNo, Icon::Question) == Answer::Yes)
        createAuthority(type, tag, seg);
    else
        returnToRow(tag, item);
}

void EditorCore::createAuthority(const QString& type, const QString& tag, const QString& seg)
{
    // Read before refreshGrid, while the current row is still the one being linked; returnToRow
    // needs it at the end.
    const QString item = grid_.value(grid_.currentRow(), QStringLiteral("Item")).toString();
    const auto refused = [&](const db::DbError& e) {
        dialogs::msgBox(kind_.namesLinkFailure ? QStringLiteral("Cannot add new authority : ") + e.text()
                                               : QStringLiteral("Cannot add new authority"));
    };
    QString number;
    try {
        // Taken before the transaction below opens, so that transaction does not cover the
        // counter.
        number = PadNumber(QString::number(db::takeNextNumber(db_, db::Counter::NextARN)));
    } catch (const db::DbError& e) {
        if (kind_.namesLinkFailure)
            refused(e);
        else
            tell(e);
        return;
    }
    g().gCurrentARN = number;
    g().gCurrentARNType = type;
    const QString& brn = shownBRN_;
    try {
        // The authority's rows, its heading and the link belong together: any error leaves this
        // block before commit.
        db::Transaction transaction(db_);
        // Take a field with a filled subfield of this type, an empty one of this type and one of
        // another type. Here only the first is copied, while the UPDATE further down links the
        // first two; the other branch copies and links all three.
        if (kind_.linksTypedSubfieldsOnly) {
            db::execute(db_, QStringLiteral("INSERT INTO AUTHORITYMARC (ARNType, ARN, Item, ItemLevel, ARNValue) "
                                            "SELECT ?, ?, CAT.Item, CAT.ItemLevel, CAT.CATValue FROM CAT "
                                            "INNER JOIN MARC ON MARC.MARC = CAT.MARC AND MARC.Item = CAT.Item "
                                            "WHERE CAT.BRN = ? AND CAT.MARC = ? AND CAT.Seg = ? AND CAT.CATValue <> '' "
                                            "AND MARC.ARNType = ?"),
                        {type, number, brn, tag, seg, type});
        } else {
            db::execute(db_, QStringLiteral("INSERT INTO AUTHORITYMARC (ARNType, ARN, Item, ItemLevel, ARNValue) "
                                            "SELECT ?, ?, Item, ItemLevel, CATValue FROM CAT WHERE BRN = ? AND MARC = ? AND Seg = ?"),
                        {type, number, brn, tag, seg});
        }
        db::execute(db_, QStringLiteral("INSERT INTO AUTHORITIES (ARNType, ARN) VALUES (?, ?)"), {type, number});
        // A false result is turned into a DbError so that it skips the commit and is reported like
        // a failed statement.
        if (!UpdateARNValue(db_, type, number))
            throw db::DbError(db::ErrorClass::Other, QStringLiteral("The authority's heading could not be built."));
        QString link = QStringLiteral("UPDATE CAT SET KeyValue = ? WHERE BRN = ? AND MARC = ? AND Seg = ?");
        QVariantList values{number, brn, tag, seg};
        if (kind_.linksTypedSubfieldsOnly) {
            link += QStringLiteral(" AND EXISTS (SELECT 1 FROM MARC WHERE MARC.MARC = CAT.MARC AND MARC.Item = CAT.Item "
                                   "AND MARC.ARNType = ?)");
            // Appended last because its placeholder is the last one in the statement.
            values << type;
        }
        db::execute(db_, link, values);
        // Runs after the UPDATE and before the commit, so it sees the new link and a failure here
        // stops the link as well.
        RefreshCATKeyValues(db_, brn);
        transaction.commit();
    } catch (const db::DbError& e) {
        refused(e);
        return;
    }
    refreshGrid();
    returnToRow(tag, item);
}

} // namespace folivar::editors
