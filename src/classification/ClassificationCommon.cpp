/*
 * Builds the controls shared by the paragraph dictionaries and the edit dialogs, and carries data
 * between them and list rows. The functions keep no state and work on the widgets passed in. The
 * column order is the common rule: symbol in column 0, description in column 1, both where
 * fillFromListRow reads and where writeParagraphRow writes.
 */
#include "classification/ClassificationCommon.h"

#include "classification/ClassificationQueries.h"
#include "platform/ui/Ui.h"

#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace classification {

QTabBar* makeSideTabs(QWidget* parent, const QString& incomesCaption, const QString& outlaysCaption)
{
    auto* tab = new QTabBar(parent);
    tab->setObjectName(QStringLiteral("tab"));
    // The first addTab already selects its tab and would emit currentChanged; the blocker holds
    // until the function returns.
    const QSignalBlocker block(tab);
    tab->setTabData(tab->addTab(incomesCaption), QStringLiteral("incomes"));
    tab->setTabData(tab->addTab(outlaysCaption), QStringLiteral("outlays"));
    tab->setCurrentIndex(0);
    return tab;
}

std::int16_t sideOfTab(const QTabBar* tab, std::int16_t current)
{
    // With no tab selected the index is -1 and the data is empty, so the caller's current side
    // comes back.
    const QString key = tab->tabData(tab->currentIndex()).toString();
    if (key == QLatin1String("incomes"))
        return 0;
    if (key == QLatin1String("outlays"))
        return -1;
    return current;
}

QLineEdit* makeSymbolBox(QWidget* parent, int maxLength)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QStringLiteral("txtSymbol"));
    box->setMaxLength(maxLength);
    return box;
}

dictionary::BoundedTextEdit* makeDescBox(QWidget* parent, int maxLength)
{
    auto* box = new dictionary::BoundedTextEdit(maxLength, parent);
    box->setObjectName(QStringLiteral("txtDesc"));
    return box;
}

QCheckBox* makeDisabledBox(QWidget* parent, const char* objectName)
{
    auto* box = new QCheckBox(QStringLiteral("Nieaktywny"), parent);
    box->setObjectName(QString::fromLatin1(objectName));
    return box;
}

void fillFromListRow(const QTreeWidgetItem* row, QLineEdit* symbol, int symbolLength, dictionary::BoundedTextEdit* desc,
                     QCheckBox* disabled)
{
    if (!row)
        return;
    dictionary::setStoredText(symbol, symbolLength, row->text(0));
    desc->setStoredText(row->text(1));
    disabled->setChecked(dictionary::tagOf(row) != 0);
}

void layOutEditDialog(QDialog* dialog, QFormLayout* form, QBoxLayout* buttons, dictionary::BoundedTextEdit* desc)
{
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(form);
    layout->addLayout(buttons);
    desc->setFixedSize(360, 90);
    // Ties the dialog to its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool acceptInput(const InputCheck& check, QWidget* symbolBox, QWidget* descBox)
{
    if (check.ok())
        return true;
    ui::msgBox(check.message);
    // Any value other than Symbol sends the focus to the description.
    if (check.focus == InputBox::Symbol)
        symbolBox->setFocus();
    else
        descBox->setFocus();
    return false;
}

void writeParagraphRow(QTreeWidget* list, const QString& key, const QString& symbol, const QString& desc,
                       const std::function<void()>& added)
{
    QTreeWidgetItem* row = dictionary::rowByKey(list, key);
    // Noted before addRow, after which row is set in both cases and no longer tells a new row from
    // an old one.
    const bool isNew = !row;
    if (isNew)
        row = dictionary::addRow(list, key);
    row->setText(0, symbol);
    row->setText(1, desc);
    if (isNew)
        added();
    dictionary::selectRow(row);
}

}  // namespace classification
