/*
 * Writes the screen into an existing record inside one transaction. saveRecord composes the texts
 * and then drives a Save object, which writes the CAT rows and authorities, and later the first
 * copy, around the header, index and key value updates. Save collects new links, stored copy
 * values and messages in its own members, and these reach the screen and the user only after the
 * commit. Authorities and the copy are written in inner groups, so their database failures become
 * messages while the rest of the save goes on; a DbError elsewhere ends the save.
 */
#include "record_saving.h"

#include "authority_lookup.h"
#include "platform/clock/clock.h"
#include "platform/db/counters.h"
#include "platform/db/db_error.h"
#include "platform/db/money.h"
#include "platform/db/sql.h"
#include "platform/db/text_form.h"
#include "platform/dialogs/dialogs.h"
#include "shared/derived_data.h"
#include "shared/isbd.h"
#include "shared/program_values.h"
#include "shared/shelf_mark.h"
#include "shared/status_label.h"
#include "shared/text_helpers.h"

#include <QSqlRecord>

namespace folivar::fastcat {

namespace {

QString s(const char* text) { return QString::fromLatin1(text); }

// Writes one CAT row of the record by tag, subfield and occurrence at item
// level 0, keeping its other columns; the key value only when given.
void writeCatRow(const db::Database& db, const QString& brn, const QString& tag, const QString& item,
                 const QString& seg, const QString& value, const std::optional<QString>& keyValue)
{
    // The same condition serves the count and both updates, so its four values must come after the
    // SET values in the list.
    const QString where = QStringLiteral(" WHERE BRN = ? AND MARC = ? AND Item = ? AND Seg = ? AND ItemLevel = '0'");
    const QVariantList at{brn, tag, item, seg};
    const bool exists = db::scalar(db, QStringLiteral("SELECT count(*) FROM CAT") + where, at).toInt() > 0;
    if (exists) {
        // Without a key value an existing row keeps the one it has. A given but empty key value
        // does overwrite it, which is how a field loses its link.
        if (keyValue)
            db::execute(db, QStringLiteral("UPDATE CAT SET CATValue = ?, KeyValue = ?") + where,
                        QVariantList{value, *keyValue} + at);
        else
            db::execute(db, QStringLiteral("UPDATE CAT SET CATValue = ?") + where, QVariantList{value} + at);
        return;
    }
    db::execute(db,
                QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, CATValue, KeyValue) "
                               "VALUES (?, ?, ?, ?, '0', ?, ?)"),
                {brn, tag, item, seg, value, keyValue ? QVariant(*keyValue) : NullText()});
}

// An empty item deletes every subfield of the tag and segment at item level 0; author() uses this
// to remove surname and forename together.
void deleteCatRows(const db::Database& db, const QString& brn, const QString& tag, const QString& seg,
                   const QString& item = {})
{
    QString sql = QStringLiteral("DELETE FROM CAT WHERE BRN = ? AND MARC = ? AND Seg = ? AND ItemLevel = '0'");
    QVariantList values{brn, tag, seg};
    if (!item.isEmpty()) {
        sql += QStringLiteral(" AND Item = ?");
        values << item;
    }
    db::execute(db, sql, values);
}

// Sets one subfield of an authority, adding it when missing.
void writeAuthoritySubfield(const db::Database& db, const QString& type, const QString& arn, const QString& item,
                            const QString& value)
{
    const QString where = QStringLiteral(" WHERE ARNType = ? AND ARN = ? AND Item = ? AND ItemLevel = '0'");
    // An update that touches no row means the subfield is missing, so it is inserted.
    if (db::execute(db, QStringLiteral("UPDATE AUTHORITYMARC SET ARNValue = ?") + where, {value, type, arn, item}) == 0)
        db::execute(db,
                    QStringLiteral("INSERT INTO AUTHORITYMARC (ARNType, ARN, Item, ItemLevel, ARNValue) "
                                   "VALUES (?, ?, ?, '0', ?)"),
                    {type, arn, item, value});
}

// One save in progress. It holds references to the database and the screen, so both must outlive
// it. Call fields() and firstCopy() inside the transaction, and commitScreen() and showMessages()
// after the commit.
class Save {
public:
    Save(const db::Database& db, const QString& brn, FastCatScreen& screen) : db_(db), brn_(brn), screen_(screen) {}

    void fields()
    {
        for (const CatField& f : CatFields) {
            RepaintWindows();
            if (f.kind == CatField::Plain)
                plain(f);
            else if (f.kind == CatField::Linked)
                linked(f);
            else
                author(f);
        }
    }

    void firstCopy();
    // Hands the collected results to the screen and the program-wide values. Calling it before the
    // commit would leave the screen with links to authorities that a rollback removes.
    void commitScreen()
    {
        screen_.link = links_;
        screen_.copy = copy_;
        if (!createdARN_.isEmpty()) {
            g().gCurrentARN = createdARN_;
            g().gCurrentARNType = createdType_;
        }
        if (reachedAuthors_)
            g().gCurrentARNType = QStringLiteral("PERS");
    }
    void showMessages() const
    {
        for (const QString& text : messages_)
            dialogs::msgBox(text);
    }

private:
    // A blank value deletes the row instead of storing an empty one. Other text is stored
    // untrimmed, and the row's key value is left alone.
    void plain(const CatField& f)
    {
        const QString value = screen_.text[f.box];
        if (value.trimmed().isEmpty())
            deleteCatRows(db_, brn_, s(f.tag), s(f.seg), s(f.item));
        else
            writeCatRow(db_, brn_, s(f.tag), s(f.item), s(f.seg), value, std::nullopt);
    }

    void linked(const CatField& f)
    {
        const QString value = screen_.combo[f.box];
        if (value.trimmed().isEmpty()) {
            deleteCatRows(db_, brn_, s(f.tag), s(f.seg), s(f.item));
            return;
        }
        // A new authority gets its heading and one subfield here. An authority that already exists
        // is only linked to, not rewritten, unlike in author().
        const QString arn = linkFor(f, value, [&](const QString& newARN) {
            insertAuthority(s(f.arnType), newARN, value);
            writeAuthoritySubfield(db_, s(f.arnType), newARN, s(f.item), value);
        });
        writeCatRow(db_, brn_, s(f.tag), s(f.item), s(f.seg), value, arn);
    }

    // Splits the box at its first comma into surname and forename and writes them as subfields a
    // and b, both carrying the same ARN. "Smith,  John" gives "Smith" and "John"; a name without a
    // comma is all surname.
    void author(const CatField& f)
    {
        reachedAuthors_ = true;
        const QString text = screen_.combo[f.box];
        const qsizetype comma = text.indexOf(QLatin1Char(','));
        QString surname = comma < 0 ? text : text.left(comma);
        QString forename;
        if (comma >= 0) {
            forename = text.mid(comma + 1);
            while (forename.startsWith(QLatin1Char(' ')))
                forename.remove(0, 1);
        }
        // With nothing before the comma the forename takes the surname's place: ", John" is saved
        // as the surname "John".
        if (surname.isEmpty()) {
            surname = forename;
            forename.clear();
        }
        if (surname.trimmed().isEmpty()) {
            deleteCatRows(db_, brn_, s(f.tag), s(f.seg));
            return;
        }
        const QString type = s(f.arnType);
        // Looked up by the heading the name's subfields give (surname, ", ",
        // forename), not by the comma as typed.
        const QString heading = forename.isEmpty() ? surname : surname + QStringLiteral(", ") + forename;
        // The first function runs only for a new ARN, the second for every author written. Editing
        // a linked name therefore changes the shared authority itself, not just this record.
        const QString arn = linkFor(f, heading, [&](const QString& newARN) {
            insertAuthority(type, newARN, (surname + QLatin1Char(' ') + forename).trimmed());
        }, [&](const QString& arnToWrite) {
            writeAuthoritySubfield(db_, type, arnToWrite, QStringLiteral("a"), surname);
            // A name that has lost its forename must also lose the old subfield b, or the
            // authority would keep the former forename.
            if (forename.isEmpty())
                db::execute(db_, QStringLiteral("DELETE FROM AUTHORITYMARC WHERE ARNType = ? AND ARN = ? AND Item = 'b' "
                                                "AND ItemLevel = '0'"),
                            {type, arnToWrite});
            else
                writeAuthoritySubfield(db_, type, arnToWrite, QStringLiteral("b"), forename);
            // A link may name an ARN that has no AUTHORITIES row, so one is added. For a new ARN
            // the first function has just inserted it and this does nothing.
            if (!db::scalar(db_, QStringLiteral("SELECT count(*) FROM AUTHORITIES WHERE ARNType = ? AND ARN = ?"),
                            {type, arnToWrite})
                     .toInt())
                insertAuthority(type, arnToWrite, (surname + QLatin1Char(' ') + forename).trimmed());
        });
        writeCatRow(db_, brn_, s(f.tag), QStringLiteral("a"), s(f.seg), surname, arn);
        if (forename.isEmpty())
            deleteCatRows(db_, brn_, s(f.tag), s(f.seg), QStringLiteral("b"));
        else
            writeCatRow(db_, brn_, s(f.tag), QStringLiteral("b"), s(f.seg), forename, arn);
        // Runs after the subfields hold the new name; the empty ARN of a failed link is skipped.
        if (!arn.isEmpty())
            UpdateARNValue(db_, type, arn);
    }

    void insertAuthority(const QString& type, const QString& arn, const QString& heading)
    {
        db::execute(db_, QStringLiteral("INSERT INTO AUTHORITIES (ARNType, ARN, ARNValue) VALUES (?, ?, ?)"),
                    {type, arn, heading});
    }

    // The ARN a linked field or author slot is written with: its link, else
    // the authority with the heading, else a new one made by create. An
    // author slot also rewrites its authority's name (rewrite). The writing
    // of an authority is one group: a failure undoes it, leaves the field
    // unlinked and says "Bad Linking".
    template <typename Create, typename Rewrite = std::nullptr_t>
    QString linkFor(const CatField& f, const QString& value, Create create, Rewrite rewrite = nullptr)
    {
        const QString type = s(f.arnType);
        QString arn = screen_.link[f.box];
        bool made = false;
        // An existing link wins over the typed heading. The look-up stands outside the try block,
        // so a database error here ends the whole save instead of becoming a "Bad Linking"
        // message.
        if (arn.isEmpty()) {
            if (const auto found = authorityWithHeading(db_, type, value))
                arn = *found;
        }
        try {
            // Opened inside the save's own transaction, so undoing this group leaves the fields
            // already written in place.
            db::Transaction group(db_);
            if (arn.isEmpty()) {
                arn = PadNumber(QString::number(db::takeNextNumber(db_, db::Counter::NextARN)));
                made = true;
                create(arn);
            }
            // linked() passes no rewrite function; the call is then left out at compile time,
            // since a null pointer could not be called.
            if constexpr (!std::is_same_v<Rewrite, std::nullptr_t>)
                rewrite(arn);
            group.commit();
        } catch (const db::DbError&) {
            messages_ << QStringLiteral("Bad Linking");
            links_[f.box] = screen_.link[f.box];
            // The caller still writes the field's text, with this empty ARN as its key value.
            return {};
        }
        // Noted only after the group has committed, so a failed creation is not reported as the
        // current authority. With several new ones the last counts.
        if (made) {
            createdARN_ = arn;
            createdType_ = type;
        }
        links_[f.box] = arn;
        return arn;
    }

    const db::Database& db_;
    QString brn_;
    FastCatScreen& screen_;
    // These working copies are initialised from screen_, so they must stay declared after it:
    // members are initialised in order of declaration.
    std::array<QString, 8> links_ = screen_.link;
    std::array<QString, 5> copy_ = screen_.copy;
    QStringList messages_;
    QString createdARN_;
    QString createdType_;
    bool reachedAuthors_ = false;
};

// Cuts the text to n characters and returns it for the screen, while stored receives the database
// value, which is NULL when nothing is left.
QString cutOrNull(const QString& text, int n, QVariant& stored)
{
    const QString cut = leftCharacters(text, n);
    stored = cut.isEmpty() ? NullText() : QVariant(cut);
    return cut;
}

// Adds or updates the STOCK row of the accession number on the screen. A blank number leaves the
// stock alone. Problems are collected as messages, and the fields of the record are saved
// regardless.
void Save::firstCopy()
{
    const QString accNo = screen_.copy[copybox::AccNo];
    if (accNo.trimmed().isEmpty())
        return;
    const auto found = db::rows(db_, QStringLiteral("SELECT BRN, BarCode FROM STOCK WHERE AccNo = ?"), {accNo});
    const bool isNew = found.empty();
    // Both numbers are padded first, so a difference in padding alone does not make the copy look
    // like another record's.
    if (!isNew && PadNumber(found.front().value(0).toString()) != PadNumber(brn_)) {
        messages_ << QStringLiteral("This accession number has already been used by BRN:") + found.front().value(0).toString();
        return;
    }
    QString barcode = leftCharacters(TrimNull(screen_.copy[copybox::BarCode]), 20);
    // A null string would be bound as SQL NULL, while a cleared barcode is stored as empty text.
    if (barcode.isNull())
        barcode = QLatin1String("");
    const QString stored = isNew ? QString() : TrimNull(found.front().value(1));
    QVariant barcodeValue = barcode;
    // An unchanged barcode is written back exactly as read and skips the duplicate check. A stored
    // NULL compares equal to the empty box and so stays NULL.
    if (!isNew && barcode == stored) {
        barcodeValue = found.front().value(1);
    } else if (!barcode.isEmpty()) {
        const QVariant other = db::scalar(
            db_, QStringLiteral("SELECT BRN FROM STOCK WHERE AccNo <> ? AND BarCode = ? ORDER BY AccNo"), {accNo, barcode});
        // A barcode in use elsewhere is dropped but the copy is still saved, so an earlier barcode
        // of this copy is replaced by empty text.
        if (other.isValid()) {
            messages_ << QStringLiteral("This barcode has already been used by BRN:") + other.toString();
            barcode = QLatin1String("");
            barcodeValue = barcode;
        }
    }
    QVariant shelfValue;
    QVariant collectionValue;
    const QString shelf = cutOrNull(TrimNull(screen_.copy[copybox::Shelf]), 20, shelfValue);
    const QString collection = cutOrNull(TrimNull(screen_.copy[copybox::Collection]), 8, collectionValue);
    // A price too large is told and the stored one stays.
    const QString priceText = priceNumber(screen_.copy[copybox::Price]);
    const std::optional<Money> price = Money::parse(priceText);
    if (!price)
        messages_ << Money::tooLargeMessage(priceText);
    // The sort key comes from the shortened shelf mark, so it agrees with the Shelf value stored
    // beside it. Price joins the statement only when it could be parsed.
    QString update = QStringLiteral("UPDATE STOCK SET BarCode = ?, Shelf = ?, Collection = ?, ShelfSort = ?");
    QVariantList values{barcodeValue, shelfValue, collectionValue, ShelfSortKey(shelf)};
    if (price) {
        update += QStringLiteral(", Price = ?");
        values << QVariant::fromValue(*price);
    }
    try {
        db::Transaction group(db_);
        // A new copy is first inserted with its basic columns, dated today at midnight, and then
        // filled by the same update as an existing one. The group keeps a failed update from
        // leaving a half-filled row.
        if (isNew)
            db::execute(db_, QStringLiteral("INSERT INTO STOCK (AccNo, BRN, StockDate, Status) VALUES (?, ?, ?, '0')"),
                        {accNo, brn_, QDateTime(clock().today(), QTime(0, 0))});
        db::execute(db_, update + QStringLiteral(" WHERE AccNo = ?"), values << accNo);
        group.commit();
    } catch (const db::DbError& e) {
        messages_ << QStringLiteral("Stock: ") + e.text();
        return;
    }
    // Reached only after the group has committed, so the earlier returns leave the boxes as typed.
    // The accession number and price boxes are not changed.
    copy_[copybox::BarCode] = TrimNull(barcodeValue);
    copy_[copybox::Shelf] = shelf;
    copy_[copybox::Collection] = collection;
}

// Refreshes the description, then updates the PUBS row. Columns and values are appended in pairs
// and the BRN last, because the placeholders are filled by position.
void writeHeader(const db::Database& db, const QString& brn, const FastCatScreen& screen)
{
    UpdateRecordDescription(db, brn);
    const bool server = db.engine() == db::Engine::PostgreSQL;
    QString sql = QStringLiteral("UPDATE PUBS SET ReadFrom = ?, ReadTo = ?");
    QVariantList values{server ? screen.readFrom : TrimNull(screen.readFrom), server ? screen.readTo : TrimNull(screen.readTo)};
    // A publication type not listed in TYPEPUBS is left out, so the record keeps the type it has.
    if (db::scalar(db, QStringLiteral("SELECT count(*) FROM TYPEPUBS WHERE PubType = ?"), {screen.pubType}).toInt()) {
        sql += QStringLiteral(", PubType = ?");
        values << screen.pubType;
    }
    // The update time and the operator, cut to 5 characters, are written here only on engines
    // other than PostgreSQL.
    if (!server) {
        sql += QStringLiteral(", CatLastUpdate = ?, Operator = ?");
        values << clock().now() << g().gUserName.left(5);
    }
    db::execute(db, sql + QStringLiteral(" WHERE BRN = ?"), values << brn);
}

// Repaints at once because the save keeps control until it ends; without that the steps might not
// be seen.
void step(const QString& text)
{
    SetStatus(text, StatusRed);
    RepaintWindows();
}

} // namespace

// Collects a number up to the first character that cannot continue it: "1 234.50 each" gives
// "1234.50", "1,234" gives "1" and "1.2.3" gives "1.2". A sign counts only before the first digit
// or point.
QString priceNumber(const QString& typed)
{
    QString number;
    bool point = false;
    for (const QChar c : typed) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t'))
            continue;
        // isDigit() also accepts digits of other scripts, so the range check keeps only 0 to 9.
        if (c.isDigit() && c.unicode() < 128)
            number += c;
        else if ((c == QLatin1Char('-') || c == QLatin1Char('+')) && number.isEmpty())
            number += c;
        else if (c == QLatin1Char('.') && !point)
            point = true, number += c;
        else
            break;
    }
    // Goes before the test for an empty number, so that "." and "-." also end as "0".
    while (number.endsWith(QLatin1Char('.')))
        number.chop(1);
    if (number.isEmpty() || number == QLatin1String("-") || number == QLatin1String("+"))
        return QStringLiteral("0");
    // The plus must go before the leading zero is added: "+.5" becomes ".5" and then "0.5". "-.5"
    // becomes "-0.5".
    if (number.startsWith(QLatin1Char('+')))
        number.remove(0, 1);
    if (number.startsWith(QLatin1Char('.')) || number.startsWith(QLatin1String("-.")))
        number.insert(number.indexOf(QLatin1Char('.')), QLatin1Char('0'));
    return number;
}

// Every typed text in the one form the database keeps.
void composeTexts(FastCatScreen& screen)
{
    for (QString* text : {&screen.pubType, &screen.readFrom, &screen.readTo})
        *text = db::composedText(*text);
    for (QString& text : screen.text)
        text = db::composedText(text);
    for (QString& text : screen.combo)
        text = db::composedText(text);
    for (QString& text : screen.copy)
        text = db::composedText(text);
}

SaveResult saveRecord(const db::Database& db, const QString& brn, FastCatScreen& screen)
{
    if (brn.isEmpty())
        return SaveResult::NothingToSave;
    // Done before the fields are used, so that heading look-ups and barcode comparisons work on
    // the same form of text that is written.
    composeTexts(screen);
    try {
        if (!db::scalar(db, QStringLiteral("SELECT count(*) FROM PUBS WHERE BRN = ?"), {brn}).toInt())
            return SaveResult::NothingToSave;
        step(QStringLiteral("Updating BRN ") + brn);
        Save save(db, brn, screen);
        {
            // The block ends the transaction before any message box opens; a modal box would
            // otherwise hold it open until the user answered.
            db::Transaction tx(db);
            // The CAT rows come first, so that the description, the index and the key values are
            // brought up to date after the fields have changed.
            save.fields();
            step(brn + QStringLiteral(": Updating ISBD.."));
            writeHeader(db, brn, screen);
            step(brn + QStringLiteral(": Updating search indices .."));
            RebuildSearchIndex(db, brn);
            step(brn + QStringLiteral(": Updating Stock details.."));
            step(brn + QStringLiteral(": Updating ARN details.."));
            RefreshCATKeyValues(db, brn);
            SetStatus(brn + QStringLiteral(": Stock .."), StatusRed);
            save.firstCopy();
            tx.commit();
        }
        save.commitScreen();
        save.showMessages();
        step(brn + QStringLiteral(": Loading .."));
        ShowReady();
        return SaveResult::Saved;
    } catch (const db::DbError& e) {
        // By now the transaction has been rolled back and the Save object is gone, and with it the
        // links and messages it had collected.
        dialogs::msgBox(QStringLiteral("There was an error saving BRN ") + brn + QStringLiteral("\r\n") + e.text(),
                        dialogs::Buttons::Ok, dialogs::Icon::Critical);
        return SaveResult::Failed;
    }
}

} // namespace folivar::fastcat
