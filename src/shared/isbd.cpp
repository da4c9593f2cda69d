/*
 * Composes a record's description from its CAT subfields, area by area, and stores it in PUBS with
 * a leading article split off. The rows pass from readIsbdSubfields through BuildISBD to
 * SplitLeadingArticle, and DescriptionWriter ties these steps to its statements. The composing
 * relies on the order the query gives the rows, both for which match comes first and for runs of
 * neighbouring tags. On PostgreSQL a stored procedure is called instead.
 */
#include "isbd.h"

#include "platform/db/procedures.h"
#include "platform/db/sql.h"

#include <QRegularExpression>

#include <optional>
#include <vector>

namespace folivar {

namespace {

using Subfield = IsbdSubfield;

class DescriptionBuilder {
public:
    DescriptionBuilder(const QString& brn, std::vector<Subfield> rows) : brn_(brn), rows_(std::move(rows)) {}

    QString build()
    {
        // Has to come first: it assigns text_, while the areas after it append.
        titleProper();
        appendFirst(u"204", u"a", QStringLiteral(" ["));
        if (first(u"204", u"a"))
            text_ += u']';
        appendFirst(u"200", u"e", QStringLiteral(" : "));
        responsibility();
        edition();
        materialSpecific();
        publication();
        physicalDescription();
        series();
        // A text already ending in a full stop brings its own, so "2nd ed." is followed by " - "
        // and not by ". - ".
        if (const Subfield* isbn = first(u"010", u"a"))
            append(text_.endsWith(u'.') ? QStringLiteral(" - ") : QStringLiteral(". - "), *isbn);
        return text_;
    }

private:
    static bool sameItem(const QString& a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

    const Subfield* first(QStringView tag, QStringView item, QStringView seg = {}) const
    {
        // The first match in row order wins. Tags compare exactly, items without regard to case,
        // and a null seg, the default, accepts any row's seg.
        for (const Subfield& row : rows_)
            if (row.tag == tag && sameItem(row.item, item) && (seg.isNull() || row.seg == seg))
                return &row;
        return nullptr;
    }

    // The separator, then the value (a Null value adds the separator alone).
    void append(const QString& separator, const Subfield& row)
    {
        text_ += separator;
        text_ += row.value.toString();
    }

    bool appendFirst(QStringView tag, QStringView item, const QString& separator)
    {
        const Subfield* row = first(tag, item);
        if (row)
            append(separator, *row);
        // True also for a row with a Null value, so callers move on to their next separator
        // whenever the row exists.
        return row != nullptr;
    }

    void titleProper()
    {
        bool firstTitle = true;
        for (const Subfield& row : rows_) {
            if (row.tag != u"200" || !sameItem(row.item, u"a"))
                continue;
            // Titles A and B give "A = B". A first title that is Null gives "{}", while no title
            // row at all gives the BRN in braces.
            if (firstTitle)
                text_ = row.value.isNull() ? QStringLiteral("{}") : row.value.toString();
            else
                append(QStringLiteral(" = "), row);
            firstTitle = false;
        }
        if (firstTitle)
            text_ = u'{' + brn_ + u'}';
    }

    void responsibility()
    {
        QString separator = QStringLiteral(" / ");
        for (const Subfield& row : rows_) {
            if (row.tag != u"200" || !sameItem(row.item, u"f"))
                continue;
            append(separator, row);
            separator = QStringLiteral(" ; ");
        }
        // Takes the separator the loop left: f rows X and Y with g Z give " / X ; Y ; Z", and g
        // alone gives " / Z".
        appendFirst(u"200", u"g", separator);
    }

    void edition()
    {
        const bool hasEdition = appendFirst(u"205", u"a", QStringLiteral(". - "));
        // Without an "a" the "f" opens the area itself.
        appendFirst(u"205", u"f", hasEdition ? QStringLiteral(" / ") : QStringLiteral(". - "));
    }

    // 206 from subfield "a" on opens the area; every following row of a tag
    // below 209 joins it.
    void materialSpecific()
    {
        auto row = rows_.begin();
        // This comparison goes by character code, unlike first(): an upper-case item sorts before
        // "a" and does not open the area.
        while (row != rows_.end() && !(row->tag == u"206" && row->item >= u"a"))
            ++row;
        if (row == rows_.end())
            return;
        append(QStringLiteral(". - "), *row);
        // Stops at the first tag from "209" on, which ends the area only because the rows are
        // sorted by tag.
        for (++row; row != rows_.end() && row->tag < u"209"; ++row)
            append(QStringLiteral(", "), *row);
    }

    // An area of three subfields, each opening with the separator the one
    // before it left.
    void threePartArea(QStringView tag, const QString& afterFirst, const QString& afterSecond)
    {
        // The separator changes only after a part that exists: for tag 210, P, Q and 1999 give ".
        // - P : Q, 1999", and without Q ". - P : 1999".
        QString separator = QStringLiteral(". - ");
        if (appendFirst(tag, u"a", separator))
            separator = afterFirst;
        if (appendFirst(tag, u"c", separator))
            separator = afterSecond;
        appendFirst(tag, u"d", separator);
    }

    void publication() { threePartArea(u"210", QStringLiteral(" : "), QStringLiteral(", ")); }
    void physicalDescription() { threePartArea(u"215", QStringLiteral(" : "), QStringLiteral(" ; ")); }

    // The series area in parentheses. It is closed whenever it was opened,
    // also when only a first ISSN or a part number was given.
    void series()
    {
        const QString opening = text_.endsWith(u'.') ? QStringLiteral(" - (") : QStringLiteral(". - (");
        QString separator = opening;
        bool opened = false;
        // A non-null `before` replaces the running separator for this part alone, and nullopt as
        // `next` keeps the running one. So a = S, f = T, x of seg 0 = N and v = 5 give ". - (S /
        // T, N; 5)".
        const auto step = [&](const Subfield* row, const QString& before, std::optional<QString> next) {
            if (!row)
                return;
            append(before.isNull() ? separator : before, *row);
            opened = true;
            if (next)
                separator = *next;
        };
        step(first(u"225", u"a"), {}, QStringLiteral(" / "));
        step(first(u"225", u"f"), {}, QStringLiteral(", "));
        step(first(u"225", u"x", u"0"), {}, std::nullopt);
        step(first(u"225", u"v"), QStringLiteral("; "), QStringLiteral(". "));
        step(first(u"225", u"i"), {}, QStringLiteral(", "));
        step(first(u"225", u"x", u"1"), {}, QStringLiteral("; "));
        step(first(u"225", u"h"), {}, std::nullopt);
        if (opened)
            text_ += u')';
    }

    QString brn_;
    std::vector<Subfield> rows_;
    QString text_;
};

} // namespace

const QString& isbdSubfieldsSql()
{
    // Sorting by length(Seg) before Seg puts "2" ahead of "10". The column order is the one
    // readIsbdSubfields reads by position.
    static const QString sql = QStringLiteral("SELECT MARC, Item, Seg, CATValue FROM CAT WHERE BRN = ? AND MARC < '400' "
                                              "ORDER BY MARC, length(Seg), Seg, Item");
    return sql;
}

std::vector<IsbdSubfield> readIsbdSubfields(QSqlQuery& rows)
{
    std::vector<IsbdSubfield> result;
    while (rows.next())
        result.push_back({rows.value(0).toString(), rows.value(1).toString(), rows.value(2).toString(), rows.value(3)});
    return result;
}

QString BuildISBD(const QString& brn, std::vector<IsbdSubfield> subfields)
{
    return DescriptionBuilder(brn, std::move(subfields)).build();
}

QString BuildISBD(const db::Database& db, const QString& brn)
{
    QSqlQuery rows = db::exec(db, isbdSubfieldsSql(), {brn});
    return BuildISBD(brn, readIsbdSubfields(rows));
}

QString leftCharacters(const QString& text, int n)
{
    // Counts a surrogate pair as one character and never cuts it in half, so the result may hold
    // more than n code units.
    qsizetype end = 0;
    for (int i = 0; i < n && end < text.size(); ++i)
        end += (text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate()) ? 2 : 1;
    return text.left(end);
}

StoredDescription SplitLeadingArticle(const QString& built, const QVariant& articles)
{
    // The added blank guarantees that indexOf finds one, even in a one-word text; it stays at the
    // end of the result unless the limit cuts it off.
    const QString text = built + u' ';
    const qsizetype blank = text.indexOf(u' ');
    const QString word = text.left(blank);
    const QStringList list = articles.toString().split(QRegularExpression(QStringLiteral("[ ,]+")), Qt::SkipEmptyParts);
    // The word is upper-cased but the list is not, so only articles listed in capitals match: with
    // "A, THE", "The cat" splits into "cat " and the prefix "The".
    if (!word.isEmpty() && list.contains(word.toUpper()))
        return {leftCharacters(text.mid(blank + 1), 254), word};
    return {leftCharacters(text, 254), QStringLiteral("")};
}

// The statements belong to the writer, so one writer can serve many records.
DescriptionWriter::DescriptionWriter(const db::Database& db)
    : articles_(db, QStringLiteral("SELECT Articles FROM GLOBAL")),
      subfields_(db, isbdSubfieldsSql()),
      update_(db, QStringLiteral("UPDATE PUBS SET ISBD = ?, ISBDPrefix = ? WHERE BRN = ?"))
{
}

void DescriptionWriter::write(const QString& brn)
{
    QSqlQuery& global = articles_.select({});
    // Without a GLOBAL row the articles stay a null QVariant, which yields an empty list, and
    // nothing is split off.
    const QVariant articles = global.next() ? global.value(0) : QVariant();
    global.finish();
    QSqlQuery& rows = subfields_.select({brn});
    std::vector<IsbdSubfield> subfields = readIsbdSubfields(rows);
    // The rows are already copied into the vector, so the query can be released before the update
    // runs.
    rows.finish();
    const StoredDescription stored = SplitLeadingArticle(BuildISBD(brn, std::move(subfields)), articles);
    update_.run({stored.isbd, stored.prefix, brn});
}

void UpdateRecordDescription(const db::Database& db, const QString& brn)
{
    if (db.engine() == db::Engine::PostgreSQL) {
        db::callProcedure(db, QStringLiteral("ISBD"), {brn});
        return;
    }
    DescriptionWriter(db).write(brn);
}

} // namespace folivar
