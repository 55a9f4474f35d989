/*
 * Shows one waiting text over the main window's client area and refuses to be closed by anything
 * but its controller. setText() and show() both go through load(), which builds the panel on first
 * use, wraps it in a borderless MDI frame when there is an area, lets Form_Load() choose the look
 * and makes it visible. The mode has to be set before that first load, because the look is chosen
 * once. The controller and the close guard share the unloading_ flag, which unload() raises around
 * its own close().
 */
#include "shell/frmMessage.h"

#include "library/modLibrary.h"
#include "platform/errortrap/ErrorTrap.h"
#include "widgets/Twips.h"

#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>

namespace {

const QString UpdateMode = QStringLiteral("update");

// The symbol is confined to the leftmost twips(1200), the same offset to which Form_Load() moves
// the label, so picture and text stay side by side. The gradient ends in the panel's own
// background colour.
QPixmap updatePicture()
{
    QPixmap pm(twips(5355), twips(1590));
    QPainter p(&pm);
    QLinearGradient g(0, 0, pm.width(), 0);
    g.setColorAt(0, QColor(52, 86, 124));
    g.setColorAt(1, QColor(82, 123, 173));
    p.fillRect(pm.rect(), g);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPointSize(16);
    p.setFont(f);
    p.drawText(QRect(6, 6, twips(1200) - 12, pm.height() - 12), Qt::AlignCenter, QStringLiteral("↻"));
    return pm;
}

// The user cannot close the panel; only the operation that brought it up does.
class CloseGuard : public QObject {
public:
    // Holds a reference, not a copy: each close event is judged by the flag's value at that
    // moment. The flag must therefore outlive the guard.
    CloseGuard(QObject* parent, const bool& allowed) : QObject(parent), allowed_(allowed) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Close && !allowed_) {
            e->ignore();
            return true;
        }
        return false;
    }

private:
    const bool& allowed_;
};

}  // namespace

frmMessage::frmMessage(const QString& mode, QWidget* parent) : QWidget(parent), r(mode)
{
    setObjectName(QStringLiteral("frmMessage"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(82, 123, 173));
    setPalette(pal);
    setFixedSize(twips(6795), twips(2655));

    Img = new QLabel(this);
    Img->setObjectName(QStringLiteral("Img"));
    Img->setGeometry(0, 0, twips(5355), twips(1590));
    Img->setPixmap(updatePicture());
    Img->hide();

    lbl = new QLabel(DefaultText, this);
    lbl->setObjectName(QStringLiteral("lbl"));
    lbl->setGeometry(twips(495), twips(705), twips(6015), twips(915));
    lbl->setWordWrap(true);
    lbl->setAttribute(Qt::WA_TranslucentBackground);
    QPalette lp = lbl->palette();
    lp.setColor(QPalette::WindowText, Qt::white);
    lbl->setPalette(lp);
    QFont f = lbl->font();
    f.setPointSize(12);
    lbl->setFont(f);
}

void frmMessage::Form_Load(QMdiSubWindow* frame)
{
    errortrap::Procedure proc("frmMessage.frm", "Sub Form_Load");
    proc.run([&] {
        if (r == UpdateMode) {
            updateLook_ = true;
            proc.step(10, [&] {
                // Replaces the fixed size from the constructor; the frame is then sized from the
                // new width() and height(), so this has to come first.
                setFixedSize(twips(5355), twips(1590));
                if (frame)
                    frame->setGeometry(0, 0, width(), height());
            });
            proc.step(20, [&] {
                QFont f = lbl->font();
                f.setBold(true);
                f.setPointSize(9);
                lbl->setFont(f);
                lbl->move(twips(1200), lbl->y());
            });
            proc.step(30, [&] { Img->show(); });
        } else {
            proc.step(40, [&] {
                if (frame) {
                    // The frame takes the panel's size before it is centred, as the centre depends
                    // on the size.
                    frame->resize(size());
                    modLibrary::centerForm(frame);
                }
            });
        }
    });
}

WaitPanelController::WaitPanelController(QMdiArea* area) : area_(area) {}

WaitPanelController::~WaitPanelController()
{
    unload();
}

void WaitPanelController::setMode(const QString& r)
{
    // With a panel loaded the value reaches only its r and not the next panel; without one it
    // waits in mode_ for load().
    if (panel_)
        panel_->r = r;
    else
        mode_ = r;
}

frmMessage* WaitPanelController::load()
{
    if (panel_)
        return panel_;
    auto* panel = new frmMessage(mode_);
    // A mode serves one panel; the next one starts without it unless setMode() is called again.
    mode_.clear();
    if (area_) {
        frame_ = area_->addSubWindow(panel, Qt::FramelessWindowHint | Qt::SubWindow);
        frame_->setObjectName(QStringLiteral("frmMessage"));
        frame_->setAttribute(Qt::WA_DeleteOnClose);
        closeGuard_ = new CloseGuard(frame_, unloading_);
        frame_->installEventFilter(closeGuard_);
    } else {
        panel->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        panel->setAttribute(Qt::WA_DeleteOnClose);
        panel->installEventFilter(new CloseGuard(panel, unloading_));
    }
    // Set before Form_Load(), so a nested call of load() returns this panel instead of building a
    // second one.
    panel_ = panel;
    panel->Form_Load(frame_);
    // A child window of the main window is visible as soon as it exists.
    if (frame_)
        frame_->show();
    else
        panel->show();
    panel->raise();
    return panel;
}

void WaitPanelController::setText(const QString& text)
{
    // QLabel gets plain "\n" breaks, and text() turns them back: "a\r\nb" is shown as "a\nb" and
    // read as "a\r\nb".
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    load()->lbl->setText(shown);
}

void WaitPanelController::show()
{
    frmMessage* p = load();
    if (frame_) {
        frame_->show();
        frame_->raise();
    } else {
        p->show();
        p->raise();
    }
}

QString WaitPanelController::text() const
{
    if (!panel_)
        return {};
    QString t = panel_->lbl->text();
    t.replace(u'\n', QStringLiteral("\r\n"));
    return t;
}

void WaitPanelController::unload()
{
    // Cleared even when no panel exists, so a mode that was set but never used does not reach a
    // later panel.
    mode_.clear();
    if (!panel_)
        return;
    // Must be raised before close(), or the guard would refuse the event.
    unloading_ = true;
    if (frame_) {
        // The local pointer keeps the frame reachable after frame_ is cleared. Deleting the frame
        // also deletes the panel, its child.
        QMdiSubWindow* f = frame_;
        frame_ = nullptr;
        f->close();
        delete f;  // WA_DeleteOnClose would only schedule it; the panel must be gone now
    } else {
        frmMessage* p = panel_;
        p->close();
        delete p;
    }
    panel_ = nullptr;
    closeGuard_ = nullptr;
    unloading_ = false;
}
