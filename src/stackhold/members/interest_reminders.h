#pragma once

#include "interest_note.h"

#include "platform/db/database.h"
#include "platform/mail/smtp_session.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace folivar {
class SettingsStore;
}

namespace folivar::members {

// The section "Mail" of the settings store: the SMTP server, its port, the
// log-on name (empty: none), the sender's address (empty: the library's
// GLOBAL.email) and a CA file for the server's certificate (empty: the
// system's store). No password is ever read from or written to the store.
// The store is read again first, so a run sees the settings as they are now.
struct MailSettings {
    mail::ServerSettings server;
    QString sender;
};
MailSettings readMailSettings(SettingsStore& store);

// A title is new for a range when its record was catalogued after the start
// date began and before the end date ended.
// The members (by number) with at least one new title under their headings;
// only `memberNo` when it is not empty.
QStringList membersToRemind(const db::Database& db, const QDate& start, const QDate& end, const QString& memberNo);
// One member's new titles, by heading and then title; a title linked to a
// heading through two subfields comes twice. A title without ISBD text
// comes with an empty title.
QList<ReminderRow> reminderRows(const db::Database& db, const QString& memberNo, const QDate& start, const QDate& end);

// What one run needs besides the database.
struct ReminderRun {
    QDate start;
    QDate end;
    QString memberNo;     // empty: every member with new titles
    QString libraryName;  // GLOBAL.CompanyName
    QString libraryEmail; // GLOBAL.email, the sender when the settings name none
    MailSettings mail;
};

// Sends one reminder per member of membersToRemind over one SMTP session.
// A member list that cannot be read throws DbError before anything is sent.
// Any later failure ends the run and comes back as the text to show (mails
// sent before it stay sent); nullopt when the run ended normally or the
// password box was cancelled. With no member to remind the server is not
// contacted. The password is asked only when the settings name a user.
std::optional<QString> sendInterestReminders(const db::Database& db, const ReminderRun& run);

} // namespace folivar::members
