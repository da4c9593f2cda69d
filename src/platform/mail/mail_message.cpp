/*
 * Turns a message into the bytes that go over SMTP. compose writes the header lines and then the
 * base64 body; names and the subject pass through safeText, which keeps plain ASCII as it is and
 * encodes the rest. Addresses go in unencoded, so callers check them with isPlainAddress first.
 */
#include "mail_message.h"

#include <QLocale>
#include <QRegularExpression>
#include <QUuid>

namespace folivar::mail {

namespace {

bool plainPrintable(const QString& text, bool displayName)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
        // These characters have a meaning of their own in an address header, so "Smith, Anna" is
        // encoded as a name but stays plain as a subject.
        if (displayName && QStringLiteral("\"(),:;<>@[\\]").contains(c))
            return false;
    }
    return true;
}

QByteArray safeText(const QString& text, bool displayName)
{
    QString oneLine = text;
    // A run of breaks becomes one blank, so CR LF does not leave two. This comes before the plain
    // test, which would otherwise see the breaks as unprintable.
    oneLine.replace(QRegularExpression(QStringLiteral("[\\r\\n]+")), QStringLiteral(" "));
    if (plainPrintable(oneLine, displayName))
        return oneLine.toLatin1();
    // Encoded words stay under 76 characters: 45 bytes give 60 in base64.
    const QByteArray utf8 = oneLine.toUtf8();
    QByteArrayList words;
    int start = 0;
    while (start < utf8.size()) {
        int end = std::min<int>(start + 45, utf8.size());
        // A byte of the form 10xxxxxx continues a character. If byte 45 is the second byte of an
        // "é", end steps back to 44 and the whole "é" opens the next word.
        while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
            --end;  // never split a UTF-8 sequence
        words << "=?UTF-8?B?" + utf8.mid(start, end - start).toBase64() + "?=";
        start = end;
    }
    // CR LF and a blank fold the header, so the following words still belong to the same field.
    return words.join("\r\n ");
}

QByteArray mailbox(const Mailbox& box)
{
    if (box.name.trimmed().isEmpty())
        return "<" + box.address.toLatin1() + ">";
    return safeText(box.name, true) + " <" + box.address.toLatin1() + ">";
}

QByteArray bodyLines(const QString& body)
{
    const QByteArray encoded = body.toUtf8().toBase64();
    QByteArray lines;
    for (int at = 0; at < encoded.size(); at += 76)
        lines += encoded.mid(at, 76) + "\r\n";
    return lines;
}

} // namespace

bool isPlainAddress(const QString& address)
{
    // A domain without a dot passes, as in user@localhost. Letters outside ASCII do not, so
    // toLatin1 loses nothing from an accepted address.
    static const QRegularExpression plain(
        QStringLiteral("^[A-Za-z0-9!#$%&'*+/=?^_`{|}~.-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*$"));
    return plain.match(address).hasMatch();
}

QByteArray headerText(const QString& text)
{
    return safeText(text, false);
}

QByteArray compose(const Message& message, const QByteArray& messageId)
{
    // The date header needs English day and month names, whatever the user's locale.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const int offset = message.date.offsetFromUtc() / 60;
    // The sign is written apart from the digits: -210 minutes gives "-", 210 / 60 = 3 and 210 % 60
    // = 30, so "-0330".
    const QByteArray zone = QString::asprintf("%c%02d%02d", offset < 0 ? '-' : '+', std::abs(offset) / 60,
                                              std::abs(offset) % 60)
                                .toLatin1();
    QByteArray text;
    text += "From: " + mailbox(message.from) + "\r\n";
    text += "To: " + mailbox(message.to) + "\r\n";
    text += "Subject: " + headerText(message.subject) + "\r\n";
    text += "Date: " + english.toString(message.date, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1() + zone
            + "\r\n";
    text += "Message-ID: " + messageId + "\r\n";
    text += "MIME-Version: 1.0\r\n";
    text += "Content-Type: text/plain; charset=UTF-8\r\n";
    text += "Content-Transfer-Encoding: base64\r\n";
    // The empty line ends the headers; what follows is body.
    text += "\r\n";
    text += bodyLines(message.body);
    return text;
}

QByteArray newMessageId(const QString& senderAddress)
{
    // Without an "@" the section is empty, and the fixed domain below takes its place.
    const QString domain = senderAddress.section(QLatin1Char('@'), 1);
    return "<" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@"
           + (domain.isEmpty() ? QByteArray("folivar.invalid") : domain.toLatin1()) + ">";
}

} // namespace folivar::mail
