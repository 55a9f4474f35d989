/*
 * Runs a modal wizard of seven pages, shown one at a time and walked with wizMoveNext and
 * wizMovePrev. Two numberings run side by side: currentStep and stepLabels go by position, pages
 * goes by page number, and wizardSteps turns the first into the second. The constructor creates
 * the widgets and Form_Load must follow it, since that sets the page order and shows the first
 * page. Sources pass through a separate dialog: cmdAdd_Click or cmdEdit_Click prepares strBills
 * and opens it, and AddDataSource writes the result to both dataSources and lstSources, which have
 * to stay in step.
 */
#include "charts/frmGraphWizard.h"

#include "charts/GraphQueries.h"
#include "charts/frmAddDataSource.h"
#include "charts/frmGraphProperty.h"
#include "library/AppState.h"
#include "platform/chart/ChartView.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/ui/Ui.h"
#include "widgets/DictionaryParts.h"
#include "widgets/ListColumns.h"
#include "widgets/Twips.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QLineEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Given to errortrap::Procedure together with the procedure's own name in the event handlers and
// step methods below.
constexpr const char* Module = "frmGraphWizard.frm";

// The gold of the current step's label: red 247, green 215, blue 85.
const QColor CurrentStepColour(247, 215, 85);

// Indexed by position, not by page number: entry 3, "Wybór działów", belongs to the page numbered
// 4. Entry 0 is empty because the opening picture has no label.
const std::array<QString, frmGraphWizard::PageCount> StepTexts = {
    QString(),
    QStringLiteral("Źródła danych"),
    QStringLiteral("Podstawa tworzenia"),
    QStringLiteral("Wybór działów"),
    QStringLiteral("Wybór paragrafów"),
    QStringLiteral("Grupowanie paragrafów"),
    QStringLiteral("Podgląd wykresu")};

// Pages by number. The dział tree is page 4 and the paragraph list page 3, but the wizard
// shows the tree at position 3 and the list at position 4, under the labels that name them.
enum Page { Picture = 0, Sources = 1, Basis = 2, ParagraphsPage = 3, TreePage = 4, Grouping = 5, Preview = 6 };
// Form_Load copies this into wizardSteps. Position 3 gives page 4 and position 4 gives page 3, the
// other positions give their own number. A change of order here needs the same change in
// StepTexts, or the highlighted label no longer names the page on show.
const std::array<int, frmGraphWizard::PageCount> PagesByPosition = {Picture, Sources, Basis, TreePage,
                                                                      ParagraphsPage, Grouping, Preview};

// In twips, like the other sizes of the window. The step labels start at 120 and are 2150 wide, so
// they end at 2270, just short of PageLeft.
constexpr int PageLeft = 2300, PageTop = 60, PageWidth = 7000, PageHeight = 4900;

// The one source of the type column's wording, so that a row added and a row edited read alike.
QString typeText(bool blnPlan)
{
    return blnPlan ? QStringLiteral("Plan") : QStringLiteral("Wykonanie");
}

// The opening picture: a few bars and a line over them, drawn here.
QPixmap openingPicture(QSize size)
{
    // The sizes below are in pixels and suit a picture at least 238 high: the tallest bar starts
    // at height - 220 and the line passes 18 above it.
    QPixmap pix(size);
    pix.fill(Qt::white);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const int base = size.height() - 30;
    const std::array<int, 6> heights = {60, 110, 85, 150, 125, 190};
    const std::array<QColor, 3> colours = {QColor(0, 102, 204), QColor(204, 51, 51), QColor(51, 153, 51)};
    // Six equal slots share what the margins leave. At a width of 460 the step is (460 - 60) / 6 =
    // 66, so each bar is 52 wide with a gap of 14, and the last one starts at 40 + 5 * 66 = 370.
    const int step = (size.width() - 60) / int(heights.size());
    QPolygonF line;
    for (size_t i = 0; i < heights.size(); ++i) {
        // The y axis points down, so a bar that stands on the base line starts its own height
        // above it.
        const QRect bar(40 + int(i) * step, base - heights[i], step - 14, heights[i]);
        // Three colours serve six bars: bars 0 and 3 share the first one, 1 and 4 the second, 2
        // and 5 the third.
        p.fillRect(bar, colours[i % colours.size()]);
        line << QPointF(bar.center().x(), bar.top() - 18);
    }
    p.setPen(QPen(QColor(247, 215, 85), 4));
    p.drawPolyline(line);
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.drawLine(30, base, size.width() - 20, base);
    p.drawLine(30, base, 30, 20);
    return pix;
}

// The name promises tick boxes, but the list itself has none. They appear on a row once its check
// state is set, as opt_Click does for paragraphs; the rows of lstSources get no check state.
QTreeWidget* checkList(QWidget* parent, const char* name, const QStringList& headers)
{
    QTreeWidget* list = dictionary::makeReportList(parent, name, headers);
    return list;
}

}  // namespace

const QString frmGraphWizard::Caption = QStringLiteral("Zaawansowany kreator wykresów");

void frmGraphWizard::showForm(AppState& app, QWidget* parent)
{
    // The window lives on the stack and exec blocks until it closes, so its sources and choices go
    // with it on return. Form_Load has to come before exec, because the constructor leaves every
    // page hidden.
    frmGraphWizard window(app, parent);
    window.Form_Load();
    window.exec();
}

frmGraphWizard::frmGraphWizard(AppState& app, QWidget* parent)
    : QDialog(parent, dictionary::fixedDialogFlags()), app_(app)
{
    setObjectName(QStringLiteral("frmGraphWizard"));
    setWindowTitle(Caption);
    dictionary::applyDictionaryLook(this);

    // Starts at 1, as position 0 has no label. The labels stand 600 apart and are 560 high, from
    // 300 for position 1 down to 3300 for position 6.
    for (int position = 1; position < PageCount; ++position) {
        auto* label = new QLabel(StepTexts[size_t(position)], this);
        label->setObjectName(QStringLiteral("lblStep%1").arg(position));
        label->setGeometry(twips(120), twips(300 + (position - 1) * 600), twips(2150), twips(560));
        label->setWordWrap(true);
        stepLabels[size_t(position)] = label;
        markStep(position, false);
    }
    buildPages();

    cmdCancel = dictionary::makeButton(this, "cmdCancel", QStringLiteral("&Anuluj"));
    cmdPrev = dictionary::makeButton(this, "cmdPrev", QStringLiteral("<< Wstecz"));
    cmdNext = dictionary::makeButton(this, "cmdNext", QStringLiteral("&Dalej >>"));
    const int buttonsTop = PageTop + PageHeight + 200;
    // The row sits 200 under the pages, at 60 + 4900 + 200 = 5160. Next spans 7700 to 9300 and so
    // ends at the pages' right edge; Back spans 6000 to 7600, which leaves 100 between them.
    cmdCancel->setGeometry(twips(PageLeft), twips(buttonsTop), twips(1300), twips(400));
    cmdPrev->setGeometry(twips(PageLeft + PageWidth - 3300), twips(buttonsTop), twips(1600), twips(400));
    cmdNext->setGeometry(twips(PageLeft + PageWidth - 1600), twips(buttonsTop), twips(1600), twips(400));
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdPrev, &QPushButton::clicked, this, [this] { cmdPrev_Click(); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Click(); });

    setFixedSize(twips(PageLeft + PageWidth + 200), twips(buttonsTop + 650));
}

void frmGraphWizard::buildPages()
{
    // The seven frames are made first, so that the blocks below can fill them by page number. They
    // share one rectangle, which is why only one may be visible. The explicit hide matters: a
    // child hidden this way stays hidden when the dialog itself is shown.
    for (int page = 0; page < PageCount; ++page) {
        auto* frame = new QWidget(this);
        frame->setObjectName(QStringLiteral("fraPage%1").arg(page));
        frame->setGeometry(twips(PageLeft), twips(PageTop), twips(PageWidth), twips(PageHeight));
        frame->hide();
        pages[size_t(page)] = frame;
    }

    auto* picture = new QLabel(pages[Picture]);
    picture->setObjectName(QStringLiteral("imgPicture"));
    picture->setGeometry(0, 0, twips(PageWidth), twips(PageHeight));
    // The pixmap takes its size from the label, so the geometry must be set before this line.
    picture->setPixmap(openingPicture(picture->size()));

    {
        auto* column = new QVBoxLayout(pages[Sources]);
        column->addWidget(new QLabel(QStringLiteral("Pobieraj dane do wykresu ze źródeł:"), pages[Sources]));
        lstSources = checkList(pages[Sources], "lstSources", {QStringLiteral("Nazwa źrodła"), QStringLiteral("Typ")});
        lists::fitColumns(lstSources, {3500, 1500}, 0);
        column->addWidget(lstSources);
        auto* row = new QHBoxLayout;
        cmdAdd = dictionary::makeButton(pages[Sources], "cmdAdd", QStringLiteral("&Dodaj"));
        cmdEdit = dictionary::makeButton(pages[Sources], "cmdEdit", QStringLiteral("&Edyduj"));
        cmdDelete = dictionary::makeButton(pages[Sources], "cmdDelete", QStringLiteral("Usuń "));
        row->addWidget(cmdAdd);
        row->addWidget(cmdEdit);
        row->addWidget(cmdDelete);
        row->addStretch();
        column->addLayout(row);
        connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
        connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
        connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    }

    {
        auto* column = new QVBoxLayout(pages[Basis]);
        auto* analyse = new QGroupBox(QStringLiteral("Analizuj"), pages[Basis]);
        auto* analyseColumn = new QVBoxLayout(analyse);
        // The two button groups keep the side and the basis independent of each other. Their ids
        // match the indexes of opt and opt2. No option is ticked here, so lstParagraphs stays
        // empty until a side is clicked.
        auto* sides = new QButtonGroup(this);
        const std::array<QString, 2> sideTexts = {QStringLiteral("Dochody"), QStringLiteral("Wydatki")};
        for (int i = 0; i < 2; ++i) {
            opt[size_t(i)] = new QRadioButton(sideTexts[size_t(i)], analyse);
            opt[size_t(i)]->setObjectName(QStringLiteral("opt%1").arg(i));
            sides->addButton(opt[size_t(i)], i);
            analyseColumn->addWidget(opt[size_t(i)]);
            // A click on the chosen option fills the list again.
            connect(opt[size_t(i)], &QRadioButton::clicked, this, [this, i] { opt_Click(i); });
        }
        auto* by = new QGroupBox(QStringLiteral("W układzie według"), pages[Basis]);
        auto* byColumn = new QVBoxLayout(by);
        auto* groupings = new QButtonGroup(this);
        const std::array<QString, 4> byTexts = {QStringLiteral("Działów"), QStringLiteral("Rozdziałów"),
                                                QStringLiteral("Paragrafów"), QStringLiteral("Grup paragrafów")};
        for (int i = 0; i < 4; ++i) {
            opt2[size_t(i)] = new QRadioButton(byTexts[size_t(i)], by);
            opt2[size_t(i)]->setObjectName(QStringLiteral("opt2_%1").arg(i));
            groupings->addButton(opt2[size_t(i)], i);
            byColumn->addWidget(opt2[size_t(i)]);
        }
        column->addWidget(analyse);
        column->addWidget(by);
        column->addStretch();
    }

    {
        auto* column = new QVBoxLayout(pages[ParagraphsPage]);
        auto* caption = new QLabel(QStringLiteral("Wybierz paragrafy, które mają być wzięte pod uwagę przy obliczeniach"),
                                   pages[ParagraphsPage]);
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        caption->setWordWrap(true);
        column->addWidget(caption);
        lstParagraphs = checkList(pages[ParagraphsPage], "lstParagraphs", {QStringLiteral("Paragraf"), QStringLiteral("Opis")});
        lists::fitColumns(lstParagraphs, {1000, 4000}, 1);
        column->addWidget(lstParagraphs);
        auto* row = new QHBoxLayout;
        row->addWidget(dictionary::makeButton(pages[ParagraphsPage], "cmdSelectAllPar", QStringLiteral("Zaznacz wszystkie")));
        row->addWidget(dictionary::makeButton(pages[ParagraphsPage], "cmdUnselectAllPar", QStringLiteral("Odznacz wszystkie")));
        row->addStretch();
        column->addLayout(row);
    }

    {
        auto* column = new QVBoxLayout(pages[TreePage]);
        auto* caption = new QLabel(QStringLiteral("Zaznacz działy i rozdziały, z których mają być pobierane dane"), pages[TreePage]);
        caption->setWordWrap(true);
        column->addWidget(caption);
        trvSubFun = new QTreeWidget(pages[TreePage]);
        trvSubFun->setObjectName(QStringLiteral("trvSubFun"));
        trvSubFun->setHeaderHidden(true);
        column->addWidget(trvSubFun);
        auto* row = new QHBoxLayout;
        row->addWidget(dictionary::makeButton(pages[TreePage], "cmdSelectAllSub", QStringLiteral("Zaznacz wszystkie")));
        row->addWidget(dictionary::makeButton(pages[TreePage], "cmdUnselectAllSub", QStringLiteral("Odznacz wszystkie")));
        row->addStretch();
        column->addLayout(row);
    }

    {
        auto* row = new QHBoxLayout(pages[Grouping]);
        lstParagraphsG = checkList(pages[Grouping], "lstParagraphsG", {QStringLiteral("Paragraf"), QStringLiteral("Opis")});
        TrvGroups = new QTreeWidget(pages[Grouping]);
        TrvGroups->setObjectName(QStringLiteral("TrvGroups"));
        TrvGroups->setHeaderHidden(true);
        auto* buttons = new QVBoxLayout;
        buttons->addStretch();
        buttons->addWidget(dictionary::makeButton(pages[Grouping], "cmdAddToGroup", QStringLiteral("&Dodaj")));
        buttons->addWidget(dictionary::makeButton(pages[Grouping], "cmdRemoveFromGroup", QStringLiteral("&Usuń")));
        buttons->addStretch();
        row->addWidget(lstParagraphsG);
        row->addLayout(buttons);
        row->addWidget(TrvGroups);
    }

    {
        auto* column = new QVBoxLayout(pages[Preview]);
        MSChart1 = new chart::ChartView(pages[Preview]);
        MSChart1->setObjectName(QStringLiteral("MSChart1"));
        column->addWidget(MSChart1);
        auto* row = new QHBoxLayout;
        row->addStretch();
        cmdChartProperties =
            dictionary::makeButton(pages[Preview], "cmdChartProperties", QStringLiteral("&Właściwości wykresu..."));
        row->addWidget(cmdChartProperties);
        column->addLayout(row);
        // The button and a double click on the chart open the same editor.
        connect(cmdChartProperties, &QPushButton::clicked, this, [this] { cmdChartProperties_Click(); });
        connect(MSChart1, &chart::ChartView::doubleClicked, this, [this] { cmdChartProperties_Click(); });
    }
}

void frmGraphWizard::Form_Load()
{
    errortrap::Procedure proc(Module, "Sub Form_Load");
    proc.run([&] {
        // Slot 0 is a blank record that stands for no source, so real sources start at index 1.
        // AddDataSource relies on this when it refuses to overwrite at an editIndex of 0.
        proc.step(10, [&] { dataSources.assign(1, dataSourceRecord{}); });
        proc.step(20, [&] { wizInitialize(PageCount); });
        // Must follow wizInitialize, which fills wizardSteps with the plain order 0 to 6 and would
        // undo this one. The page shown next is looked up through the new order.
        proc.step(30, [&] { wizardSteps.assign(PagesByPosition.begin(), PagesByPosition.end()); });
        proc.step(40, [&] { pages[size_t(wizardSteps[0])]->show(); });
        proc.step(50, [&] { fillSubFunctionTree(); });
    });
}

void frmGraphWizard::markStep(int position, bool current)
{
    // Callers may pass any position: 0, one past the end, or one whose label is not yet made is
    // ignored. That lets the move methods mark the opening picture's position without a test of
    // their own.
    if (position <= 0 || position >= PageCount || !stepLabels[size_t(position)])
        return;
    QLabel* label = stepLabels[size_t(position)];
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, current ? CurrentStepColour : QColor(Qt::white));
    label->setPalette(pal);
    // The colour is set in a style sheet as well as in the palette, because a style sheet takes
    // precedence over the palette when the label is drawn.
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(current ? CurrentStepColour.name() : QStringLiteral("#ffffff")));
    QFont f = label->font();
    f.setBold(current);
    label->setFont(f);
}

// Puts the wizard back to its start: pages in number order, all hidden, Back disabled, position 0.
// It shows no page, so the caller must show the first one.
void frmGraphWizard::wizInitialize(int pageCount)
{
    // Every statement that fails is passed over and the next one runs.
    errortrap::Procedure proc(Module, "Sub wizInitialize");
    proc.run([&] {
        proc.quietStep(10, [&] {
            wizardSteps.resize(size_t(pageCount));
            for (int i = 0; i < pageCount; ++i)
                wizardSteps[size_t(i)] = i;
        });
        proc.quietStep(20, [&] { cmdPrev->setEnabled(false); });
        proc.quietStep(30, [&] { cmdNext->setEnabled(true); });
        for (QWidget* page : pages)
            proc.quietStep(40, [&] {
                page->hide();
                page->move(twips(PageLeft), twips(PageTop));
            });
        proc.quietStep(50, [&] { currentStep = 0; });
    });
}

void frmGraphWizard::wizMoveNext()
{
    errortrap::Procedure proc(Module, "Sub wizMoveNext");
    proc.run([&] {
        // Taken from wizardSteps, not from PageCount, so the end follows the order in use. With
        // seven entries it is 6, and a call at position 6 goes to wizFinish and moves nothing.
        const int last = int(wizardSteps.size()) - 1;
        if (currentStep >= last) {
            proc.step(10, [&] { wizFinish(); });
            return;
        }
        proc.step(20, [&] {
            // The old page is hidden and its label unmarked before currentStep changes, since both
            // are found through it. From position 2 this hides page 2; the increment then gives 3,
            // and wizardSteps[3] shows page 4, the tree.
            pages[size_t(wizardSteps[size_t(currentStep)])]->hide();
            if (currentStep > 0)
                markStep(currentStep, false);
        });
        proc.step(30, [&] {
            ++currentStep;
            pages[size_t(wizardSteps[size_t(currentStep)])]->show();
        });
        proc.step(40, [&] {
            // Reached on the move from 5 to 6: the button now says that the next press finishes.
            // wizMovePrev puts the other caption back.
            if (currentStep == last)
                cmdNext->setText(QStringLiteral("Zakończ"));
            if (currentStep > 0)
                cmdPrev->setEnabled(true);
            markStep(currentStep, true);
        });
    });
}

void frmGraphWizard::wizMovePrev()
{
    errortrap::Procedure proc(Module, "Sub wizMovePrev");
    proc.run([&] {
        // Keeps currentStep from going below 0, where it would index wizardSteps out of range,
        // even if the call does not come from the button.
        if (currentStep <= 0)
            return;
        const int last = int(wizardSteps.size()) - 1;
        proc.step(10, [&] {
            pages[size_t(wizardSteps[size_t(currentStep)])]->hide();
            markStep(currentStep, false);
        });
        proc.step(20, [&] {
            --currentStep;
            pages[size_t(wizardSteps[size_t(currentStep)])]->show();
        });
        proc.step(30, [&] {
            if (currentStep < last)
                cmdNext->setText(QStringLiteral("Dalej >>"));
            // Back at the opening picture there is nothing before it. The markStep call that
            // follows has no effect there, so no label is highlighted.
            if (currentStep == 0)
                cmdPrev->setEnabled(false);
            markStep(currentStep, true);
        });
    });
}

void frmGraphWizard::wizFinish()
{
    // The wizard builds nothing: its sources are gathered for a chart computed elsewhere.
    errortrap::Procedure proc(Module, "Sub wizFinish");
    proc.run([] {});
}

// Builds two levels from a flat list of rows. A new parent starts whenever fun_symbol differs from
// the row before, so rows of one dział must come together; split runs would give it several
// parents. Rows 801/80101, 801/80104, 851/85154 give two parents, with two children and one.
void frmGraphWizard::fillSubFunctionTree()
{
    trvSubFun->clear();
    QTreeWidgetItem* parent = nullptr;
    QString previous;
    bool first = true;
    for (const graphs::SubFunctionRow& r : graphs::subFunctionTree(app_)) {
        // The flag covers a first row with an empty symbol. It would equal the empty previous, and
        // the child would then be made without a parent and never reach the tree.
        if (first || r.fun_symbol != previous) {
            parent = new QTreeWidgetItem(trvSubFun, {r.fun_symbol + QStringLiteral(" - ") + r.fun_desc});
            // The prefixes F and S keep a dział's key distinct from a rozdział's, even where the
            // symbols are the same.
            parent->setData(0, Qt::UserRole, QStringLiteral("F") + r.fun_symbol);
            parent->setCheckState(0, Qt::Unchecked);
            previous = r.fun_symbol;
            first = false;
        }
        auto* child = new QTreeWidgetItem(parent, {r.sub_symbol + QStringLiteral(" - ") + r.sub_desc});
        child->setData(0, Qt::UserRole, QStringLiteral("S") + r.sub_symbol);
        child->setCheckState(0, Qt::Unchecked);
    }
}

void frmGraphWizard::cmdNext_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdNext_Click");
    proc.run([&] { proc.step(10, [&] { wizMoveNext(); }); });
}

void frmGraphWizard::cmdPrev_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdPrev_Click");
    proc.run([&] { proc.step(10, [&] { wizMovePrev(); }); });
}

void frmGraphWizard::cmdCancel_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdCancel_Click");
    proc.run([&] {
        proc.step(10, [&] {
            // reject closes the dialog and ends the exec call in showForm. Any answer other than
            // Yes leaves the wizard on its current page.
            if (ui::msgBox(QStringLiteral("Czy zakończyć działanie kreatora?"), ui::Buttons::YesNo, ui::Icon::Question,
                           QString(), 1) == ui::Answer::Yes)
                reject();
        });
    });
}

// Opens the source dialog for a new source, with edited null, or for an existing one. The dialog
// gets this window by reference, which is how it reaches strBills and AddDataSource.
void frmGraphWizard::showDataSourceDialog(bool lNew, const QString& initStrName, const dataSourceRecord* edited)
{
    frmAddDataSource dialog(app_, *this);
    dialog.lNew = lNew;
    dialog.initStrName = initStrName;
    // The two fields above are set before the dialog loads and the edited values after it, so that
    // loading cannot overwrite them.
    dialog.Form_Load();
    if (edited) {
        dialog.txtSrouceName->setText(edited->name);
        if (!edited->isPlan) {
            dialog.opt[1]->setChecked(true);
            // setChecked does not emit clicked, so the handler is called directly to bring the
            // dialog in line with the option before the date is set. A plan source keeps the
            // choice made at load.
            dialog.opt_Click(1);
            dialog.dtpToDate->setDate(edited->toDate.toDate());
        }
    }
    dialog.exec();
}

void frmGraphWizard::cmdAdd_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdAdd_Click");
    proc.run([&] {
        // Drops the list that an earlier edit may have left, so a new source starts with no
        // resolutions.
        proc.step(10, [&] { strBills.clear(); });
        proc.step(20, [&] { showDataSourceDialog(true, QString(), nullptr); });
    });
}

void frmGraphWizard::cmdEdit_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdEdit_Click");
    proc.run([&] {
        QTreeWidgetItem* row = dictionary::selectedRow(lstSources);
        if (!row)
            return;
        const QString name = row->text(0);
        // Rows and records are tied by name, not by position: slot 0 is blank and deleted records
        // keep their slots, so a row's number is no index into dataSources. If no record has the
        // name, nothing opens.
        int found = -1;
        proc.step(10, [&] {
            for (size_t i = 0; i < dataSources.size(); ++i)
                if (dataSources[i].name == name) {
                    found = int(i);
                    break;
                }
        });
        if (found < 0)
            return;
        editIndex = found;
        // The dialog exchanges the ids as one text: the list 12, 15 becomes "12;15", and
        // AddDataSource splits it again.
        proc.step(20, [&] { strBills = dataSources[size_t(editIndex)].billIds.join(u';'); });
        proc.step(30, [&] {
            // A copy, because AddDataSource can assign to this same element while the dialog is
            // still open.
            const dataSourceRecord edited = dataSources[size_t(editIndex)];
            showDataSourceDialog(false, name, &edited);
        });
    });
}

void frmGraphWizard::cmdDelete_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdDelete_Click");
    proc.run([&] {
        QTreeWidgetItem* row = dictionary::selectedRow(lstSources);
        if (!row)
            return;
        if (ui::msgBox(QStringLiteral("Czy chcesz usunąć to źródło?"), ui::Buttons::YesNo, ui::Icon::Question) != ui::Answer::Yes)
            return;
        // The record is blanked and not erased, so the indexes of the others, and with them
        // editIndex, keep their meaning. The name is read first because it is gone once the row is
        // deleted; deleting the item also takes it out of the list.
        proc.step(10, [&] {
            const QString name = row->text(0);
            for (dataSourceRecord& r : dataSources)
                if (r.name == name) {
                    r.name.clear();
                    r.isPlan = false;
                }
            delete row;
        });
    });
}

void frmGraphWizard::setTypeColumn(int row, bool blnPlan)
{
    lstSources->topLevelItem(row)->setText(1, typeText(blnPlan));
}

// Receives a finished source. A new one is appended to dataSources and to the list; an edited one
// replaces the record at editIndex and the text of the selected row, the row from which
// cmdEdit_Click found that index.
void frmGraphWizard::AddDataSource(const QString& strName, bool blnPlan, const QString& strBills_, JetDate toDate, bool blnNew)
{
    errortrap::Procedure proc(Module, "Public Sub AddDataSource");
    proc.run([&] {
        // Splitting an empty text would give a list with one empty id, hence the separate case for
        // no resolutions.
        dataSourceRecord record{strName, blnPlan, strBills_.isEmpty() ? QStringList() : strBills_.split(u';'), toDate};
        if (blnNew) {
            proc.step(10, [&] {
                dataSources.push_back(record);
                QTreeWidgetItem* row = dictionary::addRow(lstSources, strName);
                row->setText(0, strName);
                row->setText(1, typeText(blnPlan));
            });
            return;
        }
        QTreeWidgetItem* row = dictionary::selectedRow(lstSources);
        if (!row)
            return;
        proc.step(20, [&] {
            // Index 0 is the blank record and must stay so; the upper bound guards against an
            // index beyond the list.
            if (editIndex > 0 && editIndex < int(dataSources.size()))
                dataSources[size_t(editIndex)] = record;
            row->setText(0, strName);
            row->setText(1, typeText(blnPlan));
        });
    });
}

void frmGraphWizard::opt_Click(int index)
{
    errortrap::Procedure proc(Module, "Sub opt_Click");
    proc.run([&] {
        proc.step(10, [&] {
            // The list is rebuilt for the chosen side, 0 for Dochody and 1 for Wydatki. Every row
            // comes back unticked, so a click on the option already chosen also drops the ticks
            // made so far.
            lstParagraphs->clear();
            for (const graphs::ParagraphRow& p : graphs::paragraphsOfSide(app_, index == 1)) {
                QTreeWidgetItem* row = dictionary::addRow(lstParagraphs, QStringLiteral("P") + QString::number(p.par_id));
                row->setText(0, p.par_symbol);
                row->setText(1, p.par_desc);
                row->setCheckState(0, Qt::Unchecked);
            }
        });
    });
}

void frmGraphWizard::cmdChartProperties_Click()
{
    errortrap::Procedure proc(Module, "Sub cmdChartProperties_Click");
    // The editor gets the preview chart itself, not a description of it.
    proc.run([&] { proc.step(10, [&] { frmGraphProperty::showForm(MSChart1, this); }); });
}
