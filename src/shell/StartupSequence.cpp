/*
 * Takes the program from launch to open, checked and upgraded data files, and reports how far it
 * got as a StartupResult. run() drives it in a fixed order: the registry gives the paths, the
 * paths are repaired and checked, and only then are the two connections opened and the first
 * writes made. The steps share their results through app_, so a later step relies on what an
 * earlier one stored there. The pointer state is kept in busy_ and undone on each way out that
 * does not end in Loaded. The colour depth warning and the waiting time are not part of run();
 * they are separate calls.
 */
#include "shell/StartupSequence.h"

#include "library/AppState.h"
#include "library/Compaction.h"
#include "library/DataFileCheck.h"
#include "library/Dictionaries.h"
#include "library/SchemaUpgrade.h"
#include "library/modLibrary.h"
#include "platform/clock/Clock.h"
#include "platform/db/Recordset.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/registry/RegistryHelper.h"
#include "platform/ui/Ui.h"
#include "shell/InterruptedWork.h"
#include "reporting/ReportSettingsLoader.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QLocale>
#include <QRandomGenerator>

namespace {

// Exclusive bound: drawSessionId() gives 0 to 942123222, which fits a signed 32-bit number, so its
// cast never turns an id negative.
constexpr std::uint32_t SessionIdLimit = 942123223u;
constexpr int WaitMs = 3000;

const QString LoadingText = QStringLiteral("Ładowanie programu");

}  // namespace

StartupSequence::StartupSequence(AppState& app) : app_(app)
{
    // Only a default: run() hands startProgram to the UpdateLink, so a replacement has to be set
    // before run() is called.
    startProgram = &UpdateLink::startDetached;
}

// Decides by the year alone: 31 December 2003 selects "paragraphs", 1 January 2004 selects
// "paragraphs2". The three names change together, so functions and subfunctions come from the same
// set. An invalid date has year 0 and selects the older set.
void StartupSequence::chooseStartupTables(AppState& app, const QDate& today)
{
    if (today.year() < 2004) {
        app.tableParagraphs = QStringLiteral("paragraphs");
        app.tableSubFunctions = QStringLiteral("subFunctions");
        app.tableFunctions = QStringLiteral("Functions");
    } else {
        app.tableParagraphs = QStringLiteral("paragraphs2");
        app.tableSubFunctions = QStringLiteral("subFunctions2");
        app.tableFunctions = QStringLiteral("Functions2");
    }
}

// Accepts the folder with or without its closing slash: "/opt/wt" and "/opt/wt/" both give
// "/opt/wt/data.dat". An empty folder gives "/data.dat", a path at the root.
QString StartupSequence::inFolder(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// Keeps the closing slash, so a file name can be appended directly: "/srv/db/data.dat" gives
// "/srv/db/". Without a slash lastIndexOf() returns -1, the length becomes 0 and the result is
// empty.
QString StartupSequence::folderOf(const QString& filePath)
{
    return filePath.left(filePath.lastIndexOf(u'/') + 1);
}

QString StartupSequence::missingFileMessage(const QString& path)
{
    return QStringLiteral("Nie można odnaleźć pliku: ") + path
           + QStringLiteral(", który jest niezbędny do poprawnego działania programu ")
           + QStringLiteral(" Sprawdź ustawienia sieciowe lub skontaktuj się z administratorem");
}

QString StartupSequence::unusableFilesMessage() const
{
    const DataFileCheck::Kind kinds[2] = {DataFileCheck::Kind::Data, DataFileCheck::Kind::Docs};
    QString problem;
    // Stops at the first problem, so the user is told of one file even when both are unusable.
    for (std::size_t i = 0; i < 2 && problem.isEmpty(); ++i)
        problem = DataFileCheck::problem(app_.databasePaths[i], kinds[i]);
    // Writing is tried only once both files have passed as the right kind.
    if (problem.isEmpty())
        problem = DataFileCheck::writeProblem(folderOf(app_.databasePaths[0]),
                                              {app_.databasePaths[0], app_.databasePaths[1]});
    if (problem.isEmpty())
        return {};
    return problem + QStringLiteral("\r\n")
           + QStringLiteral("Program zostanie zamknięty. Skontaktuj się z administratorem: bazę danych można odtworzyć "
                            "z kopii zapasowej albo wskazać inny folder bazy danych.");
}

std::int32_t StartupSequence::drawSessionId()
{
    // Copies of the program that share the data files keep their work rows apart by this
    // number alone, so it comes from the system's source rather than a clock-seeded one.
    return std::int32_t(QRandomGenerator::system()->bounded(SessionIdLimit));
}

// The part of the three seconds still to wait: 1200 ms elapsed gives 1800, and 3000 or more gives
// 0, never a negative interval.
int StartupSequence::waitIntervalMs(qint64 elapsedMs)
{
    return elapsedMs >= WaitMs ? 0 : int(WaitMs - elapsedMs);
}

QString StartupSequence::colourDepthMessage(int depth)
{
    return QStringLiteral("Twoja karta graficzna pracuje w trybie ") + QString::number(depth)
           + QStringLiteral(" bitowej głębi kolorów ") + QStringLiteral("\r\n")
           + QStringLiteral("Program został zaprojektowany do pracy w minimum 16 bitowej głębi kolorów ")
           + QStringLiteral("\r\n")
           + QStringLiteral("W celu zapewnienia komfortu pracy z programem zaleca się zmianę właściwości ekranu")
           + QStringLiteral("\r\n")
           + QStringLiteral("Jeżeli chcesz aby ta wiadomość już więcej się nie pojawiała to naciśnij 'Anuluj'");
}

void StartupSequence::colourDepthWarning(int depth, QString& showGdiMessage)
{
    // A depth of 16 is silent and 15 warns. An empty setting, as when none is stored, still warns;
    // only "0" suppresses it.
    if (showGdiMessage == u"0" || depth > 15)
        return;
    if (ui::msgBox(colourDepthMessage(depth), ui::Buttons::OkCancel) == ui::Answer::Cancel) {
        RegistryHelper().write(QStringLiteral("showGdiMessage"), QStringLiteral("0"));
        // The caller's copy is changed along with the registry, so another call with the same
        // string stays silent too.
        showGdiMessage = QStringLiteral("0");
    }
}

// May be called repeatedly: busy_ lets only the first call after setBusy(true) reach the service.
// run() needs this, as the update's closeWindows callback and the restart branch can both call it.
void StartupSequence::restorePointer()
{
    if (busy_) {
        ui::service().setBusy(false);
        busy_ = false;
    }
}

void StartupSequence::readMargins()
{
    RegistryHelper reg;
    // The left margin stands for all four: when it is empty the whole set is written, replacing
    // any other margin that was stored.
    if (reg.read(QStringLiteral("leftMargin")).isEmpty()) {
        reg.write(QStringLiteral("leftMargin"), QStringLiteral("461"));
        reg.write(QStringLiteral("rightMargin"), QStringLiteral("461"));
        reg.write(QStringLiteral("topMargin"), QStringLiteral("979"));
        reg.write(QStringLiteral("bottomMargin"), QStringLiteral("173"));
    }
    // The fallback of 15 applies to a single value that is empty while leftMargin is present,
    // since the defaults above are then not written.
    const auto margin = [&](const QString& name) -> std::int16_t {
        const QString v = reg.read(name);
        return v.isEmpty() ? std::int16_t(15) : ReportSettingsLoader::toWholeNumber(v);
    };
    app_.rptSettings.leftMargin = margin(QStringLiteral("leftMargin"));
    app_.rptSettings.rightMargin = margin(QStringLiteral("rightMargin"));
    app_.rptSettings.topMargin = margin(QStringLiteral("topMargin"));
    app_.rptSettings.bottomMargin = margin(QStringLiteral("bottomMargin"));
}

// The second file is always taken from the folder of the first: "/srv/wt/data.dat" gives
// "/srv/wt/docs.dat". With no stored path both come from the program folder. The repair and the
// file checks in run() read these paths, so this has to come before them.
void StartupSequence::buildPaths(const QString& dataPath)
{
    app_.databasePaths[0] = dataPath;
    if (!app_.databasePaths[0].isEmpty()) {
        app_.databasePaths[1] = folderOf(app_.databasePaths[0]) + QStringLiteral("docs.dat");
    } else {
        app_.databasePaths[0] = inFolder(app_.programFolder, QStringLiteral("data.dat"));
        app_.databasePaths[1] = inFolder(app_.programFolder, QStringLiteral("docs.dat"));
    }
}

void StartupSequence::loadOwnerData(AppState& app)
{
    errortrap::Procedure proc("frmSplash.frm", "Sub loadOwnerData");
    proc.run([&] {
        db::Recordset rs;
        proc.step(10, [&] {
            rs = app.dataConnection->openRecordset(
                QStringLiteral("select * from properties where prop_id > 13 and prop_id < 26 order by prop_id"));
        });
        ownerRecord& o = app.ownerData;
        // The isOpen() test skips the loop when step 10 produced no recordset; the owner fields
        // then keep their values.
        while (rs.isOpen() && !rs.eof()) {
            proc.step(20, [&] {
                const QString v = rs[QStringLiteral("prop_value")].toString();
                // Matched by id, not by row position, so a missing row leaves just its own field
                // unchanged. Row 23 is fetched by the query but falls to the default.
                switch (rs[QStringLiteral("prop_id")].toLong()) {
                case 14: o.name = v; break;
                case 15: o.address = v; break;
                case 16: o.postalCode = v; break;
                case 17: o.town = v; break;
                case 18: o.nip = v; break;
                case 19: o.regon = v; break;
                case 20: o.bank = v; break;
                case 21: o.account = v; break;
                case 22: o.jstCode = v; break;
                case 24: o.voivodeship = v; break;
                case 25: o.jstType = v.trimmed().isEmpty() ? 0 : ReportSettingsLoader::toWholeNumber(v); break;
                default: break;
                }
            });
            // Without this exit a failed moveNext() would leave the loop on the same row for ever.
            if (!proc.step(30, [&] { rs.moveNext(); }))
                break;
        }
    });
}

StartupResult StartupSequence::run()
{
    errortrap::Procedure proc("frmSplash.frm", "Sub Form_Load");
    // Stands unless a branch below sets another result, so a start that breaks off early is
    // reported as Abandoned.
    StartupResult result = StartupResult::Abandoned;
    const auto status = [&](const QString& text) {
        if (setStatus)
            setStatus(text);
    };
    proc.run([&] {
        proc.step(10, [&] { chooseStartupTables(app_, Clock::today()); });
        proc.step(40, [&] { app_.helpFile = inFolder(app_.programFolder, QStringLiteral("wtHelp.chm")); });
        proc.step(50, [&] {
            status(LoadingText);
            if (yieldOnce)
                yieldOnce();
        });
        proc.step(60, [&] {
            ui::service().setBusy(true);
            // Set after the call, so restorePointer() undoes only a busy pointer that was really
            // set.
            busy_ = true;
        });

        QString dataPath;
        proc.step(70, [&] {
            RegistryHelper reg;
            dataPath = reg.read(QStringLiteral("dataPath"));
            showGdiMessage_ = reg.read(QStringLiteral("showGdiMessage"));
        });
        proc.step(80, [&] { readMargins(); });
        proc.step(90, [&] { buildPaths(dataPath); });
        // Before any file is opened: an interrupted restore may have left a mixed pair.
        proc.step(95, [&] {
            const QString told = InterruptedWork::repair(app_);
            if (!told.isEmpty())
                ui::msgBox(told);
        });

        for (const QString& path : app_.databasePaths) {
            if (!modLibrary::ExistsFile(path)) {
                // Before the message box, so that the user does not answer it under a busy
                // pointer.
                restorePointer();
                ui::msgBox(missingFileMessage(path));
                result = StartupResult::MissingFile;
                return;
            }
        }
        // Before the first write (the run counter, the schema upgrade): a file of another
        // program, a damaged one or one that cannot be written ends the start as a missing
        // one does, untouched.
        if (const QString problem = unusableFilesMessage(); !problem.isEmpty()) {
            restorePointer();
            ui::msgBox(problem);
            result = StartupResult::UnusableFile;
            return;
        }

        proc.step(100, [&] {
            app_.dataConnectionString = db::connectionStringFor(app_.databasePaths[0]);
            app_.dataConnection->open(app_.dataConnectionString);
        });
        proc.step(110, [&] {
            app_.docsConnectionString = db::connectionStringFor(app_.databasePaths[1]);
            app_.docsConnection->open(app_.docsConnectionString);
        });
        proc.step(120, [&] { app_.dataConnection->setIsolationLevel(256); });
        proc.step(130, [&] {
            // Without a GUI application or input method the stored layout is left as it was.
            if (qGuiApp && QGuiApplication::inputMethod())
                app_.startupKeyboardLayout = QGuiApplication::inputMethod()->locale().name();
        });
        proc.step(140, [&] { modLibrary::AddToNumberOfRuns(app_, 1); });
        proc.step(150, [&] { app_.sessionId = drawSessionId(); });
        proc.step(160, [&] { loadOwnerData(app_); });

        // Only an answer of false leads to the restart branch; a check that ends without an answer
        // leaves this true.
        bool goOn = true;
        proc.step(170, [&] {
            UpdateLink link(app_, updateFactory);
            link.closeWindows = [this] {
                restorePointer();
                if (closeWindow)
                    closeWindow();
            };
            link.startProgram = startProgram;
            goOn = link.checkUpdateDatabase(status);
        });
        // Returns ahead of the schema upgrade and the dictionaries, with appLoaded not set here.
        if (!goOn) {
            restorePointer();
            result = StartupResult::Restarting;
            return;
        }

        // Ahead of the dictionaries and report settings, so that they are loaded after the schema
        // has been upgraded.
        proc.step(180, [&] { updateDataBase(app_); });
        proc.step(190, [&] { PopulateDictionaries(app_, QStringLiteral("all")); });
        proc.step(200, [&] { ReportSettingsLoader::loadSettings(app_); });
        app_.appLoaded = true;
        result = StartupResult::Loaded;
    });
    // After Loaded the pointer stays busy and busy_ stays true, so a later restorePointer() still
    // has it to undo.
    if (result != StartupResult::Loaded)
        restorePointer();
    return result;
}
