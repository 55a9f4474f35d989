/*
 * Runs the dialog that packs the resolution selected in the resolutions window and either copies
 * the package into a folder or mails it. Form_Load restores the last choice, address and folder
 * from the registry, and opt_Click keeps the fields in step with the chosen radio button.
 * cmdOK_Click does the work in one pass: it checks the owner's code, takes the resolution from the
 * list, has rio::createXML build an archive, delivers it and deletes that archive. exportDone
 * records a successful delivery and decides whether the dialog closes.
 */
#include "exports/frmSendToRio.h"

#include "exports/RioPackage.h"
#include "library/AppState.h"
#include "library/RioUtils.h"
#include "platform/clock/Clock.h"
#include "platform/mail/Mail.h"
#include "platform/registry/RegistryHelper.h"
#include "platform/ui/Ui.h"
#include "resolutions/BillList.h"
#include "resolutions/frmBills.h"
#include "widgets/DialogParts.h"
#include "widgets/Twips.h"
#include "widgets/WindowLook.h"
#include "text/modTX.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <stdexcept>

namespace {

constexpr const char* LogName = "riosvr";

const QString JstMessage = QStringLiteral("Wprowadzony kod jst jest nieprawidłowy Wprowadź właściwy kod jst w danych "
                                          "właściciela i spróbuj ponownie");
const QString PathMessage = QStringLiteral("Nie wprowadzono ścieżki, gdzie ma być zapisany plik lub wprowadzona ścieżka jest "
                                           "nieprawidłowa.");
const QString AddressMessage = QStringLiteral("Nie wprowadzono adresu mail lub wprowadzony adres jest nieprawidłowy.\r\n"
                                              "W polu adres mailowy należy wprowadzić adres, na który ma zostać przesłane "
                                              "potwierdzenie otrzymania danych.");
const QString FailureMessage = QStringLiteral("Wysąpił błąd podczas próby wysłania pliku z uchwałą do RIO");

QLabel* label(QWidget* parent, const QString& text, int left, int top, int width, int height)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(twips(left), twips(top), twips(width), twips(height));
    return l;
}

// Raised by a step of the send command; the command logs and reports it.
struct SendFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace

const QString frmSendToRio::Caption = QStringLiteral("Wyślij uchwałę do RIO");

std::function<mail::Result(const mail::Relay&, const mail::Message&)> frmSendToRio::sendMail = &mail::send;

// The dialog lives on the stack and exec blocks until it is closed, so Form_Load has to fill the
// fields before that call. When billsWindow is not a frmBills the list is null, and the send
// command then finds no resolution.
void frmSendToRio::showForm(AppState& app, QWidget* billsWindow)
{
    auto* bills = qobject_cast<frmBills*>(billsWindow);
    frmSendToRio window(app, bills ? bills->lstBills : nullptr, billsWindow);
    window.Form_Load();
    window.exec();
}

frmSendToRio::frmSendToRio(AppState& app, QTreeWidget* lstBills, QWidget* parent)
    : QDialog(parent, dialogs::fixedSizeFlags()), app_(app), lstBills_(lstBills)
{
    setObjectName(QStringLiteral("frmSendToRio"));
    setWindowTitle(Caption);
    setModal(true);

    auto* group = new QButtonGroup(this);
    opt[0] = new QRadioButton(QStringLiteral("Wyślij uchwałę mailem"), this);
    opt[0]->setGeometry(twips(210), twips(165), twips(3025), twips(300));
    opt[1] = new QRadioButton(QStringLiteral("Zapisz plik na dysku"), this);
    opt[1]->setGeometry(twips(195), twips(1095), twips(3025), twips(300));
    // The group ids equal the array index, 0 for mail and 1 for disk, and the group makes the two
    // buttons exclusive.
    for (int i = 0; i < 2; ++i) {
        opt[size_t(i)]->setObjectName(QStringLiteral("opt%1").arg(i));
        group->addButton(opt[size_t(i)], i);
    }
    // A change of choice toggles both buttons; reacting only to the one switched on runs opt_Click
    // once per change.
    connect(group, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            opt_Click();
    });
    label(this, QStringLiteral("Adres mail na, na który ma zostać wysłane potwierdzenie:"), 495, 495, 5460, 240);
    txtMailAddress = new QLineEdit(this);
    txtMailAddress->setObjectName(QStringLiteral("txtMailAddress"));
    txtMailAddress->setGeometry(twips(480), twips(735), twips(5910), twips(285));
    label(this, QStringLiteral("Podaj ścieżkę"), 510, 1560, 1400, 240);
    txtPath = new QLineEdit(this);
    txtPath->setObjectName(QStringLiteral("txtPath"));
    txtPath->setGeometry(twips(1935), twips(1530), twips(3990), twips(285));
    cmdBrowse = new QPushButton(QStringLiteral("..."), this);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    cmdBrowse->setGeometry(twips(5970), twips(1515), twips(915), twips(315));
    label(this, QStringLiteral("Uwagi"), 225, 2085, 600, 240);
    txtMemo = new QPlainTextEdit(this);
    txtMemo->setObjectName(QStringLiteral("txtMemo"));
    txtMemo->setGeometry(twips(855), twips(2070), twips(6015), twips(1395));
    cmdOK = dialogs::okButton(this);
    cmdOK->setGeometry(twips(4950), twips(3645), twips(915), twips(375));
    cmdCancel = dialogs::cancelButton(this);
    cmdCancel->setGeometry(twips(5970), twips(3645), twips(915), twips(375));
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    setFixedSize(twips(7080), twips(4125));
    look::applyBlueLook(this);
}

void frmSendToRio::Form_Load()
{
    RegistryHelper reg;
    // Disk is checked first and opt_Click called directly, so the fields start in a defined state.
    // A stored value other than "1", an empty one included, then switches to mail, and the toggle
    // handler runs opt_Click again.
    opt[1]->setChecked(true);
    opt_Click();
    if (reg.read(QStringLiteral("RioOpt")) != u"1")
        opt[0]->setChecked(true);
    txtMailAddress->setText(reg.read(QStringLiteral("mailAddress")));
    txtPath->setText(reg.read(QStringLiteral("RioPath")));
}

void frmSendToRio::opt_Click()
{
    // Disk means "not mail", the same test cmdOK_Click uses, so the button text and the action
    // taken cannot disagree.
    const bool disk = !opt[0]->isChecked();
    cmdOK->setText(disk ? QStringLiteral("&Zapisz") : QStringLiteral("&Wyślij"));
    txtMailAddress->setEnabled(!disk);
    txtPath->setEnabled(disk);
    cmdBrowse->setEnabled(disk);
    txtMemo->setEnabled(true);
}

void frmSendToRio::cmdBrowse_Click()
{
    txtPath->setText(modTX::browseForFolder(this, QStringLiteral("Wskaż lokalizację, gdzie ma zostać zapisany plik")));
}

void frmSendToRio::cmdCancel_Click()
{
    reject();
}

// Sets exportDone, which lets cmdOK_Click close the dialog once this returns. The address shown is
// the typed one, which also served as the sender's address.
void frmSendToRio::SMTP1_Sent()
{
    modLibrary::writeHtmlLog(app_, QStringLiteral("successfully sent data to Rio"), QString::fromLatin1(LogName),
                             QStringLiteral("green"));
    exportDone = true;
    ui::msgBox(QStringLiteral("Uchwała została wysłana. \r\nPotwierdzenie otrzymania uchwały zostanie przesłane na adres: ") +
               txtMailAddress->text());
}

// Keeps exportDone false, so the dialog stays open with its fields for another try. The technical
// description goes to the log only; the user sees a general text.
void frmSendToRio::SMTP1_Failed(const QString& description)
{
    modLibrary::writeHtmlLog(app_, QStringLiteral("failed to send data to Rio server: ") + description,
                             QString::fromLatin1(LogName), QStringLiteral("red"));
    ui::msgBox(QStringLiteral("Nie udane wysałenie wiadomości\r\nUpewnij się, że połączenie internetowe jest aktywne i "
                              "spróbuj ponownie"));
    exportDone = false;
}

// The checks the user can answer come before createXML, so returning from them leaves no archive
// behind. A step that throws ends in the handler below, which logs the reason and shows a general
// message. A mail that could not be sent is no exception: it comes back as a result and goes to
// SMTP1_Failed.
void frmSendToRio::cmdOK_Click()
{
    // Each press makes a new identifier; the package and the HTML body of one message must carry
    // the same one.
    exportGuid = modTX::newGuidString();
    if (!rio::isValidJstCode(app_.ownerData.jstCode)) {
        ui::msgBox(JstMessage, ui::Buttons::Ok, ui::Icon::Critical);
        return;
    }

    // The resolution of the list's selected row.
    QTreeWidgetItem* row = nullptr;
    if (lstBills_) {
        const QList<QTreeWidgetItem*> selected = lstBills_->selectedItems();
        // The current row stands in when nothing is selected, and it may be null as well.
        row = selected.isEmpty() ? lstBills_->currentItem() : selected.first();
    }
    rio::PackageInput in;
    // A row whose key is not a resolution's fills in nothing, and the test of billId against 0
    // below stops the command.
    if (row && BillList::isBillKey(frmBills::keyOf(row))) {
        in.billId = BillList::billIdOf(frmBills::keyOf(row));
        in.number = row->text(BillList::ColNumber);
        in.date = JetDate::fromIso(row->text(BillList::ColDate));
        in.organ = row->text(BillList::ColType);
    }
    in.remarks = txtMemo->toPlainText();

    QString archive;
    ui::service().setBusy(true);
    bool busy = true;
    // Gives the pointer back before a message box opens. The flag makes repeated calls harmless,
    // so each exit can call it and setBusy(true) is still matched by exactly one setBusy(false).
    auto normalPointer = [&] {
        if (busy)
            ui::service().setBusy(false);
        busy = false;
    };
    try {
        if (in.billId == 0)
            throw SendFailure("Nie wybrano uchwały.");
        RegistryHelper reg;
        if (!opt[0]->isChecked()) {
            const QString folder = txtPath->text();
            if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
                normalPointer();
                ui::msgBox(PathMessage, ui::Buttons::Ok, ui::Icon::Critical);
                txtPath->setFocus();
                return;
            }
            // The choice of disk is stored before the package is built, so it is remembered even
            // if the export then fails; the folder is stored only after the copy has succeeded.
            reg.write(QStringLiteral("RioOpt"), QStringLiteral("1"));
            archive = rio::createXML(app_, in, exportGuid);
            QString target = folder;
            // Either slash counts as an ending: "D:/rio/" stays as it is, while "D:/rio" gets the
            // platform's separator. The completed form is what is stored and shown.
            if (!target.endsWith(u'/') && !target.endsWith(QDir::separator()))
                target += QDir::separator();
            const QString copy = target + QFileInfo(archive).fileName();
            // QFile::copy does not overwrite, so an earlier file of the same name has to go first.
            // One that cannot be removed ends the command here, before the copy is tried.
            if (QFileInfo::exists(copy) && !QFile::remove(copy))
                throw SendFailure(("Nie można zastąpić pliku " + copy).toStdString());
            if (!QFile::copy(archive, copy))
                throw SendFailure(("Nie można zapisać pliku " + copy).toStdString());
            reg.write(QStringLiteral("RioPath"), target);
            txtPath->setText(target);
            normalPointer();
            ui::msgBox(QStringLiteral("Plik został zapisany jako: ") + copy);
            exportDone = true;
        } else {
            const QString address = txtMailAddress->text();
            if (!mail::isPlainAddress(address)) {
                normalPointer();
                ui::msgBox(AddressMessage);
                txtMailAddress->setFocus();
                return;
            }
            const rio::MailSettings settings = rio::readMailSettings();
            const QString recipient = settings.mailboxFor(app_.ownerData.voivodeship);
            // The mailbox depends on the owner's voivodeship, so a server alone is not enough;
            // without a usable address for that voivodeship no package is built.
            if (settings.server.isEmpty() || !mail::isPlainAddress(recipient)) {
                normalPointer();
                ui::msgBox(QStringLiteral("Nie ustawiono serwera poczty lub adresu skrzynki RIO dla województwa "
                                          "właściciela programu. Uzupełnij ustawienia wysyłki i spróbuj ponownie."),
                           ui::Buttons::Ok, ui::Icon::Critical);
                return;
            }
            // Has to be set before createXML and the two body functions, which all receive this
            // input.
            in.returnAddress = address;
            archive = rio::createXML(app_, in, exportGuid);
            // Stored once the package exists but before sending, so the address is kept for the
            // next try even when delivery fails.
            reg.write(QStringLiteral("mailAddress"), address);
            reg.write(QStringLiteral("RioOpt"), QStringLiteral("0"));

            mail::Message m;
            m.charset = QStringLiteral("windows-1250");
            m.to = recipient;
            m.fromName = app_.ownerData.name;
            m.fromAddress = address;
            m.subject = rio::subject(app_, in.number);
            // Read once, so that both bodies carry the same day even around midnight.
            const QDate today = Clock::today();
            m.text = rio::plainBody(app_, in, today);
            m.html = rio::htmlBody(app_, in, today, settings.marker, exportGuid);
            // The attachment is given as a path, so the archive must stay on disk until sendMail
            // has returned.
            m.attachments = {archive};
            mail::Relay relay;
            relay.server = settings.server;
            relay.caFile = settings.caFile;
            const mail::Result sent = sendMail(relay, m);
            normalPointer();
            if (sent.sent)
                SMTP1_Sent();
            else
                SMTP1_Failed(sent.error);
        }
    } catch (const std::exception& e) {
        // The texts thrown above were made with toStdString, which gives UTF-8, so they are
        // decoded the same way.
        const QString reason = QString::fromUtf8(e.what());
        try {
            modLibrary::writeHtmlLog(app_, QStringLiteral("Błąd w wysyłaniu uchwały: ") + reason, QString::fromLatin1(LogName),
                                     QStringLiteral("red"));
        } catch (...) {
            // The log is a record, not a condition of reporting the failure.
        }
        normalPointer();
        ui::msgBox(FailureMessage, ui::Buttons::Ok, ui::Icon::Critical);
        return;
    }

    // Whatever happens here changes nothing of the delivery.
    if (!archive.isEmpty())
        QFile::remove(archive);
    normalPointer();
    // Only a delivered package closes the dialog; after a failed mail the user can correct the
    // fields and press the button again.
    if (exportDone)
        accept();
}
