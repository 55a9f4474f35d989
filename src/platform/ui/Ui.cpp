/*
 * Asks the user things through one replaceable Service: message boxes, file, print and colour
 * dialogs, text input and the busy pointer. Callers go through service(), which gives the
 * installed object or else the shared QtService with real dialogs. ScriptedService opens no
 * dialogs; it records requests and takes its replies from the front of its queues, one for each
 * request. Both read the buttons of a message through answersOf and defaultIndex, so a default
 * button means the same answer in either.
 */
#include "platform/ui/Ui.h"

#include <QApplication>
#include <QCursor>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QHeaderView>
#include <QTreeView>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QUrl>

#include <algorithm>

namespace ui {

namespace {

// Not owned: whoever installs a service keeps it alive until another one or null is set. Null
// means the QtService.
Service* installed = nullptr;

QtService& qtService()
{
    static QtService s;
    return s;
}

// The order is part of the contract: defaultIndex counts in it, and answerFor falls back to its
// first entry. The list must never be empty, since callers take an element without checking.
std::vector<Answer> answersOf(Buttons b)
{
    switch (b) {
    case Buttons::Ok: return {Answer::Ok};
    case Buttons::OkCancel: return {Answer::Ok, Answer::Cancel};
    case Buttons::YesNo: return {Answer::Yes, Answer::No};
    case Buttons::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::AbortRetryIgnore: return {Answer::Abort, Answer::Retry, Answer::Ignore};
    case Buttons::RetryCancel: return {Answer::Retry, Answer::Cancel};
    }
    return {Answer::Ok};
}

QMessageBox::StandardButton standardButton(Answer a)
{
    switch (a) {
    case Answer::Ok: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    case Answer::Abort: return QMessageBox::Abort;
    case Answer::Retry: return QMessageBox::Retry;
    case Answer::Ignore: return QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon messageIcon(Icon i)
{
    switch (i) {
    case Icon::None: return QMessageBox::NoIcon;
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// An open modal dialog comes first, so that a box raised from inside it stands over that dialog
// and not over the window it blocks.
QWidget* dialogParent()
{
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    if (QWidget* w = QApplication::activeWindow())
        return w;
    // The program is not the active one on the desktop (or the desktop has no window
    // manager): the box stands over the program's main window, not in a corner of the screen.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && qobject_cast<QMainWindow*>(w))
            return w;
    return nullptr;
}

// A position counted from 0 in the order of answersOf. For YesNo, 1 means No, while -1 or 2 falls
// back to Yes.
std::size_t defaultIndex(const Message& m, const std::vector<Answer>& answers)
{
    return m.defaultButton >= 0 && std::size_t(m.defaultButton) < answers.size() ? std::size_t(m.defaultButton) : 0;
}

QString titleOrProgram(const QString& title)
{
    return title.isEmpty() ? programTitle() : title;
}

// The messages keep the CR LF of their two-line texts; a label wants a bare LF.
QString forDisplay(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// Qt's box wraps a text wider than half the screen (at most 500 px), so that a line such as
// "...zalecana jest defragmentacja bazy danych" loses its last words to a line of their own.
// The text area is made as wide as the widest line wherever the screen has the room (Qt's
// own limit of a box's width, less the icon and margins); longer lines still wrap.
void keepLinesWhole(QMessageBox& box)
{
    // The name Qt gives the label inside its box. If it is not found, the box keeps Qt's own
    // wrapping.
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return;
    const QFontMetrics fm(label->font());
    int widest = 0;
    for (const QString& line : label->text().split(u'\n'))
        widest = std::max(widest, fm.horizontalAdvance(line));
    const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 1024;
    // On a screen 1920 wide the limit is 1000, which leaves 880 for text: a line of 700 pixels
    // gets 702, one of 1200 gets 880 and wraps.
    const int boxLimit = screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
    constexpr int IconAndMargins = 120;
    label->setMinimumWidth(std::clamp(widest + 2, 0, std::max(0, boxLimit - IconAndMargins)));
}

}  // namespace

// Without a suffix of its own the dialog takes the first pattern of the first filter: "XML
// (*.xml);;Text (*.txt)" gives "xml". "(*.*)" and "(*.tar.gz)" give none, since only letters and
// digits may stand between the dot and the end of the pattern.
QString suffixFor(const FileDialog& d)
{
    if (!d.defaultSuffix.isEmpty())
        return d.defaultSuffix;
    static const QRegularExpression firstPattern(QStringLiteral("^[^(;]*\\(\\s*\\*\\.([A-Za-z0-9]+)[\\s;)]"));
    const QRegularExpressionMatch m = firstPattern.match(d.filter);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Whatever follows the last dot of the name counts as a suffix: "raport" gains ".pdf" where
// "raport.v1" stays as it is. An empty path, meaning a cancelled dialog, must stay empty.
QString withSuffix(const FileDialog& d, const QString& path)
{
    const QString suffix = suffixFor(d);
    if (path.isEmpty() || suffix.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + u'.' + suffix;
}

Service& service()
{
    return installed ? *installed : qtService();
}

void setService(Service* s)
{
    installed = s;
}

QString programTitle()
{
    return QStringLiteral("Wintaro 4.0");
}

Answer msgBox(const QString& text, Buttons buttons, Icon icon, const QString& title, int defaultButton)
{
    Message m;
    m.text = text;
    m.title = title;
    m.buttons = buttons;
    m.icon = icon;
    m.defaultButton = defaultButton;
    return service().message(m);
}

std::unique_ptr<QMessageBox> QtService::makeBox(const Message& m, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(titleOrProgram(m.title));
    // Descriptions of errors may hold '<' and must not be taken for markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(forDisplay(m.text));
    box->setIcon(messageIcon(m.icon));
    // Measures the label's text, so it has to follow setText.
    keepLinesWhole(*box);

    const std::vector<Answer> answers = answersOf(m.buttons);
    QMessageBox::StandardButtons set;
    for (Answer a : answers)
        set |= standardButton(a);
    box->setStandardButtons(set);
    // Qt looks the default up among the buttons already in the box, so the set must be in place
    // first.
    box->setDefaultButton(standardButton(answers[defaultIndex(m, answers)]));
    return box;
}

// exec() returns the value of the pressed standard button, which is mapped back here. With no
// match, YesNoCancel gives Cancel, YesNo gives No, and Ok alone gives Ok through the last line.
Answer QtService::answerFor(const Message& m, int result)
{
    const std::vector<Answer> answers = answersOf(m.buttons);
    for (Answer a : answers)
        if (result == standardButton(a))
            return a;
    // Closed without a button: the answer that commits to nothing.
    for (Answer safe : {Answer::Cancel, Answer::No, Answer::Abort})
        for (Answer a : answers)
            if (a == safe)
                return a;
    return answers.front();
}

Answer QtService::message(const Message& m)
{
    const std::unique_ptr<QMessageBox> box = makeBox(m, dialogParent());
    return answerFor(m, box->exec());
}

QString QtService::file(const FileDialog& d)
{
    QString start = d.directory;
    if (!d.fileName.isEmpty())
        start = start.isEmpty() ? d.fileName : start + u'/' + d.fileName;
    QFileDialog dialog(dialogParent(), titleOrProgram(d.caption));
    switch (d.kind) {
    case FileDialog::Kind::Open:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileDialog::Kind::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        break;
    case FileDialog::Kind::Folder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        start = d.directory;
        break;
    }
    if (d.kind != FileDialog::Kind::Folder && !d.filter.isEmpty())
        dialog.setNameFilters(d.filter.split(QStringLiteral(";;")));
    const QFileInfo startInfo(start);
    // A folder is opened as it is. Any other start is split, so "/dane/raport.pdf" opens "/dane"
    // with "raport.pdf" selected; a bare file name resolves against the working directory.
    if (!start.isEmpty() && (d.kind == FileDialog::Kind::Folder || startInfo.isDir())) {
        dialog.setDirectory(start);
    } else if (!start.isEmpty()) {
        dialog.setDirectory(startInfo.absolutePath());
        dialog.selectFile(startInfo.fileName());
    }
    // Qt's own dialog opens too narrow for the sizes, types and dates of its list.
    dialog.resize(dialog.sizeHint().expandedTo(QSize(820, 480)));
    // The file list of Qt's own dialog, found by its internal name; where there is none, the
    // columns stay as they are. The first column's stretch must be set after the general mode,
    // which would override it.
    if (auto* files = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = files->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    if (d.kind == FileDialog::Kind::Save)
        dialog.setDefaultSuffix(suffixFor(d));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// value is both the text offered and the result; after a cancel it is left as it was.
bool QtService::input(const QString& prompt, const QString& title, QString& value)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(dialogParent(), titleOrProgram(title), forDisplay(prompt),
                                                 QLineEdit::Normal, value, &ok);
    if (ok)
        value = answer;
    return ok;
}

// Qt keeps override cursors on a stack, so each call with true needs one with false, and nested
// calls restore the pointer only at the outermost.
void QtService::setBusy(bool busy)
{
    if (busy)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

// With no answers queued it presses the default button. A queued answer is returned without
// comparing it with the buttons of the message.
Answer ScriptedService::message(const Message& m)
{
    messages.push_back(m);
    if (!answers.empty()) {
        const Answer a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    const std::vector<Answer> set = answersOf(m.buttons);
    return set[defaultIndex(m, set)];
}

// A service that does not override this acts like a cancelled dialog; the colour below does the
// same.
bool Service::print(QPrinter&) { return false; }

std::optional<std::int32_t> Service::color(std::int32_t) { return std::nullopt; }

// fromLocalFile keeps characters such as '#' and '%' part of the path, where parsing it as a URL
// would give them a meaning.
bool Service::openDocument(const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

bool ScriptedService::openDocument(const QString& path)
{
    openedDocuments.push_back(path);
    return documentsOpen;
}

// The dialog writes the user's choices into the caller's printer; the printing itself is left to
// the caller.
bool QtService::print(QPrinter& printer)
{
    QPrintDialog dialog(&printer, dialogParent());
    return dialog.exec() == QDialog::Accepted;
}

// Red sits in the lowest byte, then green, then blue: 255 is pure red and 16711680 pure blue. The
// highest byte of the initial value is ignored and comes back as zero.
std::optional<std::int32_t> QtService::color(std::int32_t initial)
{
    const auto v = std::uint32_t(initial);
    const QColor chosen = QColorDialog::getColor(QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)),
                                                 dialogParent());
    if (!chosen.isValid())
        return std::nullopt;
    return std::int32_t(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16));
}

// Takes the place of the print dialog by pointing the printer at a PDF file, so what the caller
// paints afterwards lands there. No entry, or an empty one, acts as a cancel.
bool ScriptedService::print(QPrinter& printer)
{
    ++printDialogs;
    if (printFiles.empty())
        return false;
    const QString file = printFiles.front();
    printFiles.erase(printFiles.begin());
    if (file.isEmpty())
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    return true;
}

std::optional<std::int32_t> ScriptedService::color(std::int32_t initial)
{
    colorRequests.push_back(initial);
    if (colors.empty())
        return std::nullopt;
    const auto c = colors.front();
    colors.erase(colors.begin());
    return c;
}

QString ScriptedService::file(const FileDialog& d)
{
    fileDialogs.push_back(d);
    if (files.empty())
        return {};
    const QString f = files.front();
    files.erase(files.begin());
    // Adds the suffix a real save dialog would add, so callers get the same kind of path from both
    // services.
    return d.kind == FileDialog::Kind::Save ? withSuffix(d, f) : f;
}

// With nothing queued it accepts the offered value unchanged; a queued nullopt stands for a
// cancel.
bool ScriptedService::input(const QString& prompt, const QString& title, QString& value)
{
    (void)title;
    inputPrompts.push_back(prompt);
    if (inputs.empty())
        return true;
    const std::optional<QString> answer = inputs.front();
    inputs.erase(inputs.begin());
    if (!answer)
        return false;
    value = *answer;
    return true;
}

void ScriptedService::setBusy(bool busy)
{
    // Back at 0 once the calls with true and false balance.
    busyDepth += busy ? 1 : -1;
}

}  // namespace ui
