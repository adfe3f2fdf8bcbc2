// Tests of the entity controller: its file "entController.situation" in a situation archive, the data versions
// of older situations, the posing items and flags, and a house's road from its site to a saved and loaded city.
#include "entController.h"
#include "cLinkTable.h"
#include "cSimParameters.h"
#include "entClassRegister.h"
#include "entConstruction.h"
#include "entConstructionManager.h"
#include "entIdRegister.h"
#include "entInterfaceHooks.h"
#include "entManager.h"
#include "entPosing.h"
#include "entPosingItems.h"
#include "entStanding.h"
#include "entTestSupport.h"
#include "proBuildingManager.h"
#include "qkFileZipDir.h"
#include "qkINI.h"
#include "qkStreamBin.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simCultureManager.h"
#include "simTerritoryHooks.h"
#include "vhTempFolder.h"
#include "wdSituation.h"

#include <cstdio>
#include <filesystem>
#include <set>

namespace {

// The names of an archive's entries, lower case as the archive keeps them.
std::set<std::string> Entries(const std::string& path)
{
    // A path that cannot be opened gives the same empty set as an archive without entries, so a
    // caller has to assert its save first to tell the two apart.
    std::set<std::string> names;
    qkFileZipDir archive;
    if (!archive.Open(path.c_str(), "rb"))
        return names;
    for (bool more = archive.GoToFirstFile(); more; more = archive.GoToNextFile())
    {
        std::string name = archive.GetCurrentFileName().c_str();
        // std::tolower is undefined for a negative argument other than EOF, and a plain char can
        // be negative, hence the step through unsigned char.
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        names.insert(name);
    }
    return names;
}

} // namespace

// Gives each test an ignited controller, three prototypes, a published link table and a temporary
// folder as the working directory. Save, Load and EntryBytes wrap the controller's calls in the
// link table steps they need, so a test that calls the controller directly has to make those steps
// itself.
class entControllerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        entTestCity::Install();
        // The table is published before the controller ignites and withdrawn after it has shut
        // down, so it is there for the controller's whole active life.
        cLinkTable::Publish(&m_Links);
        for (const char* name : {"house", "house2", "villa"})
        {
            proPrototype* prototype = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
            prototype->SetName(qkString(name));
            // The count is read before the prototype is added, so the index equals the position in
            // the manager: house 0, house2 1, villa 2.
            prototype->SetIndex(static_cast<int32_t>(m_Buildings.GetCount()));
            prototype->m_DamagePoints = 100.0f;
            prototype->m_ConstructionDuration = 10.0f;
            prototype->m_MaxCitoyen = 4;
            m_Buildings.AddPrototype(prototype);
        }
        ASSERT_TRUE(m_Temp.Make("entController"));
        // The working directory moves into the temporary folder, so bare names such as "empty.vhs"
        // land there, as would a "tmp" folder made with a relative path.
        m_Previous = std::filesystem::current_path();
        std::filesystem::current_path(m_Temp.Path());
        ASSERT_TRUE(m_Controller.Ignite(""));
        ASSERT_TRUE(m_Controller.PostIgnite());
    }
    void TearDown() override
    {
        // Takes SetUp apart in reverse order. The working directory goes back before the members,
        // m_Temp among them, are destroyed after TearDown.
        m_Controller.Shutdown();
        std::filesystem::current_path(m_Previous);
        cLinkTable::Publish(nullptr);
        entTestCity::Uninstall();
    }

    // True when the archive opened, the controller wrote its entries and the archive closed
    // without error.
    bool Save(const std::string& name)
    {
        qkFileZipDir archive;
        if (!archive.Open(name.c_str(), "wb"))
            return false;
        m_Links.BeginSave();
        const bool ok = m_Controller.m_bSaveSituation(archive);
        m_Links.EndSave();
        // Close stands on the left of the && so that it also runs after a failed write; the other
        // way round, a false ok would skip it.
        return archive.Close() && ok;
    }
    // The archive is opened before anything is reset, so a missing file leaves the current world
    // as it was. After that the order counts: empty the world, reset the links, read, link, and
    // free the link table last. The result tells of the read alone, not of the linking.
    bool Load(const std::string& name)
    {
        qkFileZipDir archive;
        if (!archive.Open(name.c_str(), "rb"))
            return false;
        m_Controller.EntControllerReset();
        m_Links.Reset();
        const bool ok = m_Controller.m_bLoadSituation(archive);
        m_Controller.m_bLinkSituation();
        m_Links.Free();
        return ok;
    }
    // The entry's bytes written by the controller.
    std::vector<uint8_t> EntryBytes()
    {
        // A failed write is recorded by EXPECT and does not end the method, so the caller still
        // gets the bytes written so far.
        qkStreamBin out;
        out.SetMode(qkSTREAM_MODE_WRITE);
        m_Links.BeginSave();
        EXPECT_TRUE(m_Controller.WriteSituationEntry(out));
        m_Links.EndSave();
        // The bytes are copied out because the stream is a local and its buffer goes with it on
        // return.
        return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetLength());
    }

    // Members are destroyed in reverse order of declaration. The controller stands last so that it
    // goes first, while the link table and the buildings still exist.
    proBuildingManager m_Buildings;
    cLinkTable m_Links;
    vhTempFolder m_Temp;
    std::filesystem::path m_Previous;
    entController m_Controller;
};

TEST_F(entControllerTest, AnEmptyWorldSavesItsFiveBlocksWithoutATemporaryFileAndLoadsBack)
{
    ASSERT_TRUE(Save("empty.vhs"));
    // The expected names below are in lower case because Entries folds them;
    // "entController.situation" would not be found.
    const std::set<std::string> entries = Entries("empty.vhs");
    EXPECT_EQ(entries.count("entcontroller.situation"), 1u);
    EXPECT_EQ(entries.count("entresourcemodule.situation.auto"), 1u);
    EXPECT_EQ(entries.count("entcityhallmodule.situation.auto"), 1u);
    EXPECT_FALSE(std::filesystem::exists(m_Temp.Path() / "tmp"));
    // The five blocks: prototype (a tagged block of version 100), entities (a count), construction (three
    // counts in a tagged block), identifiers, city hall state (a tagged block of its five numbers).
    const std::vector<uint8_t> bytes = EntryBytes();
    // The shift binds before the or, so this puts together a 16-bit number with its low byte
    // first: 0x64 and 0x00 give 100.
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 100);
    EXPECT_EQ(bytes[3], 0x80);
    qkStreamBin in;
    in.CreateCopy(bytes.data(), static_cast<uint32_t>(bytes.size()));
    in.SetMode(qkSTREAM_MODE_READ);
    // A true result does not mean that the entry was read to its end, so the bytes left over are
    // checked separately.
    EXPECT_TRUE(m_Controller.ReadSituationEntry(in, wdDATA_VERSION));
    // The city hall's state (a header, two tags, four words and the obelisk's byte) is left unread.
    EXPECT_EQ(in.GetRemaining(), 25u);
    ASSERT_TRUE(Load("empty.vhs"));
    EXPECT_EQ(entManager::Get()->GetCount(), 0u);
}

TEST_F(entControllerTest, ARefusedEntryMakesTheSaveFalse)
{
    ASSERT_TRUE(Save("first.vhs"));
    // An archive open for reading takes no entry.
    qkFileZipDir archive;
    ASSERT_TRUE(archive.Open("first.vhs", "rb"));
    m_Links.BeginSave();
    // The controller is called directly because the Save helper would open the file for writing.
    // BeginSave and EndSave are therefore made by hand around it.
    EXPECT_FALSE(m_Controller.m_bSaveSituation(archive));
    m_Links.EndSave();
}

TEST_F(entControllerTest, OlderDataVersionsReadOnlyTheBlocksTheyHold)
{
    // This one villa is what the counts of 1 below refer to. It gets its prototype, graphic and
    // identifier before the manager takes it, the same order as for the house further down.
    entBase* villa = entClassRegister::Get()->FindByClassID(entCLASS_BUILDING)->CreateInstance();
    villa->SetPrototype(m_Buildings.FindByName("villa"), true);
    villa->CreateGraphicAndNotify(0);
    entManager::Get()->GetIdRegister()->AssignEntityId(villa);
    entManager::Get()->AddEntity(villa);
    // Version 1: the entity block alone. Version 25: no identifier block. Both from the same writer's blocks.
    qkStreamBin entities;
    entities.SetMode(qkSTREAM_MODE_WRITE);
    m_Links.BeginSave();
    ASSERT_TRUE(entManager::Get()->Save(entities));
    qkStreamBin withSites;
    withSites.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(entManager::Get()->Save(withSites));
    ASSERT_TRUE(entConstructionManager::Get()->Serialize(withSites));
    m_Links.EndSave();
    const struct
    {
        qkStreamBin* m_Stream;
        uint32_t m_Version;
    } rows[] = {{&entities, 1}, {&withSites, 25}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Version);
        qkStreamBin in;
        // Each row reads from a copy, so the written streams stay untouched and withSites can be
        // cut short afterwards.
        in.CreateCopy(row.m_Stream->GetBuffer(), row.m_Stream->GetLength());
        in.SetMode(qkSTREAM_MODE_READ);
        m_Links.Reset();
        // The world is not reset before this read, yet the count below stays 1 in both rows: the
        // entities read replace those present. If they were added, the count would be 2 after the
        // first row.
        EXPECT_TRUE(m_Controller.ReadSituationEntry(in, row.m_Version));
        m_Controller.EntControllerLink();
        m_Links.Free();
        // Nothing left over shows that the version chose the right blocks: one block too few would
        // leave bytes behind, one too many would run past the end.
        EXPECT_EQ(in.GetRemaining(), 0u);
        EXPECT_EQ(entManager::Get()->GetCount(), 1u);
    }
    // A block that stops early fails the read.
    qkStreamBin cut;
    // The construction block was written last, so the three missing bytes are its own and the
    // entity block before it is still whole.
    cut.CreateCopy(withSites.GetBuffer(), withSites.GetLength() - 3);
    cut.SetMode(qkSTREAM_MODE_READ);
    m_Links.Reset();
    EXPECT_FALSE(m_Controller.ReadSituationEntry(cut, 25));
    m_Links.Free();
}

TEST_F(entControllerTest, ThePosingFlagsStopAtTheFirstMissingNumberAndANamelessItemDoesNothing)
{
    qkINI settings;
    // Three gaps are built in: Flag2 is missing between Flag1 and Flag3, the second item has no
    // Name, and the resource's Name is "none".
    settings.Parse(
        qkString("[POSING_FLAGS]\nFlag0 = Stop\nFlag1 = Yield\nFlag3 = Lost\n"
                 "[POSING_ITEM1]\nName = villa\n[POSING_ITEM2]\nOther = 1\n[POSING_RESOURCE1]\nName = none\n"),
        false);
    entPosingItems* items = entPosingItems::Get();
    ASSERT_NE(items, nullptr);
    // The items object is handed the address of a local, so the pointer has to be taken back
    // before this test returns.
    items->SetSettings(&settings);
    items->LoadFlags();
    ASSERT_EQ(items->GetFlags().size(), 2u);
    EXPECT_EQ(items->GetFlags()[1], qkString("Yield"));
    items->LoadItems();
    qkString name;
    // Indices count from 0 and section numbers from 1, so index 0 reads [POSING_ITEM1].
    items->GetItemName(0, name);
    EXPECT_EQ(name, qkString("villa"));
    // The string still holds "villa" from the call before, so an empty result proves that the
    // method clears it when there is no name.
    items->GetItemName(1, name);
    EXPECT_EQ(name, qkString(""));
    // Index 55 is the first resource, [POSING_RESOURCE1]. Its section has a Name, "none", and the
    // item still comes back without one.
    items->GetItemName(55, name);
    EXPECT_EQ(name, qkString(""));
    // The counter is static so that the lambda can reach it without a capture.
    static int s_Started = 0;
    entGetInterfaceHooks().m_StartPosing = [](proPrototype*, int32_t, bool) { ++s_Started; };
    items->StartPosingItem(1);
    // The settings hold no enemy section at all, so this index has nothing to start either.
    items->StartPosingItem(79);
    EXPECT_EQ(s_Started, 0);
    items->StartPosingItem(0);
    EXPECT_EQ(s_Started, 1);
    // Checks the borders between the groups: 0 to 54 are items 1 to 55, 55 to 69 are resources 1
    // to 15, and enemies start at 70. Index 80 has no section and gives an empty name.
    EXPECT_EQ(entPosingItems::GetSectionName(54), qkString("POSING_ITEM55"));
    EXPECT_EQ(entPosingItems::GetSectionName(69), qkString("POSING_RESOURCE15"));
    EXPECT_EQ(entPosingItems::GetSectionName(70), qkString("POSING_ENEMY1"));
    EXPECT_EQ(entPosingItems::GetSectionName(80), qkString(""));
    items->SetSettings(nullptr);
}

// Follows one house and one citizen through construction, moving in, a save, a load and moving
// out. From the reset before the load on, the pointers house and citizen no longer refer to living
// objects, so the later checks use loaded and back.
TEST_F(entControllerTest, AHouseRisesThroughItsSiteTakesACitizenAndComesBackFromASave)
{
    // The city's side: the citizen manager with one citizen of culture 1, whose culture accepts only its own.
    entGetSimulationHooks().m_CultureAccepts = [](int32_t a, int32_t b) { return a == b; };
    simCitoyenManager citizens;
    simCitoyen* citizen = citizens.CreateCitizen(1);
    citizens.AddCitizen(citizen);
    citizen->SetGuid(simGetCitizenHooks().m_RegisterNewCitizen(citizen));
    ASSERT_NE(citizen->GetGuid(), 0u);
    entStanding* house =
        static_cast<entStanding*>(entClassRegister::Get()->FindByClassID(entCLASS_STANDING)->CreateInstance());
    house->SetPlayerID(0);
    house->SetPrototype(m_Buildings.FindByName("house"), true);
    house->CreateGraphicAndNotify(0);
    entManager::Get()->GetIdRegister()->AssignEntityId(house);
    entManager::Get()->AddEntity(house);
    ASSERT_NE(house->StartConstruction(), nullptr);
    EXPECT_FALSE(house->ComputeAvailable(1));
    // The simulation steps by 200 ms; the controller follows the step clock each frame.
    for (int frame = 0; frame < 200 && house->HasConstruction(); ++frame)
    {
        // The integer division gives two frames to each step: frames 0 and 1 see 0 ms, frames 2
        // and 3 see 200 ms. Every second frame thus runs without a new step. The last frame, 199,
        // sees 19800 ms.
        entTestCity::s_StepTime = static_cast<uint64_t>(frame / 2) * 200;
        m_Controller.Process();
    }
    // The loop also ends after 200 frames, so this check tells a finished site from one that never
    // completes.
    EXPECT_FALSE(house->HasConstruction());
    house->ApplyCustomGraphic();
    ASSERT_TRUE(house->ComputeAvailable(1));
    float satisfaction = -1.0f;
    entStanding::Decision decision;
    ASSERT_TRUE(house->IsAGoodCandidate(citizen, satisfaction, decision));
    EXPECT_TRUE(decision.m_Accepted);
    // One call has to set both ends of the relation, the citizen's home and the house's list; the
    // house also takes on the culture of its first occupant.
    house->AddOccupant(citizen, false);
    EXPECT_EQ(citizen->GetHome(), house);
    ASSERT_EQ(house->GetOccupantCount(), 1u);
    EXPECT_EQ(house->GetCulture(), 1);
    // The citizen side sees the house through its hooks: residents, culture, acceptance.
    simCitizenHooks& hooks = simGetCitizenHooks();
    // Pointers are compared: the hook has to hand out the house's own list, not a copy of it.
    EXPECT_EQ(hooks.m_GetResidents(house), &house->GetOccupants());
    EXPECT_EQ(hooks.m_GetHouseCulture(house), 1);
    EXPECT_FALSE(hooks.m_HouseAcceptsCulture(house, 2));
    EXPECT_EQ(hooks.m_GetClassId(house), entCLASS_STANDING);
    // The first occupant starts a level change to level 0, which the next steps complete.
    ASSERT_NE(house->GetConstruction(), nullptr);
    EXPECT_EQ(house->GetConstruction()->GetKind(), entConstruction::KIND_LEVEL_CHANGE);
    // The level change under way leads to level 0, so a 1 after loading can come from nothing but
    // the saved level.
    house->SetHouseLevel(1);

    // The entity file and the citizens' block are written in one pass of the link table, as a save does.
    {
        qkFileZipDir archive;
        ASSERT_TRUE(archive.Open("city.vhs", "wb"));
        // The house refers to its occupant and the citizen to its home, each in a different block.
        // Both are written before EndSave so that one set of link numbers serves the two.
        m_Links.BeginSave();
        ASSERT_TRUE(m_Controller.m_bSaveSituation(archive));
        qkStreamBin block;
        block.SetMode(qkSTREAM_MODE_WRITE);
        ASSERT_TRUE(citizens.Serialize(block));
        // Writing left the position at the end of the block; it goes back to the start before the
        // archive takes the contents.
        block.Seek(0, 0);
        ASSERT_TRUE(archive.AddFile("citizens.bin", block, block.GetLength(), false));
        m_Links.EndSave();
        ASSERT_TRUE(archive.Close());
    }
    {
        qkFileZipDir archive;
        ASSERT_TRUE(archive.Open("city.vhs", "rb"));
        m_Links.Reset();
        qkStreamBin block;
        ASSERT_TRUE(archive.OpenEntry("citizens.bin", block));
        block.SetMode(qkSTREAM_MODE_READ);
        // The world's reset deletes the entities and then the citizens, neither side asking the other.
        m_Controller.EntControllerReset();
        // The same Serialize reads here and wrote above; the stream's mode decides. Both blocks
        // are read before any link is resolved, because each holds references into the other.
        ASSERT_TRUE(citizens.Serialize(block));
        ASSERT_TRUE(m_Controller.m_bLoadSituation(archive));
        m_Controller.m_bLinkSituation();
        citizens.PostLink();
        // The table is freed once the controller and the citizens have both resolved their links;
        // freed earlier, PostLink would have nothing to look in.
        m_Links.Free();
    }
    ASSERT_EQ(entManager::Get()->GetCount(), 1u);
    const entStanding* loaded = static_cast<const entStanding*>(entManager::Get()->GetEntity(0));
    ASSERT_EQ(loaded->GetClassID(), entCLASS_STANDING);
    EXPECT_EQ(loaded->GetCulture(), 1);
    EXPECT_EQ(loaded->GetHouseLevel(), 1u);
    ASSERT_EQ(citizens.GetCitizenList().size(), 1u);
    simCitoyen* back = citizens.GetCitizenList()[0];
    // The relation is checked from both ends, the citizen's home here and the house's list below,
    // since each was restored from its own block.
    EXPECT_EQ(back->GetHome(), loaded);
    ASSERT_EQ(loaded->GetOccupantCount(), 1u);
    EXPECT_EQ(loaded->GetOccupants()[0], back);
    EXPECT_EQ(back->GetCulture(), 1);
    // The level change was unfinished at the save, so its site has to come back too, joined to the
    // house in both directions.
    ASSERT_EQ(entConstructionManager::Get()->GetSites().size(), 1u);
    EXPECT_EQ(entConstructionManager::Get()->GetSites()[0]->GetOwner(), loaded);
    EXPECT_EQ(loaded->GetConstruction(), entConstructionManager::Get()->GetSites()[0]);
    // The loaded citizen moves out: it is homeless, and the trace display shows its departure at the house.
    static std::vector<std::pair<const entBase*, std::string>> s_Traces;
    // The text is copied into a std::string, because the pointer need not stay valid after the
    // call. The list is static because the lambda captures nothing.
    hooks.m_ShowTrace = [](entBase* at, const char* text) { s_Traces.push_back({at, text}); };
    // The house itself was not created const, just reached through a const pointer, so casting
    // that away is allowed here.
    const_cast<entStanding*>(loaded)->RemoveOccupant(back, true);
    char expected[64];
    // The identifier is printed in hexadecimal without leading zeros: 26 would appear as 0x1a.
    std::snprintf(expected, sizeof expected, "-1 %s (?) 0x%x", simCultureManager::GetCultureName(1), back->GetGuid());
    ASSERT_EQ(s_Traces.size(), 1u);
    EXPECT_EQ(s_Traces[0].first, loaded);
    EXPECT_EQ(s_Traces[0].second, expected);
    // The hooks outlive the test, so the entry is emptied again.
    hooks.m_ShowTrace = nullptr;
    EXPECT_EQ(back->GetHome(), nullptr);
    ASSERT_EQ(citizens.GetHomeless(1).size(), 1u);
    EXPECT_EQ(citizens.GetHomeless(1)[0], back);
}

TEST(entCitizenLink, TheControllerFillsTheEmptyEntriesKeepsTheFilledOnesAndEmptiesOnlyItsOwn)
{
    // A test's own step clock stands before the controller starts; the citizen entries are empty.
    entSimulationHooks& sim = entGetSimulationHooks();
    sim.m_GetStepTime = [] { return uint64_t{77}; };
    // The stored function is kept for comparison: finding the same one later proves that the entry
    // was not replaced, which IsFilled alone could not show.
    const auto own = sim.m_GetStepTime.Get();
    {
        entController controller;
        ASSERT_TRUE(controller.Ignite(""));
        EXPECT_EQ(sim.m_GetStepTime.Get(), own);
        EXPECT_TRUE(sim.m_GetCitizenCulture.IsFilled());
        EXPECT_TRUE(simGetCitizenHooks().m_AddResident.IsFilled());
        EXPECT_TRUE(simGetCitizenHooks().m_RecomputeHouseCulture.IsFilled());
        controller.Shutdown();
    }
    // Shutdown has to tell its own entries from those it found filled: the clock stays, while the
    // entries checked below are empty again.
    EXPECT_EQ(sim.m_GetStepTime.Get(), own);
    EXPECT_FALSE(sim.m_GetCitizenCulture.IsFilled());
    EXPECT_FALSE(simGetCitizenHooks().m_AddResident.IsFilled());
    // The controller leaves this entry alone, so the test has to empty it. Otherwise a controller
    // in a later test would find it filled and keep this clock.
    sim.m_GetStepTime = nullptr;
}

TEST(entTerritoryLink, TheTerritoryEditorPicksTheGroundAndDrawsBordersThroughThePlacement)
{
    simTerritoryHooks& territory = simGetTerritoryHooks();
    {
        entController controller;
        ASSERT_TRUE(controller.Ignite(""));
        ASSERT_TRUE(territory.m_PickGround.IsFilled());
        ASSERT_TRUE(territory.m_StartBorderPlacement.IsFilled());
        // Without a terrain there is no ground under the cursor.
        float x = -1.0f, y = -1.0f;
        // The outputs start at -1, so the check below shows that a failed pick does not write x.
        EXPECT_FALSE(territory.m_PickGround(10, 10, x, y));
        EXPECT_EQ(x, -1.0f);
        // "Create borders": placement mode 4 with its argument 1.
        entPosing* posing = entPosing::Get();
        ASSERT_NE(posing, nullptr);
        territory.m_StartBorderPlacement();
        EXPECT_TRUE(posing->m_Active);
        EXPECT_EQ(posing->m_Mode, entPOSING_BORDER);
        EXPECT_TRUE(posing->m_Free);
        controller.Shutdown();
    }
    EXPECT_FALSE(territory.m_PickGround.IsFilled());
    EXPECT_FALSE(territory.m_StartBorderPlacement.IsFilled());
}

TEST(entCitizenLink, TheControllerAnswersTheCultureRelationsAndTheGround)
{
    entSimulationHooks& sim = entGetSimulationHooks();
    entInterfaceHooks& ui = entGetInterfaceHooks();
    // A precondition: the controller keeps an entry that is already filled, and the checks below
    // would then test someone else's function.
    ASSERT_FALSE(sim.m_GetCultureRelation.IsFilled());
    entController controller;
    ASSERT_TRUE(controller.Ignite(""));
    // Suits towards Fringe are enemies, towards Preppy rich friends; a culture outside 0 to 5 has no relation.
    EXPECT_EQ(sim.m_GetCultureRelation(0, 4), -2.0f);
    // The sign carries the relation, negative for enemies and positive for friends; a culture
    // towards itself gives 0.
    EXPECT_EQ(sim.m_GetCultureRelation(0, 1), 2.0f);
    EXPECT_EQ(sim.m_GetCultureRelation(3, 3), 0.0f);
    // 6 is the first number above the valid cultures and -1 the first below, so both ends of the
    // range check are covered.
    EXPECT_EQ(sim.m_GetCultureRelation(6, 0), 0.0f);
    EXPECT_EQ(sim.m_GetCultureRelation(0, -1), 0.0f);
    EXPECT_TRUE(sim.m_GetServiceKinds.IsFilled());
    EXPECT_TRUE(sim.m_GetActivityFlags.IsFilled());
    EXPECT_TRUE(sim.m_GetPrototypeEvent.IsFilled());
    EXPECT_TRUE(sim.m_EventExists.IsFilled());
    EXPECT_TRUE(ui.m_GetTerrainHeight.IsFilled());
    EXPECT_TRUE(ui.m_GetTerrainReferenceLevel.IsFilled());
    controller.Shutdown();
    EXPECT_FALSE(sim.m_GetCultureRelation.IsFilled());
    EXPECT_FALSE(sim.m_GetServiceKinds.IsFilled());
    EXPECT_FALSE(ui.m_GetTerrainHeight.IsFilled());
}
