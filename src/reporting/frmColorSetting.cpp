/*
 * Two dialogs that edit the looks of the report sections. frmColorSetting shows a sample of each
 * style and opens frmEditFont for one of them; that dialog works on its own copy and puts it into
 * app_.rptStyles on OK. The edits thus live in the shared state at once, but reach the properties
 * table only through the OK of frmColorSetting. When frmColorSetting closes, savedStyles_ goes
 * back into the state: the styles from its opening, or those just stored.
 */
#include "reporting/frmColorSetting.h"

#include "library/AppState.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/report/Pages.h"
#include "platform/ui/Ui.h"
#include "reporting/SectionStyles.h"
#include "widgets/DialogParts.h"
#include "widgets/frmFakeMenuForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char* const Module = "frmColorSetting.frm";
const QString SampleText = QStringLiteral("AaBbCcYyZz");

QColor colourOf(std::int32_t vb) { return QColor(report::toQRgb(vb)); }

// The sample takes the style's font and colours through its own palette, so nothing
// spreads to other widgets.
void showStyle(QLabel* sample, const QString& fontName, int size, bool bold, bool italic, bool underline,
               std::int32_t fore, std::int32_t back)
{
    QFont f = sample->font();
    f.setFamily(fontName);
    // Text that is no number arrives here as 0; the sample then keeps its present size, since Qt
    // refuses point sizes of 0 or less.
    if (size > 0)
        f.setPointSize(size);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    sample->setFont(f);
    QPalette p = sample->palette();
    p.setColor(QPalette::WindowText, colourOf(fore));
    p.setColor(QPalette::Window, colourOf(back));
    sample->setPalette(p);
    // Without this the label would not paint its Window colour, and the background would not show.
    sample->setAutoFillBackground(true);
}

QLabel* makeSample(QWidget* parent)
{
    auto* sample = new QLabel(SampleText, parent);
    sample->setAlignment(Qt::AlignCenter);
    sample->setFrameShape(QFrame::Box);
    sample->setMinimumSize(160, 28);
    return sample;
}

}  // namespace

void frmColorSetting::showForm(AppState& app, frmFakeMenuForm* holder, QWidget* parent)
{
    // The QPointer turns null if the dialog is destroyed while exec runs, for instance together
    // with its parent; the delete below then does nothing.
    QPointer<frmColorSetting> dialog = new frmColorSetting(app, holder, parent);
    dialog->exec();
    delete dialog.data();
}

frmColorSetting::frmColorSetting(AppState& app, frmFakeMenuForm* holder, QWidget* parent)
    : QDialog(parent, dialogs::fixedSizeFlags()), app_(app)
{
    setWindowTitle(QStringLiteral("Kolory i czcionki sekcji na raportach"));
    auto* grid = new QGridLayout;
    // Style indexes in the order they are shown: the first row is style 5, the last style 6.
    // Arrays, object names and click handlers all go by the style index i, and only the grid goes
    // by row.
    const int order[] = {5, 7, 0, 1, 2, 3, 4, 6};
    for (int row = 0; row < 8; ++row) {
        const int i = order[row];
        captions_[size_t(i)] = new QLabel(rptStyleCaptions[size_t(i)].toString(), this);
        samples_[size_t(i)] = makeSample(this);
        samples_[size_t(i)]->setObjectName(QStringLiteral("lblcol%1").arg(i));
        changes_[size_t(i)] = new QPushButton(QStringLiteral("Zmień..."), this);
        changes_[size_t(i)]->setObjectName(QStringLiteral("cmdChange%1").arg(i));
        changes_[size_t(i)]->setAutoDefault(false);
        grid->addWidget(captions_[size_t(i)], row, 0);
        grid->addWidget(samples_[size_t(i)], row, 1);
        grid->addWidget(changes_[size_t(i)], row, 2);
        connect(changes_[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdChange_Click(i); });
    }
    cmdDefault = new QPushButton(QStringLiteral("Przywróć domyślne"), this);
    cmdDefault->setObjectName(QStringLiteral("cmdDefault"));
    cmdDefault->setAutoDefault(false);
    cmdOK = dialogs::okButton(this);
    cmdCancel = dialogs::cancelButton(this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdDefault);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    connect(cmdDefault, &QPushButton::clicked, this, &frmColorSetting::cmdDefault_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmColorSetting::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // openForm returns only after the editor has closed, so whoever calls editStyle finds the
    // result already in app_.rptStyles.
    editStyle = [this, holder](int i) {
        QPointer<frmEditFont> dialog = new frmEditFont(app_, holder, this);
        dialog->openForm(i);
        delete dialog.data();
    };

    // Has to be taken before any edit, as this is what Cancel returns to.
    savedStyles_ = app_.rptStyles;
    showSamples();
    dialogs::centreOnScreen(this);
}

// For a dialog destroyed without passing through done; after done, the flag in Form_Unload makes
// this call do nothing.
frmColorSetting::~frmColorSetting()
{
    Form_Unload();
}

void frmColorSetting::showSamples()
{
    for (size_t i = 0; i < 8; ++i) {
        const rptStyleRecord& s = app_.rptStyles[i];
        showStyle(samples_[i], s.fontName, s.fontSize, s.bold, s.italic, s.underline, s.foreColor, s.backColor);
    }
}

// Redraws after a cancelled edit as well, which changes nothing because the editor then left the
// styles alone.
void frmColorSetting::cmdChange_Click(int i)
{
    editStyle(i);
    showSamples();
}

// Replaces all eight styles in memory only: the table keeps its rows until OK, and Cancel brings
// the former styles back.
void frmColorSetting::cmdDefault_Click()
{
    app_.rptStyles = sectionstyles::defaults();
    showSamples();
}

bool frmColorSetting::saveSettings()
{
    errortrap::Procedure proc(Module, "Private Sub saveSettings");
    bool saved = false;
    proc.run([&] {
        // The colours go into a copy, so that a failed save leaves app_.rptSettings with its old
        // ones.
        rptSettingsRecord settings = app_.rptSettings;
        sectionstyles::copyColours(app_.rptStyles, settings);
        proc.step(10, [&] {
            sectionstyles::save(*app_.dataConnection, app_.rptStyles, settings);
            // Reached only when save has not thrown, so the flag tells a stored result from a
            // trapped error.
            saved = true;
        });
        // Only what the rows now hold becomes the state to return to.
        if (saved) {
            savedStyles_ = app_.rptStyles;
            app_.rptSettings = settings;
        }
    });
    return saved;
}

// After a failed save the dialog stays open with the edits still in place, ready for another try
// or for Cancel.
bool frmColorSetting::cmdOK_Click()
{
    if (!saveSettings())
        return false;
    accept();
    return true;
}

// accept and reject both end here, so OK, Cancel and Escape take the same path. The styles are put
// back before QDialog::done, so they are settled by the time exec returns.
void frmColorSetting::done(int result)
{
    Form_Unload();
    QDialog::done(result);
}

// After a successful save savedStyles_ equals the current styles and putting it back changes
// nothing; otherwise this is what undoes the edits. The flag limits it to one run, so that the
// destructor cannot overwrite styles set after the dialog closed.
void frmColorSetting::Form_Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    app_.rptStyles = savedStyles_;
}

// Only builds and connects the controls; no section is loaded until prepare has run, so the dialog
// is to be opened through openForm.
frmEditFont::frmEditFont(AppState& app, frmFakeMenuForm* holder, QWidget* parent)
    : QDialog(parent, dialogs::fixedSizeFlags()), app_(app), holder_(holder)
{
    setWindowTitle(QStringLiteral("Edycja wyglądu sekcji raportu"));
    cboFont = new QComboBox(this);
    cboFont->setObjectName(QStringLiteral("cboFont"));
    cboFont->setEditable(true);
    cboFontSize = new QComboBox(this);
    cboFontSize->setObjectName(QStringLiteral("cboFontSize"));
    cboFontSize->setEditable(true);
    chkBold = new QCheckBox(QStringLiteral("Pogrubiona"), this);
    chkItalic = new QCheckBox(QStringLiteral("Kursywa"), this);
    chkUnderline = new QCheckBox(QStringLiteral("Podkreślenie"), this);
    lblSample = makeSample(this);
    cmdColor = new QPushButton(QStringLiteral("Kolor"), this);
    cmdColor->setAutoDefault(false);
    cmdOK = dialogs::okButton(this);
    cmdCancel = dialogs::cancelButton(this);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Czcionka"), this), 0, 0);
    top->addWidget(new QLabel(QStringLiteral("Rozmiar czcionki"), this), 0, 1);
    top->addWidget(cboFont, 1, 0);
    top->addWidget(cboFontSize, 1, 1);
    auto* effects = new QGroupBox(QStringLiteral("Efekty"), this);
    auto* effectsLayout = new QVBoxLayout(effects);
    for (QCheckBox* c : {chkBold, chkItalic, chkUnderline})
        effectsLayout->addWidget(c);
    auto* sampleFrame = new QGroupBox(QStringLiteral("Przykład"), this);
    (new QVBoxLayout(sampleFrame))->addWidget(lblSample);
    auto* middle = new QHBoxLayout;
    middle->addWidget(effects);
    middle->addWidget(sampleFrame, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdColor);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addLayout(buttons);

    connect(cboFont, &QComboBox::currentTextChanged, this, [this] { applySample(); });
    connect(cboFontSize, &QComboBox::currentTextChanged, this, [this] { applySample(); });
    for (QCheckBox* c : {chkBold, chkItalic, chkUnderline})
        connect(c, &QCheckBox::toggled, this, [this] { applySample(); });
    connect(cmdColor, &QPushButton::clicked, this, &frmEditFont::cmdColor_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmEditFont::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Without a holder there is no colour menu, and the colour button does nothing. Since this
    // dialog is the receiver, Qt drops the connections when it is destroyed, and the menu of a
    // later editor does not reach an earlier one.
    if (holder_) {
        if (QAction* a = holder_->item(QStringLiteral("mnu_fontColor")))
            connect(a, &QAction::triggered, this, &frmEditFont::mnu_fontColor_Click);
        if (QAction* a = holder_->item(QStringLiteral("mnu_backgroundColor")))
            connect(a, &QAction::triggered, this, &frmEditFont::mnu_backgroudColor_Click);
    }
}

void frmEditFont::prepare(int sect_id)
{
    sectionIndex_ = sect_id;
    // A copy, so nothing shows outside before OK; at throws for an index beyond the styles.
    editedStyle_ = app_.rptStyles.at(size_t(sect_id));
    // Filling the boxes changes their text several times, and each change would redraw the sample
    // from half-loaded values. The check boxes are not blocked, so they may still redraw it with
    // the old colours; the applySample at the end sets that right.
    const QSignalBlocker fonts(cboFont), sizes(cboFontSize);
    cboFont->clear();
    cboFont->addItems(QFontDatabase::families());
    cboFontSize->clear();
    cboFontSize->addItems({QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("14"),
                           QStringLiteral("17"), QStringLiteral("24")});
    // A style without a font name gets Arial CE, size 10 and no effects, but keeps its colours.
    if (editedStyle_.fontName.isEmpty()) {
        editedStyle_.fontName = QStringLiteral("Arial CE");
        editedStyle_.fontSize = 10;
        editedStyle_.bold = editedStyle_.italic = editedStyle_.underline = false;
    }
    // Set as edit text rather than picked from the list, so a font that is not installed or a size
    // such as 9 still appears.
    cboFont->setEditText(editedStyle_.fontName);
    cboFontSize->setEditText(QString::number(editedStyle_.fontSize));
    chkBold->setChecked(editedStyle_.bold);
    chkItalic->setChecked(editedStyle_.italic);
    chkUnderline->setChecked(editedStyle_.underline);
    fore_ = editedStyle_.foreColor;
    back_ = editedStyle_.backColor;
    applySample();
}

void frmEditFont::openForm(int sect_id)
{
    prepare(sect_id);
    dialogs::centreOnScreen(this);
    exec();
}

// Reads the controls and the two colours, not editedStyle_, which stays unchanged until OK.
void frmEditFont::applySample()
{
    showStyle(lblSample, cboFont->currentText(), cboFontSize->currentText().toInt(), chkBold->isChecked(),
              chkItalic->isChecked(), chkUnderline->isChecked(), fore_, back_);
}

void frmEditFont::cmdColor_Click()
{
    // Opens the menu at the lower left corner of the button. The choice comes back through the
    // menu actions connected in the constructor.
    if (holder_)
        holder_->popup(QStringLiteral("mnu_color"), cmdColor->mapToGlobal(QPoint(0, cmdColor->height())));
}

void frmEditFont::mnu_fontColor_Click()
{
    // An empty result leaves the colour as it was. A chosen one is held in fore_ and enters the
    // style only on OK.
    if (const auto c = ui::service().color(fore_)) {
        fore_ = *c;
        applySample();
    }
}

void frmEditFont::mnu_backgroudColor_Click()
{
    if (const auto c = ui::service().color(back_)) {
        back_ = *c;
        applySample();
    }
}

bool frmEditFont::cmdOK_Click()
{
    // The size is checked before anything is written: on a refusal the style stays untouched, the
    // dialog remains open and the size box gets the focus.
    const auto size = sectionstyles::readFontSize(cboFontSize->currentText());
    if (!size) {
        ui::msgBox(QStringLiteral("Rozmiar czcionki musi być liczbą całkowitą od 1 do 127"));
        cboFontSize->setFocus();
        return false;
    }
    editedStyle_.backColor = back_;
    editedStyle_.bold = chkBold->isChecked();
    editedStyle_.foreColor = fore_;
    editedStyle_.italic = chkItalic->isChecked();
    editedStyle_.fontName = cboFont->currentText();
    editedStyle_.fontSize = *size;
    editedStyle_.underline = chkUnderline->isChecked();
    // Goes into the shared state only; storing it is left to the OK of frmColorSetting, whose
    // Cancel can still take it back.
    app_.rptStyles.at(size_t(sectionIndex_)) = editedStyle_;
    accept();
    return true;
}
