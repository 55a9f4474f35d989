/*
 * Tests the windows that configure the external accounting system, by calling their click handlers
 * and reading the database back. Control runs from the system choice to the list of account
 * patterns, from there to the row editor, and from the editor to a file, folder or connection
 * dialog. Nested windows are handled by callbacks registered with whenModal before the click that
 * opens them, while message boxes and file dialogs take prepared answers from logUi. The provider
 * tag decides which rows, checks, labels and browse dialog apply. Near the end a row entered
 * through the windows is read by a real fill, which ties the stored settings to their use.
 */
#include "AccountingFixture.h"
#include "FirebirdFile.h"

#include "accounting/AccountingSetup.h"
#include "accounting/InterBaseLink.h"
#include "accounting/InterBaseSetup.h"
#include "accounting/frmAccountingsSystemSetup.h"
#include "accounting/frmHelp.h"
#include "accounting/frmInterBaseConnect.h"
#include "accounting/frmPath.h"
#include "accounting/frmRadixConfig.h"
#include "accounting/frmRadixItemEdit.h"
#include "accounting/frmSelectAccBudzet.h"
#include "shell/MainCommands.h"
#include "shell/frmMain.h"
#include "shell/refreshKit.h"
#include "widgets/DictionaryParts.h"
#include "widgets/ListColumns.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

using AccountingSetup::Field;

// The helpers read tables directly, so a check on what was stored does not rely on the window that
// stored it.
class SetupTest : public AccountingFixture {
protected:
    // Null and empty text stay apart here: Null becomes "<null>", while an empty value comes back
    // empty, which is what OK stores when no system is chosen.
    QString stored()
    {
        const db::Value v = data().scalar(QStringLiteral("select prop_value from properties where prop_name='AccountDatabase'"));
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }

    // The accounts row as "1account|2account|path|outlays|side|provider|extra", Null as "<null>".
    QString accountRow(std::int32_t id)
    {
        db::Recordset rs = data().openRecordset(QStringLiteral("select * from accounts where acc_id=?"),
                                                db::CursorType::ForwardOnly, {id});
        if (rs.eof())
            return QStringLiteral("<none>");
        QStringList out;
        for (const char* f : {"acc_1account", "acc_2account", "acc_path", "acc_outlays", "acc_accountingSide",
                              "acc_provider", "acc_extraConditions"})
            out << (rs[QString::fromLatin1(f)].isNull() ? QStringLiteral("<null>") : rs[QString::fromLatin1(f)].toString());
        return out.join(u'|');
    }

    // Takes the highest id as the newest row, which holds as long as ids grow with each insert.
    // Tests step back from it to reach earlier rows: after two inserts, lastAccount() - 1 is the
    // first of them.
    std::int32_t lastAccount() { return std::int32_t(data().scalar(QStringLiteral("select max(acc_id) from accounts")).toLong()); }

    // Seven texts in a fixed order: the row key, the five visible columns, then the extra
    // condition. The key is "I" followed by acc_id, so index 1 is the synthetic account.
    static QStringList rowTexts(const QTreeWidgetItem* item)
    {
        QStringList out{dictionary::keyOf(item)};
        for (int c = 0; c < 5; ++c)
            out << item->text(c);
        // The extra condition has no column of its own; it travels in the row's tag, and the
        // editor can only show it again if that tag is kept up to date.
        out << frmRadixConfig::rowTag(item);
        return out;
    }

    static QList<QStringList> listed(const frmRadixConfig& list)
    {
        QList<QStringList> out;
        for (int i = 0; i < list.lstConfig->topLevelItemCount(); ++i)
            out << rowTexts(list.lstConfig->topLevelItem(i));
        return out;
    }

    // The text must match an existing item. On a miss findText gives -1 and ASSERT_GE leaves only
    // this helper, not the calling test, which carries on with the earlier selection after the
    // failure is recorded.
    static void choose(QComboBox* c, const QString& text)
    {
        const int i = c->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        c->setCurrentIndex(i);
    }

    // The Radix folder of a year's twelve monthly tables, the first in upper case.
    QString radixFolder(const QString& name)
    {
        const QString dir = folder(name);
        // Only February holds a posting: 100.00 in KWOTA_WN on account 201/750/75023/4210, dated
        // 2005-02-15. The other eleven tables exist with the right columns but no rows, so a fill
        // over the whole year has exactly one row to find.
        for (int m = 1; m <= 12; ++m) {
            std::vector<DbfRow> rows;
            if (m == 2)
                rows = {{QStringLiteral("201/750/75023/4210"), QStringLiteral("100.00"), QStringLiteral("0"), QString(),
                         QStringLiteral("20050215"), QStringLiteral("FV/1")}};
            // January is UF_KO01.DBF and the rest follow uf_ko02.dbf to uf_ko12.dbf, with the
            // month padded to two digits. On a file system that respects case, a search for a
            // single spelling would miss one of the two forms.
            writeDbf(dir + (m == 1 ? QStringLiteral("UF_KO01.DBF") : QStringLiteral("uf_ko%1.dbf").arg(m, 2, 10, QLatin1Char('0'))),
                     {{"KONTO_NR", 'C', 24}, {"KWOTA_WN", 'N', 15, 2}, {"KWOTA_MA", 'N', 15, 2}, {"ZNAK", 'C', 1},
                      {"DATA_DOWOD", 'D', 8}, {"NR_DOK", 'C', 10}},
                     rows);
        }
        return dir;
    }

    // Empty dzial, kind or side means "do not touch that list", so a new editor keeps it unchosen
    // and an edited row keeps its value. Account, path and extra are written even when empty, so
    // leaving out extra clears the box.
    void fillEditor(frmRadixItemEdit& e, const QString& account, const QString& dzial, const QString& path,
                    const QString& kind, const QString& side, const QString& extra = QString())
    {
        e.txt1Account->setText(account);
        if (!dzial.isEmpty())
            choose(e.cmb2Account, dzial);
        e.txtPath->setText(path);
        if (!kind.isEmpty())
            choose(e.cmbOutlays, kind);
        if (!side.isEmpty())
            choose(e.cmbAccountingSide, side);
        e.txtExtraConditions->setText(extra);
    }
};

// ---- the accounting system choice ----

TEST(AccountingProviders, TenNamesInOrderWithTheirTagsAndNumbers)
{
    // The order is part of the contract, because tests below choose by index: 0 is Wintaro, 1
    // Radix, 4 Sigid and 6 Fk Turbo.
    EXPECT_EQ(AccountingSetup::providerNames(),
              (QStringList{"Wintaro", "Radix", "Qwant", "Info-System", "Sigid", "Info-System-interbase", "Fk Turbo",
                           "FK Zeto Olsztyn", "FK2004", "FK BRYK"}));
    // Wintaro has no tag at all, whereas Radix has an empty one. Code must therefore ask
    // has_value() and not test for empty text, or it would confuse the two. "FK Turbo" fails
    // because names are compared with their case.
    EXPECT_FALSE(AccountingSetup::providerTag(QStringLiteral("Wintaro")).has_value());
    EXPECT_FALSE(AccountingSetup::providerTag(QStringLiteral("FK Turbo")).has_value());
    // "turbo" and "zeto olsztyn" share number 6, so a number cannot be turned back into one
    // system. The numbers also do not follow the list order: Info-System is 4 though it stands
    // before Sigid, which is 3.
    const struct {
        const char* name;
        const char* tag;
        int number;
    } cases[] = {{"Radix", "", 1},           {"Qwant", "QNT", 2},        {"Info-System", "groszek", 4},
                 {"Sigid", "Sigid", 3},      {"Info-System-interbase", "groszek-windows", 5},
                 {"Fk Turbo", "turbo", 6},   {"FK Zeto Olsztyn", "zeto olsztyn", 6},
                 {"FK2004", "FK2004", 8},    {"FK BRYK", "FK BRYK", 9}};
    for (const auto& c : cases) {
        EXPECT_EQ(AccountingSetup::providerTag(QString::fromUtf8(c.name)), QString::fromUtf8(c.tag)) << c.name;
        EXPECT_EQ(AccountingSetup::providerNumber(QString::fromUtf8(c.tag)), c.number) << c.name;
    }
    // Tags are matched with their case as well, and an unknown one gives -1.
    EXPECT_EQ(AccountingSetup::providerNumber(QStringLiteral("TURBO")), -1);
}

TEST_F(SetupTest, TheStoredSystemIsChosenAndAValueNotInTheListIsAnErrorWithNoChoice)
{
    // Each listed name is stored and must come back selected without an error, which proves that
    // the stored text and the list text are the same string.
    for (const QString& name : AccountingSetup::providerNames()) {
        setProvider(name);
        frmAccountingsSystemSetup d(app);
        EXPECT_EQ(d.cboProvider->currentText(), name);
        EXPECT_EQ(d.cboProvider->count(), 10);
    }
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(frmAccountingsSystemSetup(app).windowTitle(), QStringLiteral("Konfiguracja bazy księgowej"));

    // Two values that find no match: one differs from "Fk Turbo" only by case, the other is the
    // empty text that OK writes when nothing is selected. Each reports one error and still leaves
    // a usable window.
    for (const char* bad : {"FK TURBO", ""}) {
        setProvider(QString::fromUtf8(bad));
        errors.clear();
        frmAccountingsSystemSetup d(app);
        EXPECT_EQ(d.cboProvider->currentIndex(), -1) << bad;
        EXPECT_EQ(errors.size(), 1u) << bad;
    }
    data().execute(QStringLiteral("delete from properties where prop_name='AccountDatabase'"));
    errors.clear();
    frmAccountingsSystemSetup d(app);
    EXPECT_EQ(d.cboProvider->currentIndex(), -1);
    ASSERT_EQ(errors.size(), 1u);
    // OK has no row to store into: reported, nothing added.
    d.cboProvider->setCurrentIndex(1);
    // The first error came from opening without a row, the second comes from this OK. The count
    // stays 0, so storing only updates an existing row and never inserts one.
    d.cmdOK_Click();
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from properties where prop_name='AccountDatabase'")), 0);
}

TEST_F(SetupTest, OkStoresTheListedTextOrAnEmptyOneAndCancelStoresNothing)
{
    setProvider(QStringLiteral("Radix"));
    {
        frmAccountingsSystemSetup d(app);
        // Index 6 is "Fk Turbo". Cancelling comes first, so finding "Radix" afterwards shows that
        // the selection alone writes nothing; the same choice with OK then replaces it.
        d.cboProvider->setCurrentIndex(6);
        d.cmdCancel_Click();
    }
    EXPECT_EQ(stored(), QStringLiteral("Radix"));
    {
        frmAccountingsSystemSetup d(app);
        d.cboProvider->setCurrentIndex(6);
        d.cmdOK_Click();
        EXPECT_EQ(d.result(), int(QDialog::Accepted));
    }
    EXPECT_EQ(stored(), QStringLiteral("Fk Turbo"));
    {
        frmAccountingsSystemSetup d(app);
        // No selection is a legal state for OK: it stores an empty text and reports nothing here.
        // The complaint comes at the next opening, when that text is looked up in the list.
        d.cboProvider->setCurrentIndex(-1);
        d.cmdOK_Click();
    }
    EXPECT_EQ(stored(), QString());
    EXPECT_TRUE(errors.empty());
}

TEST_F(SetupTest, ConfigureActsOnTheUnsavedChoiceAndWhatItStoredStaysAfterCancel)
{
    setProvider(QStringLiteral("Radix"));
    // Two rows under different providers, 3 for Sigid and 4 for Info-System. Only the first may
    // appear once Sigid is chosen, although the stored system is still Radix.
    account(3, true, QStringLiteral("130"), QStringLiteral("750"), QStringLiteral("/ks/ksa.dbf"), -1);
    account(4, false, QString(), QStringLiteral("%%%"), QStringLiteral("/is/wydatki.dbf"), -1);
    frmAccountingsSystemSetup d(app);

    d.cboProvider->setCurrentIndex(4);  // Sigid
    QString tag;
    QList<QStringList> rows;
    // The callback is registered before the click, because the click opens a modal window and
    // returns only after it is closed. The callback therefore also has to close the window, or the
    // test would hang.
    whenModal<frmRadixConfig>([&](frmRadixConfig* list) {
        tag = list->Tag;
        rows = listed(*list);
        list->cmdExit_Click();
    });
    d.cmdConfigure_Click();
    EXPECT_EQ(tag, QStringLiteral("Sigid"));
    EXPECT_EQ(d.Tag, QStringLiteral("Sigid"));
    ASSERT_EQ(rows.size(), 1);
    // Index 0 of a row is its key, so the account is at index 1.
    EXPECT_EQ(rows[0][1], QStringLiteral("130"));

    // "Wintaro" opens the own-data choice and leaves the Tag as it was.
    d.cboProvider->setCurrentIndex(0);
    // Starts as false, so a window that never opened fails the check below instead of passing
    // unnoticed.
    bool ownData = false;
    whenModal<frmSelectAccBudzet>([&](frmSelectAccBudzet* s) {
        ownData = true;
        s->cmdCancel_Click();
    });
    d.cmdConfigure_Click();
    EXPECT_TRUE(ownData);
    EXPECT_EQ(d.Tag, QStringLiteral("Sigid"));
    d.cmdCancel_Click();

    // OK was never pressed in the choice window, so the property keeps its old value. Rows written
    // by the windows opened from it are separate and are not rolled back by its Cancel.
    EXPECT_EQ(stored(), QStringLiteral("Radix"));
    // The provider-0 row the own-data choice made on its first opening stays.
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from accounts where acc_provider=0 and acc_1account='0'")), 1);
    EXPECT_TRUE(errors.empty());
}

// ---- the account pattern list ----

TEST_F(SetupTest, TheListShowsTheProvidersRowsBothSidesInDatabaseOrder)
{
    // These rows cover the translations the list makes: "%%%" shows as "Wszystkie", outlays as
    // "Wydatki" and the rest as "Dochody". Side 1 shows as "ma"; -1, 0 and Null all show as
    // "winien".
    account(6, true, QStringLiteral("130"), QStringLiteral("%%%"), QStringLiteral("/fk/turbo.txt"), 1,
            QStringLiteral("x"));
    account(6, false, QStringLiteral("221"), QStringLiteral("756"), QStringLiteral("/fk/turbo.txt"), -1);
    // Written with plain SQL to get Nulls into the account, section, path and side. The list has
    // to show the first three as empty texts and must still display the row.
    data().execute(QStringLiteral("insert into accounts (acc_provider, acc_1account, acc_2account, acc_path, acc_outlays, "
                                  "acc_accountingSide) values (6, null, null, null, 0, null)"));
    account(6, true, QStringLiteral("135"), QStringLiteral("801"), QString(), 0);
    account(8, true, QStringLiteral("999"), QStringLiteral("%%%"), QString(), 1);
    // Five rows were inserted and the last belongs to provider 8, so stepping back four ids gives
    // the first. With ids 1 to 5 the list shows 1 to 4 and leaves out 5.
    const std::int32_t first = lastAccount() - 4;

    const QList<QStringList> expected = {
        {QStringLiteral("I%1").arg(first), "130", "Wszystkie", "/fk/turbo.txt", "Wydatki", "ma", "x"},
        {QStringLiteral("I%1").arg(first + 1), "221", "756", "/fk/turbo.txt", "Dochody", "winien", ""},
        {QStringLiteral("I%1").arg(first + 2), "", "", "", "Dochody", "winien", ""},
        {QStringLiteral("I%1").arg(first + 3), "135", "801", "", "Wydatki", "winien", ""},
    };
    // Both tags map to provider 6, so they must list the same rows in the same order; which of the
    // two systems is being configured makes no difference to the query's result.
    for (const char* tag : {"turbo", "zeto olsztyn"}) {
        frmRadixConfig list(app, QString::fromUtf8(tag));
        EXPECT_EQ(list.provider, 6);
        EXPECT_EQ(list.lstConfigTag, QStringLiteral("6"));
        EXPECT_EQ(listed(list), expected) << tag;
        QStringList headers;
        for (int c = 0; c < 5; ++c)
            headers << list.lstConfig->headerItem()->text(c);
        EXPECT_EQ(headers, (QStringList{"Konto syntetyczne", "Dział", "Ścieżka", "wydaki/dochody", "Strona księgowania"}));
    }
    // For this tag the third column holds connection parameters and not a path, so its header
    // changes. No provider 5 rows exist, which also covers the empty list.
    frmRadixConfig list(app, QStringLiteral("groszek-windows"));
    EXPECT_EQ(list.lstConfig->headerItem()->text(2), QStringLiteral("Parametry połączenia"));
    EXPECT_EQ(list.lstConfig->topLevelItemCount(), 0);
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Konfiguracja kont systemu księgowego"));
    // The designed size, wider by what the headers need in this font ("Strona księgowania"
    // was cut at the right edge), with "Zamknij" kept at the list's right edge.
    EXPECT_EQ(list.height(), 314);
    EXPECT_GE(list.width(), 582);
    // Checks the layout relation and not a fixed width, since the text width depends on the font
    // in use.
    auto showsEveryColumnWhole = [](const frmRadixConfig& l) {
        EXPECT_LE(lists::widthForAllColumns(l.lstConfig), l.lstConfig->width()) << l.Tag.toStdString();
        EXPECT_EQ(l.cmdExit->geometry().right(), l.lstConfig->geometry().right());
        // QRect::right() is left + width - 1, hence the extra 1 in the sum. At a window width of
        // 582 the list must end at pixel 572: 582 - 1 - 572 = 9.
        EXPECT_EQ(l.width() - 1 - l.lstConfig->geometry().right(), 9);  // the designed right margin
    };
    showsEveryColumnWhole(list);
    showsEveryColumnWhole(frmRadixConfig(app, QStringLiteral("turbo")));
    EXPECT_EQ(list.cmdDelete->text(), QStringLiteral("Usuń "));

    // Nothing selected: edit, double click and delete do nothing.
    list.cmdEdit_Click();
    list.lstConfig_DblClick();
    list.cmdDelete_Click();
    EXPECT_TRUE(logUi.messages.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(SetupTest, EditFillsTheEditorByTheRowsTextsAndRelabelsThePathForTheConnection)
{
    // The first row can be shown completely by the editor; the second has the section "zzz", which
    // its list does not offer.
    account(5, true, QStringLiteral("130"), QStringLiteral("%%%"), QStringLiteral("Provider=IbOleDb;Location=s"), 1,
            QStringLiteral("konto > 1"));
    account(5, false, QStringLiteral("131"), QStringLiteral("zzz"), QStringLiteral("p"), -1);
    frmRadixConfig list(app, QStringLiteral("groszek-windows"));
    dictionary::selectRow(list.lstConfig->topLevelItem(0));

    QStringList seen;
    // The values are copied inside the callback because the editor exists only while it is open.
    // Its Tag is the bare acc_id, without the "I" that the list key carries.
    whenModal<frmRadixItemEdit>([&](frmRadixItemEdit* e) {
        seen = {e->Tag, e->txt1Account->text(), e->cmb2Account->currentText(), e->txtPath->text(),
                e->cmbOutlays->currentText(), e->cmbAccountingSide->currentText(), e->txtExtraConditions->text(),
                e->lbl[2]->text()};
        e->cmdCancel_Click();
    });
    list.cmdEdit_Click();
    EXPECT_EQ(seen, (QStringList{QString::number(lastAccount() - 1), "130", "Wszystkie", "Provider=IbOleDb;Location=s",
                                 "Wydatki", "ma", "konto > 1", "Par. połączenia"}));

    // A dział that is not in the list is left unchosen.
    dictionary::selectRow(list.lstConfig->topLevelItem(1));
    // Starts at 0, a value the check rejects, so the test fails if the editor never opens.
    int dzialIndex = 0;
    whenModal<frmRadixItemEdit>([&](frmRadixItemEdit* e) {
        dzialIndex = e->cmb2Account->currentIndex();
        e->cmdCancel_Click();
    });
    // Emits the tree's own signal, so this also covers the connection from a double click to the
    // edit handler, which a direct call to that handler would bypass.
    emit list.lstConfig->itemDoubleClicked(list.lstConfig->topLevelItem(1), 0);
    EXPECT_EQ(dzialIndex, -1);

    // Adding keeps the editor's own label.
    QString label;
    // An empty Tag marks a new row as opposed to one being edited. The path label stays "Ścieżka"
    // here even for the connection system, since only editing relabels it.
    whenModal<frmRadixItemEdit>([&](frmRadixItemEdit* e) {
        label = e->lbl[2]->text() + u'|' + e->Tag + u'|' + e->txtPath->text();
        e->cmdCancel_Click();
    });
    list.cmdAdd_Click();
    EXPECT_EQ(label, QStringLiteral("Ścieżka||"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(SetupTest, DeleteAsksWithNoAsTheDefaultAndDeletesAtOnceOnYes)
{
    // Radix has provider number 1 and an empty tag, so the list is opened with an empty string.
    account(1, true, QStringLiteral("201"), QStringLiteral("%%%"), QStringLiteral("/radix/"), -1);
    const std::int32_t id = lastAccount();
    frmRadixConfig list(app, QString());
    dictionary::selectRow(list.lstConfig->topLevelItem(0));

    // The answer has to be queued before the click, as the question is asked and answered inside
    // it.
    logUi.answers = {ui::Answer::No};
    list.cmdDelete_Click();
    ASSERT_EQ(logUi.messages.size(), 1u);
    EXPECT_EQ(logUi.messages[0].text, QStringLiteral("Czy napewno chcesz usunąć tę pozycję"));
    EXPECT_EQ(logUi.messages[0].buttons, ui::Buttons::YesNo);
    // Buttons count from 0, so 1 is the second of Yes and No: pressing Enter by habit deletes
    // nothing.
    EXPECT_EQ(logUi.messages[0].defaultButton, 1);
    EXPECT_EQ(list.lstConfig->topLevelItemCount(), 1);
    EXPECT_NE(accountRow(id), QStringLiteral("<none>"));

    logUi.answers = {ui::Answer::Yes};
    // No new selection is made, so the refused delete must have left the row selected. After Yes,
    // both the list row and the database row are gone, without a separate save step.
    list.cmdDelete_Click();
    EXPECT_EQ(list.lstConfig->topLevelItemCount(), 0);
    EXPECT_EQ(accountRow(id), QStringLiteral("<none>"));
}

// ---- the account pattern editor ----

TEST_F(SetupTest, TheEditorLoadsItsListsWithNothingChosen)
{
    frmRadixConfig list(app, QStringLiteral("QNT"));
    frmRadixItemEdit e(app, list);
    EXPECT_EQ(e.windowTitle(), QStringLiteral(" "));
    EXPECT_EQ(e.size(), QSize(480, 238));
    EXPECT_EQ(e.cmdOK->text(), QStringLiteral("&OK    "));
    // "Wszystkie" stands at index 0 in front of the symbols read from Functions5, so symbol n of
    // the sorted query is item n + 1 and the count is one larger than the table's.
    EXPECT_EQ(e.cmb2Account->itemText(0), QStringLiteral("Wszystkie"));
    QStringList symbols;
    db::Recordset rs = data().openRecordset(QStringLiteral("select fun_symbol from Functions5 order by fun_symbol"));
    for (; !rs.eof(); rs.moveNext())
        symbols << rs["fun_symbol"].toString();
    // Stops the test on an empty table, because first() below needs at least one element.
    ASSERT_FALSE(symbols.isEmpty());
    EXPECT_EQ(e.cmb2Account->count(), symbols.size() + 1);
    EXPECT_EQ(e.cmb2Account->itemText(1), symbols.first());
    EXPECT_EQ(e.cmbOutlays->itemText(0) + u';' + e.cmbOutlays->itemText(1), QStringLiteral("Wydatki;Dochody"));
    EXPECT_EQ(e.cmbAccountingSide->itemText(0) + u';' + e.cmbAccountingSide->itemText(1), QStringLiteral("ma;winien"));
    // Index -1 is how the checks on OK recognise a missing choice. A preselected first item would
    // let a row be stored with values the user never picked.
    for (QComboBox* c : {e.cmb2Account, e.cmbOutlays, e.cmbAccountingSide})
        EXPECT_EQ(c->currentIndex(), -1);
}

TEST_F(SetupTest, TypingIsLimitedButTextSetByCodeIsTakenWhole)
{
    // The limit depends on the system: typing 12345678 leaves 12345 for QNT and 123456 for Zeto
    // Olsztyn.
    for (const auto& [tag, limit] : {std::pair{"QNT", 5}, std::pair{"zeto olsztyn", 6}}) {
        frmRadixConfig list(app, QString::fromUtf8(tag));
        frmRadixItemEdit e(app, list);
        e.show();
        QTest::keyClicks(e.txt1Account, QStringLiteral("12345678"));
        EXPECT_EQ(e.txt1Account->text(), QStringLiteral("12345678").left(limit)) << tag;
        // Seven characters exceed both limits, yet they stay whole: an account loaded from the
        // database must not be cut just by opening the editor.
        e.txt1Account->setText(QStringLiteral("1234567"));
        EXPECT_EQ(e.txt1Account->text(), QStringLiteral("1234567"));
        // A longer text from code may be shortened, not lengthened.
        e.txt1Account->end(false);
        QTest::keyClick(e.txt1Account, Qt::Key_9);
        EXPECT_EQ(e.txt1Account->text(), QStringLiteral("1234567"));
        // Removing a character is allowed even when the result is still too long: for QNT the six
        // that remain are over the limit of 5. Refusing every text above the limit would make such
        // a value impossible to correct by hand.
        QTest::keyClick(e.txt1Account, Qt::Key_Backspace);
        EXPECT_EQ(e.txt1Account->text(), QStringLiteral("123456"));
    }
    frmRadixConfig list(app, QStringLiteral("QNT"));
    frmRadixItemEdit e(app, list);
    // 300 characters are kept although typing stops at 250, the same rule as for the account box.
    const QString longPath(300, u'a');
    e.txtPath->setText(longPath);
    EXPECT_EQ(e.txtPath->text(), longPath);
    EXPECT_EQ(frmRadixItemEdit::typingLimit(e.txtPath), 250);
    EXPECT_EQ(frmRadixItemEdit::typingLimit(e.txtExtraConditions), 255);
}

TEST_F(SetupTest, TheSixChecksInOrderWithTheirTextsAndFocusPerSystem)
{
    // The empty tag at the end of the table is Radix, whose path must hold real tables. The other
    // systems get "/x", which is accepted although nothing is created there, so their path is not
    // checked on OK.
    const QString radix = radixFolder(QStringLiteral("radix"));
    // The account rule differs per system. QNT, Sigid and groszek-windows want digits only, so
    // "-13" and "1 3" are refused; turbo and zeto olsztyn let letters through, but turbo refuses
    // an empty account; groszek takes "ab c" or nothing at all. The first row leaves every choice
    // empty and still expects only the account message, so checking stops at the first failure.
    const struct {
        const char* tag;
        const char* account;
        const char* dzial;
        const char* kind;
        const char* side;
        const char* message;  // "" stored
        Field focus;
    } cases[] = {
        {"QNT", "", "", "", "", "Wprowadź konto syntetyczne", Field::Account1},
        {"QNT", "13A", "Wszystkie", "Wydatki", "ma", "Konto syntetyczne musi być wartością numeryczną.", Field::Account1},
        {"QNT", "-13", "Wszystkie", "Wydatki", "ma", "Konto syntetyczne musi być wartością numeryczną.", Field::Account1},
        {"QNT", "130", "", "Wydatki", "ma", "Wybierz dział", Field::Dzial},
        {"QNT", "130", "Wszystkie", "", "ma", "Wybierz rodzaj konta", Field::Kind},
        {"QNT", "130", "Wszystkie", "Wydatki", "", "Wybierz stronę księgowania", Field::Side},
        {"QNT", "130", "Wszystkie", "Wydatki", "ma", "", Field::None},
        {"groszek", "", "Wszystkie", "Dochody", "winien", "", Field::None},
        {"groszek", "ab c", "Wszystkie", "Dochody", "winien", "", Field::None},
        {"turbo", "", "Wszystkie", "Dochody", "winien", "Wprowadź konto syntetyczne", Field::Account1},
        {"turbo", "13A", "Wszystkie", "Dochody", "winien", "", Field::None},
        {"zeto olsztyn", "A13", "Wszystkie", "Dochody", "winien", "", Field::None},
        {"Sigid", "13A", "Wszystkie", "Dochody", "winien", "Konto syntetyczne musi być wartością numeryczną.", Field::Account1},
        {"groszek-windows", "1 3", "Wszystkie", "Dochody", "winien", "Konto syntetyczne musi być wartością numeryczną.", Field::Account1},
        {"", "201", "Wszystkie", "Wydatki", "winien", "", Field::None},
    };
    for (const auto& c : cases) {
        logUi.messages.clear();
        frmRadixConfig list(app, QString::fromUtf8(c.tag));
        frmRadixItemEdit e(app, list);
        e.show();
        fillEditor(e, QString::fromUtf8(c.account), QString::fromUtf8(c.dzial), *c.tag ? QStringLiteral("/x") : radix,
                   QString::fromUtf8(c.kind), QString::fromUtf8(c.side));
        // Rows stored by earlier cases are listed again by each new window for the same provider,
        // so the count is compared with its own starting value and not with 0 or 1.
        const int before = list.lstConfig->topLevelItemCount();
        e.cmdOK_Click();
        const std::string what = std::string(c.tag) + "/" + c.account;
        if (*c.message) {
            ASSERT_EQ(logUi.messages.size(), 1u) << what;
            EXPECT_EQ(logUi.messages[0].text, QString::fromUtf8(c.message)) << what;
            EXPECT_EQ(logUi.messages[0].buttons, ui::Buttons::Ok);
            EXPECT_EQ(logUi.messages[0].icon, ui::Icon::None);
            QWidget* expected = c.focus == Field::Account1 ? static_cast<QWidget*>(e.txt1Account)
                                : c.focus == Field::Dzial  ? static_cast<QWidget*>(e.cmb2Account)
                                : c.focus == Field::Kind   ? static_cast<QWidget*>(e.cmbOutlays)
                                                           : static_cast<QWidget*>(e.cmbAccountingSide);
            // focusWidget() gives the child that would have the focus in this window, so the check
            // does not need the window to be the active one on the desktop.
            EXPECT_EQ(e.focusWidget(), expected) << what;
            EXPECT_EQ(list.lstConfig->topLevelItemCount(), before) << what;
            EXPECT_NE(e.result(), int(QDialog::Accepted)) << what;
        } else {
            EXPECT_TRUE(logUi.messages.empty()) << what;
            EXPECT_EQ(list.lstConfig->topLevelItemCount(), before + 1) << what;
            EXPECT_EQ(e.result(), int(QDialog::Accepted)) << what;
        }
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(SetupTest, TheRadixFolderGetsItsSeparatorAndMustHoldTheFirstMonthInAnyCase)
{
    const QString withTables = radixFolder(QStringLiteral("radix"));
    const QString empty = folder(QStringLiteral("pusty"));
    frmRadixConfig list(app, QString());

    // The separator is added before the folder is checked, so a refused path also keeps it in the
    // box. "/a" becomes "/a/", "/a/" is not doubled, and an empty path turns into "/", which is
    // then refused for holding no tables.
    const struct {
        QString typed;
        bool stored;
        QString box;
    } cases[] = {
        {withTables.chopped(1), true, withTables},
        {withTables, true, withTables},
        {empty.chopped(1), false, empty},
        {QString(), false, QStringLiteral("/")},
    };
    for (const auto& c : cases) {
        logUi.messages.clear();
        frmRadixItemEdit e(app, list);
        e.show();
        fillEditor(e, QStringLiteral("201"), QStringLiteral("Wszystkie"), c.typed, QStringLiteral("Wydatki"),
                   QStringLiteral("winien"));
        e.cmdOK_Click();
        EXPECT_EQ(e.txtPath->text(), c.box) << c.typed.toStdString();
        if (c.stored) {
            EXPECT_TRUE(logUi.messages.empty());
            // Section 2 of the row text is acc_path, so the completed path was stored and not only
            // shown.
            EXPECT_EQ(accountRow(lastAccount()).section(u'|', 2, 2), c.box);
        } else {
            ASSERT_EQ(logUi.messages.size(), 1u);
            EXPECT_EQ(logUi.messages[0].text, QStringLiteral("Podana ścieżka nie zawiera danych księgowych systemu Radix"));
            EXPECT_EQ(e.focusWidget(), e.txtPath);
        }
    }
    // The extra expression is what the fill would accept over the monthly tables' columns.
    const struct {
        const char* extra;
        bool stored;
    } extras[] = {{"obrót", true},          {"obrot", true},           {"grupa;NR_DOK", true},
                  {"bez średnika", true},   {"grupa; nr_dok & 'x' ", true}, {"grupa;BRAK", false},
                  {"grupa;(select 1)", false}, {"grupa;NR_DOK; drop table accounts", true},
                  {"grupa;1) or (1=1", false}};
    for (const auto& x : extras) {
        logUi.messages.clear();
        // Counted in the table itself, so a refused expression is proved to leave no row behind.
        // The count is taken anew each time because accepted cases keep adding rows.
        const qint64 rowsBefore = count(data(), QStringLiteral("select count(*) from accounts"));
        frmRadixItemEdit e(app, list);
        e.show();
        fillEditor(e, QStringLiteral("201"), QStringLiteral("Wszystkie"), withTables.chopped(1), QStringLiteral("Wydatki"),
                   QStringLiteral("winien"), QString::fromUtf8(x.extra));
        e.cmdOK_Click();
        EXPECT_EQ(count(data(), QStringLiteral("select count(*) from accounts")), rowsBefore + (x.stored ? 1 : 0)) << x.extra;
        // The path is completed even when the extra expression is refused, so a second OK starts
        // from the corrected path.
        EXPECT_EQ(e.txtPath->text(), withTables) << x.extra;
        if (!x.stored) {
            ASSERT_EQ(logUi.messages.size(), 1u) << x.extra;
            EXPECT_TRUE(logUi.messages[0].text.startsWith(QStringLiteral("Wyrażenie dodatkowe"))) << x.extra;
            EXPECT_EQ(e.focusWidget(), e.txtExtraConditions) << x.extra;
        }
    }
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(AccountingSetup::holdsRadixTables(withTables));
    EXPECT_FALSE(AccountingSetup::holdsRadixTables(empty));
}

TEST_F(SetupTest, AllSevenColumnsAreWrittenAndTheListRowAddedOrRewrittenAtOnce)
{
    frmRadixConfig list(app, QStringLiteral("groszek"));
    {
        frmRadixItemEdit e(app, list);
        fillEditor(e, QString(), QStringLiteral("Wszystkie"), QStringLiteral("/is/WYDATKI.DBF"), QStringLiteral("Wydatki"),
                   QStringLiteral("ma"));
        e.cmdOK_Click();
    }
    const std::int32_t id = lastAccount();
    // The stored form of the texts: empty account and empty extra become Null, "Wszystkie" becomes
    // "%%%", "Wydatki" becomes -1, "ma" becomes 1, and 4 is the provider number of "groszek".
    EXPECT_EQ(accountRow(id), QStringLiteral("<null>|%%%|/is/WYDATKI.DBF|-1|1|4|<null>"));
    ASSERT_EQ(list.lstConfig->topLevelItemCount(), 1);
    EXPECT_EQ(rowTexts(list.lstConfig->topLevelItem(0)),
              (QStringList{QStringLiteral("I%1").arg(id), "", "Wszystkie", "/is/WYDATKI.DBF", "Wydatki", "ma", ""}));

    // Edited again at once in the same list: the editor sees what was written back.
    dictionary::selectRow(list.lstConfig->topLevelItem(0));
    whenModal<frmRadixItemEdit>([&](frmRadixItemEdit* e) {
        EXPECT_EQ(e->Tag, QString::number(id));
        // Item 0 is "Wszystkie", so item 2 is a real section symbol. It has to differ from the
        // first value, or the rewrite of that column would go unseen.
        const QString dzial = e->cmb2Account->itemText(2);
        fillEditor(*e, QStringLiteral("7a"), dzial, QStringLiteral("/is/DOCHODY.DBF"), QStringLiteral("Dochody"),
                   QStringLiteral("winien"), QStringLiteral("rok = 2005"));
        e->cmdOK_Click();
    });
    list.cmdEdit_Click();
    const QString dzial = list.lstConfig->topLevelItem(0)->text(1);
    EXPECT_NE(dzial, QStringLiteral("Wszystkie"));
    // The opposite choices: "Dochody" is stored as 0 and "winien" as -1. The same acc_id is read
    // again, so the existing row was changed.
    EXPECT_EQ(accountRow(id), QStringLiteral("7a|%1|/is/DOCHODY.DBF|0|-1|4|rok = 2005").arg(dzial));
    EXPECT_EQ(rowTexts(list.lstConfig->topLevelItem(0)),
              (QStringList{QStringLiteral("I%1").arg(id), "7a", dzial, "/is/DOCHODY.DBF", "Dochody", "winien", "rok = 2005"}));
    dictionary::selectRow(list.lstConfig->topLevelItem(0));
    // The extra condition is not visible in the list, so opening the editor again is the way to
    // see that the row's tag was renewed along with its columns.
    whenModal<frmRadixItemEdit>([&](frmRadixItemEdit* e) {
        EXPECT_EQ(e->txtExtraConditions->text(), QStringLiteral("rok = 2005"));
        e->cmdCancel_Click();
    });
    list.cmdEdit_Click();
    // Two openings for editing and one save still leave a single row: only adding inserts.
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from accounts")), 1);
    EXPECT_TRUE(errors.empty());
}

TEST_F(SetupTest, EditingARowAnotherCopyDeletedIsReportedAndNothingIsAdded)
{
    account(2, true, QStringLiteral("130"), QStringLiteral("%%%"), QStringLiteral("/q/a.dbf"), 1);
    frmRadixConfig list(app, QStringLiteral("QNT"));
    dictionary::selectRow(list.lstConfig->topLevelItem(0));
    const QStringList before = rowTexts(list.lstConfig->topLevelItem(0));
    // The list was loaded before this delete and still shows the row, just as it would if another
    // running copy had removed it.
    data().execute(QStringLiteral("delete from accounts"));

    bool stillOpen = false;
    whenModal<frmRadixItemEdit>([&](frmRadixItemEdit* e) {
        e->txt1Account->setText(QStringLiteral("131"));
        e->cmdOK_Click();
        // Read before Cancel closes the window: after the failed save the editor stays open and
        // the typed text is not lost.
        stillOpen = e->isVisible();
        e->cmdCancel_Click();
    });
    list.cmdEdit_Click();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].description.contains(QStringLiteral("usunięta")));
    EXPECT_TRUE(stillOpen);
    // An update that hits no row must not turn into an insert. The list row also keeps its old
    // texts, so "131" shows up neither in the table nor on screen.
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from accounts")), 0);
    EXPECT_EQ(rowTexts(list.lstConfig->topLevelItem(0)), before);
}

TEST_F(SetupTest, BrowseOpensTheFileDialogOfTheSystemAndACancelLeavesTheBox)
{
    // In the filter, ";;" separates the entries of a Qt file dialog. The titles and patterns
    // differ per tag, and Radix and InterBase are absent because they browse through other
    // windows.
    const struct {
        const char* tag;
        const char* title;
        const char* filter;
    } cases[] = {
        {"QNT", "Wskaż plik wyeksportowany z systemu Qwant", "Pliki wyeksportowane z QNT (*.dbf);;Wszystkie pliki (*.*)"},
        {"Sigid", "Wskaż plik bazy danych programu księgowego firmy Sigid", "Pliki dbf (ksa*.dbf);;Wszystkie pliki (*.*)"},
        {"groszek", "Wskaż plik bazy danych programu księgowego firmy Info-System", "Pliki dbf (*.dbf);;Wszystkie pliki (*.*)"},
        {"turbo", "Wskaż plik bazy danych programu księgowego firmy FK Turbo", "Pliki txt (*.txt);;Wszystkie pliki (*.*)"},
        {"zeto olsztyn", "Wskaż plik bazy danych programu księgowego firmy Zeto Olsztyn",
         "Pliki dbf (*KSO*.dbf);;Wszystkie pliki (*.*)"},
        {"FK2004", "Wskaż plik bazy danych programu księgowego FK 2004", "Pliki dbf (*.dbf);;Wszystkie pliki (*.*)"},
        {"FK BRYK", "Wskaż plik bazy danych programu księgowego FK BRYK", "Pliki dbf (*OBROT*.dbf);;Wszystkie pliki (*.*)"},
    };
    for (const auto& c : cases) {
        logUi.fileDialogs.clear();
        frmRadixConfig list(app, QString::fromUtf8(c.tag));
        frmRadixItemEdit e(app, list);
        e.txtPath->setText(QStringLiteral("/ks/stary.dbf"));
        // An empty file name stands for a cancelled dialog. Cancel runs first, so the old path is
        // still in the box when the second click replaces it.
        logUi.files = {QString()};
        e.cmdBrowse_Click();
        EXPECT_EQ(e.txtPath->text(), QStringLiteral("/ks/stary.dbf")) << c.tag;
        logUi.files = {QStringLiteral("/ks/NOWY.DBF")};
        e.cmdBrowse_Click();
        EXPECT_EQ(e.txtPath->text(), QStringLiteral("/ks/NOWY.DBF")) << c.tag;
        ASSERT_EQ(logUi.fileDialogs.size(), 2u);
        const ui::FileDialog& d = logUi.fileDialogs[0];
        EXPECT_EQ(d.kind, ui::FileDialog::Kind::Open);
        EXPECT_EQ(d.caption, QString::fromUtf8(c.title)) << c.tag;
        EXPECT_EQ(d.filter, QString::fromUtf8(c.filter)) << c.tag;
        // The whole current path, file name included, goes in as the starting directory, which is
        // why the separate file name is empty.
        EXPECT_EQ(d.directory, QStringLiteral("/ks/stary.dbf"));
        EXPECT_TRUE(d.fileName.isEmpty());
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(SetupTest, BrowseForRadixIsTheFolderPickerAndForInterBaseTheConnectionDialog)
{
    const QString radix = radixFolder(QStringLiteral("radix"));
    frmRadixConfig list(app, QString());
    frmRadixItemEdit e(app, list);
    e.txtPath->setText(radix);
    QString caption, start;
    whenModal<frmPath>([&](frmPath* p) {
        caption = p->windowTitle();
        start = p->txtPath->text();
        p->cmdOK_Click();
    });
    e.cmdBrowse_Click();
    EXPECT_EQ(caption, QStringLiteral("Podaj ścieżkę plików bazy księgowej"));
    // The picker receives the folder without its trailing separator, and the editor puts it back
    // on OK, so a round trip with no change leaves the box exactly as it was.
    EXPECT_EQ(start, radix.chopped(1));
    EXPECT_EQ(e.txtPath->text(), radix);
    // A folder that does not exist may stand in the box; cancelling the picker must not correct or
    // clear it.
    e.txtPath->setText(QStringLiteral("/nie/ma"));
    whenModal<frmPath>([&](frmPath* p) { p->cmdCancel_Click(); });
    e.cmdBrowse_Click();
    EXPECT_EQ(e.txtPath->text(), QStringLiteral("/nie/ma"));

    frmRadixConfig ibList(app, QStringLiteral("groszek-windows"));
    frmRadixItemEdit ib(app, ibList);
    // The connection dialog takes this text apart into its boxes, and receives the editor's extra
    // condition separately in Condition so that it can be tested against the database.
    ib.txtPath->setText(QStringLiteral("Provider=IbOleDb;Location=serwer;Data Source=/d/is.gdb;User id=ala;password=x"));
    ib.txtExtraConditions->setText(QStringLiteral("subkonto = 1"));
    QString host;
    whenModal<frmInterBaseConnect>([&](frmInterBaseConnect* d) {
        host = d->txtHost->text() + u'|' + d->txtPath->text() + u'|' + d->txtUser->text() + u'|' + d->txtPass->text() +
               u'|' + d->Condition;
        d->cmdCancel_Click();
    });
    ib.cmdBrowse_Click();
    EXPECT_EQ(host, QStringLiteral("serwer|/d/is.gdb|ala|x|subkonto = 1"));
    // Cancel leaves the text untouched: the password stands there as typed and is not rewritten in
    // protected form.
    EXPECT_TRUE(ib.txtPath->text().endsWith(QStringLiteral("password=x")));
    whenModal<frmInterBaseConnect>([&](frmInterBaseConnect* d) {
        d->txtPass->setText(QStringLiteral("nowe"));
        d->cmdOK_Click();
    });
    ib.cmdBrowse_Click();
    // OK rebuilds the whole text, and the password now starts with the marker "ibp1:". Only the
    // beginning is compared, since what follows the marker comes from the protection routine.
    EXPECT_TRUE(ib.txtPath->text().startsWith(
        QStringLiteral("Provider=IbOleDb;Location=serwer;Data Source=/d/is.gdb;User id=ala;password=ibp1:")));
    EXPECT_TRUE(errors.empty());
}

// ---- the own-data budget choice ----

TEST_F(SetupTest, OwnDataChoiceMakesItsRowFirstAndStoresTheChosenBudget)
{
    // Has the same name and year as the budget already open, so the list shows two identical texts
    // and only the id stored as item data tells them apart.
    const std::int32_t other = addBudget(QStringLiteral("Budżet 2005"), 2005);
    frmSelectAccBudzet d(app);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Ustawienie bazy księgowej"));
    QStringList texts;
    for (int i = 0; i < d.cboBudget->count(); ++i)
        texts << d.cboBudget->itemText(i);
    EXPECT_EQ(texts.count(QStringLiteral("Budżet 2005 - 2005 r.")), 2);  // the open one among them
    // Opening the window has already inserted the provider 0 row with account '0'. No listed
    // budget matches it, so nothing is selected.
    EXPECT_EQ(d.cboBudget->currentIndex(), -1);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from accounts where acc_provider=0 and acc_1account='0'")), 1);

    // OK with no budget: reported, the row keeps its value.
    d.cmdOK_Click();
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(data().scalar(QStringLiteral("select acc_1account from accounts where acc_provider=0")).toString(),
              QStringLiteral("0"));

    // Found by id, because a search by text could return the other budget with the same name.
    const int pick = d.cboBudget->findData(other);
    d.cboBudget->setCurrentIndex(pick);
    d.cmdOK_Click();
    EXPECT_EQ(data().scalar(QStringLiteral("select acc_1account from accounts where acc_provider=0")).toString(),
              QString::number(other));
    {
        frmSelectAccBudzet again(app);
        EXPECT_EQ(again.cboBudget->currentData().toInt(), other);
        // Changes the selection and then cancels, to show that only OK writes. The line before it
        // proves that the stored id is selected again on opening.
        again.cboBudget->setCurrentIndex(0);
        again.cmdCancel_Click();
    }
    EXPECT_EQ(data().scalar(QStringLiteral("select acc_1account from accounts where acc_provider=0")).toString(),
              QString::number(other));

    // A budget removed since: no choice.
    data().execute(QStringLiteral("delete from budgets where bud_id=?"), {other});
    // The row still names the deleted budget. The window opens without a choice and adds no second
    // provider 0 row, so the count stays 1.
    frmSelectAccBudzet gone(app);
    EXPECT_EQ(gone.cboBudget->currentIndex(), -1);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from accounts where acc_provider=0")), 1);
}

// ---- the InterBase connection dialog ----

TEST_F(SetupTest, TheConnectionTextIsReadByTheRules)
{
    const QString protectedPass = InterBaseLink::protectPassword(app, QStringLiteral("tajne;1"));
    // An empty text, or one without any key=value pair, gives the default user and password. Once
    // pairs are present, missing keys are simply empty. Keys ignore case and surrounding spaces, a
    // repeated key keeps its last value, and a part without "=" is skipped. A value is split at
    // the first "=", so "Password = x=y" gives "x=y".
    const struct {
        QString conStr;
        QString boxes;  // host|file|user|password
    } cases[] = {
        {QString(), QStringLiteral("||sysdba|pendolari")},
        {QStringLiteral("C:\\ks\\is_pda.gdb"), QStringLiteral("||sysdba|pendolari")},
        {QStringLiteral(" LOCATION = srv ; data SOURCE= /a/b.gdb;USER ID=ala ;Password = x=y "),
         QStringLiteral("srv|/a/b.gdb|ala|x=y")},
        {QStringLiteral("Location=a;Location=b;bez znaku;provider=zzz"), QStringLiteral("b|||")},
        {QStringLiteral("Provider=IbOleDb;Location=;Data Source=f;User id=u;password=") + protectedPass,
         QStringLiteral("|f|u|tajne;1")},
        {QStringLiteral("Data Source=f;password=jawne"), QStringLiteral("|f||jawne")},
    };
    for (const auto& c : cases) {
        frmInterBaseConnect d(app, nullptr);
        // ConStr has to be set before Form_Load, which is the step that reads it and fills the
        // boxes.
        d.ConStr = c.conStr;
        d.Form_Load();
        EXPECT_EQ(d.txtHost->text() + u'|' + d.txtPath->text() + u'|' + d.txtUser->text() + u'|' + d.txtPass->text(),
                  c.boxes)
            << c.conStr.toStdString();
    }
    // Done after the table, because its first two rows expect the built-in default password and
    // this entry replaces it.
    RegistryHelper().write(QStringLiteral("interbaseDefaultPassword"), QStringLiteral("inne"));
    EXPECT_EQ(InterBaseSetup::load(app, QString()).password, QStringLiteral("inne"));
    frmInterBaseConnect d(app, nullptr);
    EXPECT_EQ(d.txtPass->echoMode(), QLineEdit::Password);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Parametry połączenia z bazą Interbase"));
    EXPECT_EQ(d.size(), QSize(452, 168));
}

TEST_F(SetupTest, OkWritesTheExactTextWithTheProtectedPasswordAndReadsItBack)
{
    QLineEdit editorPath;
    editorPath.setText(QStringLiteral("stary"));
    // The second argument is the editor's path box, which OK writes to. Dialogs made with nullptr
    // have no such target and are used here only for loading, testing or browsing.
    frmInterBaseConnect d(app, &editorPath);
    d.Form_Load();
    d.txtHost->setText(QString());
    d.txtPath->setText(QStringLiteral("/dane/IS_PDA.GDB"));
    d.txtUser->setText(QStringLiteral("SYSDBA"));
    // The ";" is chosen on purpose: it separates the parts of the connection text, so an
    // unprotected password containing it would be cut off when read back.
    d.txtPass->setText(QStringLiteral("ha;sło"));
    d.cmdOK_Click();
    const QString text = editorPath.text();
    // The key order and spelling are fixed, and an empty host still writes "Location=" instead of
    // dropping the key.
    const QString head = QStringLiteral("Provider=IbOleDb;Location=;Data Source=/dane/IS_PDA.GDB;User id=SYSDBA;password=");
    ASSERT_TRUE(text.startsWith(head)) << text.toStdString();
    const QString value = text.mid(head.size());
    EXPECT_TRUE(InterBaseLink::isProtected(value));
    EXPECT_FALSE(value.contains(u';'));
    EXPECT_EQ(d.result(), int(QDialog::Accepted));

    frmInterBaseConnect back(app, &editorPath);
    // Loading reads ConStr and not the editor box, so the text must be handed over explicitly.
    back.ConStr = text;
    back.Form_Load();
    EXPECT_EQ(back.txtPass->text(), QStringLiteral("ha;sło"));
    EXPECT_EQ(back.txtPath->text(), QStringLiteral("/dane/IS_PDA.GDB"));

    // A ";" in the other boxes would cut the text: refused, nothing written.
    for (QLineEdit* box : {back.txtHost, back.txtPath, back.txtUser}) {
        logUi.messages.clear();
        const QString was = box->text();
        box->setText(was + u';');
        back.show();
        back.cmdOK_Click();
        back.cmdTestConnection_Click();
        // One message comes from OK and one from the connection test, so both refuse the text
        // before doing anything with it.
        ASSERT_EQ(logUi.messages.size(), 2u);
        EXPECT_TRUE(logUi.messages[0].text.contains(QStringLiteral("\";\"")));
        EXPECT_EQ(back.focusWidget(), box);
        EXPECT_EQ(editorPath.text(), text);
        // Restored so that the next round has exactly one faulty box, and the focus check points
        // to that one.
        box->setText(was);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(SetupTest, TestOpensARealConnectionAndSaysWhyItFailed)
{
    const QString file = env.path(QStringLiteral("is_pda.fdb"));
    {
        // The inner block ends the FirebirdFile object before the dialog opens the same file.
        FirebirdFile fb(file);
        fb.exec("CREATE TABLE b_ksiega (konto INTEGER)");
    }
    frmInterBaseConnect d(app, nullptr);
    d.Form_Load();
    // The host box stays empty after loading, so the file is opened locally. Failures are
    // therefore about the file or the login and not about the network.
    d.txtPath->setText(file);
    d.txtPass->setText(QStringLiteral("masterkey"));
    d.cmdTestConnection_Click();
    ASSERT_EQ(logUi.messages.size(), 1u);
    EXPECT_EQ(logUi.messages[0].text, QStringLiteral("Połączenie z bazą danych zakończone pomyślne"));
    EXPECT_EQ(logUi.messages[0].icon, ui::Icon::None);
    EXPECT_EQ(logUi.messages[0].buttons, ui::Buttons::Ok);

    d.txtPath->setText(env.path(QStringLiteral("brak.fdb")));
    d.cmdTestConnection_Click();
    ASSERT_EQ(logUi.messages.size(), 2u);
    const QString failed = QStringLiteral("Połączenie z bazą danych nie powiodło się. Opis błędu:");
    EXPECT_TRUE(logUi.messages[1].text.startsWith(failed));
    EXPECT_GT(logUi.messages[1].text.size(), failed.size());
    // The description follows the colon directly, with no space between them. The check before it
    // makes sure that there is a description at all.
    EXPECT_NE(logUi.messages[1].text[failed.size()], u' ');
    EXPECT_EQ(logUi.messages[1].icon, ui::Icon::Critical);
    // The error text is shown on screen, so the password from the connection text must not turn up
    // in it.
    EXPECT_FALSE(logUi.messages[1].text.contains(QStringLiteral("masterkey")));
}

TEST_F(SetupTest, TestChecksTheTypedConditionAgainstTheDatabasesColumns)
{
    const QString file = env.path(QStringLiteral("is_pda.fdb"));
    {
        FirebirdFile fb(file);
        fb.exec("CREATE TABLE b_ksiega (konto INTEGER, subkonto INTEGER)");
    }
    const QString passed = QStringLiteral("Połączenie z bazą danych zakończone pomyślne");
    // The condition is judged against the columns of the file just created: SUBKONTO matches
    // subkonto despite its case, pkonto is not there, and Mid is not among the permitted
    // functions. The quoted condition is trimmed, so " pkonto = 1 " is shown without its outer
    // spaces.
    const struct {
        const char* condition;
        QString message;
    } cases[] = {
        {"", passed},
        {"subkonto = 1 or SUBKONTO in (2, 3)", passed},
        {"Mid(subkonto, 1, 1) = '1'",
         passed + QStringLiteral("\r\nWarunek dodatkowy \"Mid(subkonto, 1, 1) = '1'\" nie może być użyty: Niedozwolona "
                                 "funkcja Mid w wyrażeniu (w bazie InterBase można użyć funkcji: Left, Right, Trim, Upper, "
                                 "Lower).")},
        {" pkonto = 1 ", passed + QStringLiteral("\r\nWarunek dodatkowy \"pkonto = 1\" nie może być użyty: Nieznane pole "
                                                 "pkonto w wyrażeniu.")},
    };
    for (const auto& c : cases) {
        logUi.messages.clear();
        frmInterBaseConnect d(app, nullptr);
        d.Form_Load();
        d.txtPath->setText(file);
        d.txtPass->setText(QStringLiteral("masterkey"));
        // Condition is set directly, in the place of the row editor, which normally passes its
        // extra condition.
        d.Condition = QString::fromUtf8(c.condition);
        d.cmdTestConnection_Click();
        ASSERT_EQ(logUi.messages.size(), 1u) << c.condition;
        EXPECT_EQ(logUi.messages[0].text, c.message) << c.condition;
        // The connection itself worked, so a bad condition is a warning added below the success
        // text, unlike the critical icon of a failed connection.
        EXPECT_EQ(logUi.messages[0].icon, c.message == passed ? ui::Icon::None : ui::Icon::Warning) << c.condition;
    }
}

TEST_F(SetupTest, BrowseForTheDatabaseFileAndTheHintWindow)
{
    frmInterBaseConnect d(app, nullptr);
    d.Form_Load();
    d.txtPath->setText(QStringLiteral("/ks/stary.gdb"));
    // The answers are used up in order: the first click is cancelled and keeps the old path, the
    // second delivers the file.
    logUi.files = {QString(), QStringLiteral("/ks/IS_PDA.GDB")};
    d.cmdBrowse_Click();
    EXPECT_EQ(d.txtPath->text(), QStringLiteral("/ks/stary.gdb"));
    d.cmdBrowse_Click();
    EXPECT_EQ(d.txtPath->text(), QStringLiteral("/ks/IS_PDA.GDB"));
    ASSERT_EQ(logUi.fileDialogs.size(), 2u);
    EXPECT_EQ(logUi.fileDialogs[0].caption, QStringLiteral("Wskaż plik bazy danych INTERBASE"));
    EXPECT_EQ(logUi.fileDialogs[0].filter, QStringLiteral("Pliki gdb (Is_pda.gdb);;Wszystkie pliki (*.*)"));
    EXPECT_EQ(logUi.fileDialogs[0].directory, QStringLiteral("/ks/stary.gdb"));

    // The hint uses "\r\n" as its line break, and splitting on it must give 11 lines, of which
    // index 6 is the blank one between paragraphs. The trailing spaces checked below belong to the
    // text.
    const QStringList lines = frmInterBaseConnect::hintText().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 11);
    EXPECT_TRUE(lines[6].isEmpty());
    EXPECT_EQ(lines[4], QStringLiteral("gds_db      3050/tcp "));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("znajdującym się ")));
    EXPECT_EQ(lines[10], QStringLiteral("lub jeśli nie możemy korzystać z UNC to:\\\\nazwa_komputera\\d:\\katalog\\plik.gdb"));
    EXPECT_FALSE(frmInterBaseConnect::hintText().contains(QStringLiteral("\n\n")));

    QStringList shown;
    QString closeText;
    whenModal<frmHelp>([&](frmHelp* h) {
        // A plain text box returns its lines separated by "\n" alone, so the split differs from
        // the one above while the resulting lists must be equal.
        shown = h->txtHelp->toPlainText().split(u'\n');
        closeText = h->cmdClose->text() + u'|' + h->windowTitle();
        h->cmdClose_Click();
    });
    d.cmdHelp_Click();
    EXPECT_EQ(shown, lines);
    EXPECT_EQ(closeText, QStringLiteral("&Zamknij|Wskazówki dotyczące połączenia z bazą interBase"));
}

// ---- the whole road ----

TEST_F(SetupTest, ARadixRowConfiguredThroughTheWindowsIsWhatTheNextFillReads)
{
    const QString dir = radixFolder(QStringLiteral("radix"));
    // A different system is stored at the start, so finding "Radix" later can only come from this
    // pass through the windows.
    setProvider(QStringLiteral("Wintaro"));
    frmAccountingsSystemSetup setup(app);
    setup.cboProvider->setCurrentIndex(1);
    whenModal<frmRadixConfig>([&](frmRadixConfig* list) {
        // The editor's callback is registered inside the list's callback, just before the Add
        // click that opens it. Each level closes its own window, so control returns from the
        // inside out.
        whenModal<frmRadixItemEdit>([&](frmRadixItemEdit* e) {
            // The folder is entered without its separator, so the fill also depends on the editor
            // having completed the path before storing it.
            fillEditor(*e, QStringLiteral("201"), QStringLiteral("Wszystkie"), dir.chopped(1), QStringLiteral("Wydatki"),
                       QStringLiteral("winien"));
            e->cmdOK_Click();
        });
        list->cmdAdd_Click();
        list->cmdExit_Click();
    });
    setup.cmdConfigure_Click();
    setup.cmdOK_Click();
    ASSERT_TRUE(errors.empty());
    EXPECT_EQ(stored(), QStringLiteral("Radix"));

    fill(-1);
    // The February posting on 201/750/75023/4210 arrives as section 75023, with 4210 split into
    // paragraph 421 and 0, the amount 100 and its document date. An error in the stored path,
    // account or side would leave this list empty or different.
    EXPECT_EQ(executionRows(), (QStringList{QStringLiteral("75023|421|0|-1|100|2005-02-15|0|-|")}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(SetupTest, TheMenuCommandOpensTheChoiceWithOrWithoutABudget)
{
    const MainCommand* c = findCommand(QStringLiteral("mnu_accounting"));
    // Stops here when the command is not found, since the next lines use the pointer.
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(isBuilt(*c));
    EXPECT_FALSE(c->needsBudget);
    frmMain window(app, [] { return static_cast<refreshKit*>(new FolderRefreshKit); });
    // Puts the menu into its state without an open budget. The command must stay enabled there,
    // which agrees with needsBudget being false.
    window.setMenu(false);
    EXPECT_TRUE(window.control(QStringLiteral("mnu_accounting"))->isEnabled());
    QString title;
    whenModal<frmAccountingsSystemSetup>([&](frmAccountingsSystemSetup* d) {
        title = d->windowTitle();
        d->cmdCancel_Click();
    });
    // Runs the command by its menu name, so the link from the menu entry to the window is tested
    // and not only the window itself.
    window.runCommand(QStringLiteral("mnu_accounting"));
    EXPECT_EQ(title, QStringLiteral("Konfiguracja bazy księgowej"));
}

}  // namespace
