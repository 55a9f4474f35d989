/*
 * Checks creating, listing and extracting archives through zipfile, on files in a temporary folder
 * that each test has to itself. Archives come from zipfile::create or, for forms that need other
 * means, from the raw helpers. The extraction tests look at the result code and also at what lies
 * in the output folder, because a refused archive has to leave that folder as it was. The tests
 * that run through a table of cases reuse one archive path and one output folder for all of them.
 */
#include "platform/zip/Zip.h"

#include "platform/zip/RawZip.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <optional>

namespace {

// googletest builds a new fixture for each test, so no files carry over from one test to the next;
// dir deletes its folder when it is destroyed.
class ZipTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }

    // Creates missing parent folders and replaces a file already there, which lets a test put an
    // old state back. Returns the full path, so the call can stand directly in a list of sources.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString p = path(name);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile
        // in a function returning QString.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return p;
    }

    // A file that cannot be opened also gives empty bytes, so only a comparison with non-empty
    // data proves that the file exists.
    static QByteArray contents(const QString& p)
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Creates the folder but does not clear it: mkpath leaves an existing folder and its files
    // alone. It is empty only if nothing was put there before.
    QString emptyFolder(const QString& name)
    {
        QDir().mkpath(path(name));
        return path(name);
    }

    // Hidden and system entries are included so that a leftover temporary file or a dangling link
    // would show up too. QDir sorts by name by default.
    static QStringList filesIn(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
    // The letter outside ASCII makes a round trip depend on creation and extraction turning the
    // password into the same bytes.
    const QString password = QStringLiteral("hasło-testowe");
};

TEST_F(ZipTest, EntriesKeepBareNamesCommentAndAesEncryption)
{
    const QByteArray data(200000, 'd');
    // The two sources lie in different folders, so the listing below shows that only the last part
    // of each path becomes the entry's name.
    const QString a = writeFile(QStringLiteral("sub/one/data.dat"), data);
    const QString b = writeFile(QStringLiteral("sub/two/docs.dat"), QByteArray("dokumenty"));
    const QString archive = path(QStringLiteral("kopia.zip"));
    const QString comment = QStringLiteral("Wintaro2002Backup;date:2026-12-24;OwnerName:Gmina Łódź;OwnerJstCode:1234567;otherInfo:");

    ASSERT_EQ(zipfile::create(archive, {a, b}, comment, password), zipfile::Ok);

    const zipfile::Listing listing = zipfile::list(archive);
    EXPECT_EQ(listing.result, zipfile::Ok);
    EXPECT_EQ(listing.comment, comment);
    // Stops the test here if the count is wrong, since the lines below index into the entries.
    ASSERT_EQ(listing.entries.size(), 2u);
    EXPECT_EQ(listing.entries[0].name, QStringLiteral("data.dat"));
    EXPECT_EQ(listing.entries[0].size, data.size());
    EXPECT_EQ(listing.entries[1].name, QStringLiteral("docs.dat"));
    EXPECT_TRUE(listing.entries[0].encrypted);
    EXPECT_TRUE(listing.entries[1].encrypted);
    // Asks libzip directly for the method, as the listing only tells whether an entry is
    // encrypted.
    EXPECT_EQ(encryptionOf(archive, "data.dat"), ZIP_EM_AES_256);
    EXPECT_EQ(encryptionOf(archive, "docs.dat"), ZIP_EM_AES_256);

    const QString out = emptyFolder(QStringLiteral("out"));
    ASSERT_EQ(zipfile::extractAll(archive, out, password), zipfile::Ok);
    EXPECT_EQ(filesIn(out), QStringList({QStringLiteral("data.dat"), QStringLiteral("docs.dat")}));
    EXPECT_EQ(contents(out + QStringLiteral("/data.dat")), data);
    EXPECT_EQ(contents(out + QStringLiteral("/docs.dat")), QByteArray("dokumenty"));
}

TEST_F(ZipTest, ExtractionNeedsThePassword)
{
    const QString a = writeFile(QStringLiteral("data.dat"), QByteArray("tajne dane"));
    const QString archive = path(QStringLiteral("kopia.zip"));
    ASSERT_EQ(zipfile::create(archive, {a}, QString(), password), zipfile::Ok);
    const QString out = emptyFolder(QStringLiteral("out"));

    EXPECT_EQ(zipfile::extractAll(archive, out), zipfile::PasswordNeeded);
    EXPECT_EQ(zipfile::extractAll(archive, out, QStringLiteral("inne")), zipfile::WrongPassword);
    // Covers both attempts above: neither the missing nor the wrong password may leave a file
    // behind.
    EXPECT_TRUE(filesIn(out).isEmpty());
}

TEST_F(ZipTest, TraditionalEncryptionOfOlderArchivesIsRead)
{
    const QString archive = path(QStringLiteral("stara.zip"));
    ASSERT_TRUE(writeRawZip(archive, {{"data.dat", QByteArray(5000, 'x')}, {"docs.dat", "d"}}, "komentarz", "Perlu3526"));
    ASSERT_EQ(encryptionOf(archive, "data.dat"), ZIP_EM_TRAD_PKWARE);
    const QString out = emptyFolder(QStringLiteral("out"));

    // Not compared with WrongPassword: traditional encryption checks a password against very few
    // bits, so a wrong one sometimes passes and the failure shows only in the decrypted data. Even
    // then no file may remain.
    EXPECT_NE(zipfile::extractAll(archive, out, QStringLiteral("zle haslo")), zipfile::Ok);
    EXPECT_TRUE(filesIn(out).isEmpty());
    ASSERT_EQ(zipfile::extractAll(archive, out, QStringLiteral("Perlu3526")), zipfile::Ok);
    EXPECT_EQ(contents(out + QStringLiteral("/data.dat")), QByteArray(5000, 'x'));
    EXPECT_EQ(zipfile::list(archive).comment, QStringLiteral("komentarz"));
}

TEST_F(ZipTest, CommentInCodePage1250IsDecoded)
{
    const QString archive = path(QStringLiteral("stara.zip"));
    // "OwnerName:Gmina Żółć" as a system of code page 1250 writes it. libzip writes only
    // UTF-8 comments, so the last four letters are put in afterwards: the comment is the
    // archive's final bytes.
    ASSERT_TRUE(writeRawZip(archive, {{"data.dat", "x"}}, QByteArray("OwnerName:Gmina ZZZZ")));
    QByteArray bytes = contents(archive);
    ASSERT_TRUE(bytes.endsWith("ZZZZ"));
    // Four bytes replace four bytes, so the comment's length field still holds. The new bytes are
    // not valid UTF-8, as AF cannot begin a character, which is what lets the two encodings be
    // told apart.
    bytes.replace(bytes.size() - 4, 4, QByteArray("\xAF\xF3\xB3\xE6"));
    writeFile(QStringLiteral("stara.zip"), bytes);
    EXPECT_EQ(zipfile::list(archive).comment, QStringLiteral("OwnerName:Gmina Żółć"));
}

TEST_F(ZipTest, UnsafeEntriesRefuseTheWholeArchive)
{
    // The entry's symlink flag defaults to false, so only the link case sets it.
    struct Case {
        const char* why;
        RawEntry entry;
    };
    const std::vector<Case> cases = {
        {"parent folder", {"../evil.dat", "x"}},
        {"deeper parent", {"a/../../evil.dat", "x"}},
        {"absolute path", {"/tmp/evil.dat", "x"}},
        {"backslash path", {"..\\evil.dat", "x"}},
        {"drive", {"C:evil.dat", "x"}},
        {"folder part", {"sub/data.dat", "x"}},
        {"dot dot", {"..", "x"}},
        {"link", {"data.dat", "/etc/passwd", true}},
        {"folder entry", {"restore/", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const QString archive = path(QStringLiteral("zla.zip"));
        // The good entry comes first: an extraction that checked names one by one while writing
        // would already have left docs.dat behind.
        ASSERT_TRUE(writeRawZip(archive, {{"docs.dat", "dobre"}, c.entry}));
        // One level deeper than usual, so that ../evil.dat, and a/../../evil.dat likewise, would
        // land in out, still inside the temporary folder, where the last check of the loop would
        // find it.
        const QString out = emptyFolder(QStringLiteral("out/inner"));

        EXPECT_EQ(zipfile::extractAll(archive, out), zipfile::UnsafeEntry);
        EXPECT_TRUE(filesIn(out).isEmpty());
        EXPECT_EQ(filesIn(path(QStringLiteral("out"))), QStringList({QStringLiteral("inner")}));
    }
}

TEST_F(ZipTest, SafeNames)
{
    for (const char* good : {"data.dat", "docs.dat", "262412wt.zip", "a b.txt", ".hidden"})
        EXPECT_TRUE(zipfile::isSafeName(QString::fromUtf8(good))) << good;
    // Backslash and colon are refused on every platform, also where a file name may contain them.
    // The last name holds a tab, a control character.
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "/abs", "C:x", "x\ty"})
        EXPECT_FALSE(zipfile::isSafeName(QString::fromUtf8(bad))) << bad;
}

TEST_F(ZipTest, FilesThatAreNoArchive)
{
    EXPECT_EQ(zipfile::list(path(QStringLiteral("brak.zip"))).result, zipfile::CannotOpen);
    // 300 bytes are more than the 22 of the smallest zip, so the file is refused for its content
    // and not for being too short.
    const QString text = writeFile(QStringLiteral("tekst.zip"), QByteArray(300, 't'));
    const zipfile::Listing listing = zipfile::list(text);
    EXPECT_EQ(listing.result, zipfile::NotAnArchive);
    EXPECT_TRUE(listing.comment.isEmpty());
    EXPECT_EQ(zipfile::extractAll(text, emptyFolder(QStringLiteral("out"))), zipfile::NotAnArchive);
}

TEST_F(ZipTest, CreateFailsCleanly)
{
    const QString a = writeFile(QStringLiteral("data.dat"), QByteArray("x"));
    const QString b = writeFile(QStringLiteral("inny/data.dat"), QByteArray("y"));
    EXPECT_EQ(zipfile::create(path(QStringLiteral("brak/folderu/k.zip")), {a}, QString(), password), zipfile::CannotWrite);
    // Both sources would become the entry data.dat, as folders are not kept, so the pair is
    // refused.
    EXPECT_EQ(zipfile::create(path(QStringLiteral("k.zip")), {a, b}, QString()), zipfile::BadArgument);
    EXPECT_EQ(zipfile::create(path(QStringLiteral("k.zip")), {path(QStringLiteral("brak.dat"))}, QString()), zipfile::BadArgument);
    // The two refused calls above share this path, and neither may leave a file there.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("k.zip"))));
}

TEST_F(ZipTest, AnArchiveOfTheSameNameIsReplaced)
{
    const QString archive = path(QStringLiteral("k.zip"));
    ASSERT_EQ(zipfile::create(archive, {writeFile(QStringLiteral("a/data.dat"), "stare")}, QStringLiteral("1"), password), zipfile::Ok);
    ASSERT_EQ(zipfile::create(archive, {writeFile(QStringLiteral("b/data.dat"), "nowe")}, QStringLiteral("2"), password), zipfile::Ok);
    const QString out = emptyFolder(QStringLiteral("out"));
    ASSERT_EQ(zipfile::extractAll(archive, out, password), zipfile::Ok);
    EXPECT_EQ(contents(out + QStringLiteral("/data.dat")), QByteArray("nowe"));
    EXPECT_EQ(zipfile::list(archive).comment, QStringLiteral("2"));
    // A single entry shows that the second archive took the first one's place and was not merged
    // into it.
    EXPECT_EQ(zipfile::list(archive).entries.size(), 1u);
}

}  // namespace

namespace {

// Archives that would fill the disk or leave half an extraction behind: each is refused,
// the folder keeps exactly what it had.
TEST_F(ZipTest, HostileArchivesWriteNothing)
{
    const QByteArray big(4 << 20, '\0');  // deflates to a few kilobytes
    // The longest name a zip's 16-bit length field can hold, far beyond the 255 bytes or
    // characters that common file systems allow.
    const QByteArray longName(65535, 'n');
    struct Case {
        const char* why;
        // Called when the case's turn comes, since the cases share one path. The lambdas hold big
        // and longName by reference, so both must be declared before the table and outlive it.
        std::function<bool(const QString&)> make;
        QStringList names;  // empty: every entry
        // Passed to extract only. A case with no names goes through extractAll, which is given no
        // figure, so setting one there has no effect.
        std::optional<qint64> freeSpace;
        int result;
    };
    // The second case is one byte short: two entries of 4194304 bytes need 8388608, and 8388607
    // are offered. The lying entries declare 100 bytes and hold 4194304 or 7. A requested name
    // that is absent counts as Damaged, while the overlong name gives CannotWrite although the two
    // entries before it could be written.
    const std::vector<Case> cases = {
        {"entry larger than the free space",
         [&](const QString& p) { return writeRawZip(p, {{"data.dat", big}, {"docs.dat", "d"}}); },
         {"data.dat", "docs.dat"}, qint64(1 << 20), zipfile::NoSpace},
        {"both together larger than the free space",
         [&](const QString& p) { return writeRawZip(p, {{"data.dat", big}, {"docs.dat", big}}); },
         {"data.dat", "docs.dat"}, qint64(big.size()) * 2 - 1, zipfile::NoSpace},
        {"entry writing more than it declares",
         [&](const QString& p) { return writeLyingZip(p, {{"data.dat", big}}, "data.dat", 100); }, {"data.dat"}, std::nullopt,
         zipfile::Damaged},
        {"entry writing less than it declares",
         [&](const QString& p) { return writeLyingZip(p, {{"data.dat", "krótko"}}, "data.dat", 100); }, {"data.dat"}, std::nullopt,
         zipfile::Damaged},
        {"three records on one entry's data",
         [&](const QString& p) { return writeSharedDataZip(p, {"data.dat", "docs.dat", "dane.dat"}, big); },
         {"data.dat", "docs.dat"}, std::nullopt, zipfile::Damaged},
        {"overlapping entries, all of them",
         [&](const QString& p) { return writeSharedDataZip(p, {"data.dat", "docs.dat"}, big); }, {}, std::nullopt,
         zipfile::Damaged},
        {"a name asked for that is not there",
         [&](const QString& p) { return writeRawZip(p, {{"data.dat", "d"}}); }, {"data.dat", "docs.dat"}, std::nullopt,
         zipfile::Damaged},
        {"a name the folder cannot hold, all entries",
         [&](const QString& p) { return writeRawZip(p, {{"data.dat", "d"}, {"docs.dat", "d"}, {longName, "x"}}); }, {},
         std::nullopt, zipfile::CannotWrite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const QString archive = path(QStringLiteral("wrogie.zip"));
        ASSERT_TRUE(c.make(archive));
        const QString out = emptyFolder(QStringLiteral("out"));
        // Put back before each case. Every archive in the table holds a data.dat, so the old text
        // surviving shows that nothing was overwritten, not even for a moment's failure later in
        // the run.
        writeFile(QStringLiteral("out/data.dat"), "stare dane");

        const int result = c.names.isEmpty() ? zipfile::extractAll(archive, out)
                                             : zipfile::extract(archive, out, c.names, {}, c.freeSpace);

        EXPECT_EQ(result, c.result);
        EXPECT_EQ(filesIn(out), QStringList({QStringLiteral("data.dat")}));
        EXPECT_EQ(contents(path(QStringLiteral("out/data.dat"))), QByteArray("stare dane"));
    }
}

TEST_F(ZipTest, OnlyTheNamedEntriesAreExtracted)
{
    const QString archive = path(QStringLiteral("kopia.zip"));
    // The last entry's name makes an extraction of everything fail with CannotWrite; it must not
    // matter when only other entries are asked for.
    ASSERT_TRUE(writeRawZip(archive, {{"data.dat", "dane"}, {"docs.dat", "dokumenty"}, {"inne.exe", "program"},
                                      {QByteArray(65535, 'n'), "x"}}));
    const QString out = emptyFolder(QStringLiteral("out"));
    // This old file has to give way to the archive's data.dat: on success, unlike after a refusal,
    // existing files are replaced.
    writeFile(QStringLiteral("out/data.dat"), "stare dane");

    // Exactly the space the two need is enough.
    EXPECT_EQ(zipfile::extract(archive, out, {"data.dat", "docs.dat"}, {}, qint64(4 + 9)), zipfile::Ok);

    QStringList files = filesIn(out);
    files.sort();
    EXPECT_EQ(files, QStringList({QStringLiteral("data.dat"), QStringLiteral("docs.dat")}));
    EXPECT_EQ(contents(path(QStringLiteral("out/data.dat"))), QByteArray("dane"));
    EXPECT_EQ(contents(path(QStringLiteral("out/docs.dat"))), QByteArray("dokumenty"));
}

}  // namespace
