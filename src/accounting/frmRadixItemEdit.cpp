/*
 * Edits the six fields of one accounts row and hands the result back to the list that opened the
 * dialog. The list's Tag selects the variant throughout: the limit on the synthetic account, what
 * the browse button opens and how OK checks the fields. The constructor builds the widgets and
 * ends with Form_Load, which leaves the combos without a choice, so the dialog's own Tag and the
 * values of an existing row can only be set after construction. On OK the data goes from the
 * widgets into a Pattern, through the check, into the database and from there into the list.
 */
#include "accounting/frmRadixItemEdit.h"

#include "accounting/AccountingSetup.h"
#include "accounting/AccountingSystems.h"
#include "accounting/frmInterBaseConnect.h"
#include "accounting/frmPath.h"
#include "accounting/frmRadixConfig.h"
#include "library/AppState.h"
#include "platform/db/Recordset.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"
#include "widgets/DialogParts.h"
#include "widgets/Twips.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr const char* Module = "frmRadixItemEdit.frm";
const char* const LimitProperty = "typingLimit";

// A typing limit that, unlike a line edit's maximum length, leaves a longer text set by
// code whole: only what the user adds is cut, at the cursor, to what still fits.
class TypingLimit : public QObject {
public:
    // The box is the parent, so the limiter needs no owner of its own and box_ stays valid as long
    // as the limiter lives.
    TypingLimit(QLineEdit* box, int limit) : QObject(box), box_(box), limit_(limit), last_(box->text())
    {
        // Publishes the limit on the box itself, where typingLimit() can read it without knowing
        // the limiter.
        box->setProperty(LimitProperty, limit);
        // textEdited comes only from user input and before textChanged, so edited() still finds
        // the text from before the edit in last_.
        connect(box, &QLineEdit::textEdited, this, [this](const QString& text) { edited(text); });
        // Reads the box and not the signal's argument: when edited() has cut the text, the outer
        // signal still carries the uncut one.
        connect(box, &QLineEdit::textChanged, this, [this] { last_ = box_->text(); });
    }

private:
    // Cuts an edit that makes the text too long, by removing the characters just before the
    // cursor, where the new ones went in.
    void edited(QString text)
    {
        // A longer text set by code may keep its length but not grow. With limit 5 and seven
        // characters present, room is 7; once the user deletes one, last_ has six and room falls
        // to 6.
        const qsizetype room = std::max<qsizetype>(limit_, last_.size());
        if (text.size() <= room)
            return;
        const qsizetype extra = text.size() - room;
        const int cursor = box_->cursorPosition();
        // With limit 5, pasting "abc" after "1234" gives "1234abc", cursor 7 and extra 2, so
        // removal starts at 5 and "1234a" stays. Typing "9" into "12345" after the "2" removes
        // just that "9".
        const qsizetype from = std::max<qsizetype>(0, cursor - extra);
        text.remove(from, extra);
        // setText emits textChanged but not textEdited, so last_ is updated and edited() is not
        // entered again. It also moves the cursor to the end, hence the next line.
        box_->setText(text);
        box_->setCursorPosition(int(from));
    }

    QLineEdit* box_;
    int limit_;
    // The text before the edit in progress.
    QString last_;
};

// Gives an empty string when nothing is chosen, so the check on OK sees a missing choice as an
// empty field.
QString comboText(const QComboBox* c) { return c->currentIndex() < 0 ? QString() : c->currentText(); }

}  // namespace

frmRadixItemEdit::frmRadixItemEdit(AppState& app, frmRadixConfig& list)
    : QDialog(&list, dialogs::fixedSizeFlags()), app_(app), list_(list)
{
    setObjectName(QStringLiteral("frmRadixItemEdit"));
    setWindowTitle(QStringLiteral(" "));
    setModal(true);
    setFixedSize(twips(7200), twips(3570));

    // The order here is the row order of the grid and must match fields[] below, which pairs each
    // caption with its widget by index.
    const QStringList captions = {QStringLiteral("Konto syntetyczne"), QStringLiteral("Dział"),
                                  QStringLiteral("Ścieżka"), QStringLiteral("Rodzaj"),
                                  QStringLiteral("Strona księgowania"), QStringLiteral("Dodatkowe warunki")};
    for (int i = 0; i < 6; ++i) {
        lbl[i] = new QLabel(captions[i], this);
        lbl[i]->setObjectName(QStringLiteral("lbl%1").arg(i));
    }
    auto box = [this](const char* name) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    auto list_combo = [this](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(false);
        return c;
    };
    txt1Account = box("txt1Account");
    cmb2Account = list_combo("cmb2Account");
    txtPath = box("txtPath");
    new TypingLimit(txtPath, 250);
    cmdBrowse = new QPushButton(QStringLiteral("..."), this);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    cmdBrowse->setFixedWidth(twips(375));
    cmbOutlays = list_combo("cmbOutlays");
    cmbAccountingSide = list_combo("cmbAccountingSide");
    txtExtraConditions = box("txtExtraConditions");
    new TypingLimit(txtExtraConditions, 255);
    cmdOK = dialogs::okButton(this);
    cmdCancel = dialogs::cancelButton(this);
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    auto* grid = new QGridLayout(this);
    QWidget* fields[] = {txt1Account, cmb2Account, txtPath, cmbOutlays, cmbAccountingSide, txtExtraConditions};
    for (int i = 0; i < 6; ++i) {
        grid->addWidget(lbl[i], i, 0);
        // The path box spans one column and leaves the third to the browse button; the other
        // fields span both.
        grid->addWidget(fields[i], i, 1, 1, i == 2 ? 1 : 2);
        lbl[i]->setBuddy(fields[i]);
    }
    grid->addWidget(cmdBrowse, 2, 2);
    grid->setColumnStretch(1, 1);
    grid->addLayout(dialogs::buttonRow(cmdOK, cmdCancel), 6, 0, 1, 3);

    Form_Load();
}

// Gives 0 for a box that has no TypingLimit, because the property is then unset.
int frmRadixItemEdit::typingLimit(const QLineEdit* box) { return box->property(LimitProperty).toInt(); }

// Meant to run once, from the constructor: a second call would append the combo items again and
// attach another limiter to the account box.
void frmRadixItemEdit::Form_Load()
{
    errortrap::Procedure proc(Module, "Sub Form_Load");
    proc.run([&] {
        // Six characters is also the width to which zetoAccount() pads an account.
        proc.step(10, [&] { new TypingLimit(txt1Account, list_.Tag == QStringLiteral("zeto olsztyn") ? 6 : 5); });
        proc.step(20, [&] {
            cmb2Account->addItem(AccountingSetup::AllDzialy);
            // The table name comes from the fixed set of classification tables.
            db::Recordset rs = app_.dataConnection->openRecordset(
                QStringLiteral("select fun_symbol from %1 order by fun_symbol").arg(app_.tableFunctions));
            for (; !rs.eof(); rs.moveNext())
                cmb2Account->addItem(rs["fun_symbol"].toString());
        });
        proc.step(30, [&] {
            cmbOutlays->addItems(QStringLiteral("Wydatki;Dochody").split(u';'));
            cmbAccountingSide->addItems(QStringLiteral("ma;winien").split(u';'));
        });
        // Adding items to an empty combo selects the first one. Resetting the index keeps that
        // from passing as the user's choice.
        for (QComboBox* c : {cmb2Account, cmbOutlays, cmbAccountingSide})
            c->setCurrentIndex(-1);
    });
}

// Chooses the helper by the list's Tag: none opens frmPath, "groszek-windows" the InterBase
// dialog, and any other tag a file dialog described by its system entry.
void frmRadixItemEdit::cmdBrowse_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdBrowse_Click");
    proc.run([&] {
        const QString& tag = list_.Tag;
        if (tag.isEmpty()) {
            proc.step(10, [&] { frmPath::showForm(this, QString(), txtPath->text()); });
            return;
        }
        if (tag == QStringLiteral("groszek-windows")) {
            proc.step(20, [&] {
                // The dialog is given the path box itself, and its start values are set before
                // Form_Load is called on it.
                frmInterBaseConnect dialog(app_, txtPath, this);
                dialog.ConStr = txtPath->text();
                dialog.Condition = txtExtraConditions->text();
                dialog.Form_Load();
                dialogs::centreOnOwner(&dialog);
                dialog.exec();
            });
            return;
        }
        const AccountingSystems::System* system = AccountingSystems::tagged(tag);
        // An unknown tag, or a system without a file title, makes the button do nothing.
        if (!system || system->fileTitle.isEmpty())
            return;
        proc.step(30, [&] {
            ui::FileDialog d;
            d.kind = ui::FileDialog::Kind::Open;
            d.caption = system->fileTitle;
            d.directory = txtPath->text();
            d.filter = AccountingSetup::qtFilter(system->fileFilter);
            const QString chosen = ui::service().file(d);
            // An empty result leaves the current path as it was.
            if (!chosen.isEmpty())
                txtPath->setText(chosen);
        });
    });
}

void frmRadixItemEdit::cmdOK_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdOK_Click");
    proc.run([&] {
        // Filled by position, so the order must follow the members of Pattern.
        AccountingSetup::Pattern p{txt1Account->text(), comboText(cmb2Account), txtPath->text(),
                                   comboText(cmbOutlays), comboText(cmbAccountingSide), txtExtraConditions->text()};
        const bool radix = list_.Tag.isEmpty();
        const AccountingSetup::Refusal r = AccountingSetup::check(p, list_.Tag, list_.provider);
        // The Radix folder keeps its separator in the box, also when it is refused.
        using AccountingSetup::Field;
        // A refusal on any other field leaves the path as typed. Where the separator is added,
        // both the box and p get it, so the stored path equals the one shown.
        if (radix && (r.focus == Field::None || r.focus == Field::Path || r.focus == Field::Extra)) {
            p.path = AccountingSetup::withSeparator(p.path);
            txtPath->setText(p.path);
        }
        if (!r.message.isEmpty()) {
            ui::msgBox(r.message);
            // Indexed by the numeric value of Field, so the order must follow that enum; the null
            // entry serves a refusal that names no field.
            QWidget* focus[] = {nullptr, txt1Account, cmb2Account, txtPath, cmbOutlays, cmbAccountingSide, txtExtraConditions};
            if (QWidget* w = focus[int(r.focus)])
                w->setFocus();
            return;
        }
        std::int32_t accId = 0;
        // A row that could not be stored is not shown as stored.
        if (!proc.step(10, [&] {
                // An empty Tag converts to 0, which is how a new row reaches store(); the returned
                // id then goes into the list row.
                accId = AccountingSetup::store(*app_.dataConnection, Tag.toInt(), list_.lstConfigTag.toShort(), p);
            }))
            return;
        proc.step(20, [&] {
            // The list row is built from the values just stored, without reading the database
            // again. An edit goes to the row selected in the list at this moment; with none
            // selected the list stays unchanged although the row is stored.
            const AccountingSetup::ListRow row = AccountingSetup::listRowFor(accId, p);
            if (Tag.isEmpty())
                list_.addListRow(row);
            else if (QTreeWidgetItem* item = list_.selectedRow())
                list_.setListRow(item, row);
        });
        proc.step(30, [&] { accept(); });
    });
}

void frmRadixItemEdit::cmdCancel_Click() { reject(); }
