/*
 * Turns catalogue records into exchange records in two stages. readCatalogueRecords() gathers the
 * rows of a whole block from three tables into one structure per record, keyed by the number in
 * capitals. ExportBRN() then takes one such structure, lets exchangeRecord() sort, group and
 * translate its rows and add the holdings, and has the result written as bytes. The second stage
 * does not touch the database, and it sorts the catalogue rows itself because they are read in no
 * set order.
 */
#include "export_brn.h"

#include "byte_order.h"

#include "stackhold/tools/iso2709/iso2709_writer.h"
#include "platform/db/sql.h"
#include "shared/text_helpers.h"

#include <QSet>
#include <QSqlRecord>

#include <algorithm>

namespace folivar::tools {

namespace {

using iso2709::Field;
using iso2709::Subfield;

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A 204 row counts as 200 h of its occurrence unless the record has a 200 h
// there already.
QList<CatalogueRow> withMaterialDesignation(const QList<CatalogueRow>& rows)
{
    // Gathered in a pass of its own, since an occurrence's 200 h may come after its 204 in the
    // list.
    QSet<QString> titleParts;
    for (const CatalogueRow& row : rows) {
        if (row.marc == QLatin1String("200") && sameText(row.item, QStringLiteral("h")))
            titleParts.insert(row.seg);
    }
    QList<CatalogueRow> out = rows;
    for (CatalogueRow& row : out) {
        if (row.marc == QLatin1String("204") && !titleParts.contains(row.seg)) {
            row.marc = QStringLiteral("200");
            row.item = QStringLiteral("h");
        }
    }
    return out;
}

// The first indicator tells whether the title has a 200 f; without one the answer is "00". The
// second is the prefix length plus one: a prefix of three characters gives "14", one of eight
// gives "19", and an empty one or one of nine or more gives "10".
QString titleIndicators(const CatalogueRecord& record)
{
    const bool hasResponsibility = std::any_of(record.rows.cbegin(), record.rows.cend(), [](const CatalogueRow& row) {
        return row.marc == QLatin1String("200") && sameText(row.item, QStringLiteral("f"));
    });
    if (!hasResponsibility)
        return QStringLiteral("00");
    // A count that would take two digits cannot stand in one indicator.
    const qsizetype skip = TrimNull(record.isbdPrefix).size() + 1;
    if (skip == 1 || skip > 9)
        return QStringLiteral("10");
    return QStringLiteral("1") + QString::number(skip);
}

QString indicatorsOf(const QString& tag, const CatalogueRecord& record)
{
    // Keyed by the tag before translation; a tag not listed gets two blanks.
    static const QHash<QString, QString> fixed{
        {QStringLiteral("225"), QStringLiteral(" 0")}, {QStringLiteral("595"), QStringLiteral("1 ")},
        {QStringLiteral("600"), QStringLiteral("00")}, {QStringLiteral("606"), QStringLiteral("00")},
        {QStringLiteral("700"), QStringLiteral("1 ")}, {QStringLiteral("702"), QStringLiteral("1 ")},
        {QStringLiteral("710"), QStringLiteral("2 ")}, {QStringLiteral("676"), QStringLiteral("90")},
    };
    if (tag == QLatin1String("200"))
        return titleIndicators(record);
    return fixed.value(tag, QStringLiteral("  "));
}

// A price as its plain number: no grouping, no trailing zeros.
QString priceText(const QVariant& price)
{
    if (price.isNull())
        return QString();
    bool ok = false;
    const double value = price.toDouble(&ok);
    // Fifteen digits hide binary rounding, so 12.50 comes out as "12.5"; a value that is no number
    // is passed on as its text.
    return ok ? QString::number(value, 'g', 15) : TrimNull(price);
}

QList<Field> holdings(const CatalogueRecord& record)
{
    QList<Field> fields;
    if (record.copies.isEmpty())
        return fields;
    // The copies are read in accession order, so this is the one with the lowest number.
    const CopyRow& first = record.copies.first();
    fields.append({QStringLiteral("940"), QStringLiteral("  "),
                   {{u'a', TrimNull(first.shelf)}, {u'l', QStringLiteral("t")}, {u'm', TrimNull(record.pubType)}}});
    for (qsizetype i = 0; i < record.copies.size(); ++i) {
        const CopyRow& copy = record.copies[i];
        fields.append({QStringLiteral("945"), QStringLiteral("  "),
                       {{u'a', TrimNull(copy.shelf)},
                        {u'c', TrimNull(copy.volume)},
                        {u'i', TrimNull(copy.barCode)},
                        {u'l', QStringLiteral("tt")},
                        {u'p', priceText(copy.price)},
                        {u's', QStringLiteral("-")},
                        {u't', QStringLiteral("0")},
                        {u'y', TrimNull(copy.accNo)},
                        {u'g', QString::number(i)}}});
    }
    return fields;
}

} // namespace

iso2709::Record exchangeRecord(const CatalogueRecord& record, const MarcCodeMap& codes, const Pause& pause)
{
    // Converted before the sort, so that a former 204 row lands among the 200 rows of its
    // occurrence.
    QList<CatalogueRow> rows = withMaterialDesignation(record.rows);
    // All four keys compare as text, so occurrence "10" comes before "2". Rows equal in all four
    // keep the order in which they were read.
    std::stable_sort(rows.begin(), rows.end(), [](const CatalogueRow& a, const CatalogueRow& b) {
        if (a.marc != b.marc)
            return a.marc < b.marc;
        if (a.seg != b.seg)
            return a.seg < b.seg;
        if (a.item != b.item)
            return a.item < b.item;
        return a.itemLevel < b.itemLevel;
    });

    iso2709::Record out;
    // The inner loop does the counting: row i always matches its own tag and occurrence, so each
    // turn takes at least one row. The grouping relies on the sort having put equal pairs side by
    // side.
    for (qsizetype i = 0; i < rows.size();) {
        const QString tag = rows[i].marc;
        const QString seg = rows[i].seg;
        Field field{QStringLiteral("500"), indicatorsOf(tag, record), {}};
        for (; i < rows.size() && rows[i].marc == tag && rows[i].seg == seg; ++i) {
            if (pause)
                pause();
            const CatalogueRow& row = rows[i];
            const QString value = TrimNull(row.value);
            if (const auto mapped = codes.toMarc21(row.marc, row.item)) {
                field.subfields.append({mapped->code.at(0), value});
                field.tag = mapped->tag;
            } else {
                // An unmapped row with tag 999, code z and value X becomes the text "999z:X",
                // which keeps its origin readable.
                field.subfields.append({u'a', row.marc + row.item + QLatin1Char(':') + value});
                field.tag = QStringLiteral("500");
            }
        }
        out.append(field);
    }
    out.append(holdings(record));
    return out;
}

namespace {

// The condition that picks a block's rows by their record's number, and its
// values. The server reads the span from the block's lowest number to its
// highest (in the key's own order): one index descent a statement rather than
// one a number. Rows of records outside the block that fall in that span are
// left out as they are read.
QString blockRows(const db::Database& db, const QStringList& brns, QVariantList& values)
{
    const QString marks = QStringList(brns.size(), QStringLiteral("?")).join(u',');
    for (const QString& brn : brns)
        values.append(brn);
    // The other engine gets an exact list, with each number bound once.
    if (db.engine() != db::Engine::PostgreSQL)
        return QStringLiteral("BRN IN (%1)").arg(marks);
    // The marks appear twice in the condition, for min and for max, so the values are doubled to
    // match: A, B becomes A, B, A, B.
    values.append(values);
    return QStringLiteral("BRN BETWEEN (SELECT min(b) FROM unnest(ARRAY[%1]::citext[]) AS block(b)) "
                          "AND (SELECT max(b) FROM unnest(ARRAY[%1]::citext[]) AS block(b))")
        .arg(marks);
}

} // namespace

QHash<QString, CatalogueRecord> readCatalogueRecords(const db::Database& db, const QStringList& brns)
{
    QHash<QString, CatalogueRecord> records;
    if (brns.isEmpty())
        return records;
    QSet<QString> inBlock;
    // Hash look-ups heed letter case while the citext comparison does not, so both sides are put
    // in capitals; otherwise a row the server matched could be dropped here.
    for (const QString& brn : brns)
        inBlock.insert(brn.toUpper());
    QVariantList values;
    const QString rowsOfBlock = blockRows(db, brns, values);
    // The record a row belongs to, when it is one of the block's.
    const auto recordOf = [&](const QSqlRecord& row) -> CatalogueRecord* {
        // The first row from any of the three tables creates the entry. A later insertion may move
        // the hash's entries, so the pointer is used at once and not kept.
        const QString key = row.value(0).toString().toUpper();
        return inBlock.contains(key) ? &records[key] : nullptr;
    };
    // Each of the three statements holds the condition exactly once, which lets them share one
    // list of values.
    for (const QSqlRecord& row :
         db::keptRows(db, QStringLiteral("SELECT BRN, ISBDPrefix, PubType FROM PUBS WHERE %1").arg(rowsOfBlock), values)) {
        if (CatalogueRecord* record = recordOf(row)) {
            record->isbdPrefix = row.value(1);
            record->pubType = row.value(2);
        }
    }
    for (const QSqlRecord& row : db::keptRows(
             db, QStringLiteral("SELECT BRN, MARC, Item, Seg, ItemLevel, CATValue FROM CAT WHERE %1").arg(rowsOfBlock), values)) {
        if (CatalogueRecord* record = recordOf(row))
            record->rows.append({row.value(1).toString(), row.value(2).toString(), row.value(3).toString(),
                                 row.value(4).toString(), row.value(5)});
    }
    // The order runs across the whole block, and appending row by row keeps it within each record.
    // The 940 field and the running numbers in the 945 fields depend on it.
    const QString copies = QStringLiteral("SELECT BRN, Shelf, Volume, BarCode, Price, AccNo FROM STOCK WHERE %1 ORDER BY ")
                               .arg(rowsOfBlock)
        + byteOrder(db, QStringLiteral("AccNo"));
    for (const QSqlRecord& row : db::keptRows(db, copies, values)) {
        if (CatalogueRecord* record = recordOf(row))
            record->copies.append({row.value(1), row.value(2), row.value(3), row.value(4), row.value(5)});
    }
    return records;
}

std::optional<QByteArray> ExportBRN(const CatalogueRecord& record, const MarcCodeMap& codes, const Pause& pause)
{
    return iso2709::writeRecord(exchangeRecord(record, codes, pause));
}

} // namespace folivar::tools
