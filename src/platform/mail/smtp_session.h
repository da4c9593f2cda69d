#pragma once

#include "mail_message.h"

#include <QString>

#include <memory>
#include <stdexcept>

namespace folivar::mail {

// Where and as whom the program sends mail. The password is given for one
// session only and is never written anywhere.
struct ServerSettings {
    QString host;
    int port = 25;
    QString user;      // empty: the server takes mail without a log-on
    QString password;
    QString caFile;    // certificates the server's is checked against; empty: the system's store
};

// A failure of the mail system, in words a librarian can act on.
class MailError : public std::runtime_error {
public:
    explicit MailError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// Whether mail to this server may travel unencrypted: only when the server
// is an address of the loopback interface (127.0.0.0/8, ::1) or "localhost".
// Every other server must offer STARTTLS with a certificate that checks out.
bool mayGoPlain(const QString& host);

// One connection to an SMTP server for a run of messages. signOn connects,
// says hello, starts TLS (required unless mayGoPlain) and logs on; send
// sends one message over the same connection. Both throw MailError.
class SmtpSession {
public:
    explicit SmtpSession(ServerSettings settings);
    ~SmtpSession();
    SmtpSession(const SmtpSession&) = delete;
    SmtpSession& operator=(const SmtpSession&) = delete;

    void signOn();
    void send(const Message& message);
    // Closes the connection and forgets the password.
    void signOff();

private:
    struct Handle;
    ServerSettings settings_;
    std::unique_ptr<Handle> handle_;
};

} // namespace folivar::mail
