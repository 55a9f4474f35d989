/*
 * Shows a pivot cube in a window with buttons for preview, export, transposition, totals, and
 * saving or loading a layout. Control enters through handOver(), which finds or creates the
 * window, empties its cube and returns that cube for the caller to fill. The buttons then work on
 * the same cube through CubeX, so nothing is passed between them. Exports start from the menu
 * borrowed from the holder form and meet in exportCube().
 */
#include "execution/frmOlap.h"

#include "execution/OlapExport.h"
#include "execution/OlapLayout.h"
#include "library/AppState.h"
#include "platform/report/Export.h"
#include "platform/ui/Ui.h"
#include "reporting/frmPreview.h"
#include "widgets/Twips.h"
#include "widgets/WindowLook.h"
#include "widgets/frmFakeMenuForm.h"
#include "widgets/DialogParts.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QVBoxLayout>

namespace {

const QString FormName = QStringLiteral("frmOlap");
const QString LayoutFilter = QStringLiteral("Plik układu (*.lt)");
const QString LoadFailed = QStringLiteral("Nie można załadować ustawień");
const QString WriteFailed = QStringLiteral("Błąd podczas zapisu pliku: ");
const QString NotOpened = QStringLiteral("Brak programu, który otworzyłby ten plik. Plik zapisano jako: %1");
// The spreadsheet takes plain numbers; the cube's own format comes back afterwards.
const QString SpreadsheetNumberFormat = QStringLiteral("0000.00");

}  // namespace

// The reference leads into the window's own view, and the window deletes itself on close, so a
// caller must not keep it beyond that. An open window is reused, and its earlier contents are
// cleared before the reference is returned.
pivot::Cube& frmOlap::handOver(AppState& app, QMdiArea* mdi, frmFakeMenuForm* holder)
{
    frmOlap* form = instance(mdi);
    if (!form) {
        form = new frmOlap(app, holder);
        form->setAttribute(Qt::WA_DeleteOnClose);
        if (mdi) {
            QMdiSubWindow* sub = mdi->addSubWindow(form);
            sub->setObjectName(FormName);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            sub->showMaximized();
        } else {
            form->showMaximized();
        }
        // Runs only for a new window. Running it again on a reused one would connect the menu
        // actions a second time, and one click would then export twice.
        form->Form_Load();
    }
    form->CubeX->cube().clear();
    return form->CubeX->cube();
}

// A window counts only if both its type and its object name match. closeEvent() blanks the name,
// so a closed window still waiting for deletion is not found and handOver() builds a new one.
// Without an MDI area the search covers top-level widgets.
frmOlap* frmOlap::instance(QMdiArea* mdi)
{
    if (mdi) {
        for (QMdiSubWindow* sub : mdi->subWindowList())
            if (auto* form = qobject_cast<frmOlap*>(sub->widget()); form && form->objectName() == FormName)
                return form;
        return nullptr;
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<frmOlap*>(w); form && form->objectName() == FormName)
            return form;
    return nullptr;
}

frmOlap::frmOlap(AppState& app, frmFakeMenuForm* holder, QWidget* parent)
    : QWidget(parent), app_(app), holder_(holder)
{
    setObjectName(FormName);
    setWindowTitle(Caption);
    CubeX = new pivot::View(this);
    CubeX->setObjectName(QStringLiteral("CubeX"));
    auto button = [this](const char* name, const QString& caption, int width, int height) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumSize(twips(width), twips(height));
        return b;
    };
    cmdPrint = button("cmdPrint", QStringLiteral("Podgląd wydruku"), 1455, 405);
    cmdExport = button("cmdExport", QStringLiteral("Eksport"), 1020, 405);
    cmdSave = button("cmdSave", QStringLiteral("Zapisz układ"), 1215, 405);
    cmdLoad = button("cmdLoad", QStringLiteral("Załaduj układ"), 1215, 405);
    cmdTransposition = button("cmdTransposition", QStringLiteral("Transpozycja"), 1215, 405);
    cmdTotals = button("cmdTotals", QStringLiteral("Sumy"), 900, 315);
    cmdExit = button("cmdExit", QStringLiteral("&Zamknij"), 1035, 405);
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdExport, &QPushButton::clicked, this, [this] { cmdExport_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdLoad, &QPushButton::clicked, this, [this] { cmdLoad_Click(); });
    connect(cmdTransposition, &QPushButton::clicked, this, [this] { cmdTransposition_Click(); });
    connect(cmdTotals, &QPushButton::clicked, this, [this] { cmdTotals_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdPrint, cmdExport, cmdSave, cmdLoad, cmdTransposition, cmdTotals})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(cmdExit);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(twips(15), 0, twips(15), twips(60));
    layout->addWidget(CubeX, 1);
    layout->addLayout(buttons);
    look::applyBlueLook(this);
    resize(twips(10200), twips(8130));

    // generateDouble() gives a value from 0 up to but not including 1, so the result runs from 0
    // to 999; 0.4567, for example, becomes 456.
    drawNumber = [] { return int(QRandomGenerator::global()->generateDouble() * 1000); };
    // popMenuX is read at the moment of the click, not captured now, because Form_Load() fills it
    // in only after construction.
    popupMenu = [this](const QPoint& at) {
        if (popMenuX)
            popMenuX->exec(at);
    };
}

QWidget* frmOlap::frame()
{
    return dialogs::frameOf(this);
}

// The menu and its actions belong to the holder and can outlive this window. Passing this as the
// context of each connection makes Qt drop it when the window is destroyed, so the lambdas never
// run on a deleted form.
void frmOlap::Form_Load()
{
    if (holder_) {
        popMenuX = holder_->menu(QStringLiteral("mnu_cubeExport"));
        popMenuXLS = holder_->item(QStringLiteral("mnu_cubeExportXLS"));
        popMenuDOC = holder_->item(QStringLiteral("mnu_cubeExportDOC"));
        popMenuHTML = holder_->item(QStringLiteral("mnu_cubeExportHTML"));
        if (popMenuXLS)
            connect(popMenuXLS, &QAction::triggered, this, [this] { popMenuXLS_Click(); });
        if (popMenuDOC)
            connect(popMenuDOC, &QAction::triggered, this, [this] { popMenuDOC_Click(); });
        if (popMenuHTML)
            connect(popMenuHTML, &QAction::triggered, this, [this] { popMenuHTML_Click(); });
    }
    pivot::Cube& cube = CubeX->cube();
    cube.setTotalsCaption(QStringLiteral("Razem"));
    cube.setValuesCaption(QStringLiteral("Wartości"));
}

void frmOlap::cmdPrint_Click()
{
    // Inside an MDI area the direct parent is the sub-window, which leads to the area where the
    // preview should open. A free-standing window passes null.
    auto* mdi = qobject_cast<QMdiSubWindow*>(parentWidget()) ? qobject_cast<QMdiSubWindow*>(parentWidget())->mdiArea()
                                                               : nullptr;
    frmPreview* preview = frmPreview::open(mdi);
    preview->setWindowTitle(Caption);
    preview->ARViewer->setPages(olapexport::pages(CubeX->cube()));
    preview->showForm();
}

// The menu opens at the button's top right corner, converted to screen coordinates.
void frmOlap::cmdExport_Click()
{
    popupMenu(cmdExport->mapToGlobal(QPoint(cmdExport->width(), 0)));
}

void frmOlap::cmdTransposition_Click()
{
    pivot::Cube& cube = CubeX->cube();
    cube.setTransposed(!cube.transposed());
}

void frmOlap::cmdTotals_Click() { CubeX->cube().tot(); }

void frmOlap::cmdExit_Click()
{
    dialogs::closeChildWindow(this);
}

// The frame got the same object name in handOver(), so it is cleared as well when it is a separate
// widget.
void frmOlap::closeEvent(QCloseEvent* e)
{
    // Discarding the window discards the cube: the next hand-over starts empty.
    setObjectName(QString());
    if (QWidget* f = frame(); f != this)
        f->setObjectName(QString());
    e->accept();
}

// The extension selects the writer: xlsx takes the pages built with the extra flag, doc goes
// through the RTF writer, and any other value ends up as HTML. False means the file was not
// written.
bool frmOlap::writeExport(const QString& path, const QString& extension)
{
    const pivot::Cube& cube = CubeX->cube();
    if (extension == QLatin1String("xlsx"))
        return report::exportXls(olapexport::pages(cube, true), path).ok;
    if (extension == QLatin1String("doc"))
        return report::exportRtf(olapexport::pages(cube), path).ok;
    return olapexport::writeHtml(cube, path);
}

void frmOlap::exportCube(const QString& baseName, const QString& extension, bool askForPath)
{
    pivot::Cube& cube = CubeX->cube();
    // Taken before anything changes the format, so the same value can be put back after the
    // export.
    const QString kept = cube.numberFormat();
    // Into the per-user folder, under a number no earlier export holds.
    QDir().mkpath(app_.userFolder);
    QString fileName = olapexport::freeName(app_.userFolder, baseName, extension, drawNumber);
    if (askForPath) {
        ui::FileDialog d;
        d.kind = ui::FileDialog::Kind::Save;
        d.caption = QStringLiteral("Podaj ścieżkę oraz nazwę pliku");
        d.filter = QStringLiteral("Pliki excel (*.xlsx)");
        // An empty fileName means no free name was found. The dialog then proposes the plain base
        // name with the extension and leaves the choice to the user.
        d.fileName = fileName.isEmpty() ? baseName + u'.' + extension : fileName;
        d.defaultSuffix = extension;
        const QString chosen = ui::service().file(d);
        if (chosen.isEmpty())
            return;
        fileName = chosen;
    }
    // Reached only without the dialog, since a chosen path is never empty. There is no file name
    // to report, so the message gives the folder.
    if (fileName.isEmpty()) {
        ui::msgBox(WriteFailed + app_.userFolder, ui::Buttons::Ok, ui::Icon::Critical);
        return;
    }
    // Changed only after the dialog, so cancelling leaves the cube's format untouched.
    if (extension == QLatin1String("xlsx"))
        cube.setNumberFormat(SpreadsheetNumberFormat);
    bool ok = false;
    // A standard exception becomes an ordinary failure here, so control still reaches the line
    // that restores the number format. The busy object ends with this block, before any message
    // box opens.
    try {
        ui::BusyPointer busy;
        ok = writeExport(fileName, extension);
    } catch (const std::exception&) {
        ok = false;
    }
    cube.setNumberFormat(kept);
    if (!ok) {
        ui::msgBox(WriteFailed + fileName, ui::Buttons::Ok, ui::Icon::Critical);
        return;
    }
    // Written where the clerk would not look (the Word and HTML exports choose no folder):
    // without a program to show it, the file would be lost to them.
    if (!ui::service().openDocument(fileName))
        ui::msgBox(NotOpened.arg(QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath())), ui::Buttons::Ok,
                   ui::Icon::Information);
}

void frmOlap::saveLayout()
{
    const pivot::Cube& cube = CubeX->cube();
    QString path;
    // An existing file needs a decision: Yes goes on to overwrite it, No shows the file dialog
    // again, and Cancel gives up without writing.
    for (;;) {
        ui::FileDialog d;
        d.kind = ui::FileDialog::Kind::Save;
        d.filter = LayoutFilter;
        path = ui::service().file(d);
        if (path.isEmpty())
            return;
        if (!QFileInfo::exists(path))
            break;
        const ui::Answer a = ui::msgBox(QStringLiteral("Plik \"%1\" już istnieje. Czy zastąpić ten plik?").arg(path),
                                        ui::Buttons::YesNoCancel, ui::Icon::Warning, QStringLiteral("Plik istnieje"));
        if (a == ui::Answer::Yes)
            break;
        if (a == ui::Answer::Cancel)
            return;
    }
    // The whole layout is built in memory before the file is opened, so text that cannot be
    // written leaves an existing file as it was.
    QByteArray bytes;
    try {
        bytes = olaplayout::write(cube);
    } catch (const olaplayout::UnwritableText& e) {
        ui::msgBox(olaplayout::unwritableMessage(e.text), ui::Buttons::Ok, ui::Icon::Critical);
        return;
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit(). The
    // conditions run in order, so a short write skips the commit and the old file survives.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        ui::msgBox(WriteFailed + path, ui::Buttons::Ok, ui::Icon::Critical);
}

// Failures inside loadLayout() arrive as exceptions and end in one message. Cancelling the file
// dialog returns normally, so it shows none.
void frmOlap::cmdLoad_Click()
{
    try {
        loadLayout();
    } catch (const std::exception&) {
        ui::msgBox(LoadFailed);
    }
}

void frmOlap::loadLayout()
{
    QString path;
    // A missing file brings the dialog back after the message; only an existing file or a cancel
    // ends the loop.
    for (;;) {
        ui::FileDialog d;
        d.kind = ui::FileDialog::Kind::Open;
        d.filter = LayoutFilter;
        path = ui::service().file(d);
        if (path.isEmpty())
            return;
        if (QFileInfo::exists(path))
            break;
        ui::msgBox(QStringLiteral("Plik nie istnieje. Wybierz inny plik."), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("Brak pliku"));
    }
    // Asking for one byte more than the limit lets an oversized file be told from one that just
    // fits: with a limit of 100, a file of 100 bytes yields 100, and a longer one yields 101.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the layout file");
    // A file beyond the limit is refused on what was read of it: never read whole.
    olaplayout::apply(CubeX->cube(), f.read(olaplayout::MaxFileBytes + 1));
}
