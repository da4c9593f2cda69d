#pragma once

#include "platform/db/database.h"

#include <QString>

#include <functional>
#include <optional>

namespace folivar::authorities {

// An authority by type and number.
struct AuthorityKey {
    QString arnType;
    QString arn;
};

// The first authority after `after` (none: from the start) with a number in
// [from, to], in number and then type order.
std::optional<AuthorityKey> nextAuthorityInRange(const db::Database& db, const QString& from, const QString& to,
                                                 const std::optional<AuthorityKey>& after);

// Walks one authority: every authority of another type sharing its number
// takes the next NextARN value that no authority holds, with its subfields,
// its catalogue links of its type, its relations (as owner and as partner)
// and members' interests; then the walked authority's heading is rebuilt.
// All or nothing; throws DbError.
void walkAuthority(const db::Database& db, const AuthorityKey& kept);

// What the renumbering tool does, without its widgets: the two range boxes,
// the progress box and the running flag, with the run walking one authority
// per step and letting the windows work between steps.
class RenumberRun {
public:
    explicit RenumberRun(const db::Database& db);

    QString startNumber = QStringLiteral("00000000");  // Text1
    QString endNumber = QStringLiteral("99999999");    // Text2
    QString progress;                                   // Text3: type/number last walked
    bool running = false;

    // Called between authorities, with no transaction open; lets "&Cancel"
    // clear the running flag (YieldToWindows unless a test replaces it).
    std::function<void()> betweenSteps;
    // Called when the range has been padded and after each authority walked,
    // so the window shows the boxes.
    std::function<void()> showBoxes;

    // "&O&k": pads the range and walks it until the end ("Completed"), a stop
    // ("Processing stopped", the range's start at the first authority not
    // walked) or a failure (told; the range's start at that authority).
    void run();
    // "&Cancel": true when the window should close (the run was not flagged
    // as running); otherwise it clears the flag.
    bool cancel();

private:
    db::Database db_;
};

} // namespace folivar::authorities
