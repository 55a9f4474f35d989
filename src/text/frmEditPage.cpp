/*
 * Edits a page format's paper size and margins as text, converting to and from twips through
 * modTX. Paper list and size boxes drive each other: choosing a paper fills the boxes, and leaving
 * a size box picks the matching paper or the custom entry. Each text change rechecks all six boxes
 * and switches the OK button. The caller's format is written only when OK passes that same check.
 */
#include "text/frmEditPage.h"

#include "widgets/DialogParts.h"
#include "widgets/Twips.h"
#include "widgets/WindowLook.h"
#include "text/modTX.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdlib>

// Sizes in twips, 1440 to the inch, upright: Letter is 8.5 × 1440 = 12240 by 11 × 1440 = 15840.
// The position here is also the index in the combo box, with the custom entry after them at 5, so
// a new paper means changing the literal 5s below too.
const frmEditPage::Paper frmEditPage::Papers[5] = {
    {"A4", 11906, 16837}, {"A5", 8418, 11906}, {"B5", 9978, 14174}, {"Letter", 12240, 15840}, {"Legal", 12240, 20160},
};

namespace {

QLineEdit* box(QWidget* parent, const char* name, int left, int top, int width)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(twips(left), twips(top), twips(width), twips(285));
    return b;
}

void label(QWidget* parent, const QString& text, int left, int top, int width, QWidget* buddy = nullptr)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(twips(left), twips(top), twips(width), twips(285));
    if (buddy)
        l->setBuddy(buddy);
}

}  // namespace

// The format is taken by reference and written on OK, so it must outlive the dialog.
frmEditPage::frmEditPage(wordproc::PageFormat& pageFormat, QWidget* parent)
    : QDialog(parent, dialogs::fixedSizeFlags()), pageFormat_(pageFormat)
{
    setObjectName(QStringLiteral("frmEditPage"));
    setWindowTitle(QStringLiteral("Ustawienia strony"));
    setFixedSize(twips(4755), twips(3090));

    auto* paper = new QGroupBox(QStringLiteral("&Papier"), this);
    paper->setGeometry(twips(75), twips(135), twips(2265), twips(1680));
    cboPaperSize = new QComboBox(paper);
    cboPaperSize->setObjectName(QStringLiteral("cboPaperSize"));
    cboPaperSize->setGeometry(twips(120), twips(360), twips(1920), twips(315));
    txtPaperWidth = box(paper, "txtPaperWidth", 960, 780, 675);
    txtPaperHeight = box(paper, "txtPaperHeight", 960, 1170, 675);
    label(paper, QStringLiteral("&Szerokość:"), 120, 840, 795, txtPaperWidth);
    label(paper, QStringLiteral("&Wysokość:"), 120, 1215, 855, txtPaperHeight);
    label(paper, QStringLiteral("cm"), 1680, 780, 495);
    label(paper, QStringLiteral("cm"), 1680, 1200, 495);

    auto* margins = new QGroupBox(QStringLiteral("Marginesy strony"), this);
    margins->setGeometry(twips(75), twips(1890), twips(4590), twips(1095));
    txtLeftMargin = box(margins, "txtLeftMargin", 825, 315, 735);
    txtTopMargin = box(margins, "txtTopMargin", 825, 675, 735);
    txtRightMargin = box(margins, "txtRightMargin", 3120, 315, 735);
    txtBottomMargin = box(margins, "txtBottomMargin", 3120, 675, 735);
    label(margins, QStringLiteral("&Lewy:"), 120, 315, 465, txtLeftMargin);
    label(margins, QStringLiteral("&Górny:"), 120, 675, 495, txtTopMargin);
    label(margins, QStringLiteral("&Prawy:"), 2310, 315, 735, txtRightMargin);
    label(margins, QStringLiteral("&Dolny:"), 2310, 675, 735, txtBottomMargin);
    // Even i gives the right-hand column and odd i the left; 0 and 1 are the upper row, 2 and 3
    // the lower.
    for (int i = 0; i < 4; ++i)
        label(margins, QStringLiteral("cm"), i % 2 ? 1650 : 3900, i < 2 ? 315 : 675, 540);

    cmdOK = dialogs::okButton(this);
    cmdCancel = dialogs::cancelButton(this);
    cmdOK->setGeometry(twips(3660), twips(300), twips(915), twips(375));
    cmdCancel->setGeometry(twips(3660), twips(780), twips(915), twips(375));

    // Connected before Form_Load, so filling the boxes already sets the state of the OK button.
    for (QLineEdit* b : {txtLeftMargin, txtTopMargin, txtRightMargin, txtBottomMargin, txtPaperWidth, txtPaperHeight})
        connect(b, &QLineEdit::textChanged, this, &frmEditPage::boxChanged);
    txtPaperWidth->installEventFilter(this);
    txtPaperHeight->installEventFilter(this);
    // This signal also fires when code changes the index, so a match found by
    // SelectNearestPaperSize runs cboPaperSize_click too.
    connect(cboPaperSize, &QComboBox::currentIndexChanged, this, &frmEditPage::cboPaperSize_click);
    connect(cmdOK, &QPushButton::clicked, this, &frmEditPage::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmEditPage::cmdCancel_Click);

    look::applyBlueLook(this);
    Form_Load();
    dialogs::centreOnOwner(this);
}

void frmEditPage::Form_Load()
{
    for (const Paper& p : Papers)
        cboPaperSize->addItem(QString::fromLatin1(p.name));
    cboPaperSize->addItem(Custom);
    // Adding the first item makes it current, which puts the A4 size in the boxes. Clearing the
    // index lets the final match count as a change, and the texts are set afterwards so that the
    // format's own values replace A4.
    cboPaperSize->setCurrentIndex(-1);
    txtLeftMargin->setText(modTX::Twips2DlgString(pageFormat_.marginLeft));
    txtTopMargin->setText(modTX::Twips2DlgString(pageFormat_.marginTop));
    txtRightMargin->setText(modTX::Twips2DlgString(pageFormat_.marginRight));
    txtBottomMargin->setText(modTX::Twips2DlgString(pageFormat_.marginBottom));
    txtPaperWidth->setText(modTX::Twips2DlgString(pageFormat_.width));
    txtPaperHeight->setText(modTX::Twips2DlgString(pageFormat_.height));
    SelectNearestPaperSize();
}

void frmEditPage::cboPaperSize_click()
{
    const int i = cboPaperSize->currentIndex();
    // No selection (-1) and the custom entry (5) leave the typed size as it is.
    if (i < 0 || i >= 5)
        return;
    txtPaperWidth->setText(modTX::Twips2DlgString(Papers[i].width));
    txtPaperHeight->setText(modTX::Twips2DlgString(Papers[i].height));
}

void frmEditPage::SelectNearestPaperSize()
{
    // As 16-bit numbers: what does not fit counts as 0.
    auto as16 = [](std::int32_t v) { return v >= -32768 && v <= 32767 ? v : 0; };
    const std::int32_t h = as16(modTX::DlgString2Twips(txtPaperHeight->text()));
    const std::int32_t w = as16(modTX::DlgString2Twips(txtPaperWidth->text()));
    // Both sides must be within 4 twips: 16840 high by 11904 wide is off by 3 and 2, so it is A4,
    // and if A4 was not yet selected the boxes are rewritten with its exact size. A sheet on its
    // side matches none and becomes custom.
    for (int i = 0; i < 5; ++i)
        if (std::abs(Papers[i].height - h) < 5 && std::abs(Papers[i].width - w) < 5) {
            cboPaperSize->setCurrentIndex(i);
            return;
        }
    cboPaperSize->setCurrentIndex(5);
}

// Each margin must be at least 1 twip and no larger than the page side it is measured along. The
// limits of width and height differ: 17000 is accepted as a height but refused as a width.
bool frmEditPage::PageSettingsValid() const
{
    const std::int32_t left = modTX::DlgString2Twips(txtLeftMargin->text());
    const std::int32_t right = modTX::DlgString2Twips(txtRightMargin->text());
    const std::int32_t top = modTX::DlgString2Twips(txtTopMargin->text());
    const std::int32_t bottom = modTX::DlgString2Twips(txtBottomMargin->text());
    const std::int32_t width = modTX::DlgString2Twips(txtPaperWidth->text());
    const std::int32_t height = modTX::DlgString2Twips(txtPaperHeight->text());
    if (left > width || left < 1 || right > width || right < 1)
        return false;
    if (top > height || top < 1 || bottom > height || bottom < 1)
        return false;
    if (width > 16383 || width < 1 || height > 32767 || height < 1)
        return false;
    return true;
}

void frmEditPage::boxChanged()
{
    cmdOK->setEnabled(PageSettingsValid());
}

// The match waits until the box loses focus, since doing it at each keystroke could rewrite the
// text while the user types. The event is passed on, so the box still handles its own loss of
// focus.
bool frmEditPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && (watched == txtPaperWidth || watched == txtPaperHeight))
        SelectNearestPaperSize();
    return QDialog::eventFilter(watched, event);
}

void frmEditPage::cmdOK_Click()
{
    // Checked before the first assignment, so a refused entry leaves the caller's format wholly
    // unchanged.
    if (!PageSettingsValid())
        return;
    pageFormat_.marginLeft = modTX::DlgString2Twips(txtLeftMargin->text());
    pageFormat_.marginTop = modTX::DlgString2Twips(txtTopMargin->text());
    pageFormat_.marginRight = modTX::DlgString2Twips(txtRightMargin->text());
    pageFormat_.marginBottom = modTX::DlgString2Twips(txtBottomMargin->text());
    pageFormat_.width = modTX::DlgString2Twips(txtPaperWidth->text());
    pageFormat_.height = modTX::DlgString2Twips(txtPaperHeight->text());
    accept();
}

void frmEditPage::cmdCancel_Click()
{
    reject();
}
