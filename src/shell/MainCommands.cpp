/*
 * Holds the main window's menus and commands as two tables and answers which command a control
 * runs and whether it can be chosen. Each handler is a small free function that receives the main
 * window and takes from it what the opened form needs: the application state, the MDI area, the
 * wait panel or an owner. The tables are built on first use and never changed afterwards, so
 * pointers and references into them stay valid until the program ends. Lookups go by control name:
 * target follows a row's runs name to the row that holds the handler, and isBuilt and
 * commandEnabled decide on that result.
 */
#include "shell/MainCommands.h"

#include "accounting/frmAccountingsSystemSetup.h"
#include "classification/frmFunctions.h"
#include "exports/frmStExport.h"
#include "classification/frmGroupingParag.h"
#include "classification/frmParGroups.h"
#include "classification/frmParagraphs1.h"
#include "classification/frmParagraphs2.h"
#include "classification/frmSubFunctions.h"
#include "classification/frmTasks.h"
#include "classification/frmUnits.h"
#include "execution/frmReportsSP.h"
#include "execution/frmOlapConfig.h"
#include "library/AppState.h"
#include "planreports/frmCustomizedReport1.h"
#include "planreports/frmReports.h"
#include "reporting/frmColorSetting.h"
#include "reporting/frmColumnSettings.h"
#include "reporting/frmFormats.h"
#include "resolutions/frmBillWizard.h"
#include "resolutions/frmBills.h"
#include "revenues/frmReportsP.h"
#include "shell/Backup.h"
#include "shell/CompactCommand.h"
#include "shell/Restore.h"
#include "shell/frmBudgetEdit.h"
#include "shell/frmDatabasePath.h"
#include "shell/frmMain.h"
#include "shell/frmOpen.h"
#include "shell/frmImport.h"
#include "shell/frmOwner.h"
#include "schedules/frmReportSchedule.h"
#include "schedules/frmScheduleTemplates.h"

#include <QHash>

namespace {

// The commands of this subsystem that are built; the other windows are wired here as
// they exist.
void newBudget(frmMain& m) { frmBudgetEdit::showForm(m.app(), 0, nullptr, &m); }
// Handlers of rows marked Child pass the MDI area, so the form can stand inside the main window;
// most Modal ones pass the main window itself as the owner.
void openBudgetList(frmMain& m) { frmOpen::showForm(m.app(), m.mdiArea()); }
void ownerData(frmMain& m) { frmOwner::showForm(m.app(), &m); }
void databaseFolder(frmMain& m) { frmDatabasePath::showForm(m.app(), &m); }
void importOldData(frmMain& m) { frmImport::showForm(m.app(), &m); }
// The budget is read at the moment of the click, so the list follows whichever budget is current
// then.
void billList(frmMain& m) { frmBills::showForm(m.app(), m.mdiArea(), m.app().currentBudgetId); }
// The toolbar's way to the list: one that is still open is unloaded first, so the list is set up
// anew for the current budget. The menu item mnu_bills runs billList alone, which is why cmdBills
// names itself in runs and has a handler of its own.
void freshBillList(frmMain& m)
{
    frmBills::unloadForm(m.mdiArea());
    billList(m);
}
void billWizard(frmMain& m) { frmBillWizard::showForm(m.app(), &m); }
// The Backup object is a temporary that is destroyed when this statement ends, so nothing started
// by the click may count on it afterwards. The same holds for Restore and CompactCommand below.
void backup(frmMain& m) { Backup(m.app(), &m).mnu_backup_Click(); }
void numberFormats(frmMain& m) { frmFormats::showForm(m.app(), &m); }
void columnSettings(frmMain& m) { frmColumnSettings::showForm(m.app(), &m); }
void reportColors(frmMain& m) { frmColorSetting::showForm(m.app(), m.fakeMenuForm(), &m); }
void restoreData(frmMain& m) { Restore(m.app()).mnu_restore_Click(); }
void compactDatabase(frmMain& m) { CompactCommand(m.app()).mnu_compactDatabase_Click(); }
void functions(frmMain& m) { frmFunctions::showForm(m.app(), &m); }
void subFunctions(frmMain& m) { frmSubFunctions::showForm(m.app(), &m); }
void paragraphs(frmMain& m) { frmParagraphs1::showForm(m.app(), &m); }
void paragraphsPrzych(frmMain& m) { frmParagraphs2::showForm(m.app(), &m); }
void parGroups(frmMain& m) { frmParGroups::showForm(m.app(), &m); }
void parToGroups(frmMain& m) { frmGroupingParag::showForm(m.app(), &m); }
void tasks(frmMain& m) { frmTasks::showForm(m.app(), &m); }
void units(frmMain& m) { frmUnits::showForm(m.app(), &m); }
// Commands that the main window carries out itself are passed on to its click handlers, here and
// for help, about and the update items.
void close(frmMain& m) { m.mnu_close_Click(); }
// One form serves both sides of the budget: the last argument is 0 for incomes and -1 for outlays.
// The two must not be swapped, as nothing else in the call tells the reports apart.
void incomesReal(frmMain& m) { frmReportsSP::openForm(m.app(), m.mdiArea(), m.waitPanel(), m.fakeMenuForm(), 0); }
void outlaysReal(frmMain& m) { frmReportsSP::openForm(m.app(), m.mdiArea(), m.waitPanel(), m.fakeMenuForm(), -1); }
void help(frmMain& m) { m.mnu_index_Click(); }
void about(frmMain& m) { m.mnu_about_Click(); }
void updateCheck(frmMain& m) { m.mnu_options_Click(); }
void updateOptions(frmMain& m) { m.mnu_changeSettings_Click(); }
void versionHistory(frmMain& m) { m.mnu_versinoHistory_Click(); }
void budzetST(frmMain& m) { frmStExport::showForm(m.app(), m.waitPanel(), m.mdiArea()); }
void accountingSetup(frmMain& m) { frmAccountingsSystemSetup::showForm(m.app(), &m); }
void przychReport(frmMain& m) { frmReportsP::showForm(m.app(), m.mdiArea()); }
void olap(frmMain& m) { frmOlapConfig::showForm(m.app(), m.mdiArea(), m.fakeMenuForm()); }
// The same 0 for incomes and -1 for outlays as in the execution reports, but here it is the third
// argument, before the menu form.
void planIncomes(frmMain& m) { frmReports::openForm(m.app(), m.mdiArea(), 0, m.fakeMenuForm()); }
void planOutlays(frmMain& m) { frmReports::openForm(m.app(), m.mdiArea(), -1, m.fakeMenuForm()); }
// This form takes the wait panel by pointer and as its last argument, unlike the export and
// execution forms.
void scheduleTemplates(frmMain& m) { frmScheduleTemplates::showForm(m.app(), m.mdiArea(), &m.waitPanel()); }
void scheduleReport(frmMain& m) { frmReportSchedule::showForm(m.app(), m.mdiArea()); }
void customizedReport1(frmMain& m) { frmCustomizedReport1::showForm(m.app(), m.mdiArea()); }

// Marks a command without a window. isBuilt then yields false for it and for any control whose
// runs name leads to it, so it stays disabled.
constexpr CommandHandler NotBuilt = nullptr;

// The rows are filled by position, in the member order of MainCommand, so a member added in the
// middle of that struct shifts the values of every row. Three flags of the same type stand side by
// side (needs a budget, closes the others, hidden), and swapping two of them still compiles. Menu
// rows leave out the last two values and keep the defaults -1 and 0. Toolbar rows have nullptr as
// their menu and give their left edge and width instead.
std::vector<MainCommand> buildCommands()
{
    using S = Shown;
    // Stands for "no shortcut" in the rows. Toolbar buttons adjoin without gaps: cmdBills starts
    // at 1215 and is 1215 wide, so cmdPlIncomes starts at 2430, and with its width of 1275
    // cmdplOutlays starts at 3705. A changed width therefore means moving every button to its
    // right. A button with a nullptr handler borrows that of the command in its runs column, as
    // cmdOpen does with mnu_open.
    const QString none;
    // control, procedure, caption, shortcut, menu, budget, closes, hidden, shown, runs, handler
    std::vector<MainCommand> c = {
        {"mnu_new", "Sub mnu_new_Click", QStringLiteral("&Nowy"), none, "mnuBudzet", false, false, false, S::Modal, "mnu_new", &newBudget},
        {"mnu_open", "Sub mnu_open_Click", QStringLiteral("&Otwórz"), QStringLiteral("Ctrl+O"), "mnuBudzet", false, true, false, S::Child, "mnu_open", &openBudgetList},
        {"mnu_bills", "Sub mnu_bills_Click", QStringLiteral("&Uchwały"), QStringLiteral("Ctrl+U"), "mnuBudzet", true, false, false, S::Child, "mnu_bills", &billList},
        {"mnu_billWizard", "Sub mnu_billWizard_Click", QStringLiteral("Kreator nowej uchwały"), none, "mnuBudzet", true, false, false, S::Modal, "mnu_billWizard", &billWizard},
        {"mnu_RioExport", "Sub mnu_RioExport_Click", QStringLiteral("Eksport danych do Rio"), none, "mnuBudzet", true, false, true, S::Nothing, "mnu_RioExport", NotBuilt},
        {"mnu_budzetST", "Sub mnu_budzetST_Click", QStringLiteral("Eksport do BudżetST"), none, "mnuBudzet", true, true, false, S::Child, "mnu_budzetST", &budzetST},
        {"mnu_credits", "Sub mnu_credits_Click", QStringLiteral("&Kredyty, pożyczki"), none, "mnuBudzet", true, false, true, S::Nothing, "mnu_credits", NotBuilt},
        {"mnu_scheduleTemplate", "Sub mnu_scheduleTemplate_Click", QStringLiteral("Wzorce harmonogramu"), none, "mnuBudzet", false, true, false, S::Child, "mnu_scheduleTemplate", &scheduleTemplates},
        {"mnu_Import", "Sub mnu_Import_Click", QStringLiteral("&Import z Wintaro 1.x"), none, "mnuBudzet", false, false, false, S::Modal, "mnu_Import", &importOldData},
        {"mnu_close", "Sub mnu_close_Click", QStringLiteral("&Zakończ"), none, "mnuBudzet", false, false, false, S::Nothing, "mnu_close", &close},

        {"mnu_fun", "Sub mnu_fun_Click", QStringLiteral("Działy"), none, "mnu_Class", false, false, false, S::Modal, "mnu_fun", &functions},
        {"mnu_subFun", "Sub mnu_subFun_Click", QStringLiteral("Rozdziały"), none, "mnu_Class", false, false, false, S::Modal, "mnu_subFun", &subFunctions},
        {"mnu_par", "Sub mnu_par_Click", QStringLiteral("Paragrafy wydatków i dochodów"), none, "mnu_Class", false, false, false, S::Modal, "mnu_par", &paragraphs},
        {"mnu_parGroups", "Sub mnu_parGroups_Click", QStringLiteral("Grupy paragrafów"), none, "mnu_Class", false, false, false, S::Modal, "mnu_parGroups", &parGroups},
        {"mnu_parToGroups", "Sub mnu_parToGroups_Click", QStringLiteral("Przyporządkowanie paragrafów do grup"), none, "mnu_Class", false, false, false, S::Modal, "mnu_parToGroups", &parToGroups},
        {"mnu_par2", "Sub mnu_par2_Click", QStringLiteral("Paragrafy przychodów i rozchodów"), none, "mnu_Class", false, false, false, S::Modal, "mnu_par2", &paragraphsPrzych},

        {"mnu_tasks", "Sub mnu_tasks_Click", QStringLiteral("Zadania"), none, "mnu_dictionaries", true, false, false, S::Modal, "mnu_tasks", &tasks},
        {"mnu_units", "Sub mnu_units_Click", QStringLiteral("Jednostki podlegające"), none, "mnu_dictionaries", false, false, false, S::Modal, "mnu_units", &units},

        {"mnu_incomes", "Sub mnu_incomes_Click", QStringLiteral("Plan dochodów"), none, "mnu_reports", true, true, false, S::Child, "mnu_incomes", &planIncomes},
        {"mnu_outlays", "Sub mnu_outlays_Click", QStringLiteral("Plan wydatków"), none, "mnu_reports", true, true, false, S::Child, "mnu_outlays", &planOutlays},
        {"mnu_reportZmZw", "Sub mnu_reportZmZw_Click", QStringLiteral("Zmieny budżetu - zmniejszenia zwiększenie"), none, "mnu_customizedReports", false, false, false, S::Child, "mnu_reportZmZw", customizedReport1},
        {"mnu_olap", "Sub mnu_olap_Click", QStringLiteral("Analiza wielowymiarowa"), none, "mnu_reports", true, false, false, S::Child, "mnu_olap", &olap},
        {"mnu_przych", "Sub mnu_przych_Click", QStringLiteral("Plan przychodów i rozchodów"), none, "mnu_reports", true, true, false, S::Child, "mnu_przych", &przychReport},
        {"mnu_incomesReal", "Sub mnu_incomesReal_Click", QStringLiteral("Wykonanie dochodów"), none, "mnu_reports", true, true, false, S::Child, "mnu_incomesReal", &incomesReal},
        {"mnu_outlaysReal", "Sub mnu_outlaysReal_Click", QStringLiteral("Wykonanie wydatków"), none, "mnu_reports", true, true, false, S::Child, "mnu_outlaysReal", &outlaysReal},
        {"mnu_Schedule", "Sub mnu_Schedule_Click", QStringLiteral("Harmongram dochodów i wydatków"), none, "mnu_reports", true, true, false, S::Child, "mnu_Schedule", &scheduleReport},

        {"mnu_accounting", "Sub mnu_accounting_Click", QStringLiteral("Połączenie z bazą księgową"), none, "mnu_settings", false, false, false, S::Modal, "mnu_accounting", &accountingSetup},
        {"mnu_code", "Sub mnu_code_Click", QStringLiteral("Dane właściciela programu"), none, "mnu_settings", false, false, false, S::Modal, "mnu_code", &ownerData},
        {"mnu_databasePath", "Sub mnu_databasePath_Click", QStringLiteral("Ścieżka bazy danych"), none, "mnu_database", false, false, false, S::Modal, "mnu_databasePath", &databaseFolder},
        {"mnu_compactDatabase", "Sub mnu_compactDatabase_Click", QStringLiteral("Defragmentacja bazy danych"), none, "mnu_database", false, false, false, S::Nothing, "mnu_compactDatabase", &compactDatabase},
        {"mnu_backup", "Sub mnu_backup_Click", QStringLiteral("Tworzenie kopii zapasowej"), none, "mnu_database", false, false, false, S::Nothing, "mnu_backup", &backup},
        {"mnu_restore", "Sub mnu_restore_Click", QStringLiteral("Odtwarzanie danych z kopii"), none, "mnu_database", false, false, false, S::Nothing, "mnu_restore", &restoreData},
        {"mnu_columnsettings", "Sub mnu_columnsettings_Click", QStringLiteral("Kolumny i marginesy raportów"), none, "mnu_setReport", false, false, false, S::Modal, "mnu_columnsettings", &columnSettings},
        {"mnu_formats", "Sub mnu_formats_Click", QStringLiteral("Formaty liczb na raportach"), none, "mnu_setReport", false, false, false, S::Modal, "mnu_formats", &numberFormats},
        {"mnu_ReportColors", "Sub mnu_ReportColors_Click", QStringLiteral("Kolory sekcji"), none, "mnu_setReport", false, false, false, S::Modal, "mnu_ReportColors", &reportColors},

        {"mnu_options", "Sub mnu_options_Click", QStringLiteral("Sprawdź czy na serwerze znajduje sie nowsza wersja oprogramowania"), none, "mnu_refreshkit", false, false, false, S::Nothing, "mnu_options", &updateCheck},
        {"mnu_changeSettings", "Sub mnu_changeSettings_Click", QStringLiteral("Opcje"), none, "mnu_refreshkit", false, false, false, S::Modal, "mnu_changeSettings", &updateOptions},
        {"mnu_versinoHistory", "Sub mnu_versinoHistory_Click", QStringLiteral("Historia wersji"), none, "mnu_refreshkit", false, false, false, S::Modal, "mnu_versinoHistory", &versionHistory},

        {"mnu_index", "Sub mnu_index_Click", QStringLiteral("Spis treści"), none, "mnu_help", false, false, false, S::OutsideProgram, "mnu_index", &help},
        {"mnu_about", "Sub mnu_about_Click", QStringLiteral("O programie"), none, "mnu_help", false, false, false, S::Nothing, "mnu_about", &about},

        {"cmdOpen", "Sub cmdOpen_Click", QStringLiteral("&Otwórz"), none, nullptr, false, false, false, S::Child, "mnu_open", nullptr, 0, 1215},
        {"cmdBills", "Sub cmdBills_Click", QStringLiteral("&Uchwały"), none, nullptr, true, false, false, S::Child, "cmdBills", &freshBillList, 1215, 1215},
        {"cmdPlIncomes", "Sub cmdPlIncomes_Click", QStringLiteral("Plan dochodów"), none, nullptr, true, false, false, S::Child, "mnu_incomes", nullptr, 2430, 1275},
        {"cmdplOutlays", "Sub cmdplOutlays_Click", QStringLiteral("Plan wydatków"), none, nullptr, true, false, false, S::Child, "mnu_outlays", nullptr, 3705, 1275},
        {"cmdSpIncomes", "Sub cmdSpIncomes_Click", QStringLiteral("Wykonanie dochodów"), none, nullptr, true, false, false, S::Child, "mnu_incomesReal", nullptr, 4980, 1815},
        {"cmdSpOutlays", "Sub cmdSpOutlays_Click", QStringLiteral("Wykonanie wydatków"), none, nullptr, true, false, false, S::Child, "mnu_outlaysReal", nullptr, 6795, 1815},
        {"cmdHelp", "Sub cmdHelp_Click", QStringLiteral("Pomoc"), none, nullptr, false, false, false, S::OutsideProgram, "mnu_index", nullptr, 8610, 1215},
    };
    return c;
}

}  // namespace

// A parent is named by its control name, because captions repeat: mnu_reports and mnu_setReport
// are both "Raporty". Each parent stands before its submenus, so a reader that goes through the
// list once has already met the parent. A new submenu has to keep to that order, and its parent's
// name must match exactly.
const std::vector<MainMenu>& mainMenus()
{
    // The fourth value hides a menu; rows without it get the default false.
    static const std::vector<MainMenu> menus = {
        {"mnuBudzet", QStringLiteral("&Budżet"), nullptr},
        {"mnu_Class", QStringLiteral("&Klasyfikacja budżetowa"), nullptr},
        {"mnu_dictionaries", QStringLiteral("Słowniki"), nullptr},
        {"mnu_reports", QStringLiteral("Raporty"), nullptr},
        {"mnu_customizedReports", QStringLiteral("Raporty niestandardowe"), "mnu_reports", true},
        {"mnu_settings", QStringLiteral("Ustawienia"), nullptr},
        {"mnu_database", QStringLiteral("Baza danych"), "mnu_settings"},
        {"mnu_setReport", QStringLiteral("Raporty"), "mnu_settings"},
        {"mnu_refreshkit", QStringLiteral("Aktualizacje"), nullptr},
        {"mnu_help", QStringLiteral("Pomoc"), nullptr},
    };
    return menus;
}

// Built on the first call and shared by all later ones. findCommand keeps addresses of these
// elements, so the vector must stay constant: adding a row at run time could move the elements and
// leave its index pointing at freed memory.
const std::vector<MainCommand>& mainCommands()
{
    static const std::vector<MainCommand> commands = buildCommands();
    return commands;
}

// Finds a row by its exact control name, upper and lower case included, and returns nullptr for an
// unknown one. The result points into the table, so the caller must not delete it.
const MainCommand* findCommand(const QString& control)
{
    // The index is filled once, by a lambda that is called on the spot, so later lookups cost one
    // hash access.
    static const QHash<QString, const MainCommand*> index = [] {
        QHash<QString, const MainCommand*> h;
        // The loop variable must be a reference, as its address is stored; a copy would be gone
        // after each turn. Control names have to be unique: insert() replaces an earlier entry, so
        // of two rows with one name only the later could be found.
        for (const MainCommand& c : mainCommands())
            h.insert(QString::fromLatin1(c.control), &c);
        return h;
    }();
    return index.value(control, nullptr);
}

// A plain search is enough for this short list. It returns nullptr when no menu has the name,
// which includes the empty name.
const MainMenu* findMenu(const QString& name)
{
    for (const MainMenu& m : mainMenus())
        if (name == QLatin1String(m.name))
            return &m;
    return nullptr;
}

// Follows runs for one step only. cmdPlIncomes names mnu_incomes, whose handler is planIncomes,
// while mnu_incomes and cmdBills name themselves. A runs value must therefore name a row that has
// the handler itself, not a second button that refers further.
const MainCommand& target(const MainCommand& c)
{
    const MainCommand* t = findCommand(QString::fromLatin1(c.runs));
    // With an unknown runs name the command stands for itself. The result may then be the very
    // argument, so a caller that passes a temporary must not keep the reference.
    return t ? *t : c;
}

// Looks at the target and not at the row's own handler: cmdOpen has none but counts as built
// through openBudgetList, whereas mnu_RioExport leads to itself and to NotBuilt.
bool isBuilt(const MainCommand& c)
{
    return target(c).handler != nullptr;
}

// Whether the command is built is asked of its target, but hidden and needsBudget are read from
// the control's own row, so a button and its menu item must agree on them to be switched alike.
// With the budget commands off, mnu_bills gives false and mnu_fun true. The menu around a command
// plays no part: mnu_reportZmZw counts as enabled although mnu_customizedReports is hidden.
bool commandEnabled(const MainCommand& c, bool budgetCommandsOn)
{
    return isBuilt(c) && !c.hidden && (!c.needsBudget || budgetCommandsOn);
}
