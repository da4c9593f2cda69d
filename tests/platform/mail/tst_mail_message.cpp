/*
 * Checks the text side of mail: which addresses and servers are accepted, and how a message is put
 * into headers and body. The first two tests run tables of cases through yes-or-no functions. The
 * last follows one message through compose, splits the result at the first blank line and examines
 * each half, since a line break let through from a name would start a header of its own.
 */
#include "platform/mail/mail_message.h"
#include "platform/mail/smtp_session.h"

#include <gtest/gtest.h>

#include <QTimeZone>

using namespace folivar::mail;

TEST(MailMessage, OnlyOnePlainAddressIsAnAddress)
{
    // Apostrophe and plus sign are allowed before the @, but a display name, angle brackets,
    // quotes, a list or a line break each make the text more than one plain address.
    const struct {
        const char* address;
        bool plain;
    } cases[] = {
        {"anna@example.org", true},
        {"o'neill+news@mail.example.co.za", true},
        {"", false},
        {"anna", false},
        {"anna@", false},
        {"anna smith@example.org", false},
        {"anna@example.org, x@example.org", false},
        {"anna@example.org\r\nBcc: x@example.org", false},
        {"<anna@example.org>", false},
        {"Anna <anna@example.org>", false},
        {"\"a\"@example.org", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isPlainAddress(QString::fromUtf8(c.address)), c.plain) << c.address;
}

TEST(MailMessage, LoopbackServersAloneMayGoWithoutEncryption)
{
    // All of 127.x.x.x counts as loopback, not just 127.0.0.1. Private networks do not, and
    // localhost must be the whole name, not its beginning.
    const struct {
        const char* host;
        bool plain;
    } cases[] = {
        {"127.0.0.1", true}, {"127.1.2.3", true}, {"::1", true}, {"localhost", true},
        {"10.0.0.5", false}, {"192.168.1.1", false}, {"::ffff:8.8.8.8", false}, {"mail.example.org", false},
        {"localhost.example.org", false}, {"128.0.0.1", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mayGoPlain(QString::fromLatin1(c.host)), c.plain) << c.host;
}

TEST(MailMessage, HeadersCarryNoLineBreakAndEncodeWhatIsNotPlain)
{
    EXPECT_EQ(headerText(QStringLiteral("FOLIVAR LIBRARY SYSTEM: Interest Reminder")),
              QByteArray("FOLIVAR LIBRARY SYSTEM: Interest Reminder"));
    const QByteArray injected = headerText(QStringLiteral("Smith\r\nBcc: x@example.org"));
    EXPECT_FALSE(injected.contains('\n'));
    // The two characters of the line break become one space, so the rest stays as harmless text on
    // the same line.
    EXPECT_EQ(injected, QByteArray("Smith Bcc: x@example.org"));

    Message message{{QStringLiteral("Riverside"), QStringLiteral("desk@example.org")},
                    {QStringLiteral("Thandi Mokoena\r\nBcc: x@example.org"), QStringLiteral("thandi@example.org")},
                    QStringLiteral("Reminder"),
                    QStringLiteral("Zoë\r\n.dot"),
                    QDateTime(QDate(2024, 2, 29), QTime(9, 5), QTimeZone(7200))};
    const QByteArray text = compose(message, "<1@example.org>");
    const QByteArray head = text.left(text.indexOf("\r\n\r\n"));
    EXPECT_FALSE(head.contains("\nBcc"));
    // The name is encoded although it is all ASCII once the break is gone; the address stays
    // readable outside the encoded word.
    EXPECT_TRUE(head.contains("To: =?UTF-8?B?" + QByteArray("Thandi Mokoena Bcc: x@example.org").toBase64()
                              + "?= <thandi@example.org>"));
    // The offset of 7200 seconds appears as +0200, and the time is the local one, not UTC.
    EXPECT_TRUE(head.contains("\r\nDate: Thu, 29 Feb 2024 09:05:00 +0200"));
    // The 4 skips the blank line's own characters. The decoded body keeps ".dot" with a single
    // dot, so compose does not double leading dots.
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(text.mid(text.indexOf("\r\n\r\n") + 4))), message.body);
    // Long non-ASCII names become several encoded words, none over 76 characters.
    const QByteArray longName = headerText(QString(40, QChar(u'ë')));
    // Forty times ë is 80 bytes, or 108 characters in base64, so one word could not hold it.
    // Trimming takes off the carriage return and the blank of a folded line before measuring.
    for (const QByteArray& word : longName.split('\n'))
        EXPECT_LE(word.trimmed().size(), 76);
}
