/*
 * Sends mail through libcurl over one SMTP connection. signOn builds the curl handle, sets the
 * encryption rules and logs on with a NOOP; send then reuses that handle, so its messages share
 * the connection; signOff drops it. Options stay set on the handle between transfers, which is why
 * each step undoes what the next must not inherit. Failures of libcurl or of an address check come
 * out as MailError.
 */
#include "smtp_session.h"

#include <QHostAddress>

#include <curl/curl.h>

#include <cstring>
#include <mutex>

namespace folivar::mail {

namespace {

void initialiseCurlOnce()
{
    // curl_global_init belongs before any other use of libcurl; call_once keeps it to a single run
    // even when sessions start on several threads.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QByteArray serverUrl(const ServerSettings& settings)
{
    const QString host = settings.host.contains(QLatin1Char(':')) ? QLatin1Char('[') + settings.host + QLatin1Char(']')
                                                                   : settings.host;
    return QStringLiteral("smtp://%1:%2").arg(host).arg(settings.port).toUtf8();
}

// The message being uploaded, handed to libcurl piece by piece.
struct Upload {
    QByteArray data;
    // Bytes already handed over, between 0 and data.size().
    qsizetype sent = 0;
};

// Called by libcurl during curl_easy_perform. With 20000 bytes to send and room for 16384, the
// calls return 16384, then 3616, then 0, which tells libcurl that the data has ended.
size_t readUpload(char* buffer, size_t size, size_t count, void* userData)
{
    auto* upload = static_cast<Upload*>(userData);
    const size_t room = size * count;
    const size_t left = static_cast<size_t>(upload->data.size() - upload->sent);
    const size_t chunk = std::min(room, left);
    std::memcpy(buffer, upload->data.constData() + upload->sent, chunk);
    upload->sent += static_cast<qsizetype>(chunk);
    return chunk;
}

} // namespace

struct SmtpSession::Handle {
    CURL* curl = nullptr;
    // libcurl writes its error text here during a transfer, so the buffer has to live as long as
    // the curl handle.
    char error[CURL_ERROR_SIZE] = {};
    QByteArray url, user, password, caFile;
    ~Handle()
    {
        if (curl)
            curl_easy_cleanup(curl);
        password.fill('\0');
    }
};

bool mayGoPlain(const QString& host)
{
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

SmtpSession::SmtpSession(ServerSettings settings) : settings_(std::move(settings)) {}

SmtpSession::~SmtpSession()
{
    signOff();
}

void SmtpSession::signOn()
{
    initialiseCurlOnce();
    // Replaces any earlier handle, which closes the connection it held.
    handle_ = std::make_unique<Handle>();
    Handle& h = *handle_;
    h.curl = curl_easy_init();
    if (!h.curl)
        throw MailError(QStringLiteral("The mail system could not be started."));
    // libcurl keeps pointers to the option texts: they live in the handle.
    h.url = serverUrl(settings_);
    h.user = settings_.user.toUtf8();
    h.password = settings_.password.toUtf8();
    h.caFile = settings_.caFile.toLocal8Bit();
    // From here the password is held in the handle only. Another signOn on this object would find
    // it empty; a new session needs new settings.
    settings_.password.fill(QLatin1Char('\0'));
    settings_.password.clear();

    curl_easy_setopt(h.curl, CURLOPT_ERRORBUFFER, h.error);
    // Keeps libcurl from using signals for its timeouts, which does not suit a program with
    // several threads.
    curl_easy_setopt(h.curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h.curl, CURLOPT_CONNECTTIMEOUT, 20L);
    // The limit covers one whole transfer, so the log-on and each message get 120 seconds of their
    // own.
    curl_easy_setopt(h.curl, CURLOPT_TIMEOUT, 120L);
    curl_easy_setopt(h.curl, CURLOPT_URL, h.url.constData());
    // TRY goes on unencrypted if the server offers no TLS; ALL makes the transfer fail instead,
    // with the result CURLE_USE_SSL_FAILED handled below.
    curl_easy_setopt(h.curl, CURLOPT_USE_SSL, mayGoPlain(settings_.host) ? long(CURLUSESSL_TRY) : long(CURLUSESSL_ALL));
    curl_easy_setopt(h.curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate carry the name of the host connected to.
    curl_easy_setopt(h.curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!h.caFile.isEmpty())
        curl_easy_setopt(h.curl, CURLOPT_CAINFO, h.caFile.constData());
    if (!h.user.isEmpty()) {
        curl_easy_setopt(h.curl, CURLOPT_USERNAME, h.user.constData());
        curl_easy_setopt(h.curl, CURLOPT_PASSWORD, h.password.constData());
    }
    // Connecting, STARTTLS and the log-on happen here; NOOP proves the
    // server answers, and the connection stays open for the messages.
    curl_easy_setopt(h.curl, CURLOPT_CUSTOMREQUEST, "NOOP");
    curl_easy_setopt(h.curl, CURLOPT_NOBODY, 1L);
    const CURLcode result = curl_easy_perform(h.curl);
    if (result == CURLE_USE_SSL_FAILED)
        throw MailError(QStringLiteral("The mail server %1 offers no encrypted connection (STARTTLS), so no mail "
                                       "was sent to it.")
                            .arg(settings_.host));
    if (result != CURLE_OK)
        throw MailError(QStringLiteral("The mail server %1 could not be reached: %2")
                            .arg(settings_.host,
                                 QString::fromUtf8(h.error[0] ? h.error : curl_easy_strerror(result))));
    // The NOOP and the missing body were for the log-on alone; both options would otherwise stay
    // in force for the messages.
    curl_easy_setopt(h.curl, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(h.curl, CURLOPT_NOBODY, 0L);
}

void SmtpSession::send(const Message& message)
{
    if (!handle_)
        throw MailError(QStringLiteral("The mail system is not signed on."));
    // compose writes both addresses into the headers as they stand, so they are checked before
    // anything is built or sent.
    if (!isPlainAddress(message.from.address))
        throw MailError(QStringLiteral("The sender's address \"%1\" is not a valid e-mail address.")
                            .arg(message.from.address));
    if (!isPlainAddress(message.to.address))
        throw MailError(QStringLiteral("The recipient %1 cannot be resolved: \"%2\" is not a valid e-mail address.")
                            .arg(message.to.name, message.to.address));
    Handle& h = *handle_;
    // An old text left here could be reported as the cause of a later failure. When it stays
    // empty, the general text for the result code is used.
    h.error[0] = '\0';
    const QByteArray from = "<" + message.from.address.toLatin1() + ">";
    const QByteArray to = "<" + message.to.address.toLatin1() + ">";
    // Has to stay alive until curl_easy_perform returns, because readUpload works on it through a
    // plain pointer.
    Upload upload{compose(message, newMessageId(message.from.address))};
    curl_slist* recipients = curl_slist_append(nullptr, to.constData());
    curl_easy_setopt(h.curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(h.curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(h.curl, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(h.curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(h.curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(upload.data.size()));
    curl_easy_setopt(h.curl, CURLOPT_UPLOAD, 1L);
    const CURLcode result = curl_easy_perform(h.curl);
    // libcurl does not copy the recipient list, so the handle lets go of it before it is freed.
    // Both happen before the throw below, which would otherwise leak the list.
    curl_easy_setopt(h.curl, CURLOPT_MAIL_RCPT, nullptr);
    curl_slist_free_all(recipients);
    if (result != CURLE_OK)
        throw MailError(QStringLiteral("The message to %1 <%2> was not sent: %3")
                            .arg(message.to.name, message.to.address,
                                 QString::fromUtf8(h.error[0] ? h.error : curl_easy_strerror(result))));
}

void SmtpSession::signOff()
{
    handle_.reset();
    settings_.password.fill(QLatin1Char('\0'));
    settings_.password.clear();
}

} // namespace folivar::mail
