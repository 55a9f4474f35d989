#pragma once

#include "platform/wordproc/Document.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// "Ustawienia strony": paper size and margins in centimetres. Works on the page format it
// is given, which it overwrites on OK only.
class frmEditPage : public QDialog {
    Q_OBJECT
public:
    struct Paper {
        const char* name;
        std::int32_t width;
        std::int32_t height;
    };
    // A4, A5, B5, Letter, Legal; "Niestandardowy" follows them in the list.
    static const Paper Papers[5];
    static inline const QString Custom = QStringLiteral("Niestandardowy");

    frmEditPage(wordproc::PageFormat& pageFormat, QWidget* parent = nullptr);

    bool PageSettingsValid() const;
    void SelectNearestPaperSize();
    void cboPaperSize_click();
    void cmdOK_Click();
    void cmdCancel_Click();

    QComboBox* cboPaperSize = nullptr;
    QLineEdit* txtPaperWidth = nullptr;
    QLineEdit* txtPaperHeight = nullptr;
    QLineEdit* txtLeftMargin = nullptr;
    QLineEdit* txtTopMargin = nullptr;
    QLineEdit* txtRightMargin = nullptr;
    QLineEdit* txtBottomMargin = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void boxChanged();

    wordproc::PageFormat& pageFormat_;
};
