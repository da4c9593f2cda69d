/*
 * Takes the current row to the authorities: a linked row opens the thesaurus, an unlinked one
 * starts a search whose result can replace the row's whole tag occurrence. crossReference sets up
 * the shared engine_ and the program globals, runs the search and checks the chosen key.
 * replaceOccurrence then reads the authority's subfields, asks the user and rewrites the rows in
 * CAT. Cancelling or failing before that rewrite leaves CAT as it was.
 */
#include "editor_core.h"
#include "marc_code.h"

#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"
#include "search/engine/engine.h"
#include "shared/program_values.h"

#include <QSqlRecord>

namespace folivar::editors {

using dialogs::Answer;
using dialogs::Buttons;
using dialogs::Icon;

namespace {

// The search field of an authority type; none keeps the engine's field.
std::optional<qint16> searchFieldOf(const QString& type)
{
    // The order of the list is the mapping, as the field is 10 plus the position: PERS gives 10,
    // TITL 12 and PUBL 16. Inserting or moving a type would shift the others.
    static const QStringList types{QStringLiteral("PERS"), QStringLiteral("SUBJ"), QStringLiteral("TITL"),
                                   QStringLiteral("CORP"), QStringLiteral("KEYW"), QStringLiteral("SERI"),
                                   QStringLiteral("PUBL")};
    const qsizetype at = types.indexOf(type);
    return at < 0 ? std::nullopt : std::optional<qint16>(qint16(10 + at));
}

} // namespace

// Works on data rows only. Tag, item and Seg are read before the search so that the occurrence and
// the way back to the row stay known afterwards.
void EditorCore::crossReference(int col)
{
    const int row = grid_.currentRow();
    if (row < 0 || row >= grid_.dataRowCount())
        return;
    savedRow_ = row;
    savedCol_ = col;
    const QString tag = grid_.value(row, QStringLiteral("MARC")).toString();
    const QString item = grid_.value(row, QStringLiteral("Item")).toString();
    const QString seg = grid_.value(row, QStringLiteral("Seg")).toString();
    const MarcCodeEntry* entry = codeEntry(tag, item);
    const QString linked = grid_.value(row, QStringLiteral("KeyValue")).toString();
    if (!linked.trimmed().isEmpty()) {
        if (!entry)
            return;
        // The hand-off takes no arguments, so both globals must be set before it is called.
        g().gCurrentARNType = typeOf(*entry);
        g().gLinkedARN = linked;
        if (openThesaurus_)
            openThesaurus_();
        return;
    }
    const QString type = entry ? typeOf(*entry) : QString();
    engine_.seBRN = false;
    engine_.seARN = true;
    engine_.seAdvanced = true;
    if (kind_.alwaysNewAuthoritySearch)
        engine_.seNewSearch = true;
    if (entry) {
        engine_.seTerm = grid_.value(row, QString::fromLatin1(ValueField)).toString();
        // This looks at the field left from the previous search, so it must come before seField is
        // replaced below.
        if (engine_.seField < 9)
            engine_.seNewSearch = true;
        if (const auto field = searchFieldOf(type))
            engine_.seField = *field;
    }
    if (!runSearch(engine_.seField)) {
        if (kind_.returnsAfterCrossReference)
            returnToRow(tag, item);
        return;
    }
    const QString key = engine_.seKey;
    if (!entry || key.isEmpty())
        return;
    // A key is four characters of type followed by the ARN: PERS00001234 gives type PERS and ARN
    // 00001234.
    g().gCurrentARN = key.mid(4, 8);
    if (key.left(4) != type) {
        dialogs::msgBox(QStringLiteral("Must select an ARN of type ") + type);
        return;
    }
    replaceOccurrence(type, tag, seg);
}

// Replaces the rows of one tag and Seg in the shown record with the subfields of the authority in
// gCurrentARN. The item is read first because the current row is cancelled and the grid refreshed
// before it is needed.
void EditorCore::replaceOccurrence(const QString& type, const QString& tag, const QString& seg)
{
    const QString item = grid_.value(grid_.currentRow(), QStringLiteral("Item")).toString();
    const QString arn = g().gCurrentARN;
    std::vector<QSqlRecord> subfields;
    try {
        subfields = db::rows(db_, QStringLiteral("SELECT Item, ARN, ARNValue FROM AUTHORITYMARC WHERE ARNType = ? AND ARN = ? "
                                                 "ORDER BY Item, ItemLevel"),
                             {type, arn});
    } catch (const db::DbError& e) {
        tell(e);
        return;
    }
    if (subfields.empty()) {
        dialogs::msgBox(QStringLiteral("No Authority details available"));
        return;
    }
    if (dialogs::msgBox(QStringLiteral("Add in all the details"), Buttons::YesNo, Icon::Question, Answer::No) != Answer::Yes)
        return;
    // Pending edits are dropped now, since the row they belong to is about to be deleted.
    grid_.cancelRow(grid_.currentRow());
    const QString& brn = shownBRN_;
    try {
        // One transaction covers the delete and the inserts, so the old occurrence survives unless
        // each new subfield goes in.
        db::Transaction transaction(db_);
        db::execute(db_, QStringLiteral("DELETE FROM CAT WHERE BRN = ? AND MARC = ? AND Seg = ?"), {brn, tag, seg});
        for (const QSqlRecord& subfield : subfields) {
            // tryExecute reports a refused insert as an error class, which lets this case have its
            // own message. The values follow the column list, so ARNValue (2) comes before ARN
            // (1).
            const db::ErrorClass refused = db::tryExecute(
                db_,
                QStringLiteral("INSERT INTO CAT (BRN, MARC, Indicators, Seg, Item, ItemLevel, CATValue, KeyValue) "
                               "VALUES (?, ?, '  ', ?, ?, '0', ?, ?)"),
                {brn, tag, seg, subfield.value(0), subfield.value(2), subfield.value(1)});
            if (refused != db::ErrorClass::None) {
                transaction.rollback();
                dialogs::msgBox(QStringLiteral("Check that the Segment is unique"), Buttons::Ok, Icon::Exclamation);
                return;
            }
        }
        transaction.commit();
    } catch (const db::DbError& e) {
        tell(e);
        return;
    }
    refreshGrid();
    if (kind_.returnsAfterCrossReference)
        returnToRow(tag, item);
}

} // namespace folivar::editors
