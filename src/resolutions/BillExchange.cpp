/*
 * Carries out the actions on a whole budget resolution: deletion, XML export and import, and the
 * start of an outside exporter. A resolution lives in two databases, its data behind
 * dataConnection and its text document behind docsConnection, so deletion takes two statements in
 * a fixed order. Reading and writing the XML is left to the bill class; the functions here ask for
 * the file, show the messages and refresh the budget entries in memory. Each returns a bool that
 * tells the caller whether the main action happened, even if a later refresh failed.
 */
#include "resolutions/BillExchange.h"

#include "exports/bill.h"
#include "library/AmountFormat.h"
#include "library/AppState.h"
#include "library/BudArr.h"
#include "platform/db/Connection.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <optional>
#include <stdexcept>

namespace {

constexpr const char* Module = "frmBills.frm";

const QString DeleteBill = QStringLiteral("delete from bills where bl_id=?");
// The documents database has its own bills table, where doc_billId holds the bl_id of the
// resolution the text belongs to.
const QString DeleteDocument = QStringLiteral("delete from bills where doc_billId=?");

const QString RemoveQuestion = QStringLiteral("Czy na pewno chcesz usunąć tą uchwałę?");
const QString XmlFilter = QStringLiteral("Pliki XML (*.xml);;Wszystkie pliki (*.*)");
const QString ExportTitle = QStringLiteral("Zapisz uchwałę jako");
const QString ImportTitle = QStringLiteral("Wskaż plik z danymi z uchwały budżetowej");
const QString ExportDone = QStringLiteral("Uchwała została zapisana pomyślnie");
const QString ExportFailed = QStringLiteral("Wysąpił błąd podczas zapisywania uchwały");
const QString ImportDone = QStringLiteral("Uchwała została wczytana pomyślnie");
const QString ImportFailed = QStringLiteral(
    "Wysąpił błąd podczas wczytywania uchwały. Upewnij się, że format pliku jest zgodny ze specyfikacją");
const QString ImportClassificationProblem = QStringLiteral(
    "Uchwała została wczytana, lecz wystąpiły problemy z klasyfikacją. Proszę sprawdzić czy słowniki "
    "klasyfikacji są aktualne");
const QString ExporterName = QStringLiteral("Przekaznik.exe");
// The sender belongs to the Ministry's system and is not delivered with this program.
const QString MissingExporterNote = QStringLiteral(
    " Program przekazujący uchwały do systemu Besti@ pochodzi spoza programu Wintaro 4.0 i nie jest z nim "
    "dostarczany: program szuka go w swoim folderze.");

// A message box taller than the screen hides its OK button: the rest is counted.
constexpr std::size_t MaxListedPositions = 20;

// Names the kind of a position for the message. A number outside 1 to 4 is shown as digits, so the
// line still tells the clerk what was in the file.
QString kindName(std::int32_t typ)
{
    switch (typ) {
    case 1: return QStringLiteral("Dochody");
    case 2: return QStringLiteral("Wydatki");
    case 3: return QStringLiteral("Przychody");
    case 4: return QStringLiteral("Rozchody");
    }
    return QString::number(typ);
}

// One position that was not stored, with its classification and amounts, so that the clerk
// can add it by hand: "Wydatki: dział 750, rozdział 75023, paragraf 4210 – własne 8 500,00,
// zlecone 0,00, porozumienia 0,00".
QString droppedLine(const billItem& item)
{
    const QString kind = kindName(item.Typ) + QStringLiteral(": ");
    // Only incomes (1) and outlays (2) are listed with division, chapter and three amounts; other
    // kinds show the paragraph and the own amount alone.
    if (item.Typ != 1 && item.Typ != 2)
        return kind + QStringLiteral("paragraf %1 – %2").arg(item.Paragraf, formatListAmount(item.Wlasne));
    // The division is the first three characters of the chapter, so chapter "75023" gives division
    // "750".
    return kind + QStringLiteral("dział %1, rozdział %2, paragraf %3 – własne %4, zlecone %5, porozumienia %6")
                      .arg(item.Rozdzial.left(3), item.Rozdzial, item.Paragraf, formatListAmount(item.Wlasne),
                           formatListAmount(item.Zlecone), formatListAmount(item.Porozumienia));
}

QString droppedText(const std::vector<billItem>& dropped)
{
    if (dropped.empty())
        return {};
    QString text = QStringLiteral("\r\n\r\nNie zapisano pozycji:");
    for (std::size_t i = 0; i < dropped.size() && i < MaxListedPositions; ++i)
        text += QStringLiteral("\r\n") + droppedLine(dropped[i]);
    // With 23 dropped positions the loop lists 20 and this line adds "… i 3 dalszych"; with
    // exactly 20 nothing is added.
    if (dropped.size() > MaxListedPositions)
        text += QStringLiteral("\r\n… i %1 dalszych").arg(dropped.size() - MaxListedPositions);
    return text;
}

// Both directions use the same XML filter. An empty path means that no file was chosen, and the
// callers end without a message.
QString askForFile(ui::FileDialog::Kind kind, const QString& title)
{
    ui::FileDialog d;
    d.kind = kind;
    d.caption = title;
    d.filter = XmlFilter;
    return ui::service().file(d);
}

void deleteResolution(AppState& app, std::int32_t billId)
{
    app.dataConnection->execute(DeleteBill, {billId});
}

void deleteDocument(AppState& app, std::int32_t billId)
{
    app.docsConnection->execute(DeleteDocument, {billId});
}

}  // namespace

// Has no error trap of its own: an exception from the first deletion leaves before the second is
// tried and reaches the caller.
void deleteBill(AppState& app, std::int32_t billId)
{
    deleteResolution(app, billId);
    deleteDocument(app, billId);
}

bool removeBill(AppState& app, std::int32_t billId)
{
    // Ids of stored resolutions are positive, so zero or less means there is nothing to delete and
    // no question is asked.
    if (billId <= 0)
        return false;
    if (ui::msgBox(RemoveQuestion, ui::Buttons::YesNo, ui::Icon::Question, {}, 1) != ui::Answer::Yes)
        return false;

    // The two files take no common transaction. The resolution goes first: a document left
    // behind by a failure in between is never shown again, as ids are not reused, while a
    // resolution without its text would lose it.
    errortrap::Procedure proc(Module, "Sub cmdRemove_Click");
    bool removed = false;
    proc.run([&] {
        // The step reports whether it succeeded. On failure the document and the entries in memory
        // are left as they were.
        removed = proc.step(30, [&] { deleteResolution(app, billId); });
        if (!removed)
            return;
        // From here on removed is already true and is not taken back: the resolution is gone, so
        // the list must drop its row even if the document or the reload fails.
        proc.step(40, [&] { deleteDocument(app, billId); });
        proc.step(80, [&] { updateBudArr(app, app.currentBudgetId); });
    });
    return removed;
}

bool exportBill(AppState& app, std::int32_t billId, QWidget* /*parent*/)
{
    if (billId <= 0)
        return false;
    const QString path = askForFile(ui::FileDialog::Kind::Save, ExportTitle);
    if (path.isEmpty())
        return false;

    // Held in an optional so that the busy pointer can be ended by reset before a message box
    // opens, and still ends by itself on every other way out.
    std::optional<ui::BusyPointer> busy(std::in_place);
    bill document(app);
    if (!document.loadFromDatabase(billId)) {
        busy.reset();
        ui::msgBox(ExportFailed, ui::Buttons::Ok, ui::Icon::Critical);
        return false;
    }
    const bool saved = document.saveToFile(path);
    busy.reset();
    if (saved)
        ui::msgBox(ExportDone);
    else
        ui::msgBox(ExportFailed, ui::Buttons::Ok, ui::Icon::Critical);
    return saved;
}

bool importBill(AppState& app, QWidget* /*parent*/, const std::function<void()>& rebuildList)
{
    const QString path = askForFile(ui::FileDialog::Kind::Open, ImportTitle);
    if (path.isEmpty())
        return false;

    std::optional<ui::BusyPointer> busy(std::in_place);
    bill document(app);
    // Starts negative so that a file that cannot be loaded ends in the same failure branch as a
    // failed save. From saveToDatabase, a negative result means nothing was stored, 0 a full
    // success, and a positive one a stored resolution with classification problems.
    std::int32_t result = -1;
    if (document.loadFromFile(path)) {
        std::int32_t billId = 0;
        result = document.saveToDatabase(billId, app.currentBudgetId);
    }
    if (result < 0) {
        busy.reset();
        ui::msgBox(ImportFailed, ui::Buttons::Ok, ui::Icon::Critical);
        return false;
    }

    // The resolution is stored by now, so errors in this refresh go to the trap and do not change
    // the result of true.
    errortrap::Procedure proc(Module, "Sub cmdImport_Click");
    proc.run([&] {
        // The entries in memory are reloaded before the list is rebuilt, so that the windows do
        // not work from the figures before the import.
        proc.step(60, [&] { updateBudArr(app, app.currentBudgetId); });
        proc.step(70, [&] {
            if (rebuildList)
                rebuildList();
            else if (app.windows.showBills)
                app.windows.showBills(app.currentBudgetId);
        });
    });
    busy.reset();
    if (result == 0)
        ui::msgBox(ImportDone);
    else
        ui::msgBox(ImportClassificationProblem + droppedText(document.droppedItems()), ui::Buttons::Ok,
                   ui::Icon::Information);
    return true;
}

QString bestiaExporterPath(const AppState& app)
{
    // Only builds the path; whether the file exists is checked by exportToBestia.
    return QDir::toNativeSeparators(QDir(app.programFolder).absoluteFilePath(ExporterName));
}

bool exportToBestia(AppState& app, std::int32_t billId)
{
    const QString exporter = bestiaExporterPath(app);
    if (billId <= 0)
        return false;
    // isFile is false for a missing path and for a folder of that name alike.
    if (!QFileInfo(exporter).isFile()) {
        ui::msgBox(QStringLiteral("Nie można odnaleźć pliku: ") + exporter
                   + QStringLiteral(", który jest niezbędny do poprawnego działania programu.") + MissingExporterNote);
        return false;
    }

    errortrap::Procedure proc(Module, "Sub cmdBestia_Click");
    bool started = false;
    proc.run([&] {
        // The database path is made absolute because the exporter starts with programFolder as its
        // working directory, where a relative path could point elsewhere.
        proc.step(40, [&] {
            const QStringList arguments = {QString::number(billId),
                                           QDir::toNativeSeparators(QFileInfo(app.databasePaths[0]).absoluteFilePath())};
            // startDetached reports failure by returning false, so it is turned into an exception
            // that the error trap can show; started then stays false.
            if (!QProcess::startDetached(exporter, arguments, app.programFolder))
                throw std::runtime_error(("Nie można uruchomić programu " + exporter).toStdString());
            started = true;
        });
    });
    return started;
}
