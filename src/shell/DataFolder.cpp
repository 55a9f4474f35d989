#include "shell/DataFolder.h"

#include "library/AppState.h"
#include "library/DataFileCheck.h"
#include "library/Dictionaries.h"
#include "library/SchemaUpgrade.h"
#include "platform/db/Connection.h"
#include "platform/registry/RegistryHelper.h"
#include "platform/ui/Ui.h"
#include "reporting/ReportSettingsLoader.h"

#include <QFileInfo>
#include <array>
#include <utility>

namespace {

// A file of another kind opens too (any SQLite file does); these tell ours apart.
const QString DataProbe = QStringLiteral("select count(prop_value) from properties");
const QString DocsProbe = QStringLiteral("select count(doc_billId) from bills");

void openChecked(db::Connection& c, const QString& path, const QString& probe)
{
    c.open(db::connectionStringFor(path));
    c.scalar(probe);
}

}  // namespace

QString DataFolder::currentFolder() const
{
    const QString& data = app_.databasePaths[0];
    return data.left(data.lastIndexOf(u'/') + 1);
}

QString DataFolder::withSeparator(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString DataFolder::problemOf(const QString& dataPath, const QString& docsPath)
{
    if (!QFileInfo(dataPath).isFile() || !QFileInfo(docsPath).isFile())
        return FailureText;
    for (const auto& [path, kind] : {std::pair{dataPath, DataFileCheck::Kind::Data}, std::pair{docsPath, DataFileCheck::Kind::Docs}})
        if (QString p = DataFileCheck::problem(path, kind); !p.isEmpty())
            return p + QStringLiteral("\r\n") + KeptText;
    if (QString p = DataFileCheck::writeProblem(QFileInfo(dataPath).absolutePath(), {dataPath, docsPath}); !p.isEmpty())
        return p + QStringLiteral("\r\n") + KeptText;
    try {
        db::Connection data;
        openChecked(data, dataPath, DataProbe);
        db::Connection docs;
        openChecked(docs, docsPath, DocsProbe);
        return {};
    } catch (...) {
        return FailureText;
    }
}

void DataFolder::connect(const QString& dataPath, const QString& docsPath)
{
    app_.dataConnection->closeIfOpen();
    app_.docsConnection->closeIfOpen();
    app_.dataConnectionString = db::connectionStringFor(dataPath);
    openChecked(*app_.dataConnection, dataPath, DataProbe);
    app_.docsConnectionString = db::connectionStringFor(docsPath);
    openChecked(*app_.docsConnection, docsPath, DocsProbe);
}

void DataFolder::reload()
{
    updateDataBase(app_);
    PopulateDictionaries(app_, QStringLiteral("all"));
    ReportSettingsLoader::loadSettings(app_);
}

bool DataFolder::change(const QString& folder)
{
    const QString target = withSeparator(folder);
    const std::array<QString, 2> paths = {target + QStringLiteral("data.dat"), target + QStringLiteral("docs.dat")};
    const std::array<QString, 2> previous = app_.databasePaths;

    // Files that cannot be used are found before anything is closed, so that a mistyped
    // folder costs the user no window.
    if (const QString problem = problemOf(paths[0], paths[1]); !problem.isEmpty()) {
        ui::msgBox(problem);
        return false;
    }

    if (app_.windows.closeAllwindows)
        app_.windows.closeAllwindows();
    if (app_.windows.textWindowKept && app_.windows.textWindowKept())
        return false;

    bool remembered = false;
    bool reloaded = false;
    try {
        connect(paths[0], paths[1]);
        app_.databasePaths = paths;
        RegistryHelper reg;
        reg.write(QStringLiteral("dataPath"), paths[0]);
        reg.write(QStringLiteral("docsPath"), paths[1]);
        remembered = true;
        reloaded = true;
        reload();
    } catch (...) {
        ui::msgBox(FailureText);
        app_.dataConnection->closeIfOpen();
        app_.docsConnection->closeIfOpen();
        // Back to the files in use before, and to what the registry said of them.
        app_.databasePaths = previous;
        if (remembered) {
            RegistryHelper reg;
            reg.write(QStringLiteral("dataPath"), previous[0]);
            reg.write(QStringLiteral("docsPath"), previous[1]);
        }
        try {
            connect(previous[0], previous[1]);
            if (reloaded) {
                PopulateDictionaries(app_, QStringLiteral("all"));
                ReportSettingsLoader::loadSettings(app_);
            }
        } catch (...) {
            ui::msgBox(QStringLiteral("Nie można ponownie przyłączyć poprzedniej bazy danych: ") + previous[0]);
        }
        return false;
    }

    // The open budget belongs to the files just left.
    app_.currentBudgetId = 0;
    app_.currentBudgetName.clear();
    app_.currentBudgetYear = 0;
    app_.budArr.clear();

    ui::msgBox(SuccessText);
    if (app_.windows.setMenu)
        app_.windows.setMenu(false);
    if (app_.windows.setCaption)
        app_.windows.setCaption(ui::programTitle());
    return true;
}
