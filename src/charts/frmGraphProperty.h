#pragma once

#include "platform/chart/Chart.h"

#include <QColor>
#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTabBar;
class QToolButton;
class QWidget;

namespace chart {
class ChartView;
}

// "Właściwośći wykresu": the appearance of a chart, every change at once, no OK or Cancel.
// The tab "Wykres" acts on the chart itself; the other tabs act on the element chosen last in
// any of the seven selectors, whatever tab it is on.
class frmGraphProperty : public QDialog {
    Q_OBJECT
public:
    // Edits the given chart, or a chart of the window's own when there is none.
    explicit frmGraphProperty(chart::ChartView* chart = nullptr, QWidget* parent = nullptr);
    ~frmGraphProperty() override;
    static void showForm(chart::ChartView* chart, QWidget* parent);

    void Form_Load();

    // The chart element chosen last; None until the first choice.
    struct Element {
        enum Kind {
            None,
            Axis,            // index 0 X, 1 Y, 2 second Y
            Series,          // index into the plot's series
            Title,
            Footnote,
            Legend,
            AxisLabels,      // the first label set of axis X
            AxisTitle,       // index 0, 1, 2
            ChartBackdrop,
            TitleBackdrop,
            FootnoteBackdrop,
            LegendBackdrop,
            PlotBackdrop
        };
        Kind kind = None;
        int index = 0;
        bool operator==(const Element&) const = default;
    };
    Element currentElement;

    // The colour dialog, opened on the colour given; nullopt when cancelled. Tests replace it.
    static std::function<std::optional<QColor>(const QColor& initial, QWidget* parent)> colourDialog;

    void TabStrip_Click();
    void opt_Click(int index);
    void lstTypes_Click();
    void chkShowLegend_Click();
    void chkStackSeries_Click();
    void chkSeriesInRows_Click();
    void cboAxis_Click(QComboBox* selector);
    void cboSeries_Click(QComboBox* selector);
    void cboPropertyName_Click();
    void cboPropertyName2_Click();
    void cboPropertyName3_Click();
    void chkShowScale_Click();
    void chkAutomaticScaling_Click();
    void cboWidth_Click(int index);
    void icbStyle_Click(QComboBox* combo);
    void chkStatLine_Click();
    void chkHideSeries_Click();
    void chkPlotOnSecY_Click();
    void chkShowMarkers2_Click();
    void txtText_Change();
    void cmdHAlignment_Click(int index);
    void cmdVAlignment_Click(int index);
    void cmdOrientation_Click(int index);
    void cboFont_Click();
    void cboFontStyle_Click();
    void cboFontSize_Click();
    void chkFontEffect_Click();
    void colourSample_Click(QLabel* sample);

    chart::ChartView* editedChart = nullptr;

    QTabBar* TabStrip = nullptr;
    std::array<QWidget*, 8> fra{};
    std::array<QRadioButton*, 2> opt{};
    QListWidget* lstTypes = nullptr;
    QCheckBox* chkShowLegend = nullptr;
    QCheckBox* chkStackSeries = nullptr;
    QCheckBox* chkSeriesInRows = nullptr;
    QCheckBox* chkShowMarkers = nullptr;

    QComboBox* cboAxis = nullptr;
    QLabel* lblAxisColor = nullptr;
    QCheckBox* chkShowScale = nullptr;
    QCheckBox* chkAutomaticScaling = nullptr;
    QLineEdit* txtMin = nullptr;
    QLineEdit* txtMax = nullptr;
    QLineEdit* txtMajorDiv = nullptr;
    QLineEdit* txtMinorDiv = nullptr;
    std::array<QComboBox*, 5> cboWidth{};

    QComboBox* cboAxis2 = nullptr;
    QLabel* lblMajorColor = nullptr;
    QLabel* lblMinorColor = nullptr;
    QComboBox* icbMajorStyle = nullptr;
    QComboBox* icbMinorStyle = nullptr;

    QComboBox* cboSeries = nullptr;
    QCheckBox* chkMiniumum = nullptr;
    QCheckBox* chkMaksimum = nullptr;
    QCheckBox* chkMean = nullptr;
    QCheckBox* chkStandDev = nullptr;
    QCheckBox* chkRegression = nullptr;
    QCheckBox* chkHideSeries = nullptr;
    QCheckBox* chkPlotOnSecY = nullptr;
    QCheckBox* chkShowMarkers2 = nullptr;
    QCheckBox* chkExcludeSeries = nullptr;
    QComboBox* cboSeriesType = nullptr;

    QComboBox* cboSeries2 = nullptr;
    QLabel* lblInteriorColor = nullptr;
    QLabel* lblFrameColor = nullptr;
    QLabel* lblSeriesPatternColor = nullptr;
    QComboBox* icbBorderStyle = nullptr;
    QComboBox* cboSeriesType2 = nullptr;

    QComboBox* cboPropertyName3 = nullptr;
    QLabel* lblBckdrpFraColor = nullptr;
    QLabel* lblBckdrpInteriorColor = nullptr;
    QLabel* lblBckdrpInteriorPaternColor = nullptr;
    QComboBox* cboFraStyle = nullptr;

    QComboBox* cboPropertyName2 = nullptr;
    QLineEdit* txtText = nullptr;
    std::array<QToolButton*, 3> cmdHAlignment{};
    std::array<QToolButton*, 3> cmdVAlignment{};
    std::array<QToolButton*, 4> cmdOrientation{};

    QComboBox* cboPropertyName = nullptr;
    QComboBox* cboFont = nullptr;
    QComboBox* cboFontStyle = nullptr;
    QComboBox* cboFontSize = nullptr;
    QCheckBox* chkStrikeOut = nullptr;
    QCheckBox* chkUnderline = nullptr;
    QLabel* lblColor = nullptr;
    QLabel* lblSample = nullptr;

    static const QString Caption;

private:
    // The members of the chosen element; nullptr where it has none.
    struct Members {
        chart::PenRecord* pen = nullptr;
        chart::AxisGridRecord* grid = nullptr;
        chart::AxisScaleRecord* scale = nullptr;
        chart::ValueScaleRecord* valueScale = nullptr;
        chart::Series* series = nullptr;
        chart::BackdropRecord* backdrop = nullptr;
        QString* text = nullptr;
        chart::TextLayoutRecord* layout = nullptr;
        chart::VtFontRecord* font = nullptr;
    };
    Members members();
    chart::Chart& data();
    void changed();

    void buildChartTab();
    void buildAxesTab();
    void buildGridTab();
    void buildSeriesTab();
    void buildSeriesColoursTab();
    void buildBackdropTab();
    void buildTextTab();
    void buildFontTab();
    void fillTypes(bool threeD);
    void fillSeriesLists();
    void choose(Element e);
    void showAxis();
    void showGrid();
    void showSeries();
    void showSeriesColours();
    void showBackdrop();
    void showText();
    void showFont();
    void markButtons(const std::array<QToolButton*, 3>& row, int index);
    void setWidth(chart::PenRecord* pen, int width);
    QLabel* makeSample(QWidget* parent, const char* name);
    QComboBox* makeWidthList(QWidget* parent, int index);
    QComboBox* makeStyleCombo(QWidget* parent, const char* name);

    std::unique_ptr<chart::ChartView> ownChart_;
    QColor lastColour_ = Qt::black;
};

// The sample's colour in the window system's form (red + 256 × green + 65536 × blue).
std::int32_t sampleColour(const QLabel* sample);
