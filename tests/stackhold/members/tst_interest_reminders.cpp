/*
 * Runs the interest reminders against a test database and a local SMTP sink. SetUp stores
 * headings, titles, members and their interests; a test then typically builds a ReminderRun with
 * run(), passes it to sendInterestReminders and looks at both sides of the result. One side is the
 * returned optional, empty on success and holding the message on failure; the other is the list of
 * mails the sink took. The scripted responder takes the place of the dialog boxes, which also
 * shows whether a password was asked for.
 */
#include "platform/clock/clock.h"
#include "platform/db/sql.h"
#include "platform/dialogs/scripted_responder.h"
#include "platform/settings/settings_store.h"
#include "stackhold/members/interest_reminders.h"
#include "support/test_database.h"

#include "smtp_sink.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QNetworkInterface>

using namespace folivar;
using namespace folivar::members;
using folivar::test::SmtpSink;
using folivar::test::TestDatabase;

namespace {

// The range is given in days without a time. Cara's title is catalogued on 29 February at 15:00
// and must count, so the end has to cover that whole day and not stop at its midnight.
const QDate Start(2024, 1, 31);
const QDate End(2024, 2, 29);
const QString Subject = QStringLiteral("FOLIVAR LIBRARY SYSTEM: Interest Reminder");

// Three members with headings and titles: Anna (rivers, a person), Ben
// (a heading that starts with a dot), Cara (cookery, catalogued on the last
// day of the range). One old river title lies before the range.
class InterestReminders : public ::testing::TestWithParam<db::Engine> {
protected:
    // Must stay above db, which is a reference taken from it: members are initialised in the order
    // of their declaration.
    TestDatabase fixture{GetParam()};
    const db::Database& db = fixture.db();
    FixedClock clock{QDateTime(QDate(2024, 3, 1), QTime(9, 0))};
    dialogs::ScriptedResponder boxes;

    void SetUp() override
    {
        // The clock is handed over by address, so TearDown has to take it back before this object,
        // and the clock in it, is destroyed.
        setClock(&clock);
        const auto heading = [&](const char* type, const char* arn, const char* value) {
            db::execute(db, QStringLiteral("INSERT INTO AUTHORITIES (ARNType, ARN, ARNValue) VALUES (?, ?, ?)"),
                        {QString::fromLatin1(type), QString::fromLatin1(arn), QString::fromLatin1(value)});
        };
        heading("SUBJ", "00000102", "Rivers");
        heading("PERS", "00000100", "Smith, John");
        heading("SUBJ", "00000103", "Cookery");
        // SMTP ends a message at a line holding a single dot, and so has the sender double a dot
        // that starts a line and the receiver take one off. This heading puts such a line into
        // Ben's note.
        heading("SUBJ", "00000104", ".NET");
        // Stores a title and one CAT row for each of its headings. The item letter counts up from
        // a, so the first title below gets item a for 00000102 and item b for 00000100.
        const auto title = [&](const char* brn, const char* isbd, const QDateTime& catalogued,
                               const QList<const char*>& arns) {
            db::execute(db, QStringLiteral("INSERT INTO PUBS (BRN, ISBD, CatDate) VALUES (?, ?, ?)"),
                        {QString::fromLatin1(brn), QString::fromLatin1(isbd), catalogued});
            int item = 0;
            for (const char* arn : arns)
                db::execute(db, QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, CATValue, KeyValue) "
                                               "VALUES (?, '606', ?, '0', 'x', ?)"),
                            {QString::fromLatin1(brn), QString(QChar(u'a' + item++)), QString::fromLatin1(arn)});
        };
        // Linked to both of Anna's headings, so it has to appear twice in her rows, once under
        // each.
        title("00000001", "The silent river", QDateTime(QDate(2024, 2, 10), QTime(10, 0)), {"00000102", "00000100"});
        title("00000002", "A river of salt", QDateTime(QDate(2024, 2, 1), QTime(8, 0)), {"00000102"});
        title("00000003", "Cookery for all", QDateTime(QDate(2024, 2, 29), QTime(15, 0)), {"00000103"});
        title("00000004", "Old river", QDateTime(QDate(2023, 12, 1), QTime(9, 0)), {"00000102"});
        title("00000005", "Learning .NET", QDateTime(QDate(2024, 2, 5), QTime(9, 0)), {"00000104"});
        member("M1", "Anna", "Smith", "anna@example.org");
        member("M2", "Ben", "Jones", "ben@example.org");
        member("M3", "Cara", "Dube", "cara@example.org");
        interest("M1", "SUBJ", "00000102");
        interest("M1", "PERS", "00000100");
        interest("M2", "SUBJ", "00000104");
        interest("M3", "SUBJ", "00000103");
    }
    void TearDown() override { setClock(nullptr); }

    void member(const char* no, const QVariant& first, const QVariant& surname, const QVariant& email)
    {
        db::execute(db, QStringLiteral("INSERT INTO MEMBERS (MemberNo, FirstNames, Surname, eMail) VALUES (?, ?, ?, ?)"),
                    {QString::fromLatin1(no), first, surname, email});
    }
    void interest(const char* no, const char* type, const char* arn)
    {
        db::execute(db, QStringLiteral("INSERT INTO INTERESTS (MemberNo, ARNType, ARN) VALUES (?, ?, ?)"),
                    {QString::fromLatin1(no), QString::fromLatin1(type), QString::fromLatin1(arn)});
    }
    // Builds a run over the fixed range; an empty member number means every member with something
    // due. No sender is set in the mail part, so the library's address becomes the sender.
    ReminderRun run(int port, const QString& memberNo = {}) const
    {
        ReminderRun r;
        r.start = Start;
        r.end = End;
        r.memberNo = memberNo;
        r.libraryName = QStringLiteral("Riverside Library");
        r.libraryEmail = QStringLiteral("desk@riverside.example");
        // The loopback address matters: the sink offers no STARTTLS unless it is given a
        // certificate, and a plain connection is accepted here but refused for a server at another
        // address.
        r.mail.server.host = QStringLiteral("127.0.0.1");
        r.mail.server.port = port;
        return r;
    }
    // Puts the recipients of all mails into one list, in the order of sending. A mail with a
    // second recipient makes the list longer, so comparing it also shows an address too many.
    QStringList recipients(const QList<test::SunkMail>& mails) const
    {
        QStringList to;
        for (const auto& mail : mails)
            to << mail.to;
        return to;
    }
};

TEST_P(InterestReminders, EachMemberGetsOneMessageWithTheirOwnTitles)
{
    // The empty last argument sets no limit to one member.
    EXPECT_EQ(membersToRemind(db, Start, End, {}), (QStringList{"M1", "M2", "M3"}));
    const QList<ReminderRow> anna = reminderRows(db, QStringLiteral("M1"), Start, End);
    // Rows are ordered by heading and then by title: A river of salt comes before The silent river
    // although its BRN is the higher one.
    const QList<ReminderRow> expected{{"Rivers", "A river of salt"},
                                      {"Rivers", "The silent river"},
                                      {"Smith, John", "The silent river"}};
    // The sizes must agree before the loop, which reads both lists with the same index.
    ASSERT_EQ(anna.size(), expected.size());
    for (int i = 0; i < anna.size(); ++i)
        EXPECT_EQ(std::pair(anna[i].heading, anna[i].title), std::pair(expected[i].heading, expected[i].title));

    SmtpSink sink;
    EXPECT_EQ(sendInterestReminders(db, run(sink.port())), std::nullopt);
    EXPECT_TRUE(boxes.asked().isEmpty());

    const auto mails = sink.messages();
    // Stops the test here if a mail is missing, as the lines below reach for mails 0 to 2
    // directly.
    ASSERT_EQ(mails.size(), 3);
    EXPECT_EQ(recipients(mails), (QStringList{"anna@example.org", "ben@example.org", "cara@example.org"}));
    EXPECT_EQ(mails[0].from, QStringLiteral("desk@riverside.example"));
    EXPECT_EQ(mails[0].header("To"), QByteArray("Anna Smith <anna@example.org>"));
    EXPECT_EQ(mails[0].header("Subject"), Subject.toLatin1());
    EXPECT_FALSE(mails[0].header("Date").isEmpty());
    EXPECT_FALSE(mails[0].header("Message-ID").isEmpty());
    // The body is compared with the note made from the rows checked above, so selection, layout
    // and transport are each held to the same text.
    EXPECT_EQ(mails[0].body(), interestNote(QStringLiteral("Riverside Library"), Start, End, anna));
    EXPECT_FALSE(mails[0].body().contains(QStringLiteral("Cookery")));
    // A line of the note that starts with a dot arrives as it was written.
    EXPECT_TRUE(mails[1].body().contains(QStringLiteral("\r\n.NET:\r\n----\r\n   Learning .NET")));
    EXPECT_FALSE(mails[1].body().contains(QStringLiteral("river")));
    // Cara's only title came on the last day of the range.
    EXPECT_TRUE(mails[2].body().endsWith(QStringLiteral("\r\n   Cookery for all")));
}

TEST_P(InterestReminders, TheMemberBoxAndTheRangeNarrowTheRun)
{
    SmtpSink sink;
    EXPECT_EQ(sendInterestReminders(db, run(sink.port(), QStringLiteral("M3"))), std::nullopt);
    EXPECT_EQ(recipients(sink.messages()), QStringList{"cara@example.org"});

    // Nothing was catalogued in January 2025, so no member is due a mail and the run ends as a
    // success.
    ReminderRun empty = run(sink.port());
    empty.start = QDate(2025, 1, 1);
    empty.end = QDate(2025, 1, 31);
    empty.mail.server.user = QStringLiteral("desk");  // no password is asked when nobody is due one
    EXPECT_EQ(sendInterestReminders(db, empty), std::nullopt);
    // The sink keeps what it took earlier: the one mail is Cara's from the first run.
    EXPECT_EQ(sink.messages().size(), 1);
    EXPECT_TRUE(boxes.asked().isEmpty());
}

TEST_P(InterestReminders, AFailureEndsTheRunAndKeepsWhatWasSent)
{
    // The members are served in the order M1, M2, M3. Anna's mail is out before the missing
    // address of M2 ends the run, and Cara, who comes after, gets nothing.
    db::execute(db, QStringLiteral("UPDATE MEMBERS SET eMail = NULL WHERE MemberNo = 'M2'"));
    SmtpSink sink;
    const std::optional<QString> failure = sendInterestReminders(db, run(sink.port()));
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->contains(QStringLiteral("member M2"))) << failure->toStdString();
    EXPECT_TRUE(failure->contains(QStringLiteral("no e-mail address")));
    EXPECT_EQ(recipients(sink.messages()), QStringList{"anna@example.org"});

    // An address that is present but malformed gives another message than a missing one. The run
    // is limited to M2, so no second mail to Anna comes into it.
    db::execute(db, QStringLiteral("UPDATE MEMBERS SET eMail = 'ben at example' WHERE MemberNo = 'M2'"));
    const std::optional<QString> unresolved = sendInterestReminders(db, run(sink.port(), QStringLiteral("M2")));
    ASSERT_TRUE(unresolved);
    EXPECT_TRUE(unresolved->contains(QStringLiteral("cannot be resolved"))) << unresolved->toStdString();

    // The port is kept before the sink stops, so the next run goes to a place where nobody listens
    // any more. Ben's address is still malformed then, but the failed connection is what gets
    // reported.
    const int port = sink.port();
    sink.stop();
    const std::optional<QString> stopped = sendInterestReminders(db, run(port));
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(stopped->contains(QStringLiteral("could not be reached"))) << stopped->toStdString();
}

TEST_P(InterestReminders, AMissingOrBadSenderIsToldWithWhereToSetItBeforeAnythingIsAsked)
{
    const QString where = QStringLiteral(" Set it as the library's e-mail address in Global Parameters, "
                                         "or as Sender in the Mail section of the settings.");
    // A library address of blanks counts as missing. In the last case the library's address is
    // good but the sender from the settings is not: the setting goes first, and a bad one is
    // reported instead of falling back to the library's address.
    const struct {
        const char* libraryEmail;
        const char* sender;
        QString said;
    } cases[] = {
        {"", "", QStringLiteral("The reminders have no sender's address.") + where},
        {"  ", "", QStringLiteral("The reminders have no sender's address.") + where},
        {"desk at riverside", "", QStringLiteral("The sender's address \"desk at riverside\" is not a valid e-mail address.") + where},
        {"desk@riverside.example", "news at riverside",
         QStringLiteral("The sender's address \"news at riverside\" is not a valid e-mail address.") + where},
    };
    SmtpSink sink;
    for (const auto& c : cases) {
        ReminderRun r = run(sink.port());
        r.libraryEmail = QString::fromLatin1(c.libraryEmail);
        r.mail.sender = QString::fromLatin1(c.sender);
        // With a user set, a log-on would need a password. That no box appears shows that the
        // sender is checked before the password is asked for.
        r.mail.server.user = QStringLiteral("desk");
        EXPECT_EQ(sendInterestReminders(db, r), std::optional<QString>(c.said)) << c.libraryEmail << "|" << c.sender;
    }
    EXPECT_TRUE(boxes.asked().isEmpty());
    EXPECT_TRUE(sink.messages().isEmpty());
}

TEST_P(InterestReminders, TheMailSettingsAreReadAsTheyAreWhenARunStarts)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Folivar.ini"));
    // The file is closed, and its content written out, when the QFile goes out of scope, so the
    // next read sees it. A failed ASSERT leaves only this lambda, not the test.
    const auto write = [&ini](const char* sender) {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("[Mail]\nServer=mail.example\nSender=") + sender + "\n");
    };
    write("desk@riverside.example");
    // The same store is used before and after the second write, so readMailSettings has to pick up
    // the changed file without a new store being opened.
    SettingsStore store(ini);
    EXPECT_EQ(readMailSettings(store).sender, QStringLiteral("desk@riverside.example"));
    // Changed by hand while the program runs.
    write("reminders@riverside.example");
    EXPECT_EQ(readMailSettings(store).sender, QStringLiteral("reminders@riverside.example"));
    EXPECT_EQ(readMailSettings(store).server.host, QStringLiteral("mail.example"));
}

TEST_P(InterestReminders, MemberDataAddsNoHeaderAndNoRecipient)
{
    // The surname goes into the To header. Copied there as it is, its line break would end that
    // header and start a Bcc line with a further recipient.
    db::execute(db, QStringLiteral("UPDATE MEMBERS SET Surname = ? WHERE MemberNo = 'M1'"),
                {QStringLiteral("Smith\r\nBcc: x@example.org")});
    SmtpSink sink;
    EXPECT_EQ(sendInterestReminders(db, run(sink.port(), QStringLiteral("M1"))), std::nullopt);
    const auto mails = sink.messages();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].to, QStringList{"anna@example.org"});
    // The names are compared as a complete list in order, so one added header of whatever name
    // fails the test.
    EXPECT_EQ(mails[0].headerNames(),
              (QByteArrayList{"From", "To", "Subject", "Date", "Message-ID", "MIME-Version", "Content-Type",
                              "Content-Transfer-Encoding"}));
}

TEST_P(InterestReminders, EncryptedWithATrustedCertificateAndThePasswordKeptNowhere)
{
    QTemporaryDir dir;
    // The certificate is signed by itself and by no known authority, so the client can accept it
    // only when the settings name it.
    const auto [cert, key] = test::selfSignedCertificate(dir.path());
    const QString password = QStringLiteral("s3cret-Pa55");
    SmtpSink::Options options;
    options.cert = cert;
    options.key = key;
    options.user = QStringLiteral("desk");
    options.password = password;
    SmtpSink sink(options);

    const QString ini = dir.filePath(QStringLiteral("settings.ini"));
    {
        // This store is synced and gone before a second one opens the same file, so the settings
        // used below have been through the file.
        SettingsStore store(ini);
        store.setValue(QStringLiteral("Mail"), QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
        store.setValue(QStringLiteral("Mail"), QStringLiteral("Port"), QString::number(sink.port()));
        store.setValue(QStringLiteral("Mail"), QStringLiteral("User"), QStringLiteral("desk"));
        store.setValue(QStringLiteral("Mail"), QStringLiteral("Sender"), QStringLiteral("news@riverside.example"));
        store.setValue(QStringLiteral("Mail"), QStringLiteral("Certificates"), cert);
        store.sync();
    }
    ReminderRun trusted = run(sink.port(), QStringLiteral("M1"));
    SettingsStore stored(ini);
    // Replaces the whole mail part that run() filled in: server, port, user, sender and
    // certificate now come from the settings. The sender set there goes before the library's
    // address, so the mail is from news and not desk.
    trusted.mail = readMailSettings(stored);
    // The answer is queued before the run, which shows the password box and waits for it.
    boxes.type(password);
    EXPECT_EQ(sendInterestReminders(db, trusted), std::nullopt);
    ASSERT_EQ(boxes.asked().size(), 1);
    EXPECT_TRUE(boxes.asked()[0].input.hidden);

    const auto mails = sink.messages();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_TRUE(mails[0].tls);
    EXPECT_EQ(mails[0].from, QStringLiteral("news@riverside.example"));

    // Without the certificate the server is not trusted and nothing is sent.
    ReminderRun untrusted = trusted;
    untrusted.mail.server.caFile.clear();
    // The test leaves open whether this run gets as far as asking; it requires a failure and no
    // second mail.
    boxes.type(password);
    const std::optional<QString> refused = sendInterestReminders(db, untrusted);
    ASSERT_TRUE(refused);
    EXPECT_EQ(sink.messages().size(), 1);

    // The password is in no box, in no file of the settings folder, in no mail.
    for (const auto& asked : boxes.asked())
        EXPECT_FALSE(asked.message.text.contains(password) || asked.input.prompt.contains(password));
    EXPECT_FALSE(refused->contains(password));
    // Goes through the files directly in the folder, which holds the settings file; without the
    // Subdirectories flag the iterator does not go deeper.
    QDirIterator files(dir.path(), QDir::Files);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains(password.toUtf8())) << file.fileName().toStdString();
    }
    EXPECT_FALSE(mails[0].data.contains(password.toUtf8()));
}

TEST_P(InterestReminders, AServerElsewhereWithoutStartTlsIsRefusedBeforeTheLogOn)
{
    // Ends up with the last IPv4 address that is not a loopback one. The sink listens on this
    // machine all the same, but the client sees a server elsewhere.
    QString elsewhere;
    for (const QHostAddress& address : QNetworkInterface::allAddresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            elsewhere = address.toString();
    if (elsewhere.isEmpty())
        GTEST_SKIP() << "this machine has no address but the loopback";
    SmtpSink::Options options;
    options.host = elsewhere;
    SmtpSink sink(options);
    // This run sets no user, so the refusal does not depend on a log-on being due.
    ReminderRun plain = run(sink.port());
    plain.mail.server.host = elsewhere;
    const std::optional<QString> refused = sendInterestReminders(db, plain);
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->contains(QStringLiteral("offers no encrypted connection (STARTTLS)"))) << refused->toStdString();
    EXPECT_TRUE(sink.messages().isEmpty());
}

} // namespace

// GoogleTest runs a TEST_P only once its suite is instantiated with parameters, here the database
// engines.
FOLIVAR_BOTH_ENGINES(InterestReminders);
