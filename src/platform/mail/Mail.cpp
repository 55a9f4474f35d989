#include "platform/mail/Mail.h"

#include "platform/clock/Clock.h"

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

// What the relay's answers showed during one attempt.
struct Talk {
    bool startTlsOffered = false;
};

// The relay's EHLO answer lists STARTTLS on a line of its own ("250-STARTTLS").
bool offersStartTls(const char* data, std::size_t size)
{
    const QByteArray line = QByteArray(data, qsizetype(size)).trimmed().toUpper();
    if (line.size() < 12 || !line.startsWith("250") || (line[3] != '-' && line[3] != ' '))
        return false;
    const QByteArray keyword = line.mid(4).trimmed();
    return keyword == "STARTTLS" || keyword.startsWith("STARTTLS ");
}

int watchRelay(CURL*, curl_infotype type, char* data, std::size_t size, void* talk)
{
    if (type == CURLINFO_HEADER_IN && offersStartTls(data, size))
        static_cast<Talk*>(talk)->startTlsOffered = true;
    return 0;
}

std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

QString curlText(CURLcode rc, const char* errorText)
{
    const QString detail = QString::fromUtf8(errorText).trimmed();
    return detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(rc)) : detail;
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

QByteArray mailbox(const QString& name, const QString& address, const QString& charset)
{
    const QByteArray angle = "<" + address.toLatin1() + ">";
    const QString clean = withoutControls(name);
    if (clean.trimmed().isEmpty())
        return angle;
    if (!isPlainAscii(clean))
        return encodeHeader(clean, charset) + " " + angle;
    QByteArray quoted = "\"";
    for (QChar c : clean) {
        if (c == u'"' || c == u'\\')
            quoted += '\\';
        quoted += char(c.unicode());
    }
    return quoted + "\" " + angle;
}

QByteArray headerDate(const QDateTime& when)
{
    static const char* const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = when.date();
    const QTime t = when.time();
    const int offset = when.offsetFromUtc() / 60;
    const int absolute = offset < 0 ? -offset : offset;
    return QStringLiteral("%1, %2 %3 %4 %5:%6:%7 %8%9%10")
        .arg(QLatin1String(days[d.dayOfWeek() - 1]))
        .arg(d.day())
        .arg(QLatin1String(months[d.month() - 1]))
        .arg(d.year(), 4, 10, QChar(u'0'))
        .arg(t.hour(), 2, 10, QChar(u'0'))
        .arg(t.minute(), 2, 10, QChar(u'0'))
        .arg(t.second(), 2, 10, QChar(u'0'))
        .arg(QLatin1String(offset < 0 ? "-" : "+"))
        .arg(absolute / 60, 2, 10, QChar(u'0'))
        .arg(absolute % 60, 2, 10, QChar(u'0'))
        .toLatin1();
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
    append(headers, "From: " + mailbox(m.fromName, m.fromAddress, m.charset));
    append(headers, "To: " + mailbox(m.toName, m.to, m.charset));
    append(headers, "Subject: " + encodeHeader(m.subject, m.charset));
    append(headers, "Date: " + headerDate(Clock::now()));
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

    Talk talk;
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &watchRelay);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &talk);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);

    // libcurl can only try STARTTLS and go on in plain text when the relay refuses it, or
    // insist on it: it insists first, and only a relay that did not offer it at all gets the
    // message without TLS, on a second connection.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    CURLcode rc = curl_easy_perform(c);
    if (rc == CURLE_USE_SSL_FAILED && !talk.startTlsOffered) {
        errorText[0] = 0;
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
        rc = curl_easy_perform(c);
    }
    if (rc == CURLE_USE_SSL_FAILED)
        return {false, QStringLiteral("Serwer poczty nie zgodził się na szyfrowane połączenie: ") + curlText(rc, errorText)};
    if (rc != CURLE_OK)
        return {false, curlText(rc, errorText)};

    // A relay may answer the message before it has read it and hang up: the answer then
    // acknowledges nothing. One that took the message is still there to answer a NOOP on
    // the same connection.
    errorText[0] = 0;
    curl_easy_setopt(c, CURLOPT_MIMEPOST, nullptr);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, nullptr);
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "NOOP");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &discard);
    long connects = -1, code = 0;
    const bool answered = curl_easy_perform(c) == CURLE_OK && curl_easy_getinfo(c, CURLINFO_NUM_CONNECTS, &connects) == CURLE_OK
                          && curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code) == CURLE_OK && connects == 0 && code == 250;
    if (!answered)
        return {false, QStringLiteral("Serwer poczty zakończył połączenie, nie potwierdzając przyjęcia wiadomości.")};
    return {true, {}};
}

}  // namespace mail
