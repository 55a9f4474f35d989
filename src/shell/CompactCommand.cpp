#include "shell/CompactCommand.h"

#include "library/AppState.h"
#include "library/Compaction.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"

#include <optional>

namespace {
const QString ExclusiveMode = QStringLiteral(";Mode=Share Deny Read|Share Deny Write");
}

void CompactCommand::mnu_compactDatabase_Click()
{
    errortrap::Procedure proc("frmMain.frm", "Sub mnu_compactDatabase_Click");
    proc.run([&] {
        proc.step(10, [&] {
            if (app_.windows.closeAllwindows)
                app_.windows.closeAllwindows();
        });
        if (app_.windows.textWindowKept && app_.windows.textWindowKept())
            return;
        std::optional<ui::BusyPointer> busy(std::in_place);

        // The test covers docs.dat as well: a documents file held elsewhere would
        // otherwise be found only after the work tables of every session were emptied.
        db::Connection docsExclusive;
        proc.quietStep(30, [&] {
            app_.docsConnection->closeIfOpen();
            app_.dataConnection->closeIfOpen();
            app_.dataConnection->open(app_.dataConnectionString + ExclusiveMode);
            docsExclusive.open(app_.docsConnectionString + ExclusiveMode);
        });
        if (proc.lastError()) {
            app_.dataConnection->closeIfOpen();
            docsExclusive.closeIfOpen();
            busy.reset();
            ui::msgBox(ExclusiveText);
            proc.step(43, [&] { app_.dataConnection->open(app_.dataConnectionString); });
            proc.step(44, [&] { app_.docsConnection->open(app_.docsConnectionString); });
            return;
        }

        proc.quietStep(50, [&] { app_.dataConnection->execute(QStringLiteral("delete from selecteditems")); });
        proc.quietStep(51, [&] { app_.dataConnection->execute(QStringLiteral("delete from tempSpent")); });
        proc.quietStep(52, [&] {
            docsExclusive.close();
            app_.dataConnection->close();
        });

        // Each compaction shows its own failure; both files are always tried.
        bool dataCompacted = false;
        bool docsCompacted = false;
        proc.step(60, [&] { dataCompacted = modLibrary::CompactDB(app_.databasePaths[0], QString(), false); });
        proc.step(61, [&] { docsCompacted = modLibrary::CompactDB(app_.databasePaths[1], QString(), false); });

        proc.step(70, [&] { app_.dataConnection->open(app_.dataConnectionString); });
        if (dataCompacted && docsCompacted) {
            proc.step(71, [&] { app_.dataConnection->execute(QStringLiteral("delete from selectedItems")); });
            proc.step(72, [&] {
                db::Recordset rs = app_.dataConnection->openRecordset(
                    QStringLiteral("select * from properties where prop_id=2"), db::CursorType::Keyset);
                if (!rs.eof()) {
                    rs[QStringLiteral("prop_value")] = QStringLiteral("0");
                    rs.update();
                }
            });
            proc.step(73, [&] { ui::msgBox(SuccessText); });
        }
        proc.step(90, [&] { app_.docsConnection->open(app_.docsConnectionString); });
    });
}
