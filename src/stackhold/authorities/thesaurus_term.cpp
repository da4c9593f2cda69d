/*
 * Drives the thesaurus screen for one term: loading it, adding and deleting its relations, and
 * rebuilding it when it is left. The public boxes may be retyped between calls, so the term really
 * loaded is remembered apart from them, and leaveTerm() rebuilds that one. Find, New and Exit call
 * leaveTerm() before they go on. The current and linked numbers in g() carry the term between this
 * class and the other windows.
 */
#include "thesaurus_term.h"

#include "authority_messages.h"
#include "authority_store.h"
#include "thesaurus_store.h"

#include "platform/dialogs/dialogs.h"
#include "search/engine/engine.h"
#include "shared/database_error_box.h"
#include "shared/derived_data.h"
#include "shared/marc_tables.h"
#include "shared/program_values.h"
#include "shared/text_helpers.h"

namespace folivar::authorities {

ThesaurusTerm::ThesaurusTerm(const db::Database& db, cSearchEngine& engine, NewAuthority newAuthority)
    : db_(db), engine_(engine), newAuthority_(std::move(newAuthority)), relations_(std::make_unique<EditableGridModel>(db))
{
    // The last two columns have no caption, but deleteRelation() reads them to identify the stored
    // row.
    relations_->setColumns({
        {QString(), QString(), QString()},
        {QStringLiteral("TermType"), QStringLiteral("Rel"), QString()},
        {QStringLiteral("ARN2"), QStringLiteral("ARN"), QString()},
        {QStringLiteral("ARNValue"), QStringLiteral("Description"), QString()},
        {QStringLiteral("ARNType"), QString(), QString()},
        {QStringLiteral("ARN"), QString(), QString()},
    });
    relations_->setAllowAdd(false);
    relations_->setAllowDelete(false);
    // The statement has two placeholders, so two values are bound from the start; showTerm()
    // replaces them with a real type and number.
    relations_->setStatement(relationListStatement(), {QString(), QString()});
}

ThesaurusTerm::~ThesaurusTerm() = default;

bool ThesaurusTerm::showTerm(const QString& arnType, const QString& arn)
{
    g().gCurrentARNType = arnType;
    g().gCurrentARN = arn;
    try {
        const auto found = readHeading(db_, arnType, arn);
        // No value means the term does not exist. A value that is null means it exists without a
        // heading, which is shown below as "{}".
        if (!found) {
            loaded_ = false;
            return false;
        }
        relations_->setStatement(relationListStatement(), {arnType, arn});
        relations_->select();
        heading_ = found->isNull() ? QStringLiteral("{}") : found->toString();
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        loaded_ = false;
        return false;
    }
    // Reached after the heading and list were read without error, so a failed load leaves the
    // typed boxes and the remembered term alone.
    selectedType = arnType;
    number = arn;
    loadedType_ = arnType;
    loadedNumber_ = arn;
    loaded_ = true;
    return true;
}

void ThesaurusTerm::showOrComplain(const QString& arnType, const QString& arn)
{
    if (!showTerm(arnType, arn))
        tellNotLoaded();
}

void ThesaurusTerm::enterNumber()
{
    // The padded number is written back, so the box shows the form that was looked up.
    number = PadNumber(number);
    showOrComplain(selectedType, number);
}

void ThesaurusTerm::leaveTerm()
{
    if (!loaded_)
        return;
    // Cleared before the rebuild, so a failing rebuild is reported once and a second call does
    // nothing.
    loaded_ = false;
    try {
        // Uses the remembered type and number, because the boxes may already name another term.
        rebuildLeftTerm(db_, loadedType_, loadedNumber_);
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
}

void ThesaurusTerm::setSearchField()
{
    // A search that is being continued keeps its field. A type without a search field of its own
    // also leaves the field as it is.
    if (!engine_.seNewSearch)
        return;
    if (const auto field = searchFieldOf(selectedType))
        engine_.seField = *field;
}

void ThesaurusTerm::find()
{
    // The rebuild comes before the search, so it happens even when the search is then cancelled;
    // in that case no term counts as loaded.
    leaveTerm();
    setSearchField();
    engine_.seARN = true;
    engine_.seBRN = false;
    engine_.seAdvanced = true;
    engine_.seUseNewSearchButton = true;
    // Four characters of type, then up to eight of number: "ABCD00000012" shows type "ABCD",
    // number "00000012".
    if (engine_.seSearch(db_) && !engine_.seKey.isEmpty())
        showOrComplain(engine_.seKey.left(4), engine_.seKey.mid(4, 8));
}

void ThesaurusTerm::createNew()
{
    leaveTerm();
    // Calling an empty std::function would throw, so an unset port is treated like a cancelled
    // dialog.
    const QString created = newAuthority_ ? newAuthority_(QString()) : QString();
    if (created.isEmpty())
        return;
    g().gCurrentARN = created;
    if (showAuthorityWindow)
        showAuthorityWindow(g().gCurrentARNType, created);
    // Kept so that the next relation button takes this authority as its partner without a search.
    pendingPartner = created;
    partnerBoxShown_ = true;
}

QString ThesaurusTerm::choosePartner()
{
    // A partner left by createNew() wins over the search. Failing that, the search result is used,
    // and a search that returns true with an empty key leads to a new authority.
    if (!pendingPartner.trimmed().isEmpty())
        return pendingPartner.trimmed();
    setSearchField();
    engine_.seARN = true;
    engine_.seBRN = false;
    engine_.seUseNewSearchButton = true;
    if (!engine_.seSearch(db_))
        return {};
    if (!engine_.seKey.isEmpty()) {
        // Relations store one type for both ends, so a partner of another type is refused. Case is
        // ignored: "abcd" matches "ABCD".
        if (engine_.seKey.left(4).compare(selectedType, Qt::CaseInsensitive) != 0) {
            dialogs::msgBox(QStringLiteral("The same type of ARN can only be linked"));
            return {};
        }
        g().gCurrentARN = engine_.seKey.mid(4, 8);
        return g().gCurrentARN;
    }
    // The search was cancelled: a new authority becomes the partner, of the
    // term's own type.
    g().gCurrentARNType = selectedType;
    const QString created = newAuthority_ ? newAuthority_(QString()) : QString();
    if (created.isEmpty())
        return {};
    g().gCurrentARN = created;
    if (showAuthorityWindow)
        showAuthorityWindow(g().gCurrentARNType, created);
    return created;
}

void ThesaurusTerm::addRelation(const QString& code)
{
    const QString arn = number.trimmed();
    bool named = false;
    try {
        // The term is checked before a partner is chosen, so nobody searches for or creates a
        // partner for a term that does not exist.
        named = !arn.isEmpty() && authorityExists(db_, selectedType, arn);
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        return;
    }
    if (!named) {
        dialogs::msgBox(QStringLiteral("Please select an ARN"));
        return;
    }
    const QString partner = choosePartner();
    if (partner.isEmpty())
        return;
    try {
        // The namespace is needed because the member function of the same name hides the store's
        // function.
        if (authorities::addRelation(db_, selectedType, arn, code, partner) == RelationAdded::AlreadyThere)
            dialogs::msgBox(QStringLiteral("Check for duplicate entries"));
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
    // Done after a duplicate or a database error as well, so a pending partner serves a single
    // attempt.
    rereadList();
    pendingPartner.clear();
}

void ThesaurusTerm::rereadList()
{
    // Once a term is left, the model is still bound to it, so the list is read again just while a
    // term is loaded.
    if (loaded_)
        relations_->requery();
}

void ThesaurusTerm::deleteRelation(int row)
{
    // Valid rows run from 0 to dataRowCount() - 1: with three relations, -1 and 3 are both
    // ignored.
    if (row < 0 || row >= relations_->dataRowCount())
        return;
    if (dialogs::msgBox(QStringLiteral("Are you sure you wish to delete"), dialogs::Buttons::YesNo, dialogs::Icon::Question,
                        dialogs::Answer::No)
        != dialogs::Answer::Yes)
        return;
    // The key is read from the row itself and not from the boxes, so a retyped number cannot
    // redirect the delete.
    const auto cell = [&](const char* field) { return relations_->value(row, QString::fromLatin1(field)).toString(); };
    try {
        authorities::deleteRelation(db_, cell("ARNType"), cell("ARN"), cell("TermType"), cell("ARN2"));
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
    rereadList();
}

void ThesaurusTerm::deleteAllRelations()
{
    const QString arn = number.trimmed();
    if (arn.isEmpty()) {
        dialogs::msgBox(QStringLiteral("Please select an ARN"));
        return;
    }
    try {
        authorities::deleteAllRelations(db_, selectedType, arn);
    } catch (const db::DbError& e) {
        dialogs::msgBox(e.text());
        return;
    }
    rereadList();
}

void ThesaurusTerm::handToAuthorities()
{
    g().gCurrentARN = number;
    g().gCurrentARNType = selectedType;
}

void ThesaurusTerm::exit()
{
    leaveTerm();
    // An empty linked number makes the next activated() return early instead of loading this term
    // again.
    g().gLinkedARN.clear();
}

void ThesaurusTerm::closeList()
{
    const QString arn = number.trimmed();
    if (arn.isEmpty())
        return;
    // PostgreSQL gets its reciprocal rows made here, while other engines get the heading updated.
    // An empty number box has already ended the call.
    if (db_.engine() == db::Engine::PostgreSQL) {
        try {
            MakeReciprocalTerms(db_, selectedType, arn);
        } catch (const db::DbError& e) {
            tellDatabaseError(e);
        }
    } else if (!UpdateARNValue(db_, selectedType, arn)) {
        dialogs::msgBox(QStringLiteral("Cannot update Authority"));
    }
}

void ThesaurusTerm::activated()
{
    if (!MARCTablesLoaded())
        LoadMARCTables();
    // The linked number is not cleared by loading, so later activations show the term again until
    // something such as exit() empties it.
    if (g().gLinkedARN.isEmpty())
        return;
    const QString arnType = g().gCurrentARNType;
    const QString arn = g().gLinkedARN;
    if (!showTerm(arnType, arn))
        tellMissingOnActivation(arnType + QStringLiteral(", ") + arn);
}

} // namespace folivar::authorities
