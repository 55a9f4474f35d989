/*
 * Sends messages through mail::send to relays that the tests start themselves, and compares the
 * result with what the relay received. The shared message() builds a valid Polish message, which a
 * test then changes in the respect it is about. SmtpRelay hands received messages back as JSON,
 * while UnrulyRelay runs a script that breaks the protocol in a chosen mode and keeps the commands
 * it was given. Failures are checked from both ends: sent must be false, and the relay's record
 * must show how far the sending got. The header and address helpers are also called directly,
 * without a relay.
 */
#include "platform/clock/Clock.h"
#include "platform/mail/Mail.h"
#include "support/SmtpRelay.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QElapsedTimer>
#include <QProcess>

namespace {

// An empty path gives a message without attachments. No toName is set, so the recipient is a bare
// address unless a test adds a name. The Polish letters all exist in windows-1250, the charset the
// tests expect.
mail::Message message(const QString& attachment)
{
    mail::Message m;
    m.fromName = QStringLiteral("Gmina Łąck");
    m.fromAddress = QStringLiteral("skarbnik@gmina.example");
    m.to = QStringLiteral("rio@rio.example");
    m.subject = QStringLiteral("Wintaro, jst:1234567, uchwala: XV/120/2004 żółć");
    m.text = QStringLiteral("Dane przesłane z programu Wintaro 4.0\r\nJednostka:Gmina Łąck");
    m.html = QStringLiteral("<!--X-->Jednostka: <b> Gmina Łąck</b><br>");
    if (!attachment.isEmpty())
        m.attachments = {attachment};
    return m;
}

class MailTest : public ::testing::Test {
protected:
    // Call this before reading attachmentBytes, which it fills with what it wrote. The file lives
    // as long as the fixture's directory.
    QString attachment()
    {
        const QString path = dir.filePath(QStringLiteral("B0123401.zip"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        QByteArray bytes;
        // As 7 and 256 share no factor, i * 7 cut to a byte runs through all 256 values: 0, 7, 14
        // and so on, with i = 37 giving 259, hence 3. Zero bytes, CR, LF and bytes above 127 are
        // all among them, and a text-like transfer would spoil those.
        for (int i = 0; i < 5000; ++i)
            bytes.append(char(i * 7));
        f.write(bytes);
        attachmentBytes = bytes;
        return path;
    }
    QTemporaryDir dir;
    QByteArray attachmentBytes;
};

TEST_F(MailTest, PlainRelayGetsBothBodiesInTheCharsetAndTheAttachment)
{
    SmtpRelay relay;
    ASSERT_TRUE(relay.ready());
    // The settings are the relay's address, a certificate file to trust and the time-out.
    const mail::Result r = mail::send({relay.address(), {}, 10}, message(attachment()));
    ASSERT_TRUE(r.sent) << r.error.toStdString();
    const auto got = relay.messages();
    ASSERT_EQ(got.size(), 1u);
    const QJsonObject& m = got.front();
    // mail_from and rcpt_tos come from the SMTP envelope; subject and from are headers, and are
    // expected here with their Polish letters decoded.
    EXPECT_EQ(m.value("mail_from").toString(), QStringLiteral("skarbnik@gmina.example"));
    EXPECT_EQ(m.value("rcpt_tos").toArray().size(), 1);
    EXPECT_EQ(m.value("subject").toString(), QStringLiteral("Wintaro, jst:1234567, uchwala: XV/120/2004 żółć"));
    EXPECT_EQ(m.value("from").toString(), QStringLiteral("Gmina Łąck <skarbnik@gmina.example>"));
    // This relay does not offer TLS, and in that case the message goes out in plain text.
    EXPECT_FALSE(m.value("tls").toBool());
    EXPECT_EQ(SmtpRelay::part(m, "text/plain").value("charset").toString(), QStringLiteral("windows-1250"));
    EXPECT_EQ(SmtpRelay::partText(m, "text/plain").toStdString(), "Dane przesłane z programu Wintaro 4.0\r\nJednostka:Gmina Łąck");
    EXPECT_EQ(SmtpRelay::partText(m, "text/html"), QStringLiteral("<!--X-->Jednostka: <b> Gmina Łąck</b><br>"));
    const QJsonObject file = SmtpRelay::part(m, "application/octet-stream");
    EXPECT_EQ(file.value("filename").toString(), QStringLiteral("B0123401.zip"));
    // The relay stores the decoded attachment in a file, so the comparison covers the bytes after
    // the whole way through encoding and decoding.
    QFile saved(file.value("saved").toString());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), attachmentBytes);
}

TEST_F(MailTest, StartTlsIsUsedWhenOfferedAndTheCertificateIsChecked)
{
    // The first value makes the relay offer STARTTLS, the second lists the recipients it refuses.
    SmtpRelay relay({true, {}});
    ASSERT_TRUE(relay.ready());
    // Trusted through the given file: sent over TLS.
    mail::Result r = mail::send({relay.address(), relay.certFile(), 10}, message({}));
    ASSERT_TRUE(r.sent) << r.error.toStdString();
    ASSERT_EQ(relay.messages().size(), 1u);
    EXPECT_TRUE(relay.messages().front().value("tls").toBool());
    // Not trusted (the system's store does not know it): failed, never plain.
    r = mail::send({relay.address(), {}, 10}, message({}));
    EXPECT_FALSE(r.sent);
    EXPECT_FALSE(r.error.isEmpty());
    // Still only the message of the first send: falling back to plain text would make it 2.
    EXPECT_EQ(relay.messages().size(), 1u);
}

TEST_F(MailTest, ARefusedRecipientIsAFailedSendWithTheRelaysReason)
{
    SmtpRelay relay({false, {QStringLiteral("rio@rio.example")}});
    ASSERT_TRUE(relay.ready());
    const mail::Result r = mail::send({relay.address(), {}, 10}, message({}));
    EXPECT_FALSE(r.sent);
    // The relay's reply code has to reach the caller in the error text.
    EXPECT_TRUE(r.error.contains(QStringLiteral("550"))) << r.error.toStdString();
    EXPECT_TRUE(relay.messages().empty());
}

TEST_F(MailTest, ASilentRelayFailsAfterTheTimeOut)
{
    QTcpServer silent;
    // Port 0 lets the system choose a free port. The system completes the connection by itself,
    // but nobody here ever sends a greeting, so the send is left waiting for a reply and is not
    // simply refused.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    QElapsedTimer clock;
    clock.start();
    const mail::Result r = mail::send({QStringLiteral("127.0.0.1:%1").arg(silent.serverPort()), {}, 2}, message({}));
    EXPECT_FALSE(r.sent);
    // Only a send that waits for ever fails here: how soon the time-out fires depends on
    // how busy the machine is.
    EXPECT_LT(clock.elapsed(), 60000);
}

TEST_F(MailTest, LineBreaksInHeaderTextsAddNoHeaderOrRecipient)
{
    SmtpRelay relay;
    ASSERT_TRUE(relay.ready());
    mail::Message m = message({});
    m.subject = QStringLiteral("uchwala: 7/2004\r\nBcc: intruz@example.com\r\nX-Dodane: tak");
    m.fromName = QStringLiteral("Gmina\r\nCc: inny@example.com");
    ASSERT_TRUE(mail::send({relay.address(), {}, 10}, m).sent);
    const auto got = relay.messages();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got.front().value("rcpt_tos").toArray().size(), 1);
    const QByteArray raw = relay.raw(1);
    // The injected words may remain within a header's text; only at the start of a line would they
    // be headers of their own, hence the leading newline in the search.
    EXPECT_FALSE(raw.contains("\nBcc:"));
    EXPECT_FALSE(raw.contains("\nCc:"));
    EXPECT_FALSE(raw.contains("\nX-Dodane:"));
    // CR and LF each become a space, which is why two spaces stand at each former line break.
    EXPECT_EQ(got.front().value("subject").toString(), QStringLiteral("uchwala: 7/2004  Bcc: intruz@example.com  X-Dodane: tak"));
}

// Names as the owner's data may hold them: each stays one mailbox with its own address,
// read back by Python's mail parser.
TEST_F(MailTest, NamesInFromAndToStayOneMailboxAndTheMessageIsDated)
{
    SmtpRelay relay;
    ASSERT_TRUE(relay.ready());
    Clock::setFixed(QDateTime(QDate(2005, 4, 2), QTime(14, 30, 5)));
    // Each name is awkward in its own way: a comma separates mailboxes, angle brackets enclose an
    // address, quotes and backslashes need escaping inside a quoted name, Polish letters need
    // encoding, and the last name looks like an address itself.
    const char* const names[] = {"Gmina Kolo, Powiat Testowy", "Urzad <Gminy>", "Gmina \"Kolo\" \\ Rada",
                                 "Gmina Łąck, Powiat <Nowy>", "a@b.pl"};
    for (const char* name : names) {
        mail::Message m = message({});
        m.fromName = QString::fromUtf8(name);
        m.toName = QStringLiteral("RIO, Zespół <Kraków>");
        ASSERT_TRUE(mail::send({relay.address(), {}, 10}, m).sent) << name;
    }
    Clock::reset();
    const auto got = relay.messages();
    ASSERT_EQ(got.size(), std::size(names));
    // Messages are matched to names by position, so this relies on the relay keeping them in the
    // order they were sent.
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const QJsonObject& m = got[i];
        EXPECT_EQ(m.value("from_mailboxes").toArray(),
                  (QJsonArray{QJsonArray{QString::fromUtf8(names[i]), QStringLiteral("skarbnik@gmina.example")}}));
        EXPECT_EQ(m.value("to_mailboxes").toArray(),
                  (QJsonArray{QJsonArray{QStringLiteral("RIO, Zespół <Kraków>"), QStringLiteral("rio@rio.example")}}));
        EXPECT_EQ(QDateTime::fromString(m.value("date").toString(), Qt::ISODate),
                  QDateTime(QDate(2005, 4, 2), QTime(14, 30, 5)));
    }
    // Without a name: the address alone.
    mail::Message m = message({});
    // message() leaves toName unset, so clearing fromName is enough to test both headers without a
    // name.
    m.fromName.clear();
    ASSERT_TRUE(mail::send({relay.address(), {}, 10}, m).sent);
    EXPECT_EQ(relay.messages().back().value("from_mailboxes").toArray(),
              (QJsonArray{QJsonArray{QString(), QStringLiteral("skarbnik@gmina.example")}}));
    EXPECT_EQ(relay.messages().back().value("to_mailboxes").toArray(),
              (QJsonArray{QJsonArray{QString(), QStringLiteral("rio@rio.example")}}));
}

// A relay of the test's own that breaks the rules in one way (unruly_relay.py).
class UnrulyRelay {
public:
    // Starts the script and waits for its line with the port. If that does not come, port_ stays 0
    // and ready() is false, so check ready() before using address().
    explicit UnrulyRelay(const char* mode)
    {
        // Only standard output is parsed for the port; the script's error messages go straight to
        // the test's own error stream.
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral(WINTARO_SOURCE_DIR "/tests/platform/mail/unruly_relay.py"), QString::fromLatin1(mode),
                        dir_.path()});
        QByteArray out;
        // The line may arrive in pieces, so output is collected until a newline. The loop also
        // ends when the process finishes or nothing arrives for 10 seconds.
        while (!out.contains('\n') && process_.waitForReadyRead(10000))
            out += process_.readAllStandardOutput();
        // "READY 40123" and a newline give 40123 once the six leading characters and the white
        // space are gone. Text that is no number gives 0, which counts as not ready.
        if (out.startsWith("READY "))
            port_ = out.mid(6).trimmed().toInt();
    }
    ~UnrulyRelay()
    {
        // Killed and then waited for, so that the QProcess is not destroyed while its program
        // still runs.
        process_.kill();
        process_.waitForFinished(3000);
    }
    bool ready() const { return port_ > 0; }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
    QStringList commands() const
    {
        QFile f(dir_.filePath(QStringLiteral("commands.txt")));
        // A command file that cannot be opened reads as no commands at all.
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).split(u'\n', Qt::SkipEmptyParts) : QStringList();
    }

private:
    // Declared before process_ and so destroyed after it: the directory handed to the script
    // outlasts the process object.
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
};

TEST_F(MailTest, ARelayThatRefusesStartTlsOrAnswersTooEarlyIsAFailedSend)
{
    // dataSent covers both commands checked below: where it is false, neither MAIL FROM nor DATA
    // may have reached the relay.
    const struct {
        const char* mode;
        const char* error;
        bool dataSent;
    } cases[] = {
        {"refuse-starttls", "454", false},
        // Whether the writing of the message or the check after it fails first is the
        // network's matter: either is a failed send.
        {"early-answer", "", true},
        {"early-then-read", "nie potwierdzając", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        UnrulyRelay relay(c.mode);
        ASSERT_TRUE(relay.ready());
        const mail::Result r = mail::send({relay.address(), {}, 10}, message(attachment()));
        EXPECT_FALSE(r.sent);
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.error))) << r.error.toStdString();
        const QStringList commands = relay.commands();
        // Refused TLS: not a word of the message in plain text, not even its sender.
        EXPECT_EQ(commands.filter(QStringLiteral("MAIL FROM")).isEmpty(), !c.dataSent) << commands.join(u'|').toStdString();
        // DATA is a line of its own and is compared whole, whereas MAIL FROM is followed by an
        // address and so has to be searched for as part of a line.
        EXPECT_EQ(commands.contains(QStringLiteral("DATA")), c.dataSent);
    }
}

TEST(MailHeader, DatesAndMailboxesAsTheHeaderWritesThem)
{
    const QDateTime utc(QDate(2026, 12, 31), QTime(9, 5, 0), Qt::UTC);
    EXPECT_EQ(mail::headerDate(utc), QByteArray("Thu, 31 Dec 2026 09:05:00 +0000"));
    // The offset is -19800 seconds, that is 5 hours 30 minutes west, written as -0530. The day is
    // written without a leading zero.
    EXPECT_EQ(mail::headerDate(QDateTime(QDate(2005, 3, 7), QTime(23, 59, 59), Qt::OffsetFromUTC, -(5 * 3600 + 1800))),
              QByteArray("Mon, 7 Mar 2005 23:59:59 -0530"));
    const QString cp = QStringLiteral("windows-1250");
    EXPECT_EQ(mail::mailbox(QStringLiteral("Gmina Kolo, Powiat"), QStringLiteral("a@b.pl"), cp),
              QByteArray("\"Gmina Kolo, Powiat\" <a@b.pl>"));
    // Quotes inside a name are escaped with a backslash, or the first of them would end the quoted
    // name.
    EXPECT_EQ(mail::mailbox(QStringLiteral("Rada \"X\""), QStringLiteral("a@b.pl"), cp), QByteArray("\"Rada \\\"X\\\"\" <a@b.pl>"));
    EXPECT_EQ(mail::mailbox(QString(), QStringLiteral("a@b.pl"), cp), QByteArray("<a@b.pl>"));
    // A name beyond ASCII becomes a base64 encoded word. It stands without quotes, since mail
    // readers do not decode encoded words inside a quoted string.
    EXPECT_TRUE(mail::mailbox(QStringLiteral("Łąck"), QStringLiteral("a@b.pl"), cp).startsWith("=?windows-1250?B?"));
}

TEST(MailAddress, OnlyAPlainAddressPasses)
{
    // Commas and semicolons are refused because they would name two recipients, and a line break
    // because it would start another SMTP command.
    const struct {
        const char* address;
        bool ok;
    } cases[] = {{"a@b.pl", true},        {"skarbnik@gmina.example", true}, {"", false},
                 {"brak-malpy", false},   {"a b@c.pl", false},              {"a@b.pl\r\nRCPT TO:<x@y>", false},
                 {"<a@b.pl>", false},     {"a@b.pl,c@d.pl", false},         {"a@b.pl;c@d.pl", false}};
    for (const auto& c : cases)
        EXPECT_EQ(mail::isPlainAddress(QString::fromUtf8(c.address)), c.ok) << c.address;
    EXPECT_FALSE(mail::send({QStringLiteral("127.0.0.1:1"), {}, 2}, [] {
                     mail::Message m;
                     m.fromAddress = QStringLiteral("a@b.pl");
                     // This recipient closes the angle bracket early and brings a RCPT TO line of
                     // its own; send has to report failure for it.
                     m.to = QStringLiteral("x@y.pl>\r\nRCPT TO:<z@w.pl");
                     return m;
                 }()).sent);
}

TEST(MailHeader, LongPolishTextIsFoldedIntoWordsUnderTheLineLimit)
{
    // 18 characters repeated 8 times are 144 bytes in windows-1250 and 192 characters in base64,
    // so the text cannot fit on one line of 76.
    const QString text = QString(QStringLiteral("Zażółć gęślą jaźń ")).repeated(8);
    const QByteArray h = mail::encodeHeader(text, QStringLiteral("windows-1250"));
    // trimmed() removes the CR and the blank that starts a continuation line, so neither counts
    // towards the 76.
    for (const QByteArray& line : h.split('\n'))
        EXPECT_LE(line.trimmed().size(), 76);
    EXPECT_TRUE(h.startsWith("=?windows-1250?B?"));
    // Pure ASCII text passes through unchanged, without an encoded word.
    EXPECT_EQ(mail::encodeHeader(QStringLiteral("plain"), QStringLiteral("windows-1250")), QByteArray("plain"));
}

}  // namespace
