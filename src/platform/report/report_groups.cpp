/*
 * Turns rows that come already sorted into a tree of [first, last) ranges, one tree level per
 * group definition. Each range is cut recursively into runs of equal keys. Once a level's children
 * are complete they may be reordered by an aggregate and cut to the leading few. The rows
 * themselves stay in place; the tree holds indexes into them.
 */
#include "report_groups.h"

#include "report_values.h"

#include <algorithm>

namespace folivar::report {

namespace {

QVariant keyOf(const QVariant& value, const GroupDef& g, FieldType type)
{
    if (type != FieldType::Text)
        return value;
    const QString text = value.toString().trimmed().toUpper();
    if (g.byInitial)
        return text.left(1);
    return text;
}

void split(const ReportTemplate& t, const std::vector<ReportRow>& rows, GroupNode& node, int level)
{
    if (level >= t.groups.size())
        return;
    const GroupDef& g = t.groups[level];
    const FieldType type = t.fields[g.field].type;
    int start = node.first;
    while (start < node.last) {
        const QVariant key = keyOf(rows[start][g.field], g, type);
        // Compares neighbouring rows only, so equal keys must lie together: keys A, A, B, A give
        // [0,2), [2,3) and [3,4).
        int end = start + 1;
        while (end < node.last && keyOf(rows[end][g.field], g, type) == key)
            ++end;
        GroupNode child{start, end, {}};
        split(t, rows, child, level + 1);
        node.children.push_back(std::move(child));
        start = end;
    }
    if (g.rank != Aggregate::None) {
        const FieldType rankType = g.rankField >= 0 ? t.fields[g.rankField].type : FieldType::Number;
        std::vector<std::pair<double, GroupNode>> ranked;
        for (GroupNode& child : node.children)
            ranked.emplace_back(numberOf(aggregateOf(rows, child.first, child.last, g.rank, g.rankField, rankType)),
                                std::move(child));
        // Stable, so groups with equal aggregates keep their row order.
        std::stable_sort(ranked.begin(), ranked.end(), [&g](const auto& a, const auto& b) {
            return g.rankDescending ? a.first > b.first : a.first < b.first;
        });
        node.children.clear();
        for (auto& [value, child] : ranked)
            node.children.push_back(std::move(child));
    }
    // Cut after ranking. Rows of dropped groups stay inside the parent's range and still count in
    // its aggregates.
    if (g.top > 0 && int(node.children.size()) > g.top)
        node.children.resize(g.top);
}

} // namespace

GroupNode groupRows(const ReportTemplate& t, const std::vector<ReportRow>& rows)
{
    GroupNode root{0, int(rows.size()), {}};
    split(t, rows, root, 0);
    return root;
}

} // namespace folivar::report
