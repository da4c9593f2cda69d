#pragma once

#include "platform/db/database.h"

#include <QString>

#include <array>

namespace folivar {
class cSearchEngine;
}

namespace folivar::authorities {

// What the merge tool does, without its widgets: the master side (0) and the
// secondary side (1), each with its number, type name and heading box, and
// the pair's type code. Numbers are taken as typed. The window copies its
// boxes into the sides before each call and shows them again after.
class DuplicateMerger {
public:
    enum Side { Master = 0, Secondary = 1 };
    struct Boxes {
        QString number;    // Text1(i)
        QString typeName;  // Text3(i)
        QString heading;   // Text2(i)
    };

    DuplicateMerger(const db::Database& db, cSearchEngine& engine);

    std::array<Boxes, 2> sides;
    QString pairType;  // Text4

    // Enter in a number box: the authority with that number, then the pair
    // checks.
    void lookUp(Side side);
    // A side's Find: the search engine over the authorities, then the pair
    // checks.
    void search(Side side);
    // The bottom Find: the first pair of authorities with the same heading.
    void findDuplicates();
    // Merges the secondary into the master when both are authorities of the
    // pair's type; "Update Completed" and an empty secondary number after.
    void merge();

private:
    void show(Side side, const QString& arnType, const QVariant& heading);
    void checkPair();

    db::Database db_;
    cSearchEngine& engine_;
};

} // namespace folivar::authorities
