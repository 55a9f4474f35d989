/*
 * Fills two dialogs from the block format and list at the caret and writes the choices back when
 * the dialog is accepted; a third part moves a single list paragraph between nesting levels from
 * the keyboard. Both dialogs read the text area once in their constructors and reach apply()
 * through the accepted signal, so cancelling leaves the document alone. Combo box indexes double
 * as indexes into the tables of alignments and list kinds. The list code groups its changes in
 * edit blocks, so that each action is undone in one step.
 */
#include "text/frmParagraphFormat.h"

#include "widgets/DialogParts.h"
#include "widgets/WindowLook.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>

namespace {

// Qt keeps indents and margins in points; the dialog shows centimetres.
constexpr double PointsPerCm = 72.0 / 2.54;

QDoubleSpinBox* numberBox(QWidget* parent, const char* name, double low, double high, const QString& suffix)
{
    auto* b = new QDoubleSpinBox(parent);
    b->setObjectName(QString::fromLatin1(name));
    // The spin box clamps what setValue gives it, so a stored value outside the range is shown as
    // the nearest limit.
    b->setRange(low, high);
    b->setDecimals(2);
    b->setSuffix(suffix);
    return b;
}

// Indexed by the position in cboAlignment, so the order must match the captions added in the
// constructor and the index chosen there from the current alignment.
const Qt::Alignment Alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};

struct ListKind {
    const char* caption;
    QTextListFormat::Style style;
};
// The position is the index in cboKind and carries meaning: 0 removes the list, 1 to 3 are
// bullets, and from 4 on frmListFormat::apply adds a number suffix.
const ListKind ListKinds[] = {
    {"Brak", QTextListFormat::ListStyleUndefined},    {"• Punktor", QTextListFormat::ListDisc},
    {"◦ Okrąg", QTextListFormat::ListCircle},          {"▪ Kwadrat", QTextListFormat::ListSquare},
    {"1. 2. 3.", QTextListFormat::ListDecimal},        {"a) b) c)", QTextListFormat::ListLowerAlpha},
    {"A. B. C.", QTextListFormat::ListUpperAlpha},     {"i. ii. iii.", QTextListFormat::ListLowerRoman},
    {"I. II. III.", QTextListFormat::ListUpperRoman},
};

// Called after the other rows are in the form, since it appends the button row at its end. The two
// buttons come back through the reference parameters into the dialog's own fields.
void buttons(QDialog* d, QFormLayout* form, QPushButton*& ok, QPushButton*& cancel)
{
    ok = dialogs::okButton(d);
    ok->setText(QStringLiteral("&OK    "));
    cancel = dialogs::cancelButton(d);
    cancel->setText(QStringLiteral("&Anuluj"));
    form->addRow(dialogs::buttonRow(ok, cancel));
    QObject::connect(ok, &QPushButton::clicked, d, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    look::applyBlueLook(d);
    dialogs::centreOnOwner(d);
}

}  // namespace

frmParagraphFormat::frmParagraphFormat(QTextEdit* edit, QWidget* parent)
    : QDialog(parent, dialogs::fixedSizeFlags()), edit_(edit)
{
    setObjectName(QStringLiteral("frmParagraphFormat"));
    setWindowTitle(QStringLiteral("Akapit"));
    cboAlignment = new QComboBox(this);
    cboAlignment->setObjectName(QStringLiteral("cboAlignment"));
    cboAlignment->addItems({QStringLiteral("Do lewej"), QStringLiteral("Do środka"), QStringLiteral("Do prawej"),
                            QStringLiteral("Wyjustowany")});
    txtLeft = numberBox(this, "txtLeft", 0, 20, QStringLiteral(" cm"));
    txtRight = numberBox(this, "txtRight", 0, 20, QStringLiteral(" cm"));
    txtFirstLine = numberBox(this, "txtFirstLine", -20, 20, QStringLiteral(" cm"));
    txtBefore = numberBox(this, "txtBefore", 0, 200, QStringLiteral(" pt"));
    txtAfter = numberBox(this, "txtAfter", 0, 200, QStringLiteral(" pt"));
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("&Wyrównanie:"), cboAlignment);
    form->addRow(QStringLiteral("Wcięcie z &lewej:"), txtLeft);
    form->addRow(QStringLiteral("Wcięcie z &prawej:"), txtRight);
    form->addRow(QStringLiteral("Pierwszy &wiersz:"), txtFirstLine);
    form->addRow(QStringLiteral("Odstęp &przed:"), txtBefore);
    form->addRow(QStringLiteral("Odstęp &po:"), txtAfter);
    buttons(this, form, cmdOK, cmdCancel);

    const QTextBlockFormat f = edit_->textCursor().blockFormat();
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    // Index 0, left, also serves for a format in which none of the three other flags is set.
    cboAlignment->setCurrentIndex(a & Qt::AlignRight ? 2 : a & Qt::AlignHCenter ? 1 : a & Qt::AlignJustify ? 3 : 0);
    // Points to centimetres, and back again in apply: 36 pt / (72 / 2.54) shows as 1.27 cm. The
    // spacing before and after stays in points on both ways.
    txtLeft->setValue(f.leftMargin() / PointsPerCm);
    txtRight->setValue(f.rightMargin() / PointsPerCm);
    txtFirstLine->setValue(f.textIndent() / PointsPerCm);
    txtBefore->setValue(f.topMargin());
    txtAfter->setValue(f.bottomMargin());
    connect(this, &QDialog::accepted, this, &frmParagraphFormat::apply);
}

void frmParagraphFormat::apply()
{
    // Starts empty and so holds just the properties set below; merging it leaves the other
    // properties of each selected paragraph, such as its list, as they were.
    QTextBlockFormat f;
    f.setAlignment(Alignments[std::max(0, cboAlignment->currentIndex())]);
    f.setLeftMargin(txtLeft->value() * PointsPerCm);
    f.setRightMargin(txtRight->value() * PointsPerCm);
    f.setTextIndent(txtFirstLine->value() * PointsPerCm);
    f.setTopMargin(txtBefore->value());
    f.setBottomMargin(txtAfter->value());
    QTextCursor c = edit_->textCursor();
    c.mergeBlockFormat(f);
}

frmListFormat::frmListFormat(QTextEdit* edit, QWidget* parent) : QDialog(parent, dialogs::fixedSizeFlags()), edit_(edit)
{
    setObjectName(QStringLiteral("frmListFormat"));
    setWindowTitle(QStringLiteral("Wypunktowanie i numerowanie"));
    cboKind = new QComboBox(this);
    cboKind->setObjectName(QStringLiteral("cboKind"));
    for (const ListKind& k : ListKinds)
        cboKind->addItem(QString::fromUtf8(k.caption));
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("&Rodzaj:"), cboKind);
    buttons(this, form, cmdOK, cmdCancel);
    int current = 0;
    // Starts at 1, so that 0 ("Brak") stays selected when the caret is in no list or the list has
    // a style the table lacks.
    if (const QTextList* list = edit_->textCursor().currentList())
        for (int i = 1; i < int(std::size(ListKinds)); ++i)
            if (ListKinds[i].style == list->format().style())
                current = i;
    cboKind->setCurrentIndex(current);
    connect(this, &QDialog::accepted, this, &frmListFormat::apply);
}

void frmListFormat::apply()
{
    QTextCursor c = edit_->textCursor();
    const int kind = std::max(0, cboKind->currentIndex());
    c.beginEditBlock();
    if (kind == 0) {
        if (QTextList* list = c.currentList()) {
            // Both ends come from the selection, so a partly selected paragraph counts in full;
            // without a selection start and end are the same paragraph and the loop runs once.
            const QTextBlock last = edit_->document()->findBlock(c.selectionEnd());
            for (QTextBlock b = edit_->document()->findBlock(c.selectionStart()); b.isValid(); b = b.next()) {
                list->remove(b);
                QTextCursor at(b);
                QTextBlockFormat f = at.blockFormat();
                f.setIndent(0);
                at.setBlockFormat(f);
                if (b == last)
                    break;
            }
        }
    } else {
        QTextListFormat f;
        f.setStyle(ListKinds[kind].style);
        // A nested level keeps its depth.
        f.setIndent(c.currentList() ? std::max(1, c.currentList()->format().indent()) : 1);
        // Bullets take no suffix. Lower-case letters get ")" and the other numberings ".", as
        // their captions show.
        if (kind >= 4)
            f.setNumberSuffix(ListKinds[kind].style == QTextListFormat::ListLowerAlpha ? QStringLiteral(")") : QStringLiteral("."));
        // An existing list is reformatted as a whole, including its paragraphs outside the
        // selection; only text that is in no list gets a new one.
        if (QTextList* list = c.currentList())
            list->setFormat(f);
        else
            c.createList(f);
    }
    c.endEditBlock();
}

namespace lists {

namespace {

constexpr int MaxLevel = 8;

// The form of a nested level under its parent: numbers, then letters, then numbers again;
// bullets go disc, circle, square.
QTextListFormat levelFormat(const QTextListFormat& parent, int level)
{
    QTextListFormat f;
    f.setIndent(level);
    const QTextListFormat::Style s = parent.style();
    const bool bullets = s == QTextListFormat::ListDisc || s == QTextListFormat::ListCircle || s == QTextListFormat::ListSquare;
    if (bullets) {
        const QTextListFormat::Style order[] = {QTextListFormat::ListDisc, QTextListFormat::ListCircle,
                                                QTextListFormat::ListSquare};
        // Levels 1, 2 and 3 give disc, circle and square, and level 4 begins again with the disc.
        // Which bullet the parent has does not matter, only that it is one.
        f.setStyle(order[(level - 1) % 3]);
    } else if (level % 2 == 0) {
        f.setStyle(QTextListFormat::ListLowerAlpha);
        f.setNumberSuffix(QStringLiteral(")"));
    } else {
        f.setStyle(QTextListFormat::ListDecimal);
        f.setNumberSuffix(QStringLiteral("."));
    }
    return f;
}

}  // namespace

bool changeLevel(QTextEdit* edit, int delta)
{
    QTextCursor c = edit->textCursor();
    QTextList* list = c.currentList();
    // False hands the key back to the caller for its usual meaning.
    if (!list || c.hasSelection() || !c.atBlockStart())
        return false;
    const int level = list->format().indent() + delta;
    // At the outermost or deepest level nothing changes, yet the result is true: Shift+Tab on
    // level 1 would give 0 and is used up without effect.
    if (level < 1 || level > MaxLevel)
        return true;
    const QTextBlock block = c.block();
    // The item joins the list of that level it follows, so that its numbering goes on; a
    // paragraph of a shallower level in between starts a new one.
    QTextList* join = nullptr;
    // Walks upwards past deeper items. With levels 1, 2, 2 above an item going back to 1, both
    // level 2 items are passed and the list of the first one is joined. A paragraph outside any
    // list ends the search.
    for (QTextBlock b = block.previous(); b.isValid(); b = b.previous()) {
        QTextList* other = b.textList();
        if (!other)
            break;
        if (other->format().indent() == level) {
            join = other;
            break;
        }
        if (other->format().indent() < level)
            break;
    }
    // A list left without paragraphs goes with its last one.
    const QTextListFormat was = list->format();
    c.beginEditBlock();
    list->remove(block);
    // Qt keeps a removed item where it stood by giving it the list's indent for its own:
    // the level, and so the indent, is its new list's alone.
    QTextBlockFormat plain = c.blockFormat();
    plain.setIndent(0);
    c.setBlockFormat(plain);
    if (join)
        join->add(block);
    else
        c.createList(levelFormat(was, level));
    c.endEditBlock();
    return true;
}

}  // namespace lists
