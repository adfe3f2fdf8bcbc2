// Tests of the data builder: the items of a fixture data folder loaded once per checked quality, one item per
// tick, through counting engine calls; the check boxes kept in the profile; the dialog's window on the headless
// desktop started, cancelled and left alone.
#include "CDataBuilderWnd.h"
#include "CDataBuilderEngine.h"
#include "pfDesktopFrame.h"
#include "pfDesktopHeadless.h"
#include "pfDesktopPushButton.h"
#include "pfRegistry.h"
#include "qkFileSystem.h"
#include "vhKeptSetting.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Every call the jobs make, with the quality current at the time.
class CountingEngine final : public CDataBuilderEngine
{
public:
    // One recorded load. m_Quality is copied at the moment of the call, because the stack it comes
    // from has changed by the time a test looks.
    struct Call
    {
        std::string m_What;
        std::string m_Name;
        int32_t m_Quality;
    };

    // The qualities form a stack whose last element is the current one. Each pop needs an earlier
    // push, as pop_back on an empty vector is undefined.
    void PushTextureQuality(int32_t quality) override { m_Qualities.push_back(quality); }
    void PopTextureQuality() override
    {
        m_Qualities.pop_back();
        ++m_Pops;
    }
    void BuildModel(const qkString& file) override { Add("model", file); }
    void LoadTexture(const qkString& name) override { Add("texture", name); }
    void LoadCompositeTexture(const qkString& name) override { Add("composite", name); }
    void LoadBumpMap(const qkString& name, float strength) override
    {
        // Strengths are kept apart from the calls, so the index in m_Strengths counts bump maps
        // only.
        Add("bump", name);
        m_Strengths.push_back(strength);
    }
    void LoadTextureVariant(const qkString& name) override { Add("variant", name); }
    void LoadTextureWithAlphaMap(const qkString& colour, const qkString& alpha) override
    {
        // Both names go into one record, colour first, joined by "+".
        Add("alpha", qkString((std::string(colour.c_str()) + "+" + alpha.c_str()).c_str()));
    }
    void LoadCubeTexture(const std::vector<qkString>& faces, int32_t quality) override
    {
        // Each face is followed by ";", so one string shows the number of faces and their order.
        std::string names;
        for (const qkString& face : faces)
            names += std::string(face.c_str()) + ";";
        Add("cube", qkString(names.c_str()));
        // The quality arrives here twice, as an argument and through the stack, and the two have
        // to agree.
        EXPECT_EQ(quality, m_Qualities.empty() ? -1 : m_Qualities.back());
    }
    void ResetTextures() override { ++m_Resets; }
    void FlushBanks() override { ++m_Flushes; }
    // The table knows every name but "Unknown.tga".
    bool Resolve(const qkString& name, qkString& path) override
    {
        // On false the path is left untouched. For other names the "res/" in front lets a test see
        // that the resolved path was loaded and not the bare name.
        if (std::string(name.c_str()) == "Unknown.tga")
            return false;
        path = qkString(("res/" + std::string(name.c_str())).c_str());
        return true;
    }

    std::vector<Call> m_Calls;
    std::vector<float> m_Strengths;
    // Empty again after a finished build when each push has had its pop.
    std::vector<int32_t> m_Qualities;
    uint32_t m_Pops = 0;
    uint32_t m_Resets = 0;
    uint32_t m_Flushes = 0;

private:
    void Add(const char* what, const qkString& name)
    {
        // -1 records a load made with no quality pushed; it differs from the qualities the tests
        // expect, 0 and 2.
        m_Calls.push_back({what, name.c_str(), m_Qualities.empty() ? -1 : m_Qualities.back()});
    }
};

// A data folder beside the working folder "work" (the jobs' paths begin with "../data"), and a profile file
// of the test's own.
class CDataBuilderWndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("databuilder"));
        m_Root = m_Temp.Path();
        // The working folder has to exist before the process can move into it. The data folder is
        // left to the tests, which each write the files they need.
        std::filesystem::create_directories(m_Root / "work");
        // Points the profile at a file inside the temporary folder, so the check boxes saved by
        // one test do not reach the next.
        setenv(pfREGISTRY_SETTING, (m_Root / "registry.ini").c_str(), 1);
        m_OldFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_Root / "work");
    }
    void TearDown() override
    {
        // The overload with an error code does not throw. When SetUp ended early m_OldFolder is
        // still empty, and that error is dropped here.
        std::error_code ignored;
        std::filesystem::current_path(m_OldFolder, ignored);
    }
    void Write(const std::string& relative, const std::string& text = "x")
    {
        // The engine of these tests records model names without opening the files, so the one-byte
        // default is enough for a model.
        const std::filesystem::path path = m_Root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // Ticks of timer 1 until the dialog ends; their number.
    static uint32_t RunToEnd(CDataBuilderWnd& wnd)
    {
        uint32_t ticks = 0;
        // The limit turns a dialog that never ends into a failed test instead of a hang; it lies
        // far above the 65601 ticks of the largest test. The number returned includes the tick
        // that ends the dialog.
        while (!wnd.IsEnded() && ticks < 1000000)
        {
            EXPECT_TRUE(wnd.OnTimer(CDataBuilderWnd::kTimerId));
            ++ticks;
        }
        return ticks;
    }
    static std::vector<std::string> Names(const CountingEngine& engine, const char* what)
    {
        // Names come in the order of the calls, so tests can check the order of the jobs as well.
        std::vector<std::string> names;
        for (const CountingEngine::Call& call : engine.m_Calls)
            if (call.m_What == what)
                names.push_back(call.m_Name);
        return names;
    }

    // Built with the fixture, so before SetUp changes the variable of the same name.
    vhKeptSetting m_KeptRegistry{pfREGISTRY_SETTING};
    vhTempFolder m_Temp;
    std::filesystem::path m_Root;
    std::filesystem::path m_OldFolder;
};

// Control numbers of the category check boxes, as the dialog's table has them.
constexpr uint32_t kBuildings = 1100;
constexpr uint32_t kPlaceables = 1103;
constexpr uint32_t kItems = 1105;
constexpr uint32_t kTerrain = 1106;
constexpr uint32_t kSkybox = 1108;
constexpr uint32_t kMisc = 1109;

TEST_F(CDataBuilderWndTest, StartsWaitingAndKeepsTheCheckBoxesInTheProfile)
{
    {
        // The first dialog lives in a block of its own, so the second one below can learn of the
        // checked boxes only from the profile.
        CountingEngine engine;
        CDataBuilderWnd wnd(&engine);
        wnd.OnInitDialog();
        EXPECT_EQ(std::string(wnd.GetText(CDataBuilderWnd::IDC_COUNT).c_str()), "Waiting...");
        EXPECT_EQ(std::string(wnd.GetText(CDataBuilderWnd::IDC_ITEM).c_str()), "Click Start.");
        for (const CDataBuilderWnd::CheckBox& box : CDataBuilderWnd::GetCheckBoxes())
            EXPECT_FALSE(wnd.IsChecked(box.m_Id)) << box.m_Text;
        wnd.SetChecked(CDataBuilderWnd::IDC_MEDIUM, true);
        wnd.SetChecked(kTerrain, true);
        // The dialog is not shown here, so the test calls the handler itself; the check boxes are
        // expected in the profile after it.
        wnd.OnDestroy();
    }
    char text[8] = {};
    // One byte less than the buffer: the last one stays zero and the text is terminated whatever
    // length is stored.
    uint32_t size = sizeof(text) - 1;
    // The spelling is part of the stored key and has to match the dialog's letter for letter.
    const pfRegKey quality("Software\\QuellbrookGames\\VarnholmEditor\\Software\\Quellbrook\\VarnholmEdtitor\\"
                           "DataBuiler\\Quality");
    ASSERT_EQ(pfRegQueryUSValue(quality, "Medium", nullptr, text, &size, false, nullptr, 0), pfREG_OK);
    EXPECT_EQ(std::string(text), "1");
    CountingEngine engine;
    CDataBuilderWnd wnd(&engine);
    wnd.OnInitDialog();
    EXPECT_TRUE(wnd.IsChecked(CDataBuilderWnd::IDC_MEDIUM));
    EXPECT_TRUE(wnd.IsChecked(kTerrain));
    EXPECT_FALSE(wnd.IsChecked(CDataBuilderWnd::IDC_HIGH));
    EXPECT_FALSE(wnd.IsChecked(kBuildings));
}

TEST_F(CDataBuilderWndTest, OnlyLowLoadsEveryItemOnceAtQualityTwo)
{
    // Of these five files three are items: the two models under buildings, one of them in a
    // subfolder, and the one under debug, which is listed without a check box. The text file and
    // the folder units are left out.
    Write("data/game_data/buildings/b/house.sg");
    Write("data/game_data/buildings/barn.sg");
    Write("data/game_data/buildings/readme.txt");
    Write("data/game_data/debug/axis.sg");
    Write("data/game_data/units/man.sg");
    CountingEngine engine;
    CDataBuilderWnd wnd(&engine);
    wnd.OnInitDialog();
    wnd.SetChecked(CDataBuilderWnd::IDC_LOW, true);
    wnd.SetChecked(kBuildings, true);
    wnd.OnStart();
    EXPECT_EQ(wnd.GetTotal(), 3u);
    EXPECT_TRUE(wnd.IsTimerRunning());
    // Three ticks build the three items, and a fourth finds nothing left and ends the dialog.
    EXPECT_EQ(RunToEnd(wnd), 4u);
    EXPECT_EQ(wnd.GetResult(), CDataBuilderWnd::IDOK);
    EXPECT_FALSE(wnd.IsTimerRunning());
    const std::vector<std::string> models = Names(engine, "model");
    ASSERT_EQ(models.size(), 3u);
    // Sorted on the whole path: the subfolder's "\\" comes before "a".
    EXPECT_NE(models[0].find("house.sg"), std::string::npos);
    // The two paths agree up to the "b"; then "\" (0x5C) stands against "a" (0x61).
    EXPECT_NE(models[1].find("barn.sg"), std::string::npos);
    EXPECT_NE(models[2].find("axis.sg"), std::string::npos);
    for (const CountingEngine::Call& call : engine.m_Calls)
        EXPECT_EQ(call.m_Quality, 2);
    EXPECT_EQ(std::string(wnd.GetText(CDataBuilderWnd::IDC_COUNT).c_str()), "00003 / 00003");
    // Nothing is left on the stack, so each push of the build was matched by a pop.
    EXPECT_TRUE(engine.m_Qualities.empty());
}

// The jobs name their folders in lower case; the data folder spells them as it likes ("DATA/Game_data/Debug").
TEST_F(CDataBuilderWndTest, FoldersSpeltInAnotherCaseOnDiskAreFoundAndTheirModelsOpen)
{
    Write("DATA/Game_data/Debug/Axis.sg");
    Write("DATA/Game_data/Placeables/Bench/Bench.sg");
    Write("DATA/Game_data/Items_Anim/Cart.sg");
    // The mesh beside the model is not an item: the total stays at three.
    Write("DATA/Game_data/Items_Anim/Cart.mesh");
    CountingEngine engine;
    CDataBuilderWnd wnd(&engine);
    // OnInitDialog is not called, so only the boxes set here count and the profile plays no part.
    wnd.SetChecked(CDataBuilderWnd::IDC_LOW, true);
    wnd.SetChecked(kPlaceables, true);
    wnd.SetChecked(kItems, true);
    wnd.OnStart();
    EXPECT_EQ(wnd.GetTotal(), 3u);
    RunToEnd(wnd);
    EXPECT_EQ(wnd.GetResult(), CDataBuilderWnd::IDOK);
    const std::vector<std::string> models = Names(engine, "model");
    ASSERT_EQ(models.size(), 3u);
    for (const std::string& model : models)
        EXPECT_TRUE(qkFileExists(qkString(model.c_str()), false)) << model;
    // The order is that of the jobs, not of the alphabet: placeables come before items_anim, and
    // debug follows both.
    EXPECT_NE(models[0].find("Bench.sg"), std::string::npos);
    EXPECT_NE(models[1].find("Cart.sg"), std::string::npos);
    EXPECT_NE(models[2].find("Axis.sg"), std::string::npos);
}

TEST_F(CDataBuilderWndTest, HighAndLowLoadEachItemTwiceInOneTick)
{
    Write("data/game_data/buildings/barn.sg");
    Write("data/game_data/deco/fence.sg");
    CountingEngine engine;
    CDataBuilderWnd wnd(&engine);
    wnd.OnInitDialog();
    wnd.SetChecked(CDataBuilderWnd::IDC_HIGH, true);
    wnd.SetChecked(CDataBuilderWnd::IDC_LOW, true);
    wnd.SetChecked(kBuildings, true);
    wnd.OnStart();
    ASSERT_EQ(wnd.GetTotal(), 2u);
    // A single tick takes the first item through both qualities, so two calls are recorded after
    // it, high (0) before low (2).
    EXPECT_TRUE(wnd.Tick());
    ASSERT_EQ(engine.m_Calls.size(), 2u);
    EXPECT_EQ(engine.m_Calls[0].m_Quality, 0);
    EXPECT_EQ(engine.m_Calls[1].m_Quality, 2);
    EXPECT_EQ(engine.m_Calls[0].m_Name, engine.m_Calls[1].m_Name);
    // The texture manager emptied and the banks flushed after every item and quality.
    EXPECT_EQ(engine.m_Resets, 2u);
    EXPECT_EQ(engine.m_Pops, 2u);
    // The second item takes one tick and the end another, which brings the calls to 2 items * 2
    // qualities = 4.
    EXPECT_EQ(RunToEnd(wnd), 2u);
    EXPECT_EQ(engine.m_Calls.size(), 4u);
    EXPECT_EQ(wnd.GetResult(), CDataBuilderWnd::IDOK);
}

TEST_F(CDataBuilderWndTest, NoCategoryStillListsDebugAndDecoAndNoQualityEndsAtOnce)
{
    Write("data/game_data/debug/axis.sg");
    Write("data/game_data/deco/fence.sg");
    Write("data/game_data/buildings/barn.sg");
    CountingEngine engine;
    CDataBuilderWnd wnd(&engine);
    wnd.OnInitDialog();
    wnd.OnStart();
    // Debug and deco are listed although no category is checked; the barn under buildings is not.
    EXPECT_EQ(wnd.GetTotal(), 2u);
    // Without a quality there is nothing to load, so the first tick already ends the dialog, and
    // with OK, although two items were counted.
    EXPECT_EQ(RunToEnd(wnd), 1u);
    EXPECT_EQ(wnd.GetResult(), CDataBuilderWnd::IDOK);
    EXPECT_TRUE(engine.m_Calls.empty());
    wnd.SetChecked(CDataBuilderWnd::IDC_MEDIUM, true);
    // A second dialog on the same engine. The engine has recorded nothing so far, so the two
    // models counted at the end come from this build.
    CDataBuilderWnd again(&engine);
    again.SetChecked(CDataBuilderWnd::IDC_MEDIUM, true);
    again.OnStart();
    EXPECT_EQ(RunToEnd(again), 3u);
    EXPECT_EQ(Names(engine, "model").size(), 2u);
}

TEST_F(CDataBuilderWndTest, MoreItemsThanTheBarsRangeAreCountedAndAllBuilt)
{
    // 65600 is 65536 + 64, so a count cut to 16 bits would come out as 64. The name hides the
    // control number kItems inside this test.
    constexpr uint32_t kItems = 65600;
    const std::filesystem::path folder = m_Root / "data/game_data/deco";
    std::filesystem::create_directories(folder);
    // Empty files are enough, as the engine does not open them; each unnamed stream closes its
    // file at once, so the number of open files does not grow.
    for (uint32_t i = 0; i < kItems; ++i)
        std::ofstream(folder / ("m" + std::to_string(i) + ".sg"));
    CountingEngine engine;
    CDataBuilderWnd wnd(&engine);
    wnd.SetChecked(CDataBuilderWnd::IDC_LOW, true);
    wnd.OnStart();
    EXPECT_EQ(wnd.GetTotal(), kItems);
    EXPECT_EQ(RunToEnd(wnd), kItems + 1);
    EXPECT_EQ(engine.m_Calls.size(), kItems);
    EXPECT_EQ(std::string(wnd.GetText(CDataBuilderWnd::IDC_COUNT).c_str()), "65600 / 65600");
}

TEST_F(CDataBuilderWndTest, SkyboxFolderMakesOneItemPerUpFace)
{
    // All six faces are on disk, yet only "a_up" makes an item; the other five names are derived
    // from it.
    for (const char* face : {"a_up", "a_dn", "a_lf", "a_rt", "a_fr", "a_bk"})
        Write(std::string("data/environment/skyboxes/") + face + ".png");
    CountingEngine engine;
    CDataBuilderWnd wnd(&engine);
    wnd.SetChecked(CDataBuilderWnd::IDC_HIGH, true);
    wnd.SetChecked(CDataBuilderWnd::IDC_MEDIUM, true);
    wnd.SetChecked(kSkybox, true);
    wnd.OnStart();
    EXPECT_EQ(wnd.GetTotal(), 1u);
    RunToEnd(wnd);
    const std::vector<std::string> cubes = Names(engine, "cube");
    // One item at two checked qualities gives two cubes.
    ASSERT_EQ(cubes.size(), 2u);
    // The job's folder is written with "/", and the file name found in it is joined with "\".
    const std::string folder = "../data/environment/skyboxes\\";
    // The faces go to the engine as right, left, back, front, up, down, whatever their order on
    // disk. A change of this order would put pictures on the wrong sides.
    EXPECT_EQ(cubes[0], folder + "a_rt.png;" + folder + "a_lf.png;" + folder + "a_bk.png;" + folder + "a_fr.png;" +
                            folder + "a_up.png;" + folder + "a_dn.png;");
    // The item is shown without its folder, the "_up" and the extension.
    EXPECT_EQ(std::string(wnd.GetText(CDataBuilderWnd::IDC_ITEM).c_str()), "a");
}

TEST_F(CDataBuilderWndTest, TerrainBumpMapsComeFirstAtStrengthOneAndUnknownNamesAreSkipped)
{
    // Two sections with three plain textures and one bump map between them. The engine does not
    // resolve Unknown.tga, so it is neither counted nor loaded, and the file yields three items.
    Write("data/terrain/Set.ini", "[DEFAULT0]\nTexture0=Grass.tga\nTexture1=Unknown.tga\nBump=GrassBump.tga\n"
                                  "[ROCK3]\nTexture1=Rock.tga\n");
    CountingEngine engine;
    CDataBuilderWnd wnd(&engine);
    wnd.SetChecked(CDataBuilderWnd::IDC_LOW, true);
    wnd.SetChecked(kTerrain, true);
    wnd.SetChecked(kMisc, true);
    wnd.OnStart();
    // Terrain: one bump, two plain; misc.: three flares and the foam pair.
    EXPECT_EQ(wnd.GetTotal(), 3u + 4u);
    RunToEnd(wnd);
    EXPECT_EQ(Names(engine, "bump"), std::vector<std::string>{"res/GrassBump.tga"});
    EXPECT_EQ(engine.m_Strengths, std::vector<float>{1.0f});
    EXPECT_EQ(Names(engine, "texture"), (std::vector<std::string>{"res/Grass.tga", "res/Rock.tga"}));
    EXPECT_EQ(Names(engine, "variant").size(), 3u);
    EXPECT_EQ(Names(engine, "alpha"), std::vector<std::string>{"res/Foam.tga+res/FoamAlpha.tga"});
    // The bump map is loaded first, although the ini file names it after the textures of its
    // section.
    EXPECT_EQ(engine.m_Calls.front().m_What, "bump");
}

TEST_F(CDataBuilderWndTest, CancelEndsWithCancelAndStartAgainAddsJobs)
{
    Write("data/game_data/debug/axis.sg");
    CountingEngine engine;
    CDataBuilderWnd wnd(&engine);
    wnd.SetChecked(CDataBuilderWnd::IDC_LOW, true);
    wnd.OnStart();
    wnd.OnStart();
    // The jobs of both starts are in the list: a second start adds to it and does not clear it
    // first.
    EXPECT_EQ(wnd.GetJobCount(), 12u);
    // A timer number other than the dialog's own is turned down and builds nothing, which the
    // empty list of calls at the end confirms.
    EXPECT_FALSE(wnd.OnTimer(7));
    wnd.OnCancel();
    EXPECT_EQ(wnd.GetResult(), CDataBuilderWnd::IDCANCEL);
    EXPECT_TRUE(engine.m_Calls.empty());
}

} // namespace

namespace {

// The dialog's window on the headless desktop, on a clock the loop hook moves 2 ms a pass, over a data folder
// beside the working folder and a profile of the test's own.
class CDataBuilderDialogTest : public pfDesktopHeadlessTest
{
protected:
    void SetUp() override
    {
        // The headless desktop is set up first and, in TearDown, taken down last, after the
        // process has left the temporary folder.
        pfDesktopHeadlessTest::SetUp();
        ASSERT_TRUE(m_Temp.Make("databuilderdialog"));
        m_Root = m_Temp.Path();
        std::filesystem::create_directories(m_Root / "work");
        setenv(pfREGISTRY_SETTING, (m_Root / "registry.ini").c_str(), 1);
        m_OldFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_Root / "work");
        for (const char* model : {"data/game_data/buildings/barn.sg", "data/game_data/buildings/mill.sg"})
        {
            std::filesystem::create_directories((m_Root / model).parent_path());
            std::ofstream(m_Root / model, std::ios::binary) << "x";
        }
        // Low and Buildings checked in the profile.
        CountingEngine engine;
        // A dialog without a window writes the profile that the tests' own dialogs start from.
        CDataBuilderWnd wnd(&engine);
        wnd.OnInitDialog();
        wnd.SetChecked(CDataBuilderWnd::IDC_LOW, true);
        // The same control number as kBuildings above.
        wnd.SetChecked(1100, true);
        wnd.OnDestroy();
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::current_path(m_OldFolder, ignored);
        pfDesktopHeadlessTest::TearDown();
    }
    // Every pass of the dialog's loop moves the clock 2 ms; at the pass given, the control is clicked.
    void ClickAt(CDataBuilderWnd& wnd, uint32_t pass, int32_t control)
    {
        // The hook's lambda captures nothing, so what it needs lies in static members, set again
        // on each call. It holds a plain pointer: the dialog has to outlive the loop that runs the
        // hook.
        s_Dialog = &wnd;
        s_Pass = 0;
        s_ClickPass = pass;
        s_Control = control;
        pfDesktopApp::SetLoopHook([] {
            // Moving the clock by a full period makes the timer due on each pass without any real
            // waiting.
            g_DesktopTestNow += CDataBuilderWnd::kTimerPeriodMs;
            // Passes are counted even without a window, and the click comes on one pass only,
            // since the number has to match exactly.
            if (++s_Pass != s_ClickPass || s_Dialog->GetWindow() == nullptr)
                return;
            // The cast gives null both for a control that is not found and for one that is no push
            // button, and then nothing is clicked.
            if (auto* button = dynamic_cast<pfDesktopPushButton*>(s_Dialog->GetWindow()->FindChild(s_Control)))
                button->Click();
        });
    }

    static inline CDataBuilderWnd* s_Dialog = nullptr;
    static inline uint32_t s_Pass = 0;
    static inline uint32_t s_ClickPass = 0;
    static inline int32_t s_Control = 0;
    vhKeptSetting m_KeptRegistry{pfREGISTRY_SETTING};
    vhTempFolder m_Temp;
    std::filesystem::path m_Root;
    std::filesystem::path m_OldFolder;
};

} // namespace

TEST_F(CDataBuilderDialogTest, StartInTheWindowBuildsEveryItemOnTheTimerAndEndsWithOk)
{
    CountingEngine engine;
    CDataBuilderWnd wnd(&engine);
    // IDOK is the number of the Start button and also the result of a finished build, so the same
    // name appears in the click and in the value DoModal returns.
    ClickAt(wnd, 1, CDataBuilderWnd::IDOK);
    EXPECT_EQ(wnd.DoModal(nullptr), int32_t(CDataBuilderWnd::IDOK));
    // The window is gone after DoModal, but the dialog object still answers for its texts, which
    // the last check uses.
    EXPECT_EQ(wnd.GetWindow(), nullptr);
    const std::vector<std::string> models = [&] {
        std::vector<std::string> names;
        for (const CountingEngine::Call& call : engine.m_Calls)
            if (call.m_What == "model")
                names.push_back(call.m_Name);
        return names;
    }();
    // The two models written in SetUp, each loaded once because Low is the one quality checked.
    ASSERT_EQ(models.size(), 2u);
    EXPECT_NE(models[0].find("barn.sg"), std::string::npos);
    EXPECT_NE(models[1].find("mill.sg"), std::string::npos);
    for (const CountingEngine::Call& call : engine.m_Calls)
        EXPECT_EQ(call.m_Quality, 2);
    EXPECT_EQ(std::string(wnd.GetText(CDataBuilderWnd::IDC_COUNT).c_str()), "00002 / 00002");
}

TEST_F(CDataBuilderDialogTest, WithoutStartOrWithCancelTheDialogEndsCancelledAndKeepsTheCheckBoxes)
{
    {
        // Headless nobody presses Start: nothing is left to do and the dialog ends.
        CountingEngine engine;
        CDataBuilderWnd wnd(&engine);
        // The loop ends before pass 1000. Were the click to come, it would start the build, and
        // the result and the list of calls would both differ.
        ClickAt(wnd, 1000, CDataBuilderWnd::IDOK);
        EXPECT_EQ(wnd.DoModal(nullptr), int32_t(CDataBuilderWnd::IDCANCEL));
        EXPECT_TRUE(engine.m_Calls.empty());
    }
    {
        // Cancel right after Start: the build stops.
        CountingEngine engine;
        CDataBuilderWnd wnd(&engine);
        s_Dialog = &wnd;
        s_Pass = 0;
        // ClickAt clicks once, while this case needs two buttons: Start on the first pass and
        // Cancel on each later one that still has a window.
        pfDesktopApp::SetLoopHook([] {
            ++s_Pass;
            pfDesktopWindow* window = s_Dialog->GetWindow();
            if (window == nullptr)
                return;
            if (auto* button = dynamic_cast<pfDesktopPushButton*>(window->FindChild(
                    s_Pass == 1 ? int32_t(CDataBuilderWnd::IDOK) : int32_t(CDataBuilderWnd::IDCANCEL))))
                button->Click();
        });
        EXPECT_EQ(wnd.DoModal(nullptr), int32_t(CDataBuilderWnd::IDCANCEL));
        // Cancel comes before the first item is built, so nothing at all has been loaded.
        EXPECT_TRUE(engine.m_Calls.empty());
    }
    // Low and Buildings are still checked in the profile.
    CountingEngine engine;
    CDataBuilderWnd wnd(&engine);
    // Read back by a third dialog: both the dialog that was never started and the cancelled one
    // have written their check boxes unchanged.
    wnd.OnInitDialog();
    EXPECT_TRUE(wnd.IsChecked(CDataBuilderWnd::IDC_LOW));
    EXPECT_TRUE(wnd.IsChecked(1100));
    EXPECT_FALSE(wnd.IsChecked(CDataBuilderWnd::IDC_HIGH));
}
