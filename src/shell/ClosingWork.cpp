#include "shell/ClosingWork.h"

#include "library/AppState.h"
#include "library/Compaction.h"
#include "platform/db/Recordset.h"
#include "platform/errortrap/ErrorTrap.h"
#include "widgets/WaitPanel.h"

#include <cstdint>
#include <limits>

namespace {

const QString ExclusiveMode = QStringLiteral(";Mode=Share Deny Read|Share Deny Write");

// A counter that is missing or unreadable counts as 0.
std::int16_t counterValue(const db::Value& v)
{
    bool ok = false;
    const qlonglong n = v.toString().trimmed().toLongLong(&ok);
    if (!ok || n < std::numeric_limits<std::int16_t>::min() || n > std::numeric_limits<std::int16_t>::max())
        return 0;
    return std::int16_t(n);
}

}  // namespace

ClosingWork::ClosingWork(AppState& app, WaitPanel* waitPanel) : app_(app), waitPanel_(waitPanel) {}

void ClosingWork::yield()
{
    if (processEvents)
        processEvents();
}

ClosingWork::Outcome ClosingWork::run()
{
    errortrap::Procedure proc("frmMain.frm", "Sub MDIForm_Unload");
    Outcome outcome = Outcome::NotDue;
    proc.run([&] {
        proc.quietStep(30, [&] {
            if (app_.tempSpentFilled)
                app_.dataConnection->execute(QStringLiteral("delete from tempspent where sp_sessionid=?"),
                                             {app_.sessionId});
        });

        std::int16_t interval = 0;
        std::int16_t runs = 0;
        proc.quietStep(40, [&] {
            db::Recordset rs = app_.dataConnection->openRecordset(
                QStringLiteral("select * from properties where prop_id<3 ORDER BY prop_id"), db::CursorType::Keyset);
            for (; !rs.eof(); rs.moveNext()) {
                const std::int64_t id = rs[QStringLiteral("prop_id")].toLong();
                if (id == 1)
                    interval = counterValue(rs[QStringLiteral("prop_value")].value());
                else if (id == 2)
                    runs = counterValue(rs[QStringLiteral("prop_value")].value());
            }
        });
        if (runs < interval)
            return;

        proc.quietStep(60, [&] {
            if (waitPanel_) {
                waitPanel_->setText(QString::fromUtf8(CompactingText));
                waitPanel_->show();
            }
            yield();
        });
        const bool exclusive = proc.quietStep(61, [&] {
            app_.dataConnection->closeIfOpen();
            app_.dataConnection->open(app_.dataConnectionString + ExclusiveMode);
        });
        if (!exclusive) {
            // Another copy uses the files; they wait for a later exit.
            proc.quietStep(62, [&] {
                if (waitPanel_)
                    waitPanel_->unload();
                yield();
                if (!app_.dataConnection->isOpen())
                    app_.dataConnection->open(app_.dataConnectionString);
            });
            outcome = Outcome::FilesInUse;
            return;
        }

        proc.quietStep(70, [&] { app_.dataConnection->execute(QStringLiteral("delete from selecteditems")); });
        proc.quietStep(71, [&] { app_.dataConnection->execute(QStringLiteral("delete from tempSpent")); });
        proc.quietStep(72, [&] { app_.dataConnection->close(); });

        bool dataCompacted = false;
        bool docsCompacted = false;
        proc.step(73, [&] { app_.docsConnection->closeIfOpen(); });
        proc.step(74, [&] {
            app_.dataConnection = std::make_unique<db::Connection>();
            app_.docsConnection = std::make_unique<db::Connection>();
        });
        proc.step(75, [&] { dataCompacted = modLibrary::CompactDB(app_.databasePaths[0], QString(), true); });
        proc.step(76, [&] { docsCompacted = modLibrary::CompactDB(app_.databasePaths[1], QString(), true); });
        if (!(dataCompacted && docsCompacted)) {
            outcome = Outcome::CompactionFailed;
            return;
        }

        proc.step(80, [&] { app_.dataConnection->open(app_.dataConnectionString); });
        proc.step(81, [&] { app_.dataConnection->execute(QStringLiteral("delete from selectedItems")); });
        proc.step(82, [&] {
            db::Recordset rs = app_.dataConnection->openRecordset(
                QStringLiteral("select * from properties where prop_id=2"), db::CursorType::Keyset);
            if (!rs.eof()) {
                rs[QStringLiteral("prop_value")] = QStringLiteral("0");
                rs.update();
            }
        });
        outcome = Outcome::Compacted;
    });
    return outcome;
}
