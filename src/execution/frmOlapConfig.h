#pragma once

#include "execution/OlapSources.h"

#include <QString>
#include <QWidget>

class QGroupBox;
class QMdiArea;
class QPushButton;
class QRadioButton;
class frmFakeMenuForm;
struct AppState;

// "Konfiguracja analizy wielowymiarowej": the side and the detail of an analysis of the
// open budget's resolutions, handed to the OLAP view by "Podgląd raportu". It keeps no
// state beyond its option buttons.
class frmOlapConfig : public QWidget {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Konfiguracja analizy wielowymiarowej");
    static inline const QString ErrorMessage = QStringLiteral("Wysąpił błąd podczas generowania raportu");

    // Shows the window (one at a time) as a child of mdi, or a window of its own without one.
    static frmOlapConfig* showForm(AppState& app, QMdiArea* mdi, frmFakeMenuForm* holder);

    frmOlapConfig(AppState& app, QMdiArea* mdi, frmFakeMenuForm* holder, QWidget* parent = nullptr);

    bool outlays() const;
    olapsources::Detail detail() const;
    void cmdPreview_Click();
    void c_Click();

    QGroupBox* fra[3] = {};
    QRadioButton* opt[7] = {};
    QPushButton* cmdPreview = nullptr;
    QPushButton* c = nullptr;

private:
    QWidget* frame();

    AppState& app_;
    QMdiArea* mdi_;
    frmFakeMenuForm* holder_;
};
