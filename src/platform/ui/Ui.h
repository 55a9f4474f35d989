#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMessageBox;
class QPrinter;
class QWidget;

// Every message box, question, input and file dialog of the program goes through here,
// so that tests read the exact text and script the answer.
namespace ui {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, AbortRetryIgnore, RetryCancel };
enum class Icon { None, Information, Warning, Critical, Question };
enum class Answer { Ok, Cancel, Yes, No, Abort, Retry, Ignore };

struct Message {
    QString text;
    QString title;   // empty: the program's title
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    int defaultButton = 0;  // 0 = first, 1 = second, 2 = third
};

struct FileDialog {
    enum class Kind { Open, Save, Folder };
    Kind kind = Kind::Open;
    QString caption;
    QString directory;
    QString fileName;
    QString filter;  // "Pliki zip (*.zip);;Wszystkie pliki (*.*)"
    QString defaultSuffix;  // "pdf": added to a saved name typed without an extension
};

// The extension a name typed without one is saved under: the dialog's default suffix, else
// that of the filter's first pattern ("Pliki XML (*.xml)" gives "xml"); "" when neither
// names one.
QString suffixFor(const FileDialog& d);
// The chosen path of a save dialog with that extension added when the name has none.
QString withSuffix(const FileDialog& d, const QString& path);

class Service {
public:
    virtual ~Service() = default;
    virtual Answer message(const Message& m) = 0;
    // Returns the chosen path, or "" when cancelled.
    virtual QString file(const FileDialog& d) = 0;
    // Returns false when cancelled.
    virtual bool input(const QString& prompt, const QString& title, QString& value) = 0;
    // Busy pointer around long operations on the files.
    virtual void setBusy(bool busy) = 0;
    // The print dialog on a printer; false when cancelled.
    virtual bool print(QPrinter& printer);
    // The colour dialog in its full form, colours as RGB with red in the low byte;
    // nullopt when cancelled.
    virtual std::optional<std::int32_t> color(std::int32_t initial);
    // Opens a file with the desktop's program for its type (never through a shell);
    // false when none could be started.
    virtual bool openDocument(const QString& path);
};

// The service in force (the Qt one unless a test installed another).
Service& service();
void setService(Service* s);  // nullptr: back to the Qt service

QString programTitle();  // "Wintaro 4.0"

// Shorthands.
Answer msgBox(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
              const QString& title = {}, int defaultButton = 0);

// Qt dialogs, parented to the active window.
class QtService : public Service {
public:
    Answer message(const Message& m) override;
    // The box message() shows, and the answer for what its exec() returned.
    static std::unique_ptr<QMessageBox> makeBox(const Message& m, QWidget* parent = nullptr);
    static Answer answerFor(const Message& m, int result);
    QString file(const FileDialog& d) override;
    bool input(const QString& prompt, const QString& title, QString& value) override;
    void setBusy(bool busy) override;
    bool print(QPrinter& printer) override;
    std::optional<std::int32_t> color(std::int32_t initial) override;
};

// For tests: records every message and dialog and answers from a script, front to back.
// An exhausted script answers as Enter would: the message's default button, the input's
// prefilled value; a file dialog is cancelled. A save dialog's answer is the name as typed,
// given the extension the dialog gives it.
class ScriptedService : public Service {
public:
    std::vector<Message> messages;
    std::vector<FileDialog> fileDialogs;
    std::vector<QString> inputPrompts;
    std::vector<Answer> answers;
    std::vector<QString> files;                 // "" cancels
    std::vector<std::optional<QString>> inputs; // std::nullopt cancels
    int busyDepth = 0;
    // Print dialogs: each answer is the PDF file the printer writes to; "" or none cancels.
    std::vector<QString> printFiles;
    int printDialogs = 0;
    // Colour dialogs: the initial colours asked with, and the answers (nullopt cancels;
    // none left cancels).
    std::vector<std::int32_t> colorRequests;
    std::vector<std::optional<std::int32_t>> colors;
    // Files handed to the desktop's program; none is started. False: as a desktop without a
    // program for them.
    std::vector<QString> openedDocuments;
    bool documentsOpen = true;

    Answer message(const Message& m) override;
    QString file(const FileDialog& d) override;
    bool input(const QString& prompt, const QString& title, QString& value) override;
    void setBusy(bool busy) override;
    bool print(QPrinter& printer) override;
    std::optional<std::int32_t> color(std::int32_t initial) override;
    bool openDocument(const QString& path) override;
    QString lastText() const { return messages.empty() ? QString() : messages.back().text; }
};

// The busy pointer for the life of the object, restored also when an exception leaves.
class BusyPointer {
public:
    BusyPointer() : s_(service()) { s_.setBusy(true); }
    ~BusyPointer() { s_.setBusy(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    Service& s_;
};

// Installs a scripted service for the life of the object.
class ScopedService {
public:
    explicit ScopedService(Service& s) { setService(&s); }
    ~ScopedService() { setService(nullptr); }
};

}  // namespace ui
