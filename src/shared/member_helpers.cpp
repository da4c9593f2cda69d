#include "shared/member_helpers.h"

#include "shared/program_values.h"
#include "shared/search_engine.h"

#include "platform/db/sql.h"
#include "platform/db/text_form.h"
#include "platform/dialogs/dialogs.h"

#include <QSqlRecord>

namespace folivar {

namespace {

// Member rows for the search engine's member lines (seField 101). An inner
// join, as the member windows have always listed them: a member whose type
// is missing from TYPEMEMBERS is not offered.
const QString kFindMemberSql = QStringLiteral(
    "SELECT MEMBERS.Surname, MEMBERS.FirstNames, MEMBERS.MemberNo, MEMBERS.Phone, MEMBERS.Addr1, "
    "MEMBERS.Category, TYPEMEMBERS.Description "
    "FROM MEMBERS INNER JOIN TYPEMEMBERS ON MEMBERS.MemberType = TYPEMEMBERS.MemberType "
    "WHERE MEMBERS.Surname LIKE ? ESCAPE '\\' OR MEMBERS.FirstNames LIKE ? ESCAPE '\\' "
    "ORDER BY MEMBERS.Surname, MEMBERS.FirstNames");

constexpr qint16 kMemberField = 101;

// A LIKE pattern matching any text that contains `text`, with its own
// %, _ and \ matching themselves.
QString containsPattern(const QString& text)
{
    QString pattern = db::likePrefix(text);
    pattern.prepend(QLatin1Char('%'));
    return pattern;
}

QString pickMember(const QString& text)
{
    // Names are stored composed; so is what is looked for.
    const QString pattern = containsPattern(db::composedText(text));
    const std::vector<QSqlRecord> found = db::rows(g().gDB, kFindMemberSql, {pattern, pattern});
    if (found.empty()) {
        dialogs::msgBox(QStringLiteral("No member ") + text + QStringLiteral(" was found."), dialogs::Buttons::Ok,
                        dialogs::Icon::Information);
        return QString();
    }
    SearchEngine* engine = gSearchEngine();
    if (!engine)
        throw db::DbError(db::ErrorClass::Other, QStringLiteral("The search engine is not available."));
    engine->seField = kMemberField;
    engine->seMEM = true;
    engine->seARN = false;
    engine->seBRN = false;
    if (!engine->seDisplay(found))
        return QString();
    return engine->seKey;
}

} // namespace

QString FindMember(const QString& text)
{
    if (text.isEmpty()) {
        if (SearchEngine* engine = gSearchEngine())
            engine->seNewSearch = false;
        return QString();
    }
    try {
        return pickMember(text);
    } catch (const db::DbError& e) {
        dialogs::msgBox(QStringLiteral("There was an error finding a member\r\n") + e.text(), dialogs::Buttons::Ok,
                        dialogs::Icon::Critical);
    } catch (const std::exception& e) {
        dialogs::msgBox(QStringLiteral("There was an error finding a member\r\n") + QString::fromUtf8(e.what()),
                        dialogs::Buttons::Ok, dialogs::Icon::Critical);
    }
    return QString();
}

Money MemberBalance(const db::Database& db, const QString& memberNo)
{
    return Money::fromVariant(db::scalar(
        db, QStringLiteral("SELECT SUM(CurrentAmount) FROM RMTRANSACTIONS WHERE MemberNo = ?"), {memberNo}));
}

void ConsolidateTransactions(const QString& memberNo)
{
    const db::Database& db = g().gDB;
    db::Transaction tx(db);
    // Oldest first; Null dates before every date in both engines, and rows of
    // one date in the order of their key, so the latest row is always the same.
    const auto ledger = db::rows(
        db,
        QStringLiteral("SELECT TrxType, DocNumber, CurrentAmount FROM RMTRANSACTIONS WHERE MemberNo = ? "
                       "ORDER BY CASE WHEN DocDate IS NULL THEN 0 ELSE 1 END, DocDate, TrxType, DocNumber"),
        {memberNo});
    const QString update =
        QStringLiteral("UPDATE RMTRANSACTIONS SET CurrentAmount = ? WHERE TrxType = ? AND DocNumber = ?");
    auto write = [&](const QSqlRecord& row, Money amount) {
        db::execute(db, update,
                    {QVariant::fromValue(amount), row.value(QStringLiteral("TrxType")),
                     row.value(QStringLiteral("DocNumber"))});
    };

    Money total;
    for (const QSqlRecord& row : ledger) {
        const QVariant open = row.value(QStringLiteral("CurrentAmount"));
        const Money amount = Money::fromVariant(open);
        if (open.isNull() || amount == Money())
            continue;
        total += amount;
        write(row, Money());
    }
    if (total != Money())
        write(ledger.back(), total);
    tx.commit();
}

} // namespace folivar
