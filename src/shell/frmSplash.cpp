/*
 * Runs the program's start-up behind a frameless window, or shows the same window as an about box.
 * startUp drives a StartupSequence through callbacks that write to the label, pump events and
 * close the window, then keeps the window up through Timer1 for the rest of its display time.
 * Timer, click and direct call meet in Timer1_Timer, which closes the window and queues the main
 * window's loader. done_ lets that hand-over happen at most once, and aboutBox_ keeps the about
 * box from loading anything.
 */
#include "shell/frmSplash.h"

#include "library/AppState.h"
#include "platform/registry/RegistryHelper.h"
#include "shell/ProgramVersion.h"
#include "widgets/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <exception>

frmSplash::frmSplash(AppState& app, std::function<void()> loadMainWindow, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      app_(app),
      loadMainWindow_(std::move(loadMainWindow))
{
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(twips(7545), twips(5385));

    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setGeometry(twips(4200), twips(3600), twips(3100), twips(300));
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    lbl = new QLabel(this);
    lbl->setObjectName(QStringLiteral("lbl"));
    lbl->setGeometry(twips(240), twips(5385 - 420), twips(7545 - 480), twips(300));

    for (QLabel* l : {lblVersion, lbl}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(p);
    }

    // Nothing starts the timer here; startUp replaces the 3000 ms with the time still left before
    // it does.
    Timer1.setSingleShot(true);
    Timer1.setInterval(3000);
    connect(&Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);
}

frmSplash::~frmSplash() = default;

void frmSplash::centreOnScreen()
{
    // With a 1920 by 1040 work area and a 500 by 360 window the centres are (959, 519) and (249,
    // 179), so the window goes to (710, 340).
    if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

int frmSplash::colorDepth()
{
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->depth() : 32;
}

StartupResult frmSplash::startUp(UpdateLink::Factory updateFactory)
{
    sequence_ = std::make_unique<StartupSequence>(app_);
    // Started before the work, so the time the start-up takes counts towards the time the window
    // stays visible.
    appeared_.start();
    centreOnScreen();
    show();
    lblVersion->setText(QStringLiteral("Wersja: ") + programVersion::text());

    sequence_->setStatus = [this](const QString& text) { lbl->setText(text); };
    // The sequence runs on the interface thread inside this method; without pumping events a new
    // status text would not be painted until it ended.
    sequence_->yieldOnce = [] { QApplication::processEvents(); };
    sequence_->closeWindow = [this] {
        hide();
        QApplication::processEvents();
        // Set before the close, so a later click or timer returns at once from Timer1_Timer and
        // loads nothing.
        done_ = true;
        close();
    };
    sequence_->updateFactory = std::move(updateFactory);

    const StartupResult result = sequence_->run();
    showGdiMessage_ = sequence_->showGdiMessage();
    if (result != StartupResult::Loaded) {
        done_ = true;
        close();
        return result;
    }
    // A start-up that used up the display time hands over at once; if 1200 ms remain, the timer
    // does it then.
    const int rest = StartupSequence::waitIntervalMs(appeared_.elapsed());
    if (rest == 0) {
        Timer1_Timer();
    } else {
        Timer1.setInterval(rest);
        Timer1.start();
    }
    return result;
}

void frmSplash::showAbout()
{
    aboutBox_ = true;
    showGdiMessage_ = RegistryHelper().read(QStringLiteral("showGdiMessage"));
    centreOnScreen();
    show();
    lblVersion->setText(QStringLiteral("Wersja: ") + programVersion::text());
}

void frmSplash::Timer1_Timer()
{
    if (done_)
        return;
    // Set before the warning: should that run an event loop, a click meanwhile must not hand over
    // a second time.
    done_ = true;
    StartupSequence::colourDepthWarning(colorDepth(), showGdiMessage_);
    Timer1.stop();
    // The queued call keeps its own copy, so it needs nothing from this window, which may be gone
    // by then.
    const std::function<void()> load = aboutBox_ ? std::function<void()>() : loadMainWindow_;
    close();
    if (!load)
        return;
    // The main window loads from the event loop, once this window, which closing
    // discards, is out of the way.
    QTimer::singleShot(0, qApp, [load] {
        try {
            load();
        } catch (const std::exception&) {
            // The main window reports its own failures; one that escapes must not end the program here.
        }
    });
}

void frmSplash::mousePressEvent(QMouseEvent*)
{
    // A click before the start-up has finished would hand over a half-loaded program.
    if (aboutBox_ || app_.appLoaded)
        Timer1_Timer();
}

void frmSplash::closeEvent(QCloseEvent* e)
{
    // The about box never creates a sequence, so there is no pointer to restore.
    if (sequence_)
        sequence_->restorePointer();
    e->accept();
}

void frmSplash::paintEvent(QPaintEvent*)
{
    // Painted back to front: the gradient, the band over its top, then the two texts.
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(82, 123, 173));
    g.setColorAt(1, QColor(52, 86, 124));
    p.fillRect(rect(), g);
    p.fillRect(QRect(0, 0, width(), twips(795)), QColor(145, 172, 32));
    p.setPen(Qt::white);
    QFont f = font();
    f.setPointSize(28);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, twips(1400), width(), twips(900)), Qt::AlignCenter, QStringLiteral("Wintaro 4.0"));
    f.setPointSize(10);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(0, twips(2400), width(), twips(400)), Qt::AlignCenter,
               QStringLiteral("Budżet jednostki samorządu terytorialnego"));
}
