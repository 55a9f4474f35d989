/*
 * Reads and writes string settings through a QSettings opened anew on the INI file in each call,
 * so a path set by setSettingsFile applies from the next call on. The root argument is ignored;
 * the subkey alone picks the group.
 */
#include "platform/registry/RegistryHelper.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {
QString overriddenFile;

// Subkeys differ only in letter case between callers; the store keeps one spelling.
QString groupFor(const QString& subkey)
{
    QString g = subkey.toLower();
    // QSettings nests groups at slashes: Software\Tervolin ends up as software/tervolin.
    g.replace(u'\\', u'/');
    return g;
}
}

void RegistryHelper::setSettingsFile(const QString& path)
{
    overriddenFile = path;
}

QString RegistryHelper::settingsFile()
{
    // An empty override counts as none, so setting an empty path brings the default back.
    if (!overriddenFile.isEmpty())
        return overriddenFile;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/tervolin/wintaro.ini");
}

bool RegistryHelper::readString(unsigned, const QString& subkey, const QString& name, QString& value) const
{
    QSettings s(settingsFile(), QSettings::IniFormat);
    s.beginGroup(groupFor(subkey));
    const QVariant v = s.value(name);
    value = v.isValid() ? v.toString() : QString();
    return v.isValid();
}

bool RegistryHelper::writeString(unsigned, const QString& subkey, const QString& name, const QString& value)
{
    QSettings s(settingsFile(), QSettings::IniFormat);
    s.beginGroup(groupFor(subkey));
    s.setValue(name, value);
    s.endGroup();
    // Forces the write now, so that status() below reports its failure; the destructor would write
    // too late for that.
    s.sync();
    return s.status() == QSettings::NoError;
}

QString RegistryHelper::read(const QString& name) const
{
    QString v;
    readString(HKEY_LOCAL_MACHINE, Key, name, v);
    return v;
}

void RegistryHelper::write(const QString& name, const QString& value)
{
    writeString(HKEY_LOCAL_MACHINE, Key, name, value);
}
