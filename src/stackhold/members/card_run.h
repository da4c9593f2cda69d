#pragma once

#include "platform/db/database.h"
#include "stackhold/members/id_card.h"

#include <QStringList>

#include <functional>
#include <memory>

class QPagedPaintDevice;

namespace folivar::members {

// The footer line of every card: the setting "CardFooter" of section
// "Stackhold", with a default of ours.
QString cardFooter();
// The library's part of every card: GLOBAL's name, address and telephone, and
// the footer.
CardLibrary libraryOnCards();
// The card of one member: the MEMBERS row (as memberRow() reads it), the type's
// description from TYPEMEMBERS, and the photograph.
CardMember cardOf(const db::Database& main, const QSqlRecord& member, const QImage& photo);

// A print run: the waiting rows it took (every one, skipped or not) and the
// number of cards printed.
struct CardRun {
    QStringList rows;
    int cards = 0;
};

// Prints a card for each waiting photo row (by MemberNo) whose member exists,
// four to a page; the device is opened at the first card and the job ends
// with the run; onCard sees each member row as its card is printed. Database
// failures reach the caller as db::DbError; a device that cannot be drawn on,
// as std::runtime_error.
CardRun printWaitingCards(const db::Database& main, const db::Database& photos, const CardLibrary& library,
                          const std::function<std::unique_ptr<QPagedPaintDevice>()>& openDevice,
                          const std::function<void(const QSqlRecord&)>& onCard = {});

} // namespace folivar::members
