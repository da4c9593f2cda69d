/*
 * Takes a database at the newest schema back to an older version and fills it with a small, fixed
 * set of rows. rollBackSchema compares the version each list entry carries with the wanted one and
 * removes what is newer, then undoes the changes that are not a plain column, table or index.
 * addLibraryRows chooses its columns by the same version number, so both must be given the same
 * major and minor. Each works in one transaction of its own and commits as its last step.
 */
#include "old_library.h"

#include "platform/db/schema_info.h"
#include "platform/db/sql.h"

#include <QDate>
#include <QDateTime>

namespace folivar::test {

namespace {

// What each upgrade block adds, by the version it reaches (13 for 1.3).
struct Added {
    int version;
    const char* table;
    const char* column;  // nullptr: the whole table
};

// The entries need no order by version, since rollBackSchema tests each one. Two rules hold: a
// column stands here once, as a second DROP COLUMN for it would be an error, and a table listed
// whole has no column entries besides, as these would name a table already gone.
const Added added[] = {
    {13, "GLOBAL", "NextMemberNo"}, {13, "GLOBAL", "DefaultLocation"}, {13, "WORKINGDAYS", "NoIssueAfter"},
    {13, "PUBS", "HyperLink"}, {13, "PUBS", "ReadFrom"}, {13, "PUBS", "ReadTo"}, {13, "STOCK", "Locn"},
    {13, "TYPEMEMBERS", "Import"}, {13, "ISSUES", "User"}, {13, "ISSUES", "Workstation"},
    {14, "STOCK", "StockDate"},
    {15, "MEMBERS", "JoinBy"}, {15, "MEMBERS", "FamilyCode"}, {15, "MEMBERS", "AltPhone"}, {15, "MEMBERS", "IDNo"},
    {15, "MEMBERS", "DateOfBirth"}, {15, "MEMBERS", "AmendedBy"}, {15, "MEMBERS", "AmendedDate"},
    {15, "MEMBERS", "Account"}, {15, "MEMBERS", "DepositRef"}, {15, "MEMBERS", "DepositDueAmount"},
    {15, "MEMBERS", "DepositPaidAmount"}, {15, "MEMBERS", "DepositPaidDate"}, {15, "MEMBERS", "FeesRef"},
    {15, "MEMBERS", "FeesLastDueAmount"}, {15, "MEMBERS", "FeesLastDueDate"}, {15, "MEMBERS", "FeesPaidAmount"},
    {15, "MEMBERS", "FeesPaidDate"}, {15, "MEMBERS", "FeesDueAmount"}, {15, "MEMBERS", "FeesDueDate"},
    {15, "MEMBERS", "ExpiryDate"}, {15, "MEMBERS", "DefaultDate"}, {15, "MEMBERS", "DefaultBy"},
    {15, "MEMBERS", "DefaultReason"}, {15, "STOCK", "Collection"}, {15, "STOCK", "OverNight"},
    {15, "TYPEMEMBERS", "Quota"}, {15, "ISSUES", "UserName"}, {15, "GLOBAL", "Address1"}, {15, "GLOBAL", "Address2"},
    {15, "GLOBAL", "Address3"}, {15, "GLOBAL", "Address4"}, {15, "GLOBAL", "email"}, {15, "GLOBAL", "Tel"},
    {15, "GLOBAL", "Fax"},
    {16, "PUBS", "MasterBRN"}, {16, "GLOBAL", "RevealMember"}, {16, "GLOBAL", "ReadingAgeDescription"},
    {16, "GLOBAL", "OPACPrint"}, {16, "TYPEPUBS", "GMD"}, {16, "TYPEPUBS", "GMDDescription"}, {16, "TYPEPUBS", "Icon"},
    {20, "GLOBAL", "NextAccNoPrefix"}, {20, "GLOBAL", "GMDDescription"}, {20, "GLOBAL", "OPACShowNotes"},
    {20, "GLOBAL", "OverrideNoIssue"}, {20, "WORKINGDAYS", "StockTakeDate"}, {20, "PUBS", "OLEObject"},
    {20, "ISSUES", "FineOutstanding"}, {20, "USERS", "LastDate"}, {20, "TYPEMEMBERS", "NoIssueAfter"},
    {20, "TYPEMEMBERS", "Promote"}, {20, "TYPEPUBS", "NoIssueAfter"}, {20, "STOCK", "ShelfSort"},
    {20, "STOCKAUDIT", nullptr},
    {21, "STOCK", "ILLLocn"}, {21, "STOCK", "ILLDate"}, {21, "STOCK", "ILLDueDate"}, {21, "STOCK", "ILLStatus"},
    {21, "TYPEMEMBERS", "Renew"}, {21, "USERS", "Locn"}, {21, "TYPEPUBS", "LendingFee"}, {21, "TYPEPUBS", "Quota"},
    {21, "PRIVS", "LendingFee"}, {21, "MEMBERS", "Language"}, {21, "MEMBERS", "PhoneWork"},
    {21, "MEMBERS", "PhoneHome"}, {21, "MEMBERS", "PhoneCell"}, {21, "MEMBERS", "Locn"}, {21, "MEMBERS", "StudentNo"},
    {21, "MEMBERS", "LastExpiryDate"}, {21, "MEMBERS", "NextExpiryDate"}, {21, "WORKINGDAYS", "PreviousBudget"},
    {21, "WORKINGDAYS", "CurrentBudget"}, {21, "MARC", "USMARC"}, {21, "MARC", "USItem"},
    {21, "RMTRXTYPES", nullptr}, {21, "RMTRANSACTIONS", nullptr}, {21, "LOCATIONS", nullptr},
    {21, "CATEGORIES", nullptr}, {21, "BUDGETS", nullptr}, {21, "INTERESTS", nullptr},
    {21, "BRNImportExport", "SeqNo"},
};

// Indexes that a block adds, some over columns it adds (SQLite drops a
// column only without its indexes).
struct AddedIndex {
    int version;
    const char* name;
};

// Only the version decides whether an index goes. PUBS_BRNISBD, PUBS_BRNKey and AUTHORITIES_Lookup
// have no column of their block in the list above, so they could not be found through it.
const AddedIndex addedIndexes[] = {{13, "STOCK_Locn"}, {15, "MEMBERS_IDNo"}, {21, "PUBS_BRNISBD"}, {21, "PUBS_BRNKey"},
                                    {21, "BRNImportExport_SeqNo"}, {21, "AUTHORITIES_Lookup"}};

// Writes one row. The values are bound by position, so they must have the number and order of the
// columns; table and column names go into the text as they are, so a name that needs quotes must
// bring them.
void insert(const db::Database& db, const QString& table, const QStringList& columns, const QVariantList& values)
{
    QStringList marks;
    // One mark for each column: three columns give "VALUES (?,?,?)".
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    db::execute(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u','), marks.join(u',')),
                values);
}

// An older library has its search index but neither the tables of its
// terms nor, on the server, the procedures of these programs.
void dropSearchTermsAndProcedures(const db::Database& db)
{
    if (db.engine() == db::Engine::SQLite) {
        // SQLite drops with a table only the triggers attached to that table, so these three are
        // dropped by name, before the term tables go.
        for (const char* trigger : {"SEARCHINDEX_TermAdded", "SEARCHINDEX_TermRemoved", "SEARCHINDEX_TermChanged"})
            db::execute(db, QStringLiteral("DROP TRIGGER %1").arg(QString::fromLatin1(trigger)));
        db::execute(db, QStringLiteral("DROP TABLE SEARCHTERMS"));
        db::execute(db, QStringLiteral("DROP TABLE SEARCHTRIGRAMS"));
        // SQLite is finished here; the functions, the OrderKey column and the SEARCHINDEX_Term
        // index are changed on the server only.
        return;
    }
    db::execute(db, QStringLiteral("DROP TABLE SEARCHTERMS, SEARCHTRIGRAMS"));
    // Drops each function of the current schema. The cast to regprocedure gives the name with its
    // argument types, so overloads are told apart, and CASCADE takes along the triggers that call
    // the function. Functions that belong to an extension (deptype 'e') are passed over, because
    // PostgreSQL refuses to drop them singly.
    db::execute(db, QStringLiteral("DO $$ DECLARE f regprocedure; BEGIN "
                                   "FOR f IN SELECT p.oid::regprocedure FROM pg_proc p "
                                   "JOIN pg_namespace n ON n.oid = p.pronamespace "
                                   "WHERE n.nspname = current_schema() AND NOT EXISTS "
                                   "(SELECT 1 FROM pg_depend d WHERE d.objid = p.oid AND d.deptype = 'e') "
                                   "LOOP EXECUTE 'DROP FUNCTION ' || f || ' CASCADE'; END LOOP; END $$"));
    // Nor do its index rows carry their record's order key.
    db::execute(db, QStringLiteral("ALTER TABLE SEARCHINDEX DROP COLUMN OrderKey"));
    // PostgreSQL drops the indexes that cover a column together with it. This statement has no IF
    // NOT EXISTS, so the name SEARCHINDEX_Term must be free by now; it has to follow the DROP
    // COLUMN.
    db::execute(db, QStringLiteral("CREATE INDEX SEARCHINDEX_Term ON SEARCHINDEX (Term, MARC, BRN)"));
}

} // namespace

// The order matters: indexes go before the columns they may cover, and the version is stamped
// last, in the same transaction as the rest.
void rollBackSchema(const db::Database& db, int major, int minor)
{
    // 1.6 becomes 16 and 2.0 becomes 20, the same form as in the lists. This holds for a minor
    // number of one digit.
    const int version = major * 10 + minor;
    db::Transaction transaction(db);
    // IF EXISTS lets a listed index be absent from the database at hand.
    for (const AddedIndex& index : addedIndexes)
        if (index.version > version)
            db::execute(db, QStringLiteral("DROP INDEX IF EXISTS %1").arg(QString::fromLatin1(index.name)));
    for (const Added& a : added) {
        // What the wanted version itself brought stays: for 1.5 the entries of 13 and 15 are kept
        // and those of 16, 20 and 21 go. For 1.2 the whole list goes.
        if (a.version <= version)
            continue;
        if (a.column)
            db::execute(db, QStringLiteral("ALTER TABLE %1 DROP COLUMN %2")
                                .arg(QString::fromLatin1(a.table), db::sqlColumnName(QString::fromLatin1(a.column))));
        else
            db::execute(db, QStringLiteral("DROP TABLE %1").arg(QString::fromLatin1(a.table)));
    }
    // Code rows and an index are not in the lists, so they are undone by hand. Here that concerns
    // 1.2 to 1.6; 2.0 keeps them.
    if (version < 20) {
        db::execute(db, QStringLiteral("DELETE FROM ARNTYPES WHERE ARNType = 'PUBL'"));
        db::execute(db, QStringLiteral("UPDATE MARC SET ARNType = NULL WHERE MARC = '210' AND Item = 'c'"));
        if (db.engine() == db::Engine::PostgreSQL) {
            // The older index has the same name, so the newer one must be dropped before it is
            // created.
            db::execute(db, QStringLiteral("DROP INDEX CAT_CATValue"));
            db::execute(db, QStringLiteral("CREATE INDEX CAT_CATValue ON CAT (CATValue, MARC, Item)"));
        }
    }
    // True for each version this function is meant for, 2.0 included.
    if (version < 21) {
        db::execute(db, QStringLiteral("DELETE FROM MARC WHERE MARC = '200' AND Item = 'h'"));
        dropSearchTermsAndProcedures(db);
    }
    // Without a WHERE this stamps each row of GLOBAL, with the two numbers apart and not the
    // combined one.
    db::execute(db, QStringLiteral("UPDATE GLOBAL SET dbmajor = ?, dbminor = ?"), {major, minor});
    transaction.commit();
}

void addLibraryRows(const db::Database& db, int major, int minor)
{
    // Stands for more than the location: STOCK.Locn, ISSUES.User and ISSUES.Workstation all carry
    // version 13 in the list above, so one test covers the three.
    const bool hasLocations = major * 10 + minor >= 13;
    db::Transaction transaction(db);
    const QStringList pubColumns{QStringLiteral("BRN"), QStringLiteral("PubType"), QStringLiteral("CatDate")};
    // Records 00000001 to 00000005, catalogued on the 10th of January to May 1998. The number is
    // put behind seven zeros, so n must stay a single digit to keep eight characters.
    for (int n = 1; n <= 5; ++n)
        insert(db, QStringLiteral("PUBS"), pubColumns,
               {QStringLiteral("0000000%1").arg(n), QStringLiteral("01"), QDateTime(QDate(1998, n, 10), QTime(9, 30))});
    const QStringList catColumns{QStringLiteral("BRN"), QStringLiteral("MARC"), QStringLiteral("Item"),
                                 QStringLiteral("Seg"), QStringLiteral("CATValue")};
    // A QVariant without a value stands for NULL in the rows below.
    const QVariant missing;
    // Each row holds BRN, Seg and CATValue. Record 5 has three publishers, told apart by the
    // segments 0, 1 and 2.
    const QVariantList imprints[] = {
        {QStringLiteral("00000001"), QStringLiteral("0"), catalogedPublishers()[0]},
        {QStringLiteral("00000002"), QStringLiteral("0"), catalogedPublishers()[0]},
        {QStringLiteral("00000003"), QStringLiteral("0"), catalogedPublishers()[1]},
        {QStringLiteral("00000004"), QStringLiteral("0"), catalogedPublishers()[2]},
        {QStringLiteral("00000005"), QStringLiteral("0"), QStringLiteral("   ")},
        {QStringLiteral("00000005"), QStringLiteral("1"), QStringLiteral("")},
        {QStringLiteral("00000005"), QStringLiteral("2"), missing},
    };
    for (const QVariantList& imprint : imprints)
        insert(db, QStringLiteral("CAT"), catColumns,
               {imprint[0], QStringLiteral("210"), QStringLiteral("c"), imprint[1], imprint[2]});
    for (int n = 1; n <= 5; ++n)
        insert(db, QStringLiteral("CAT"), catColumns,
               {QStringLiteral("0000000%1").arg(n), QStringLiteral("200"), QStringLiteral("a"), QStringLiteral("0"),
                QStringLiteral("Title %1").arg(n)});
    const QStringList indexColumns{QStringLiteral("BRN"), QStringLiteral("MARC"), QStringLiteral("Term")};
    // The index rows are written by hand and must agree with the titles above: "Title 3" gives the
    // terms TITLE and 3 for record 00000003.
    for (int n = 1; n <= 5; ++n)
        for (const QString& term : {QStringLiteral("TITLE"), QString::number(n)})
            insert(db, QStringLiteral("SEARCHINDEX"), indexColumns,
                   {QStringLiteral("0000000%1").arg(n), QStringLiteral("200"), term});

    QStringList stockColumns{QStringLiteral("AccNo"), QStringLiteral("BRN"), QStringLiteral("Status")};
    // Locn is added at the end, so its value must also be appended last in the loop below.
    if (hasLocations)
        stockColumns << QStringLiteral("Locn");
    // AccNo, BRN and location. A1 and A2 are two copies of one record; 00000099 is deliberately a
    // number that no PUBS row above has.
    const QVariantList copies[] = {
        {QStringLiteral("A1"), QStringLiteral("00000001"), QStringLiteral("MAIN")},
        {QStringLiteral("A2"), QStringLiteral("00000001"), QStringLiteral("MAIN")},
        {QStringLiteral("A3"), QStringLiteral("00000002"), QStringLiteral("BRANCH")},
        {QStringLiteral("A4"), QStringLiteral("00000099"), missing},
    };
    for (const QVariantList& copy : copies) {
        QVariantList values{copy[0], copy[1], QStringLiteral("0")};
        if (hasLocations)
            values << copy[2];
        insert(db, QStringLiteral("STOCK"), stockColumns, values);
    }

    const QStringList memberColumns{QStringLiteral("MemberNo"), QStringLiteral("Surname"), QStringLiteral("MemberType"),
                                    QStringLiteral("StatusType"), QStringLiteral("Category")};
    const QVariantList members[] = {
        {QStringLiteral("00000001"), QStringLiteral("Ndlovu"), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("Staff")},
        {QStringLiteral("00000002"), QStringLiteral("O'Hara"), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("Staff")},
        {QStringLiteral("00000003"), QStringLiteral("Botha"), QStringLiteral("J"), QStringLiteral("1"), QStringLiteral("Pupil")},
        {QStringLiteral("00000004"), QStringLiteral("Mokoena"), QStringLiteral("J"), QStringLiteral("1"), missing},
    };
    // The values are bound, so the apostrophe in O'Hara needs no escaping.
    for (const QVariantList& member : members)
        insert(db, QStringLiteral("MEMBERS"), memberColumns, member);

    QStringList loanColumns{QStringLiteral("MemberNo"), QStringLiteral("AccNo"), QStringLiteral("BRN"),
                            QStringLiteral("DateIssued"), QStringLiteral("DateDue"), QStringLiteral("FineDue")};
    if (hasLocations)
        loanColumns << QStringLiteral("\"User\"") << QStringLiteral("Workstation");
    const QVariant noFine;
    // MemberNo, AccNo, BRN, fine and user. The BRN must be that of the copy lent, as in the copies
    // above. The second loan has a fine of zero, the third has none at all (NULL).
    const QVariantList loans[] = {
        {QStringLiteral("00000001"), QStringLiteral("A1"), QStringLiteral("00000001"), 2.5, QStringLiteral("ANNA")},
        {QStringLiteral("00000002"), QStringLiteral("A3"), QStringLiteral("00000002"), 0.0, QStringLiteral("BEN")},
        {QStringLiteral("00000003"), QStringLiteral("A2"), QStringLiteral("00000001"), noFine, missing},
    };
    // Gives each loan its own date: the first is issued on 1 March 2001 and due on the 15th, the
    // third on the 3rd and due on the 17th. day + 14 must stay within March, or the QDate is
    // invalid.
    int day = 1;
    for (const QVariantList& loan : loans) {
        QVariantList values{loan[0], loan[1], loan[2], QDateTime(QDate(2001, 3, day), QTime(10, 0)),
                            QDate(2001, 3, day + 14), loan[3]};
        if (hasLocations)
            values << loan[4] << QStringLiteral("DESK1");
        insert(db, QStringLiteral("ISSUES"), loanColumns, values);
        ++day;
    }
    transaction.commit();
}

} // namespace folivar::test
