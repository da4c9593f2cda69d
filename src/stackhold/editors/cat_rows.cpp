/*
 * Prepares the editor grid and the SQL that fills it. setUpCatGrid names the columns in the order
 * in which selectPart selects them, so the two must change together. Both statements start with
 * selectPart, so the grid gets the same columns whether it has rows or not.
 */
#include "cat_rows.h"

namespace folivar::editors {

namespace {

// The inner join drops a CAT row whose MARC and Item have no match in the MARC table, so such a
// row does not show in the kind with descriptions.
QString selectPart(const EditorKind& kind)
{
    QString sql = QStringLiteral("SELECT CAT.BRN, CAT.MARC, CAT.Item, CAT.Seg, CAT.ItemLevel, CAT.Indicators, "
                                 "CAT.CATValue, CAT.KeyValue");
    if (kind.joinsDescriptions)
        sql += QStringLiteral(", MARC.Description FROM CAT INNER JOIN MARC ON MARC.MARC = CAT.MARC AND MARC.Item = CAT.Item");
    else
        sql += QStringLiteral(" FROM CAT");
    return sql;
}

// The tag pattern as a LIKE value: "?" is one character, and the pattern's
// own "%" and "_" match themselves.
QString likePattern(const QString& tagPattern)
{
    QString like;
    for (const QChar c : tagPattern) {
        if (c == QLatin1Char('?'))
            like += QLatin1Char('_');
        else if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            like += QLatin1Char('\\') + c;
        else
            like += c;
    }
    return like;
}

} // namespace

void setUpCatGrid(EditableGridModel& grid, const EditorKind& kind)
{
    const QString cat = QStringLiteral("CAT");
    QList<EditableGridModel::Column> columns{
        {QStringLiteral("BRN"), QStringLiteral("BRN"), cat},
        {QStringLiteral("MARC"), QStringLiteral("Marc"), cat},
        {QStringLiteral("Item"), QStringLiteral("Item"), cat},
        {QStringLiteral("Seg"), QStringLiteral("Seg"), cat},
        {QStringLiteral("ItemLevel"), QStringLiteral("Lv"), cat},
        {QStringLiteral("Indicators"), QStringLiteral("In"), cat},
        {QStringLiteral("CATValue"), QStringLiteral("Value"), cat},
        {QStringLiteral("KeyValue"), QStringLiteral("ARN"), cat},
    };
    // Description names no table to write to and comes as the ninth column, after KeyValue, as in
    // the joined select.
    if (kind.joinsDescriptions)
        columns.append({QStringLiteral("Description"), QStringLiteral("Description"), QString(), QString(),
                         EditableGridModel::Format::Plain, true});
    grid.setColumns(columns);
    grid.setTables({{cat, {QStringLiteral("BRN"), QStringLiteral("MARC"), QStringLiteral("Seg"), QStringLiteral("Item")}}});
    grid.setStoreRule(EditableGridModel::StoreRule::WhenCellAcceptedUnchecked);
    // Rows can be added only in the kind without the join.
    grid.setAllowAdd(!kind.joinsDescriptions);
}

CatRowsStatement catRowsStatement(const EditorKind& kind, const QString& brn, const QString& tagPattern)
{
    CatRowsStatement statement{selectPart(kind) + QStringLiteral(" WHERE CAT.BRN = ?"), {brn}};
    if (!tagPattern.isEmpty()) {
        statement.sql += QStringLiteral(" AND CAT.MARC LIKE ? ESCAPE '\\'");
        statement.values << likePattern(tagPattern);
    }
    statement.sql += QStringLiteral(" ORDER BY CAT.MARC, CAT.Seg, CAT.Item, CAT.ItemLevel");
    return statement;
}

CatRowsStatement noCatRows(const EditorKind& kind)
{
    return {selectPart(kind) + QStringLiteral(" WHERE 1 = 0"), {}};
}

} // namespace folivar::editors
