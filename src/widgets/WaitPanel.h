#pragma once

#include <QString>

// The panel that tells the user to wait while a long operation runs on the user-interface
// thread. At most one exists; it is created by the first call that touches it (the text
// or show), and closing it discards it, so the next one starts in the ordinary look with
// the default text.
class WaitPanel {
public:
    virtual ~WaitPanel() = default;

    // "update" (exactly) asks for the update look; any other value for the ordinary one.
    // Only a panel created afterwards takes it.
    virtual void setMode(const QString& r) = 0;
    virtual void setText(const QString& text) = 0;  // a line break is CR LF
    virtual void show() = 0;
    virtual void unload() = 0;  // closing an absent panel does nothing
    virtual bool isLoaded() const = 0;
    virtual QString text() const = 0;
};
