/*
 * Turns the MARC area table into a flat list of tree nodes, each naming its parent by key, and
 * makes the matching node for a loaded record. A parent stands before its children in the list, so
 * it can be added to a tree from front to back.
 */
#include "classic_tree.h"

#include <QSet>

namespace folivar::editors {

namespace {

// A fixed-width text of the area table shows its unset characters as blanks.
QString shown(const QString& text)
{
    QString result = text;
    result.replace(QChar(0), QLatin1Char(' '));
    return result;
}

} // namespace

QList<TreeNode> classicTreeNodes(const QList<MarcAreaEntry>& areas)
{
    const QString areasRoot = QString::fromLatin1(AreasRootKey);
    QList<TreeNode> nodes{{QString::fromLatin1(LoadedRootKey), QStringLiteral("Loaded BRNS"), {}, 3, 3},
                          {areasRoot, QStringLiteral("MARC Areas"), {}, 4, 4}};
    QSet<QString> keys{nodes[0].key, areasRoot};
    const auto add = [&](const TreeNode& node) {
        if (keys.contains(node.key))
            return;
        keys.insert(node.key);
        nodes << node;
    };
    for (const MarcAreaEntry& entry : areas) {
        // Area "2" with tag "245" gives the keys A2 and M245; the prefix letters keep an area and
        // a tag of the same code apart.
        const QString areaKey = QLatin1Char('A') + shown(entry.Area);
        add({areaKey, shown(entry.Area) + QLatin1Char(' ') + shown(entry.Description), areasRoot, 4, 5});
        add({QLatin1Char('M') + shown(entry.MARC), shown(entry.MARC) + QLatin1Char(' ') + shown(entry.Description),
             areaKey, 4, 5});
    }
    return nodes;
}

TreeNode loadedRecordNode(const QString& brn)
{
    return {QLatin1Char('B') + brn, QStringLiteral("BRN ") + brn, QString::fromLatin1(LoadedRootKey), 1, 2};
}

} // namespace folivar::editors
