// Tests over the sample data set of the data folder: its design folders and its customization files.
#include "CustomizeCategory.h"
#include "CustomizeGraphicsSuperClass.h"
#include "CustomizeRepro.h"
#include "lcDataHandlerL.h"
#include "proModuleBuilding.h"
#include "proModuleTree.h"
#include "proPrototype.h"
#include "proTestEntityClasses.h"
#include "proTestSupport.h"
#include "qkMem.h"
#include "vhTestPath.h"
#include "wdControllerBase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Checks that the sample data and the code that reads and writes it agree: a catalogue built in
// code must save to the very bytes of the sample files, the design folders must load with the
// expected values, and the text files must give the expected names. The folder tests work on
// copies under m_Root, so the sample set itself is only read. The entity classes and the text
// table are shared between tests, so each test that sets them takes them back at its end.
const std::filesystem::path kData = VH_DATA_DIR;

// The sample catalogue and templates, as the building customization editor makes them.
void BuildSampleCustomization(CustomizeGraphicsSuperClass& graphics)
{
    // The order of the categories matters: the elements below pass 0 with the lists of this one
    // and 1 with those of the plants. Swapping them would change the saved bytes.
    CustomizeCategory* cars = graphics.AddCategory(qkString("voitures"));
    // AddList returns the number that AddItem and SetElement need, so each list must exist before
    // its items and before the elements that name it. Numbers are used together with their own
    // category.
    const int32_t city = cars->AddList(qkString("city"));
    cars->AddItem(city, qkString("deco_car_red"));
    cars->AddItem(city, qkString("deco_car_blue"));
    const int32_t old = cars->AddList(qkString("old"));
    cars->AddItem(old, qkString("deco_car_wreck"));
    CustomizeCategory* plants = graphics.AddCategory(qkString("plants"));
    const int32_t pots = plants->AddList(qkString("pots"));
    plants->AddItem(pots, qkString("deco_plant_pot"));
    plants->AddItem(pots, qkString("lowlife_plant_weed"));

    CustomizeRepro* house = qkNEW(qkMEM_CAT_DEFAULT, CustomizeRepro);
    house->SetElement(0, qkString("dum_voiture_01"), 0, city, 0, 100);
    house->SetElement(0, qkString("dum_voiture_01"), 0, old, 0, 100);
    house->SetElement(1, qkString("dum_plant_01"), 1, pots, 0, 60);
    // The number 3 leaves 2 free, so the garage variant can drop 3 and use 2 without touching the
    // elements it shares with the house.
    house->SetElement(3, qkString("dum_plant_02"), 1, pots, 0, 30);
    graphics.AddGraphic(qkString("house_small"), house);
    // The clone is taken once the house is complete, so it starts with elements 0, 1 and 3 and
    // ends with 0, 1 and 2. Changing the house itself would alter a graphic already added.
    CustomizeRepro* garage = house->Clone();
    garage->DeleteElement(3);
    garage->SetElement(2, qkString("dum_voiture_02"), 0, city, 0, 80);
    graphics.AddGraphic(qkString("house_small_var2"), garage);
    CustomizeRepro* school = qkNEW(qkMEM_CAT_DEFAULT, CustomizeRepro);
    school->SetElement(0, qkString("dum_deco_tree_01"), 1, pots, 0, 100);
    graphics.AddGraphic(qkString("school"), school);
}

class proSampleData : public proFolderTest
{
protected:
    void SetUp() override
    {
        // The base fixture owns m_Root, so its setup must come first; the data folder is then made
        // inside it for the files to go into.
        proFolderTest::SetUp();
        std::filesystem::create_directories(m_Root / "data");
    }
    std::string ReadData(const char* name) const
    {
        // Binary mode keeps line ends as they are, which a comparison byte for byte needs. A file
        // that cannot be opened gives an empty string, so the fault shows up in the comparison and
        // not here.
        std::ifstream file(kData / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
};

} // namespace

TEST_F(proSampleData, TheCustomizationFilesAreWhatTheSaveOfTheSampleSetWrites)
{
    CustomizeGraphicsSuperClass graphics;
    BuildSampleCustomization(graphics);
    // One call writes both files. A change to the catalogue above therefore has to go together
    // with new sample files, or the two comparisons fail.
    ASSERT_TRUE(graphics.Save());
    EXPECT_EQ(Read("data/customGraphicsTemplate.cg"), ReadData("customGraphicsTemplate.cg"));
    EXPECT_EQ(Read("data/customGraphicsCategory.cat"), ReadData("customGraphicsCategory.cat"));
}

TEST_F(proSampleData, TheCustomizationFilesLoadAndSaveByteForByte)
{
    // The loader reads from the test's own folder, so copies of both files are put there first.
    Write("data/customGraphicsTemplate.cg", ReadData("customGraphicsTemplate.cg"));
    Write("data/customGraphicsCategory.cat", ReadData("customGraphicsCategory.cat"));
    CustomizeGraphicsSuperClass graphics;
    graphics.Load();
    // Loading the sample set must raise no report at all; the three graphics and two categories
    // are those that the builder above adds.
    EXPECT_EQ(m_Reports.Count(), 0u);
    EXPECT_EQ(graphics.GetGraphicCount(), 3u);
    EXPECT_EQ(graphics.GetCategoryCount(), 2u);
    ASSERT_NE(graphics.FindGraphic(qkString("house_small_var2")), nullptr);
    // The copies are deleted before saving. Otherwise a save that wrote nothing would still pass,
    // because the comparison would read the copies.
    std::filesystem::remove_all(m_Root / "data");
    std::filesystem::create_directories(m_Root / "data");
    ASSERT_TRUE(graphics.Save());
    EXPECT_EQ(Read("data/customGraphicsTemplate.cg"), ReadData("customGraphicsTemplate.cg"));
    EXPECT_EQ(Read("data/customGraphicsCategory.cat"), ReadData("customGraphicsCategory.cat"));
}

TEST_F(proSampleData, TheDesignFoldersLoadIntoTheManagers)
{
    std::filesystem::copy(kData / "Prototype", m_Root / "data" / "Prototype", std::filesystem::copy_options::recursive);
    // The class must be known before the building designs load: the 3 given for it is the class
    // number expected on the house below.
    proTestEntityClasses::Register("entbuilding", 3);
    // Both modules hold on to this controller, and being declared first it is destroyed last.
    wdControllerBase controller;
    proModuleBuilding buildings(&controller);
    proModuleTree trees(&controller);
    // Ignite is what loads the designs, so the copy of the folder and the class registration must
    // come before it.
    buildings.Ignite("");
    trees.Ignite("");
    // The INI design files give no service-emitter value (that section is obsolete: the values are in the XML
    // designs), so nothing is reported.
    EXPECT_EQ(m_Reports.Count(), 0u);

    // The exact count stops the test early when a design is added or lost, before single designs
    // are looked up.
    ASSERT_EQ(buildings.GetManager().GetCount(), 15u);
    const proPrototype* house = buildings.GetManager().FindByName("house_small");
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->m_EntityClassID, 3u);
    EXPECT_EQ(house->m_MaxCitoyen, 4u);
    EXPECT_FLOAT_EQ(house->m_ConstructionCost, 1200.0f);
    EXPECT_EQ(house->m_UserID, 101u);
    EXPECT_EQ(house->m_PosingType, E_POSING_TYPE_FLATTEN);
    ASSERT_EQ(house->m_InvalidSoilTypes.size(), 2u);
    EXPECT_EQ(house->m_InvalidSoilTypes[0], proSOIL_RIVER);
    EXPECT_TRUE(house->m_HasDummy);
    EXPECT_STREQ(house->m_Icon.c_str(), "menu_house_small.tga");
    const proPrototype* variant = buildings.GetManager().FindByName("house_small_b");
    ASSERT_NE(variant, nullptr);
    // The variant has a cost of its own, 1500 against 1200, while its number of citizens is the
    // same 4 as the house's.
    EXPECT_FLOAT_EQ(variant->m_ConstructionCost, 1500.0f);
    EXPECT_EQ(variant->m_MaxCitoyen, 4u);
    EXPECT_TRUE(variant->m_HasParticleDummy);
    const proPrototype* police = buildings.GetManager().FindByName("police_station");
    ASSERT_NE(police, nullptr);
    EXPECT_EQ(police->m_InfluenceType, E_PROTO_INFLUENCE_TYPE_ROAD);
    EXPECT_EQ(police->m_SimBuilding, nullptr);
    const proPrototype* school = buildings.GetManager().FindByName("school");
    ASSERT_NE(school, nullptr);
    EXPECT_TRUE(school->m_HasTransmitterJob);
    // The INI forms of the service buildings give their jobs (their service values live in their XML designs).
    for (const char* name : {"library", "theatre", "clinic", "market_hall", "peace_center", "radio_station"})
    {
        // The name is added to each failure message, since the loop would otherwise not tell which
        // building failed.
        const proPrototype* service = buildings.GetManager().FindByName(name);
        ASSERT_NE(service, nullptr) << name;
        EXPECT_TRUE(service->m_HasTransmitterJob) << name;
    }

    ASSERT_EQ(trees.GetManager().GetCount(), 2u);
    const proPrototype* oak = trees.GetManager().FindByName("oak");
    ASSERT_NE(oak, nullptr);
    EXPECT_EQ(oak->m_SpeedTreeSeed, 11u);
    EXPECT_EQ(oak->m_SnapRotationAngle, 16);
    // Every tree is priced when a placement clears it.
    EXPECT_EQ(oak->m_DestructionCost, 10.0f);
    // The modules are shut down before the controller leaves scope, and the class register is
    // cleared so that the next test does not find the entry made here.
    buildings.Shutdown();
    trees.Shutdown();
    proTestEntityClasses::Clear();
}

TEST(proSampleTexts, VariantNamesComeFromTheLocalisedTexts)
{
    lcDataHandlerL texts;
    ASSERT_TRUE(texts.LoadFile((kData / "overlay" / "texts" / "prototypes_uk.loc").string().c_str()));
    // The table is shared by all prototypes and points to a local object, so it must be set back
    // to null before this test ends.
    proPrototype::SetTextTable(&texts);
    proPrototype house;
    house.SetName(qkString("house_small"));
    // Variants 1 and 2 may have names of their own. Variant 0 is the plain unit, and 3 is above
    // the limit, so both give the plain name.
    house.m_MaxPrototypeNameForPlayer = 2;
    const struct
    {
        uint32_t m_Variant;
        const char* m_Text;
    } cases[] = {
        {0, "Small house"}, {1, "Small house with a garden"}, {2, "Small house with a garage"}, {3, "Small house"}};
    qkUniString out;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Variant);
        house.GetVariantName(out, c.m_Variant);
        EXPECT_EQ(out, qkToWideString(qkString(c.m_Text)));
    }
    // Variant 2 has a text, as the case above shows, but lies above the new limit of 1. It falls
    // back to the plain name, so the limit decides and not the presence of a text.
    house.m_MaxPrototypeNameForPlayer = 1;
    house.GetVariantName(out, 2);
    EXPECT_EQ(out, qkToWideString(qkString("Small house")));
    // A unit without any entry in the table shows its internal name instead of an empty text.
    proPrototype unknown;
    unknown.SetName(qkString("no_such_unit"));
    unknown.GetVariantName(out, 1);
    EXPECT_EQ(out, qkToWideString(qkString("no_such_unit")));
    proPrototype::SetTextTable(nullptr);
}

// The advisor's notices of an exhausted ground are among the game's British texts.
TEST(proSampleTexts, TheNoticesOfAnEmptyGroundAreInTheGameTexts)
{
    lcDataHandlerL texts;
    ASSERT_TRUE(texts.LoadFile((kData / "overlay" / "texts" / "game_uk.loc").string().c_str()));
    // Each key is one common prefix followed by the name of the hut, and it must match the text
    // file letter for letter, including its spelling.
    const struct
    {
        const char* m_Key;
        const char* m_Text;
    } cases[] = {{"NOMORERESSOURCESFISHING_HUT", "The fishing ground is empty: the fishing hut has stopped working."},
                 {"NOMORERESSOURCESHUNTING_HUT", "The hunting ground is empty: the hunting hut has stopped working."}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Key);
        // The entry is looked up first, so that a missing key is reported as missing and not as a
        // wrong text.
        ASSERT_NE(texts.FindEntry(c.m_Key, true), nullptr);
        EXPECT_EQ(texts.GetText(c.m_Key), qkToWideString(qkString(c.m_Text)));
    }
}
