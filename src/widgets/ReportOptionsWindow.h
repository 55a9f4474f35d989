#pragma once

#include <QComboBox>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QDateEdit;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QMdiArea;
class QPlainTextEdit;
class QPushButton;

// What the options windows of the reports are built of, so that they look, are named and
// answer alike (tests and the keyboard find the controls by these names and accelerators): a
// child window of the main window with one frame of options, the window's own first, then
// the number format with its "..." (the formats dialog), the report's title with its "..."
// (the header templates) and the header text; below the frame "&Podgląd raportu" and
// "&Zamknij". A window states its own options, where the rows go and what the buttons do.
class ReportOptionsWindow : public QWidget {
    Q_OBJECT
public:
    QComboBox* cmbFormat = nullptr;
    QPushButton* cmdFormats = nullptr;
    QLineEdit* txtTitle = nullptr;
    QPushButton* cmdTemplates = nullptr;
    QPlainTextEdit* txtHead = nullptr;
    QPushButton* cmdPreview = nullptr;

protected:
    // The window's own options go into the frame next, so that the tab key passes them
    // before the common ones.
    ReportOptionsWindow(const QString& name, const QString& caption, const QString& frameCaption, QWidget* parent);

    // Put in the main window's frame (none: a window of its own), loaded, shown; gone once
    // closed.
    template <class Window>
    static Window* open(Window* form, QMdiArea* mdi)
    {
        form->openIn(mdi, [form] { form->Form_Load(); });
        return form;
    }

    QGroupBox* options() const { return options_; }
    QDateEdit* addDateBox(const char* name);

    // The format, title and header boxes, after the window's own options; the window lays
    // out its own in the returned grid of the frame, then places these.
    QGridLayout* addCommonOptions(int formatWidthTwips);
    // From `row` on: the format list beside its label, then the title and the header text
    // beside their labels or each on a row of its own below its label, across the frame.
    enum class TextRows { Beside, Below };
    void placeCommonOptions(int row, TextRows rows);

    // The two buttons below the frame (the preview one beside "&Zamknij" at the right, or at
    // the left end) and what the buttons do; returns "&Zamknij", of that name.
    enum class PreviewAt { Right, Left };
    struct Actions {
        std::function<void()> formats, templates, preview, close;
    };
    QPushButton* finish(const char* closeName, PreviewAt at, const Actions& actions);

    // At least that size, as large as the controls need, in the middle of the screen.
    void fixSizeAndCentre(int widthTwips, int heightTwips);

    // Into the emptied list. Each format read goes to the top, so the list shows them in the
    // reverse of the order read, with the default one chosen.
    template <class Formats>
    void listFormats(const Formats& formats)
    {
        int selected = -1;
        for (const auto& f : formats) {
            cmbFormat->insertItem(0, f.name, f.id);
            if (selected >= 0)
                ++selected;
            if (f.isDefault)
                selected = 0;
        }
        cmbFormat->setCurrentIndex(selected);
    }

    // The chosen format's text from numberFormats (indexed by the formats' ids), "" when none
    // is chosen; `reread` fills numberFormats anew.
    void chooseNumberFormat(QString& format, std::vector<QString>& numberFormats,
                            const std::function<void()>& reread) const;

    QWidget* frame();
    QMdiArea* mdiArea();

private:
    void openIn(QMdiArea* mdi, const std::function<void()>& load);

    QGroupBox* options_ = nullptr;
    QGridLayout* grid_ = nullptr;
};
