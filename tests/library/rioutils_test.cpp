/*
 * Compares the lines of the HTML log and the password built from a file name with exact expected
 * text. The log tests fix the clock, write below the user folder of the test environment and read
 * the whole file back as code page 1250. The password tests use the built-in prefix, factor and
 * offset first, then put other values in the registry and expect the next call to use them.
 */
#include "library/RioUtils.h"

#include "library/AppState.h"
#include "platform/clock/Clock.h"
#include "platform/registry/RegistryHelper.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QStringDecoder>
#include <gtest/gtest.h>

using namespace modLibrary;

namespace {

class HtmlLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.userFolder = env.dataFolder() + QStringLiteral("/user");
        // Fixes the time so that whole lines can be compared; the single-digit month, day, hour
        // part and second also show that the stamp is padded with zeros.
        Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    }
    QByteArray log() const
    {
        QFile f(app.userFolder + QStringLiteral("/riosvr.html"));
        // A file that is missing or cannot be opened reads as empty, so the failure shows in the
        // comparison of the text.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TestEnv env;
    AppState app;
};

TEST_F(HtmlLog, WritesTheLineFormAndAppends)
{
    writeHtmlLog(app, QStringLiteral("Wysłano"), QStringLiteral("riosvr"), QStringLiteral("green"), true, true);
    // An empty colour gives a line without the inner font tag, and the two false flags leave out
    // bold and italics. The line goes below the first one instead of replacing it.
    writeHtmlLog(app, QStringLiteral("Wysłano"), QStringLiteral("riosvr"), QString(), false, false);

    const QString text = QStringDecoder("windows-1250")(log());
    EXPECT_EQ(text,
              QStringLiteral("<font face='Verdana' size='1'>2024-03-05 14:07:09 <font color=green><b><i>Wysłano"
                             "</i></b></font></font><br>\r\n"
                             "<font face='Verdana' size='1'>2024-03-05 14:07:09 Wysłano</font><br>\r\n"));
    EXPECT_TRUE(log().contains("Wys\xB3" "ano"));  // ł in code page 1250
}

TEST_F(HtmlLog, TextFromOutsideCannotBecomeMarkup)
{
    // The euro sign exists in code page 1250 and is written as it is; 日 does not and becomes its
    // number, &#26085;. A colour that is more than a plain word is dropped together with its font
    // tag.
    writeHtmlLog(app, QStringLiteral("failed to send data to Rio server: <script>x</script> & \"€ 日\""),
                 QStringLiteral("riosvr"), QStringLiteral("red onmouseover=alert(1)"), false, false);
    const QString text = QStringDecoder("windows-1250")(log());
    EXPECT_EQ(text, QStringLiteral("<font face='Verdana' size='1'>2024-03-05 14:07:09 failed to send data to Rio "
                                   "server: &lt;script&gt;x&lt;/script&gt; &amp; &quot;€ &#26085;&quot;"
                                   "</font><br>\r\n"));
}

TEST_F(HtmlLog, ALogNameIsNoPath)
{
    EXPECT_THROW(writeHtmlLog(app, QStringLiteral("x"), QStringLiteral("../riosvr"), QString(), false, false),
                 std::invalid_argument);
}

TEST(GetPass, SameNameSamePassword)
{
    TestEnv env;
    // Neither the extension nor the case of the letters counts, while a change of the fourth
    // character gives another password.
    const QString a = getPass(QStringLiteral("ab12cd34.zip"));
    EXPECT_EQ(getPass(QStringLiteral("ab12cd34.zip")), a);
    EXPECT_EQ(getPass(QStringLiteral("ab12cd34")), a);
    EXPECT_EQ(getPass(QStringLiteral("AB12CD34.ZIP")), a);
    EXPECT_NE(getPass(QStringLiteral("ab13cd34.zip")), a);
}

TEST(GetPass, BuiltFromTheSecondToSeventhLetters)
{
    TestEnv env;
    // B C D E F G: 66 + 67 * 68 + 69 + 70 + 71 = 4832; 4832 * 7 - 13 = 33811.
    EXPECT_EQ(getPass(QStringLiteral("abcdefgh.zip")), QStringLiteral("Wtr33811"));
    // "AB" padded with X to seven: 66 + 88 * 88 + 3 * 88 = 8074; 8074 * 7 - 13 = 56505.
    EXPECT_EQ(getPass(QStringLiteral("ab")), QStringLiteral("Wtr56505"));
    // Six letters are padded with one X, so both names give the same seven letters.
    EXPECT_EQ(getPass(QStringLiteral("abcdef")), getPass(QStringLiteral("abcdefX")));

    RegistryHelper reg;
    reg.write(rioPass::PrefixValue, QStringLiteral("Abc"));
    reg.write(rioPass::FactorValue, QStringLiteral("3"));
    reg.write(rioPass::OffsetValue, QStringLiteral("-1"));
    // The offset is subtracted, so -1 adds one: 4832 * 3 + 1 = 14497.
    EXPECT_EQ(getPass(QStringLiteral("abcdefgh.zip")), QStringLiteral("Abc14497"));
}

}  // namespace
