// Tests of the customizable graphics: templates, catalogue, chance draws and the two files.
#include "CustomizeCategory.h"
#include "CustomizeGraphicsSuperClass.h"
#include "CustomizeRepro.h"
#include "CustomizeReproElement.h"
#include "proBuildingManager.h"
#include "proPrototype.h"
#include "proTestSupport.h"
#include "qkMem.h"
#include "qkRandom.h"
#include "qkStreamBin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Both paths are relative to the fixture's m_Root. The error reports checked further down spell
// the same file as '../data/customGraphicsTemplate.cg', so the two forms are not interchangeable
// in expectations.
const char* kTemplateFile = "data/customGraphicsTemplate.cg";
const char* kCategoryFile = "data/customGraphicsCategory.cat";

// A small catalogue: category "cars" with lists "red" (two cars) and "empty", category "plants".
void FillCatalogue(CustomizeGraphicsSuperClass& graphics)
{
    // Elements refer to a category by its position, so "cars" is 0 and "plants" is 1 in SetElement
    // and PickPrototype, even though the m_Number of the first category is -1.
    CustomizeCategory* cars = graphics.AddCategory(qkString("cars"));
    // AddList returns the index of the new list, here 0, and AddItem takes that index. The order
    // of the two cars matters: red is item 0 and wreck is item 1, and the draws in the picking
    // test depend on it.
    cars->AddItem(cars->AddList(qkString("red")), qkString("deco_car_red"));
    cars->AddItem(0, qkString("deco_car_wreck"));
    // This list gets index 1 and stays without items. It serves the tests that need a list which
    // exists but offers nothing to draw.
    cars->AddList(qkString("empty"));
    CustomizeCategory* plants = graphics.AddCategory(qkString("plants"));
    plants->AddItem(plants->AddList(qkString("pots")), qkString("deco_plant_pot"));

    // After AddGraphic no test deletes a template that it handed over, so the set of graphics
    // holds it from then on.
    CustomizeRepro* house = qkNEW(qkMEM_CAT_DEFAULT, CustomizeRepro);
    house->SetElement(0, qkString("DUM_VOITURE_01"), 0, 0, 0, 100);
    // The second call on slot 0 names another category, so it adds a pair instead of a new
    // element. The chance belongs to the whole element, so 80 replaces 100.
    house->SetElement(0, qkString("DUM_VOITURE_01"), 1, 0, 0, 80);
    // Slot 1 is skipped on purpose: the template has three slots with a hole in the middle, which
    // saving and loading must preserve.
    house->SetElement(2, qkString("dum_plant_01"), 1, 0, 0, 50);
    graphics.AddGraphic(qkString("House_Small"), house);
    // The variant starts as a separate copy, so deleting its slot 2 leaves the plant of the first
    // template in place. The reload test still finds that element with chance 50.
    CustomizeRepro* variant = house->Clone();
    variant->DeleteElement(2);
    graphics.AddGraphic(qkString("house_small_var2"), variant);
}

// The length is passed explicitly because the streams contain zero bytes; building the string from
// the pointer alone would stop at the first of them.
std::string Bytes(qkStreamBin& stream)
{
    return std::string(reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetLength());
}

// Fixture for the tests that touch the disk. The base class supplies m_Root, the report counter
// m_Reports and the Read, Write and Exists helpers; this class only adds the data folder.
class CustomizeFiles : public proFolderTest
{
protected:
    void SetUp() override
    {
        // The base version has to be called by hand, since an override replaces it, and it must
        // come first because the next line already uses m_Root.
        proFolderTest::SetUp();
        // Save does not create this folder by itself: without it nothing is written, as the last
        // test of the file shows.
        std::filesystem::create_directories(m_Root / "data");
    }
};

} // namespace

// The words are tried in a fixed order, not by their position in the name: "dum_tree_deco" and
// "dum_deco_tree" both give 1 because tree is tried before deco. A name with none of the words, or
// an empty one, gives -1.
TEST(CustomizeReproElement, TheKindComesFromTheFirstWordFoundInTheDummyName)
{
    const struct
    {
        const char* m_Name;
        int32_t m_Kind;
    } cases[] = {{"dum_voiture_1", 0}, {"dum_tree_deco", 1}, {"dum_deco_tree", 1}, {"dum_plant", 2},
                 {"dum_fumee_02", 3},  {"dum_deco", 5},      {"dum_door", -1},     {"", -1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // A new template for each case keeps slot 0 empty, so neither an earlier name nor an
        // earlier pair can influence the result.
        CustomizeRepro repro;
        ASSERT_TRUE(repro.SetElement(0, qkString(c.m_Name), 0, 0, 0, 100));
        EXPECT_EQ(repro.GetElement(0)->m_Kind, c.m_Kind);
    }
    CustomizeRepro upper;
    // The name is stored in lower case, and the kind is found for an upper-case name as well.
    upper.SetElement(0, qkString("DUM_FUMEE"), 0, 0, 0, 100);
    EXPECT_EQ(upper.GetElement(0)->m_Kind, 3);
    EXPECT_STREQ(upper.GetElement(0)->m_DummyName.c_str(), "dum_fumee");
}

TEST(CustomizeRepro, SetElementAddsPairsOnceAndNeverGrowsPastTwoHundredSlots)
{
    CustomizeRepro repro;
    // Setting slot 3 of an empty template grows it to four slots; slots 0 to 2 are null, so code
    // that walks the slots must expect null elements.
    EXPECT_TRUE(repro.SetElement(3, qkString("dum_a"), 1, 2, 0, 70));
    EXPECT_EQ(repro.GetSlotCount(), 4u);
    EXPECT_EQ(repro.GetElement(0), nullptr);
    // The pair (1, 2) is already in the slot, so the call reports that nothing was added.
    EXPECT_FALSE(repro.SetElement(3, qkString("dum_a"), 1, 2, 0, 70));
    // Same category but another list makes a new pair. m_Categories and m_Lists run in parallel
    // and become {1, 1} and {2, 3}, while the reserved value and the chance are single fields that
    // take the latest values, 5 and 60.
    EXPECT_TRUE(repro.SetElement(3, qkString("dum_a"), 1, 3, 5, 60));
    const CustomizeReproElement* e = repro.GetElement(3);
    ASSERT_EQ(e->m_Categories.size(), 2u);
    EXPECT_EQ(e->m_Lists[1], 3);
    EXPECT_EQ(e->m_Reserved, 5);
    EXPECT_EQ(e->m_Chance, 60);
    // Index 199 is the last one allowed, since it makes exactly 200 slots. Index 200 is refused
    // and leaves the count as it was.
    EXPECT_TRUE(repro.SetElement(199, qkString("dum_last"), 0, 0, 0, 100));
    EXPECT_FALSE(repro.SetElement(200, qkString("dum_over"), 0, 0, 0, 100));
    EXPECT_EQ(repro.GetSlotCount(), 200u);
    EXPECT_EQ(repro.FindElement(qkString("DUM_LAST")), repro.GetElement(199));
    // A size above the limit cannot be used to get round it: the count is still 200 afterwards.
    repro.Resize(1000);
    EXPECT_EQ(repro.GetSlotCount(), 200u);
    // Shrinking drops the elements beyond the new size, so "dum_a" from slot 3 can no longer be
    // found.
    repro.Resize(2);
    EXPECT_EQ(repro.GetSlotCount(), 2u);
    EXPECT_EQ(repro.FindElement(qkString("dum_a")), nullptr);
}

TEST(CustomizeRepro, ACloneCopiesEveryElement)
{
    CustomizeRepro repro;
    repro.SetElement(1, qkString("dum_tree"), 2, 4, 9, 33);
    CustomizeRepro* copy = repro.Clone();
    ASSERT_EQ(copy->GetSlotCount(), 2u);
    // Empty slots are copied as empty slots, which keeps the element indices equal in both
    // templates.
    EXPECT_EQ(copy->GetElement(0), nullptr);
    const CustomizeReproElement* e = copy->GetElement(1);
    ASSERT_NE(e, nullptr);
    // The element must be a different object. If the two templates shared it, changing or deleting
    // it in one would affect the other.
    EXPECT_NE(e, repro.GetElement(1));
    EXPECT_STREQ(e->m_DummyName.c_str(), "dum_tree");
    EXPECT_EQ(e->m_Categories[0], 2);
    EXPECT_EQ(e->m_Lists[0], 4);
    EXPECT_EQ(e->m_Reserved, 9);
    EXPECT_EQ(e->m_Chance, 33);
    EXPECT_EQ(e->m_Kind, 1);
    // A clone that is not given to AddGraphic remains the caller's to delete.
    qkDELETE(copy);
}

TEST(CustomizeCategory, ItemsAreAddedOnceAndRemovedFromTheAskedListOnly)
{
    CustomizeCategory category;
    EXPECT_EQ(category.AddList(qkString("first")), 0);
    EXPECT_EQ(category.AddList(qkString("second")), 1);
    category.AddItem(0, qkString("car"));
    // The comparison ignores case, so "CAR" counts as the "car" already in list 0 and the size
    // stays 1.
    category.AddItem(0, qkString("CAR"));
    category.AddItem(1, qkString("car"));
    // There is no list 7, so the call has no effect; it neither creates lists up to that index nor
    // fails.
    category.AddItem(7, qkString("car"));
    EXPECT_EQ(category.GetItems(0)->size(), 1u);
    // The same name also sits in list 0 and must survive there. List 1 remains as an empty list,
    // so GetItems(1) still returns a pointer, unlike index 2, which gives null.
    category.RemoveItem(1, qkString("Car"));
    EXPECT_EQ(category.GetItems(0)->size(), 1u);
    EXPECT_TRUE(category.GetItems(1)->empty());
    // A negative index matches no list. It must not be taken as a request to remove the item from
    // all of them.
    category.RemoveItem(-1, qkString("car"));
    EXPECT_EQ(category.GetItems(0)->size(), 1u);
    EXPECT_EQ(category.GetItems(2), nullptr);
}

TEST(CustomizeGraphicsSuperClass, CategoriesAreNumberedFromMinusOneAndNamedOnce)
{
    CustomizeGraphicsSuperClass graphics;
    CustomizeCategory* first = graphics.AddCategory(qkString("Cars"));
    ASSERT_NE(first, nullptr);
    // A category's number is its position minus one: the three categories added here get -1, 0 and
    // 1.
    EXPECT_EQ(first->m_Number, -1);
    // A duplicate name, compared without case, returns null and not the existing category, so
    // callers must check the result before using it. The refusal uses up no number, as the next
    // category still gets 0.
    EXPECT_EQ(graphics.AddCategory(qkString("CARS")), nullptr);
    EXPECT_EQ(graphics.AddCategory(qkString("plants"))->m_Number, 0);
    // The empty string is treated like any other name: accepted once with the next number, then
    // refused as a duplicate.
    EXPECT_EQ(graphics.AddCategory(qkString(""))->m_Number, 1);
    EXPECT_EQ(graphics.AddCategory(qkString("")), nullptr);
    EXPECT_TRUE(graphics.HasCategory(qkString("cars")));
    EXPECT_EQ(graphics.GetCategoryCount(), 3u);
}

TEST(CustomizeGraphicsSuperClass, TemplatesAreFoundWithoutRegardToCaseAndReplaced)
{
    // The catcher has to be in place before the calls whose reports are counted at the end of the
    // test.
    proReportCatch reports;
    CustomizeGraphicsSuperClass graphics;
    FillCatalogue(graphics);
    EXPECT_NE(graphics.FindGraphic(qkString("HOUSE_SMALL")), nullptr);
    CustomizeRepro* replacement = qkNEW(qkMEM_CAT_DEFAULT, CustomizeRepro);
    // The key ignores case, so this replaces the template added as "House_Small" instead of adding
    // a third. The count therefore stays 2.
    EXPECT_TRUE(graphics.AddGraphic(qkString("house_small"), replacement));
    EXPECT_EQ(graphics.FindGraphic(qkString("House_Small")), replacement);
    EXPECT_EQ(graphics.GetGraphicCount(), 2u);
    qkVString names;
    graphics.ListGraphicNames(names);
    EXPECT_EQ(names.size(), 2u);
    // The first call removes the only entry of that name, so the second, in another case, finds
    // nothing. Across both calls one report lists "house_small_var2", the template still held.
    EXPECT_TRUE(graphics.RemoveGraphic(qkString("HOUSE_SMALL")));
    EXPECT_FALSE(graphics.RemoveGraphic(qkString("house_small")));
    EXPECT_EQ(reports.CountContaining("--> house_small_var2"), 1u);
}

TEST(CustomizeGraphicsSuperClass, TheHashOfTheRegistryIsTheDesignedOne)
{
    EXPECT_EQ(ClassRegisterStringValue<CustomizeRepro>::Hash(""), 0u);
    EXPECT_EQ(ClassRegisterStringValue<CustomizeRepro>::Hash("a"), 97u);
    // The expected value doubles the hash of "a", from 97 to 194, and XORs in the code of "b", 98,
    // which gives 160.
    EXPECT_EQ(ClassRegisterStringValue<CustomizeRepro>::Hash("ab"), 98u ^ 194u);
    // The character is taken as signed: 0xE9 is -23, which widens to 0xFFFFFFE9. With an unsigned
    // character the result would be 0xE9, so names with accented letters would hash differently.
    EXPECT_EQ(ClassRegisterStringValue<CustomizeRepro>::Hash("\xE9"), 0xFFFFFFE9u);
}

// The six words map to 0 to 5 and only count at the start of the name, in either case. "car_suit"
// has its word at the end, so it gets 6, the value for no culture, as does the empty name.
TEST(CustomizeGraphicsSuperClass, CultureWordsAtTheStartOfAName)
{
    const struct
    {
        const char* m_Name;
        int32_t m_Culture;
    } cases[] = {{"Suits_car", 0},  {"prepy_bike", 1}, {"allam_flag", 2}, {"LOWLIFE_bin", 3},
                 {"fringe_tag", 4}, {"bobo_bike", 5},  {"car_suit", 6},   {"", 6}};
    for (const auto& c : cases)
        EXPECT_EQ(CustomizeGraphicsSuperClass::CultureOfGraphicName(qkString(c.m_Name)), c.m_Culture) << c.m_Name;
}

TEST(CustomizeGraphicsSuperClass, PicksFollowTheChanceDrawOfTheFifteenBitGenerator)
{
    // The graphics are never handed this manager, yet their picks are compared with its
    // prototypes. It must therefore exist and hold the names before the first pick.
    proBuildingManager buildings;
    for (const char* name : {"deco_car_red", "deco_car_wreck", "deco_plant_pot"})
    {
        proPrototype* p = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
        p->SetName(qkString(name));
        buildings.AddPrototype(p);
    }
    CustomizeGraphicsSuperClass graphics;
    FillCatalogue(graphics);
    qkRandom stream;
    // The graphics draw from this very object and not from a copy, which is why the Seed calls on
    // it below steer the picks.
    graphics.SetRandom(&stream);

    // The classic generator from seed 1 gives 41, 18467, 6334, 26500, ...
    stream.Seed(1);
    EXPECT_EQ(graphics.Rand(), 41);
    EXPECT_EQ(graphics.Rand(), 18467);

    // Seed 1: r1 = 41 picks item 41 % 2 = 1; the percentage of 18467 is 56.
    const struct
    {
        int32_t m_Chance;
        const char* m_Picked;
    } cases[] = {{100, "deco_car_wreck"}, {56, "deco_car_wreck"}, {55, nullptr}, {0, nullptr}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Chance);
        // Each pick advances the stream, so every case has to start again from the same seed.
        stream.Seed(1);
        proPrototype* picked = graphics.PickPrototype(0, 0, c.m_Chance);
        if (c.m_Picked == nullptr)
            EXPECT_EQ(picked, nullptr);
        else
            EXPECT_EQ(picked, buildings.FindByName(c.m_Picked));
    }

    // A chance of 0 places a graphic only when the percentage draw truncates to 0 (at most 327).
    stream.Seed(1);
    uint32_t placed = 0;
    // The list holds a single item, so whether something is placed depends on the chance draw
    // alone. About 328 of 32768 values pass, roughly 20 in 2000 tries, well inside the bounds of 0
    // and 60.
    for (int i = 0; i < 2000; ++i)
        placed += graphics.PickPrototype(1, 0, 0) != nullptr ? 1 : 0;
    EXPECT_GT(placed, 0u);
    EXPECT_LT(placed, 60u);

    // No draw is made from an empty or missing list.
    stream.Seed(7);
    // The three calls cover an empty list, a missing category and a negative list index. The state
    // is still the seed afterwards, so such a pick does not shift the results of later ones.
    EXPECT_EQ(graphics.PickPrototype(0, 1, 100), nullptr);
    EXPECT_EQ(graphics.PickPrototype(5, 0, 100), nullptr);
    EXPECT_EQ(graphics.PickPrototype(0, -1, 100), nullptr);
    EXPECT_EQ(stream.GetState(), 7u);

    // Without a stream of its own, the picks draw from the process-wide stream.
    graphics.SetRandom(nullptr);
    qkGetRandom().Seed(1);
    EXPECT_EQ(graphics.PickPrototype(0, 0, 100), buildings.FindByName("deco_car_wreck"));
    // 6334 is the third number from seed 1, which shows that one pick takes exactly two draws: the
    // item and the chance.
    EXPECT_EQ(qkGetRandom().Next(), 6334);
}

TEST_F(CustomizeFiles, SavingAFreshSetCreatesBothFilesAndLoadingGivesThemBackByteForByte)
{
    CustomizeGraphicsSuperClass graphics;
    FillCatalogue(graphics);
    ASSERT_TRUE(graphics.Save());
    ASSERT_TRUE(Exists(kTemplateFile));
    ASSERT_TRUE(Exists(kCategoryFile));
    // The first bytes are kept in memory because the files themselves are deleted and written
    // again below.
    const std::string templates = Read(kTemplateFile);
    const std::string categories = Read(kCategoryFile);

    // Loading into a fresh object makes sure that whatever is found below came from the files.
    CustomizeGraphicsSuperClass again;
    again.Load();
    EXPECT_EQ(m_Reports.Count(), 0u);
    EXPECT_EQ(again.GetGraphicCount(), 2u);
    ASSERT_EQ(again.GetCategoryCount(), 2u);
    EXPECT_EQ(again.GetCategory(0)->m_Number, -1);
    // The order of items inside a list is saved too; a different order would change which item a
    // given draw picks.
    EXPECT_STREQ(again.GetCategory(0)->GetItems(0)->at(1).c_str(), "deco_car_wreck");
    const CustomizeRepro* house = again.FindGraphic(qkString("house_small"));
    ASSERT_NE(house, nullptr);
    ASSERT_EQ(house->GetSlotCount(), 3u);
    EXPECT_EQ(house->GetElement(1), nullptr);
    EXPECT_EQ(house->GetElement(0)->m_Categories.size(), 2u);
    EXPECT_EQ(house->GetElement(2)->m_Chance, 50);

    // Both files must go before the second save. Otherwise a save that wrote nothing would leave
    // the old bytes and the comparison would still pass.
    std::filesystem::remove(m_Root / kTemplateFile);
    std::filesystem::remove(m_Root / kCategoryFile);
    ASSERT_TRUE(again.Save());
    EXPECT_EQ(Read(kTemplateFile), templates);
    EXPECT_EQ(Read(kCategoryFile), categories);
}

TEST_F(CustomizeFiles, TheFileFormsAreTheDesignedBytes)
{
    CustomizeGraphicsSuperClass graphics;
    CustomizeCategory* cars = graphics.AddCategory(qkString("c"));
    cars->AddItem(cars->AddList(qkString("l")), qkString("p"));
    CustomizeRepro* repro = qkNEW(qkMEM_CAT_DEFAULT, CustomizeRepro);
    // The upper-case names "D" and "G" appear in lower case in the bytes below. Using slot 1 also
    // forces an empty slot 0 into the file.
    repro->SetElement(1, qkString("D"), 0, 0, 0, 100);
    graphics.AddGraphic(qkString("G"), repro);

    qkStreamBin templates;
    graphics.WriteTemplates(templates);
    // The explicit length of 66 is needed because the literal contains zeros. Numbers are
    // little-endian, and string lengths count the terminator, so "g" has length 2. In the chance
    // field the letter d is simply the byte 100.
    const std::string expectedTemplates("\x01\0\0\0"                           // one template
                                        "\x02\0\0\0g\0"                        // its name
                                        "\0\0\0\x80\xBE\xBE"                   // tag of version 0
                                        "\x02\0\0\0"                           // two slots
                                        "\0"                                   // slot 0 empty
                                        "\x01\0\0\0\x80\xBE\xBE"               // slot 1 present, its tag
                                        "\0\0\0\0d\0\0\0\xFF\xFF\xFF\xFF"      // reserved 0, chance 100, kind -1
                                        "\x02\0\0\0d\0"                        // dummy name
                                        "\x01\0\0\0\0\0\0\0\x01\0\0\0\0\0\0\0" // categories {0}, lists {0}
                                        "\xED\xED\xED\xED",                    // element and template end tags
                                        66);
    EXPECT_EQ(Bytes(templates), expectedTemplates);

    qkStreamBin categories;
    graphics.WriteCategories(categories);
    // The list names come first as one counted array, and the contents of the lists follow as a
    // second one with its own count. A reader has to match the two by index.
    const std::string expectedCategories("\x01\0\0\0"                         // one category
                                         "\xFF\xFF\xFF\xFF"                   // number -1
                                         "\x02\0\0\0c\0"                      // name
                                         "\x01\0\0\0\x02\0\0\0l\0"            // list names
                                         "\x01\0\0\0\x01\0\0\0\x02\0\0\0p\0", // one list of one name
                                         38);
    EXPECT_EQ(Bytes(categories), expectedCategories);
}

TEST_F(CustomizeFiles, AWriteProtectedTemplateFileStopsTheWholeSave)
{
    Write(kTemplateFile, "old");
    std::filesystem::permissions(m_Root / kTemplateFile, std::filesystem::perms::owner_read);
    // An account such as root may write despite the missing permission, so the save would succeed
    // and the test would prove nothing.
    if (access((m_Root / kTemplateFile).c_str(), W_OK) == 0)
        GTEST_SKIP() << "the test runs with rights that ignore write protection";
    CustomizeGraphicsSuperClass graphics;
    FillCatalogue(graphics);
    EXPECT_FALSE(graphics.Save());
    EXPECT_EQ(m_Reports.CountContaining("Unable to save '../data/customGraphicsTemplate.cg'.\nFile is write-protected"),
              1u);
    // The template file is written first, and its failure ends the save, so no category file
    // appears that could disagree with the old templates.
    EXPECT_FALSE(Exists(kCategoryFile));
    EXPECT_EQ(Read(kTemplateFile), "old");
}

// The same stop under any rights: a folder stands where the template file must be written.
TEST_F(CustomizeFiles, AFolderInPlaceOfTheTemplateFileStopsTheWholeSave)
{
    std::filesystem::create_directories(m_Root / kTemplateFile);
    CustomizeGraphicsSuperClass graphics;
    FillCatalogue(graphics);
    EXPECT_FALSE(graphics.Save());
    EXPECT_EQ(m_Reports.CountContaining("Unable to save '../data/customGraphicsTemplate.cg'"), 1u);
    EXPECT_FALSE(Exists(kCategoryFile));
    EXPECT_TRUE(std::filesystem::is_directory(m_Root / kTemplateFile));
    // The folder must be neither replaced nor used as a place for leftover files.
    EXPECT_TRUE(std::filesystem::is_empty(m_Root / kTemplateFile));
}

TEST_F(CustomizeFiles, MissingFilesAreSkippedSilently)
{
    CustomizeGraphicsSuperClass graphics;
    FillCatalogue(graphics);
    // The folder is removed after the set is filled, so the test can tell that loading without
    // files leaves the contents in memory alone.
    std::filesystem::remove_all(m_Root / "data");
    graphics.Load();
    EXPECT_EQ(m_Reports.Count(), 0u);
    EXPECT_EQ(graphics.GetGraphicCount(), 2u);
    EXPECT_EQ(graphics.GetCategoryCount(), 2u);
}

TEST_F(CustomizeFiles, DamagedFilesAreReportedAndKeepWhatWasHeld)
{
    CustomizeGraphicsSuperClass graphics;
    FillCatalogue(graphics);
    ASSERT_TRUE(graphics.Save());
    const std::string templates = Read(kTemplateFile);
    const std::string categories = Read(kCategoryFile);
    const struct
    {
        const char* m_File;
        std::string m_Bytes;
    } cases[] = {
        {kTemplateFile, templates.substr(0, templates.size() - 5)},
        {kTemplateFile, std::string("\xFF\xFF\xFF\x7F", 4) + templates.substr(4)},
        {kTemplateFile,
         std::string("\x01\0\0\0\x02\0\0\0g\0\0\0\0\x80\xBE\xBE\xC9\0\0\0", 20) + std::string(300, '\0')},
        {kCategoryFile, categories.substr(0, categories.size() - 1)},
        {kCategoryFile, std::string("\x10\0\0\0", 4) + categories.substr(4)},
        {kCategoryFile, std::string("\x02", 1)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Bytes.size());
        // Reports from the previous case would otherwise satisfy the check for at least one
        // report.
        m_Reports.Clear();
        Write(templates.empty() ? "" : kTemplateFile, templates);
        // Good files are put back before the damaged one is written, so each case has one damaged
        // file only.
        Write(kCategoryFile, categories);
        Write(c.m_File, c.m_Bytes);
        // The same object goes through all the cases, so whatever one failed load spoiled would
        // also show in the following ones.
        graphics.Load();
        EXPECT_GE(m_Reports.Count(), 1u);
        EXPECT_EQ(graphics.GetGraphicCount(), 2u);
        EXPECT_EQ(graphics.GetCategoryCount(), 2u);
        ASSERT_NE(graphics.FindGraphic(qkString("house_small")), nullptr);
        EXPECT_EQ(graphics.FindGraphic(qkString("house_small"))->GetSlotCount(), 3u);
    }
}

TEST_F(CustomizeFiles, ElementsTheCatalogueCannotSupplyAreDroppedWithAReport)
{
    CustomizeGraphicsSuperClass graphics;
    FillCatalogue(graphics);
    CustomizeRepro* odd = qkNEW(qkMEM_CAT_DEFAULT, CustomizeRepro);
    // SetElement works on the template alone and knows no catalogue, so indices that fit no
    // category or list can be stored. Here they are category 9, list 4 of "cars", which has two
    // lists, and category -1.
    odd->SetElement(0, qkString("dum_far_category"), 9, 0, 0, 100);
    odd->SetElement(1, qkString("dum_far_list"), 0, 4, 0, 100);
    // List 1 of "cars" exists but is empty, and the element is kept: what counts is that the
    // indices are valid, not that there is something to draw.
    odd->SetElement(2, qkString("dum_good"), 0, 1, 0, 100);
    odd->SetElement(3, qkString("dum_negative"), -1, 0, 0, 100);
    graphics.AddGraphic(qkString("odd"), odd);
    graphics.Save();

    CustomizeGraphicsSuperClass again;
    again.Load();
    const CustomizeRepro* back = again.FindGraphic(qkString("odd"));
    // The template itself survives; only the unusable elements become empty slots, and the good
    // one keeps index 2.
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetElement(0), nullptr);
    EXPECT_EQ(back->GetElement(1), nullptr);
    EXPECT_NE(back->GetElement(2), nullptr);
    EXPECT_EQ(back->GetElement(3), nullptr);
    EXPECT_EQ(m_Reports.CountContaining("is dropped"), 3u);
}

TEST_F(CustomizeFiles, WithoutADataFolderNeitherFileIsWritten)
{
    std::filesystem::remove_all(m_Root / "data");
    CustomizeGraphicsSuperClass graphics;
    FillCatalogue(graphics);
    EXPECT_FALSE(graphics.Save());
    // A missing folder gives the same message as a protected file. It appears once and the folder
    // is not created on the way.
    EXPECT_EQ(m_Reports.CountContaining("Unable to save '../data/customGraphicsTemplate.cg'.\nFile is write-protected"),
              1u);
    EXPECT_FALSE(Exists("data"));
}
