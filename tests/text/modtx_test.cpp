/*
 * Checks two modTX helpers that need no editor: the GUID string and the folder question, the
 * latter answered by a scripted service.
 */
#include "text/modTX.h"

#include "platform/ui/Ui.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

TEST(NewGuidString, ThirtyTwoUpperCaseHexDigitsEachTimeNew)
{
    const QString a = modTX::newGuidString();
    const QString b = modTX::newGuidString();
    // Anchored at both ends, so hyphens, braces or lower-case letters fail.
    const QRegularExpression hex(QStringLiteral("^[0-9A-F]{32}$"));
    EXPECT_TRUE(hex.match(a).hasMatch()) << a.toStdString();
    EXPECT_TRUE(hex.match(b).hasMatch()) << b.toStdString();
    EXPECT_NE(a, b);
    // The version digit of a random GUID sits in the third field.
    EXPECT_EQ(a[12], u'4');
}

TEST(BrowseForFolder, AsksForAFolderAndGivesEmptyOnCancel)
{
    ui::ScriptedService s;
    ui::ScopedService scope(s);
    s.files = {QStringLiteral("/home/gmina/rio")};
    const QString title = QStringLiteral("Wskaż lokalizację, gdzie ma zostać zapisany plik");
    EXPECT_EQ(modTX::browseForFolder(nullptr, title), QStringLiteral("/home/gmina/rio"));
    // The only queued answer is used up by the first call, and the service then acts as if the
    // user had cancelled.
    EXPECT_EQ(modTX::browseForFolder(nullptr, title), QString());
    ASSERT_EQ(s.fileDialogs.size(), 2u);
    EXPECT_EQ(s.fileDialogs[0].kind, ui::FileDialog::Kind::Folder);
    EXPECT_EQ(s.fileDialogs[0].caption, title);
}

}  // namespace
