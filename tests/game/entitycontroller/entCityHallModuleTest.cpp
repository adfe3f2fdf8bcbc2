// Tests of the city hall module: floors, wings, roofs and the obelisk built from part prototypes on the city
// hall's stacking frame, the media reports of its growth, the highlight, the debug commands and the saved state.
#include "entCityHallModule.h"

#include "coDebugMenu.h"
#include "entBuildingColorLink.h"
#include "entTestSupport.h"
#include "proSimulationHooks.h"
#include "qkMem.h"
#include "qmMatrix.h"
#include "scaCarpetEntity.h"
#include "secGraphicVH.h"
#include "sgMesh.h"
#include "simBuildingColorHooks.h"
#include "vhKeptHooks.h"
#include "wdProgramHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every model is one mesh named after its file, a sphere of radius 100 at height 200; the city hall's model
// also holds the two dummies of its stacking frame (under a node lifted by 100, so that their positions are
// carried up), unless a test takes them away.
bool s_WithDummies = true;
// Stands in for the model loader through secGraphicVH's hierarchy builder. The mesh is attached to
// the parent before the frame, so it stays son 0, which Model() and the highlight and colouring
// tests rely on when they cast GetSon(0) to a mesh.
bool BuildModel(const qkString& file, sgNode* parent, sgGraphEngine*, int32_t, secGraphicVH::NodeFilter)
{
    // A load that fails: it returns before anything is attached, so the parent stays without sons.
    if (file == qkString("broken.sg"))
        return false;
    sgMesh* mesh = qkNEW(sgNode::s_MemCategory, sgMesh);
    mesh->SetName(file);
    // The sphere reaches up to 200 + 100 = 300, which is the box top that the floor test expects.
    mesh->SetBoundingSphere(0.0f, 0.0f, 200.0f, 100.0f);
    mesh->SetHasSubRecord(true);
    mesh->SetFather(parent);
    if (file == qkString("hall.sg") && s_WithDummies)
    {
        sgNode* frame = qkNEW(sgNode::s_MemCategory, sgNode);
        frame->SetLocalPosition(0.0f, 0.0f, 100.0f);
        frame->SetFather(parent);
        sgNode* base = qkNEW(sgNode::s_MemCategory, sgNode);
        base->SetName(qkString(entCityHallModule::DUMMY_BASE));
        base->SetLocalPosition(10.0f, 0.0f, 400.0f);
        base->SetFather(frame);
        sgNode* step = qkNEW(sgNode::s_MemCategory, sgNode);
        step->SetName(qkString(entCityHallModule::DUMMY_STEP));
        // This dummy marks where the second level stands, not the distance between levels. With
        // the lift it lies at (10, 0, 800), and less the base at (10, 0, 500) that gives a step of
        // (0, 0, 300).
        step->SetLocalPosition(10.0f, 0.0f, 700.0f);
        step->SetFather(frame);
    }
    return true;
}

// Both recorders stand outside the fixture so that the hook lambdas, which capture nothing, can
// write to them. They outlive a test, so SetUp clears them.
std::vector<std::string> s_MediaReports;
int s_PanelRefreshes = 0;

class entCityHallModuleTest : public entWorldTest
{
protected:
    void SetUp() override
    {
        entWorldTest::SetUp();
        s_WithDummies = true;
        s_MediaReports.clear();
        s_PanelRefreshes = 0;
        // The frame and the look are static in the module and are shared by its instances, while
        // the parts belong to one instance. Without this reset a frame read by an earlier test
        // would still count as read, and Build would compare against an old look.
        entCityHallModule::ForgetFrame();
        entCityHallModule::SetLook(entCityHallModule::Look());
        secGraphicVH::SetHierarchyBuilder(&BuildModel);
        entGetSimulationHooks().m_RequestMediaReportAt = [](const char* key, const P3f& at) {
            // A report is kept as its key and the x of its place cut to a whole number, so a hall
            // at x 5000 gives "MR_TOWNHALL_GROW at 5000".
            s_MediaReports.push_back(std::string(key) + " at " + std::to_string(int(at.x)));
        };
        entGetInterfaceHooks().m_ClearTownPanelRefresh = [] { ++s_PanelRefreshes; };
        proPrototype* hall = AddPrototype("hall");
        // The prototype alone does not make a city hall: the first test has it too and still
        // builds nothing, because no entity was made from it.
        hall->m_IsCityHall = true;
        hall->m_MeshState[0] = qkString("hall.sg");
        for (const char* name : entCityHallModule::PART_NAMES)
        {
            proPrototype* part = AddPrototype(name);
            // Each part's model file is its prototype's name plus ".sg", so the model names
            // expected in the tests tell which prototype a part was made from.
            part->m_MeshState[0] = qkString(name) + ".sg";
            part->m_GabaritWidth = 400.0f;
            part->m_GabaritHeight = 200.0f;
        }
        // Comes after the loop because the part prototypes must exist before the module can
        // resolve them.
        m_Module.LoadPartPrototypes();
    }
    void TearDown() override
    {
        // The parts go first, while the hall that owns them and its world still exist.
        m_Module.Reset();
        secGraphicVH::SetHierarchyBuilder(nullptr);
        entCityHallModule::SetLook(entCityHallModule::Look());
        entCityHallModule::ForgetFrame();
        entWorldTest::TearDown();
    }

    // Standing at x 5000 rather than 0 lets the tests tell a part placed under the hall's
    // transform, and a report made at the hall, from one left at the origin.
    entBase* Hall() { return Make(entCLASS_BUILDING, "hall", 0, 5000.0f, 0.0f); }
    // The model name of a part and its height above the hall (local z, the hall standing at height 0).
    static std::string Model(const secGraphicVH* part)
    {
        // A null part or one without a mesh gives an empty name, so a missing roof can be compared
        // like any other.
        return part != nullptr && part->GetNbSons() > 0 ? part->GetSon(0)->GetName().c_str() : "";
    }
    static float Height(const secGraphicVH* part) { return part->GetLocalMatrix().GetTranslation().z; }

    vhKeptHooks m_Hooks;
    entCityHallModule m_Module{nullptr};
};

TEST_F(entCityHallModuleTest, WithoutACityHallNothingIsBuilt)
{
    // Build returns the culture in force, as the culture test shows. Here 3 is asked for and 0
    // comes back, since without a hall the look stays at its default.
    EXPECT_EQ(m_Module.Build(2, 1, 1, 3, 1), 0);
    EXPECT_TRUE(m_Module.GetParts().empty());
    EXPECT_EQ(entCityHallModule::GetLook(), entCityHallModule::Look());
    EXPECT_TRUE(s_MediaReports.empty());
}

TEST_F(entCityHallModuleTest, FloorsStandOnTheFrameOfTheDummiesAndTheRoofOnTop)
{
    Hall();
    EXPECT_EQ(m_Module.Build(3, 0, 0, 2, 0), 2);
    ASSERT_TRUE(entCityHallModule::IsFrameRead());
    // The dummies lie under a node lifted by 100: base (10, 0, 500), step (0, 0, 300).
    EXPECT_EQ(entCityHallModule::GetBase(), P3f(10.0f, 0.0f, 500.0f));
    EXPECT_EQ(entCityHallModule::GetStep(), P3f(0.0f, 0.0f, 300.0f));
    ASSERT_EQ(m_Module.GetCentralFloors().size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const secGraphicVH* floor = m_Module.GetCentralFloors()[i];
        EXPECT_EQ(Model(floor), "mairie_etage_central.sg");
        // Level i stands at base plus i steps: 500, 800 and 1100.
        EXPECT_FLOAT_EQ(Height(floor), 500.0f + 300.0f * float(i));
        // Placed under the hall's transform, owned by the hall, boxed by the prototype and its mesh.
        EXPECT_FLOAT_EQ(floor->GetLocalMatrix().GetTranslation().x, 5010.0f);
        ASSERT_NE(secGraphicVH::FindOwnerLink(const_cast<secGraphicVH*>(floor)), nullptr);
        EXPECT_EQ(secGraphicVH::FindOwnerLink(const_cast<secGraphicVH*>(floor))->m_Entity->GetPrototype()->GetName(),
                  qkString("hall"));
        // Width and depth come from the prototype, halved around the centre: 400 gives -200 to 200
        // and 200 gives -100 to 100. The height comes from the mesh's sphere.
        EXPECT_EQ(floor->GetBoxMin(), P3f(-200.0f, -100.0f, 0.0f));
        EXPECT_EQ(floor->GetBoxMax(), P3f(200.0f, 100.0f, 300.0f));
    }
    EXPECT_EQ(Model(m_Module.GetRoof()), "mairie_roof_frinallam.sg");
    // The roof takes the level after the last floor, here 500 + 900 = 1400.
    EXPECT_FLOAT_EQ(Height(m_Module.GetRoof()), 500.0f + 3 * 300.0f);
}

TEST_F(entCityHallModuleTest, RemovingFloorsDropsTheTopmostAndLowersTheRoof)
{
    Hall();
    m_Module.Build(4, 0, 0, 3, 0);
    // The pointers are kept to show that parts are reused and not rebuilt: after going from four
    // floors to two, the bottom floor is the same object and the roof has moved from 1700 to 1100.
    const secGraphicVH* bottom = m_Module.GetCentralFloors()[0];
    const secGraphicVH* roof = m_Module.GetRoof();
    m_Module.Build(2, 0, 0, 3, 0);
    ASSERT_EQ(m_Module.GetCentralFloors().size(), 2u);
    EXPECT_EQ(m_Module.GetCentralFloors()[0], bottom);
    EXPECT_EQ(m_Module.GetRoof(), roof) << "the same roof moves down";
    EXPECT_FLOAT_EQ(Height(m_Module.GetRoof()), 500.0f + 2 * 300.0f);
    // Below 0 and above 64 the counts stop at the ends.
    m_Module.Build(-1, 0, 0, 3, 0);
    EXPECT_TRUE(m_Module.GetCentralFloors().empty());
    EXPECT_EQ(entCityHallModule::GetLook().m_Central, 0);
    m_Module.Build(1000, 0, 0, 3, 0);
    EXPECT_EQ(m_Module.GetCentralFloors().size(), 64u);
}

TEST_F(entCityHallModuleTest, ChangingTheCultureReplacesOnlyTheRoof)
{
    Hall();
    // Cultures 4 and 5 share the roofs of 2 and 0. A value outside 0 to 5 gives no roof, yet it is
    // kept and returned as it is, unlike the floor counts, which are clamped.
    const struct
    {
        int32_t m_Culture;
        const char* m_Roof;
    } cases[] = {{0, "mairie_roof_bobsuit.sg"},
                 {1, "mairie_roof_preppy.sg"},
                 {2, "mairie_roof_frinallam.sg"},
                 {3, "mairie_roof_base.sg"},
                 {4, "mairie_roof_frinallam.sg"},
                 {5, "mairie_roof_bobsuit.sg"},
                 {6, ""},
                 {-1, ""}};
    m_Module.Build(2, 1, 0, 3, 0);
    // A copy of the list, so that the comparison in the loop shows the same floor objects
    // surviving each change of culture.
    const qkVector<secGraphicVH*> floors = m_Module.GetCentralFloors();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Culture);
        EXPECT_EQ(m_Module.Build(2, 1, 0, c.m_Culture, 0), c.m_Culture);
        EXPECT_EQ(Model(m_Module.GetRoof()), c.m_Roof);
        EXPECT_EQ(m_Module.GetCentralFloors(), floors);
    }
}

TEST_F(entCityHallModuleTest, WingsGrowOnTheirGroundFloorsUnderTheirRoofs)
{
    Hall();
    m_Module.Build(0, 2, 1, 0, 0);
    EXPECT_EQ(Model(m_Module.GetWingGround(1)), "mairie_rdc_level01.sg");
    // The ground floor stands at the hall's own height and is not counted in the wing's number.
    // The counted floors start at the base dummy, so two of them put the roof at 500 + 600 = 1100.
    EXPECT_FLOAT_EQ(Height(m_Module.GetWingGround(1)), 0.0f);
    EXPECT_EQ(Model(m_Module.GetWingRoof(1)), "mairie_roof_level01.sg");
    EXPECT_FLOAT_EQ(Height(m_Module.GetWingRoof(1)), 500.0f + 2 * 300.0f);
    ASSERT_EQ(m_Module.GetWingFloors(1).size(), 2u);
    EXPECT_EQ(Model(m_Module.GetWingFloors(1)[1]), "mairie_etage_level01.sg");
    EXPECT_EQ(Model(m_Module.GetWingRoof(2)), "mairie_roof_level02.sg");
    EXPECT_EQ(m_Module.GetWingFloors(2).size(), 1u);
    const secGraphicVH* ground = m_Module.GetWingGround(1);
    // A wing set to zero loses its ground floor and roof along with its floors, while the growing
    // wing keeps its ground floor object.
    m_Module.Build(0, 3, 0, 0, 0);
    EXPECT_EQ(m_Module.GetWingGround(1), ground);
    EXPECT_FLOAT_EQ(Height(m_Module.GetWingRoof(1)), 500.0f + 3 * 300.0f);
    EXPECT_EQ(m_Module.GetWingGround(2), nullptr);
    EXPECT_EQ(m_Module.GetWingRoof(2), nullptr);
    EXPECT_TRUE(m_Module.GetWingFloors(2).empty());
}

TEST_F(entCityHallModuleTest, GrowingRequestsTheMediaReportsAndEveryChangeTheTownPanel)
{
    Hall();
    // Each step builds on the look the previous one left. A report needs something to have grown,
    // and its key depends on the new look having wing 2, not on which part grew: the central floor
    // in the fourth step reports GROW_BIG. The last step loses wing 2 while gaining the obelisk,
    // so it reports the plain GROW.
    const struct
    {
        const char* m_Name;
        entCityHallModule::Look m_Look;
        std::vector<std::string> m_Reports;
        int m_Refreshes;
    } steps[] = {
        {"a wing-1 floor, no wing 2", {0, 1, 0, 0, 0}, {"MR_TOWNHALL_GROW at 5000"}, 1},
        {"the same again", {0, 1, 0, 0, 0}, {}, 1},
        {"a wing-2 floor", {0, 1, 1, 0, 0}, {"MR_TOWNHALL_GROW_BIG at 5000"}, 2},
        {"a central floor with wing 2", {1, 1, 1, 0, 0}, {"MR_TOWNHALL_GROW_BIG at 5000"}, 3},
        {"only the culture", {1, 1, 1, 2, 0}, {}, 4},
        {"a floor less", {0, 1, 1, 2, 0}, {}, 5},
        {"the obelisk", {0, 1, 0, 2, 1}, {"MR_TOWNHALL_GROW at 5000"}, 6},
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.m_Name);
        // Only the reports are cleared; the refresh count runs on through the table. It stays at 1
        // when the same look is built again and rises for a change of culture or a lost floor,
        // which bring no report.
        s_MediaReports.clear();
        const entCityHallModule::Look& l = s.m_Look;
        m_Module.Build(l.m_Central, l.m_Wing1, l.m_Wing2, l.m_Culture, l.m_Obelisk);
        EXPECT_EQ(s_MediaReports, s.m_Reports);
        EXPECT_EQ(s_PanelRefreshes, s.m_Refreshes);
        EXPECT_EQ(entCityHallModule::GetLook(), l);
    }
    EXPECT_EQ(Model(m_Module.GetObelisk()), "mairie_obelisque.sg");
    EXPECT_FLOAT_EQ(Height(m_Module.GetObelisk()), 0.0f);
}

TEST_F(entCityHallModuleTest, WithoutTheDummiesNothingIsStoredAndTheNextBuildTriesAgain)
{
    // Set before the hall is made, because the dummies are looked for in the model built for it.
    s_WithDummies = false;
    entBase* hall = Hall();
    m_Module.Build(2, 0, 0, 0, 1);
    EXPECT_FALSE(entCityHallModule::IsFrameRead());
    EXPECT_TRUE(m_Module.GetParts().empty());
    EXPECT_EQ(entCityHallModule::GetLook(), entCityHallModule::Look());
    s_WithDummies = true;
    // The hall's present model still lacks the dummies, so its graphic has to be built again
    // before the frame can be read.
    hall->CreateGraphicAndNotify(0);
    m_Module.Build(2, 0, 0, 0, 1);
    EXPECT_TRUE(entCityHallModule::IsFrameRead());
    // Two central floors, their roof and the obelisk.
    EXPECT_EQ(m_Module.GetParts().size(), 4u);
}

TEST_F(entCityHallModuleTest, APartWhoseGraphicCannotLoadIsNullAndKeepsItsLevel)
{
    entBase* hall = Hall();
    m_Module.GetPartPrototype(entCityHallModule::PART_CENTRAL_FLOOR)->m_MeshState[0] = qkString("broken.sg");
    EXPECT_EQ(m_Module.CreatePart(hall, m_Module.GetPartPrototype(entCityHallModule::PART_CENTRAL_FLOOR),
                                  qmMatrix(true), P3f()),
              nullptr);
    m_Module.Build(2, 0, 0, 3, 0);
    // The list keeps a null entry for each floor that failed, so an index still means a level and
    // the roof stays at 500 + 600 = 1100. Code that walks this list must expect nulls, while
    // GetParts leaves them out and here holds just the roof.
    EXPECT_EQ(m_Module.GetCentralFloors().size(), 2u);
    EXPECT_FLOAT_EQ(Height(m_Module.GetRoof()), 500.0f + 2 * 300.0f);
    EXPECT_EQ(m_Module.GetParts().size(), 1u);
}

TEST_F(entCityHallModuleTest, TheHighlightMarksEveryPartsMeshes)
{
    Hall();
    m_Module.Build(1, 1, 0, 0, 1);
    auto meshes = [&] {
        std::vector<sgMesh*> out;
        for (secGraphicVH* part : m_Module.GetParts())
            out.push_back(static_cast<sgMesh*>(part->GetSon(0)));
        return out;
    };
    // The central floor and its roof, the ground floor, floor and roof of wing 1, and the obelisk.
    ASSERT_EQ(meshes().size(), 6u);
    m_Module.SetHighlight(0xFF00FF00u, true);
    for (sgMesh* mesh : meshes())
    {
        EXPECT_EQ(mesh->m_Tint, 1u);
        EXPECT_EQ(mesh->m_TintColor, 0xFF00FF00u);
        EXPECT_FALSE(mesh->m_SubRecordFlag);
    }
    // Switching the highlight off differs from clearing it: off removes the tint whatever colour
    // is passed and raises the sub-record flag, while ClearHighlight leaves both down.
    m_Module.SetHighlight(0xFF0000FFu, false);
    for (sgMesh* mesh : meshes())
    {
        EXPECT_EQ(mesh->m_Tint, 0u);
        EXPECT_TRUE(mesh->m_SubRecordFlag);
    }
    m_Module.ClearHighlight();
    for (sgMesh* mesh : meshes())
    {
        EXPECT_EQ(mesh->m_Tint, 0u);
        EXPECT_FALSE(mesh->m_SubRecordFlag);
    }
}

TEST_F(entCityHallModuleTest, TheBuildingColouringTintsTheHallItsPartsAndWithTheCarpetFlagItsCarpet)
{
    entBuildingColorLink::Fill();
    simBuildingColorHooks& hooks = simGetBuildingColorHooks();
    entBase* hall = Hall();
    m_Module.Build(1, 1, 0, 0, 1);
    scaCarpetEntity carpet;
    hall->SetGroundCarpet(static_cast<scaCarpet*>(&carpet));
    auto tints = [&] {
        std::vector<uint32_t> out;
        for (secGraphicVH* part : m_Module.GetParts())
        {
            const sgMesh* mesh = static_cast<const sgMesh*>(part->GetSon(0));
            // An untinted mesh counts as 0, so a colour left behind in m_TintColor is not taken
            // for a tint.
            out.push_back(mesh->m_Tint != 0 ? mesh->m_TintColor : 0u);
        }
        return out;
    };
    ASSERT_EQ(tints().size(), 6u);
    hooks.m_SetColour(hall, 0xFF00FF00u, false);
    EXPECT_EQ(tints(), std::vector<uint32_t>(6, 0xFF00FF00u));
    EXPECT_EQ(carpet.GetColor(), 0u) << "the carpet flag is clear";
    hooks.m_SetColour(hall, 0xFFFF0000u, true);
    EXPECT_EQ(tints(), std::vector<uint32_t>(6, 0xFFFF0000u));
    EXPECT_EQ(carpet.GetColor(), 0xFFFF0000u);
    hooks.m_ResetColour(hall);
    EXPECT_EQ(tints(), std::vector<uint32_t>(6, 0u));
    EXPECT_EQ(carpet.GetColor(), 0u);
    // Another building's tint leaves the hall's parts alone.
    AddPrototype("plain");
    hooks.m_SetColour(Make(entCLASS_BUILDING, "plain", 0, 9000.0f, 0.0f), 0xFF0000FFu, true);
    EXPECT_EQ(tints(), std::vector<uint32_t>(6, 0u));
    // The carpet is a local of this test, so the hall must let go of it before it is destroyed;
    // the hall itself lives on until TearDown.
    hall->SetGroundCarpet(nullptr);
    entBuildingColorLink::Empty();
}

TEST_F(entCityHallModuleTest, ASavedLookReloadsWithItsNumbersAndRebuildsItsParts)
{
    Hall();
    m_Module.Build(3, 1, 0, 2, 1);
    std::vector<std::string> before;
    // Parts are compared by model and height, not by pointer, because loading makes new ones.
    for (secGraphicVH* part : m_Module.GetParts())
        before.push_back(Model(part) + " " + std::to_string(int(Height(part))));
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(m_Module.Serialize(out));
    ASSERT_EQ(out.GetLength(), 6u + 16 + 1 + 2);
    const std::vector<uint8_t> bytes(out.GetBuffer(), out.GetBuffer() + out.GetLength());
    // The look is static and would still hold the saved numbers, so it is put back to default to
    // show that reading restores it.
    entCityHallModule::SetLook(entCityHallModule::Look());
    qkStreamBin in;
    in.CreateCopy(bytes.data(), uint32_t(bytes.size()));
    in.SetMode(qkSTREAM_MODE_READ);
    ASSERT_TRUE(m_Module.Serialize(in));
    EXPECT_TRUE(m_Module.GetParts().empty()) << "reading resets the parts";
    EXPECT_EQ(entCityHallModule::GetLook(), (entCityHallModule::Look{3, 1, 0, 2, 1}));
    s_MediaReports.clear();
    // Reading brings back just the numbers; the parts are built in this later step.
    ASSERT_TRUE(m_Module.m_bLinkSituation());
    std::vector<std::string> after;
    for (secGraphicVH* part : m_Module.GetParts())
        after.push_back(Model(part) + " " + std::to_string(int(Height(part))));
    EXPECT_EQ(after, before);
    EXPECT_TRUE(s_MediaReports.empty()) << "a rebuilt look is no growth";
    // A saved count beyond 64 loads as 64; a block cut short changes nothing.
    std::vector<uint8_t> huge = bytes;
    // Raises one byte of the saved central count, which takes it far beyond 64.
    huge[6 + 3] = 0x40;
    qkStreamBin big;
    big.CreateCopy(huge.data(), uint32_t(huge.size()));
    big.SetMode(qkSTREAM_MODE_READ);
    ASSERT_TRUE(m_Module.Serialize(big));
    EXPECT_EQ(entCityHallModule::GetLook().m_Central, 64);
    qkStreamBin cut;
    // 12 of the 25 bytes end inside the block. The look still has the 64 of the previous load, so
    // a failed read leaves no half-loaded numbers.
    cut.CreateCopy(bytes.data(), 12);
    cut.SetMode(qkSTREAM_MODE_READ);
    EXPECT_FALSE(m_Module.Serialize(cut));
    EXPECT_EQ(entCityHallModule::GetLook().m_Central, 64);
}

TEST_F(entCityHallModuleTest, IgniteRegistersTheCommandsOutsideTheEditorAndThePrototypeResolution)
{
    Hall();
    {
        // The inner block ends this menu's life before the next one is made, so each command count
        // belongs to one menu. The menu has to exist before Ignite, which registers the commands
        // with it.
        coDebugMenu menu(nullptr, nullptr);
        wdGetProgramHooks().m_IsWorldEditor = [] { return true; };
        entCityHallModule editor(nullptr);
        ASSERT_TRUE(editor.Ignite(""));
        EXPECT_EQ(menu.GetCommandCount(), 0u) << "the world editor has no city hall commands";
        editor.Shutdown();
    }
    coDebugMenu menu(nullptr, nullptr);
    wdGetProgramHooks().m_IsWorldEditor = [] { return false; };
    entCityHallModule module(nullptr);
    ASSERT_TRUE(module.Ignite(""));
    EXPECT_TRUE(proGetSimulationHooks().m_ResolveCityHallPrototypes.IsFilled());
    proGetSimulationHooks().m_ResolveCityHallPrototypes();
    EXPECT_EQ(module.GetPartPrototype(entCityHallModule::PART_OBELISK), Prototype("mairie_obelisque"));
    ASSERT_EQ(menu.GetCategoryCount(), 1u);
    ASSERT_EQ(menu.GetCommandCount(), 12u);
    // The commands in their order: obelisk on and off, central floors, wing 1, wing 2, the four cultures.
    const struct
    {
        uint32_t m_Command;
        entCityHallModule::Look m_Look;
    } steps[] = {
        {0, {0, 0, 0, 0, 1}}, {2, {1, 0, 0, 0, 1}},  {2, {2, 0, 0, 0, 1}},  {3, {1, 0, 0, 0, 1}}, {4, {1, 1, 0, 0, 1}},
        {6, {1, 1, 1, 0, 1}}, {7, {1, 1, 0, 0, 1}},  {7, {1, 1, 0, 0, 1}},  {5, {1, 0, 0, 0, 1}}, {8, {1, 0, 0, 3, 1}},
        {9, {1, 0, 0, 2, 1}}, {11, {1, 0, 0, 1, 1}}, {10, {1, 0, 0, 0, 1}}, {1, {1, 0, 0, 0, 0}},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.m_Command);
        ASSERT_TRUE(menu.OnCommand(coDEBUG_FIRST_COMMAND_ID + step.m_Command));
        EXPECT_EQ(entCityHallModule::GetLook(), step.m_Look);
    }
    // One central floor and its roof remain.
    EXPECT_EQ(module.GetParts().size(), 2u);
    module.Shutdown();
    // Shutdown must empty the entry, or a later call would reach a module that no longer exists.
    EXPECT_FALSE(proGetSimulationHooks().m_ResolveCityHallPrototypes.IsFilled());
}

} // namespace
