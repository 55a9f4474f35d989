/*
 * Builds a temporary folder tree for one test and points RegistryHelper at a settings file inside
 * it. That setting and the clock are shared by the whole process, so the destructor resets both
 * before the next test.
 */
#include "support/TestEnv.h"

#include "platform/clock/Clock.h"
#include "platform/registry/RegistryHelper.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

TestEnv::TestEnv()
{
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder");
    QDir(dir_.path()).mkpath(QStringLiteral("data"));
    QDir(dir_.path()).mkpath(QStringLiteral("program"));
    RegistryHelper::setSettingsFile(settingsFile());
}

TestEnv::~TestEnv()
{
    RegistryHelper::setSettingsFile(QString());
    Clock::reset();
}

QString TestEnv::dataFolder() const { return dir_.path() + QStringLiteral("/data"); }
QString TestEnv::programFolder() const { return dir_.path() + QStringLiteral("/program"); }
QString TestEnv::settingsFile() const { return dir_.path() + QStringLiteral("/settings.ini"); }

QString TestEnv::deliveredFile(const QString& name)
{
    return QStringLiteral(WINTARO_DELIVERED_DIR) + u'/' + name;
}

QString TestEnv::copyDelivered(const QString& name)
{
    const QString target = (name == u"klas.dat" ? programFolder() : dataFolder()) + u'/' + name;
    // QFile::copy does not overwrite, so an earlier copy has to go first.
    QFile::remove(target);
    if (!QFile::copy(deliveredFile(name), target))
        throw std::runtime_error("cannot copy " + name.toStdString());
    // The copy takes over the source's permissions; from a read-only delivered file it would not
    // be writable.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    return target;
}
