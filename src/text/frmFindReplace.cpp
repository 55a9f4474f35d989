/*
 * Builds the find or find-and-replace dialog over one text area and runs the searches in that
 * area's document. The area's own cursor is the shared state: findNext leaves the match selected,
 * and replaceOne relies on that selection to know what to overwrite before it calls findNext for
 * the next one. The search options are read from the check boxes when an operation starts.
 * replaceAll leaves the area's cursor aside and walks the whole document with a cursor of its own.
 */
#include "text/frmFindReplace.h"

#include "platform/ui/Ui.h"
#include "widgets/DialogParts.h"
#include "widgets/WindowLook.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

frmFindReplace::frmFindReplace(QTextEdit* edit, int mode, QWidget* parent) : QDialog(parent), edit_(edit)
{
    setObjectName(QStringLiteral("frmFindReplace"));
    // Only the value Replace switches the replacing parts on; a mode of any other value gives the
    // plain find dialog.
    setWindowTitle(mode == Replace ? QStringLiteral("Zamień") : QStringLiteral("Znajdź"));
    auto* form = new QFormLayout;
    findBox = new QLineEdit(this);
    findBox->setObjectName(QStringLiteral("findBox"));
    form->addRow(QStringLiteral("&Znajdź:"), findBox);
    // Made in both modes and merely hidden for Find, so the replace methods can read it without a
    // null check; the two replace buttons are handled the same way.
    replaceBox = new QLineEdit(this);
    replaceBox->setObjectName(QStringLiteral("replaceBox"));
    if (mode == Replace)
        form->addRow(QStringLiteral("Zamień &na:"), replaceBox);
    else
        replaceBox->hide();
    matchCase = new QCheckBox(QStringLiteral("&Uwzględniaj wielkość liter"), this);
    wholeWords = new QCheckBox(QStringLiteral("Tylko całe &wyrazy"), this);
    form->addRow(matchCase);
    form->addRow(wholeWords);
    auto* buttons = new QVBoxLayout;
    findButton = new QPushButton(QStringLiteral("Znajdź &następny"), this);
    findButton->setDefault(true);
    buttons->addWidget(findButton);
    replaceButton = new QPushButton(QStringLiteral("Za&mień"), this);
    replaceAllButton = new QPushButton(QStringLiteral("Zamień &wszystko"), this);
    if (mode == Replace) {
        buttons->addWidget(replaceButton);
        buttons->addWidget(replaceAllButton);
    } else {
        replaceButton->hide();
        replaceAllButton->hide();
    }
    QPushButton* close = dialogs::cancelButton(this);
    buttons->addWidget(close);
    buttons->addStretch();
    auto* all = new QHBoxLayout(this);
    all->addLayout(form, 1);
    all->addLayout(buttons);
    connect(findButton, &QPushButton::clicked, this, [this] { findNext(); });
    connect(replaceButton, &QPushButton::clicked, this, &frmFindReplace::replaceOne);
    // The count is announced here and not in replaceAll, which can thus be called without a
    // message box.
    connect(replaceAllButton, &QPushButton::clicked, this, [this] {
        const int n = replaceAll();
        ui::msgBox(QStringLiteral("Zamieniono wystąpień: %1.").arg(n), ui::Buttons::Ok, ui::Icon::Information);
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    look::applyBlueLook(this);
}

int frmFindReplace::flags() const
{
    int f = 0;
    if (matchCase->isChecked())
        f |= QTextDocument::FindCaseSensitively;
    if (wholeWords->isChecked())
        f |= QTextDocument::FindWholeWords;
    return f;
}

bool frmFindReplace::findNext()
{
    if (findBox->text().isEmpty())
        return false;
    const auto f = QTextDocument::FindFlags(flags());
    // Given a cursor, the search starts behind its selection, so repeated calls step from match to
    // match instead of finding the selected one again.
    QTextCursor found = edit_->document()->find(findBox->text(), edit_->textCursor(), f);
    if (found.isNull())
        found = edit_->document()->find(findBox->text(), 0, f);  // from the top again
    if (found.isNull()) {
        ui::msgBox(QStringLiteral("Nie znaleziono tekstu: ") + findBox->text(), ui::Buttons::Ok, ui::Icon::Information);
        return false;
    }
    edit_->setTextCursor(found);
    return true;
}

void frmFindReplace::replaceOne()
{
    QTextCursor c = edit_->textCursor();
    const Qt::CaseSensitivity cs = matchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Without a selection equal to the searched text nothing is overwritten and the call only
    // finds the next match. After a replacement the caret stands behind the new text, and findNext
    // goes on from there.
    if (c.hasSelection() && c.selectedText().compare(findBox->text(), cs) == 0) {
        c.insertText(replaceBox->text());
        edit_->setTextCursor(c);
    }
    findNext();
}

int frmFindReplace::replaceAll()
{
    const QString what = findBox->text();
    if (what.isEmpty())
        return 0;
    QTextDocument* doc = edit_->document();
    const auto f = QTextDocument::FindFlags(flags());
    const QString with = replaceBox->text();
    int n = 0;
    QTextCursor edit(doc);
    edit.beginEditBlock();
    // Starts at position 0 wherever the caret is. In "a a" with "a" replaced by "aa", the first
    // replacement ends at 2, the search resumes there, and the result is "aa aa" with n = 2.
    QTextCursor found = doc->find(what, 0, f);
    while (!found.isNull()) {
        // The replacing cursor keeps its place after the new text, so a replacement that
        // contains the searched text is not found again.
        edit.setPosition(found.selectionStart());
        edit.setPosition(found.selectionEnd(), QTextCursor::KeepAnchor);
        edit.insertText(with);
        ++n;
        found = doc->find(what, edit.position(), f);
    }
    edit.endEditBlock();
    return n;
}
