/*
 * Reads and writes the frame properties held in each paragraph's block format, with a dialog on
 * top. On opening, the dialog loads the selection's line width, text distance and style bits into
 * its controls; OK packs the clicked boxes into one request number and passes it on with the two
 * sizes. The selection is walked afresh on each read and write. Sizes are stored in twips and
 * shown in points, 20 twips to the point.
 */
#include "text/frmEditFrames.h"

#include "library/AppState.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/wordproc/Document.h"
#include "platform/wordproc/Editor.h"
#include "widgets/DialogParts.h"
#include "widgets/Twips.h"
#include "widgets/WindowLook.h"
#include "text/modTX.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>

namespace paragraphframes {

namespace {

// Calls f from the block holding the selection's start to the one holding its end, both included;
// with no selection that is just the caret's paragraph. The comparison follows the call, or the
// last block would be left out.
template <class F>
void eachBlock(const QTextEdit* edit, F f)
{
    const QTextCursor c = edit->textCursor();
    QTextDocument* doc = edit->document();
    const QTextBlock last = doc->findBlock(c.selectionEnd());
    for (QTextBlock b = doc->findBlock(c.selectionStart()); b.isValid(); b = b.next()) {
        f(b);
        if (b == last)
            break;
    }
}

// Here -2 means no block read yet and -1 means the values differ. Widths 20, 20 give 20; widths
// 20, 40, 40 turn to -1 at the second block and stay there, as 40 is not -1.
std::int32_t single(const QTextEdit* edit, int property)
{
    std::int32_t value = -2;
    eachBlock(edit, [&](const QTextBlock& b) {
        // Qt returns 0 for a property the format does not hold, so a paragraph without one counts
        // as 0.
        const std::int32_t v = b.blockFormat().intProperty(property);
        value = value == -2 || value == v ? v : -1;
    });
    return value == -2 ? -1 : value;
}

// Lets f edit a copy of each block's format, because setBlockFormat replaces the whole format and
// alignment or indents would be lost from an empty one. The separate cursor leaves the user's
// caret and selection alone, and the edit block makes the pass one undo step.
template <class F>
void change(QTextEdit* edit, F f)
{
    QTextCursor c(edit->document());
    c.beginEditBlock();
    eachBlock(edit, [&](const QTextBlock& b) {
        QTextBlockFormat format = b.blockFormat();
        f(format);
        c.setPosition(b.position());
        c.setBlockFormat(format);
    });
    c.endEditBlock();
}

}  // namespace

std::int32_t lineWidth(const QTextEdit* edit) { return single(edit, wordproc::FrameLineWidthProperty); }
std::int32_t distance(const QTextEdit* edit) { return single(edit, wordproc::FrameDistanceProperty); }

std::int32_t style(const QTextEdit* edit)
{
    return edit->document()->findBlock(edit->textCursor().selectionStart()).blockFormat().intProperty(
        wordproc::FrameStyleProperty);
}

void applyStyle(QTextEdit* edit, std::int32_t style)
{
    change(edit, [style](QTextBlockFormat& f) {
        int s = f.intProperty(wordproc::FrameStyleProperty);
        for (int line : {1, 2, 4, 8, 16}) {
            if (style & line)
                s |= line;
            else if (style & (line * 256))
                s &= ~line;
        }
        // Only bit 64 is stored; 32 is just the request to clear it, and 64 wins if both are
        // given.
        if (style & 64)
            s |= 64;
        else if (style & 32)
            s &= ~64;
        if (style & 128)
            s |= 128;
        f.setProperty(wordproc::FrameStyleProperty, s);
    });
}

void setLineWidth(QTextEdit* edit, std::int32_t twips)
{
    change(edit, [twips](QTextBlockFormat& f) { f.setProperty(wordproc::FrameLineWidthProperty, twips); });
}

void setDistance(QTextEdit* edit, std::int32_t twips)
{
    change(edit, [twips](QTextBlockFormat& f) { f.setProperty(wordproc::FrameDistanceProperty, twips); });
}

}  // namespace paragraphframes

namespace {

constexpr const char* Module = "frmEditFrames.frm";

// Twips as points in the user's number format, a fraction only when there is one.
QString points(std::int32_t twips)
{
    return QLocale().toString(twips / 20.0, 'g', 15) + QStringLiteral(" pt");
}

// The typed number, rounded halves to even and held to the range, in twips.
std::int32_t typedTwips(const QString& text, double low, double high)
{
    // Rounding comes before clamping. With the range 1 to 12, 2.5 becomes 2 and gives 40 twips,
    // 0.3 becomes 0 and is raised to 1, and 15 is cut to 12 and gives 240.
    const double n = std::clamp(modTX::roundHalfEven(modTX::readNumber(text)), low, high);
    return std::int32_t(n) * 20;
}

}  // namespace

frmEditFrames::frmEditFrames(AppState& app, QWidget* parent) : QDialog(parent, dialogs::fixedSizeFlags()), app_(app)
{
    setObjectName(QStringLiteral("frmEditFrames"));
    setWindowTitle(QStringLiteral("Obramowanie akapitu"));
    // Each box carries its style bit. A click only sets that bit in changedGroups, so a box
    // clicked twice still counts as touched and its final state is written.
    auto box = [this](const char* name, const QString& caption, int bit) {
        auto* c = new QCheckBox(caption, this);
        c->setObjectName(QString::fromLatin1(name));
        // Ticking while loading is no change: changedGroups is emptied after it.
        connect(c, &QCheckBox::clicked, this, [this, bit] { changedGroups = std::int16_t(changedGroups | bit); });
        return c;
    };
    chkLeft = box("chkLeft", QStringLiteral("&Lewa"), 1);
    chkTop = box("chkTop", QStringLiteral("&Góra"), 4);
    chkRight = box("chkRight", QStringLiteral("&Prawa"), 2);
    chkBottom = box("chkBottom", QStringLiteral("&Dół"), 8);
    chkTabLines = box("chkTabLines", QStringLiteral("Linie T&abulacji"), 16);
    chkConnectedFrames = box("chkConnectedFrames", QStringLiteral(" &Ramki połączone"), 128);
    chkDoubleLines = box("chkDoubleLines", QStringLiteral("P&odwójne linie"), 64);
    auto* lines = new QGroupBox(QStringLiteral("Linie:"), this);
    auto* linesGrid = new QGridLayout(lines);
    linesGrid->addWidget(chkLeft, 0, 0);
    linesGrid->addWidget(chkTop, 0, 1);
    linesGrid->addWidget(chkRight, 1, 0);
    linesGrid->addWidget(chkBottom, 1, 1);
    linesGrid->addWidget(chkTabLines, 2, 0, 1, 2);
    auto* styleBox = new QGroupBox(QStringLiteral("Styl:"), this);
    auto* styleLayout = new QVBoxLayout(styleBox);
    styleLayout->addWidget(chkConnectedFrames);
    styleLayout->addWidget(chkDoubleLines);
    for (QCheckBox* c : {chkLeft, chkTop, chkRight, chkBottom, chkTabLines})
        c->setParent(lines);
    for (QCheckBox* c : {chkConnectedFrames, chkDoubleLines})
        c->setParent(styleBox);
    cboLineWidth = new QComboBox(this);
    cboLineWidth->setObjectName(QStringLiteral("cboLineWidth"));
    cboTextDistance = new QComboBox(this);
    cboTextDistance->setObjectName(QStringLiteral("cboTextDistance"));
    for (QComboBox* c : {cboLineWidth, cboTextDistance}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
    }
    auto* widthLabel = new QLabel(QStringLiteral("Sz&erokość Linii:"), this);
    widthLabel->setBuddy(cboLineWidth);
    auto* distanceLabel = new QLabel(QStringLiteral("Odle&głość od tekstu:"), this);
    distanceLabel->setBuddy(cboTextDistance);
    cmdOK = dialogs::okButton(this);
    cmdOK->setText(QStringLiteral("&OK    "));
    cmdCancel = dialogs::cancelButton(this);
    cmdCancel->setText(QStringLiteral("&Anuluj"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(lines, 0, 0, 1, 2);
    grid->addWidget(styleBox, 1, 0, 1, 2);
    grid->addWidget(widthLabel, 2, 0);
    grid->addWidget(cboLineWidth, 2, 1);
    grid->addWidget(distanceLabel, 3, 0);
    grid->addWidget(cboTextDistance, 3, 1);
    grid->addLayout(dialogs::buttonRow(cmdOK, cmdCancel), 4, 0, 1, 2);
    connect(cmdOK, &QPushButton::clicked, this, &frmEditFrames::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmEditFrames::cmdCancel_Click);
    look::applyBlueLook(this);
    // Filling comes before sizing, as adjustSize measures the loaded controls and the size is then
    // frozen; centring follows once that size is final.
    Form_Load();
    setMinimumWidth(twips(4245));
    adjustSize();
    setFixedSize(size());
    dialogs::centreOnOwner(this);
}

// Null when targetTextControl holds no wordproc::Editor; both callers test for that.
QTextEdit* frmEditFrames::target() const
{
    auto* editor = qobject_cast<wordproc::Editor*>(app_.targetTextControl.data());
    return editor ? editor->textArea() : nullptr;
}

void frmEditFrames::Form_Load()
{
    QTextEdit* edit = target();
    if (!edit)
        return;
    const std::int32_t width = paragraphframes::lineWidth(edit);
    const std::int32_t distance = paragraphframes::distance(edit);
    const std::int32_t style = paragraphframes::style(edit);
    chkLeft->setChecked(style & 1);
    chkRight->setChecked(style & 2);
    chkTop->setChecked(style & 4);
    chkBottom->setChecked(style & 8);
    chkTabLines->setChecked(style & 16);
    chkConnectedFrames->setChecked(style & 128);
    chkDoubleLines->setChecked(style & 64);
    changedGroups = 0;
    for (int i = 1; i <= 12; ++i)
        cboLineWidth->addItem(QStringLiteral(" %1 pt").arg(i));
    // The first item added to an empty combo box becomes current and fills the edit field, so the
    // text is set after the loop. Mixed values leave it blank, which cmdOK_Click takes as no
    // change.
    cboLineWidth->setEditText(width == -1 ? QString() : points(width));
    for (int i = 0; i <= 12; ++i)
        cboTextDistance->addItem(QStringLiteral(" %1 pt").arg(i));
    cboTextDistance->setEditText(distance == -1 ? QString() : points(distance));
}

void frmEditFrames::cmdOK_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdOK_Click");
    proc.run([&] {
        QTextEdit* edit = target();
        if (edit) {
            // Left ticked and Top unticked, both clicked, give 1 + 4 × 256 = 1025. A box not
            // clicked adds nothing, so a line that only some of the selected paragraphs have
            // survives.
            std::int32_t style = 0;
            const std::pair<QCheckBox*, int> groups[] = {
                {chkLeft, 1}, {chkRight, 2}, {chkTop, 4}, {chkBottom, 8}, {chkTabLines, 16}};
            for (const auto& [box, value] : groups)
                if (changedGroups & value)
                    style += box->isChecked() ? value : value * 256;
            if ((changedGroups & 128) && chkConnectedFrames->isChecked())
                style += 128;
            if (changedGroups & 64)
                style += chkDoubleLines->isChecked() ? 64 : 32;
            paragraphframes::applyStyle(edit, style);
            // A blank field keeps mixed widths as they are; other text goes to all the selected
            // paragraphs. A width of 0 is raised to 1 point, while the distance below may be 0.
            if (!cboLineWidth->currentText().isEmpty())
                paragraphframes::setLineWidth(edit, typedTwips(cboLineWidth->currentText(), 1, 12));
            if (!cboTextDistance->currentText().isEmpty())
                paragraphframes::setDistance(edit, typedTwips(cboTextDistance->currentText(), 0, 12));
        }
        accept();
    });
}

void frmEditFrames::cmdCancel_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdCancel_Click");
    proc.run([&] { proc.step(10, [&] { reject(); }); });
}
