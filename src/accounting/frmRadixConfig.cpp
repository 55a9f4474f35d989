/*
 * Shows the configuration rows of one accounting system in a five-column list, where they can be
 * added, edited and deleted. The setup window's Tag comes in through the constructor; Form_Load
 * turns it into a provider number, which picks the header of the path column and the rows to read.
 * Adding and editing open frmRadixItemEdit, which receives this window by reference. Besides its
 * visible texts a row carries a key, from which its id is taken, and a hidden tag with the extra
 * condition.
 */
#include "accounting/frmRadixConfig.h"

#include "accounting/AccountingSetup.h"
#include "accounting/frmAccountingsSystemSetup.h"
#include "accounting/frmRadixItemEdit.h"
#include "library/AppState.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"
#include "widgets/DialogParts.h"
#include "widgets/DictionaryParts.h"
#include "widgets/ListColumns.h"
#include "widgets/Twips.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

constexpr const char* Module = "frmRadixConfig.frm";
// Shared by setListRow, which writes the hidden tag, and rowTag, which reads it back.
constexpr int TagRole = Qt::UserRole + 20;

// The first entry equal to the text becomes the choice; none equal leaves the choice.
void setCombo(QComboBox* combo, const QString& text)
{
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i) == text) {
            combo->setCurrentIndex(i);
            return;
        }
}

}  // namespace

// setup.Tag must be filled before this call, because the dialog takes its own copy; setup also
// becomes the parent window.
void frmRadixConfig::showForm(AppState& app, frmAccountingsSystemSetup& setup)
{
    frmRadixConfig dialog(app, setup.Tag, &setup);
    dialogs::centreOnOwner(&dialog);
    dialog.exec();
}

frmRadixConfig::frmRadixConfig(AppState& app, const QString& setupTag, QWidget* parent)
    : QDialog(parent, dialogs::fixedSizeFlags()), app_(app), setupTag_(setupTag)
{
    setObjectName(QStringLiteral("frmRadixConfig"));
    setWindowTitle(Caption);
    setModal(true);
    setFixedSize(twips(8730), twips(4710));

    // The provider is not known yet at this point; Form_Load later replaces the header of column 2
    // with the one that fits it.
    lstConfig = dictionary::makeReportList(this, "lstConfig", AccountingSetup::listHeaders(1));
    lstConfig->setGeometry(twips(120), twips(120), twips(8475), twips(3795));
    // Otherwise Qt would give the spare width to the last column instead of leaving it to the
    // path.
    lstConfig->header()->setStretchLastSection(false);
    // The path is the free text that gives way, so that the list never scrolls sideways: the
    // substitute font's wider headers of the other columns take from its designed 3000 twips.
    lists::fitColumns(lstConfig, {1600, 900, 1500, 1010, 1600}, 2);
    connect(lstConfig, &QTreeWidget::itemDoubleClicked, this, [this] { lstConfig_DblClick(); });

    auto button = [this](const char* name, const QString& caption, int left) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(twips(left), twips(4080), twips(1095), twips(375));
        return b;
    };
    cmdAdd = button("cmdAdd", QStringLiteral("&Dodaj"), 120);
    cmdEdit = button("cmdEdit", QStringLiteral("&Edytuj"), 1320);
    cmdDelete = button("cmdDelete", QStringLiteral("Usuń "), 2520);
    cmdExit = button("cmdExit", QStringLiteral("&Zamknij"), 7500);
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });

    Form_Load();
    // Has to follow Form_Load, which changes the header of the path column and with it the width
    // that the columns need.
    widenForColumns();
}

void frmRadixConfig::widenForColumns()
{
    // The list is placed by hand in a window of fixed size, so the window's growing for its
    // columns would leave it as it is: with the path at its header's width the other headers
    // still need more than the designed width in the substitute font, and the window, the
    // list and "Zamknij" at its right edge take what is missing.
    lists::refit(lstConfig);
    // If the columns need 600 pixels and the list has 565, grow is 35, and the window, the list
    // and the closing button all take that amount. Zero or less means that the designed width is
    // enough.
    const int grow = lists::widthForAllColumns(lstConfig) - lstConfig->width();
    if (grow <= 0)
        return;
    setFixedWidth(width() + grow);
    lstConfig->resize(lstConfig->width() + grow, lstConfig->height());
    cmdExit->move(cmdExit->x() + grow, cmdExit->y());
}

void frmRadixConfig::Form_Load()
{
    errortrap::Procedure proc(Module, "Sub Form_Load");
    proc.run([&] {
        proc.step(10, [&] { Tag = setupTag_; });
        proc.step(20, [&] {
            // The steps depend on one another: Tag gives the provider number, and the number gives
            // the path header, lstConfigTag and the rows, so their order must stay.
            provider = std::int16_t(AccountingSetup::providerNumber(Tag));
            lstConfig->headerItem()->setText(2, AccountingSetup::pathHeader(provider));
        });
        // The same number kept as text; cmdEdit_Click turns it back with toInt.
        proc.step(30, [&] { lstConfigTag = QString::number(provider); });
        proc.step(40, [&] {
            for (const AccountingSetup::ListRow& row : AccountingSetup::listRows(*app_.dataConnection, provider))
                addListRow(row);
        });
    });
}

// Rewrites the five texts and the hidden tag of an item that already exists and leaves its key
// alone, so the row keeps its identity.
void frmRadixConfig::setListRow(QTreeWidgetItem* item, const AccountingSetup::ListRow& row)
{
    for (int c = 0; c < 5; ++c)
        item->setText(c, row.texts[c]);
    item->setData(0, TagRole, row.tag);
}

// The key is given once, when the row is created; the rest is filled in by setListRow.
void frmRadixConfig::addListRow(const AccountingSetup::ListRow& row)
{
    setListRow(dictionary::addRow(lstConfig, row.key), row);
}

QTreeWidgetItem* frmRadixConfig::selectedRow() const { return dictionary::selectedRow(lstConfig); }

QString frmRadixConfig::rowTag(const QTreeWidgetItem* item) { return item->data(0, TagRole).toString(); }

void frmRadixConfig::cmdAdd_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdAdd_Click");
    proc.run([&] {
        proc.step(10, [&] {
            // For a new entry the editor keeps the state its constructor gave it; cmdEdit_Click,
            // by contrast, sets the editor's Tag and boxes first.
            frmRadixItemEdit editor(app_, *this);
            dialogs::centreOnOwner(&editor);
            editor.exec();
        });
    });
}

void frmRadixConfig::cmdEdit_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdEdit_Click");
    proc.run([&] {
        // Without a selected row there is nothing to edit, and no editor is built.
        QTreeWidgetItem* row = selectedRow();
        if (!row)
            return;
        frmRadixItemEdit editor(app_, *this);
        // Drops the first character of the key: a key made of one letter and 12 hands "12" to the
        // editor.
        proc.step(10, [&] { editor.Tag = dictionary::keyOf(row).mid(1); });
        proc.step(20, [&] {
            editor.txt1Account->setText(row->text(0));
            // A text that is not among the entries leaves the combo box at the editor's own
            // choice, here and in the two calls below.
            setCombo(editor.cmb2Account, row->text(1));
            editor.txtPath->setText(row->text(2));
            setCombo(editor.cmbOutlays, row->text(3));
            setCombo(editor.cmbAccountingSide, row->text(4));
            // The condition has no column in the list, so it comes from the hidden tag.
            editor.txtExtraConditions->setText(rowTag(row));
        });
        proc.step(30, [&] {
            // For this provider the caption speaks of connection parameters; the others keep the
            // caption the editor came with.
            if (lstConfigTag.toInt() == 5)
                editor.lbl[2]->setText(QStringLiteral("Par. połączenia"));
        });
        proc.step(40, [&] {
            dialogs::centreOnOwner(&editor);
            editor.exec();
        });
    });
}

void frmRadixConfig::cmdDelete_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdDelete_Click");
    proc.run([&] {
        QTreeWidgetItem* row = selectedRow();
        if (!row)
            return;
        // An answer other than Yes leaves both the database and the list as they are.
        if (ui::msgBox(DeleteQuestion, ui::Buttons::YesNo, ui::Icon::None, {}, 1) != ui::Answer::Yes)
            return;
        // The database row goes first, while the item still exists to give its id.
        proc.step(10, [&] { AccountingSetup::deleteRow(*app_.dataConnection, dictionary::idOf(row)); });
        // Deleting a QTreeWidgetItem also takes it out of its tree, so the list needs no reload.
        proc.step(20, [&] { delete row; });
    });
}

void frmRadixConfig::cmdExit_Click() { accept(); }
