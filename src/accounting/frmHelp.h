#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPushButton;

// A hint window: one text that its opener puts in, and "&Zamknij".
class frmHelp : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Wskazówki dotyczące połączenia z bazą interBase");

    explicit frmHelp(QWidget* parent = nullptr);

    // Lines joined by CR LF, as the text is kept.
    void setHelpText(const QString& text);
    void cmdClose_Click();

    QPlainTextEdit* txtHelp = nullptr;
    QPushButton* cmdClose = nullptr;
};
