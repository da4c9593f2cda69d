#pragma once

#include <QString>

namespace folivar::search {

// What OK does with the selected node of the result tree, by the first letter
// of its key and the kinds of hit the caller accepts.
struct PickOutcome {
    enum class Action {
        Pick,     // the window closes with `key` as the pick
        Refuse,   // `message` is shown; the window stays open
        Nothing,  // nothing happens
    };
    Action action = Action::Nothing;
    QString key;            // the picked key without its kind letter
    QString message;        // the refusal
    bool clearKey = false;  // the refusal empties seKey
};

// `nodeKey` is empty when no node is selected (an empty tree).
PickOutcome PickNode(const QString& nodeKey, bool acceptRecords, bool acceptAuthorities, bool acceptMembers);

} // namespace folivar::search
