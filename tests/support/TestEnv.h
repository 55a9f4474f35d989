#pragma once

#include <QString>
#include <QTemporaryDir>

// A test's own world: a temporary data folder, program folder and settings file.
// Nothing a test does reaches the user's real settings or the delivered files.
class TestEnv {
public:
    TestEnv();
    ~TestEnv();

    QString dataFolder() const;      // ends without a separator
    QString programFolder() const;
    QString settingsFile() const;
    QString path(const QString& name) const { return dataFolder() + u'/' + name; }

    // Copies a freshly built delivered file (data.dat, docs.dat, klas.dat) into the data
    // folder (klas.dat into the program folder) and returns its path.
    QString copyDelivered(const QString& name);
    static QString deliveredFile(const QString& name);  // pristine, as the build wrote it

private:
    QTemporaryDir dir_;
};
