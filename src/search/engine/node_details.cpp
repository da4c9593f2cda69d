/*
 * Builds the message boxes that describe one tree node. ShowNodeDetails chooses by the first
 * letter of the node's key, and the record or accession number its queries need is cut from that
 * same key, so the key layouts written when nodes are added must stay in step with the offsets
 * here. The tree is only read.
 */
#include "node_details.h"

#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"
#include "shared/program_values.h"
#include "shared/text_helpers.h"

#include <QLocale>

namespace folivar::search {

namespace {

const QString kCR = QStringLiteral("\r");

// Each value is followed by a blank, and no rows give an empty string. Sorting by length(Seg)
// before Seg puts segment "2" ahead of "10", which plain text order would not.
QString notesOf(const db::Database& db, const QString& brn, const QString& tag)
{
    QString notes;
    for (const QSqlRecord& row : db::rows(db, QStringLiteral("SELECT CATValue FROM CAT WHERE BRN = ? AND MARC = ? "
                                                             "ORDER BY length(Seg), Seg, Item"),
                                          {brn, tag}))
        notes += TrimNull(row.value(0)) + QLatin1Char(' ');
    return notes;
}

void showRecord(const db::Database& db, const ResultNode& node)
{
    // A record key is "B", eight characters of record number, then the key of the node above:
    // "B00000012T..." gives "00000012".
    const QString brn = node.key.mid(1, 8);
    QString notes = notesOf(db, brn, QStringLiteral("300")) + kCR + kCR + notesOf(db, brn, QStringLiteral("301"));
    const auto record = db::rows(db, QStringLiteral("SELECT ReadFrom, ReadTo, PubType FROM PUBS WHERE BRN = ?"), {brn});
    QVariant pubType;
    // Without a PUBS row pubType stays null, and a comparison with NULL matches no row in the type
    // query below.
    if (!record.empty()) {
        const QSqlRecord& r = record.front();
        // One bound is enough for the reading-age line to appear; it is left out when both are
        // null.
        if (!r.isNull(0) || !r.isNull(1))
            notes += kCR + QStringLiteral("Reading Age: ") + TrimNull(GlobalValue(QStringLiteral("ReadingAgeDescription")))
                + QLatin1Char(' ') + TrimNull(r.value(0)) + QStringLiteral(" - ") + TrimNull(r.value(1));
        pubType = r.value(2);
    }
    const QString type = TrimNull(db::scalar(db, QStringLiteral("SELECT Description FROM TYPEPUBS WHERE PubType = ?"), {pubType}));
    dialogs::msgBox(type + kCR + node.tag + kCR + kCR + notes, dialogs::Buttons::Ok, dialogs::Icon::Information,
                    QStringLiteral("Bibliographic Information"));
}

} // namespace

// The search for ".." starts after the leading letter: in "S1234..B00000012" it is found at 5, so
// four characters from position 1 give "1234". Without a separator the whole rest of the key is
// returned.
QString AccessionOfKey(const QString& key)
{
    const qsizetype end = key.indexOf(QStringLiteral(".."), 1);
    return key.mid(1, end < 0 ? -1 : end - 1);
}

QString CopyAvailability(const db::Database& db, const QString& accNo)
{
    const QString head = QStringLiteral("(") + accNo + QStringLiteral(")") + kCR + kCR;
    const auto loans = db::rows(db, QStringLiteral("SELECT DateDue, MemberNo FROM ISSUES WHERE AccNo = ? AND DateReturned IS NULL "
                                                   "ORDER BY DateIssued"),
                                {accNo});
    if (loans.empty())
        return head + QStringLiteral("is available");
    // The oldest open loan, by date of issue, decides the date and the borrower shown.
    const QSqlRecord& loan = loans.front();
    QString text = head + QStringLiteral("is available after ") + kCR
        + QLocale().toString(db::readDate(loan.value(0)), QLocale::LongFormat);
    if (TrimNull(GlobalValue(QStringLiteral("RevealMember"))) == QLatin1String("Y")) {
        const auto member = db::rows(db, QStringLiteral("SELECT Surname, FirstNames FROM MEMBERS WHERE MemberNo = ?"), {loan.value(1)});
        if (!member.empty())
            text += kCR + kCR + QStringLiteral("This item will be returned by: ") + TrimNull(member.front().value(0))
                + QStringLiteral(", ") + TrimNull(member.front().value(1));
    }
    return text;
}

void ShowNodeDetails(const db::Database& db, const ResultNode& node)
{
    // The texts are complete before their box opens, so a failing query shows the database's text
    // instead of a half-filled box.
    try {
        switch (node.key.isEmpty() ? u'\0' : node.key.front().unicode()) {
        case u'B':
            showRecord(db, node);
            break;
        case u'T':
            dialogs::msgBox(node.key.mid(1, 8), dialogs::Buttons::Ok, dialogs::Icon::Information,
                            QStringLiteral("Authority Information"));
            break;
        case u'S':
            dialogs::msgBox(CopyAvailability(db, AccessionOfKey(node.key)));
            break;
        default:
            break;
        }
    } catch (const db::DbError& e) {
        dialogs::msgBox(e.text());
    }
}

} // namespace folivar::search
