#pragma once

// The delivered files at the current schema, an owner, a fixed "today" (24 December
// 2026) and a folder for the archives.

#include "BudgetsFixture.h"

#include "platform/clock/Clock.h"
#include "shell/Backup.h"

#include <QFile>
#include <QTemporaryDir>

class BackupFixture : public BudgetsFixture {
protected:
    void SetUp() override
    {
        BudgetsFixture::SetUp();
        upgrade();
        ASSERT_TRUE(errors.empty());
        Clock::setFixed(QDateTime(QDate(2026, 12, 24), QTime(10, 30)));
        app.ownerData.name = QStringLiteral("Gmina X");
        app.ownerData.jstCode = QStringLiteral("1234567");
        archiveFolder = archives.path() + QStringLiteral("/Kopie");
        QDir().mkpath(archiveFolder);
    }

    void TearDown() override
    {
        Clock::reset();
        BudgetsFixture::TearDown();
    }

    // A backup through the command, without compaction, into the archive folder.
    QString makeBackup()
    {
        Backup backup(app);
        backup.pickFolder = [this](const QString&, const QString&) { return archiveFolder + u'/'; };
        ui.answers.push_back(ui::Answer::No);
        backup.mnu_backup_Click();
        return archiveFolder + QStringLiteral("/262412wt.zip");
    }

    // A budget with one resolution of two entries, so that amounts can be compared.
    void addAmounts(Currency a, Currency b)
    {
        const std::int32_t bill = addBill(addBudget(QStringLiteral("Budżet 2026"), 2026));
        addEntry(bill, true, a, Currency(), Currency(), 1);
        addEntry(bill, false, b, zl(0, 1), Currency(), 2);
    }

    Currency total(db::Connection& c)
    {
        db::Recordset rs = c.openRecordset(
            QStringLiteral("select sum(ent_value_own + ent_value_del + ent_value_agr) as total from billEntries"));
        return rs[QStringLiteral("total")].toCurrency();
    }

    static QByteArray contents(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir archives;
    QString archiveFolder;
};
