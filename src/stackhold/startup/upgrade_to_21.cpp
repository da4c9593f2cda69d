// The block from 2.0 to 2.1: the member account, location, category, budget
// and interest tables, new columns, and the MARC 21 equivalents of the code
// table, shown task by task in UpgradeStatus.
#include "upgrade_blocks.h"

#include "schema_helpers.h"

#include "platform/db/schema_info.h"
#include "platform/db/sql.h"
#include "shared/fresh_schema.h"
#include "shared/marc21_mapping.h"

namespace folivar::startup {

using db::ColumnType;

namespace {

// Serves both STOCK and STOCKAUDIT, which upgradeTo20 created on the pattern of STOCK. Going
// through one list keeps the ILL columns of live and deleted copies the same in name, type and
// width.
void addIllColumns(const db::Database& db, const QString& table)
{
    addFields(db, table,
              {{"ILLLocn", ColumnType::Text, 8},
               {"ILLDate", ColumnType::DateTime},
               {"ILLDueDate", ColumnType::DateTime},
               {"ILLStatus", ColumnType::Integer16}});
}

// Builds the table from one column, then its key, then the rest, and seeds four types. The key has
// to be there before the inserts: ignoring a duplicate depends on the index refusing it, and
// without it a second run would add the four rows again.
void createTransactionTypes(const db::Database& db)
{
    const QString table = QStringLiteral("RMTRXTYPES");
    AddTable(db, table, QStringLiteral("TrxType"), ColumnType::Text, 6);
    AddIndex(db, table, QStringLiteral("TrxType"), QStringLiteral("TrxType"), true);
    addFields(db, table,
              {{"Description", ColumnType::Text, 50}, {"DocNumber", ColumnType::Integer32}, {"Debit", ColumnType::YesNo}});
    // Each document number series starts at 100000; a type that is there
    // already keeps its row and its counter.
    const QString insert =
        db.dialect().insertIgnoring(QStringLiteral("INTO RMTRXTYPES (TrxType, Description, DocNumber, Debit) VALUES (?, ?, ?, ?)"));
    // Debit is true for the three charges and false for the payment. DocNumber is a 32-bit
    // counter, at most ten digits long, which fits the ten characters of RMTRANSACTIONS.DocNumber.
    db::execute(db, insert, {QStringLiteral("FINES"), QStringLiteral("Fines"), 100000, true});
    db::execute(db, insert, {QStringLiteral("CASH"), QStringLiteral("Payment"), 100000, false});
    db::execute(db, insert, {QStringLiteral("FEES"), QStringLiteral("Subscription Fees"), 100000, true});
    db::execute(db, insert, {QStringLiteral("LEND"), QStringLiteral("Lending Fees"), 100000, true});
}

void createTransactions(const db::Database& db)
{
    const QString table = QStringLiteral("RMTRANSACTIONS");
    AddTable(db, table, QStringLiteral("DocNumber"), ColumnType::Text, 10);
    AddField(db, table, QStringLiteral("TrxType"), ColumnType::Text, 6, Nulls::Refused);
    // The number alone is not unique, because the series of the types start at the same value:
    // FINES 100000 and CASH 100000 are two different documents. The type is therefore part of the
    // key, and for that reason TrxType refuses nulls.
    AddIndex(db, table, QStringLiteral("DocNumber"), QStringLiteral("TrxType;DocNumber"), true);
    AddField(db, table, QStringLiteral("MemberNo"), ColumnType::Text, 0);
    // Starts with the member, so one member's entries can be found, in order of type and number,
    // without reading the whole table.
    AddIndex(db, table, QStringLiteral("MemNoDoc"), QStringLiteral("MemberNo;TrxType;DocNumber"), false);
    addFields(db, table,
              {{"DocDate", ColumnType::DateTime},
               {"OriginalAmount", ColumnType::Currency},
               {"CurrentAmount", ColumnType::Currency},
               {"Description", ColumnType::Text, 50},
               {"Workstation", ColumnType::Text, 15},
               {"UserName", ColumnType::Text, 15}});
}

// Builds the table of locations and fills it from the codes the copies already carry. The eight
// characters of Locn match the location columns added to GLOBAL, USERS, MEMBERS and BUDGETS; widen
// them together.
void createLocations(const db::Database& db)
{
    const QString table = QStringLiteral("LOCATIONS");
    AddTable(db, table, QStringLiteral("Locn"), ColumnType::Text, 8);
    AddIndex(db, table, QStringLiteral("Locations"), QStringLiteral("Locn"), true);
    addFields(db, table,
              {{"Description", ColumnType::Text, 50},
               {"Name", ColumnType::Text, 50},
               {"Address1", ColumnType::Text, 50},
               {"Address2", ColumnType::Text, 50},
               {"Address3", ColumnType::Text, 50},
               {"City", ColumnType::Text, 50},
               {"PCode", ColumnType::Text, 50},
               {"Phone", ColumnType::Text, 50},
               {"Fax", ColumnType::Text, 50},
               {"EMail", ColumnType::Text, 50},
               {"Contact", ColumnType::Text, 50}});
    // GROUP BY turns many copies into one row per location: three copies at MAIN and one without a
    // location give the single row MAIN. Locations already in the table keep their details, and
    // new rows get just the code.
    db::execute(db, db.dialect().insertIgnoring(
                        QStringLiteral("INTO LOCATIONS (Locn) SELECT Locn FROM STOCK WHERE Locn IS NOT NULL GROUP BY Locn")));
}

// Works like createLocations, with the members as the source: a category that some member carries
// becomes a row, and one already present is left alone.
void createCategories(const db::Database& db)
{
    const QString table = QStringLiteral("CATEGORIES");
    AddTable(db, table, QStringLiteral("Category"), ColumnType::Text, 20);
    AddIndex(db, table, QStringLiteral("Category"), QStringLiteral("Category"), true);
    db::execute(db, db.dialect().insertIgnoring(QStringLiteral(
                        "INTO CATEGORIES (Category) SELECT Category FROM MEMBERS WHERE Category IS NOT NULL GROUP BY Category")));
}

// The spend columns are amounts, like the budgets themselves.
void createBudgets(const db::Database& db)
{
    const QString table = QStringLiteral("BUDGETS");
    AddTable(db, table, QStringLiteral("PubType"), ColumnType::Text, 3);
    // Half of the key, hence no nulls. CalculateBudgets relies on the pair being unique when it
    // adds missing budgets with an ignoring insert; no rows are added here, so a new table starts
    // empty.
    AddField(db, table, QStringLiteral("Locn"), ColumnType::Text, 8, Nulls::Refused);
    AddIndex(db, table, QStringLiteral("Budgets"), QStringLiteral("PubType;Locn"), true);
    addFields(db, table,
              {{"Previous", ColumnType::Currency},
               {"PreviousExpend", ColumnType::Currency},
               {"Current", ColumnType::Currency},
               {"CurrentExpend", ColumnType::Currency}});
}

void createInterests(const db::Database& db)
{
    const QString table = QStringLiteral("INTERESTS");
    AddTable(db, table, QStringLiteral("MemberNo"), ColumnType::Text, 0);
    AddField(db, table, QStringLiteral("ARNType"), ColumnType::Text, 4, Nulls::Refused);
    AddField(db, table, QStringLiteral("ARN"), ColumnType::Text, 8, Nulls::Refused);
    AddField(db, table, QStringLiteral("DateAdded"), ColumnType::DateTime, 0);
    // One row per member and authority, so the same interest cannot be recorded twice for a
    // member.
    AddIndex(db, table, QStringLiteral("Interest"), QStringLiteral("MemberNo;ARNType;ARN"), true);
    // The same columns with the authority first, for finding the members interested in a given
    // one; the key above serves the search by member.
    AddIndex(db, table, QStringLiteral("InterestARN"), QStringLiteral("ARNType;ARN;MemberNo"), false);
}

// The staged MARC import addresses its rows by their place in the file they
// were cut from. A library that never had the staging table is left without
// it; the staged import then tells the engine's words.
void numberStagingRows(const db::Database& db)
{
    const QString table = QStringLiteral("BRNImportExport");
    if (db::tableColumns(db, table).isEmpty())
        return;
    AddField(db, table, QStringLiteral("SeqNo"), ColumnType::Integer32, 0);
    AddIndex(db, table, QStringLiteral("SeqNo"), QStringLiteral("SeqNo"), true);
}

} // namespace

// Runs the tasks in the order the data needs: a table before the rows that seed it, a column
// before the update that fills it. LOCATIONS is filled from STOCK alone, since MEMBERS gets its
// own Locn in a later task.
void upgradeTo21(const UpgradeRun& run)
{
    const db::Database& db = run.db;
    // 16 is the number of begin calls below; adding or dropping a task means changing it. The work
    // after the MARC columns has no task of its own and runs under that last one.
    BlockTasks tasks(run.progress, 16, QStringLiteral("Upgrading to version 2.1"));

    tasks.begin(QStringLiteral("Updating GLOBAL"));
    AddField(db, QStringLiteral("GLOBAL"), QStringLiteral("DefaultLocation"), ColumnType::Text, 8);
    tasks.begin(QStringLiteral("Updating STOCKAUDIT"));
    addIllColumns(db, QStringLiteral("STOCKAUDIT"));
    tasks.begin(QStringLiteral("Updating STOCK"));
    addIllColumns(db, QStringLiteral("STOCK"));
    tasks.begin(QStringLiteral("Creating RMTRXTYPES"));
    createTransactionTypes(db);
    tasks.begin(QStringLiteral("Creating RMTRANSACTIONS"));
    createTransactions(db);
    tasks.begin(QStringLiteral("Creating LOCATIONS"));
    createLocations(db);
    tasks.begin(QStringLiteral("Creating CATEGORIES"));
    createCategories(db);
    tasks.begin(QStringLiteral("Creating BUDGETS"));
    createBudgets(db);
    tasks.begin(QStringLiteral("Creating INTERESTS"));
    createInterests(db);
    tasks.begin(QStringLiteral("Updating TYPEMEMBERS"));
    AddField(db, QStringLiteral("TYPEMEMBERS"), QStringLiteral("Renew"), ColumnType::YesNo, 0);
    db::execute(db, QStringLiteral("UPDATE TYPEMEMBERS SET Renew = ?"), {true});
    tasks.begin(QStringLiteral("Updating USERS"));
    AddField(db, QStringLiteral("USERS"), QStringLiteral("Locn"), ColumnType::Text, 8);
    tasks.begin(QStringLiteral("Updating TYPEPUBS"));
    addFields(db, QStringLiteral("TYPEPUBS"), {{"LendingFee", ColumnType::Currency}, {"Quota", ColumnType::Integer16}});
    tasks.begin(QStringLiteral("Updating PRIVILEGES"));
    // The task is shown as PRIVILEGES, but the table is PRIVS.
    AddField(db, QStringLiteral("PRIVS"), QStringLiteral("LendingFee"), ColumnType::Currency, 0);
    tasks.begin(QStringLiteral("Updating MEMBERS"));
    addFields(db, QStringLiteral("MEMBERS"),
              {{"Language", ColumnType::Text, 20},
               {"PhoneWork", ColumnType::Text, 15},
               {"PhoneHome", ColumnType::Text, 15},
               {"PhoneCell", ColumnType::Text, 15},
               {"Locn", ColumnType::Text, 8},
               {"StudentNo", ColumnType::Text, 15},
               {"LastExpiryDate", ColumnType::DateOnly},
               {"NextExpiryDate", ColumnType::DateOnly}});
    tasks.begin(QStringLiteral("Updating WORKINGDAYS"));
    // Nothing fills these two here; while they are empty, readBudgetPeriods uses the day a year
    // before today and today.
    addFields(db, QStringLiteral("WORKINGDAYS"),
              {{"PreviousBudget", ColumnType::DateTime}, {"CurrentBudget", ColumnType::DateTime}});
    tasks.begin(QStringLiteral("Updating MARC"));
    addFields(db, QStringLiteral("MARC"), {{"USMARC", ColumnType::Text, 3}, {"USItem", ColumnType::Text, 1}});
    // The code row 200 h that the mapping adds goes out under 245 with the
    // rest of the title.
    applyMarc21Mapping(db);
    numberStagingRows(db);
    // The catalogue search of these programs reads the index's terms and
    // their pieces, and in server mode calls its own procedures; the chain
    // then stamps 2.1.
    if (db::tableColumns(db, QStringLiteral("SEARCHTERMS")).isEmpty())
        createSearchTermTables(db);
    // Stands outside the test above, so the indexes are also seen to when the term tables were
    // already there.
    createSearchKeyIndexes(db);
    // The renumbering tool reads authorities by number.
    AddIndex(db, QStringLiteral("AUTHORITIES"), QStringLiteral("ARN"), QStringLiteral("ARN;ARNType"), false);
    // Called without a test of the mode, and last, when the tables and indexes of the block are in
    // place.
    installServerProcedures(db);
}

} // namespace folivar::startup
