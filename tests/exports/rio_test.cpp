/*
 * Checks the export of one resolution at two levels. RioPackageTest calls the rio functions
 * directly and compares the data file, the archive name and its counter, the archive and the mail
 * texts with exact expected values. SendToRioTest puts the same resolution into a one-row list,
 * stores settings in the registry, opens the window and presses OK, then looks at the target
 * folder or the SMTP relay, the log, the last message and the counter. Settings have to be written
 * before the window opens, because loading reads them.
 */
#include "exports/RioPackage.h"
#include "exports/frmSendToRio.h"
#include "library/RioUtils.h"
#include "platform/clock/Clock.h"
#include "platform/mail/Mail.h"
#include "platform/registry/RegistryHelper.h"
#include "platform/zip/Zip.h"
#include "resolutions/BillList.h"
#include "shell/BudgetsFixture.h"
#include "support/SmtpRelay.h"
#include "support/TestRows.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStringDecoder>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

class RioPackageTest : public BudgetsFixture {
protected:
    void SetUp() override
    {
        BudgetsFixture::SetUp();
        // The date appears in the data file, the archive comment and the mail bodies, so exact
        // comparisons need a pinned clock.
        Clock::setFixed(QDateTime(QDate(2005, 4, 2), QTime(10, 0)));
        app.tableFunctions = QStringLiteral("Functions");
        app.tableSubFunctions = QStringLiteral("subFunctions");
        app.tableParagraphs = QStringLiteral("paragraphs");
        // Emptying the classification leaves just the positions that a test adds itself, so
        // symbols such as 75023 cannot exist twice.
        for (const char* t : {"Functions", "subFunctions", "paragraphs", "paragraphsPrzych"})
            data().execute(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
        app.ownerData.name = QStringLiteral("Gmina Łąck");
        app.ownerData.jstCode = QStringLiteral("1412042");
        app.ownerData.voivodeship = QStringLiteral("6");
        app.currentBudgetYear = 2005;
        budget = addBudget(QStringLiteral("Budżet 2005"), 2005);
        app.currentBudgetId = budget;
        bill = addResolution(budget, QStringLiteral("XV/120/2005"), QDate(2005, 3, 15));
        fun = insert("insert into Functions (fun_symbol, fun_desc, fun_disabled) values ('750', 'Administracja', 0)");
        // The counter row that the schema upgrade adds.
        if (count(data(), QStringLiteral("select count(*) from properties where prop_name='numberOfRioExports'")) == 0)
            insert("insert into properties (prop_name, prop_value) values ('numberOfRioExports', '0')");
    }
    void TearDown() override
    {
        // The pinned time is static state that would otherwise carry over into tests of other
        // fixtures in the same process.
        Clock::reset();
        BudgetsFixture::TearDown();
    }

    // Returns the id of the new row, so the statement has to be an insert for the result to mean
    // anything.
    std::int32_t insert(const char* sql, const db::Params& p = {})
    {
        data().execute(QString::fromUtf8(sql), p);
        return std::int32_t(data().lastInsertId());
    }
    std::int32_t sub(const QString& symbol)
    {
        return insert("insert into subFunctions (sub_function, sub_symbol, sub_desc, sub_disabled) values (?, ?, 'r', 0)",
                      {fun, symbol});
    }
    // The outlay flag is written as -1 or 0, and the same symbol can be added once for each side.
    std::int32_t par(const QString& symbol, bool outlays)
    {
        return insert("insert into paragraphs (par_symbol, par_desc, par_disabled, Par_gm, Par_pow, Par_woj, par_outlays) "
                      "values (?, 'p', 0, -1, -1, -1, ?)",
                      {symbol, outlays ? -1 : 0});
    }
    std::int32_t parp(const QString& symbol, bool outlay)
    {
        return insert("insert into paragraphsPrzych (parp_symbol, parp_desc, parp_outlay) values (?, 'x', ?)",
                      {symbol, outlay ? -1 : 0});
    }
    void przych(std::int32_t parpId, Currency value)
    {
        insert("insert into przychItems (pitm_bill, pitm_par, pitm_value) values (?, ?, ?)", {bill, parpId, value});
    }
    // The value is stored as text, which lets a test put something that is not a number there.
    void setCounter(const QString& v)
    {
        data().execute(QStringLiteral("update properties set prop_value=? where prop_name='numberOfRioExports'"), {v});
    }
    QString counter()
    {
        return data().scalar(QStringLiteral("select prop_value from properties where prop_name='numberOfRioExports'")).toString();
    }
    // The fields match the resolution added in SetUp. The remarks are always "pilne"; only the
    // address varies, and it is empty by default.
    rio::PackageInput input(const QString& address = {})
    {
        return {bill, QStringLiteral("XV/120/2005"), JetDate::fromDate(QDate(2005, 3, 15)), QStringLiteral("Radę"),
                QStringLiteral("pilne"), address};
    }
    // The text must be a valid amount with a decimal point, since the parse result is dereferenced
    // at once.
    static Currency amount(const char* text) { return *Currency::parse(QString::fromLatin1(text)); }

    std::int32_t budget = 0, bill = 0, fun = 0;
};

TEST_F(RioPackageTest, TheDataFileHoldsEveryRowInItsPlaceAndOrder)
{
    const auto r75011 = sub(QStringLiteral("75011")), r75023 = sub(QStringLiteral("75023"));
    const auto w430 = par(QStringLiteral("430"), true), w421 = par(QStringLiteral("421"), true);
    const auto d097 = par(QStringLiteral("097"), false);
    // Entries go in against the symbol order, 75023 before 75011 and 430 before 421, so the
    // expected file proves sorting. The element name is the symbol followed by the suffix: 430
    // with 0 becomes P4300. Amounts get a decimal comma, 200.5 becoming 200,5, and the zero third
    // amount gets no element.
    insertEntry(data(), bill, r75023, w430, 0, true, amount("1000"), amount("200.5"));
    // With all three amounts zero the entry is still written, as an empty plan element, rather
    // than left out.
    insertEntry(data(), bill, r75011, w421, 0, true, amount("0"), amount("0"), amount("0"));  // an empty plan
    // The suffix 1 turns 421 into P4211, which sorts before P4300 although it was inserted later.
    insertEntry(data(), bill, r75023, w421, 1, true, amount("-12.25"));
    // The last outlay rozdział is also the first income rozdział: once under each.
    insertEntry(data(), bill, r75023, d097, 0, false, {}, {}, amount("3.0001"));
    // These items carry no suffix, so the names are P952 and P992, and a nonzero amount sits in a
    // Value element. The zero one gives an empty plan. The outlay item lands in Rozchody, which
    // comes before Przychody although it was added second.
    przych(parp(QStringLiteral("952"), false), amount("500"));
    przych(parp(QStringLiteral("992"), true), amount("0"));

    const QByteArray xml = rio::daneXml(app, input(QStringLiteral("a@b.pl")), QStringLiteral("0123456789ABCDEF0123456789ABCDEF"),
                                        QDate(2005, 4, 2));
    EXPECT_EQ(QString::fromUtf8(xml).toStdString(),
              QStringLiteral("<Jednostka><nazwa>Gmina Łąck</nazwa><Version>1</Version><Created>2005-04-02</Created>"
                             "<kod>1412042</kod><mail>a@b.pl</mail><uwagi>pilne</uwagi><Uchwała><Numer>XV/120/2005</Numer>"
                             "<Data>2005-03-15</Data><Rok>2005</Rok><GUID>0123456789ABCDEF0123456789ABCDEF</GUID>"
                             "<Podjęta_przez>Radę</Podjęta_przez>"
                             "<Wydatki><R75011><P4210><plan/></P4210></R75011>"
                             "<R75023><P4211><plan><Własne>-12,25</Własne></plan></P4211>"
                             "<P4300><plan><Własne>1000</Własne><Zlecone>200,5</Zlecone></plan></P4300></R75023></Wydatki>"
                             "<Dochody><R75023><P0970><plan><Porozumienia>3,0001</Porozumienia></plan></P0970></R75023></Dochody>"
                             "<Rozchody><P992><plan/></P992></Rozchody>"
                             "<Przychody><P952><plan><Value>500</Value></plan></P952></Przychody>"
                             "</Uchwała></Jednostka>")
                  .toStdString());
    // The file starts straight with its root element, without an XML declaration.
    EXPECT_FALSE(xml.startsWith("<?xml"));
}

TEST_F(RioPackageTest, OutlaysOnlyAndIncomesOnly)
{
    const auto r = sub(QStringLiteral("75023"));
    insertEntry(data(), bill, r, par(QStringLiteral("430"), true), 0, true, amount("1"));
    QString xml = QString::fromUtf8(rio::daneXml(app, input(), QStringLiteral("G"), QDate(2005, 4, 2)));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Wydatki><R75023>")));
    // The sections are not treated alike when empty: Dochody disappears altogether without income
    // entries, while Wydatki stays as an empty element without outlay entries, as the second half
    // shows. Rozchody likewise stays empty, and here it is the last element of the resolution.
    EXPECT_FALSE(xml.contains(QStringLiteral("Dochody")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Rozchody/></Uchwała>")));

    // Only the entries are removed, so the same resolution and the same rozdział now serve the
    // income side.
    data().execute(QStringLiteral("delete from billEntries"));
    insertEntry(data(), bill, r, par(QStringLiteral("097"), false), 0, false, amount("1"));
    xml = QString::fromUtf8(rio::daneXml(app, input(), QStringLiteral("G"), QDate(2005, 4, 2)));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Wydatki/><Dochody><R75023>")));
}

TEST_F(RioPackageTest, TheCounterAdvancesBeforeTheNameAndWrapsAfter99)
{
    const struct {
        const char* stored;
        const char* name;
        const char* after;
    } cases[] = {{"0", "B6120401.zip", "1"}, {"5", "B6120406.zip", "6"}, {"98", "B6120499.zip", "99"},
                 {"99", "B6120400.zip", "0"}, {"150", "B6120400.zip", "0"}};
    // The stored value is raised by one, and that new value forms the last two digits of the name:
    // 5 becomes 6 and gives 06. Anything past 99 restarts at 0, so 99 and also 150 give 00 and
    // store "0". The copy in app must follow the stored row.
    for (const auto& c : cases) {
        setCounter(QString::fromLatin1(c.stored));
        EXPECT_EQ(rio::getFileName(app), QString::fromLatin1(c.name)) << c.stored;
        EXPECT_EQ(counter(), QString::fromLatin1(c.after));
        EXPECT_EQ(app.rioExportCount, QString::fromLatin1(c.after).toInt());
    }
    // A counter that is not a number raises an exception. The row must stay as it was and no
    // transaction may remain open, or later statements would run inside it.
    setCounter(QStringLiteral("abc"));
    EXPECT_THROW(rio::getFileName(app), std::exception);
    EXPECT_EQ(counter(), QStringLiteral("abc"));
    EXPECT_FALSE(data().inTransaction());
}

TEST_F(RioPackageTest, TheArchiveHoldsTheDataFileUnderItsPasswordWithItsComment)
{
    const auto r = sub(QStringLiteral("75023"));
    insertEntry(data(), bill, r, par(QStringLiteral("430"), true), 0, true, amount("1000"));
    setCounter(QStringLiteral("3"));
    const QString archive = rio::createXML(app, input(QStringLiteral("a@b.pl")), QStringLiteral("GUID1"));
    // The stored 3 becomes 4 before the name is built, hence 04 at its end.
    EXPECT_EQ(archive, QDir(app.userFolder).filePath(QStringLiteral("B6120404.zip")));
    const zipfile::Listing l = zipfile::list(archive);
    ASSERT_EQ(l.result, zipfile::Ok);
    ASSERT_EQ(l.entries.size(), 1u);
    EXPECT_EQ(l.entries.front().name, QStringLiteral("dane.xml"));
    EXPECT_TRUE(l.entries.front().encrypted);
    // The ID is matched as 32 hexadecimal digits and not as the "GUID1" passed in, so the comment
    // carries a different identifier from the argument. The anchors make the pattern cover the
    // whole comment.
    const QRegularExpression comment(QStringLiteral(
        "^JST:1412042, NUMER:XV/120/2005, DATA:2005-03-15, Stworzono dnia:2005-04-02, TYP:Radę, ID:[0-9A-F]{32}, "
        "returnAddress:a@b\\.pl$"));
    EXPECT_TRUE(comment.match(l.comment).hasMatch()) << l.comment.toStdString();

    // Another program opens it with the password.
    QTemporaryDir out;
    // The password comes from the archive's file name, so getPass() must receive exactly the name
    // the archive has. 7z expects the values of -p and -o joined to the switch, and -y keeps it
    // from waiting for an answer. If 7z cannot be started, the return code is not 0 and the test
    // stops.
    const int rc = QProcess::execute(QStringLiteral("7z"), {QStringLiteral("x"), QStringLiteral("-y"),
                                                           QStringLiteral("-p") + modLibrary::getPass(QStringLiteral("B6120404.zip")),
                                                           QStringLiteral("-o") + out.path(), archive});
    ASSERT_EQ(rc, 0);
    QFile extracted(out.filePath(QStringLiteral("dane.xml")));
    ASSERT_TRUE(extracted.open(QIODevice::ReadOnly));
    // Packing leaves the plain data file in the user folder, where it serves as the reference for
    // the extracted copy.
    QFile kept(QDir(app.userFolder).filePath(QStringLiteral("dane.xml")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(extracted.readAll(), kept.readAll());
}

TEST_F(RioPackageTest, TheBodiesAsTheChamberReadsThem)
{
    const rio::PackageInput in = input(QStringLiteral("a@b.pl"));
    EXPECT_EQ(rio::plainBody(app, in, QDate(2005, 4, 2)),
              QStringLiteral("Dane przesłane z programu Wintaro 4.0\r\nJednostka:Gmina Łąck\r\nJST:1412042\r\n"
                             "Numer uchwały:XV/120/2005\r\nData uchwały:2005-03-15\r\nData wysłania:2005-04-02\r\n"
                             "Potwierdzenie wysłano na adres: a@b.pl\r\nUwagi:pilne"));
    // The HTML text carries the marker and the GUID as two leading comments, which a mail reader
    // does not display; the plain text has neither.
    EXPECT_EQ(rio::htmlBody(app, in, QDate(2005, 4, 2), QStringLiteral("M"), QStringLiteral("G")),
              QStringLiteral("<!--M--><!--GUID=G-->Dane przesłane z programu Wintaro 4.0<br>Jednostka: <b> Gmina Łąck</b><br>"
                             "JST: <b>1412042</b><br>Numer uchwały: <b>XV/120/2005</b><br>Data uchwały: <b>2005-03-15</b><br>"
                             "Data wysłania: <b>2005-04-02</b><br>Potwierdzenie wysłano na adres: <b><A href='mailto:a@b.pl'>"
                             "a@b.pl</A></b><br>Uwagi: <b>pilne</b>"));
    // Remarks are free text from the user, so markup characters in them must come out as entities
    // and not become part of the page.
    rio::PackageInput hostile = in;
    hostile.remarks = QStringLiteral("<script>x</script>");
    EXPECT_TRUE(rio::htmlBody(app, hostile, QDate(2005, 4, 2), QStringLiteral("M"), QStringLiteral("G"))
                    .endsWith(QStringLiteral("Uwagi: <b>&lt;script&gt;x&lt;/script&gt;</b>")));
    EXPECT_EQ(rio::subject(app, QStringLiteral("XV/120/2005")), QStringLiteral("Wintaro, jst:1412042, uchwala: XV/120/2005"));
}

TEST(RioRules, JstCodeIsSevenDigits)
{
    EXPECT_TRUE(rio::isValidJstCode(QStringLiteral("1412042")));
    // Length alone is not enough: "14120A2" and "1412 42" have seven characters as well. The last
    // sample consists of seven Arabic-Indic digits, which Unicode classes as digits but this rule
    // rejects.
    for (const char* bad : {"141204", "14120421", "14120A2", "1412 42", "", "١٤١٢٠٤٢"})
        EXPECT_FALSE(rio::isValidJstCode(QString::fromUtf8(bad))) << bad;
}

// The window over a resolution list of one row, as the list shows it.
class SendToRioTest : public RioPackageTest {
protected:
    void SetUp() override
    {
        // The base SetUp comes first because the entry and the list row below need its resolution
        // id.
        RioPackageTest::SetUp();
        const auto r = sub(QStringLiteral("75023"));
        insertEntry(data(), bill, r, par(QStringLiteral("430"), true), 0, true, amount("1000"));
        list.setColumnCount(BillList::ColumnCount);
        auto* row = new QTreeWidgetItem(&list);
        // The row holds the resolution's key and its visible texts, and it is selected, because
        // the window receives nothing but the list and has to find its resolution there.
        row->setData(0, Qt::UserRole, BillList::keyFor(bill));
        row->setText(BillList::ColNumber, QStringLiteral("XV/120/2005"));
        row->setText(BillList::ColDate, QStringLiteral("2005-03-15"));
        row->setText(BillList::ColType, QStringLiteral("Radę"));
        row->setSelected(true);
        // With 7 stored, the first export of a test is number 8, which is why B6120408.zip is the
        // name expected throughout.
        setCounter(QStringLiteral("7"));
    }

    // Form_Load() is called by hand before showing. It reads the registry, so settings written
    // afterwards do not reach this window.
    std::unique_ptr<frmSendToRio> open()
    {
        auto w = std::make_unique<frmSendToRio>(app, &list);
        w->Form_Load();
        w->show();
        return w;
    }
    QString log()
    {
        QFile f(QDir(app.userFolder).filePath(QStringLiteral("riosvr.html")));
        // The log is written in Windows-1250, and Polish letters in the searched phrases match
        // only after decoding. A log that does not exist reads as an empty string.
        QStringDecoder cp1250("windows-1250");
        return f.open(QIODevice::ReadOnly) ? QString(cp1250.decode(f.readAll())) : QString();
    }
    // Looks for the working copy in the user folder under the name of export 8, so it answers for
    // the first export of a test only.
    bool archiveLeft() { return QFile::exists(QDir(app.userFolder).filePath(QStringLiteral("B6120408.zip"))); }

    RegistryHelper reg;
    QTreeWidget list;
    // Members are constructed in the order of declaration and destroyed in reverse, so messages
    // must stay above scoped, which holds on to it.
    ui::ScriptedService messages;
    ui::ScopedService scoped{messages};
};

TEST_F(SendToRioTest, TheOptionFollowsTheLastUse)
{
    auto w = open();
    // With nothing stored, the window starts on mailing: the address can be edited and the path
    // cannot.
    EXPECT_TRUE(w->opt[0]->isChecked());
    EXPECT_EQ(w->cmdOK->text(), QStringLiteral("&Wyślij"));
    EXPECT_TRUE(w->txtMailAddress->isEnabled());
    EXPECT_FALSE(w->txtPath->isEnabled());
    reg.write(QStringLiteral("RioOpt"), QStringLiteral("1"));
    reg.write(QStringLiteral("mailAddress"), QStringLiteral("x@y.pl"));
    // A second window is opened because the stored choice is read on loading. The remembered
    // address is filled in even though its field is disabled for saving to a folder.
    w = open();
    EXPECT_TRUE(w->opt[1]->isChecked());
    EXPECT_EQ(w->cmdOK->text(), QStringLiteral("&Zapisz"));
    EXPECT_FALSE(w->txtMailAddress->isEnabled());
    EXPECT_TRUE(w->cmdBrowse->isEnabled());
    EXPECT_EQ(w->txtMailAddress->text(), QStringLiteral("x@y.pl"));
}

TEST_F(SendToRioTest, SavedToAFolderTypedWithoutItsSeparator)
{
    QTemporaryDir target;
    reg.write(QStringLiteral("RioOpt"), QStringLiteral("1"));
    auto w = open();
    // QTemporaryDir gives its path without a trailing separator. The window adds one, and both the
    // remembered path and the message must contain it.
    w->txtPath->setText(target.path());
    w->cmdOK_Click();
    EXPECT_TRUE(QFile::exists(QDir(target.path()).filePath(QStringLiteral("B6120408.zip"))));
    EXPECT_EQ(reg.read(QStringLiteral("RioPath")), target.path() + QDir::separator());
    EXPECT_EQ(messages.lastText(), QStringLiteral("Plik został zapisany jako: ") + target.path() + QDir::separator() +
                                       QStringLiteral("B6120408.zip"));
    EXPECT_FALSE(w->isVisible());
    // The archive is built in the user folder and must be gone from there after the export, while
    // dane.xml is kept.
    EXPECT_FALSE(archiveLeft());
    EXPECT_TRUE(QFile::exists(QDir(app.userFolder).filePath(QStringLiteral("dane.xml"))));
    EXPECT_EQ(counter(), QStringLiteral("8"));
}

TEST_F(SendToRioTest, BadInputWritesNothing)
{
    struct Case {
        const char* jst;
        bool disk;
        const char* pathOrAddress;
        const char* message;
    };
    const QString missing = QDir(app.userFolder).filePath(QStringLiteral("nie-ma"));
    // The order of the checks shows in the cases. The first has a bad code and an empty path and
    // gets the message about the code, so the code is tested first. The sixth address starts well
    // but contains a line break and is refused as a whole. The last has valid input and fails just
    // because no server or mailbox is set.
    const Case cases[] = {
        {"141204", true, "", "Wprowadzony kod jst jest nieprawidłowy Wprowadź właściwy kod jst w danych właściciela i spróbuj ponownie"},
        {"14120A2", false, "a@b.pl", "Wprowadzony kod jst jest nieprawidłowy Wprowadź właściwy kod jst w danych właściciela i spróbuj ponownie"},
        {"1412042", true, "", "Nie wprowadzono ścieżki, gdzie ma być zapisany plik lub wprowadzona ścieżka jest nieprawidłowa."},
        {"1412042", true, "MISSING", "Nie wprowadzono ścieżki, gdzie ma być zapisany plik lub wprowadzona ścieżka jest nieprawidłowa."},
        {"1412042", false, "bez-malpy", "Nie wprowadzono adresu mail lub wprowadzony adres jest nieprawidłowy.\r\nW polu adres mailowy należy wprowadzić adres, na który ma zostać przesłane potwierdzenie otrzymania danych."},
        {"1412042", false, "a@b.pl>\r\nRCPT TO:<c@d.pl", "Nie wprowadzono adresu mail lub wprowadzony adres jest nieprawidłowy.\r\nW polu adres mailowy należy wprowadzić adres, na który ma zostać przesłane potwierdzenie otrzymania danych."},
        {"1412042", false, "a@b.pl", "Nie ustawiono serwera poczty lub adresu skrzynki RIO dla województwa właściciela programu. Uzupełnij ustawienia wysyłki i spróbuj ponownie."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        app.ownerData.jstCode = QString::fromUtf8(c.jst);
        reg.write(QStringLiteral("RioOpt"), c.disk ? QStringLiteral("1") : QStringLiteral("0"));
        auto w = open();
        QString text = QString::fromUtf8(c.pathOrAddress);
        // MISSING is a marker within the table: the real path depends on the user folder and is
        // known only at run time.
        if (text == u"MISSING")
            text = missing;
        (c.disk ? w->txtPath : w->txtMailAddress)->setText(text);
        w->cmdOK_Click();
        EXPECT_EQ(messages.lastText(), QString::fromUtf8(c.message));
        EXPECT_TRUE(w->isVisible());
        // Input is checked before a number is taken, so a refused attempt leaves the counter at 7,
        // remembers no address and writes no data file.
        EXPECT_EQ(counter(), QStringLiteral("7"));
        EXPECT_EQ(reg.read(QStringLiteral("mailAddress")), QString());
        EXPECT_FALSE(QFile::exists(QDir(app.userFolder).filePath(QStringLiteral("dane.xml"))));
        // Zero means that the busy state was ended as often as it was begun, also on the early
        // exits.
        EXPECT_EQ(messages.busyDepth, 0);
    }
}

TEST_F(SendToRioTest, MailedToTheVoivodeshipsMailboxThroughARealRelay)
{
    SmtpRelay relay;
    ASSERT_TRUE(relay.ready());
    reg.write(QStringLiteral("rioSmtpServer"), relay.address());
    // The key ends with the owner's voivodeship character, "6" here. With the fallback also set,
    // the recipient below shows that the specific mailbox takes precedence.
    reg.write(QStringLiteral("rioMailbox6"), QStringLiteral("rio.warszawa@rio.example"));
    reg.write(QStringLiteral("rioFallbackMailbox"), QStringLiteral("rio@rio.example"));
    auto w = open();
    w->txtMailAddress->setText(QStringLiteral("skarbnik@gmina.example"));
    w->txtMemo->setPlainText(QStringLiteral("pilne"));
    w->cmdOK_Click();

    const auto got = relay.messages();
    ASSERT_EQ(got.size(), 1u);
    const QJsonObject& m = got.front();
    EXPECT_EQ(m.value("rcpt_tos").toArray().at(0).toString(), QStringLiteral("rio.warszawa@rio.example"));
    EXPECT_EQ(m.value("from").toString(), QStringLiteral("Gmina Łąck <skarbnik@gmina.example>"));
    EXPECT_EQ(m.value("subject").toString(), QStringLiteral("Wintaro, jst:1412042, uchwala: XV/120/2005"));
    // The expected body is built from the same values the window had: the typed address, the
    // remark "pilne" equal to the one in input(), and the pinned date.
    EXPECT_EQ(SmtpRelay::partText(m, "text/plain"), rio::plainBody(app, [&] {
                  rio::PackageInput in = input(QStringLiteral("skarbnik@gmina.example"));
                  return in;
              }(), QDate(2005, 4, 2)));
    const QString html = SmtpRelay::partText(m, "text/html");
    // The GUID is read from the window object, which is hidden after sending but still owned by w.
    EXPECT_TRUE(html.startsWith(QStringLiteral("<!--") + rio::defaultMessageMarker() + QStringLiteral("--><!--GUID=") +
                                w->exportGuid + QStringLiteral("-->")));
    EXPECT_EQ(SmtpRelay::part(m, "application/octet-stream").value("filename").toString(), QStringLiteral("B6120408.zip"));
    EXPECT_TRUE(log().contains(QStringLiteral("<font color=green>successfully sent data to Rio</font>")));
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("Uchwała została wysłana. \r\nPotwierdzenie otrzymania uchwały "
                                                              "zostanie przesłane na adres: skarbnik@gmina.example")));
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(archiveLeft());
    // A successful mailing stores the chosen option and the address for the next opening.
    EXPECT_EQ(reg.read(QStringLiteral("RioOpt")), QStringLiteral("0"));
    EXPECT_EQ(reg.read(QStringLiteral("mailAddress")), QStringLiteral("skarbnik@gmina.example"));

    // Another voivodeship character goes to the fallback mailbox.
    app.ownerData.voivodeship = QStringLiteral("Z");
    w = open();
    // No address is typed this time; the one remembered from the first mailing is loaded. There is
    // no mailbox entry for "Z", so the message goes to the fallback, and the two exports have
    // moved the counter from 7 to 9.
    w->cmdOK_Click();
    ASSERT_EQ(relay.messages().size(), 2u);
    EXPECT_EQ(relay.messages().back().value("rcpt_tos").toArray().at(0).toString(), QStringLiteral("rio@rio.example"));
    EXPECT_EQ(counter(), QStringLiteral("9"));
}

TEST_F(SendToRioTest, ARefusedMailingKeepsTheWindowOpen)
{
    // The relay is told to refuse this one recipient, so the connection works and the failure
    // comes from the mail dialogue itself.
    SmtpRelay relay({false, {QStringLiteral("rio.warszawa@rio.example")}});
    ASSERT_TRUE(relay.ready());
    reg.write(QStringLiteral("rioSmtpServer"), relay.address());
    reg.write(QStringLiteral("rioMailbox6"), QStringLiteral("rio.warszawa@rio.example"));
    auto w = open();
    w->txtMailAddress->setText(QStringLiteral("skarbnik@gmina.example"));
    w->cmdOK_Click();
    EXPECT_TRUE(relay.messages().empty());
    EXPECT_TRUE(log().contains(QStringLiteral("<font color=red>failed to send data to Rio server: ")));
    EXPECT_EQ(messages.lastText(), QStringLiteral("Nie udane wysałenie wiadomości\r\nUpewnij się, że połączenie internetowe "
                                                  "jest aktywne i spróbuj ponownie"));
    // The window stays open with exportDone false so that the user can try again. The temporary
    // archive is removed all the same, and the next attempt builds its own under a new number.
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->exportDone);
    EXPECT_FALSE(archiveLeft());
    // The option and the address are remembered even though the mailing failed, unlike input that
    // is refused before sending.
    EXPECT_EQ(reg.read(QStringLiteral("RioOpt")), QStringLiteral("0"));
    EXPECT_EQ(reg.read(QStringLiteral("mailAddress")), QStringLiteral("skarbnik@gmina.example"));
    EXPECT_EQ(counter(), QStringLiteral("8"));  // the attempt took its number
}

TEST_F(SendToRioTest, AFailureOnTheWayIsLoggedAndReported)
{
    QTemporaryDir target;
    reg.write(QStringLiteral("RioOpt"), QStringLiteral("1"));
    // Without the counter row no file name can be made. The folder itself is valid, so the input
    // checks pass and the failure arises in the middle of the export.
    data().execute(QStringLiteral("delete from properties where prop_name='numberOfRioExports'"));
    auto w = open();
    w->txtPath->setText(target.path());
    w->cmdOK_Click();
    EXPECT_EQ(messages.lastText(), QStringLiteral("Wysąpił błąd podczas próby wysłania pliku z uchwałą do RIO"));
    EXPECT_TRUE(log().contains(QStringLiteral("<font color=red>Błąd w wysyłaniu uchwały: ")));
    EXPECT_TRUE(w->isVisible());
    // Nothing may have reached the target folder, and the busy state must have been ended even
    // though the export broke off.
    EXPECT_TRUE(QDir(target.path()).isEmpty());
    EXPECT_EQ(messages.busyDepth, 0);
}

}  // namespace
