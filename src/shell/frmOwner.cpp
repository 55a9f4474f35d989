/*
 * Edits the owner's data in a modal dialog. The constructor builds the fields and ends with
 * Form_Load(), so they hold the values of app_.ownerData before exec() starts. OK runs CheckData()
 * and the jst code check, writes a changed copy of the record to the database and only then puts
 * it into AppState. The text boxes are addressed throughout by the indexes 14 to 22, and an event
 * filter limits what can be typed into the last of them.
 */
#include "shell/frmOwner.h"

#include "library/AppState.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"
#include "widgets/DialogParts.h"
#include "shell/OwnerRules.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr const char* Module = "frmOwner.frm";
// Both ends are included, which makes nine boxes. boxes_ has 23 slots so that index 22 fits; slots
// 0 to 13 stay null.
constexpr int FirstBox = 14;
constexpr int LastBox = 22;
constexpr int JstCodeBox = 22;

QString joinLines(const QString& first, const QString& second)
{
    return first + QStringLiteral("\r\n") + second;
}

}  // namespace

void frmOwner::showForm(AppState& app, QWidget* parent)
{
    // With WA_DeleteOnClose the dialog may already be gone when exec() returns. The QPointer is
    // null in that case, which prevents a second delete.
    QPointer<frmOwner> dialog = new frmOwner(app, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->exec();
    if (dialog)
        delete dialog.data();
}

frmOwner::frmOwner(AppState& app, QWidget* parent)
    : QDialog(parent, dialogs::fixedSizeFlags()),
      app_(app)
{
    setObjectName(QStringLiteral("frmOwner"));
    setWindowTitle(Caption);
    setModal(true);

    struct Box {
        int index;
        const char* label;
        int maxLength;
    };
    // In the order of the form, which is not that of the rows: the town follows the code.
    static const Box layout[] = {
        {14, "Nazwa:", 250}, {15, "Adres:", 100}, {16, "Kod:", 10},    {17, "Miejscowość:", 50}, {18, "NIP", 13},
        {19, "Regon:", 9},   {20, "Bank:", 250},  {21, "Konto:", 250}, {22, "Kod jst", 7},
    };
    auto* form = new QFormLayout;
    // Wide enough for an account number in its usual groups, the longest text most offices
    // keep here.
    const int fieldWidth = fontMetrics().horizontalAdvance(QStringLiteral("PL 00 0000 0000 0000 0000 0000 0000")) + 12;
    for (const Box& b : layout) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txtOwner_%1").arg(b.index));
        box->setMaxLength(b.maxLength);
        box->setMinimumWidth(fieldWidth);
        // Stored by index and not by position, so the order in layout can change without affecting
        // the code that reads the boxes.
        boxes_[std::size_t(b.index)] = box;
        form->addRow(QString::fromUtf8(b.label), box);
    }
    boxes_[JstCodeBox]->installEventFilter(this);

    cboWojewod = new QComboBox(this);
    cboWojewod->setObjectName(QStringLiteral("cboWojewod"));
    cboWojewod->setEditable(false);
    form->addRow(QStringLiteral("Województwo"), cboWojewod);
    cboGMType = new QComboBox(this);
    cboGMType->setObjectName(QStringLiteral("cboGMType"));
    cboGMType->setEditable(false);
    form->addRow(QStringLiteral("Typ jst"), cboGMType);

    barProgress = new QProgressBar(this);
    barProgress->setObjectName(QStringLiteral("barProgress"));
    barProgress->setRange(0, 100);
    barProgress->setValue(0);
    barProgress->setTextVisible(false);
    barProgress->hide();

    cmdOK = dialogs::okButton(this);
    cmdCancel = dialogs::cancelButton(this);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    QHBoxLayout* buttons = dialogs::buttonRow(cmdOK, cmdCancel);
    // Goes to the left of the buttons with a stretch of 1, so it takes up the spare width of the
    // row.
    buttons->insertWidget(0, barProgress, 1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);

    // Has to follow the creation of all fields, since it writes to them without testing for null.
    // Centring comes last, when the contents are in place.
    Form_Load();
    dialogs::centreOnScreen(this);
}

// Any index outside 14 to 22 gives null, even where the array has a slot for it.
QLineEdit* frmOwner::txtOwner(int index) const
{
    return index >= FirstBox && index <= LastBox ? boxes_[std::size_t(index)] : nullptr;
}

void frmOwner::Form_Load()
{
    errortrap::Procedure proc(Module, "Sub Form_Load");
    proc.run([&] {
        const ownerRecord& o = app_.ownerData;
        proc.step(10, [&] {
            // The item data is the character code of the symbol's first letter, or 0 for an empty
            // symbol: "A" is kept as 65. cmdOK_Click() turns the number back into the letter.
            for (const OwnerRules::Voivodeship& v : OwnerRules::readVoivodeships(*app_.dataConnection))
                cboWojewod->addItem(v.name, v.symbol.isEmpty() ? 0 : int(v.symbol.at(0).unicode()));
        });
        proc.step(20, [&] {
            for (const OwnerRules::JstType& t : OwnerRules::jstTypes())
                cboGMType->addItem(t.text, int(t.code));
        });
        // Needs the items from step 20. A type that is not listed makes findData() return -1,
        // which leaves the box without a selection, and cmdOK_Click() then keeps the stored type.
        proc.step(30, [&] { cboGMType->setCurrentIndex(cboGMType->findData(int(o.jstType))); });
        proc.step(40, [&] {
            txtOwner(14)->setText(o.name);
            txtOwner(15)->setText(o.address);
            txtOwner(16)->setText(o.postalCode);
            txtOwner(17)->setText(o.town);
            txtOwner(18)->setText(o.nip);
            txtOwner(19)->setText(o.regon);
            txtOwner(20)->setText(o.bank);
            txtOwner(21)->setText(o.account);
            txtOwner(22)->setText(o.jstCode);
        });
        proc.step(50, [&] {
            // A combo box selects its first item by itself when it is filled. Without this reset,
            // an owner whose voivodeship matches no item would appear to have the first one, and
            // CheckData() would not ask for a choice.
            cboWojewod->setCurrentIndex(-1);
            for (int i = 0; i < cboWojewod->count(); ++i) {
                // Compares the whole stored text with one character, so item data 65 matches only
                // "A".
                if (QString(QChar(cboWojewod->itemData(i).toInt())) == o.voivodeship) {
                    cboWojewod->setCurrentIndex(i);
                    break;
                }
            }
        });
    });
}

// Stops at the first problem, puts the focus on the field concerned and returns false. An empty
// field or a missing voivodeship blocks saving, while a doubtful NIP or Regon number can be
// confirmed by the user.
bool frmOwner::CheckData()
{
    barProgress->show();
    // The destructor hides the bar on every return below, early ones included.
    struct HideBar {
        QProgressBar* bar;
        ~HideBar() { bar->hide(); }
    } hide{barProgress};

    for (int index = FirstBox; index <= LastBox; ++index) {
        // Nine boxes at 10 each take the bar from 0 to 90, and the test keeps it from going
        // further.
        if (barProgress->value() < 90)
            barProgress->setValue(barProgress->value() + 10);
        QLineEdit* box = txtOwner(index);
        // The trimmed text is written back into the box, so cmdOK_Click() stores it without outer
        // spaces, and a box with nothing but spaces is judged as empty text.
        box->setText(box->text().trimmed());
        if (!OwnerRules::isFilled(box->text())) {
            ui::msgBox(joinLines(QStringLiteral("Nie zostały wypełnione wszystkie wymagane pola."),
                                 QStringLiteral("Zapis danych jest niemożliwy.")),
                       ui::Buttons::Ok, ui::Icon::None, SaveTitle);
            box->setFocus();
            return false;
        }
    }
    // cmdOK_Click() relies on this test: with no selection currentData() is invalid and would be
    // stored as the character with code 0.
    if (cboWojewod->currentIndex() < 0) {
        ui::msgBox(QStringLiteral("Wybierz województwo"));
        cboWojewod->setFocus();
        return false;
    }
    const QString question = QStringLiteral("Czy chcesz mimo to zapisać dane właściciela do bazy?");
    // The question is asked only when the check fails, as && stops at a false left side. Any
    // answer other than Yes returns to the field.
    if (!OwnerRules::CheckNIP(txtOwner(18)->text())
        && ui::msgBox(joinLines(QStringLiteral("Numer NIP został prawdopodobnie błędnie wpisany."), question),
                      ui::Buttons::YesNo, ui::Icon::Question, SaveTitle, 0)
               != ui::Answer::Yes) {
        txtOwner(18)->setFocus();
        return false;
    }
    if (!OwnerRules::CheckREGON(txtOwner(19)->text())
        && ui::msgBox(joinLines(QStringLiteral("Numer Regon został prawdopodobnie błędnie wpisany."), question),
                      ui::Buttons::YesNo, ui::Icon::Question, SaveTitle, 0)
               != ui::Answer::Yes) {
        txtOwner(19)->setFocus();
        return false;
    }
    return true;
}

// The result is true only if the record was stored; a failed check or save returns false and
// leaves the dialog open with the input.
bool frmOwner::cmdOK_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdOK_Click");
    bool saved = false;
    proc.run([&] {
        if (!CheckData())
            return;
        // Unlike the NIP and Regon checks, this one cannot be overridden by the user.
        if (!OwnerRules::isValidJstCode(txtOwner(JstCodeBox)->text())) {
            ui::msgBox(QStringLiteral("Nieprawidłowy kod jst"));
            txtOwner(JstCodeBox)->setFocus();
            return;
        }
        // Starts from a copy of the current record, so members that have no field here keep their
        // values, and app_.ownerData stays unchanged if saving does not succeed.
        ownerRecord o = app_.ownerData;
        o.name = txtOwner(14)->text();
        o.address = txtOwner(15)->text();
        o.postalCode = txtOwner(16)->text();
        o.town = txtOwner(17)->text();
        o.nip = txtOwner(18)->text();
        o.regon = txtOwner(19)->text();
        o.bank = txtOwner(20)->text();
        o.account = txtOwner(21)->text();
        o.jstCode = txtOwner(22)->text();
        // Reverses the coding of Form_Load(): 65 becomes "A" again.
        o.voivodeship = QString(QChar(cboWojewod->currentData().toInt()));
        // A type outside the seven that the list offers stays as it was.
        if (cboGMType->currentIndex() >= 0)
            o.jstType = std::int16_t(cboGMType->currentData().toInt());

        // The rows first: ownerData takes the values only once the database holds them,
        // so the two never differ.
        bool stored = false;
        proc.step(10, [&] {
            OwnerRules::saveOwner(*app_.dataConnection, o);
            // Reached only if saveOwner() did not throw; the flag decides below whether AppState
            // may take the new values.
            stored = true;
        });
        if (!stored)
            return;
        app_.ownerData = o;
        saved = true;
        proc.step(20, [&] { accept(); });
    });
    return saved;
}

void frmOwner::cmdCancel_Click()
{
    reject();
}

// Returning true swallows the key before the box sees it; returning false passes it on unchanged.
bool frmOwner::eventFilter(QObject* watched, QEvent* event)
{
    // Only digits can be typed into the jst code, and none of the clipboard shortcuts work there.
    if (watched == boxes_[JstCodeBox] && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Editing, moving between the fields and the dialog's own keys stay.
        switch (key->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            return false;
        default:
            break;
        }
        // Tested before the check for empty text, which would let through a shortcut that carries
        // no text.
        if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Copy)
            || key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)
            || key->matches(QKeySequence::SelectAll))
            return true;
        const QString text = key->text();
        // Keys that produce no text, such as the arrows, cannot enter a character and go through.
        if (text.isEmpty())
            return false;
        // One character outside 0 to 9 is enough to refuse the whole key press: "5" reaches the
        // box, "-" does not.
        for (QChar c : text)
            if (c < u'0' || c > u'9')
                return true;
    }
    return QDialog::eventFilter(watched, event);
}
