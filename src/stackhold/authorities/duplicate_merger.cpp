/*
 * Keeps a master and a secondary authority, both of one shared type code, and merges the second
 * into the first. A typed number, a search hit or a found duplicate pair fills a side, and
 * checkPair() then clears the secondary number when the two sides clash. merge() works from the
 * same shared state, which the window may have changed since, so it tests both numbers against the
 * database again before it writes. Database errors are caught in these methods and reported
 * through tellDatabaseError().
 */
#include "duplicate_merger.h"

#include "authority_merge.h"

#include "platform/dialogs/dialogs.h"
#include "search/engine/engine.h"
#include "shared/database_error_box.h"
#include "shared/text_helpers.h"
#include "authority_store.h"

namespace folivar::authorities {

using dialogs::Buttons;
using dialogs::Icon;

namespace {

void tellNotFound(const QString& number)
{
    dialogs::msgBox(QStringLiteral("Cannot find ARN ") + number, Buttons::Ok, Icon::Exclamation);
}

} // namespace

DuplicateMerger::DuplicateMerger(const db::Database& db, cSearchEngine& engine) : db_(db), engine_(engine) {}

void DuplicateMerger::show(Side side, const QString& arnType, const QVariant& heading)
{
    sides[side].heading = TrimNull(heading);
    // The type name and the pair's type code change together, and just when the type has a
    // description; otherwise both keep their former values.
    if (const auto name = typeDescription(db_, arnType)) {
        sides[side].typeName = *name;
        pairType = arnType;
    }
}

void DuplicateMerger::lookUp(Side side)
{
    try {
        if (const auto found = firstAuthorityNumbered(db_, sides[side].number, pairType)) {
            show(side, found->arnType, found->heading);
        } else {
            tellNotFound(sides[side].number);
            sides[side].heading.clear();
            sides[side].number.clear();
        }
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
    // Runs after a miss or a database error too, since the side may still hold a number that
    // clashes with the other one.
    checkPair();
}

void DuplicateMerger::search(Side side)
{
    engine_.seBRN = false;
    engine_.seARN = true;
    // A field below 9 is raised to 9 and starts a new search. A field of 9 or more is kept, so an
    // earlier choice of, say, 11 survives.
    if (engine_.seField < 9) {
        engine_.seField = 9;
        engine_.seNewSearch = true;
    }
    engine_.seUseNewSearchButton = true;
    if (engine_.seSearch(db_) && !engine_.seKey.isEmpty()) {
        // The key is a four-character type code followed by the number: "ABCD00000012" gives type
        // "ABCD" and number "00000012".
        pairType = engine_.seKey.left(4);
        sides[side].number = engine_.seKey.mid(4);
        try {
            if (const auto found = firstAuthorityNumbered(db_, sides[side].number, pairType)) {
                sides[side].heading = TrimNull(found->heading);
                sides[side].typeName = typeDescription(db_, found->arnType).value_or(QString());
            } else {
                tellNotFound(sides[side].number);
            }
        } catch (const db::DbError& e) {
            tellDatabaseError(e);
        }
    }
    checkPair();
}

void DuplicateMerger::checkPair()
{
    // Two empty numbers do not count as equal. On a clash the master stays and the secondary
    // number is emptied.
    if (!sides[Master].number.isEmpty() && sides[Secondary].number == sides[Master].number) {
        dialogs::msgBox(QStringLiteral("Please select two different ARNs"), Buttons::Ok, Icon::Information);
        sides[Secondary].number.clear();
    }
    if (!sides[Secondary].typeName.isEmpty() && sides[Secondary].typeName != sides[Master].typeName) {
        dialogs::msgBox(QStringLiteral("Please select the same type of ARNs"), Buttons::Ok, Icon::Information);
        sides[Secondary].number.clear();
    }
}

void DuplicateMerger::findDuplicates()
{
    std::optional<DuplicatePair> pair;
    try {
        pair = findDuplicatePair(db_);
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        // Returning here, or when no pair is found, leaves both sides as they were.
        return;
    }
    if (!pair) {
        dialogs::msgBox(QStringLiteral("No Duplicates Found"));
        return;
    }
    // The secondary's boxes are about to be replaced: a pair shown before
    // must not fail the master's checks.
    sides[Secondary] = {};
    // The type code must be set before the lookups, which pass it on. The master goes first
    // because the secondary's check compares its type name with the master's.
    pairType = pair->arnType;
    sides[Master].number = pair->master;
    lookUp(Master);
    sides[Secondary].number = pair->secondary;
    lookUp(Secondary);
}

void DuplicateMerger::merge()
{
    const QString master = sides[Master].number;
    const QString secondary = sides[Secondary].number;
    if (master.isEmpty() || secondary.isEmpty()) {
        dialogs::msgBox(QStringLiteral("Please fill in both the master and secondary ARNs"));
        return;
    }
    if (master == secondary) {
        dialogs::msgBox(QStringLiteral("Please select two different ARNs"), Buttons::Ok, Icon::Information);
        return;
    }
    try {
        // The master is tested first, so it is the number named when both are missing. An empty
        // type code counts as not found without a query.
        for (const QString& number : {master, secondary}) {
            if (pairType.isEmpty() || !authorityExists(db_, pairType, number)) {
                tellNotFound(number);
                return;
            }
        }
        mergeAuthority(db_, pairType, master, secondary);
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        return;
    }
    dialogs::msgBox(QStringLiteral("Update Completed"));
    // Emptied after a successful merge alone, so a second press stops at the check for empty
    // numbers, while a failed merge can be tried again.
    sides[Secondary].number.clear();
}

} // namespace folivar::authorities
