#pragma once

#include "widgets/WaitPanel.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QMdiArea;

// The wait panel: a borderless child window of the main window with one text.
class frmMessage : public QWidget {
    Q_OBJECT
public:
    static inline const QString DefaultText =
        QStringLiteral("Przetwarzanie danych systemu księgowego, proszę czekać ......");

    explicit frmMessage(const QString& mode, QWidget* parent = nullptr);

    // Chooses the look from r as it holds now; the look stays until the panel is closed.
    void Form_Load(QMdiSubWindow* frame);
    bool updateLook() const { return updateLook_; }

    QString r;
    QLabel* lbl = nullptr;
    QLabel* Img = nullptr;

private:
    bool updateLook_ = false;
};

// The one wait panel of the main window's client area.
class WaitPanelController final : public WaitPanel {
public:
    explicit WaitPanelController(QMdiArea* area);
    ~WaitPanelController() override;

    void setMode(const QString& r) override;
    void setText(const QString& text) override;
    void show() override;
    void unload() override;
    bool isLoaded() const override { return !panel_.isNull(); }
    QString text() const override;

    frmMessage* panel() const { return panel_; }
    QMdiSubWindow* frame() const { return frame_; }

private:
    frmMessage* load();

    QMdiArea* area_;
    QPointer<QMdiSubWindow> frame_;
    QPointer<frmMessage> panel_;
    QString mode_;
    bool unloading_ = false;
    QObject* closeGuard_ = nullptr;
};
