#pragma once

#include <QString>

// Workstation settings, kept per user in an INI file under the key
// "software\tervolin\wintaro". A value that does not exist reads as "".
class RegistryHelper {
public:
    static constexpr unsigned HKEY_LOCAL_MACHINE = 0x80000002u;
    static inline const QString Key = QStringLiteral("software\\tervolin\\wintaro");

    // The result flags are kept for the callers' shape; nobody reads them.
    bool readString(unsigned root, const QString& subkey, const QString& name, QString& value) const;
    bool writeString(unsigned root, const QString& subkey, const QString& name, const QString& value);

    // Shorthands for the program's own key.
    QString read(const QString& name) const;
    void write(const QString& name, const QString& value);

    // Where the settings file lives; tests point it at a temporary file.
    static void setSettingsFile(const QString& path);
    static QString settingsFile();
};
