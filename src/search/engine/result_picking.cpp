/*
 * Decides what confirming a node of the result tree does: the first letter of the node's key gives
 * its kind, and the caller's three flags say whether that kind is returned as the pick or answered
 * with a refusal.
 */
#include "result_picking.h"

namespace folivar::search {

PickOutcome PickNode(const QString& nodeKey, bool acceptRecords, bool acceptAuthorities, bool acceptMembers)
{
    using Action = PickOutcome::Action;
    if (nodeKey.isEmpty())
        return {};
    switch (nodeKey.front().unicode()) {
    case u'B':
    case u'C':
        if (!acceptRecords)
            return {Action::Refuse, {}, QStringLiteral("Select an ARN by double clicking on the Authority"), false};
        // At most 8 characters after the kind letter are kept, so "B12345678x" gives "12345678";
        // the other two kinds keep up to 12.
        return {Action::Pick, nodeKey.mid(1, 8), {}, false};
    case u'A':
        if (!acceptAuthorities)
            return {Action::Refuse, {}, QStringLiteral("Select a BRN by double clicking on the ISBN"), true};
        return {Action::Pick, nodeKey.mid(1, 12), {}, false};
    case u'M':
        if (!acceptMembers)
            return {Action::Refuse, {}, QStringLiteral("Select a member by double clicking on the members' details"), true};
        return {Action::Pick, nodeKey.mid(1, 12), {}, false};
    case u'T':
    case u'I':
        return {};
    default:
        return {Action::Refuse, {}, QStringLiteral(" Select a BRN by clicking the Title") + nodeKey, false};
    }
}

} // namespace folivar::search
