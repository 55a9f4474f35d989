/*
 * Drives the folder picker through its box, handlers and buttons, then looks at OK, at the folder
 * list and at the text box of the opening window. The opener's object name changes the picker's
 * rules: under frmDatabasePath OK depends on data.dat in the chosen folder, while under
 * frmStExport even a missing path is accepted. The last test runs a real modal loop; the others
 * work on a picker that lives on the stack.
 */
#include "accounting/frmPath.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A window that opens the picker: it owns the text box that receives the result.
class Opener : public QWidget {
public:
    // The name matters, because the picker applies different rules for different openers. Both
    // object names are set before a picker is built on the window.
    explicit Opener(const QString& name)
    {
        setObjectName(name);
        txtPath = new QLineEdit(this);
        txtPath->setObjectName(QStringLiteral("txtPath"));
    }
    QLineEdit* txtPath;
};

class FolderPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        withData = dir.path() + QStringLiteral("/z_danymi");
        withoutData = dir.path() + QStringLiteral("/pusty");
        QDir().mkpath(withData + QStringLiteral("/archiwum"));
        QDir().mkpath(withoutData);
        // Opening for writing creates data.dat with zero bytes, so the tests rely on the file's
        // presence and not on its content.
        QFile f(withData + QStringLiteral("/data.dat"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    QTemporaryDir dir;
    QString withData;
    QString withoutData;
};

TEST_F(FolderPickerTest, OpensInItsDesignState)
{
    Opener opener(QStringLiteral("frmAccountPattern"));
    frmPath picker(&opener);
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("Podaj ścieżkę plików bazy księgowej"));
    EXPECT_TRUE(picker.txtPath->text().isEmpty());
    EXPECT_EQ(picker.txtPath->maxLength(), 240);
    EXPECT_EQ(picker.dirDirs->path(), QDir::cleanPath(QDir::currentPath()));
    EXPECT_TRUE(picker.cmdOK->isEnabled());
    EXPECT_EQ(picker.cmdOK->text(), QStringLiteral("&OK    "));
}

TEST_F(FolderPickerTest, OkWritesThePathWithOneSeparatorAtItsEnd)
{
    const struct {
        QString typed;
        QString written;
    } cases[] = {
        {QString(), QStringLiteral("/")},
        {QStringLiteral("/"), QStringLiteral("/")},
        {withData, withData + u'/'},
        {withData + u'/', withData + u'/'},
        {QStringLiteral("/nie/ma/takiego"), QStringLiteral("/nie/ma/takiego/")},
    };
    // Typed text gains a separator unless it already ends in one: an empty box gives "/", and "/"
    // stays "/" instead of becoming "//".
    for (const auto& c : cases) {
        Opener opener(QStringLiteral("frmStExport"));
        // Old text in the opener shows that the result replaces it and is not added to it.
        opener.txtPath->setText(QStringLiteral("poprzedni"));
        frmPath picker(&opener);
        picker.txtPath->setText(c.typed);
        EXPECT_TRUE(picker.cmdOK->isEnabled()) << c.typed.toStdString();
        picker.cmdOK_Click();
        EXPECT_EQ(opener.txtPath->text(), c.written) << c.typed.toStdString();
        EXPECT_EQ(picker.result(), int(QDialog::Accepted));
    }
}

TEST_F(FolderPickerTest, CancelWritesNothing)
{
    Opener opener(QStringLiteral("frmMain"));
    frmPath picker(&opener);
    picker.txtPath->setText(withData);
    picker.cmdCancel_Click();
    EXPECT_TRUE(opener.txtPath->text().isEmpty());
}

TEST_F(FolderPickerTest, DataFolderWindowAcceptsOnlyAFolderWithDataFile)
{
    Opener opener(QStringLiteral("frmDatabasePath"));
    frmPath picker(&opener);
    picker.show();
    picker.txtPath->setText(withoutData);
    EXPECT_FALSE(picker.cmdOK->isEnabled());
    picker.txtPath->clear();
    picker.txtPath->setFocus();
    // Every keystroke repeats the test: off while typing, on once the folder holds data.dat.
    QTest::keyClicks(picker.txtPath, withData.left(withData.size() - 1));
    EXPECT_FALSE(picker.cmdOK->isEnabled());
    // The text so far ends in z_danym, which is no folder; the last letter completes z_danymi and
    // turns OK on.
    QTest::keyClicks(picker.txtPath, withData.right(1));
    EXPECT_TRUE(picker.cmdOK->isEnabled());
    QTest::keyClick(picker.txtPath, Qt::Key_Slash);
    EXPECT_TRUE(picker.cmdOK->isEnabled());
}

TEST_F(FolderPickerTest, StartFolderOpensTheListThereWithoutTheSeparator)
{
    Opener opener(QStringLiteral("frmDatabasePath"));
    frmPath picker(&opener);
    picker.setStartFolder(withData + u'/');
    EXPECT_EQ(picker.dirDirs->path(), withData);
    EXPECT_EQ(picker.txtPath->text(), withData);
    EXPECT_TRUE(picker.cmdOK->isEnabled());
}

TEST_F(FolderPickerTest, MissingStartFolderKeepsTheOpenersText)
{
    Opener opener(QStringLiteral("frmStExport"));
    frmPath picker(&opener);
    const QString missing = dir.path() + QStringLiteral("/nie_ma/");
    picker.setStartFolder(missing);
    EXPECT_EQ(picker.txtPath->text(), missing);
    EXPECT_EQ(picker.dirDirs->path(), QDir::cleanPath(QDir::currentPath()));
}

TEST_F(FolderPickerTest, OpeningAFolderInTheListSetsThePathBox)
{
    Opener opener(QStringLiteral("frmDatabasePath"));
    frmPath picker(&opener);
    picker.setStartFolder(withData);
    QListWidgetItem* archive = nullptr;
    // The entry is found by its trimmed text, so neither its position nor blanks around the name
    // matter.
    for (int i = 0; i < picker.dirDirs->count(); ++i)
        if (picker.dirDirs->item(i)->text().trimmed() == QStringLiteral("archiwum"))
            archive = picker.dirDirs->item(i);
    ASSERT_NE(archive, nullptr);
    emit picker.dirDirs->itemActivated(archive);
    EXPECT_EQ(picker.txtPath->text(), withData + QStringLiteral("/archiwum"));
    // archiwum holds no data.dat, so moving into it turns OK off again.
    EXPECT_FALSE(picker.cmdOK->isEnabled());
}

TEST_F(FolderPickerTest, LeavingThePathBoxMovesTheFolderList)
{
    Opener opener(QStringLiteral("frmStExport"));
    frmPath picker(&opener);
    picker.txtPath->setText(withoutData);
    picker.txtPath_LostFocus();
    EXPECT_EQ(picker.dirDirs->path(), withoutData);
    // A folder that does not exist leaves the list where the previous call put it.
    picker.txtPath->setText(dir.path() + QStringLiteral("/nie_ma"));
    picker.txtPath_LostFocus();
    EXPECT_EQ(picker.dirDirs->path(), withoutData);
}

TEST_F(FolderPickerTest, ShownModallyItHandsTheFolderToItsOpener)
{
    Opener opener(QStringLiteral("frmDatabasePath"));
    auto* timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QString caption;
    // showForm returns only after the dialog closes, so the click has to come from a timer that
    // fires inside the modal loop. It looks every 10 ms for an active frmPath and stops itself
    // before clicking; with no picker after 5 seconds it gives up.
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        auto* picker = qobject_cast<frmPath*>(QApplication::activeModalWidget());
        if (!picker && clock->elapsed() < 5000)
            return;
        timer->stop();
        timer->deleteLater();
        if (!picker)
            return;
        caption = picker->windowTitle();
        QTest::mouseClick(picker->cmdOK, Qt::LeftButton);
    });
    timer->start(10);
    // The start folder loses its separator in the box and gets it back on OK, so the opener
    // receives the same text that was passed in.
    frmPath::showForm(&opener, QStringLiteral("Wskaż katalog bazy dancy programu"), withData + u'/');
    EXPECT_EQ(caption, QStringLiteral("Wskaż katalog bazy dancy programu"));
    EXPECT_EQ(opener.txtPath->text(), withData + u'/');
}

}  // namespace
