/*
 * Turns a typed number into a record and a record into screen contents. findRecordNumber yields a
 * padded BRN, readRecord gathers the PUBS row, the CAT fields and one STOCK row into a
 * LoadedRecord, and showRecord copies that into the screen. Reading never touches the screen, so a
 * read that throws or finds no record leaves the old contents in place. The CatFields table
 * decides which box a CAT row fills.
 */
#include "record_loading.h"

#include "platform/db/money.h"
#include "platform/db/sql.h"
#include "shared/text_helpers.h"

#include <QSqlRecord>

namespace folivar::fastcat {

namespace {

// Runs a one-value query and pads the BRN it gives; an invalid result counts as no match, which
// lets the caller try the next kind of number.
std::optional<QString> firstBRN(const db::Database& db, const QString& sql, const QString& value)
{
    const QVariant brn = db::scalar(db, sql, {value});
    if (!brn.isValid())
        return std::nullopt;
    return PadNumber(brn.toString());
}

std::optional<QString> byBRN(const db::Database& db, const QString& typed)
{
    return firstBRN(db, QStringLiteral("SELECT BRN FROM PUBS WHERE BRN = ?"), PadNumber(typed));
}

std::optional<QString> byAccNo(const db::Database& db, const QString& typed)
{
    return firstBRN(db, QStringLiteral("SELECT BRN FROM STOCK WHERE AccNo = ? ORDER BY AccNo"), typed);
}

std::optional<QString> byBarCode(const db::Database& db, const QString& typed)
{
    return firstBRN(db, QStringLiteral("SELECT BRN FROM STOCK WHERE BarCode = ? ORDER BY AccNo"), typed);
}

// Puts one CAT row into the box whose tag, segment and item match; a row that matches no entry is
// dropped. When several rows match the same box, the one read last stays.
void fillField(LoadedRecord& record, const QSqlRecord& row, std::array<QString, 3>& forenames,
               std::array<bool, 3>& hasForename)
{
    const QString tag = row.value(QStringLiteral("MARC")).toString();
    const QString item = row.value(QStringLiteral("Item")).toString().toLower();
    const QString seg = row.value(QStringLiteral("Seg")).toString().remove(QLatin1Char(' '));
    const QString value = TrimNull(row.value(QStringLiteral("CATValue")));
    const QString key = TrimNull(row.value(QStringLiteral("KeyValue")));
    for (const CatField& f : CatFields) {
        if (tag != QLatin1String(f.tag) || seg != QLatin1String(f.seg))
            continue;
        // The forename shares its box with the surname, so it waits in slot f.box - 3 (box 4 uses
        // slot 1) until all rows are read.
        if (f.kind == CatField::Author && item == QLatin1String("b")) {
            forenames[f.box - 3] = value;
            hasForename[f.box - 3] = true;
            return;
        }
        if (item != QLatin1String(f.item))
            continue;
        if (f.kind == CatField::Plain) {
            record.text[f.box] = value;
        } else {
            record.combo[f.box] = value;
            record.link[f.box] = key;
        }
        return;
    }
}

} // namespace

std::optional<QString> findRecordNumber(const db::Database& db, const QString& typed, bool brnFirst)
{
    std::optional<QString> brn = brnFirst ? byBRN(db, typed) : byAccNo(db, typed);
    if (!brn)
        brn = brnFirst ? byAccNo(db, typed) : byBRN(db, typed);
    // The barcode comes last in both orders, so it counts only when the text is neither a BRN nor
    // an accession number.
    if (!brn)
        brn = byBarCode(db, typed);
    return brn;
}

QString plainPrice(const QVariant& stored)
{
    QString text = Money::fromVariant(stored).toString();
    // Relies on the text having a decimal point, which stops the loop: "12.50" becomes "12.5", and
    // "10.00" becomes "10." and then "10".
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

std::optional<LoadedRecord> readRecord(const db::Database& db, const QString& brn)
{
    const auto pubs = db::rows(db, QStringLiteral("SELECT BRN, ISBD, PubType, ReadFrom, ReadTo FROM PUBS WHERE BRN = ?"), {brn});
    if (pubs.empty())
        return std::nullopt;
    LoadedRecord record;
    const QSqlRecord& head = pubs.front();
    record.storedBRN = head.value(0).toString();
    record.isbd = head.value(1).toString();
    record.pubType = head.value(2).toString();
    record.readFrom = head.value(3).toString();
    record.readTo = head.value(4).toString();

    std::array<QString, 3> forenames;
    std::array<bool, 3> hasForename{};
    // The join skips CAT rows whose tag and item have no MARC entry.
    for (const QSqlRecord& row :
         db::rows(db,
                  QStringLiteral("SELECT CAT.MARC, CAT.Item, CAT.Seg, CAT.CATValue, CAT.KeyValue FROM CAT "
                                 "INNER JOIN MARC ON MARC.MARC = CAT.MARC AND MARC.Item = CAT.Item "
                                 "WHERE CAT.BRN = ? ORDER BY CAT.MARC, CAT.Seg, CAT.Item, CAT.ItemLevel"),
                  {brn}))
        fillField(record, row, forenames, hasForename);
    // Joined after the loop so that the result does not depend on row order: "Smith" and "John"
    // give "Smith, John". A forename without a surname gives ", John".
    for (int slot = 0; slot < 3; ++slot)
        if (hasForename[slot])
            record.combo[slot + 3] += QStringLiteral(", ") + forenames[slot];

    const auto copies = db::rows(
        db, QStringLiteral("SELECT AccNo, BarCode, Shelf, Price, Collection FROM STOCK WHERE BRN = ? ORDER BY AccNo"), {brn});
    if (!copies.empty()) {
        const QSqlRecord& c = copies.front();
        record.hasCopy = true;
        record.copy[copybox::AccNo] = c.value(0).toString();
        record.copy[copybox::BarCode] = TrimNull(c.value(1));
        record.copy[copybox::Shelf] = TrimNull(c.value(2));
        record.copy[copybox::Price] = plainPrice(c.value(3));
        record.copy[copybox::Collection] = TrimNull(c.value(4));
    }
    return record;
}

// Replaces the header, the fields and the copy boxes together, so nothing of the previous record
// remains in them. A new accession is enabled only for a record without a copy.
void showRecord(const LoadedRecord& record, FastCatScreen& screen)
{
    screen.isbd = record.isbd;
    screen.pubType = record.pubType;
    screen.readFrom = record.readFrom;
    screen.readTo = record.readTo;
    screen.text = record.text;
    screen.combo = record.combo;
    screen.link = record.link;
    screen.copy = record.copy;
    screen.accessionEnabled = !record.hasCopy;
    ++screen.fills;
}

} // namespace folivar::fastcat
