#include "platform/mail/Mail.h"

#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QUuid>
#include <curl/curl.h>
#include <memory>

namespace mail {

namespace {

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

void ensureCurl()
{
    static CurlGlobal global;
}

QString withoutControls(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s)
        out += (c.unicode() < 0x20 || c.unicode() == 0x7f) ? QChar(u' ') : c;
    return out;
}

QByteArray encoded(const QString& text, const QString& charset)
{
    QStringEncoder encoder(charset.toLatin1().constData());
    if (!encoder.isValid())
        return text.toUtf8();
    return encoder.encode(text);
}

bool isPlainAscii(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

struct SlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

void append(Slist& list, const QByteArray& line)
{
    curl_slist* grown = curl_slist_append(list.get(), line.constData());
    if (grown) {
        (void)list.release();
        list.reset(grown);
    }
}

}  // namespace

bool isPlainAddress(const QString& address)
{
    if (address.isEmpty() || !address.contains(u'@'))
        return false;
    for (QChar c : address)
        if (c.isSpace() || c.unicode() < 0x20 || c == u'<' || c == u'>' || c == u',' || c == u';' || c == u'"')
            return false;
    return true;
}

QString relayUrl(const QString& server)
{
    const QString s = server.trimmed();
    if (s.startsWith(QStringLiteral("smtp://"), Qt::CaseInsensitive) ||
        s.startsWith(QStringLiteral("smtps://"), Qt::CaseInsensitive))
        return s;
    return QStringLiteral("smtp://") + s;
}

QByteArray encodeHeader(const QString& value, const QString& charset)
{
    const QString clean = withoutControls(value);
    if (isPlainAscii(clean))
        return clean.toLatin1();
    // Base64 words of at most 42 bytes of text each keep every line under 76 characters;
    // a character is never split between two words.
    const QByteArray prefix = "=?" + charset.toLatin1() + "?B?";
    QByteArray out;
    QString chunk;
    auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!out.isEmpty())
            out += "\r\n ";
        out += prefix + encoded(chunk, charset).toBase64() + "?=";
        chunk.clear();
    };
    for (QChar c : clean) {
        if (encoded(chunk + c, charset).size() > 42)
            flush();
        chunk += c;
    }
    flush();
    return out;
}

Result send(const Relay& relay, const Message& m)
{
    ensureCurl();
    if (!isPlainAddress(m.fromAddress))
        return {false, QStringLiteral("Nieprawidłowy adres nadawcy: ") + m.fromAddress};
    if (!isPlainAddress(m.to))
        return {false, QStringLiteral("Nieprawidłowy adres odbiorcy: ") + m.to};
    if (relay.server.trimmed().isEmpty())
        return {false, QStringLiteral("Nie ustawiono serwera poczty.")};

    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl)
        return {false, QStringLiteral("Nie można przygotować wysyłki poczty.")};
    CURL* c = curl.get();
    char errorText[CURL_ERROR_SIZE] = {0};

    const QByteArray url = relayUrl(relay.server).toUtf8();
    const QByteArray from = "<" + m.fromAddress.toLatin1() + ">";
    const QByteArray to = "<" + m.to.toLatin1() + ">";
    const QByteArray caFile = QFileInfo(relay.caFile).absoluteFilePath().toLocal8Bit();
    Slist recipients;
    append(recipients, to);

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!relay.caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(relay.timeoutSeconds));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(relay.timeoutSeconds));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);

    const QByteArray charset = m.charset.toLatin1();
    Slist headers;
    QByteArray fromHeader = "From: ";
    if (!m.fromName.isEmpty())
        fromHeader += encodeHeader(m.fromName, m.charset) + " ";
    fromHeader += from;
    append(headers, fromHeader);
    append(headers, "To: " + to);
    append(headers, "Subject: " + encodeHeader(m.subject, m.charset));
    append(headers, "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@wintaro>");
    append(headers, "MIME-Version: 1.0");
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    curl_mime* mime = curl_mime_init(c);
    std::unique_ptr<curl_mime, decltype(&curl_mime_free)> mimeOwner(mime, &curl_mime_free);
    curl_mime* alternative = curl_mime_init(c);
    const QByteArray textBody = encoded(m.text, m.charset);
    const QByteArray htmlBody = encoded(m.html, m.charset);
    curl_mimepart* part = curl_mime_addpart(alternative);
    curl_mime_data(part, textBody.constData(), size_t(textBody.size()));
    curl_mime_type(part, ("text/plain; charset=" + charset).constData());
    curl_mime_encoder(part, "quoted-printable");
    part = curl_mime_addpart(alternative);
    curl_mime_data(part, htmlBody.constData(), size_t(htmlBody.size()));
    curl_mime_type(part, ("text/html; charset=" + charset).constData());
    curl_mime_encoder(part, "quoted-printable");

    part = curl_mime_addpart(mime);
    curl_mime_subparts(part, alternative);
    curl_mime_type(part, "multipart/alternative");
    Slist inline_;
    append(inline_, "Content-Disposition: inline");
    curl_mime_headers(part, inline_.release(), 1);

    std::vector<QByteArray> paths;
    for (const QString& file : m.attachments) {
        paths.push_back(QFile::encodeName(file));
        part = curl_mime_addpart(mime);
        if (curl_mime_filedata(part, paths.back().constData()) != CURLE_OK)
            return {false, QStringLiteral("Nie można odczytać załącznika: ") + file};
        curl_mime_type(part, "application/octet-stream");
        curl_mime_encoder(part, "base64");
        const QByteArray name = QFileInfo(file).fileName().toUtf8();
        curl_mime_filename(part, name.constData());
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime);

    const CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK) {
        const QString detail = QString::fromUtf8(errorText).trimmed();
        return {false, detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(rc)) : detail};
    }
    return {true, {}};
}

}  // namespace mail
