/*
 * Starts a Python mail server as a child process and reads what it received from files in a
 * temporary folder. The constructor picks a port, makes a certificate if STARTTLS is wanted, and
 * blocks until the server reports ready or falls silent, so ready() has to be checked before mail
 * is sent to address(). messages() and raw() read the folder anew at each call, while partText()
 * and part() search one message already read.
 */
#pragma once

// A real mail relay for the tests: Debian's aiosmtpd under Debian's own python3 on
// 127.0.0.1 and a free port. Each message it takes is written to its folder and read back
// decoded (envelope, headers, parts, attachments).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class SmtpRelay {
public:
    struct Options {
        bool startTls = false;
        QStringList refused;
    };

    // A separate constructor, since GCC and Clang reject Options{} as a default argument inside
    // the class that encloses it.
    SmtpRelay() : SmtpRelay(Options{}) {}
    explicit SmtpRelay(const Options& o)
    {
        QTcpServer probe;
        // Port 0 lets the system choose a free port. The probe must be closed before the server
        // starts, or the server could not bind it.
        probe.listen(QHostAddress::LocalHost, 0);
        port_ = probe.serverPort();
        probe.close();
        QStringList args = {QStringLiteral(WINTARO_SOURCE_DIR "/tests/exports/smtp_server.py"), QString::number(port_),
                            dir_.path()};
        if (o.startTls) {
            makeCertificate();
            args << QStringLiteral("--cert") << certFile() << QStringLiteral("--key") << dir_.filePath(QStringLiteral("key.pem"));
        }
        for (const QString& r : o.refused)
            args << QStringLiteral("--refuse") << r;
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Debian's interpreter: another python3 earlier on PATH may lack Debian's modules.
        process_.start(QStringLiteral("/usr/bin/python3"), args);
        QByteArray out;
        // Output is gathered because READY may arrive split over two reads. The 10 seconds apply
        // to each wait, not to the whole start; a server that exits or stays silent ends the loop
        // with ready_ false.
        while (!out.contains("READY") && process_.waitForReadyRead(10000))
            out += process_.readAllStandardOutput();
        ready_ = out.contains("READY");
    }

    ~SmtpRelay()
    {
        process_.kill();
        process_.waitForFinished(3000);
    }

    bool ready() const { return ready_; }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
    QString certFile() const { return dir_.filePath(QStringLiteral("cert.pem")); }

    // The messages taken so far, oldest first.
    std::vector<QJsonObject> messages() const
    {
        std::vector<QJsonObject> out;
        // The first number without a file ends the list: with 1.json and 2.json in the folder, two
        // messages come back.
        for (int n = 1;; ++n) {
            QFile f(dir_.filePath(QStringLiteral("%1.json").arg(n)));
            if (!f.open(QIODevice::ReadOnly))
                break;
            out.push_back(QJsonDocument::fromJson(f.readAll()).object());
        }
        return out;
    }

    // Counts from 1, so raw(1) belongs to messages()[0]. A number with no file gives an empty
    // array.
    QByteArray raw(int n) const
    {
        QFile f(dir_.filePath(QStringLiteral("%1.eml").arg(n)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The decoded text of the first part of the given type.
    static QString partText(const QJsonObject& m, const QString& type)
    {
        for (const auto& p : m.value(QStringLiteral("parts")).toArray())
            if (p.toObject().value(QStringLiteral("type")).toString() == type)
                return p.toObject().value(QStringLiteral("text")).toString();
        return {};
    }

    static QJsonObject part(const QJsonObject& m, const QString& type)
    {
        for (const auto& p : m.value(QStringLiteral("parts")).toArray())
            if (p.toObject().value(QStringLiteral("type")).toString() == type)
                return p.toObject();
        return {};
    }

private:
    void makeCertificate()
    {
        QProcess::execute(QStringLiteral("openssl"),
                          {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                           QStringLiteral("-nodes"), QStringLiteral("-keyout"), dir_.filePath(QStringLiteral("key.pem")),
                           QStringLiteral("-out"), certFile(), QStringLiteral("-days"), QStringLiteral("2"),
                           QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                           QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost")});
    }

    QTemporaryDir dir_;
    QProcess process_;
    quint16 port_ = 0;
    bool ready_ = false;
};
