#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Sends one message through an SMTP relay: a plain and an HTML body as alternatives, in the
// chosen character set, with files attached under their own names. The send returns only
// when the relay has taken the message or the attempt has failed.
//
// It promises: header texts encoded as RFC 2047 words (a line break or control character in
// a subject or a name never starts a header line of its own); a name in From: or To: that
// stays one name, whatever commas or brackets it holds; a Date: header; TLS by STARTTLS
// whenever the relay offers it, or from the start for an smtps:// address, with the relay's
// certificate and name checked (a failed check, or STARTTLS offered and then refused, is a
// failed send, never a fall-back to plain text); "sent" only when the relay has taken the
// whole message and is still there to say so; a relay that stops answering fails after the
// time-out. It refuses addresses that hold a blank, a line break, "<", ">", ",", ";" or no
// "@", before anything is sent.
namespace mail {

struct Relay {
    // "host", "host:port", or an "smtp://" or "smtps://" address.
    QString server;
    // A file of trusted certificates (PEM); empty: the system's.
    QString caFile;
    int timeoutSeconds = 60;
};

struct Message {
    QString charset = QStringLiteral("windows-1250");
    QString fromName;
    QString fromAddress;
    QString toName;
    QString to;
    QString subject;
    QString text;
    QString html;
    QStringList attachments;  // full paths
};

struct Result {
    bool sent = false;
    QString error;  // the reason, when not sent
};

Result send(const Relay& relay, const Message& message);

// An address that can stand in an SMTP envelope and a header as it is.
bool isPlainAddress(const QString& address);

// The relay's address as libcurl takes it ("smtp://host:port").
QString relayUrl(const QString& server);

// "=?charset?B?...?=" words for a header value, each line at most 76 characters; plain ASCII
// without control characters stays as it is. Control characters become blanks.
QByteArray encodeHeader(const QString& value, const QString& charset);

// "name <address>" for From: and To:: the name as one quoted phrase, or as encoded words
// when it holds more than plain ASCII; "<address>" alone without a name.
QByteArray mailbox(const QString& name, const QString& address, const QString& charset);

// The moment as a Date: header writes it, "Thu, 31 Dec 2026 09:05:00 +0100".
QByteArray headerDate(const QDateTime& when);

}  // namespace mail
