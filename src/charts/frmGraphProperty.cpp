/*
 * Edits a chart live through eight tab pages. A selector list on a page sets currentElement
 * through choose, and a show method copies that element's values into the page's controls. Later
 * input goes through members(), which turns currentElement into pointers to the chart's records;
 * the handler writes through the pointer it needs and calls changed() to refresh the view. A null
 * pointer means that the current element lacks that part, and then nothing is written.
 * currentElement is shared by the pages, so a choice on one page also decides what the controls on
 * another act on.
 */
#include "charts/frmGraphProperty.h"

#include "charts/GraphRules.h"
#include "library/modLibrary.h"
#include "platform/chart/ChartView.h"
#include "widgets/DictionaryParts.h"
#include "widgets/Twips.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Sizes in twips: the height of the tab strip, then the width and height of a page below it.
// Form_Load derives the window size from them.
constexpr int PageTop = 360, PageWidth = 8700, PageHeight = 4400;

// One caption for each entry of fra, in the same order, because TabStrip_Click matches a tab to
// its page by index.
const QStringList TabCaptions = {QStringLiteral("Wykres"),  QStringLiteral("Osie"),         QStringLiteral("Linie siatki"),
                                 QStringLiteral("Serie"),   QStringLiteral("Kolory serii"), QStringLiteral("Tło"),
                                 QStringLiteral("Tekst"),   QStringLiteral("Czcionka")};

// A colour sample: a framed label whose back colour is the colour, which reacts to a click.
class ColourSample : public QLabel {
public:
    using QLabel::QLabel;
    // Set by makeSample after construction. Calling an empty std::function throws, so the mouse
    // handler tests it first and a sample without one ignores the click.
    std::function<void()> clicked;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        QLabel::mousePressEvent(e);
        if (e->button() == Qt::LeftButton && clicked)
            clicked();
    }
};

// Name of the dynamic property under which paintSample leaves the colour number and sampleColour
// reads it back.
constexpr const char* ColourProperty = "sampleColour";

// Packs red into the lowest byte, then green, then blue: (255, 128, 0) gives 255 + 256 × 128 + 0 =
// 33023. This is the Windows order; Qt's own QRgb has red and blue the other way round.
std::int32_t windowsColour(const QColor& c)
{
    return c.red() + 256 * c.green() + 65536 * c.blue();
}

// Shows a colour and also records its number on the widget, so the value can be read back without
// parsing the style sheet.
void paintSample(QLabel* sample, const chart::VtColorRecord& c)
{
    const QColor colour = chart::toQColor(c);
    sample->setProperty(ColourProperty, windowsColour(colour));
    sample->setStyleSheet(QStringLiteral("QLabel { background-color: %1; border: 1px solid black; }").arg(colour.name()));
}

// The picture of a line style: a line across a small white field.
QIcon lineStyleIcon(int style)
{
    QPixmap pix(64, 12);
    pix.fill(Qt::white);
    QPainter p(&pix);
    chart::PenRecord pen;
    pen.Style = style;
    // In the chart's width unit, where 40 is what the list entry "2 punkty" stands for (2 × 20).
    pen.Width = 40;
    p.setPen(chart::toQPen(pen));
    // Style 0 gets no line at all, so its picture is the blank field.
    if (style != 0)
        p.drawLine(2, 6, 62, 6);
    return QIcon(pix);
}

// Gives up to 15 significant digits and drops trailing zeros: 10.0 shows as "10", and 0.1 shows as
// "0.1" without the tail of its binary value. Very large or small numbers come out with an
// exponent.
QString numberText(double v)
{
    return QString::number(v, 'g', 15);
}

}  // namespace

// A changeable function object that colourSample_Click calls instead of the Qt dialog itself, so
// another function can be assigned, for instance one that answers without a window. An empty
// optional means that no colour was picked.
std::function<std::optional<QColor>(const QColor&, QWidget*)> frmGraphProperty::colourDialog =
    [](const QColor& initial, QWidget* parent) -> std::optional<QColor> {
    // QColorDialog::getColor reports a cancel as an invalid colour, which the test below turns
    // into an empty optional.
    const QColor c = QColorDialog::getColor(initial, parent);
    if (!c.isValid())
        return std::nullopt;
    return c;
};

const QString frmGraphProperty::Caption = QStringLiteral("Właściwośći wykresu");

// Reads the number that paintSample stored, in windowsColour's byte order. A label without the
// property gives 0, which is also the number for black.
std::int32_t sampleColour(const QLabel* sample)
{
    return sample->property(ColourProperty).toInt();
}

// Runs the dialog modally: Form_Load fills the controls before exec shows them, and the call
// returns when the window closes. Edits go into the chart while the window is open, so there is no
// result to hand back.
void frmGraphProperty::showForm(chart::ChartView* chart, QWidget* parent)
{
    frmGraphProperty window(chart, parent);
    window.Form_Load();
    window.exec();
}

frmGraphProperty::frmGraphProperty(chart::ChartView* chart, QWidget* parent)
    : QDialog(parent, dictionary::fixedDialogFlags())
{
    setObjectName(QStringLiteral("frmGraphProperty"));
    setWindowTitle(Caption);
    dictionary::applyDictionaryLook(this);
    // Without a chart from the caller the window makes one, so editedChart is set in either case
    // and data() needs no test. ownChart_ owns that chart and keeps it alive as long as the
    // window.
    if (!chart) {
        // A chart of the window's own, never shown.
        ownChart_ = std::make_unique<chart::ChartView>();
        chart = ownChart_.get();
    }
    editedChart = chart;

    TabStrip = new QTabBar(this);
    TabStrip->setObjectName(QStringLiteral("TabStrip"));
    TabStrip->setGeometry(0, 0, twips(PageWidth), twips(PageTop));
    // The pages are created before the build methods run, since those take their parent widgets
    // from fra. They start hidden, and TabStrip_Click reveals the current one.
    for (int i = 0; i < 8; ++i) {
        fra[size_t(i)] = new QWidget(this);
        fra[size_t(i)]->setObjectName(QStringLiteral("fra%1").arg(i));
        fra[size_t(i)]->hide();
    }
    buildChartTab();
    buildAxesTab();
    buildGridTab();
    buildSeriesTab();
    buildSeriesColoursTab();
    buildBackdropTab();
    buildTextTab();
    buildFontTab();
    // Adding the first tab in Form_Load already raises currentChanged, so the pages must exist by
    // then.
    connect(TabStrip, &QTabBar::currentChanged, this, [this] { TabStrip_Click(); });
}

// Defined here, where ChartView is a complete type, because the unique_ptr in ownChart_ needs that
// to delete its chart.
frmGraphProperty::~frmGraphProperty() = default;

// Gives the edited chart's own record and not a copy: a write through it takes effect at once, but
// the view is redrawn only by changed().
chart::Chart& frmGraphProperty::data()
{
    return editedChart->data();
}

// To be called after a write to the chart's data, so that the view picks up the new values.
void frmGraphProperty::changed()
{
    editedChart->refresh();
}

// Creates a clickable colour sample. The lambda captures the sample itself, so colourSample_Click
// can tell by comparing pointers which of the chart's colours is meant.
QLabel* frmGraphProperty::makeSample(QWidget* parent, const char* name)
{
    auto* sample = new ColourSample(parent);
    sample->setObjectName(QString::fromLatin1(name));
    sample->setFixedSize(twips(900), twips(300));
    sample->setCursor(Qt::PointingHandCursor);
    // Painting with a default record gives the sample a stored colour number before an element has
    // been chosen.
    paintSample(sample, {});
    sample->clicked = [this, sample] { colourSample_Click(sample); };
    return sample;
}

// Creates the width list for one slot of cboWidth. The index decides in cboWidth_Click what is
// written: 0 the major grid line, 1 the minor grid line, 2 the series pen, 3 the backdrop frame, 4
// the axis pen. A further list needs an index of its own and a case there.
QComboBox* frmGraphProperty::makeWidthList(QWidget* parent, int index)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("cboWidth%1").arg(index));
    combo->addItems(graphs::widthEntries());
    // activated is raised by a user's choice and not when code sets the index, so showing a width
    // does not write it back.
    connect(combo, &QComboBox::activated, this, [this, index] { cboWidth_Click(index); });
    cboWidth[size_t(index)] = combo;
    return combo;
}

QComboBox* frmGraphProperty::makeStyleCombo(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    // The size of the pixmap that lineStyleIcon draws, so the pictures are not scaled down.
    combo->setIconSize(QSize(64, 12));
    return combo;
}

void frmGraphProperty::buildChartTab()
{
    QWidget* page = fra[0];
    auto* grid = new QGridLayout(page);
    opt[0] = new QRadioButton(QStringLiteral("2D"), page);
    opt[1] = new QRadioButton(QStringLiteral("3D"), page);
    opt[0]->setChecked(true);
    for (int i = 0; i < 2; ++i) {
        opt[size_t(i)]->setObjectName(QStringLiteral("opt%1").arg(i));
        // clicked, unlike toggled, stays silent when code calls setChecked, so the preset above
        // does not run the handler.
        connect(opt[size_t(i)], &QRadioButton::clicked, this, [this, i] { opt_Click(i); });
    }
    lstTypes = new QListWidget(page);
    lstTypes->setObjectName(QStringLiteral("lstTypes"));
    // currentRowChanged is also raised when code moves the row, which is why fillTypes blocks the
    // list's signals while it refills it.
    connect(lstTypes, &QListWidget::currentRowChanged, this, [this] { lstTypes_Click(); });
    chkShowLegend = new QCheckBox(QStringLiteral("Pokazuj legendę"), page);
    chkShowLegend->setObjectName(QStringLiteral("chkShowLegend"));
    chkStackSeries = new QCheckBox(QStringLiteral("Stos serii"), page);
    chkStackSeries->setObjectName(QStringLiteral("chkStackSeries"));
    chkSeriesInRows = new QCheckBox(QStringLiteral("Serie w wierszach"), page);
    chkSeriesInRows->setObjectName(QStringLiteral("chkSeriesInRows"));
    chkShowMarkers = new QCheckBox(QStringLiteral("Pokazuj znaczniki"), page);
    chkShowMarkers->setObjectName(QStringLiteral("chkShowMarkers"));
    connect(chkShowLegend, &QCheckBox::clicked, this, [this] { chkShowLegend_Click(); });
    connect(chkStackSeries, &QCheckBox::clicked, this, [this] { chkStackSeries_Click(); });
    connect(chkSeriesInRows, &QCheckBox::clicked, this, [this] { chkSeriesInRows_Click(); });
    grid->addWidget(opt[0], 0, 0);
    grid->addWidget(opt[1], 0, 1);
    grid->addWidget(lstTypes, 1, 0, 4, 2);
    grid->addWidget(chkShowLegend, 1, 2);
    grid->addWidget(chkStackSeries, 2, 2);
    grid->addWidget(chkSeriesInRows, 3, 2);
    grid->addWidget(chkShowMarkers, 4, 2);
}

void frmGraphProperty::buildAxesTab()
{
    QWidget* page = fra[1];
    auto* grid = new QGridLayout(page);
    cboAxis = new QComboBox(page);
    cboAxis->setObjectName(QStringLiteral("cboAxis"));
    lblAxisColor = makeSample(page, "lblAxisColor");
    chkShowScale = new QCheckBox(QStringLiteral("Pokaż skalę"), page);
    chkShowScale->setObjectName(QStringLiteral("chkShowScale"));
    chkAutomaticScaling = new QCheckBox(QStringLiteral("Automatyczne skalowanie"), page);
    chkAutomaticScaling->setObjectName(QStringLiteral("chkAutomaticScaling"));
    auto box = [page](const char* name) {
        auto* b = new QLineEdit(page);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    txtMin = box("txtMin");
    txtMax = box("txtMax");
    txtMajorDiv = box("txtMajorDiv");
    txtMinorDiv = box("txtMinorDiv");
    // One handler serves the axis lists of two pages; the list passed along tells it which page to
    // fill.
    connect(cboAxis, &QComboBox::activated, this, [this] { cboAxis_Click(cboAxis); });
    connect(chkShowScale, &QCheckBox::clicked, this, [this] { chkShowScale_Click(); });
    connect(chkAutomaticScaling, &QCheckBox::clicked, this, [this] { chkAutomaticScaling_Click(); });
    grid->addWidget(cboAxis, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Kolor:"), page), 1, 0);
    grid->addWidget(lblAxisColor, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Szerokość"), page), 2, 0);
    grid->addWidget(makeWidthList(page, 4), 2, 1);
    grid->addWidget(chkShowScale, 3, 0, 1, 2);
    grid->addWidget(chkAutomaticScaling, 4, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Minimum"), page), 5, 0);
    grid->addWidget(txtMin, 5, 1);
    grid->addWidget(new QLabel(QStringLiteral("Maksimum"), page), 6, 0);
    grid->addWidget(txtMax, 6, 1);
    grid->addWidget(new QLabel(QStringLiteral("Jednostka główna"), page), 7, 0);
    grid->addWidget(txtMajorDiv, 7, 1);
    grid->addWidget(new QLabel(QStringLiteral("Jednostka pomocnicza"), page), 8, 0);
    grid->addWidget(txtMinorDiv, 8, 1);
    grid->setRowStretch(9, 1);
}

void frmGraphProperty::buildGridTab()
{
    QWidget* page = fra[2];
    auto* grid = new QGridLayout(page);
    cboAxis2 = new QComboBox(page);
    cboAxis2->setObjectName(QStringLiteral("cboAxis2"));
    lblMajorColor = makeSample(page, "lblMajorColor");
    lblMinorColor = makeSample(page, "lblMinorColor");
    icbMajorStyle = makeStyleCombo(page, "icbMajorStyle");
    icbMinorStyle = makeStyleCombo(page, "icbMinorStyle");
    connect(cboAxis2, &QComboBox::activated, this, [this] { cboAxis_Click(cboAxis2); });
    // The list goes along as an argument so that one handler can tell the major line from the
    // minor one.
    connect(icbMajorStyle, &QComboBox::activated, this, [this] { icbStyle_Click(icbMajorStyle); });
    connect(icbMinorStyle, &QComboBox::activated, this, [this] { icbStyle_Click(icbMinorStyle); });
    grid->addWidget(cboAxis2, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Główne"), page), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Pomocnicze"), page), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Kolor:"), page), 2, 0);
    grid->addWidget(lblMajorColor, 2, 1);
    grid->addWidget(lblMinorColor, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("Szerokość:"), page), 3, 0);
    grid->addWidget(makeWidthList(page, 0), 3, 1);
    grid->addWidget(makeWidthList(page, 1), 3, 2);
    grid->addWidget(new QLabel(QStringLiteral("Styl:"), page), 4, 0);
    grid->addWidget(icbMajorStyle, 4, 1);
    grid->addWidget(icbMinorStyle, 4, 2);
    grid->setRowStretch(5, 1);
}

void frmGraphProperty::buildSeriesTab()
{
    QWidget* page = fra[3];
    auto* grid = new QGridLayout(page);
    cboSeries = new QComboBox(page);
    cboSeries->setObjectName(QStringLiteral("cboSeries"));
    connect(cboSeries, &QComboBox::activated, this, [this] { cboSeries_Click(cboSeries); });
    auto box = [this, page](const char* name, const QString& caption) {
        auto* b = new QCheckBox(caption, page);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    chkMiniumum = box("chkMiniumum", QStringLiteral("Minimum"));
    chkMaksimum = box("chkMaksimum", QStringLiteral("Maksimum"));
    chkMean = box("chkMean", QStringLiteral("Średnia"));
    chkStandDev = box("chkStandDev", QStringLiteral("Odchylenie standardowe"));
    chkRegression = box("chkRegression", QStringLiteral("Regresja"));
    chkHideSeries = box("chkHideSeries", QStringLiteral("Schowaj serię"));
    chkPlotOnSecY = box("chkPlotOnSecY", QStringLiteral("Rysuj na drugiej osi Y"));
    chkShowMarkers2 = box("chkShowMarkers2", QStringLiteral("Pokaż znaczniki"));
    chkExcludeSeries = box("chkExcludeSeries", QStringLiteral("Wyłącz serie"));
    // These five boxes make up a single flag in the chart, so they share a handler that reads them
    // together.
    for (QCheckBox* stat : {chkMiniumum, chkMaksimum, chkMean, chkStandDev, chkRegression})
        connect(stat, &QCheckBox::clicked, this, [this] { chkStatLine_Click(); });
    connect(chkHideSeries, &QCheckBox::clicked, this, [this] { chkHideSeries_Click(); });
    connect(chkPlotOnSecY, &QCheckBox::clicked, this, [this] { chkPlotOnSecY_Click(); });
    connect(chkShowMarkers2, &QCheckBox::clicked, this, [this] { chkShowMarkers2_Click(); });
    cboSeriesType = new QComboBox(page);
    cboSeriesType->setObjectName(QStringLiteral("cboSeriesType"));
    grid->addWidget(cboSeries, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Linie statystyczne"), page), 1, 0);
    grid->addWidget(chkMiniumum, 2, 0);
    grid->addWidget(chkMaksimum, 3, 0);
    grid->addWidget(chkMean, 4, 0);
    grid->addWidget(chkStandDev, 5, 0);
    grid->addWidget(chkRegression, 6, 0);
    grid->addWidget(chkHideSeries, 2, 1);
    grid->addWidget(chkPlotOnSecY, 3, 1);
    grid->addWidget(chkShowMarkers2, 4, 1);
    grid->addWidget(chkExcludeSeries, 5, 1);
    grid->addWidget(new QLabel(QStringLiteral("Typ serii:"), page), 7, 0);
    grid->addWidget(cboSeriesType, 7, 1);
    grid->setRowStretch(8, 1);
}

void frmGraphProperty::buildSeriesColoursTab()
{
    QWidget* page = fra[4];
    auto* grid = new QGridLayout(page);
    cboSeries2 = new QComboBox(page);
    cboSeries2->setObjectName(QStringLiteral("cboSeries2"));
    connect(cboSeries2, &QComboBox::activated, this, [this] { cboSeries_Click(cboSeries2); });
    lblInteriorColor = makeSample(page, "lblInteriorColor");
    lblFrameColor = makeSample(page, "lblFrameColor");
    lblSeriesPatternColor = makeSample(page, "lblSeriesPatternColor");
    icbBorderStyle = makeStyleCombo(page, "icbBorderStyle");
    cboSeriesType2 = new QComboBox(page);
    cboSeriesType2->setObjectName(QStringLiteral("cboSeriesType2"));
    grid->addWidget(cboSeries2, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Wnętrze:"), page), 1, 0);
    grid->addWidget(lblInteriorColor, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Krawędź:"), page), 2, 0);
    grid->addWidget(lblFrameColor, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Wzór:"), page), 3, 0);
    grid->addWidget(lblSeriesPatternColor, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Szerokość:"), page), 4, 0);
    grid->addWidget(makeWidthList(page, 2), 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("Styl:"), page), 5, 0);
    grid->addWidget(icbBorderStyle, 5, 1);
    grid->addWidget(new QLabel(QStringLiteral("Typ serii:"), page), 6, 0);
    grid->addWidget(cboSeriesType2, 6, 1);
    grid->setRowStretch(7, 1);
}

void frmGraphProperty::buildBackdropTab()
{
    QWidget* page = fra[5];
    auto* grid = new QGridLayout(page);
    cboPropertyName3 = new QComboBox(page);
    cboPropertyName3->setObjectName(QStringLiteral("cboPropertyName3"));
    connect(cboPropertyName3, &QComboBox::activated, this, [this] { cboPropertyName3_Click(); });
    lblBckdrpFraColor = makeSample(page, "lblBckdrpFraColor");
    lblBckdrpInteriorColor = makeSample(page, "lblBckdrpInteriorColor");
    lblBckdrpInteriorPaternColor = makeSample(page, "lblBckdrpInteriorPaternColor");
    cboFraStyle = new QComboBox(page);
    cboFraStyle->setObjectName(QStringLiteral("cboFraStyle"));
    grid->addWidget(cboPropertyName3, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Ramka:"), page), 1, 0);
    grid->addWidget(lblBckdrpFraColor, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Szerokość:"), page), 2, 0);
    grid->addWidget(makeWidthList(page, 3), 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Styl:"), page), 3, 0);
    grid->addWidget(cboFraStyle, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Wnętrze:"), page), 4, 0);
    grid->addWidget(lblBckdrpInteriorColor, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("Wzór:"), page), 5, 0);
    grid->addWidget(lblBckdrpInteriorPaternColor, 5, 1);
    grid->setRowStretch(6, 1);
}

void frmGraphProperty::buildTextTab()
{
    QWidget* page = fra[6];
    auto* grid = new QGridLayout(page);
    cboPropertyName2 = new QComboBox(page);
    cboPropertyName2->setObjectName(QStringLiteral("cboPropertyName2"));
    connect(cboPropertyName2, &QComboBox::activated, this, [this] { cboPropertyName2_Click(); });
    txtText = new QLineEdit(page);
    txtText->setObjectName(QStringLiteral("txtText"));
    // textEdited reports typing but not setText, so filling the box for a newly chosen element
    // writes nothing back.
    connect(txtText, &QLineEdit::textEdited, this, [this] { txtText_Change(); });

    auto button = [page](const QString& name, const QString& caption) {
        auto* b = new QToolButton(page);
        b->setObjectName(name);
        b->setText(caption);
        b->setCheckable(true);
        return b;
    };
    // The position in these arrays is the number written to the chart: horizontally 0 is left, 1
    // right and 2 centre; vertically 0 is top, 1 bottom and 2 centre. Changing the order changes
    // what a button means.
    const std::array<QString, 3> hCaptions = {QStringLiteral("Do lewej"), QStringLiteral("Do prawej"), QStringLiteral("Do środka")};
    const std::array<QString, 3> vCaptions = {QStringLiteral("Do góry"), QStringLiteral("Do dołu"), QStringLiteral("Do środka")};
    for (int i = 0; i < 3; ++i) {
        cmdHAlignment[size_t(i)] = button(QStringLiteral("cmdHAlignment%1").arg(i), hCaptions[size_t(i)]);
        cmdVAlignment[size_t(i)] = button(QStringLiteral("cmdVAlignment%1").arg(i), vCaptions[size_t(i)]);
        connect(cmdHAlignment[size_t(i)], &QToolButton::clicked, this, [this, i] { cmdHAlignment_Click(i); });
        connect(cmdVAlignment[size_t(i)], &QToolButton::clicked, this, [this, i] { cmdVAlignment_Click(i); });
    }
    // The position is again the stored number: 0 horizontal, 1 vertical, 2 upwards, 3 downwards.
    const std::array<QString, 4> oCaptions = {QStringLiteral("Poziomo"), QStringLiteral("Pionowo"),
                                              QStringLiteral("W górę"), QStringLiteral("W dół")};
    for (int i = 0; i < 4; ++i) {
        cmdOrientation[size_t(i)] = button(QStringLiteral("cmdOrientation%1").arg(i), oCaptions[size_t(i)]);
        connect(cmdOrientation[size_t(i)], &QToolButton::clicked, this, [this, i] { cmdOrientation_Click(i); });
    }
    grid->addWidget(cboPropertyName2, 0, 0, 1, 3);
    grid->addWidget(txtText, 1, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Wyrównanie"), page), 2, 0, 1, 3);
    // Left to right: left (0), centre (2), right (1).
    const std::array<int, 3> order = {0, 2, 1};
    // c is the grid column and order[c] the button in it: column 1 gets button 2, so the centre
    // button stands in the middle of both rows while its number stays 2.
    for (int c = 0; c < 3; ++c) {
        grid->addWidget(cmdHAlignment[size_t(order[size_t(c)])], 3, c);
        grid->addWidget(cmdVAlignment[size_t(order[size_t(c)])], 4, c);
    }
    grid->addWidget(new QLabel(QStringLiteral("Orientacja"), page), 5, 0, 1, 3);
    // One wide button above three tall ones.
    grid->addWidget(cmdOrientation[0], 6, 0, 1, 3);
    cmdOrientation[0]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Button numbers by column: upwards (2), vertical (1), downwards (3). The number stays the
    // stored value wherever the button stands.
    const std::array<int, 3> tall = {2, 1, 3};
    for (int c = 0; c < 3; ++c) {
        QToolButton* b = cmdOrientation[size_t(tall[size_t(c)])];
        b->setMinimumHeight(twips(900));
        grid->addWidget(b, 7, c);
    }
    grid->setRowStretch(8, 1);
}

void frmGraphProperty::buildFontTab()
{
    QWidget* page = fra[7];
    auto* grid = new QGridLayout(page);
    cboPropertyName = new QComboBox(page);
    cboPropertyName->setObjectName(QStringLiteral("cboPropertyName"));
    connect(cboPropertyName, &QComboBox::activated, this, [this] { cboPropertyName_Click(); });
    cboFont = new QComboBox(page);
    cboFont->setObjectName(QStringLiteral("cboFont"));
    // An editable list can show a font name that is not among its entries, which showFont relies
    // on when it calls setCurrentText; the size list is editable for the same reason.
    cboFont->setEditable(true);
    cboFontStyle = new QComboBox(page);
    cboFontStyle->setObjectName(QStringLiteral("cboFontStyle"));
    cboFontSize = new QComboBox(page);
    cboFontSize->setObjectName(QStringLiteral("cboFontSize"));
    cboFontSize->setEditable(true);
    // Typing into the editable lists writes nothing: they act on a choice from the list.
    cboFont->setInsertPolicy(QComboBox::NoInsert);
    cboFontSize->setInsertPolicy(QComboBox::NoInsert);
    connect(cboFont, &QComboBox::activated, this, [this] { cboFont_Click(); });
    connect(cboFontStyle, &QComboBox::activated, this, [this] { cboFontStyle_Click(); });
    connect(cboFontSize, &QComboBox::activated, this, [this] { cboFontSize_Click(); });
    chkStrikeOut = new QCheckBox(QStringLiteral("Przekreślenie"), page);
    chkStrikeOut->setObjectName(QStringLiteral("chkStrikeOut"));
    chkUnderline = new QCheckBox(QStringLiteral("Podkreślenie"), page);
    chkUnderline->setObjectName(QStringLiteral("chkUnderline"));
    connect(chkStrikeOut, &QCheckBox::clicked, this, [this] { chkFontEffect_Click(); });
    connect(chkUnderline, &QCheckBox::clicked, this, [this] { chkFontEffect_Click(); });
    lblColor = makeSample(page, "lblColor");
    lblSample = new QLabel(QStringLiteral("AaBbCcYyZz"), page);
    lblSample->setObjectName(QStringLiteral("lblSample"));
    lblSample->setAlignment(Qt::AlignCenter);
    lblSample->setMinimumHeight(twips(900));
    // showFont and colourSample_Click replace this whole sheet to change the text colour, so both
    // repeat the white background.
    lblSample->setStyleSheet(QStringLiteral("QLabel { color: black; background-color: white; }"));
    grid->addWidget(cboPropertyName, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Czcionka:"), page), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Styl:"), page), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Rozmiar:"), page), 1, 2);
    grid->addWidget(cboFont, 2, 0);
    grid->addWidget(cboFontStyle, 2, 1);
    grid->addWidget(cboFontSize, 2, 2);
    grid->addWidget(chkStrikeOut, 3, 0);
    grid->addWidget(chkUnderline, 4, 0);
    grid->addWidget(new QLabel(QStringLiteral("Kolor:"), page), 3, 1);
    grid->addWidget(lblColor, 3, 2);
    grid->addWidget(lblSample, 5, 0, 1, 3);
    grid->setRowStretch(6, 1);
}

void frmGraphProperty::Form_Load()
{
    // This writes to the chart itself, before the controls are filled; the changed() at the end of
    // the method redraws it.
    data().Plot.axes[0].CategoryScale.DivisionsPerLabel = 1;

    for (const QString& caption : TabCaptions)
        TabStrip->addTab(caption);
    for (QWidget* page : fra)
        page->setGeometry(0, twips(PageTop), twips(PageWidth), twips(PageHeight));
    // Comes to 8850 by 5360 twips: the page width plus 150, and the page height plus the tab
    // strip's 360 plus 600.
    setFixedSize(twips(PageWidth + 150), twips(PageHeight + PageTop + 600));

    // The chart's own switches as the chart holds them.
    {
        const QSignalBlocker b1(chkShowLegend), b2(chkStackSeries), b3(chkSeriesInRows);
        chkShowLegend->setChecked(data().ShowLegend);
        chkStackSeries->setChecked(data().Stacking);
        chkSeriesInRows->setChecked(data().Plot.SeriesInRows);
    }
    // The list has to match the button that buildChartTab ticks, which is 2D.
    fillTypes(false);

    for (QComboBox* axes : {cboAxis, cboAxis2}) {
        const QSignalBlocker block(axes);
        // The position is the index into Plot.axes that cboAxis_Click passes on: 0 for X, 1 for Y,
        // 2 for the second Y axis.
        axes->addItems({QStringLiteral("Oś X"), QStringLiteral("Oś Y"), QStringLiteral("Druga oś Y")});
        // Adding entries to an empty combo box selects the first one. Setting -1 undoes that, so
        // the list doesn't name an axis before the user has chosen one.
        axes->setCurrentIndex(-1);
    }
    fillSeriesLists();
    {
        const QSignalBlocker b1(cboPropertyName), b2(cboPropertyName2), b3(cboPropertyName3);
        // The click handlers depend on the order of these three lists: cboPropertyName and
        // cboPropertyName3 index a table of kinds by position, and cboPropertyName2 turns
        // positions 2 to 4 into axes 0 to 2.
        cboPropertyName->addItems({QStringLiteral("Tytuł"), QStringLiteral("Stopka"), QStringLiteral("Legenda"),
                                   QStringLiteral("Etykiety osi"), QStringLiteral("Tytuły osi")});
        cboPropertyName2->addItems({QStringLiteral("Tytuł"), QStringLiteral("Stopka"), QStringLiteral("Tytuł osi X"),
                                    QStringLiteral("Tytuł osi Y"), QStringLiteral("Tytuł drugiej osi Y")});
        cboPropertyName3->addItems({QStringLiteral("Obszar wykresu"), QStringLiteral("Tytuł"), QStringLiteral("Stopka"),
                                    QStringLiteral("Obszar kreślenia"), QStringLiteral("Legenda")});
        for (QComboBox* c : {cboPropertyName, cboPropertyName2, cboPropertyName3})
            c->setCurrentIndex(-1);
    }
    {
        const QSignalBlocker b1(cboFont), b2(cboFontStyle), b3(cboFontSize), b4(cboFraStyle);
        cboFont->addItems(QFontDatabase::families());
        cboFont->setCurrentIndex(-1);
        // The position is the stored style number: 0 plain, 1 bold, 2 italic, 3 bold italic.
        cboFontStyle->addItems({QStringLiteral("Normalny"), QStringLiteral("Pogrubiona"), QStringLiteral("Kursywa"),
                                QStringLiteral("Pogrubiona kursywa")});
        cboFontStyle->setCurrentIndex(-1);
        cboFontSize->addItems(graphs::fontSizeEntries());
        cboFontSize->setCurrentIndex(-1);
        // The number travels as item data because it is not the position: the fourth entry stands
        // for 4 and the fifth for 3.
        for (const graphs::ChartTypeEntry& s : graphs::frameStyles())
            cboFraStyle->addItem(s.name, s.number);
        cboFraStyle->setCurrentIndex(-1);
    }
    // makeWidthList's addItems left the first entry selected; the choice is cleared until an
    // element's width is shown.
    for (QComboBox* w : cboWidth) {
        const QSignalBlocker block(w);
        w->setCurrentIndex(-1);
    }
    for (QComboBox* combo : {icbMajorStyle, icbMinorStyle, icbBorderStyle}) {
        const QSignalBlocker block(combo);
        // The data is a key such as "T3" for style 3: showStyle finds the entry by it, and
        // icbStyle_Click cuts off the letter to get the number back.
        for (int style = 0; style <= 8; ++style)
            combo->addItem(lineStyleIcon(style), QString(), QStringLiteral("T%1").arg(style));
        combo->setCurrentIndex(-1);
    }
    TabStrip->setCurrentIndex(0);
    // Called directly because setCurrentIndex raises no signal when tab 0 is already the current
    // one.
    TabStrip_Click();
    changed();
}

// Refills the type list for 2D or 3D and applies its first entry to the chart: 2D sets type 1 and
// 3D sets type 0. Switching the kind therefore changes the chart at once, without a click in the
// list.
void frmGraphProperty::fillTypes(bool threeD)
{
    {
        // Row changes caused by clearing and refilling must not reach lstTypes_Click. The inner
        // block ends the blocking before the first row is selected.
        const QSignalBlocker block(lstTypes);
        lstTypes->clear();
        for (const graphs::ChartTypeEntry& t : graphs::chartTypes(threeD)) {
            auto* item = new QListWidgetItem(t.name, lstTypes);
            item->setData(Qt::UserRole, t.number);
        }
    }
    lstTypes->setCurrentRow(0);
    // Called outright so that the type is written whether or not setCurrentRow raised a signal.
    lstTypes_Click();
}

// Rebuilds the four series lists from the chart. The two series lists get an entry for each
// series, while the two type lists get each type number once. Both series lists end without a
// choice.
void frmGraphProperty::fillSeriesLists()
{
    const QSignalBlocker b1(cboSeries), b2(cboSeries2), b3(cboSeriesType), b4(cboSeriesType2);
    cboSeries->clear();
    cboSeries2->clear();
    cboSeriesType->clear();
    cboSeriesType2->clear();
    const auto& series = data().Plot.series;
    for (size_t i = 0; i < series.size(); ++i) {
        // The data is the series number counted from 1; cboSeries_Click subtracts 1 to get the
        // index into the vector.
        cboSeries->addItem(series[i].LegendText, int(i) + 1);
        cboSeries2->addItem(series[i].LegendText, int(i) + 1);
        const int type = series[i].SeriesType;
        // Both type lists receive the same entries, so looking in the first is enough. Series of
        // types 1, 1 and 6 give two entries, "Kolumna" and "Linia".
        if (cboSeriesType->findData(type) < 0) {
            cboSeriesType->addItem(graphs::seriesTypeName(type), type);
            cboSeriesType2->addItem(graphs::seriesTypeName(type), type);
        }
    }
    cboSeries->setCurrentIndex(-1);
    cboSeries2->setCurrentIndex(-1);
}

// Turns currentElement into pointers into the chart's records and leaves the parts that the
// element lacks unset. The callers test the pointer they use for null. They also fetch the
// pointers anew for each event and don't keep them, because a pointer to a series dangles once the
// series vector reallocates.
frmGraphProperty::Members frmGraphProperty::members()
{
    using E = Element;
    chart::Chart& c = data();
    Members m;
    switch (currentElement.kind) {
    // With no element chosen nothing is set, so the null tests in the handlers stop them.
    case E::None: break;
    case E::Axis: {
        // The index runs from 0 to 2, since the axis lists offer three entries.
        chart::Axis& a = c.Plot.axes[size_t(currentElement.index)];
        m.pen = &a.Pen;
        m.grid = &a.AxisGrid;
        m.scale = &a.AxisScale;
        m.valueScale = &a.ValueScale;
        break;
    }
    case E::Series:
        // A series index outside the vector leaves pen and series unset, so the callers treat it
        // as having nothing to edit.
        if (currentElement.index >= 0 && currentElement.index < int(c.Plot.series.size())) {
            chart::Series& s = c.Plot.series[size_t(currentElement.index)];
            m.pen = &s.Pen;
            m.series = &s;
        }
        break;
    case E::Title:
        m.text = &c.Title.Text;
        m.layout = &c.Title.TextLayout;
        m.font = &c.Title.VtFont;
        break;
    case E::Footnote:
        m.text = &c.Footnote.Text;
        m.layout = &c.Footnote.TextLayout;
        m.font = &c.Footnote.VtFont;
        break;
    // The legend offers a layout and a font but no text, so txtText_Change does nothing while it
    // is the current element.
    case E::Legend:
        m.layout = &c.Legend.TextLayout;
        m.font = &c.Legend.VtFont;
        break;
    case E::AxisLabels:
        m.layout = &c.Plot.axes[0].Labels.TextLayout;
        m.font = &c.Plot.axes[0].Labels.VtFont;
        break;
    case E::AxisTitle: {
        chart::TextElement& t = c.Plot.axes[size_t(currentElement.index)].AxisTitle;
        m.text = &t.Text;
        m.layout = &t.TextLayout;
        m.font = &t.VtFont;
        break;
    }
    // The backdrop kinds set one pointer each, so the text, font and pen handlers do nothing while
    // one of them is current.
    case E::ChartBackdrop: m.backdrop = &c.Backdrop; break;
    case E::TitleBackdrop: m.backdrop = &c.Title.Backdrop; break;
    case E::FootnoteBackdrop: m.backdrop = &c.Footnote.Backdrop; break;
    case E::LegendBackdrop: m.backdrop = &c.Legend.Backdrop; break;
    case E::PlotBackdrop: m.backdrop = &c.Plot.Backdrop; break;
    }
    return m;
}

// Records the choice without filling a page. Callers run the matching show method afterwards,
// since that reads the element through members().
void frmGraphProperty::choose(Element e)
{
    currentElement = e;
}

// Shows the page whose index equals the current tab's and hides the others; an index of -1 would
// hide them all.
void frmGraphProperty::TabStrip_Click()
{
    const int shown = TabStrip->currentIndex();
    for (int i = 0; i < int(fra.size()); ++i)
        fra[size_t(i)]->setVisible(i == shown);
}

void frmGraphProperty::opt_Click(int index)
{
    fillTypes(index == 1);
}

void frmGraphProperty::lstTypes_Click()
{
    QListWidgetItem* item = lstTypes->currentItem();
    if (!item)
        return;
    // The type number comes from the item's data because it differs from the row: row 2 of the 2D
    // list holds 5.
    data().chartType = item->data(Qt::UserRole).toInt();
    changed();
}

void frmGraphProperty::chkShowLegend_Click()
{
    // clicked is raised after the box has changed, so isChecked already gives the new state.
    data().ShowLegend = chkShowLegend->isChecked();
    changed();
}

void frmGraphProperty::chkStackSeries_Click()
{
    data().Stacking = chkStackSeries->isChecked();
    changed();
}

void frmGraphProperty::chkSeriesInRows_Click()
{
    data().Plot.SeriesInRows = chkSeriesInRows->isChecked();
    changed();
}

// Serves the axis lists of two pages. The entry's position is the axis index, and choose runs
// before showAxis or showGrid because both read the element through members().
void frmGraphProperty::cboAxis_Click(QComboBox* selector)
{
    if (selector->currentIndex() < 0)
        return;
    choose({Element::Axis, selector->currentIndex()});
    if (selector == cboAxis)
        showAxis();
    else
        showGrid();
}

// Serves the series lists of two pages. Numbers count from 1 and the stored index from 0: the
// third entry gives number 3 and index 2.
void frmGraphProperty::cboSeries_Click(QComboBox* selector)
{
    if (selector->currentIndex() < 0)
        return;
    // The first list counts its series by position, the second by the number each entry keeps.
    const int number = selector == cboSeries ? selector->currentIndex() + 1 : selector->currentData().toInt();
    choose({Element::Series, number - 1});
    if (selector == cboSeries)
        showSeries();
    else
        showSeriesColours();
}

void frmGraphProperty::cboPropertyName_Click()
{
    // Parallel to the entries that Form_Load adds to cboPropertyName; a change to one needs the
    // same change to the other.
    static const std::array<Element::Kind, 5> kinds = {Element::Title, Element::Footnote, Element::Legend,
                                                       Element::AxisLabels, Element::AxisTitle};
    const int i = cboPropertyName->currentIndex();
    if (i < 0)
        return;
    choose({kinds[size_t(i)], 0});
    showFont();
}

void frmGraphProperty::cboPropertyName2_Click()
{
    const int i = cboPropertyName2->currentIndex();
    if (i < 0)
        return;
    // Entries 0 and 1 are the title and the footnote. After them come the axis titles: entry 3,
    // "Tytuł osi Y", gives axis 3 - 2 = 1.
    if (i == 0)
        choose({Element::Title, 0});
    else if (i == 1)
        choose({Element::Footnote, 0});
    else
        choose({Element::AxisTitle, i - 2});
    showText();
}

void frmGraphProperty::cboPropertyName3_Click()
{
    // Parallel to the texts of cboPropertyName3: entry 3 is the plot area and entry 4 the legend,
    // which differs from the order of the cases in members().
    static const std::array<Element::Kind, 5> kinds = {Element::ChartBackdrop, Element::TitleBackdrop,
                                                       Element::FootnoteBackdrop, Element::PlotBackdrop,
                                                       Element::LegendBackdrop};
    const int i = cboPropertyName3->currentIndex();
    if (i < 0)
        return;
    choose({kinds[size_t(i)], 0});
    showBackdrop();
}

namespace {

// A width list shows the entry of the width; with none matching it keeps its choice.
void showWidth(QComboBox* list, int width)
{
    const int entry = graphs::entryOfWidth(width);
    if (entry >= 0) {
        const QSignalBlocker block(list);
        list->setCurrentIndex(entry);
    }
}

// Finds the entry by its key, "T2" for style 2. A style outside 0 to 8 has no entry and leaves the
// list's choice as it was.
void showStyle(QComboBox* combo, int style)
{
    const int entry = combo->findData(QStringLiteral("T%1").arg(style));
    if (entry >= 0) {
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(entry);
    }
}

// Blocks the box's signals, so that showing a stored value does not count as the user changing it.
void setTicked(QCheckBox* box, bool ticked)
{
    const QSignalBlocker block(box);
    box->setChecked(ticked);
}

}  // namespace

void frmGraphProperty::showAxis()
{
    Members m = members();
    // An axis is the one element that sets all three pointers; for anything else, such as a series
    // with just a pen, the page is left as it is.
    if (!m.pen || !m.scale || !m.valueScale)
        return;
    paintSample(lblAxisColor, m.pen->VtColor);
    setTicked(chkShowScale, graphs::changeToBool(m.scale->Hide));
    const bool automatic = graphs::changeToBool(m.valueScale->Auto);
    setTicked(chkAutomaticScaling, automatic);
    // The four boxes show the manual scale and are greyed out while scaling is automatic;
    // chkAutomaticScaling_Click applies the same rule.
    for (QLineEdit* box : {txtMin, txtMax, txtMajorDiv, txtMinorDiv})
        box->setEnabled(!automatic);
    txtMin->setText(numberText(m.valueScale->Minimum));
    txtMax->setText(numberText(m.valueScale->Maximum));
    txtMajorDiv->setText(numberText(m.valueScale->MajorDivision));
    txtMinorDiv->setText(numberText(m.valueScale->MinorDivision));
    showWidth(cboWidth[4], m.pen->Width);
}

void frmGraphProperty::showGrid()
{
    Members m = members();
    // The grid pens belong to an axis, so for another element the page keeps what it shows.
    if (!m.grid)
        return;
    paintSample(lblMajorColor, m.grid->MajorPen.VtColor);
    paintSample(lblMinorColor, m.grid->MinorPen.VtColor);
    showWidth(cboWidth[0], m.grid->MajorPen.Width);
    showWidth(cboWidth[1], m.grid->MinorPen.Width);
    showStyle(icbMajorStyle, m.grid->MajorPen.Style);
    showStyle(icbMinorStyle, m.grid->MinorPen.Style);
}

void frmGraphProperty::showSeries()
{
    Members m = members();
    if (!m.series)
        return;
    // Splits the flag into its boxes: 18 = 2 + 16 ticks the maximum and the regression.
    // chkStatLine_Click puts the flag together again.
    const graphs::StatBoxes boxes = graphs::statBoxesOf(m.series->StatLine.Flag);
    setTicked(chkMiniumum, boxes.minimum);
    setTicked(chkMaksimum, boxes.maximum);
    setTicked(chkMean, boxes.mean);
    setTicked(chkStandDev, boxes.standardDeviation);
    setTicked(chkRegression, boxes.regression);
    // The box says the opposite of the field: it is ticked when ShowLine is false.
    setTicked(chkHideSeries, !m.series->ShowLine);
    setTicked(chkPlotOnSecY, m.series->SecondaryAxis);
    setTicked(chkShowMarkers2, m.series->SeriesMarker.Show);
}

void frmGraphProperty::showSeriesColours()
{
    Members m = members();
    if (!m.pen)
        return;
    paintSample(lblInteriorColor, m.pen->VtColor);
}

void frmGraphProperty::showBackdrop()
{
    Members m = members();
    if (!m.backdrop)
        return;
    paintSample(lblBckdrpFraColor, m.backdrop->Frame.FrameColor);
    paintSample(lblBckdrpInteriorColor, m.backdrop->Fill.Brush.FillColor);
    paintSample(lblBckdrpInteriorPaternColor, m.backdrop->Fill.Brush.PatternColor);
    showWidth(cboWidth[3], m.backdrop->Frame.Width);
    // Looked up by the stored number, because position and number differ for the last two entries.
    // A number not in the list leaves the choice unchanged.
    const int style = cboFraStyle->findData(m.backdrop->Frame.Style);
    if (style >= 0) {
        const QSignalBlocker block(cboFraStyle);
        cboFraStyle->setCurrentIndex(style);
    }
}

// Makes three separately checkable buttons act as one choice. An index outside 0 to 2 leaves none
// of them pressed.
void frmGraphProperty::markButtons(const std::array<QToolButton*, 3>& row, int index)
{
    for (int i = 0; i < 3; ++i)
        row[size_t(i)]->setChecked(i == index);
}

void frmGraphProperty::showText()
{
    Members m = members();
    // Text and layout are tested apart because an element can have a layout without a text.
    if (m.text) {
        const QSignalBlocker block(txtText);
        txtText->setText(*m.text);
    }
    if (m.layout) {
        markButtons(cmdHAlignment, m.layout->HorzAlignment);
        markButtons(cmdVAlignment, m.layout->VertAlignment);
    }
}

void frmGraphProperty::showFont()
{
    Members m = members();
    if (!m.font)
        return;
    const chart::VtFontRecord& f = *m.font;
    {
        const QSignalBlocker b1(cboFont), b2(cboFontStyle), b3(cboFontSize);
        cboFont->setCurrentText(f.Name);
        // The list has four entries, so a stored style outside 0 to 3 shows as no choice.
        cboFontStyle->setCurrentIndex(f.Style >= 0 && f.Style <= 3 ? f.Style : -1);
        cboFontSize->setCurrentText(numberText(f.Size));
    }
    setTicked(chkStrikeOut, graphs::effectStrikesOut(f.Effect));
    setTicked(chkUnderline, graphs::effectUnderlines(f.Effect));
    paintSample(lblColor, f.VtColor);
    // The sample takes the element's colour, size, style and effects; its font name stays.
    QFont sample = lblSample->font();
    // QFont takes only a point size above zero, so for other values the sample keeps the size it
    // has.
    sample.setPointSizeF(f.Size > 0 ? f.Size : sample.pointSizeF());
    // Bold belongs to styles 1 and 3 and italic to 2 and 3; cboFontStyle_Click uses the same rule.
    sample.setBold(f.Style == 1 || f.Style == 3);
    sample.setItalic(f.Style == 2 || f.Style == 3);
    sample.setStrikeOut(graphs::effectStrikesOut(f.Effect));
    sample.setUnderline(graphs::effectUnderlines(f.Effect));
    lblSample->setFont(sample);
    lblSample->setStyleSheet(QStringLiteral("QLabel { color: %1; background-color: white; }").arg(chart::toQColor(f.VtColor).name()));
}

void frmGraphProperty::chkShowScale_Click()
{
    Members m = members();
    if (!m.scale)
        return;
    m.scale->Hide = chkShowScale->isChecked() ? -1 : 0;
    changed();
}

void frmGraphProperty::chkAutomaticScaling_Click()
{
    Members m = members();
    if (!m.valueScale)
        return;
    const bool automatic = chkAutomaticScaling->isChecked();
    // True is stored as -1 and false as 0; showAxis reads it back with changeToBool, which accepts
    // 1 as true as well.
    m.valueScale->Auto = automatic ? -1 : 0;
    for (QLineEdit* box : {txtMin, txtMax, txtMajorDiv, txtMinorDiv})
        box->setEnabled(!automatic);
    changed();
}

// Accepts a null pen, so the cases in cboWidth_Click can pass on a missing part without a test of
// their own. Nothing is written then and the chart is not refreshed.
void frmGraphProperty::setWidth(chart::PenRecord* pen, int width)
{
    if (!pen)
        return;
    pen->Width = width;
    changed();
}

void frmGraphProperty::cboWidth_Click(int index)
{
    QComboBox* list = cboWidth[size_t(index)];
    if (list->currentIndex() < 0)
        return;
    // Turns the chosen text into the chart's unit: "4 punkty" gives 4 × 20 = 80.
    const int width = graphs::widthOfEntry(list->currentText());
    Members m = members();
    // The index tells which list was used and so which record to write. Lists 2 and 4 share a case
    // because members() gives the pen of the current element in both, be it a series or an axis.
    switch (index) {
    case 0: setWidth(m.grid ? &m.grid->MajorPen : nullptr, width); break;
    case 1: setWidth(m.grid ? &m.grid->MinorPen : nullptr, width); break;
    case 2:
    case 4: setWidth(m.pen, width); break;
    case 3:
        // The frame keeps its width in a field of its own and not in a pen, so setWidth can't be
        // used here.
        if (m.backdrop) {
            m.backdrop->Frame.Width = width;
            changed();
        }
        break;
    default: break;
    }
}

void frmGraphProperty::icbStyle_Click(QComboBox* combo)
{
    Members m = members();
    if (!m.grid || combo->currentIndex() < 0)
        return;
    // Cuts the letter off the key that Form_Load stored: "T5" gives 5.
    const int style = combo->currentData().toString().mid(1).toInt();
    (combo == icbMajorStyle ? m.grid->MajorPen : m.grid->MinorPen).Style = style;
    changed();
}

void frmGraphProperty::chkStatLine_Click()
{
    Members m = members();
    if (!m.series)
        return;
    // Builds the whole flag anew from the five boxes: minimum and mean ticked give 1 + 4 = 5. Bits
    // above these five are not kept.
    m.series->StatLine.Flag = graphs::statLineFlags(chkMiniumum->isChecked(), chkMaksimum->isChecked(), chkMean->isChecked(),
                                                    chkStandDev->isChecked(), chkRegression->isChecked());
    changed();
}

void frmGraphProperty::chkHideSeries_Click()
{
    Members m = members();
    if (!m.series)
        return;
    // Inverted as in showSeries: ticking the box clears ShowLine.
    m.series->ShowLine = !chkHideSeries->isChecked();
    changed();
}

void frmGraphProperty::chkPlotOnSecY_Click()
{
    Members m = members();
    if (!m.series)
        return;
    m.series->SecondaryAxis = chkPlotOnSecY->isChecked();
    changed();
}

void frmGraphProperty::chkShowMarkers2_Click()
{
    Members m = members();
    if (!m.series)
        return;
    m.series->SeriesMarker.Show = chkShowMarkers2->isChecked();
    changed();
}

// Runs on each edit, so the chart's text follows the typing. An emptied box stores an empty text.
void frmGraphProperty::txtText_Change()
{
    Members m = members();
    if (!m.text)
        return;
    *m.text = txtText->text();
    changed();
}

void frmGraphProperty::cmdHAlignment_Click(int index)
{
    Members m = members();
    if (!m.layout) {
        // A checkable button toggles itself on a click, so it is released again when there is no
        // layout to write to.
        cmdHAlignment[size_t(index)]->setChecked(false);
        return;
    }
    // Clicking a pressed button would release it. Marking the row again presses it once more, so
    // one button of the row stays down.
    markButtons(cmdHAlignment, index);
    m.layout->HorzAlignment = index;
    changed();
}

// Follows the same steps as cmdHAlignment_Click for the vertical field, where 0 is top, 1 bottom
// and 2 centre.
void frmGraphProperty::cmdVAlignment_Click(int index)
{
    Members m = members();
    if (!m.layout) {
        cmdVAlignment[size_t(index)]->setChecked(false);
        return;
    }
    markButtons(cmdVAlignment, index);
    m.layout->VertAlignment = index;
    changed();
}

void frmGraphProperty::cmdOrientation_Click(int index)
{
    Members m = members();
    if (!m.layout) {
        cmdOrientation[size_t(index)]->setChecked(false);
        return;
    }
    // markButtons takes a row of three, so these four buttons are set by a loop of their own,
    // which again leaves the clicked one pressed.
    for (int i = 0; i < 4; ++i)
        cmdOrientation[size_t(i)]->setChecked(i == index);
    m.layout->Orientation = index;
    changed();
}

void frmGraphProperty::cboFont_Click()
{
    Members m = members();
    if (!m.font)
        return;
    m.font->Name = cboFont->currentText();
    // font() hands out a value to work on, so the changed font has to be set on the label again
    // before the sample shows it. The other font handlers do the same.
    QFont sample = lblSample->font();
    sample.setFamily(m.font->Name);
    lblSample->setFont(sample);
    changed();
}

void frmGraphProperty::cboFontStyle_Click()
{
    Members m = members();
    const int style = cboFontStyle->currentIndex();
    // An index of -1 means that nothing is chosen and must not be stored as a style.
    if (!m.font || style < 0)
        return;
    m.font->Style = style;
    QFont sample = lblSample->font();
    sample.setBold(style == 1 || style == 3);
    sample.setItalic(style == 2 || style == 3);
    lblSample->setFont(sample);
    changed();
}

void frmGraphProperty::cboFontSize_Click()
{
    Members m = members();
    bool ok = false;
    const double size = cboFontSize->currentText().toDouble(&ok);
    if (!m.font || !ok || size <= 0)
        return;
    m.font->Size = size;
    QFont sample = lblSample->font();
    sample.setPointSizeF(size);
    lblSample->setFont(sample);
    changed();
}

void frmGraphProperty::chkFontEffect_Click()
{
    Members m = members();
    if (!m.font)
        return;
    // Both boxes go into one number: strike-out and underline together give 768, neither gives 0.
    // showFont splits it again with effectStrikesOut and effectUnderlines.
    m.font->Effect = graphs::fontEffectOf(chkStrikeOut->isChecked(), chkUnderline->isChecked());
    QFont sample = lblSample->font();
    sample.setStrikeOut(chkStrikeOut->isChecked());
    sample.setUnderline(chkUnderline->isChecked());
    lblSample->setFont(sample);
    changed();
}

// Lets the user pick a colour for the clicked sample. The sample tells which kind of record is
// meant, and members() tells whether the current element has one. The chart and the sample change
// only after a colour has been picked.
void frmGraphProperty::colourSample_Click(QLabel* sample)
{
    Members m = members();
    chart::VtColorRecord* target = nullptr;
    if (sample == lblAxisColor || sample == lblInteriorColor || sample == lblFrameColor || sample == lblSeriesPatternColor)
        target = m.pen ? &m.pen->VtColor : nullptr;
    else if (sample == lblMajorColor)
        target = m.grid ? &m.grid->MajorPen.VtColor : nullptr;
    else if (sample == lblMinorColor)
        target = m.grid ? &m.grid->MinorPen.VtColor : nullptr;
    else if (sample == lblBckdrpFraColor)
        target = m.backdrop ? &m.backdrop->Frame.FrameColor : nullptr;
    else if (sample == lblBckdrpInteriorColor)
        target = m.backdrop ? &m.backdrop->Fill.Brush.FillColor : nullptr;
    else if (sample == lblBckdrpInteriorPaternColor)
        target = m.backdrop ? &m.backdrop->Fill.Brush.PatternColor : nullptr;
    else if (sample == lblColor)
        target = m.font ? &m.font->VtColor : nullptr;
    // Tested before the dialog opens, so the user isn't asked for a colour that has nowhere to go.
    if (!target)
        return;

    // A cancelled dialog changes nothing.
    const std::optional<QColor> picked = colourDialog(lastColour_, this);
    if (!picked)
        return;
    // Kept as the dialog's starting colour for the next click, whichever sample that is on.
    lastColour_ = *picked;
    // The colour is packed into one number and split again by modLibrary's functions, so
    // windowsColour has to keep the byte order they read.
    const std::int32_t colour = windowsColour(*picked);
    target->Set(modLibrary::getRed(colour), modLibrary::getGreen(colour), modLibrary::getBlue(colour));
    // Painted from the record just written, so the sample shows what the chart now holds.
    paintSample(sample, *target);
    // The font colour has a second preview, the sample text, which is recoloured along with its
    // own sample.
    if (sample == lblColor)
        lblSample->setStyleSheet(QStringLiteral("QLabel { color: %1; background-color: white; }").arg(picked->name()));
    changed();
}
