/*
 * Recomputes search index rows, reverse thesaurus rows, authority headings and linked subfield
 * values from the catalogue's own tables. On PostgreSQL each of these jobs is a single procedure
 * call; on SQLite it runs its own statements inside a transaction. The index and link jobs go
 * through classes that keep prepared statements, so a caller with many records can open one
 * transaction, build one object and call it once per record.
 */
#include "derived_data.h"

#include "text_helpers.h"

#include "platform/db/procedures.h"
#include "platform/db/sql.h"
#include "platform/db/text_form.h"

#include <QSet>

namespace folivar {

namespace {

bool serverMode(const db::Database& db)
{
    return db.engine() == db::Engine::PostgreSQL;
}

// Counts code points, so a letter outside the 16-bit range is one character, not two.
int characterCount(const QString& text)
{
    return int(text.toUcs4().size());
}

// The links of a record, with the authority subfield each one shows. Shared
// by both statements of RefreshCATKeyValues.
const QString linkedRows = QStringLiteral(
    "BRN = ? AND trim(coalesce(KeyValue, '')) <> '' "
    "AND EXISTS (SELECT 1 FROM MARC m WHERE m.MARC = CAT.MARC AND m.Item = CAT.Item)");
// Both fragments refer to the outer CAT row, so they work only inside a statement on CAT. The BRN
// in linkedRows is the one value to bind.
const QString authoritySubfield = QStringLiteral(
    "FROM AUTHORITYMARC a WHERE a.ARNType = (SELECT m.ARNType FROM MARC m WHERE m.MARC = CAT.MARC AND m.Item = CAT.Item) "
    "AND a.Item = CAT.Item AND a.ARN = CAT.KeyValue");

} // namespace

const QString& dropEmptyValuesSql()
{
    static const QString sql = QStringLiteral("DELETE FROM CAT WHERE BRN = ? AND +CATValue = ''");
    return sql;
}

// Composes the value, strips punctuation, cuts it into words and filters them. Words are compared
// as they were cut; capitals come last.
QStringList IndexTerms(const QString& value, const QVariant& articles, const QVariant& commonTerms)
{
    const QString articleText = articles.toString();
    const QString commonText = commonTerms.toString();
    QString cleaned = db::composedText(value);
    StripPunctuation(cleaned);
    QStringList words;
    SplitTerms(cleaned, words);
    QStringList terms;
    QSet<QString> seen;
    for (const QString& word : words) {
        if (characterCount(word) < 2 || seen.contains(word))
            continue;
        seen.insert(word);
        // The lists are searched as plain text, not word by word, so a word that is merely part of
        // an entry is dropped too: "he" goes when the list holds "the".
        if (articleText.contains(word) || commonText.contains(word))
            continue;
        terms.append(word.toUpper());
    }
    return terms;
}

QString ReciprocalTermType(const QString& termType)
{
    static const QHash<QString, QString> reverse{
        {QStringLiteral("BT"), QStringLiteral("NT")}, {QStringLiteral("NT"), QStringLiteral("BT")},
        {QStringLiteral("US"), QStringLiteral("UF")}, {QStringLiteral("UF"), QStringLiteral("US")},
        {QStringLiteral("FT"), QStringLiteral("LT")}, {QStringLiteral("LT"), QStringLiteral("FT")},
        {QStringLiteral("RT"), QStringLiteral("RT")},
    };
    // An unknown code gives an empty string, which MakeReciprocalTerms takes as a sign to write no
    // reverse row.
    return reverse.value(termType.toUpper());
}

namespace {

const QString wordListsSql = QStringLiteral("SELECT Articles, CommonTerms FROM GLOBAL");

WordLists readWordLists(QSqlQuery& global)
{
    WordLists lists;
    if (global.next())
        lists = {global.value(0), global.value(1)};
    // Ends the read so that the prepared statement holds no open cursor while the caller goes on
    // to write.
    global.finish();
    return lists;
}

} // namespace

WordLists ReadWordLists(const db::Database& db)
{
    QSqlQuery global = db::exec(db, wordListsSql);
    return readWordLists(global);
}

// Sorting by the length of Seg before its text puts numbers kept as text in counting order, "2"
// before "10". The insert ignores rows already there, because the same term may come from several
// subfields of one tag.
SearchIndexWriter::SearchIndexWriter(const db::Database& db)
    : lists_(db, wordListsSql),
      subfields_(db, QStringLiteral("SELECT CAT.MARC, CAT.CATValue FROM CAT INNER JOIN MARC ON CAT.MARC = MARC.MARC "
                                    "AND CAT.Item = MARC.Item WHERE CAT.BRN = ? AND MARC.Lookup = ? "
                                    "ORDER BY CAT.MARC, length(CAT.Seg), CAT.Seg, CAT.Item")),
      remove_(db, QStringLiteral("DELETE FROM SEARCHINDEX WHERE BRN = ?")),
      insert_(db, db.dialect().insertIgnoring(QStringLiteral("INTO SEARCHINDEX (BRN, MARC, Term) VALUES (?, ?, ?)")))
{
}

// Collects the new rows completely before deleting the old ones. Outside a transaction, a failure
// between the delete and the last insert would leave the record partly indexed.
void SearchIndexWriter::rebuild(const QString& brn)
{
    const WordLists lists = readWordLists(lists_.select({}));

    QList<std::pair<QVariant, QString>> rows;
    QSqlQuery& subfields = subfields_.select({brn, true});
    while (subfields.next()) {
        if (subfields.isNull(1))
            continue;
        for (const QString& term : IndexTerms(subfields.value(1).toString(), lists.articles, lists.commonTerms))
            rows.append({subfields.value(0), term});
    }
    subfields.finish();

    remove_.run({brn});
    for (const auto& [tag, term] : rows)
        insert_.run({brn, tag, term});
}

void RebuildSearchIndex(const db::Database& db, const QString& brn)
{
    if (serverMode(db)) {
        db::callProcedure(db, QStringLiteral("updateSEARCHINDEX"), {brn});
        return;
    }
    db::Transaction tx(db);
    SearchIndexWriter(db).rebuild(brn);
    tx.commit();
}

// Each relation the authority holds is written again from the other side: A with BT to B yields B
// with NT to A.
void MakeReciprocalTerms(const db::Database& db, const QString& arnType, const QString& arn)
{
    if (serverMode(db)) {
        db::callProcedure(db, QStringLiteral("UpdateThesaurus"), {arnType, arn});
        return;
    }
    db::Transaction tx(db);
    // Removes every row that points at this authority, so a reverse whose relation has been
    // deleted disappears as well. Only relations among the authority's own rows are put back.
    db::execute(db, QStringLiteral("DELETE FROM THESAURUS WHERE ARNType = ? AND ARN2 = ?"), {arnType, arn});
    const auto relations = db::rows(db, QStringLiteral("SELECT ARNType, ARN, TermType, ARN2 FROM THESAURUS WHERE ARNType = ? AND ARN = ?"),
                                    {arnType, arn});
    db::Statement insert(db, db.dialect().insertIgnoring(
                                 QStringLiteral("INTO THESAURUS (ARNType, ARN, TermType, ARN2) VALUES (?, ?, ?, ?)")));
    for (const QSqlRecord& row : relations) {
        const QString reverse = ReciprocalTermType(row.value(2).toString());
        if (!reverse.isEmpty())
            insert.run({row.value(0), row.value(3), reverse, row.value(1)});
    }
    tx.commit();
}

// True means that no step raised an error, not that a heading was found: an unknown ARN updates no
// row and still gives true. The error's text is dropped, so the caller has to word its own
// message.
bool UpdateARNValue(const db::Database& db, const QString& arnType, const QString& arn)
{
    // Its own transaction, or a savepoint inside the caller's: a failure undoes
    // only this work, and on the server the caller's transaction goes on.
    try {
        db::Transaction own(db);
        if (serverMode(db)) {
            db::callProcedure(db, QStringLiteral("UPDATEARN"), {arnType, arn});
        } else {
            QStringList values;
            for (const QSqlRecord& row : db::rows(db, QStringLiteral("SELECT ARNValue FROM AUTHORITYMARC WHERE ARNType = ? AND ARN = ? "
                                                                     "ORDER BY Item, ItemLevel"),
                                                  {arnType, arn}))
                values.append(row.value(0).toString());
            const QString heading = values.isEmpty() ? QStringLiteral("{}") : values.join(QStringLiteral(", "));
            db::execute(db, QStringLiteral("UPDATE AUTHORITIES SET ARNValue = ? WHERE ARNType = ? AND ARN = ?"), {heading, arnType, arn});
        }
        own.commit();
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}

// The EXISTS test keeps the first update away from links without a matching subfield, whose value
// would otherwise turn Null. When several subfields match, the lowest Item and then ItemLevel
// supplies the value.
KeyValueRefresher::KeyValueRefresher(const db::Database& db)
    : values_(db, QStringLiteral("UPDATE CAT SET CATValue = (SELECT a.ARNValue %1 ORDER BY a.Item, a.ItemLevel LIMIT 1) "
                                 "WHERE %2 AND EXISTS (SELECT 1 %1)").arg(authoritySubfield, linkedRows)),
      unlinks_(db, QStringLiteral("UPDATE CAT SET KeyValue = '' WHERE %2 AND NOT EXISTS (SELECT 1 %1)").arg(authoritySubfield, linkedRows))
{
}

// The two statements take opposite halves of the linked rows. A row whose authority subfield is
// gone loses its KeyValue but keeps the text it last showed.
void KeyValueRefresher::refresh(const QString& brn)
{
    values_.run({brn});
    unlinks_.run({brn});
}

void RefreshCATKeyValues(const db::Database& db, const QString& brn)
{
    if (serverMode(db)) {
        db::callProcedure(db, QStringLiteral("updateCATValues"), {brn});
        return;
    }
    db::Transaction tx(db);
    KeyValueRefresher(db).refresh(brn);
    tx.commit();
}

} // namespace folivar
