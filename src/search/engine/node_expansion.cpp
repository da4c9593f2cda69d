/*
 * Grows the result tree below a node when the user opens it. ExpandNode chooses the work by the
 * first letter of the node's key, reads the record or authority number from fixed positions in
 * that key, and adds children whose keys are a letter, their own number and the parent's key. Keys
 * therefore spell the path to the node, which lets one record stand in several branches while a
 * repeated expansion meets keys already taken. Each database read runs inside step(), so one
 * failure leaves the other parts of the expansion intact.
 */
#include "node_expansion.h"

#include "record_pages.h"
#include "result_lines.h"
#include "search_terms.h"

#include "platform/clock/date_text.h"
#include "platform/db/procedures.h"
#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"
#include "shared/stock_status.h"
#include "shared/text_helpers.h"


namespace folivar::search {

namespace {

// Pictures 3 and 9 are not in this list because PublicationIcons holds them, as kNoPicture and
// kWebLink.
constexpr int kTypeHeader = 1, kWorks = 2, kAuthorityFound = 4, kNoCopies = 5, kRelatedTerms = 6, kLinkedAuthority = 7,
              kCopy = 8, kMasterRecord = 10, kNote = 26;

// Runs one step of an expansion: a database failure is shown as the
// engine's text alone and the expansion goes on.
template <typename Step>
void step(Step&& run)
{
    // Only DbError is caught; other exceptions leave the expansion. Nodes added before the failure
    // stay in the tree.
    try {
        run();
    } catch (const db::DbError& e) {
        dialogs::msgBox(e.text(), dialogs::Buttons::Ok, dialogs::Icon::None);
    }
}

// Every row of one of the server's search procedures, on its connection.
std::vector<QSqlRecord> procedureRows(const ExpansionContext& context, const QString& procedure, const QVariantList& arguments)
{
    // The query comes back by reference, so its rows are copied into a vector and callers hold no
    // open cursor while they add nodes.
    QSqlQuery& q = db::callKeptProcedure(context.server, procedure, arguments);
    std::vector<QSqlRecord> rows;
    while (q.next())
        rows.push_back(q.record());
    return rows;
}

// Dereferences context.surface without a test, so the caller must set it before any record, master
// record or note line is built.
QString line(const ExpansionContext& context, const QString& description, const QVariant& place, const QString& underKey)
{
    return FormatResultLine(context.sortByShelf, description, place, *context.surface, underKey);
}

// A missing record is raised as a DbError so that step() reports it in the same way as a failed
// query.
QSqlRecord recordRow(const db::Database& db, const QString& brn)
{
    const auto found =
        db::keptRows(db, QStringLiteral("SELECT HyperLink, MasterBRN, ISBD, ISBDPrefix FROM PUBS WHERE BRN = ?"), {brn});
    if (found.empty())
        throw db::DbError(db::ErrorClass::Other, QStringLiteral("The record %1 is no longer in the catalogue.").arg(brn));
    return found.front();
}

// A copy's status as its line shows it: the status's text, "?" when it has
// none.
QString statusText(const QSqlRecord& copy)
{
    // A status text of blanks alone counts as none; any other text is returned with its own blanks
    // kept.
    const QVariant text = copy.value(QStringLiteral("StatusText"));
    return TrimNull(text).isEmpty() ? QStringLiteral("?") : text.toString();
}

// Adds one node per copy, in accession number order, with the availability worked out from the
// loan first and the status second. An open loan wins even when the status forbids issue.
void addCopies(ResultTree& tree, ResultNode* node, const QString& brn, const ExpansionContext& context)
{
    const db::Database& db = context.db;
    // Each copy with its status's text and the due date of its first open
    // loan, in one statement.
    const auto copies = db::keptRows(
        db,
        QStringLiteral("SELECT s.AccNo, s.BarCode, s.Locn, s.Collection, s.Shelf, s.Status, s.Volume, s.VolNo, "
                       "t.Description AS StatusText, t.AllowIssue, "
                       "EXISTS (SELECT 1 FROM ISSUES i WHERE i.AccNo = s.AccNo AND i.DateReturned IS NULL) AS OnLoan, "
                       "(SELECT i.DateDue FROM ISSUES i WHERE i.AccNo = s.AccNo AND i.DateReturned IS NULL "
                       "ORDER BY i.DateIssued LIMIT 1) AS DateDue "
                       "FROM STOCK s LEFT JOIN STOCKSTATUS t ON t.Status = s.Status WHERE s.BRN = ? ORDER BY %1")
            .arg(TextOrder(db.engine(), QStringLiteral("s.AccNo"))),
        {brn});
    // The placeholder tells the user that the record was looked up and has no copies. Its key is
    // built from the parent's key, so a second expansion produces the same key again and not
    // another placeholder.
    if (copies.empty()) {
        tree.add(node, QStringLiteral("I0") + node->key, QStringLiteral("No details of any Accession Numbers"), kNoCopies,
                 kNoCopies);
        return;
    }
    const QString twoBlanks = QStringLiteral("  ");
    for (const QSqlRecord& copy : copies) {
        const QString accNo = copy.value(QStringLiteral("AccNo")).toString();
        // Volume and number are added independently, so a copy with only one of them shows only
        // that label.
        QString volume;
        if (!copy.value(QStringLiteral("Volume")).toString().isEmpty())
            volume += QStringLiteral("   Volume:") + copy.value(QStringLiteral("Volume")).toString();
        if (!copy.value(QStringLiteral("VolNo")).toString().isEmpty())
            volume += QStringLiteral("  No:") + copy.value(QStringLiteral("VolNo")).toString();
        QString text = QStringLiteral("Accession No: ") + accNo + QStringLiteral("  Barcode:")
            + TrimNull(copy.value(QStringLiteral("BarCode"))) + twoBlanks
            + TrimNull(JoinedOrNull(QStringLiteral("Location:"), copy.value(QStringLiteral("Locn")), QStringLiteral(":")))
            + twoBlanks
            + TrimNull(JoinedOrNull(QStringLiteral("Collection:"), copy.value(QStringLiteral("Collection")), QStringLiteral(":")))
            + twoBlanks + TrimNull(JoinedOrNull(QStringLiteral("Shelf:"), copy.value(QStringLiteral("Shelf")), QString()))
            + QStringLiteral(" (") + statusText(copy) + QStringLiteral(") ") + volume;
        // On loan: the due date; else a status that forbids issue names itself.
        if (copy.value(QStringLiteral("OnLoan")).toBool())
            text += QStringLiteral(" Not Available - Due: ") + DueDateText(copy.value(QStringLiteral("DateDue")));
        else if (!StatusAllowsIssue(copy.value(QStringLiteral("AllowIssue"))))
            text += QStringLiteral(" Not Available - ") + statusText(copy) + u' ';
        else
            text += QStringLiteral(" Available ");
        // Accession numbers have no fixed width here, so ".." marks where the number ends: copy
        // 1234 below "B00000012" gets "S1234..B00000012". AccessionOfKey depends on this
        // separator.
        tree.add(node, QStringLiteral("S") + accNo + QStringLiteral("..") + node->key, text, kCopy, kCopy);
    }
}

// Tag 300 comes before 301, and length(Seg) ahead of Seg keeps segment "2" before "10". The
// columns are read by position below, so the order of the SELECT list matters.
void addNotes(ResultTree& tree, ResultNode* node, const QString& brn, const ExpansionContext& context)
{
    const db::Engine engine = context.db.engine();
    const auto notes = db::keptRows(context.db,
                                QStringLiteral("SELECT MARC, Seg, Item, CATValue FROM CAT WHERE BRN = ? AND (MARC = '300' OR MARC = '301') "
                                               "ORDER BY %1, length(Seg), %2, %3")
                                    .arg(TextOrder(engine, QStringLiteral("MARC")), TextOrder(engine, QStringLiteral("Seg")),
                                         TextOrder(engine, QStringLiteral("Item"))),
                                {brn});
    for (const QSqlRecord& note : notes) {
        // A null value has no text to show and gets no node; an empty string is not null and still
        // does.
        if (note.isNull(3))
            continue;
        // Tag, segment and item tell the notes of one record apart, as in "N00000012-300-1-2". The
        // four values go into one arg call, which fills all places in a single pass, so a "%"
        // inside a value is not taken for a place marker.
        const QString key = QStringLiteral("N%1-%2-%3-%4").arg(brn, note.value(0).toString(), note.value(1).toString(),
                                                                note.value(2).toString());
        tree.add(node, key, line(context, note.value(3).toString(), QStringLiteral(" "), node->key), kNote, kNote);
    }
}

void addLinkedAuthorities(ResultTree& tree, ResultNode* node, const QString& brn, const ExpansionContext& context)
{
    // Both sources must deliver the columns ARNType, ARN and ARNValue, since the loop reads them
    // by name. In the local query the heading is the authority's own, or the subfield's text when
    // no authority row matches.
    const auto links = context.serverMode
        ? procedureRows(context, QStringLiteral("searchBRNARN"), {brn})
        : db::keptRows(context.db,
                   QStringLiteral("SELECT m.ARNType, c.KeyValue AS ARN, coalesce(a.ARNValue, c.CATValue) AS ARNValue "
                                  "FROM CAT c JOIN MARC m ON m.MARC = c.MARC AND m.Item = c.Item "
                                  "LEFT JOIN AUTHORITIES a ON a.ARNType = m.ARNType AND a.ARN = c.KeyValue "
                                  "WHERE c.BRN = ? AND trim(coalesce(c.KeyValue, '')) <> '' "
                                  "AND trim(coalesce(m.ARNType, '')) <> '' "
                                  "ORDER BY m.ARNType, c.MARC, length(c.Seg), c.Seg, c.Item"),
                   {brn});
    for (const QSqlRecord& link : links) {
        const QString type = link.value(QStringLiteral("ARNType")).toString();
        const QString arn = link.value(QStringLiteral("ARN")).toString();
        const QString heading = TrimNull(link.value(QStringLiteral("ARNValue")));
        // Links of the same type build the same group key, so their authorities belong under one
        // heading.
        ResultNode* header = tree.addGroup(node, QStringLiteral("T") + type + node->key, ARNTypeLabel(type), kTypeHeader, false);
        // The result is null when the key is already taken, for example when two subfields link
        // the same authority. The tag is therefore set only on a node just added.
        if (ResultNode* authority = tree.add(header, QStringLiteral("A") + type + arn + node->key, heading,
                                             kLinkedAuthority, kLinkedAuthority))
            authority->tag = AuthorityTag(type, arn, heading);
    }
}

// The order of the steps is the order in which new children are added: web link, master record,
// copies, notes, authorities. Each step stands alone, so an unreadable master record does not hide
// the copies.
void expandRecord(ResultTree& tree, ResultNode* node, const ExpansionContext& context)
{
    // The eight characters after the "B" are the record number; what follows is the parent's key.
    const QString brn = node->key.mid(1, 8);
    QSqlRecord record;
    step([&] { record = recordRow(context.db, brn); });
    // The record has no fields when the read above failed. The web link and master record are then
    // skipped, while copies, notes and authorities are still tried by number.
    if (!record.isEmpty()) {
        // ShowBRN gives this picture to records with a link, so the picture doubles as the mark
        // that there is one to show. The address itself is read afresh because the node's key and
        // tag are not built from it.
        if (node->image == PublicationIcons::kWebLink) {
            const QString link = TrimNull(record.value(QStringLiteral("HyperLink")));
            tree.add(node, QStringLiteral("I") + link + node->key, link, PublicationIcons::kWebLink, PublicationIcons::kWebLink);
        }
        const QString master = TrimNull(record.value(QStringLiteral("MasterBRN")));
        if (!master.isEmpty())
            step([&] {
                const QSqlRecord masterRow = recordRow(context.db, master);
                const QString description = ISBDText(masterRow.value(QStringLiteral("ISBD")), masterRow.value(QStringLiteral("ISBDPrefix")));
                // Master 00000007 below "B00000012" gets the key "C00000007B00000012", from which
                // expandMasterRecord reads 00000007 again.
                tree.add(node, QStringLiteral("C") + master + node->key,
                         line(context, description, QStringLiteral("<<< See Ref <<<"), node->key), kMasterRecord, kMasterRecord);
            });
    }
    step([&] { addCopies(tree, node, brn, context); });
    if (context.showNotes)
        step([&] { addNotes(tree, node, brn, context); });
    step([&] { addLinkedAuthorities(tree, node, brn, context); });
}

// Lists the records whose MasterBRN is the number in this key. The record the user came from can
// appear again here, because its new key ends in the key of this node and so differs from its
// first one.
void expandMasterRecord(ResultTree& tree, ResultNode* node, const ExpansionContext& context)
{
    step([&] {
        const auto records = db::keptRows(context.db, RecordRowsQuery(context.db.engine(), QStringLiteral("p.MasterBRN = ?")),
                                      {node->key.mid(1, 8)});
        for (const QSqlRecord& row : records)
            ShowBRN(tree, row, node, context);
    });
}

// The key is "A", four characters of type, eight of authority number, then the parent's key.
// Shorter or longer values would shift the cut, so whatever adds an "A" node must keep these
// widths.
void expandAuthority(ResultTree& tree, ResultNode* node, const ExpansionContext& context)
{
    const QString type = node->key.mid(1, 4);
    const QString arn = node->key.mid(5, 8);
    step([&] {
        const auto works = context.serverMode
            ? procedureRows(context, QStringLiteral("searchBRN"), {type, arn})
            : db::keptRows(context.db,
                       RecordRowsQuery(db::Engine::SQLite, QStringLiteral("p.BRN IN (SELECT k.BRN FROM CAT k WHERE k.KeyValue = ?)")),
                       {arn});
        // The heading is created only once there are rows, so an authority without works gets no
        // empty group.
        if (works.empty())
            return;
        ResultNode* header = tree.addGroup(node, QStringLiteral("W") + node->key, QStringLiteral("Works"), kWorks, true);
        for (const QSqlRecord& row : works)
            ShowBRN(tree, row, header, context);
    });
    // A step of its own, so related terms are still looked up when reading the works failed.
    step([&] {
        const auto relations = context.serverMode
            ? procedureRows(context, QStringLiteral("searchTHS"), {type, arn})
            : db::keptRows(context.db,
                       QStringLiteral("SELECT t.ARNType, t.ARN2 AS ARN, t.TermType, a.ARNValue FROM THESAURUS t "
                                      "LEFT JOIN AUTHORITIES a ON a.ARNType = t.ARNType AND a.ARN = t.ARN2 "
                                      "WHERE t.ARNType = ? AND t.ARN = ? ORDER BY t.TermType, t.ARN2"),
                       {type, arn});
        if (relations.empty())
            return;
        ResultNode* header = tree.addGroup(node, QStringLiteral("R") + node->key, QStringLiteral("Related Terms"), kRelatedTerms, true);
        for (const QSqlRecord& relation : relations) {
            const QString related = relation.value(QStringLiteral("ARN")).toString();
            const QString heading = TrimNull(relation.value(QStringLiteral("ARNValue")));
            QString text = TermTypeLabel(relation.value(QStringLiteral("TermType")).toString()) + QStringLiteral(": ") + heading;
            if (context.serverMode)
                text += QStringLiteral(" (") + related + QStringLiteral(")");
            // Related terms carry the type of the authority being expanded and the same "A" key
            // layout, so they can be expanded in turn. The tag keeps the bare heading, without the
            // relation label and number shown in the line.
            if (ResultNode* term = tree.add(header, QStringLiteral("A") + type + related + node->key, text, kAuthorityFound,
                                            kAuthorityFound))
                term->tag = AuthorityTag(type, related, heading);
        }
    });
}

} // namespace

QString DueDateText(const QVariant& due)
{
    return dateText(db::readDateTime(due));
}

// The key ends in the key of the node above: record 00000012 below a "W" group gets
// "B00000012W...". A taken key yields null and leaves the existing node and its tag alone.
void ShowBRN(ResultTree& tree, const QSqlRecord& row, ResultNode* under, const ExpansionContext& context)
{
    const QString brn = Column(row, "BRN").toString();
    const QString description = ISBDText(Column(row, "ISBD"), Column(row, "ISBDPrefix"));
    const int picture = context.icons->pictureOf(Column(row, "PubType"));
    // A record with a link shows the web picture first and keeps its type's picture as the second
    // one. expandRecord later tests the first.
    const int image = TrimNull(Column(row, "Hyperlink")).isEmpty() ? picture : PublicationIcons::kWebLink;
    if (ResultNode* node = tree.add(under, QStringLiteral("B") + brn + under->key,
                                    line(context, description, ShelfPart(row), under->key), image, picture))
        node->tag = RecordTag(brn, description);
}

void ExpandNode(ResultTree& tree, ResultNode* node, const ExpansionContext& context)
{
    // Lets a caller pass the result of a node lookup that found nothing.
    if (!node)
        return;
    // An empty key becomes the null character, which matches no case.
    const char16_t kind = node->key.isEmpty() ? u'\0' : node->key.front().unicode();
    switch (kind) {
    case u'B':
        expandRecord(tree, node, context);
        break;
    case u'C':
        expandMasterRecord(tree, node, context);
        break;
    case u'A':
        expandAuthority(tree, node, context);
        break;
    default:
        break;
    }
    // Runs for every kind of node, also for those with nothing to expand and after steps that
    // failed.
    tree.select(node);
}

} // namespace folivar::search
