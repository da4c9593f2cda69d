// The blocks from 1.4 to 1.6, in both modes. The server database gets the
// copy's overnight flag and the loan's operator name here too: no script
// outside the programs adds them.
#include "upgrade_blocks.h"

#include "schema_helpers.h"

#include "platform/db/sql.h"

namespace folivar::startup {

using db::ColumnType;

// Takes a 1.4 database to 1.5 one table at a time, announcing its steps with plain notices where
// the 2.0 and 2.1 blocks count theirs through BlockTasks. It opens no transaction of its own and
// does not write the version number, so a failure partway leaves the columns added up to that
// point.
void upgradeTo15(const UpgradeRun& run)
{
    notice(QStringLiteral("Upgrading to version 1.5"));
    notice(QStringLiteral("Updating MEMBERS"));
    addFields(run.db, QStringLiteral("MEMBERS"),
              {{"JoinBy", ColumnType::Text, 15},
               {"FamilyCode", ColumnType::Text, 12},
               {"AltPhone", ColumnType::Text, 15},
               {"IDNo", ColumnType::Text, 20},
               {"DateOfBirth", ColumnType::DateOnly},
               {"AmendedBy", ColumnType::Text, 20},
               {"AmendedDate", ColumnType::DateOnly},
               {"Account", ColumnType::Text, 12},
               {"DepositRef", ColumnType::Text, 10},
               {"DepositDueAmount", ColumnType::Currency},
               {"DepositPaidAmount", ColumnType::Currency},
               {"DepositPaidDate", ColumnType::DateOnly},
               {"FeesRef", ColumnType::Text, 10},
               {"FeesLastDueAmount", ColumnType::Currency},
               {"FeesLastDueDate", ColumnType::DateOnly},
               {"FeesPaidAmount", ColumnType::Currency},
               {"FeesPaidDate", ColumnType::DateOnly},
               {"FeesDueAmount", ColumnType::Currency},
               {"FeesDueDate", ColumnType::DateOnly},
               {"ExpiryDate", ColumnType::DateOnly},
               {"DefaultDate", ColumnType::DateOnly},
               {"DefaultBy", ColumnType::Text, 20},
               {"DefaultReason", ColumnType::Text, 50}});
    // An ordinary index, not a key: the block writes no IDNo for the members already there, so
    // many rows may be empty at once.
    AddIndex(run.db, QStringLiteral("MEMBERS"), QStringLiteral("IDNo"), QStringLiteral("IDNo"), false);
    notice(QStringLiteral("Updating STOCK"));
    // upgradeTo16 asks for OverNight again, so its name and type have to stay the same in both
    // blocks.
    addFields(run.db, QStringLiteral("STOCK"), {{"Collection", ColumnType::Text, 8}, {"OverNight", ColumnType::YesNo}});
    notice(QStringLiteral("Updating TYPEMEMBERS"));
    AddField(run.db, QStringLiteral("TYPEMEMBERS"), QStringLiteral("Quota"), ColumnType::Integer16, 0);
    notice(QStringLiteral("Updating ISSUES"));
    AddField(run.db, QStringLiteral("ISSUES"), QStringLiteral("UserName"), ColumnType::Text, 15);
    // Has to follow the AddField above. With no WHERE it gives the same operator to the whole
    // table, so running it again later would overwrite names recorded since.
    db::execute(run.db, QStringLiteral("UPDATE ISSUES SET UserName = \"User\""));
    notice(QStringLiteral("Updating GLOBAL"));
    addFields(run.db, QStringLiteral("GLOBAL"),
              {{"Address1", ColumnType::Text, 25},
               {"Address2", ColumnType::Text, 25},
               {"Address3", ColumnType::Text, 25},
               {"Address4", ColumnType::Text, 25},
               {"email", ColumnType::Text, 25},
               {"Tel", ColumnType::Text, 25},
               {"Fax", ColumnType::Text, 25}});
}

// Takes a 1.5 database to 1.6. One at 1.4 goes through upgradeTo15 first; both blocks change
// GLOBAL and STOCK, and OverNight is the one column they share.
void upgradeTo16(const UpgradeRun& run)
{
    notice(QStringLiteral("Upgrading to version 1.6"));
    notice(QStringLiteral("Updating PUBS"));
    AddField(run.db, QStringLiteral("PUBS"), QStringLiteral("MasterBRN"), ColumnType::Text, 8);
    notice(QStringLiteral("Updating GLOBAL"));
    addFields(run.db, QStringLiteral("GLOBAL"),
              {{"RevealMember", ColumnType::Text, 1},
               {"ReadingAgeDescription", ColumnType::Text, 10},
               {"OPACPrint", ColumnType::Text, 1}});
    notice(QStringLiteral("Updating TYPEPUBS"));
    addFields(run.db, QStringLiteral("TYPEPUBS"),
              {{"GMD", ColumnType::Text, 3}, {"GMDDescription", ColumnType::Text, 20}, {"Icon", ColumnType::Integer16}});
    // The three columns must exist first. Old values seed the new ones: a type BK described as
    // Book gets GMD BK, GMDDescription Book and Icon 3. The icon is bound as a parameter, while
    // the other two are copied from the row itself.
    db::execute(run.db, QStringLiteral("UPDATE TYPEPUBS SET Icon = ?, GMD = PubType, GMDDescription = Description"), {3});
    notice(QStringLiteral("Updating STOCK"));
    // A database that came through 1.5 has the flag already.
    AddField(run.db, QStringLiteral("STOCK"), QStringLiteral("OverNight"), ColumnType::YesNo, 0);
}

} // namespace folivar::startup
