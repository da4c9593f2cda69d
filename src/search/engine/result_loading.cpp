/*
 * Fills the first level of the result tree from the rows of a search. LoadResultRows walks through
 * the hits, picks the helper for the field's family and counts the lines that were added; the
 * helpers build the texts and give each node a key made of a letter and its number. Record and
 * member helpers throw when the tree refuses a key, and the loop turns that into a message and
 * goes on. `loading.surface` must be set for record and authority rows, and `loading.icons` for
 * record rows with a publication type.
 */
#include "result_loading.h"

#include "result_lines.h"
#include "search_fields.h"

#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"
#include "shared/text_helpers.h"

namespace folivar::search {

namespace {

const QString kCR = QStringLiteral("\r");

void addRecord(ResultTree& tree, const QSqlRecord& row, int number, const ResultLoading& loading, int& lastPicture)
{
    const QString brn = Column(row, "BRN").toString();
    const QString description = ISBDText(Column(row, "ISBD"), Column(row, "ISBDPrefix"));
    QString line = FormatResultLine(loading.sortByShelf, description, ShelfPart(row), *loading.surface);
    if (loading.counter)
        line = QString::number(number) + QStringLiteral(". ") + line;
    const QVariant pubType = Column(row, "PubType");
    // lastPicture is updated before the web link is looked at, so a row shown with the link
    // picture still passes its type's picture on to later rows.
    if (!TrimNull(pubType).isEmpty())
        lastPicture = loading.icons->pictureOf(pubType);
    const int picture = TrimNull(Column(row, "Hyperlink")).isEmpty() ? lastPicture : PublicationIcons::kWebLink;
    ResultNode* node = tree.add(nullptr, QStringLiteral("B") + brn, line, picture, picture);
    if (!node)
        throw db::DbError(db::ErrorClass::Other, QStringLiteral("The record %1 is in the list twice.").arg(brn));
    node->tag = RecordTag(brn, description);
}

// Authority rows: failures pass in silence, above all the type node that
// exists already.
bool addAuthority(ResultTree& tree, const QSqlRecord& row, const ResultLoading& loading)
{
    const QString type = Column(row, "ARNType").toString();
    // The group is added before the cross reference is checked, so a type appears even if none of
    // its rows gives a line.
    ResultNode* typeNode = tree.addGroup(nullptr, QStringLiteral("T") + type, type, 1, true);
    const QVariant crossReference = Column(row, "XRef");
    // Without a cross reference there is no line, and the row is not counted.
    if (crossReference.isNull())
        return false;
    const QString line = FormatAuthorityLine(TrimNull(Column(row, "ARNValue")), crossReference.toString(), *loading.surface);
    return tree.add(typeNode, QStringLiteral("A") + type + Column(row, "ARN").toString(), line, 4, 4) != nullptr;
}

void addMember(ResultTree& tree, const QSqlRecord& row)
{
    const QString memberNo = Column(row, "MemberNo").toString();
    if (!tree.add(nullptr, QStringLiteral("M") + memberNo, MemberLine(row), 7, 7))
        throw db::DbError(db::ErrorClass::Other, QStringLiteral("The member %1 is in the list twice.").arg(memberNo));
}

} // namespace

QString TooManyPrompt(bool serverMode, int hitCount, int loadedSoFar)
{
    // In server mode the total is left out of the text.
    const QString head = serverMode ? QStringLiteral("Too many entries.   ")
                                    : QStringLiteral("Too many entries (") + QString::number(hitCount) + QStringLiteral(").   ");
    return head + kCR + kCR + QString::number(loadedSoFar) + QStringLiteral(" entries have been loaded so far.  ") + kCR
        + kCR + QStringLiteral(" Loading these items will take some time.") + kCR + kCR
        + QStringLiteral("Would you like to continue?");
}

QString ResultsCaption(int rows)
{
    return QStringLiteral("Search Results - ") + QString::number(rows) + QStringLiteral(" references found");
}

LoadedResults LoadResultRows(ResultTree& tree, SearchHits& hits, const ResultLoading& loading, int& lastPicture)
{
    LoadedResults loaded;
    const auto family = familyOf(loading.field);
    int number = 0;
    for (; !hits.atEnd(); hits.next()) {
        // Checked before the next row is read, so a list of exactly 100 rows raises no question;
        // the first comes when row 101 is due. `number` counts rows tried, while the prompt shows
        // lines added, which may be fewer. After No, `hits` still stands on the unread row.
        if (number > 0 && number % 100 == 0
            && dialogs::msgBox(TooManyPrompt(loading.serverMode, hits.count(), loaded.rows), dialogs::Buttons::YesNo,
                               dialogs::Icon::Exclamation)
                   == dialogs::Answer::No)
            break;
        // Counted before the attempt, so a row that fails uses up its number and the numbered
        // lines show a gap.
        ++number;
        // The try lies inside the loop and includes reading the row, so one failure costs one row
        // and not the rest of the list.
        try {
            const QSqlRecord row = hits.current();
            if (family == FieldFamily::Authority) {
                if (addAuthority(tree, row, loading))
                    ++loaded.rows;
            } else if (family == FieldFamily::Member) {
                addMember(tree, row);
                ++loaded.rows;
            } else {
                addRecord(tree, row, number, loading, lastPicture);
                ++loaded.rows;
            }
        } catch (const db::DbError& e) {
            loaded.failed = true;
            dialogs::msgBox(QStringLiteral("There was an error displaying the search results\r\n") + e.text(),
                            dialogs::Buttons::Ok, dialogs::Icon::Critical);
        }
    }
    return loaded;
}

} // namespace folivar::search
