#pragma once

#include "shell/StartupSequence.h"

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;
struct AppState;

// The start-up window. Its first showing is the program's start-up; shown again from the
// main window it is the about box and does none of that work.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    // loadMainWindow is called when the window closes after the start-up.
    frmSplash(AppState& app, std::function<void()> loadMainWindow, QWidget* parent = nullptr);
    ~frmSplash() override;

    // The first showing: runs the start-up and arranges the close.
    StartupResult startUp(UpdateLink::Factory updateFactory = {});
    // The about box: the version, until a click.
    void showAbout();

    // Closes the window and hands over to the main window; also a click on the window.
    void Timer1_Timer();

    // The colour depth of the screen the window is on.
    static int colorDepth();

    QLabel* lblVersion = nullptr;
    QLabel* lbl = nullptr;
    QTimer Timer1;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void centreOnScreen();

    AppState& app_;
    std::function<void()> loadMainWindow_;
    std::unique_ptr<StartupSequence> sequence_;
    QString showGdiMessage_;
    QElapsedTimer appeared_;
    bool aboutBox_ = false;
    bool done_ = false;
};
