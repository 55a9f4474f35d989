/*
 * Checks the program's questions to the user and its busy pointer. Most tests use ScriptedService,
 * which records each request and answers from lists filled beforehand, so nothing waits for a
 * person. ScopedService installs it for one block, and msgBox and BusyPointer reach it from there,
 * while file and input are called on it directly. The QtService tests build the real message box
 * from a Message, mostly without showing it, and check its parts and the mapping of its result
 * back to an Answer.
 */
#include "platform/ui/Ui.h"

#include <QAbstractButton>
#include <QCursor>
#include <QPushButton>
#include <QGuiApplication>
#include <QMessageBox>
#include <QApplication>
#include <QScreen>
#include <QLabel>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace ui;

TEST(Ui, ProgramTitle)
{
    EXPECT_EQ(programTitle(), QStringLiteral("Wintaro 4.0"));
}

TEST(Ui, MsgBoxGoesThroughTheInstalledServiceWithEveryDetail)
{
    ScriptedService s;
    // The scope is declared after the service it installs. Locals are destroyed in reverse order,
    // so the service is taken out of use before it is destroyed.
    ScopedService scope(s);
    s.answers = {Answer::No};
    EXPECT_EQ(msgBox(QStringLiteral("Usunąć?\r\nNa pewno"), Buttons::YesNo, Icon::Question,
                     QStringLiteral("Budżet"), 1),
              Answer::No);
    ASSERT_EQ(s.messages.size(), 1u);
    const Message& m = s.messages[0];
    // The recorded text keeps its \r\n; line ends are changed only where the Qt box is built.
    EXPECT_EQ(m.text, QStringLiteral("Usunąć?\r\nNa pewno"));
    EXPECT_EQ(m.title, QStringLiteral("Budżet"));
    EXPECT_EQ(m.buttons, Buttons::YesNo);
    EXPECT_EQ(m.icon, Icon::Question);
    EXPECT_EQ(m.defaultButton, 1);
    EXPECT_EQ(s.lastText(), m.text);
}

TEST(Ui, ScopedServiceFallsBackToTheQtService)
{
    ScriptedService s;
    {
        ScopedService scope(s);
        EXPECT_EQ(&service(), &s);
    }
    // The cast gives null for any other type of service, so this proves that the default is back
    // and not merely that the scripted one is gone.
    EXPECT_NE(dynamic_cast<QtService*>(&service()), nullptr);
}

TEST(Ui, ScriptedAnswersAreConsumedInOrderThenTheDefaultButtonAnswers)
{
    struct Case {
        Buttons buttons;
        int defaultButton;
        Answer expected;
    };
    // defaultButton is a position counted from 0 in the order the buttons are named: in
    // AbortRetryIgnore, 2 is Ignore. A position past the last button, such as 7 for YesNo, falls
    // back to the first.
    const Case cases[] = {
        {Buttons::Ok, 0, Answer::Ok},
        {Buttons::OkCancel, 0, Answer::Ok},
        {Buttons::OkCancel, 1, Answer::Cancel},
        {Buttons::YesNo, 0, Answer::Yes},
        {Buttons::YesNo, 1, Answer::No},
        {Buttons::YesNoCancel, 2, Answer::Cancel},
        {Buttons::AbortRetryIgnore, 0, Answer::Abort},
        {Buttons::AbortRetryIgnore, 1, Answer::Retry},
        {Buttons::AbortRetryIgnore, 2, Answer::Ignore},
        {Buttons::RetryCancel, 0, Answer::Retry},
        {Buttons::YesNo, 7, Answer::Yes},  // out of range: the first
    };

    ScriptedService s;
    ScopedService scope(s);
    // Only two answers are scripted, and the first two calls use them up. All calls in the loop
    // below therefore run on an empty script and get the default button.
    s.answers = {Answer::Ignore, Answer::Retry};
    EXPECT_EQ(msgBox(QStringLiteral("a"), Buttons::AbortRetryIgnore), Answer::Ignore);
    EXPECT_EQ(msgBox(QStringLiteral("b"), Buttons::AbortRetryIgnore), Answer::Retry);
    for (const Case& c : cases)
        EXPECT_EQ(msgBox(QStringLiteral("c"), c.buttons, Icon::None, {}, c.defaultButton), c.expected)
            << int(c.buttons) << " " << c.defaultButton;
}

TEST(Ui, ScriptedFilesAndInputs)
{
    ScriptedService s;
    s.files = {QStringLiteral("/tmp/kopia.zip")};
    FileDialog d;
    d.kind = FileDialog::Kind::Save;
    d.caption = QStringLiteral("Zapisz kopię");
    EXPECT_EQ(s.file(d), QStringLiteral("/tmp/kopia.zip"));
    EXPECT_EQ(s.file(d), QString());  // an exhausted script cancels
    // The cancelled request is recorded too, so the list counts questions and not chosen files.
    ASSERT_EQ(s.fileDialogs.size(), 2u);
    EXPECT_EQ(s.fileDialogs[0].caption, QStringLiteral("Zapisz kopię"));
    EXPECT_EQ(s.fileDialogs[0].kind, FileDialog::Kind::Save);

    // A scripted text replaces the value and returns true, while nullopt cancels: it returns false
    // and leaves the value alone. When the script runs out, the input is accepted as prefilled,
    // unlike a file dialog, which then cancels.
    s.inputs = {QStringLiteral("2005"), std::nullopt};
    QString value = QStringLiteral("2004");
    EXPECT_TRUE(s.input(QStringLiteral("Rok:"), {}, value));
    EXPECT_EQ(value, QStringLiteral("2005"));
    EXPECT_FALSE(s.input(QStringLiteral("Rok:"), {}, value));
    EXPECT_EQ(value, QStringLiteral("2005"));
    value = QStringLiteral("2006");
    EXPECT_TRUE(s.input(QStringLiteral("Nazwa:"), {}, value));  // Enter on the prefilled value
    EXPECT_EQ(value, QStringLiteral("2006"));
    EXPECT_EQ(s.inputPrompts, (std::vector<QString>{QStringLiteral("Rok:"), QStringLiteral("Rok:"),
                                                    QStringLiteral("Nazwa:")}));
}

// Only a name without an extension gets one, either the default suffix or the first pattern of the
// filter: "*.rtf *.doc" gives .rtf. The dot in "/tmp/katalog.v2/uchwala" belongs to the folder, so
// that name still counts as having none. A filter of "*.*" offers nothing to add.
TEST(Ui, ASavedNameTypedWithoutAnExtensionTakesTheDialogsOne)
{
    const struct {
        const char* filter;
        const char* defaultSuffix;
        const char* typed;
        const char* saved;
    } cases[] = {
        {"Pliki XML (*.xml);;Wszystkie pliki (*.*)", "", "/tmp/uchwala1", "/tmp/uchwala1.xml"},
        {"Pliki XML (*.xml);;Wszystkie pliki (*.*)", "", "/tmp/uchwala1.xml", "/tmp/uchwala1.xml"},
        {"Pliki XML (*.xml)", "", "/tmp/uchwala1.txt", "/tmp/uchwala1.txt"},
        {"Pliki XML (*.xml)", "", "/tmp/katalog.v2/uchwala", "/tmp/katalog.v2/uchwala.xml"},
        {"Pliki excel (*.xlsx)", "xlsx", "/tmp/analiza", "/tmp/analiza.xlsx"},
        {"Dokument (*.rtf *.doc)", "", "/tmp/opis", "/tmp/opis.rtf"},
        {"Plik układu (*.lt)", "", "/tmp/układ", "/tmp/układ.lt"},
        {"Wszystkie pliki (*.*)", "", "/tmp/dane", "/tmp/dane"},
        {"", "", "/tmp/dane", "/tmp/dane"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " " + c.typed);
        ScriptedService s;
        FileDialog d;
        d.kind = FileDialog::Kind::Save;
        d.filter = QString::fromUtf8(c.filter);
        d.defaultSuffix = QString::fromUtf8(c.defaultSuffix);
        s.files = {QString::fromUtf8(c.typed)};
        EXPECT_EQ(s.file(d), QString::fromUtf8(c.saved));
        // An opened file is the one chosen, as it stands.
        d.kind = FileDialog::Kind::Open;
        // The first call has used up the scripted name, so it is put back before the same dialog
        // is tried as an opening one.
        s.files = {QString::fromUtf8(c.typed)};
        EXPECT_EQ(s.file(d), QString::fromUtf8(c.typed));
    }
}

// The busy state is a depth, not a flag: the inner pointer takes it from 1 to 2 and back, and the
// pointer must stay busy until the outer one goes. The throw leaves outer to be destroyed during
// unwinding, which brings the depth to 0.
TEST(Ui, BusyPointerIsRestoredAlsoWhenAnExceptionLeaves)
{
    ScriptedService s;
    ScopedService scope(s);
    try {
        BusyPointer outer;
        EXPECT_EQ(s.busyDepth, 1);
        {
            BusyPointer inner;
            EXPECT_EQ(s.busyDepth, 2);
        }
        EXPECT_EQ(s.busyDepth, 1);
        throw std::runtime_error("kopia nieudana");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(s.busyDepth, 0);
}

TEST(Ui, QtServiceBusyUsesTheOverrideCursor)
{
    QtService q;
    // Qt keeps override cursors on a stack for the whole application, so one left by another test
    // would hide a setBusy that does nothing and spoil the last check.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    q.setBusy(true);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    q.setBusy(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(Ui, QtServiceBoxShowsTitleTextIconButtonsAndDefault)
{
    struct Case {
        Message m;
        QString title;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton def;
    };
    // The first case has no title, so the program's own has to appear, and its text holds "<brak
    // pliku>", which would vanish as an unknown tag if the box took it for rich text. In the
    // second, default position 1 of YesNo must become the No button.
    const Case cases[] = {
        {{QStringLiteral("Wystąpił nieoczekiwany błąd, numer: 3024\r\nOpis błędu:<brak pliku>"), {},
          Buttons::AbortRetryIgnore, Icon::Critical, 0},
         QStringLiteral("Wintaro 4.0"), QMessageBox::Critical,
         QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Abort},
        {{QStringLiteral("Usunąć?"), QStringLiteral("Budżety"), Buttons::YesNo, Icon::Question, 1},
         QStringLiteral("Budżety"), QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No},
        {{QStringLiteral("Gotowe"), {}, Buttons::Ok, Icon::None, 0},
         QStringLiteral("Wintaro 4.0"), QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok},
    };
    for (const Case& c : cases) {
        const auto box = QtService::makeBox(c.m);
        EXPECT_EQ(box->windowTitle(), c.title);
        EXPECT_EQ(box->icon(), c.icon);
        EXPECT_EQ(box->standardButtons(), c.buttons);
        ASSERT_NE(box->defaultButton(), nullptr);
        EXPECT_EQ(box->standardButton(box->defaultButton()), c.def);
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        QString shown = c.m.text;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        EXPECT_EQ(box->text(), shown);
    }
}

TEST(Ui, QtServiceBoxKeepsALineThatFitsTheScreenOnOneLine)
{
    // The backup's question: its first line is wider than Qt's box would make its text.
    const Message question{QStringLiteral("Przed zrobieniem kopii zapasowej zalecana jest defragmentacja bazy "
                                          "danych\r\nCzy chcesz zdefragmentować bazę?"),
                           {}, Buttons::YesNo, Icon::Question, 0};
    const auto box = QtService::makeBox(question);
    box->show();
    // The label gets its final size only once the box is shown and the pending events have run;
    // measuring earlier would give the size before layout.
    QApplication::processEvents();
    // This is the object name QMessageBox itself gives to its text label.
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    const QFontMetrics fm(label->font());
    EXPECT_GE(label->width(), fm.horizontalAdvance(label->text().section(u'\n', 0, 0)));
    // The question has two lines. If the first one wrapped, the label would need at least three
    // line heights.
    EXPECT_LT(label->height(), 3 * fm.lineSpacing()) << "the two lines became more";
    EXPECT_LE(box->frameGeometry().width(), box->screen()->availableGeometry().width());
    box->hide();
}

TEST(Ui, QtServiceMapsTheBoxResultToTheAnswer)
{
    const Message ari{QStringLiteral("x"), {}, Buttons::AbortRetryIgnore, Icon::Critical, 0};
    EXPECT_EQ(QtService::answerFor(ari, QMessageBox::Abort), Answer::Abort);
    EXPECT_EQ(QtService::answerFor(ari, QMessageBox::Retry), Answer::Retry);
    EXPECT_EQ(QtService::answerFor(ari, QMessageBox::Ignore), Answer::Ignore);
    // A result of 0 is QMessageBox::NoButton, so no button was pressed. The answer is then Cancel
    // where the box has that button, as below, and Abort for this set, which has none.
    EXPECT_EQ(QtService::answerFor(ari, 0), Answer::Abort);
    const Message ync{QStringLiteral("x"), {}, Buttons::YesNoCancel, Icon::None, 0};
    EXPECT_EQ(QtService::answerFor(ync, QMessageBox::No), Answer::No);
    EXPECT_EQ(QtService::answerFor(ync, 0), Answer::Cancel);
}
