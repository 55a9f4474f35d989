/*
 * Edits the captions and widths of the report columns and the page margins in one modal window.
 * The constructor builds the rows, then loadSettings fills them from the properties table and from
 * rptSettings. The slider holds a column's width and its box shows the matching text, so typed
 * text is turned into a position first and written back from there. OK gathers all fields into one
 * Settings value, checks the margins and hands it to columnsettings::save; until then nothing is
 * stored, so Cancel just closes.
 */
#include "reporting/frmColumnSettings.h"

#include "library/AppState.h"
#include "platform/db/Recordset.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"
#include "reporting/ColumnSettings.h"
#include "widgets/DialogParts.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
const char* const Module = "frmColumnSettings.frm";
// Both bounds are exclusive: ids 3 to 12. The index accessors subtract 3 or 8 and use at(), so a
// row with id 2 or 13 would throw.
const QString SelectRows = QStringLiteral("select * from properties where prop_id > 2 and prop_id < 13");
}  // namespace

void frmColumnSettings::showForm(AppState& app, QWidget* parent)
{
    // QPointer turns null if the parent destroys the dialog while exec runs, and deleting null
    // does nothing.
    QPointer<frmColumnSettings> dialog = new frmColumnSettings(app, parent);
    dialog->exec();
    delete dialog.data();
}

frmColumnSettings::frmColumnSettings(AppState& app, QWidget* parent) : QDialog(parent, dialogs::fixedSizeFlags()), app_(app)
{
    setWindowTitle(QStringLiteral("Ustawienia kolumn w raporcie"));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Tekst w nagłówku kolumny"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Szerokość kolumny"), this), 0, 2);
    const char* rows[] = {"Treść", "Własne ", "Zlecone", "Porozumienia", "Ogółem"};
    for (int i = 0; i < 5; ++i) {
        grid->addWidget(new QLabel(QString::fromUtf8(rows[i]), this), i + 1, 0);
        captions_[size_t(i)] = new QLineEdit(this);
        // Boxes are named after the properties row they show: i = 0 gives txtColumnDesc8 here and
        // txtColumnWidth3 below.
        captions_[size_t(i)]->setObjectName(QStringLiteral("txtColumnDesc%1").arg(i + 8));
        grid->addWidget(captions_[size_t(i)], i + 1, 1);
        sliders_[size_t(i)] = new QScrollBar(Qt::Horizontal, this);
        // setValue clamps to this range, so a position above 1000 ends at 1000.
        sliders_[size_t(i)]->setRange(0, 1000);
        sliders_[size_t(i)]->setSingleStep(10);
        sliders_[size_t(i)]->setPageStep(50);
        sliders_[size_t(i)]->setMinimumWidth(180);
        grid->addWidget(sliders_[size_t(i)], i + 1, 2);
        widths_[size_t(i)] = new QLineEdit(this);
        widths_[size_t(i)]->setObjectName(QStringLiteral("txtColumnWidth%1").arg(i + 3));
        widths_[size_t(i)]->setMaxLength(5);
        widths_[size_t(i)]->setFixedWidth(60);
        widths_[size_t(i)]->installEventFilter(this);
        grid->addWidget(widths_[size_t(i)], i + 1, 3);
        grid->addWidget(new QLabel(QStringLiteral("cm"), this), i + 1, 4);
        // The lambda needs its own copy of the row number; the loop variable is gone when a slider
        // moves.
        const int index = i + 3;
        connect(sliders_[size_t(i)], &QScrollBar::valueChanged, this, [this, index] { sldColumnWidth_Change(index); });
    }
    auto* frame = new QGroupBox(QStringLiteral("Marginesy raportów (mm)"), this);
    auto* marginRow = new QHBoxLayout(frame);
    // Shown left, right, top, bottom; indexed 0 left, 1 right, 2 bottom, 3 top.
    const struct {
        int index;
        const char* label;
    } shown[] = {{0, "Lewy"}, {1, "Prawy"}, {3, "Górny"}, {2, "Dolny"}};
    for (const auto& m : shown) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txtMargin%1").arg(m.index));
        box->setMaxLength(2);
        box->setFixedWidth(40);
        box->installEventFilter(this);
        // Stored by margin index, not by place on screen: the top margin is shown third but is
        // txtMargin(3).
        margins_[size_t(m.index)] = box;
        marginRow->addWidget(new QLabel(QString::fromUtf8(m.label), frame));
        marginRow->addWidget(box);
    }
    cmdOK = dialogs::okButton(this);
    cmdCancel = dialogs::cancelButton(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(frame);
    layout->addLayout(dialogs::buttonRow(cmdOK, cmdCancel));
    connect(cmdOK, &QPushButton::clicked, this, &frmColumnSettings::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Runs last among the fills, because it needs the boxes, and the sliders already connected.
    loadSettings();
    dialogs::centreOnScreen(this);
}

void frmColumnSettings::loadSettings()
{
    errortrap::Procedure proc(Module, "Private Sub loadSettings");
    proc.run([&] {
        proc.step(10, [&] {
            for (db::Recordset rs = app_.dataConnection->openRecordset(SelectRows); !rs.eof(); rs.moveNext()) {
                const int id = int(rs[QStringLiteral("prop_id")].toLong());
                const db::Value v = rs[QStringLiteral("prop_value")].value();
                // Ids 3 to 7 are widths and move a slider; 8 to 12 are captions, where a null
                // value leaves the box empty.
                if (id < 8)
                    sldColumnWidth(id)->setValue(columnsettings::positionFromStored(v.toString()));
                else
                    txtColumnDesc(id)->setText(v.isNull() ? QString() : v.toString());
            }
            // A slider already at its position raises no change: its box is filled here.
            for (int i = 3; i <= 7; ++i)
                sldColumnWidth_Change(i);
        });
        // The margins come from the settings in memory, not from the rows just read.
        const auto& s = app_.rptSettings;
        txtMargin(0)->setText(QString::number(columnsettings::marginMillimetres(s.leftMargin)));
        txtMargin(1)->setText(QString::number(columnsettings::marginMillimetres(s.rightMargin)));
        txtMargin(2)->setText(QString::number(columnsettings::marginMillimetres(s.bottomMargin)));
        txtMargin(3)->setText(QString::number(columnsettings::marginMillimetres(s.topMargin)));
    });
}

void frmColumnSettings::sldColumnWidth_Change(int index)
{
    // Only writes the box. Setting its text does not move the slider, so the two cannot trigger
    // each other in a loop.
    txtColumnWidth(index)->setText(columnsettings::widthText(sldColumnWidth(index)->value()));
}

void frmColumnSettings::txtColumnWidth_LostFocus(int index)
{
    // The typed text is reduced to a slider position. The explicit change call is needed because
    // setValue signals only a new position; without it, text that normalises to the current
    // position would stay as typed.
    const auto w = columnsettings::normaliseWidth(txtColumnWidth(index)->text());
    sldColumnWidth(index)->setValue(w.position);
    sldColumnWidth_Change(index);
}

bool frmColumnSettings::txtMargin_LostFocus(int index)
{
    const auto normalised = columnsettings::normaliseMargin(txtMargin(index)->text());
    // An empty result means the text is refused: the user is told and sent back to the box.
    // Otherwise the box takes the normalised text.
    if (!normalised) {
        ui::msgBox(QStringLiteral("Pole musi mieć wartość numeryczną"));
        txtMargin(index)->setFocus();
        return false;
    }
    txtMargin(index)->setText(*normalised);
    return true;
}

bool frmColumnSettings::saveSettings()
{
    columnsettings::Settings s;
    // One pass covers both id ranges: i = 2 reads width 5 and caption 10.
    for (int i = 0; i < 5; ++i) {
        s.positions[size_t(i)] = sldColumnWidth(i + 3)->value();
        s.widthTexts[size_t(i)] = txtColumnWidth(i + 3)->text();
        s.captions[size_t(i)] = txtColumnDesc(i + 8)->text();
    }
    s.left = txtMargin(0)->text();
    s.right = txtMargin(1)->text();
    s.bottom = txtMargin(2)->text();
    s.top = txtMargin(3)->text();
    // Checked before anything is written, so a refusal leaves the stored settings as they were and
    // puts the user in the bottom margin box.
    if (!columnsettings::marginsFit(s)) {
        ui::msgBox(QStringLiteral("Suma marginesu dolnego i górnego nie może przekraczać 100 mm"));
        txtMargin(2)->setFocus();
        return false;
    }
    errortrap::Procedure proc(Module, "Private Sub saveSettings");
    // Turns true only after save has returned, so a failed save reports false and cmdOK_Click
    // keeps the window open.
    bool saved = false;
    proc.run([&] {
        proc.step(10, [&] {
            columnsettings::save(*app_.dataConnection, s, app_.rptSettings);
            saved = true;
        });
    });
    return saved;
}

bool frmColumnSettings::cmdOK_Click()
{
    if (!saveSettings())
        return false;
    accept();
    return true;
}

bool frmColumnSettings::eventFilter(QObject* watched, QEvent* event)
{
    // Finds the box by comparing pointers and runs its check. The event still goes to the base
    // class afterwards, so the box handles its own loss of focus as usual.
    if (event->type() == QEvent::FocusOut) {
        for (int i = 0; i < 5; ++i)
            if (watched == widths_[size_t(i)])
                txtColumnWidth_LostFocus(i + 3);
        for (int i = 0; i < 4; ++i)
            if (watched == margins_[size_t(i)] && !checkingMargin_ && dialogs::checksOnLeaving(margins_[size_t(i)], event)) {
                // The message box takes the focus too: that loss is not checked again.
                checkingMargin_ = true;
                txtMargin_LostFocus(i);
                checkingMargin_ = false;
            }
    }
    return QDialog::eventFilter(watched, event);
}
