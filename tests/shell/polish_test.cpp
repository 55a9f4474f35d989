// The program speaks Polish whatever the machine's locale: the tests run under LANG=C and
// their main loads Qt's Polish translation with the call the program's main makes.

#include "classification/TaskQueries.h"
#include "platform/ui/Polish.h"
#include "platform/ui/Ui.h"
#include "shell/ProgramIcon.h"

#include <QApplication>
#include <QBuffer>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

QStringList buttonTexts(QWidget* w)
{
    QStringList texts;
    for (QPushButton* b : w->findChildren<QPushButton*>())
        texts << b->text().remove(u'&');
    return texts;
}

TEST(Polish, QtsOwnTextsAndTheRegionalFormsArePolishUnderTheCLocale)
{
    ASSERT_TRUE(QFile::exists(ui::qtTranslationFile())) << "scripts/install-deps installs qt6-translations-l10n";
    // The tests run under LANG=C; the machine's settings as Qt reads them are Polish all the same.
    EXPECT_EQ(QLocale::system().language(), QLocale::Polish);
    EXPECT_TRUE(ui::installPolish());
    EXPECT_EQ(QLocale().language(), QLocale::Polish);

    ui::Message m;
    m.text = QStringLiteral("Czy chcesz zapisać zmiany?");
    m.buttons = ui::Buttons::YesNoCancel;
    std::unique_ptr<QMessageBox> box = ui::QtService::makeBox(m);
    EXPECT_EQ(buttonTexts(box.get()).join(u'|'), QStringLiteral("Tak|Nie|Anuluj"));
    m.buttons = ui::Buttons::Ok;
    EXPECT_EQ(buttonTexts(ui::QtService::makeBox(m).get()).join(u'|'), QStringLiteral("OK"));
    // The common error dialog's three answers.
    m.buttons = ui::Buttons::AbortRetryIgnore;
    EXPECT_EQ(buttonTexts(ui::QtService::makeBox(m).get()).join(u'|'), QStringLiteral("Przerwij|Ponów|Zignoruj"));

    QFileDialog files;
    files.setOption(QFileDialog::DontUseNativeDialog);
    QStringList labels;
    for (QLabel* l : files.findChildren<QLabel*>())
        labels << l->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Szukaj w:"))) << labels.join(u'|').toStdString();
    EXPECT_TRUE(buttonTexts(&files).contains(QStringLiteral("Anuluj")));
    // Sizes and dates of the files as the dialog's list gives them.
    EXPECT_TRUE(QLocale::system().formattedDataSize(57).startsWith(QStringLiteral("57 bajt")));
    EXPECT_EQ(QLocale::system().toString(QDate(2026, 12, 31), QLocale::ShortFormat), QStringLiteral("31.12.2026"));

    // The calendar of a date box names the months in Polish.
    QDateEdit date(QDate(2026, 6, 30));
    date.setCalendarPopup(true);
    EXPECT_EQ(date.calendarWidget()->locale().standaloneMonthName(6, QLocale::LongFormat).toLower(), QStringLiteral("czerwiec"));

    // The context menu of a text box.
    QLineEdit edit;
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList actions;
    for (QAction* a : menu->actions())
        actions << a->text().remove(u'&');
    EXPECT_TRUE(actions.join(u'|').contains(QStringLiteral("Wklej"))) << actions.join(u'|').toStdString();

    // The task deadline in its regional short form.
    EXPECT_EQ(ui::shortDate(QDate(2026, 6, 30)), QStringLiteral("30.06.2026"));
    EXPECT_EQ(TaskQueries::deadlineText(QStringLiteral("2026-06-30")), QStringLiteral("30.06.2026"));
}

TEST(Polish, TheXmlReadersReasonsArePolish)
{
    struct Case {
        const char* xml;
        const char* reason;
    };
    const Case cases[] = {
        {"<a><b></a>", "znacznik zamykający nie odpowiada otwierającemu."},
        {"<a>", "nieoczekiwany koniec dokumentu."},
        {"<a></a><b/>", "dodatkowa treść po końcu dokumentu."},
        {"<a x='1' x='2'/>", "atrybut „x” występuje ponownie."},
    };
    for (const Case& c : cases) {
        QXmlStreamReader r(QByteArray(c.xml));
        while (!r.atEnd())
            r.readNext();
        ASSERT_TRUE(r.hasError()) << c.xml;
        EXPECT_EQ(ui::xmlReaderError(r), QString::fromUtf8(c.reason)) << c.xml;
    }
    // The table itself, on the reader's English texts with their names and characters.
    EXPECT_EQ(ui::xmlReaderError(QStringLiteral("Opening and ending tag mismatch.")),
              QStringLiteral("znacznik zamykający nie odpowiada otwierającemu."));
    EXPECT_EQ(ui::xmlReaderError(QStringLiteral("Entity 'nbsp' not declared.")),
              QStringLiteral("encja „nbsp” nie jest zadeklarowana."));
    EXPECT_EQ(ui::xmlReaderError(QStringLiteral("Expected '>' or '/', but got '['.")),
              QStringLiteral("oczekiwano '>' lub '/', a napotkano „[”."));
    EXPECT_EQ(ui::xmlReaderError(QStringLiteral("Encoding xyz is unsupported")),
              QStringLiteral("kodowanie xyz nie jest obsługiwane."));
    EXPECT_EQ(ui::xmlReaderError(QStringLiteral("nasz własny powód")), QStringLiteral("nasz własny powód"));
}

TEST(Polish, TheProgramCarriesItsOwnIcon)
{
    const QIcon icon = programIcon();
    ASSERT_FALSE(icon.isNull());
    for (int size : {16, 32, 48, 256})
        EXPECT_EQ(icon.pixmap(size, size).width(), size);
    // Drawn in the program's green, not Qt's logo.
    const QImage img = icon.pixmap(64, 64).toImage();
    EXPECT_EQ(img.pixelColor(12, 32), QColor(145, 172, 32));
}

}  // namespace
