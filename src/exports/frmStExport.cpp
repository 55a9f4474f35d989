/*
 * Shows the window that gathers the settings of a BudżetST export and starts it. showForm creates
 * the window, embeds it when there is an MDI area and has Form_Load fill the controls. cmdOK_Click
 * checks the input, packs it into an st::ExportInput, calls st::ExportToST and turns the outcome
 * or the exception into a message. The exporting_ flag spans that call and makes both the OK and
 * the Cancel command do nothing meanwhile.
 */
#include "exports/frmStExport.h"

#include "accounting/frmPath.h"
#include "exports/StExport.h"
#include "library/AppState.h"
#include "library/modLibrary.h"
#include "platform/clock/Clock.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/registry/RegistryHelper.h"
#include "platform/ui/Ui.h"
#include "widgets/DialogParts.h"
#include "widgets/Twips.h"
#include "widgets/WaitPanel.h"
#include "widgets/WindowLook.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <stdexcept>

namespace {

constexpr const char* Module = "frmStExport.frm";
const QString FormName = QStringLiteral("frmStExport");

QLabel* label(QWidget* parent, const QString& text, int left, int top, int width)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(twips(left), twips(top), twips(width), twips(315));
    return l;
}

// The year as typed: a whole number from 1 to 9999, or 0.
int typedYear(const QString& text)
{
    // Zero can mean "invalid" because the accepted range starts at 1: " 2024 " gives 2024, while
    // "0", "12a" and an empty text give 0.
    bool ok = false;
    const int year = text.trimmed().toInt(&ok);
    return ok && year >= 1 && year <= 9999 ? year : 0;
}

}  // namespace

const QString frmStExport::Caption = QStringLiteral("Eksport danych do programu BudżetST");

// The form deletes itself when closed, so the returned pointer is valid only until then. The panel
// is kept by reference and must outlive the form.
frmStExport* frmStExport::showForm(AppState& app, WaitPanel& panel, QMdiArea* mdi)
{
    auto* form = new frmStExport(app, panel);
    form->setAttribute(Qt::WA_DeleteOnClose);
    if (mdi) {
        dialogs::addChildWindow(mdi, form, FormName)->adjustSize();
    }
    // Runs after the form is embedded, because Form_Load centres the parent window when there is
    // one.
    form->Form_Load();
    form->show();
    return form;
}

frmStExport::frmStExport(AppState& app, WaitPanel& panel, QWidget* parent) : QWidget(parent), app_(app), panel_(panel)
{
    setObjectName(FormName);
    setWindowTitle(Caption);
    label(this, QStringLiteral("Kwartał sprawozdania"), 120, 480, 2100);
    label(this, QStringLiteral("Rok sprawozdania"), 120, 1020, 2100);
    label(this, QStringLiteral("Generuj plik dla"), 120, 1500, 2100);
    label(this, QStringLiteral("Data sprawozdania"), 120, 1980, 2100);
    label(this, QStringLiteral("Ścieżka wygenerowanych plików"), 120, 2400, 4000);
    cboQuarter = new QComboBox(this);
    cboQuarter->setObjectName(QStringLiteral("cboQuarter"));
    cboQuarter->setGeometry(twips(2300), twips(480), twips(1395), twips(315));
    txtYear = new QLineEdit(this);
    txtYear->setObjectName(QStringLiteral("txtYear"));
    txtYear->setGeometry(twips(2300), twips(1020), twips(1395), twips(315));
    cboType = new QComboBox(this);
    cboType->setObjectName(QStringLiteral("cboType"));
    cboType->setGeometry(twips(2300), twips(1500), twips(1395), twips(315));
    dtpGenDate = dialogs::dateBox(this, QStringLiteral("yyyy-MM-dd"));
    dtpGenDate->setObjectName(QStringLiteral("dtpGenDate"));
    dtpGenDate->setGeometry(twips(2300), twips(1980), twips(1395), twips(315));
    txtPath = new QLineEdit(this);
    txtPath->setObjectName(QStringLiteral("txtPath"));
    txtPath->setGeometry(twips(120), twips(2640), twips(5760), twips(315));
    cmdBrowse = new QPushButton(QStringLiteral("..."), this);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    cmdBrowse->setGeometry(twips(5985), twips(2640), twips(930), twips(315));
    cmdOK = dialogs::okButton(this);
    cmdOK->setGeometry(twips(4995), twips(3135), twips(915), twips(375));
    cmdCancel = dialogs::cancelButton(this);
    cmdCancel->setGeometry(twips(6015), twips(3135), twips(915), twips(375));
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    setFixedSize(twips(7035), twips(3615));
    look::applyBlueLook(this);
}

void frmStExport::Form_Load()
{
    errortrap::Procedure proc(Module, "Sub Form_Load");
    proc.run([&] {
        proc.step(10, [&] { txtYear->setText(QString::number(app_.currentBudgetYear)); });
        proc.step(20, [&] { txtPath->setText(RegistryHelper().read(QStringLiteral("lastSaveStPath"))); });
        proc.step(30, [&] { PopulateControls(); });
        proc.step(40, [&] { modLibrary::centerForm(parentWidget() ? parentWidget() : this); });
    });
}

void frmStExport::PopulateControls()
{
    cboQuarter->clear();
    cboQuarter->addItems({QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III"), QStringLiteral("IV")});
    // Filling an empty combo box selects its first entry; clearing that forces a deliberate
    // choice, and cmdOK_Click refuses an index below 0. The entry texts go to the export as they
    // stand, so they must remain the numerals it recognises.
    cboQuarter->setCurrentIndex(-1);
    cboType->clear();
    // The order matters: cmdOK_Click takes index 0 as outlays and the other entry as incomes.
    cboType->addItems({QStringLiteral("Wydatków"), QStringLiteral("Dochodów")});
    dtpGenDate->setDate(Clock::today());
    cboType->setCurrentIndex(0);
}

void frmStExport::cmdBrowse_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdBrowse_Click");
    proc.run([&] {
        // The folder window starts from the typed path only if that exists, otherwise from an
        // empty one.
        const QString start = QFileInfo::exists(txtPath->text()) ? txtPath->text() : QString();
        proc.step(10, [&] { frmPath::showForm(this, QStringLiteral("Wskaź scieżkę gdzie mają być zapisane wygenerowane pliki"), start); });
    });
}

void frmStExport::cmdCancel_Click()
{
    // A running export still needs this form: cmdOK_Click uses its members after ExportToST
    // returns, and closing would have the form deleted.
    if (exporting_)
        return;
    // Inside an MDI area the frame is closed rather than the form alone, so no empty frame
    // remains.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void frmStExport::cmdOK_Click()
{
    // The export refills this run's work-table rows while the accounting system is read, and
    // lets the window system run meanwhile: a second confirmation then is refused.
    if (exporting_)
        return;
    errortrap::Procedure proc(Module, "Sub cmdOK_Click");
    proc.run([&] {
        const QString path = txtPath->text();
        // A folder is asked for: an existing file is no place for the file.
        if (!path.isEmpty() && !QFileInfo(path).isDir()) {
            ui::msgBox(QStringLiteral("Wprowadzona ścieżka jest niepoprawna, podaj poprawną ścieżkę i spróbuj ponownie"));
            return;
        }
        // An empty path passes the check above and is refused only further down. The path is
        // therefore stored before the quarter and year are checked, and a mistake in those does
        // not lose it.
        proc.step(20, [&] { RegistryHelper().write(QStringLiteral("lastSaveStPath"), path); });
        if (cboQuarter->currentIndex() < 0) {
            ui::msgBox(QStringLiteral("Wprowadź kwartał, którego dotyczy sprawozdanie"));
            return;
        }
        const int year = typedYear(txtYear->text());
        if (year == 0) {
            ui::msgBox(QStringLiteral("Wprowadzony rok jest niepoprwany. Spróbuj ponownie"));
            txtYear->setFocus();
            return;
        }
        if (path.isEmpty()) {
            ui::msgBox(QStringLiteral("Wprowadź ścieżkę, gdzie mają być zapisane wygenerowane pliki"));
            txtPath->setFocus();
            return;
        }
        // The values follow the field order of ExportInput: path, quarter, year, report date,
        // side. Reordering that struct would break this line.
        const st::ExportInput in{path, cboQuarter->currentText(), year, dtpGenDate->date(), cboType->currentIndex() == 0};
        // Set before the export starts, since events handled during it can reach the OK and Cancel
        // commands again.
        exporting_ = true;
        ui::BusyPointer busy;
        st::Outcome outcome = st::Outcome::NoData;
        try {
            outcome = st::ExportToST(app_, panel_, in);
        } catch (const std::exception& e) {
            // The wait panel goes and the flag is cleared before the message opens, here and on
            // the normal path. The exception's text is the reason shown to the user.
            panel_.unload();
            exporting_ = false;
            ui::msgBox(QStringLiteral("Nie udało się wyeksportować danych do programu BudżetST.\r\n") + QString::fromUtf8(e.what()),
                       ui::Buttons::Ok, ui::Icon::Critical);
            return;
        }
        panel_.unload();
        exporting_ = false;
        // Only Done means that a file was written; each other outcome tells the user what to put
        // right.
        switch (outcome) {
        case st::Outcome::NoOwner:
            ui::msgBox(QStringLiteral("Aby wygenerować plik, należy wprowadzić dane o właścicielu: Typ gimy, kod jst oraz regon"));
            break;
        case st::Outcome::NoData:
            ui::msgBox(QStringLiteral("Brak danych, ustaw polaczenie z baza ksiegowa i sprobuj ponownie"));
            break;
        case st::Outcome::NotRead:
            ui::msgBox(NotReadText, ui::Buttons::Ok, ui::Icon::Warning);
            break;
        case st::Outcome::Done:
            ui::msgBox(QStringLiteral("Dane zostały wyeksportowane pomyślnie"));
            break;
        }
    });
    // Repeated for a run that left the body before either reset above; with the flag still set, OK
    // and Cancel would stay refused.
    exporting_ = false;
}
