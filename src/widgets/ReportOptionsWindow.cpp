/*
 * Builds the controls that the report options windows share, opens such a window and looks up its
 * chosen number format. The calls depend on each other: addCommonOptions creates the boxes and the
 * grid that placeCommonOptions fills, and finish connects two of those buttons, so it comes after
 * addCommonOptions. finish also gives the window its layout, from which fixSizeAndCentre gets its
 * size hint.
 */
#include "widgets/ReportOptionsWindow.h"

#include "library/modLibrary.h"
#include "widgets/DialogParts.h"
#include "widgets/Twips.h"
#include "widgets/WindowLook.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

ReportOptionsWindow::ReportOptionsWindow(const QString& name, const QString& caption, const QString& frameCaption,
                                         QWidget* parent)
    : QWidget(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
    options_ = new QGroupBox(frameCaption, this);
}

void ReportOptionsWindow::openIn(QMdiArea* mdi, const std::function<void()>& load)
{
    setAttribute(Qt::WA_DeleteOnClose);
    if (mdi) {
        dialogs::addChildWindow(mdi, this, objectName());
    }
    // Loading comes after the window is put into the area and before it is shown, so code in the
    // load that asks for frame() works with the final parent.
    load();
    frame()->show();
    show();
}

QDateEdit* ReportOptionsWindow::addDateBox(const char* name)
{
    QDateEdit* box = dialogs::dateBox(options_, QStringLiteral("yyyy-MM-dd"));
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// The order of creation here is the tab order: format list, its button, title, its button, header
// text. Placing them in the grid later does not change it.
QGridLayout* ReportOptionsWindow::addCommonOptions(int formatWidthTwips)
{
    cmbFormat = new QComboBox(options_);
    cmbFormat->setObjectName(QStringLiteral("cmbFormat"));
    cmbFormat->setMinimumWidth(twips(formatWidthTwips));
    auto dots = [this](const char* name) {
        auto* b = new QPushButton(QStringLiteral("..."), options_);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->setFixedWidth(twips(450));
        return b;
    };
    cmdFormats = dots("cmdFormats");
    txtTitle = new QLineEdit(options_);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    cmdTemplates = dots("cmdTemplates");
    txtHead = new QPlainTextEdit(options_);
    txtHead->setObjectName(QStringLiteral("txtHead"));
    grid_ = new QGridLayout(options_);
    return grid_;
}

// Beside takes three rows from `row` on, Below takes five, because the title and the header text
// go under their labels. Below also uses a fourth column: the title spans columns 0 to 2, with its
// button in column 3.
void ReportOptionsWindow::placeCommonOptions(int row, TextRows rows)
{
    grid_->addWidget(new QLabel(QStringLiteral("Formatuj liczby wg "), options_), row, 0);
    grid_->addWidget(cmbFormat, row, 1);
    grid_->addWidget(cmdFormats, row, 2);
    if (rows == TextRows::Beside) {
        grid_->addWidget(new QLabel(QStringLiteral("Tytuł raportu"), options_), row + 1, 0);
        grid_->addWidget(txtTitle, row + 1, 1);
        grid_->addWidget(cmdTemplates, row + 1, 2);
        grid_->addWidget(new QLabel(QStringLiteral("Treść w nagłówku"), options_), row + 2, 0, Qt::AlignTop);
        grid_->addWidget(txtHead, row + 2, 1, 1, 2);
    } else {
        grid_->addWidget(new QLabel(QStringLiteral("Tytuł raportu"), options_), row + 1, 0);
        grid_->addWidget(txtTitle, row + 2, 0, 1, 3);
        grid_->addWidget(cmdTemplates, row + 2, 3);
        grid_->addWidget(new QLabel(QStringLiteral("Treść w nagłówku"), options_), row + 3, 0);
        grid_->addWidget(txtHead, row + 4, 0, 1, 4);
    }
    // Column 1 takes the spare width, so the labels and the "..." buttons stay narrow.
    grid_->setColumnStretch(1, 1);
}

QPushButton* ReportOptionsWindow::finish(const char* closeName, PreviewAt at, const Actions& actions)
{
    cmdPreview = new QPushButton(QStringLiteral("&Podgląd raportu"), this);
    cmdPreview->setObjectName(QStringLiteral("cmdPreview"));
    auto* close = new QPushButton(QStringLiteral("&Zamknij"), this);
    close->setObjectName(QString::fromLatin1(closeName));
    for (QPushButton* b : {cmdPreview, close})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    if (at == PreviewAt::Right)
        buttons->addStretch(1);
    buttons->addWidget(cmdPreview);
    if (at == PreviewAt::Left)
        buttons->addStretch(1);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(options_, 1);
    layout->addLayout(buttons);

    // The functions are copied into the connections, so `actions` may be a temporary. Each must be
    // set, as calling an empty std::function throws.
    connect(cmdFormats, &QPushButton::clicked, this, actions.formats);
    connect(cmdTemplates, &QPushButton::clicked, this, actions.templates);
    connect(cmdPreview, &QPushButton::clicked, this, actions.preview);
    connect(close, &QPushButton::clicked, this, actions.close);
    look::applyBlueLook(this);
    return close;
}

void ReportOptionsWindow::fixSizeAndCentre(int widthTwips, int heightTwips)
{
    // The larger of hint and design wins: a design of 6000 twips is 400 pixels, but a hint of 430
    // gives 430.
    setFixedSize(qMax(sizeHint().width(), twips(widthTwips)), qMax(sizeHint().height(), twips(heightTwips)));
    if (QWidget* f = frame(); f != this)
        f->adjustSize();
    modLibrary::centerForm(frame());
}

void ReportOptionsWindow::chooseNumberFormat(QString& format, std::vector<QString>& numberFormats,
                                             const std::function<void()>& reread) const
{
    // Cleared first, so that the early return and an id not found both leave "".
    format.clear();
    if (cmbFormat->currentIndex() < 0)
        return;
    const int id = cmbFormat->currentData().toInt();
    // A format added in another window since numberFormats was last filled.
    if (id <= 0 || std::size_t(id) >= numberFormats.size())
        reread();
    // Checked again because the reread may not bring the id. With 5 entries the usable ids are 1
    // to 4; id 5 causes a reread and is found only if the vector has grown. Ids of 0 or less give
    // "".
    if (id > 0 && std::size_t(id) < numberFormats.size())
        format = numberFormats[std::size_t(id)];
}

QWidget* ReportOptionsWindow::frame()
{
    return dialogs::frameOf(this);
}

QMdiArea* ReportOptionsWindow::mdiArea()
{
    // Null when the window's direct parent is not an MDI subwindow, as when it was opened without
    // an area.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return sub->mdiArea();
    return nullptr;
}
