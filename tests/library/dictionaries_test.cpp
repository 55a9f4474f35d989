/*
 * Tests the loading of dictionaries from the database into vectors of AppState, and the searches
 * that read them. A test inserts rows through the helpers, calls PopulateDictionaries with the
 * name of one dictionary or "all", and then checks the vectors or searches them. Element zero is
 * an empty record, so a size is one above the row count or the highest id, and an id of 0 from a
 * search means that nothing was found. Searches see what was loaded last, so rows have to be
 * inserted before loading.
 */
#include "library/Dictionaries.h"

#include "BudgetFixture.h"

namespace {

class DictionariesTest : public BudgetFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the statements below run on the database it prepares.
        BudgetFixture::SetUp();
        // The plain tables of the delivered file, emptied so that the test knows every row.
        native(QStringLiteral("DELETE FROM paragraphs; DELETE FROM subFunctions; DELETE FROM Functions; "
                              "DELETE FROM paragraphsPrzych; DELETE FROM groups;"));
        createUserFormats();
        usePlainTables();
    }

    void addRevenue(const QString& symbol, bool outlay, const db::Value& desc)
    {
        app.dataConnection->execute(
            QStringLiteral("insert into paragraphsPrzych (parp_symbol, parp_desc, parp_outlay) values (?, ?, ?)"),
            {symbol, desc, outlay});
    }
    // The id is chosen by the caller because it becomes the position in numberFormats; format is a
    // db::Value so that NULL can be stored.
    void addFormat(int id, const db::Value& format)
    {
        app.dataConnection->execute(
            QStringLiteral("insert into userformats (frt_id, frt_name, frt_Format) values (?, ?, ?)"),
            {id, QStringLiteral("F") + QString::number(id), format});
    }
    void addGroup(int id, const db::Value& name, bool outlays)
    {
        app.dataConnection->execute(QStringLiteral("insert into groups (grp_id, grp_name, grp_outlays) values (?, ?, ?)"),
                                    {id, name, outlays});
    }
};

TEST_F(DictionariesTest, AllLoadsEveryDictionaryWithAnEmptyElementZero)
{
    // Rows go in against symbol order, 600 before 010, 60016 before 01010 and 952 before 902, and
    // must come out sorted. Paragraphs are the exception: 430 stays ahead of 001, as it was
    // inserted.
    const std::int32_t f2 = addFunction(QStringLiteral("Functions"), QStringLiteral("600"));
    const std::int32_t f1 = addFunction(QStringLiteral("Functions"), QStringLiteral("010"));
    addSubFunction(QStringLiteral("subFunctions"), f2, QStringLiteral("60016"));
    const std::int32_t s1 = addSubFunction(QStringLiteral("subFunctions"), f1, QStringLiteral("01010"), true);
    const std::int32_t p1 = addParagraph(QStringLiteral("paragraphs"), QStringLiteral("430"), true, 1);
    addParagraph(QStringLiteral("paragraphs"), QStringLiteral("001"), false);
    addRevenue(QStringLiteral("952"), false, QStringLiteral("Kredyty"));
    addRevenue(QStringLiteral("902"), true, QStringLiteral("Spłaty"));
    addFormat(1, QStringLiteral("0"));
    addGroup(1, QStringLiteral("Wynagrodzenia"), true);

    PopulateDictionaries(app, QStringLiteral("all"));

    // Działy and rozdziały by symbol, paragraphs in the order the table holds them.
    ASSERT_EQ(app.functionDict.size(), 3u);
    EXPECT_EQ(app.functionDict[0].fun_id, 0);
    EXPECT_TRUE(app.functionDict[0].fun_symbol.isEmpty());
    EXPECT_EQ(app.functionDict[1].fun_symbol, u"010");
    EXPECT_EQ(app.functionDict[2].fun_symbol, u"600");
    ASSERT_EQ(app.subFunctionDict.size(), 3u);
    EXPECT_EQ(app.subFunctionDict[1].sub_symbol, u"01010");
    EXPECT_EQ(app.subFunctionDict[1].sub_id, s1);
    EXPECT_EQ(app.subFunctionDict[1].sub_function, f1);
    EXPECT_TRUE(app.subFunctionDict[1].sub_disabled);
    ASSERT_EQ(app.paragraphDict.size(), 3u);
    EXPECT_EQ(app.paragraphDict[1].par_id, p1);
    EXPECT_EQ(app.paragraphDict[1].par_symbol, u"430");
    EXPECT_EQ(app.paragraphDict[1].par_desc, u"Paragraf 430");
    EXPECT_TRUE(app.paragraphDict[1].par_outlays);
    EXPECT_EQ(app.paragraphDict[2].par_symbol, u"001");
    ASSERT_EQ(app.paragraphPrzychDict.size(), 3u);
    EXPECT_EQ(app.paragraphPrzychDict[1].parp_symbol, u"902");
    EXPECT_TRUE(app.paragraphPrzychDict[1].parp_outlay);
    EXPECT_EQ(app.paragraphPrzychDict[2].parp_desc, u"Kredyty");
    ASSERT_EQ(app.numberFormats.size(), 2u);
    ASSERT_EQ(app.paragraphGroups.size(), 2u);
    EXPECT_EQ(app.paragraphGroups[1].grp_name, u"Wynagrodzenia");
    EXPECT_TRUE(app.paragraphGroups[1].grp_outlays);
}

TEST_F(DictionariesTest, OnlyTheExactNameLoads)
{
    addParagraph(QStringLiteral("paragraphs"), QStringLiteral("430"), true);
    addFunction(QStringLiteral("Functions"), QStringLiteral("010"));

    // Near misses in case, a missing letter, a trailing blank or a part of a name load nothing:
    // size 1 is element zero alone, although both tables hold a row.
    for (const char* name : {"Paragraphs", "PARAGRAPHS", "paragraph", "paragraphs ", "All", "", "przych"}) {
        PopulateDictionaries(app, QString::fromLatin1(name));
        EXPECT_EQ(app.paragraphDict.size(), 1u) << name;
        EXPECT_EQ(app.functionDict.size(), 1u) << name;
    }

    PopulateDictionaries(app, QStringLiteral("paragraphs"));
    EXPECT_EQ(app.paragraphDict.size(), 2u);
    EXPECT_EQ(app.functionDict.size(), 1u);  // the others stay as they were
}

TEST_F(DictionariesTest, SearchesGiveTheFirstMatchOrTheEmptyRecord)
{
    // The vector becomes: empty, 001 income, 430 pierwszy, 430 drugi, 001 outlays. Asking for 430
    // with -1 gives index 2, the first of the equal pair; asking for 001 with -1 passes over index
    // 1 and gives index 4.
    const std::int32_t income = addParagraph(QStringLiteral("paragraphs"), QStringLiteral("001"), false);
    const std::int32_t first = addParagraph(QStringLiteral("paragraphs"), QStringLiteral("430"), true, 0,
                                            QStringLiteral("pierwszy"));
    addParagraph(QStringLiteral("paragraphs"), QStringLiteral("430"), true, 0, QStringLiteral("drugi"));
    const std::int32_t outlay001 = addParagraph(QStringLiteral("paragraphs"), QStringLiteral("001"), true);
    const std::int32_t fun = addFunction(QStringLiteral("Functions"), QStringLiteral("010"), true);
    const std::int32_t sub = addSubFunction(QStringLiteral("subFunctions"), fun, QStringLiteral("01010"), true);
    addRevenue(QStringLiteral("952"), false, QStringLiteral("Przychody"));
    PopulateDictionaries(app, QStringLiteral("all"));

    // The last argument picks the side: -1 stands for outlays and 0 for income, while another
    // value matches no record.
    EXPECT_EQ(getPar(app, QStringLiteral("430"), -1).par_id, first);
    EXPECT_EQ(getPar(app, QStringLiteral("430"), -1).par_desc, u"pierwszy");
    EXPECT_EQ(getPar(app, QStringLiteral("001"), 0).par_id, income);
    EXPECT_EQ(getPar(app, QStringLiteral("001"), -1).par_id, outlay001);

    // A withdrawn rozdział or dział is found like any other.
    EXPECT_EQ(getSubFun(app, QStringLiteral("01010")).sub_id, sub);
    EXPECT_TRUE(getSubFun(app, QStringLiteral("01010")).sub_disabled);
    EXPECT_EQ(getFun(app, QStringLiteral("010")).fun_id, fun);
    EXPECT_EQ(getParPrzych(app, QStringLiteral("952"), 0).parp_desc, u"Przychody");

    struct Miss {
        const char* what;
        std::int32_t id;
    };
    // Matching is on the whole symbol as text: 0101 is only the beginning of 01010, and 10 is not
    // 010 although the numbers are equal. Paragraph 430 exists as outlays only, so side 0 misses
    // it, and revenue 952 is stored on side 0, so -1 misses it.
    const Miss misses[] = {
        {"income symbol asked as outlays", getPar(app, QStringLiteral("430"), 0).par_id},
        {"side other than -1 and 0", getPar(app, QStringLiteral("430"), 1).par_id},
        {"symbol with a blank", getPar(app, QStringLiteral("430 "), -1).par_id},
        {"no such symbol", getPar(app, QStringLiteral("999"), -1).par_id},
        {"empty symbol", getPar(app, QString(), 0).par_id},
        {"rozdział by a prefix", getSubFun(app, QStringLiteral("0101")).sub_id},
        {"dział of another symbol", getFun(app, QStringLiteral("10")).fun_id},
        {"revenue on the other side", getParPrzych(app, QStringLiteral("952"), -1).parp_id},
    };
    for (const Miss& m : misses)
        EXPECT_EQ(m.id, 0) << m.what;
    // A miss still gives a record, with empty texts and false flags, so it can be read like a
    // found one.
    const paragraphRecord none = getPar(app, QStringLiteral("999"), -1);
    EXPECT_TRUE(none.par_symbol.isEmpty() && none.par_desc.isEmpty());
    EXPECT_FALSE(none.par_outlays || none.par_invest || none.par_disabled);
}

TEST_F(DictionariesTest, AnEmptyTableLeavesOnlyElementZero)
{
    // No rows were added, yet each vector keeps its element zero and the searches still answer
    // with id 0.
    PopulateDictionaries(app, QStringLiteral("all"));
    EXPECT_EQ(app.paragraphDict.size(), 1u);
    EXPECT_EQ(app.subFunctionDict.size(), 1u);
    EXPECT_EQ(app.functionDict.size(), 1u);
    EXPECT_EQ(app.paragraphPrzychDict.size(), 1u);
    EXPECT_EQ(app.numberFormats.size(), 1u);
    EXPECT_EQ(app.paragraphGroups.size(), 1u);
    EXPECT_EQ(getPar(app, QString(), 0).par_id, 0);
    EXPECT_EQ(getFun(app, QString()).fun_id, 0);
}

TEST_F(DictionariesTest, FormatsAndGroupsAreIndexedById)
{
    // Ids 1, 2 and 5 give six elements, with 3 and 4 left empty; groups 2 and 4 give five, with 0,
    // 1 and 3 empty.
    addFormat(1, QStringLiteral("# ### ##0.00;- # ### ##0.00;0.00"));
    addFormat(2, QStringLiteral("# ### ##0;- # ### ##0;0"));
    addFormat(5, QStringLiteral("0.00"));
    addGroup(2, QStringLiteral("Inwestycje"), true);
    addGroup(4, QStringLiteral("Podatki"), false);

    PopulateDictionaries(app, QStringLiteral("formats"));
    PopulateDictionaries(app, QStringLiteral("groups"));

    // Loading turns each blank of a format into a comma: # ### ##0 becomes #,###,##0, and the
    // section that starts with a minus and a blank becomes -,#,###,##0. A format without blanks,
    // 0.00, stays as it is.
    const std::vector<QString> formats = {QString(), QStringLiteral("#,###,##0.00;-,#,###,##0.00;0.00"),
                                          QStringLiteral("#,###,##0;-,#,###,##0;0"), QString(), QString(),
                                          QStringLiteral("0.00")};
    EXPECT_EQ(app.numberFormats, formats);
    ASSERT_EQ(app.paragraphGroups.size(), 5u);
    EXPECT_EQ(app.paragraphGroups[2].grp_name, u"Inwestycje");
    EXPECT_TRUE(app.paragraphGroups[2].grp_outlays);
    EXPECT_EQ(app.paragraphGroups[4].grp_name, u"Podatki");
    for (int empty : {0, 1, 3})
        EXPECT_TRUE(app.paragraphGroups[std::size_t(empty)].grp_name.isEmpty()) << empty;
}

TEST_F(DictionariesTest, InvestIsSetForAnyNonZeroValue)
{
    // NULL is accepted here and means false, with no error raised, unlike the NULL texts in the
    // next test. Values 1 and 2 both give true, so the number is reduced to a flag.
    addParagraph(QStringLiteral("paragraphs"), QStringLiteral("401"), true, nullptr);
    addParagraph(QStringLiteral("paragraphs"), QStringLiteral("402"), true, 0);
    addParagraph(QStringLiteral("paragraphs"), QStringLiteral("403"), true, 1);
    addParagraph(QStringLiteral("paragraphs"), QStringLiteral("404"), true, 2);
    PopulateDictionaries(app, QStringLiteral("paragraphs"));
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(getPar(app, QStringLiteral("401"), -1).par_invest);
    EXPECT_FALSE(getPar(app, QStringLiteral("402"), -1).par_invest);
    EXPECT_TRUE(getPar(app, QStringLiteral("403"), -1).par_invest);
    EXPECT_TRUE(getPar(app, QStringLiteral("404"), -1).par_invest);
}

TEST_F(DictionariesTest, ANullIsAnErrorOnItsRowAndSkippingLeavesTheMemberEmpty)
{
    // Answering Next skips the failed assignment and carries on after it, so the answer has to be
    // set before loading. The three errors are the description of 951, format 1 and the name of
    // group 1.
    answerErrors(errortrap::Next);
    addRevenue(QStringLiteral("951"), false, nullptr);
    addRevenue(QStringLiteral("952"), false, QStringLiteral("Kredyty"));
    addFormat(1, nullptr);
    addFormat(2, QStringLiteral("0"));
    addGroup(1, nullptr, true);

    PopulateDictionaries(app, QStringLiteral("all"));

    ASSERT_EQ(errors.size(), 3u);
    for (const errortrap::ErrorInfo& e : errors)
        EXPECT_EQ(e.procedure, u"Sub PopulateDictionaries");
    ASSERT_EQ(app.paragraphPrzychDict.size(), 3u);
    EXPECT_EQ(app.paragraphPrzychDict[1].parp_symbol, u"951");
    EXPECT_TRUE(app.paragraphPrzychDict[1].parp_desc.isEmpty());
    EXPECT_EQ(app.paragraphPrzychDict[2].parp_desc, u"Kredyty");
    EXPECT_EQ(app.numberFormats, (std::vector<QString>{QString(), QString(), QStringLiteral("0")}));
    ASSERT_EQ(app.paragraphGroups.size(), 2u);
    EXPECT_TRUE(app.paragraphGroups[1].grp_name.isEmpty());
    // grp_outlays is true although grp_name failed, which shows that just the one member was
    // skipped and not the row.
    EXPECT_TRUE(app.paragraphGroups[1].grp_outlays);
}

TEST_F(DictionariesTest, NoLimitOnTheNumberOfRecords)
{
    // One transaction around the inserts spares SQLite a commit for each of the 40000 rows. That
    // count is above 32767, the limit of a signed 16-bit index.
    app.dataConnection->beginTrans();
    for (int i = 0; i < 40000; ++i)
        addParagraph(QStringLiteral("paragraphs"), QString::number(i), i % 2 == 0);
    app.dataConnection->commitTrans();
    PopulateDictionaries(app, QStringLiteral("paragraphs"));
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(app.paragraphDict.size(), 40001u);
    // Row i sits at index i + 1, so 39998 is at 39999. Even numbers were added as outlays and odd
    // ones as income, which is why 39999 is found with 0 and not with -1.
    EXPECT_EQ(getPar(app, QStringLiteral("39998"), -1).par_id, app.paragraphDict[39999].par_id);
    EXPECT_EQ(getPar(app, QStringLiteral("39999"), 0).par_id, app.paragraphDict[40000].par_id);
    EXPECT_EQ(getPar(app, QStringLiteral("39999"), -1).par_id, 0);
}

}  // namespace
