/*
 * Runs one authority at a time: loads it, edits its subfields in a grid and carries out the find,
 * create, relink, delete and thesaurus commands. Two pairs of type and number matter. Grid and
 * heading work uses shownType_ and shownNumber_, set by a successful load, while relink and remove
 * act on selectedType and number, which may have been changed since. Storing a row rebuilds the
 * heading and reads it back, and global values pass the current authority between windows.
 */
#include "authority_record.h"

#include "authority_messages.h"
#include "authority_store.h"

#include "platform/dialogs/dialogs.h"
#include "search/engine/engine.h"
#include "shared/database_error_box.h"
#include "shared/derived_data.h"
#include "shared/marc_tables.h"
#include "shared/program_values.h"
#include "shared/text_helpers.h"

namespace folivar::authorities {

namespace {

const QString subfieldTable = QStringLiteral("AUTHORITYMARC");

// Makes Null and all-blank values the same empty text, so one isEmpty test covers both.
QString text(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString().trimmed();
}

} // namespace

AuthorityRecord::AuthorityRecord(const db::Database& db, cSearchEngine& engine, NewAuthority newAuthority)
    : db_(db), engine_(engine), newAuthority_(std::move(newAuthority)), subfields_(std::make_unique<EditableGridModel>(db))
{
    // ARNType and ARN have no caption but must be bound: they are part of the key below, and new
    // rows are given them.
    subfields_->setColumns({
        {QString(), QString(), QString()},
        {QStringLiteral("Item"), QStringLiteral("Item"), subfieldTable},
        {QStringLiteral("ItemLevel"), QStringLiteral("Lev"), subfieldTable},
        {QStringLiteral("Indicators"), QStringLiteral("Ind"), subfieldTable},
        {QStringLiteral("ARNValue"), QStringLiteral("Value"), subfieldTable},
        {QStringLiteral("ARNType"), QString(), subfieldTable},
        {QStringLiteral("ARN"), QString(), subfieldTable},
    });
    // No key tells two subfield rows apart but all their values; Null ones
    // included, which the grid compares Null-safe.
    subfields_->setTables({{subfieldTable,
                            {QStringLiteral("ARNType"), QStringLiteral("ARN"), QStringLiteral("Item"),
                             QStringLiteral("ItemLevel"), QStringLiteral("Indicators"), QStringLiteral("ARNValue")}}});
    subfields_->setHook([this](GridAction action, int row) { return subfieldRule(action, row); });
    // Rebuilding comes first, since reading alone would fetch the heading from before the row was
    // stored. The captured pointer stays valid because this object owns the grid and cannot be
    // copied.
    QObject::connect(subfields_.get(), &EditableGridModel::rowStored, subfields_.get(), [this] {
        rebuildHeading();
        readHeading();
    });
}

AuthorityRecord::~AuthorityRecord() = default;

bool AuthorityRecord::showAuthority(const QString& arnType, const QString& arn)
{
    try {
        // Qualified because the member function of the same name hides the free one. An empty
        // result means no such authority; an existing one with a Null heading still loads and
        // shows an empty heading.
        const auto found = authorities::readHeading(db_, arnType, arn);
        if (!found) {
            hide();
            return false;
        }
        subfields_->setStatement(QStringLiteral("SELECT Item, ItemLevel, Indicators, ARNValue, ARNType, ARN FROM AUTHORITYMARC "
                                                "WHERE ARNType = ? AND ARN = ? ORDER BY Item, ItemLevel"),
                                 {arnType, arn});
        subfields_->select();
        heading_ = text(*found);
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        hide();
        return false;
    }
    // Reached only when both reads succeeded. A failed load therefore leaves the boxes, the shown
    // pair, the heading and gCurrentARN as they were, and only hides the grid.
    shownType_ = arnType;
    shownNumber_ = arn;
    selectedType = arnType;
    number = arn;
    shown_ = true;
    g().gCurrentARN = number;
    return true;
}

void AuthorityRecord::hide()
{
    // The shown pair keeps its old values; the functions that would write for it test this flag
    // first.
    shown_ = false;
}

void AuthorityRecord::showOrComplain(const QString& arnType, const QString& arn)
{
    if (!showAuthority(arnType, arn))
        tellNotLoaded();
}

void AuthorityRecord::enterNumber()
{
    // The padded number stays in the box even when the load fails.
    number = PadNumber(number);
    showOrComplain(selectedType, number);
}

bool AuthorityRecord::subfieldRule(GridAction action, int row)
{
    switch (action) {
    case GridAction::BeginNewRow:
        // The row belongs to the authority shown, whatever the boxes hold now.
        subfields_->setValue(row, QStringLiteral("ARNType"), shownType_);
        // Set in advance, so the check for a blank level passes unless the librarian empties the
        // cell.
        subfields_->setValue(row, QStringLiteral("ItemLevel"), QStringLiteral("0"));
        subfields_->setValue(row, QStringLiteral("ARN"), shownNumber_);
        return true;
    case GridAction::StoreRow: {
        // Each check runs even after another has failed. A new row with nothing typed gets two
        // boxes, for Item and for Value, and is then refused once.
        bool fine = true;
        if (text(subfields_->value(row, QStringLiteral("Item"))).isEmpty()) {
            dialogs::msgBox(QStringLiteral("Cannot have a blank Item"));
            fine = false;
        }
        if (subfields_->value(row, QStringLiteral("ItemLevel")).isNull()) {
            dialogs::msgBox(QStringLiteral("Cannot have a blank level"));
            fine = false;
        }
        if (text(subfields_->value(row, QStringLiteral("ARNValue"))).isEmpty()) {
            dialogs::msgBox(QStringLiteral("Cannot have a blank Value"));
            fine = false;
        }
        return fine;
    }
    case GridAction::DeleteRow:
        return dialogs::msgBox(QStringLiteral("Are you sure you wish to delete this item"), dialogs::Buttons::YesNo,
                               dialogs::Icon::None, dialogs::Answer::No)
               == dialogs::Answer::Yes;
    case GridAction::Close:
        return true;
    }
    return true;
}

void AuthorityRecord::rebuildHeading()
{
    if (!shown_)
        return;
    // Takes the shown pair and not the boxes, which may already hold the number of an authority
    // still to be loaded.
    if (!UpdateARNValue(db_, shownType_, shownNumber_))
        dialogs::msgBox(QStringLiteral("Cannot update Authority"));
}

void AuthorityRecord::readHeading()
{
    if (!shown_)
        return;
    try {
        // When the authority is no longer found, the last heading read stays.
        if (const auto found = authorities::readHeading(db_, shownType_, shownNumber_))
            heading_ = text(*found);
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
}

void AuthorityRecord::beginCommand()
{
    if (!shown_)
        return;
    // Stored first, so that the rebuilt heading takes in the row being edited.
    subfields_->storeRow(subfields_->currentRow());
    rebuildHeading();
    readHeading();
}

void AuthorityRecord::gridLeft()
{
    rebuildHeading();
    readHeading();
}

void AuthorityRecord::find()
{
    // The engine keeps its settings in fields, so they are set before the search starts. The key
    // it returns is the type in four characters followed by the number in eight: PERS00000042 is
    // split into PERS and 00000042. A type without a search field leaves seField unchanged.
    engine_.seARN = true;
    engine_.seBRN = false;
    engine_.seAdvanced = true;
    engine_.seUseNewSearchButton = true;
    if (const auto field = searchFieldOf(selectedType))
        engine_.seField = *field;
    if (engine_.seSearch(db_) && !engine_.seKey.isEmpty())
        showOrComplain(engine_.seKey.left(4), engine_.seKey.mid(4, 8));
}

void AuthorityRecord::createNew()
{
    g().gCurrentARN.clear();
    // The creating function gets the type through this global, and the type is read back from it
    // afterwards, so a change made there decides what is loaded.
    g().gCurrentARNType = selectedType;
    const QString created = newAuthority_ ? newAuthority_(QString()) : QString();
    // Nothing was created after a cancel or a failed insert; the dialog has
    // told the librarian why.
    if (!created.isEmpty())
        showOrComplain(g().gCurrentARNType, created);
}

void AuthorityRecord::relink()
{
    const QString arn = number.trimmed();
    if (arn.isEmpty()) {
        dialogs::msgBox(QStringLiteral("Please select an ARN"));
        return;
    }
    dialogs::msgBox(QStringLiteral("Updating all BRNs"));
    try {
        relinkAuthority(db_, selectedType, arn);
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        return;
    }
    dialogs::msgBox(QStringLiteral("Completed updating all BRNs linked to this Authority"));
}

void AuthorityRecord::remove()
{
    const QString arn = number.trimmed();
    if (arn.isEmpty()) {
        dialogs::msgBox(QStringLiteral("Please select an ARN"));
        return;
    }
    const QString title = QStringLiteral("Delete Authority");
    using dialogs::Answer;
    using dialogs::Buttons;
    using dialogs::Icon;
    if (dialogs::msgBox(QStringLiteral("Delete?"), Buttons::OkCancel, Icon::Exclamation, Answer::Cancel, title) != Answer::Ok)
        return;
    if (dialogs::msgBox(QStringLiteral("Are you sure?"), Buttons::YesNo, Icon::Exclamation, Answer::No, title) != Answer::Yes)
        return;
    dialogs::msgBox(QStringLiteral("Deleting!!"));
    try {
        deleteAuthority(db_, selectedType, arn);
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        return;
    }
    dialogs::msgBox(QStringLiteral("Complete"));
    // The boxes may name a different authority from the one in the grid. In that case only the
    // number is emptied, and the grid and heading stay.
    number.clear();
    // The rows shown are gone: nothing of them is stored or rebuilt again.
    if (selectedType.compare(shownType_, Qt::CaseInsensitive) == 0 && arn == shownNumber_) {
        hide();
        heading_.clear();
    }
}

void AuthorityRecord::handToThesaurus()
{
    g().gLinkedARN = number;
    g().gCurrentARNType = selectedType;
}

bool AuthorityRecord::leave()
{
    if (shown_) {
        // Closing comes before the heading is rebuilt, so a pending row is counted in it. A
        // refusal returns before any global is touched.
        if (!subfields_->close())
            return false;
        gridLeft();
    }
    // With this empty, the next activation loads nothing.
    g().gCurrentARN.clear();
    return true;
}

void AuthorityRecord::activated()
{
    if (!MARCTablesLoaded())
        LoadMARCTables();
    if (g().gCurrentARN.isEmpty())
        return;
    // A failed load does not change gCurrentARN, so the message can still name the missing
    // authority.
    thesaurusEnabled_ = showAuthority(g().gCurrentARNType, g().gCurrentARN);
    if (!thesaurusEnabled_)
        tellMissingOnActivation(g().gCurrentARN);
}

} // namespace folivar::authorities
