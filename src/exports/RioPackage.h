#pragma once

#include "platform/db/JetDate.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <cstdint>

struct AppState;

// The package that goes to the regional chamber of audit: dane.xml (the owner, the
// resolution's header and its plan amounts per position) zipped under a numbered name with
// a password derived from that name, and the texts of the mail that carries it.
namespace rio {

struct PackageInput {
    std::int32_t billId = 0;
    QString number;
    JetDate date;
    QString organ;  // "Radę", "Zarząd" or "Wójta/Burmistrza/Prezydenta"
    QString remarks;
    QString returnAddress;  // empty when the package is saved to disk
};

// dane.xml of a resolution: UTF-8, no declaration, comments or namespaces.
QByteArray daneXml(AppState& app, const PackageInput& in, const QString& exportGuid, QDate created);

// Advances the export counter (above 98 it wraps to 0) in one transaction, so that two
// copies never take one number, and returns the archive's name "B" + voivodeship + jst code
// characters 3 to 6 + the counter as two digits + ".zip".
QString getFileName(AppState& app);

// The archive's one-line comment.
QString archiveComment(const AppState& app, const PackageInput& in, QDate created, const QString& commentId);

// Makes the package in the per-user folder and returns the archive's full path; dane.xml
// stays beside it. Throws std::runtime_error with the reason on any failure (the counter
// may then have advanced already).
QString createXML(AppState& app, const PackageInput& in, const QString& exportGuid);

// The mail settings, registry values of the program's key.
struct MailSettings {
    QString server;        // rioSmtpServer
    QString caFile;        // rioSmtpCaFile
    QString marker;        // rioMessageMarker, 32 upper-case hexadecimal digits
    QString mailboxFor(const QString& voivodeship) const;
};
MailSettings readMailSettings();
QString defaultMessageMarker();

// The two bodies of the mail.
QString plainBody(const AppState& app, const PackageInput& in, QDate today);
QString htmlBody(const AppState& app, const PackageInput& in, QDate today, const QString& marker,
                 const QString& exportGuid);
QString subject(const AppState& app, const QString& number);

// Seven characters, every one a digit 0-9.
bool isValidJstCode(const QString& code);

}  // namespace rio
