/*
 * Finds the members who follow a heading under which new titles were catalogued, and mails each of
 * them a list of those titles. The member list and each member's rows come from the same join and
 * date range, so both use one rule for what is new. sendInterestReminders reads the list, settles
 * the sender and password, then sends the messages one after another over a single session. The
 * first failure stops the run and is returned as text.
 */
#include "interest_reminders.h"

#include "platform/db/db_error.h"
#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mail/mail_message.h"
#include "platform/settings/settings_store.h"
#include "platform/clock/clock.h"

#include <QDateTime>

namespace folivar::members {

namespace {

const QString Section = QStringLiteral("Mail");

// The members' headings joined with the titles linked to them.
const QString LinkedTitles = QStringLiteral(
    "FROM (((INTERESTS INNER JOIN MEMBERS ON INTERESTS.MemberNo = MEMBERS.MemberNo) "
    "INNER JOIN AUTHORITIES ON INTERESTS.ARN = AUTHORITIES.ARN AND INTERESTS.ARNType = AUTHORITIES.ARNType) "
    "INNER JOIN CAT ON CAT.KeyValue = AUTHORITIES.ARN) "
    "INNER JOIN PUBS ON PUBS.BRN = CAT.BRN "
    "WHERE PUBS.CatDate > ? AND PUBS.CatDate <= ?");

// Gives the two values for the date placeholders of LinkedTitles, in their order, so further
// values must be appended after them. For 1 to 31 March they are 1 March 00:00 and 1 April 00:00,
// which takes in the whole of 31 March.
QVariantList range(const QDate& start, const QDate& end)
{
    return {QDateTime(start, QTime(0, 0)), QDateTime(end.addDays(1), QTime(0, 0))};
}

// What a member's row lacks for a reminder, or an empty text.
QString missingFor(const QSqlRecord& member)
{
    // The fields are tested in turn and the first gap is the one named. A null field reads as
    // empty text, so null and empty count alike.
    if (member.value(QStringLiteral("FirstNames")).toString().isEmpty())
        return QStringLiteral("no first names");
    if (member.value(QStringLiteral("Surname")).toString().isEmpty())
        return QStringLiteral("no surname");
    if (member.value(QStringLiteral("eMail")).toString().isEmpty())
        return QStringLiteral("no e-mail address");
    return {};
}

QString notSent(const QString& memberNo, const QString& why)
{
    return QStringLiteral("The interest reminder to member %1 could not be sent: %2. "
                          "The members after it were not sent theirs.")
        .arg(memberNo, why);
}

// What is wrong with the sender's address, and where it is set; empty when
// it is one plain address.
QString senderFault(const QString& address)
{
    const QString where = QStringLiteral(" Set it as the library's e-mail address in Global Parameters, "
                                         "or as Sender in the Mail section of the settings.");
    if (address.isEmpty())
        return QStringLiteral("The reminders have no sender's address.") + where;
    if (!mail::isPlainAddress(address))
        return QStringLiteral("The sender's address \"%1\" is not a valid e-mail address.").arg(address) + where;
    return {};
}

} // namespace

MailSettings readMailSettings(SettingsStore& store)
{
    // The password is left unset here; sendInterestReminders asks for it when a user is named and
    // puts it in its own copy of the server settings.
    store.reread();
    MailSettings settings;
    settings.server.host = store.value(Section, QStringLiteral("Server"), QStringLiteral("localhost"));
    settings.server.port = store.value(Section, QStringLiteral("Port"), QStringLiteral("25")).toInt();
    settings.server.user = store.value(Section, QStringLiteral("User"), QString());
    settings.server.caFile = store.value(Section, QStringLiteral("Certificates"), QString());
    settings.sender = store.value(Section, QStringLiteral("Sender"), QString());
    return settings;
}

// The join yields a row per member, heading and title; GROUP BY reduces these to one row per
// member, so nobody is mailed twice in a run. The optional condition continues the WHERE clause of
// LinkedTitles, and its value follows the two dates.
QStringList membersToRemind(const db::Database& db, const QDate& start, const QDate& end, const QString& memberNo)
{
    QString sql = QStringLiteral("SELECT INTERESTS.MemberNo ") + LinkedTitles;
    QVariantList values = range(start, end);
    if (!memberNo.isEmpty()) {
        sql += QStringLiteral(" AND INTERESTS.MemberNo = ?");
        values << memberNo;
    }
    sql += QStringLiteral(" GROUP BY INTERESTS.MemberNo ORDER BY INTERESTS.MemberNo");
    QStringList members;
    for (const QSqlRecord& row : db::rows(db, sql, values))
        members << row.value(0).toString();
    return members;
}

// Sorting by heading keeps the rows of one heading together. interestNote introduces each run of
// rows with its heading, so another order would print the same heading several times.
QList<ReminderRow> reminderRows(const db::Database& db, const QString& memberNo, const QDate& start, const QDate& end)
{
    const QString sql = QStringLiteral("SELECT AUTHORITIES.ARNValue, PUBS.ISBD ") + LinkedTitles
                        + QStringLiteral(" AND INTERESTS.MemberNo = ? ORDER BY AUTHORITIES.ARNValue, PUBS.ISBD");
    QList<ReminderRow> rows;
    for (const QSqlRecord& row : db::rows(db, sql, range(start, end) << memberNo))
        rows.append({row.value(0).toString(), row.value(1).toString()});
    return rows;
}

std::optional<QString> sendInterestReminders(const db::Database& db, const ReminderRun& run)
{
    // Stands outside the try block, so a DbError here leaves as an exception and not as returned
    // text.
    const QStringList members = membersToRemind(db, run.start, run.end, run.memberNo);
    if (members.isEmpty())
        return std::nullopt;
    const mail::Mailbox from{run.libraryName,
                             run.mail.sender.isEmpty() ? run.libraryEmail.trimmed() : run.mail.sender};
    // Checked before the password box opens and before the server is contacted.
    if (const QString fault = senderFault(from.address); !fault.isEmpty())
        return fault;

    mail::ServerSettings server = run.mail.server;
    if (!server.user.isEmpty()) {
        const std::optional<QString> password = dialogs::askPassword(
            QStringLiteral("Password of %1 on the mail server %2").arg(server.user, server.host));
        // Cancelling gives the same empty result as a finished run, so the caller has nothing to
        // show.
        if (!password)
            return std::nullopt;
        server.password = *password;
    }
    try {
        // The settings, password included, are moved into the session; the local copy must not be
        // read after this.
        mail::SmtpSession session(std::move(server));
        session.signOn();
        // A member's data is checked in full before the mail is built. With members 1, 2 and 3,
        // and no surname for 2, member 1 has been mailed, the run returns, and 3 gets nothing.
        for (const QString& memberNo : members) {
            const QList<ReminderRow> rows = reminderRows(db, memberNo, run.start, run.end);
            const auto found = db::rows(db, QStringLiteral("SELECT FirstNames, Surname, eMail FROM MEMBERS WHERE MemberNo = ?"),
                                        {memberNo});
            if (found.empty())
                return notSent(memberNo, QStringLiteral("the member's record was not found"));
            const QString missing = missingFor(found.front());
            if (!missing.isEmpty())
                return notSent(memberNo, QStringLiteral("the member's record has ") + missing);
            for (const ReminderRow& row : rows)
                if (row.title.isEmpty())
                    return notSent(memberNo, QStringLiteral("a title under \"%1\" has no ISBD text").arg(row.heading));
            // The name is the same for the whole run, so this can stop it only at the first
            // member, before a mail has gone out.
            if (run.libraryName.isEmpty())
                return notSent(memberNo, QStringLiteral("the library has no name in the global parameters"));
            const QSqlRecord& member = found.front();
            mail::Message message;
            message.from = from;
            message.to = {member.value(QStringLiteral("FirstNames")).toString() + QLatin1Char(' ')
                              + member.value(QStringLiteral("Surname")).toString(),
                          member.value(QStringLiteral("eMail")).toString().trimmed()};
            message.subject = QStringLiteral("FOLIVAR LIBRARY SYSTEM: Interest Reminder");
            message.body = interestNote(run.libraryName, run.start, run.end, rows);
            message.date = clock().now();
            session.send(message);
        }
        session.signOff();
    } catch (const mail::MailError& e) {
        return e.text();
    } catch (const db::DbError& e) {
        return e.text();
    }
    return std::nullopt;
}

} // namespace folivar::members
