/*
 * Edits a connection text as four boxes: server, database file, user and password. The opener sets
 * ConStr and Condition, calls Form_Load to fill the boxes and then runs the dialog. The test and
 * OK both pass through acceptable() first, so refused boxes lead neither to a connection nor to a
 * change in the target box. The test works with the password as typed, while OK puts its protected
 * form into the text. Cancelling leaves the target box as it was.
 */
#include "accounting/frmInterBaseConnect.h"

#include "accounting/InterBaseLink.h"
#include "accounting/InterBaseSetup.h"
#include "accounting/frmHelp.h"
#include "library/AppState.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"
#include "widgets/DialogParts.h"
#include "widgets/Twips.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr const char* Module = "frmInterBaseConnect.frm";

// Backslashes are doubled for the C++ literal, so the reader sees
// \\nazwa_komputera\zasob\plik.gdb. The CR LF pairs become plain LF in frmHelp::setHelpText.
const QString HintText = QStringLiteral(
    "Połączenie z serwerem Interbase przy pomocy protokołu TCP/IP.\r\n"
    "W polu Nazwa komputera należy podać nazwę serwera Interbase lub jego IP.\r\n"
    "Następnie trzeba sprawdzić czy istnieje w pliku services znajdującym się \r\n"
    "w katalogu windows (win9x) lub windows\\system32\\drivers\\etc (winNT) następujący wpis : \r\n"
    "gds_db      3050/tcp \r\n"
    "a w polu ścieżka bazy danych podać lokalizację pliku z bazą danych względem serwera Interbase\r\n"
    "\r\n"
    "Połączenie z serwerem Interbase przy pomocy protokołu NetBEUI\r\n"
    "Pole nazwa komputera zostawiamy puste,\r\n"
    "w polu ścieżka bazy wpisujemy UNC do pliku bazy danych: np \\\\nazwa_komputera\\zasob\\plik.gdb\r\n"
    "lub jeśli nie możemy korzystać z UNC to:\\\\nazwa_komputera\\d:\\katalog\\plik.gdb");

}  // namespace

QString frmInterBaseConnect::hintText() { return HintText; }

// Does not call Form_Load, because ConStr can be set only once the object exists. target is kept
// as a plain pointer and not owned, so it must outlive the dialog; null is allowed, and OK then
// writes nowhere.
frmInterBaseConnect::frmInterBaseConnect(AppState& app, QLineEdit* target, QWidget* parent)
    : QDialog(parent, dialogs::fixedSizeFlags()), app_(app), target_(target)
{
    setObjectName(QStringLiteral("frmInterBaseConnect"));
    setWindowTitle(Caption);
    setModal(true);
    setFixedSize(twips(6780), twips(2520));

    auto box = [this](const char* name) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    txtHost = box("txtHost");
    txtPath = box("txtPath");
    txtUser = box("txtUser");
    txtPass = box("txtPass");
    txtPass->setEchoMode(QLineEdit::Password);
    cmdBrowse = button("cmdBrowse", QStringLiteral("..."));
    cmdBrowse->setFixedWidth(twips(375));
    cmdTestConnection = button("cmdTestConnection", QStringLiteral("Testuj połączenie"));
    cmdHelp = button("cmdHelp", QStringLiteral("Pomoc"));
    cmdOK = dialogs::okButton(this);
    cmdCancel = dialogs::cancelButton(this);
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    connect(cmdTestConnection, &QPushButton::clicked, this, [this] { cmdTestConnection_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    auto* grid = new QGridLayout(this);
    // The order here is the order of the grid rows. The file box stands at index 1, the row that
    // cmdBrowse is given below, so moving it in this table means changing that number too.
    const std::pair<QString, QLineEdit*> rows[] = {{QStringLiteral("Nazwa serwera lub IP"), txtHost},
                                                   {QStringLiteral("Plik bazy danych"), txtPath},
                                                   {QStringLiteral("Użytkownik"), txtUser},
                                                   {QStringLiteral("Hasło"), txtPass}};
    int r = 0;
    for (const auto& [caption, field] : rows) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        grid->addWidget(label, r, 0);
        // The file box takes one column and leaves column 2 to the browse button; the other boxes
        // span both.
        grid->addWidget(field, r, 1, 1, field == txtPath ? 1 : 2);
        ++r;
    }
    grid->addWidget(cmdBrowse, 1, 2);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdTestConnection);
    buttons->addWidget(cmdHelp);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    // After four rows r is 4, so the buttons land just under the last box.
    grid->addLayout(buttons, r, 0, 1, 3);
}

void frmInterBaseConnect::Form_Load()
{
    errortrap::Procedure proc(Module, "Sub Form_Load");
    proc.run([&] {
        proc.step(10, [&] {
            const InterBaseSetup::Boxes b = InterBaseSetup::load(app_, ConStr);
            txtHost->setText(b.host);
            txtPath->setText(b.file);
            txtUser->setText(b.user);
            txtPass->setText(b.password);
        });
    });
}

// The braces fill Boxes by position, so this order must match the order of its members. The texts
// go in as typed, without trimming.
InterBaseSetup::Boxes frmInterBaseConnect::boxes() const
{
    return {txtHost->text(), txtPath->text(), txtUser->text(), txtPass->text()};
}

bool frmInterBaseConnect::acceptable()
{
    // An empty answer means that the boxes may be used; otherwise it is the message to show.
    const QString refusal = InterBaseSetup::refusal(boxes());
    if (refusal.isEmpty())
        return true;
    ui::msgBox(refusal, ui::Buttons::Ok, ui::Icon::Warning);
    // Picks the box that gets the cursor: the first of the three with a semicolon in it. With host
    // "srv" and user "a;b" the focus goes to txtUser; a refusal without a semicolon in these boxes
    // leaves the focus alone.
    for (QLineEdit* b : {txtHost, txtPath, txtUser})
        if (b->text().contains(u';')) {
            b->setFocus();
            break;
        }
    return false;
}

void frmInterBaseConnect::cmdBrowse_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdBrowse_Click");
    proc.run([&] {
        proc.step(10, [&] {
            ui::FileDialog d;
            d.kind = ui::FileDialog::Kind::Open;
            d.caption = QStringLiteral("Wskaż plik bazy danych INTERBASE");
            d.directory = txtPath->text();
            d.filter = QStringLiteral("Pliki gdb (Is_pda.gdb);;Wszystkie pliki (*.*)");
            // An empty result leaves the path box unchanged.
            const QString chosen = ui::service().file(d);
            if (!chosen.isEmpty())
                txtPath->setText(chosen);
        });
    });
}

void frmInterBaseConnect::cmdTestConnection_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdTestConnection_Click");
    proc.run([&] {
        if (!acceptable())
            return;
        // Declared outside the inner block because the result is needed after it, while the
        // block's end destroys the busy pointer before a message box opens.
        InterBaseSetup::Tested t;
        {
            ui::BusyPointer busy;
            t = InterBaseSetup::test(boxes(), Condition);
        }
        // A failed connection comes first, then a working connection whose extra condition was
        // refused, which is just a warning, then plain success. The two texts go into
        // ConditionRefused through one arg call, which fills both places in a single pass: a
        // condition containing "%2" is shown as it is, not taken for a place to fill.
        if (!t.failure.isEmpty())
            ui::msgBox(TestFailed + t.failure, ui::Buttons::Ok, ui::Icon::Critical);
        else if (!t.condition.isEmpty())
            ui::msgBox(TestPassed + QStringLiteral("\r\n") + ConditionRefused.arg(Condition.trimmed(), t.condition),
                       ui::Buttons::Ok, ui::Icon::Warning);
        else
            ui::msgBox(TestPassed);
    });
}

void frmInterBaseConnect::cmdOK_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdOK_Click");
    proc.run([&] {
        if (!acceptable())
            return;
        QString text;
        // A false result ends the handler here, so the target box keeps its text and the dialog
        // stays open with what the user typed.
        if (!proc.step(10, [&] {
                const InterBaseSetup::Boxes b = boxes();
                text = InterBaseSetup::connectionText(b, InterBaseLink::protectPassword(app_, b.password));
            }))
            return;
        // The text is handed over before the dialog closes, so the opener finds it in the box when
        // exec returns.
        proc.step(20, [&] {
            if (target_)
                target_->setText(text);
        });
        proc.step(30, [&] { accept(); });
    });
}

void frmInterBaseConnect::cmdCancel_Click() { reject(); }

void frmInterBaseConnect::cmdHelp_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdHelp_Click");
    proc.run([&] {
        proc.step(10, [&] {
            // The help window lives on the stack and goes away when this step ends; its text has
            // to be in place before exec, which blocks until it is closed.
            frmHelp help(this);
            help.setHelpText(HintText);
            dialogs::centreOnOwner(&help);
            help.exec();
        });
    });
}
