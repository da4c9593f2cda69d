/*
 * Runs a Python SMTP server as a child process and reads back the mail it has taken in. The
 * constructor starts the script and blocks until it prints its port; a test then sends to port()
 * and calls messages(), which reads the script's file of JSON lines afresh on each call. A child
 * that does not start in time, or an openssl run that fails, ends in a std::runtime_error. The
 * paths from selfSignedCertificate can be passed in Options.
 */
#pragma once

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <stdexcept>

namespace folivar::test {

// One message as the sink received it.
struct SunkMail {
    QString from;
    QStringList to;
    QByteArray data;  // the message as sent, headers and body
    bool tls = false;

    // A header's raw text ("" when absent).
    QByteArray header(const QByteArray& name) const
    {
        // Looks only above the first empty line, so body text cannot match. Both sides are
        // lowered, which makes the name case-insensitive, and the first match wins: "SUBJECT:
        // Hello" asked for as "Subject" gives "Hello". The trim also removes the carriage return
        // that splitting at the line feed leaves.
        for (const QByteArray& line : data.left(data.indexOf("\r\n\r\n")).split('\n')) {
            if (line.toLower().startsWith(name.toLower() + ":"))
                return line.mid(name.size() + 1).trimmed();
        }
        // A header that is there but has no text compares equal to this too; headerNames tells the
        // two apart.
        return {};
    }
    QByteArrayList headerNames() const
    {
        QByteArrayList names;
        // A line that starts with a space continues the header above it and may hold a colon of
        // its own, so it is passed over. Names keep their order, their case and their repeats.
        for (const QByteArray& line : data.left(data.indexOf("\r\n\r\n")).split('\n'))
            if (!line.startsWith(' ') && line.contains(':'))
                names << line.left(line.indexOf(':'));
        return names;
    }
    // The body, decoded from base64.
    QString body() const
    {
        // The 4 steps over the empty line's own characters. Decoding skips characters outside the
        // base64 alphabet, so the body's line breaks do no harm.
        return QString::fromUtf8(QByteArray::fromBase64(data.mid(data.indexOf("\r\n\r\n") + 4)));
    }
};

// The local SMTP server of smtp_sink.py on a free loopback port, started
// for one test and killed with it. With a certificate it offers STARTTLS;
// with a user it asks for that log-on.
class SmtpSink {
public:
    // An empty field leaves its argument off the command line. `cert` decides for `key` as well,
    // and `user` for `password`.
    struct Options {
        QString cert;
        QString key;
        QString user;
        QString password;
        QString host;  // empty: 127.0.0.1
    };

    explicit SmtpSink(const Options& options = {})
    {
        // FOLIVAR_SOURCE_DIR has to name the source tree, as the script is found through it. The
        // second argument is the file that messages() reads.
        QStringList arguments{QString::fromLocal8Bit(qgetenv("FOLIVAR_SOURCE_DIR"))
                                  + QStringLiteral("/tests/stackhold/members/smtp_sink.py"),
                              dir_.filePath(QStringLiteral("mail.jsonl"))};
        if (!options.cert.isEmpty())
            arguments << QStringLiteral("--cert") << options.cert << QStringLiteral("--key") << options.key;
        if (!options.user.isEmpty())
            arguments << QStringLiteral("--user") << options.user << QStringLiteral("--password") << options.password;
        if (!options.host.isEmpty())
            arguments << QStringLiteral("--host") << options.host;
        // The system's Python carries aiosmtpd from the distribution.
        process_.start(QStringLiteral("/usr/bin/python3"), arguments);
        // The first line printed is the port, so waiting for output also waits for the script to
        // get that far. When this throws, ~SmtpSink does not run, and process_'s own destructor
        // ends the child.
        if (!process_.waitForReadyRead(15000))
            throw std::runtime_error("the SMTP sink did not start: " + process_.readAllStandardError().toStdString());
        port_ = process_.readLine().trimmed().toInt();
    }
    ~SmtpSink() { stop(); }

    int port() const { return port_; }
    void stop()
    {
        // Makes a second call harmless, as when a test stops the sink and the destructor does so
        // again. The mail file stays readable afterwards.
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    QList<SunkMail> messages() const
    {
        QList<SunkMail> mails;
        QFile file(dir_.filePath(QStringLiteral("mail.jsonl")));
        // With no file there is no mail to report, so this is an empty list and not an error.
        if (!file.open(QIODevice::ReadOnly))
            return mails;
        for (const QByteArray& line : file.readAll().split('\n')) {
            // The line feed at the end of the file leaves an empty last piece.
            if (line.isEmpty())
                continue;
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            SunkMail mail;
            mail.from = o.value(QStringLiteral("from")).toString();
            for (const auto& to : o.value(QStringLiteral("to")).toArray())
                mail.to << to.toString();
            // Turns each character into one byte, so U+00E9 becomes the byte E9.
            mail.data = o.value(QStringLiteral("data")).toString().toLatin1();
            mail.tls = o.value(QStringLiteral("tls")).toBool();
            mails << mail;
        }
        return mails;
    }

private:
    // Declared before process_ and so destroyed after it: the directory is removed once the child
    // has gone.
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
};

// A self-signed certificate for 127.0.0.1 made by openssl in `dir`:
// {certificate, key}.
inline QPair<QString, QString> selfSignedCertificate(const QString& dir)
{
    const QString cert = dir + QStringLiteral("/sink.crt");
    const QString key = dir + QStringLiteral("/sink.key");
    QProcess openssl;
    // -nodes leaves the key without a passphrase, so nobody has to type one. The address stands in
    // subjectAltName as well because TLS clients look for it there.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert,
                   QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
    // The wait also fails when openssl cannot be started, so the exit code is read only after a
    // run that ended.
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        throw std::runtime_error("openssl could not make a certificate");
    return {cert, key};
}

} // namespace folivar::test
