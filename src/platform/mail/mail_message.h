#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace folivar::mail {

// A name and an address as a header shows them: "Anna Smith <anna@example.org>".
struct Mailbox {
    QString name;
    QString address;
};

// One plain-text message to one recipient.
struct Message {
    Mailbox from;
    Mailbox to;
    QString subject;
    QString body;  // lines broken by CR LF
    QDateTime date;
};

// Whether the text is one plain address (local part, "@", domain) with
// nothing a header or the SMTP envelope could read as more: no blanks, line
// breaks, angle brackets, commas or quotes.
bool isPlainAddress(const QString& address);

// A header's free text (display name or subject) made safe to send: line
// breaks become blanks, and a text that is not plain printable ASCII is
// written as an RFC 2047 encoded word in UTF-8. A display name with
// characters that mean something in an address header is encoded too.
QByteArray headerText(const QString& text);

// The whole message in RFC 5322 form with CR LF line ends: From, To,
// Subject, Date, Message-ID, the MIME headers of UTF-8 plain text, and the
// body in base64. Both addresses must be plain.
QByteArray compose(const Message& message, const QByteArray& messageId);

// A fresh Message-ID for a message from this sender: "<unique@domain>".
QByteArray newMessageId(const QString& senderAddress);

} // namespace folivar::mail
