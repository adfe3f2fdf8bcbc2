// Tests of the particle shader on the null device: its maps, its three caches and their dates, its passes, and
// the bank that shares it.
#include "sysFRShader.h"

#include "qgEngineBank.h"
#include "qgEngineDx.h"
#include "qgTextureDx.h"
#include "qkReportError.h"
#include "qkStringTestReports.h"
#include "shdPass.h"
#include "shdShader.h"
#include "sysFRShaderBank.h"
#include "sysFRShaderSlot.h"
#include "sysGradient.h"
#include "sysParticleTestMaterial.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

// Each test gets a new engine and an empty folder, so no cache or banked shader is left over from
// another test. Shaders made in a test body are destroyed before TearDown ends the engine.
class sysFRShaderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        qgEngineDx::Create();
        // A failed ASSERT in SetUp makes the framework skip the test body, so no test runs without
        // its folder.
        ASSERT_TRUE(m_Temp.Make("sysFRShaderTest"));
    }
    void TearDown() override { qgEngineDx::Destroy(); }

    // The path need not name a real file. The shader takes the title from it and looks for the
    // material in the "Shaders" folder beside it, so "Smoke.fx" and "Smoke" lead to the same
    // "Shaders/Smoke.stdmat".
    qkString PathOf(const char* name) const { return qkString((m_Temp.Path() / name).string().c_str()); }
    fs::path Cache(const char* name, const char* extension) const
    {
        return m_Temp.Path() / "Shaders" / (std::string(name) + extension);
    }
    // Four frames of the smoke: Puff.bmp, Puff001.bmp ... Puff003.bmp.
    void WriteFrames(const char* stem, uint32_t count)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            // The first frame carries the bare name and numbering starts with the second, so the
            // count of 4 ends at 003.
            char name[64];
            if (i == 0)
                std::snprintf(name, sizeof name, "%s.bmp", stem);
            else
                std::snprintf(name, sizeof name, "%s%03u.bmp", stem, i);
            ASSERT_TRUE(sysWriteTestPicture(m_Temp.Path(), name, 0x404040u * (i + 1), 32));
        }
    }
    // A state as the pass leaves it: recorded, else the reference block's value (the pass records only what
    // differs from it).
    static uint32_t State(const shdPass& pass, uint32_t state, uint32_t reference = 0xDEADu)
    {
        for (const auto& entry : pass.GetStateSet().GetRenderStates())
            if (entry.m_State == state)
                return entry.m_Value;
        // The default is a value that no test expects, so a state that must be recorded fails when
        // it is missing. Callers pass the real reference value where the pass may rightly have
        // left the state out.
        return reference;
    }

    vhTempFolder m_Temp;
};

} // namespace

TEST_F(sysFRShaderTest, AMaterialWithoutMapsGivesTheWhiteTextureOneRecordAndTheNeutralGradient)
{
    ASSERT_TRUE(sysWriteTestMaterial(m_Temp.Path(), "Plain", {}, {}, 0));
    sysFRShader shader(PathOf("Plain.fx"), false);
    ASSERT_TRUE(shader.GetTexture());
    EXPECT_EQ(shader.GetTexture()->GetWidth(), 4u);
    ASSERT_EQ(shader.GetUVTable().size(), 1u);
    const sysUVRecord whole = sysFRShader::WholeTexture();
    // The twelve numbers are six pairs of u and v, the corners of two triangles that share the
    // diagonal from (1, 0) to (0, 1) and together cover the whole texture.
    const float expected[12] = {0, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 1};
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ(shader.GetUVTable()[0].m_UV[i], expected[i]) << i;
        EXPECT_EQ(whole.m_UV[i], expected[i]) << i;
    }
    EXPECT_EQ(shader.GetGradient().GetCount(), 1u);
    EXPECT_EQ(shader.GetGradient().Eval(0.5f), sysGradient::NEUTRAL);
    // Without maps there is nothing worth keeping, so neither cache file may appear on disk.
    EXPECT_FALSE(fs::exists(Cache("Plain", ".grad")));
    EXPECT_FALSE(fs::exists(Cache("Plain", ".uv")));
    // One alpha-blended pass, in pass kind 4 only.
    EXPECT_EQ(shader.GetShader().GetNbPasses(), 1u);
    EXPECT_EQ(shader.GetShader().GetPassMask(), 4u);
    EXPECT_EQ(shader.GetMainPass(), shader.GetShader().GetPass(0));
    // State 20 is the destination blend, as the table of the passes test names it, and 6 is its
    // value for alpha blending.
    EXPECT_EQ(State(*shader.GetMainPass(), 20), 6u);
}

TEST_F(sysFRShaderTest, AMissingMaterialIsTheDefaultOne)
{
    // The fire blend switch comes from the caller and not from the material, so it still adds its
    // second pass when the material is missing.
    sysFRShader shader(PathOf("Nothing"), true);
    EXPECT_EQ(shader.GetUVTable().size(), 1u);
    EXPECT_EQ(shader.GetMode(), 0u);
    EXPECT_EQ(shader.GetShader().GetNbPasses(), 2u);
}

TEST_F(sysFRShaderTest, PassesFollowTheModeAndTheFireBlend)
{
    struct Case
    {
        uint32_t mode;
        bool fireBlend;
        uint32_t passes, destBlend, zWrite, alphaRef;
    };
    // The mode chooses the destination blend and the switch adds a pass. Only mode 1 and the
    // switch together also turn on depth writes and raise the alpha reference from 4 to 128.
    const Case cases[] = {
        {0, false, 1, 6, 0, 4},
        {1, false, 1, 2, 0, 4},
        {0, true, 2, 6, 0, 4},
        {1, true, 2, 2, 1, 128},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " fire blend " << c.fireBlend);
        // Each case writes a material under a name of its own, such as "Mode1F", so no case can
        // pick up the files of another.
        const std::string name = "Mode" + std::to_string(c.mode) + (c.fireBlend ? "F" : "");
        ASSERT_TRUE(sysWriteTestMaterial(m_Temp.Path(), name.c_str(), {}, {}, c.mode));
        sysFRShader shader(PathOf(name.c_str()), c.fireBlend);
        ASSERT_EQ(shader.GetShader().GetNbPasses(), c.passes);
        const shdPass& main = *shader.GetMainPass();
        // The main pass is the last one. With the fire blend, the darkening pass at index 0 is
        // therefore drawn before it.
        EXPECT_EQ(shader.GetShader().GetPass(c.passes - 1), &main);
        EXPECT_EQ(State(main, 20), c.destBlend);
        // The reference value 1 is passed because depth writing is on in the reference block: a
        // pass that writes depth records nothing for this state.
        EXPECT_EQ(State(main, 14, 1), c.zWrite);
        EXPECT_EQ(State(main, 24), c.alphaRef);
        EXPECT_EQ(State(main, 22, 1), 1u);
        EXPECT_EQ(State(main, 141, 1), 1u);
        if (c.fireBlend)
        {
            // The darkening pass: black through the texture factor, blended by the particle's alpha.
            const shdPass& dark = *shader.GetShader().GetPass(0);
            EXPECT_EQ(State(dark, 60), 0xFF000000u);
            EXPECT_EQ(State(dark, 20), 6u);
            // The darkening pass leaves the depth buffer alone in both fire blend cases, even
            // where the main pass writes to it.
            EXPECT_EQ(State(dark, 14, 1), 0u);
            EXPECT_EQ(State(dark, 7, 1), 1u);
        }
    }
}

TEST_F(sysFRShaderTest, FourFramesBuildTheAtlasAndTheTableOnceAndTheMaterialsDateRebuildsThem)
{
    WriteFrames("Puff", 4);
    ASSERT_TRUE(sysWriteTestMaterial(m_Temp.Path(), "Smoke", {"Puff.bmp", 4, ""}, {}, 0));
    // The material's date is moved back so that the caches about to be written are clearly newer
    // and the second construction can accept them.
    sysSetFileAge(Cache("Smoke", ".stdmat"), -100);
    {
        sysFRShader shader(PathOf("Smoke.fx"), false);
        EXPECT_TRUE(shader.HasRebuiltAtlas());
        ASSERT_EQ(shader.GetUVTable().size(), 4u);
        ASSERT_TRUE(shader.GetTexture());
        EXPECT_GE(shader.GetTexture()->GetWidth(), 64u);
        // Each frame's own rectangle, its top edge at the bottom of the rectangle.
        for (const sysUVRecord& r : shader.GetUVTable())
        {
            // Places 0 and 1 hold the first corner, 2 and 3 the second, 4 and 5 the third. The
            // first and third share the left edge and the second lies to the right of it.
            EXPECT_EQ(r.m_UV[0], r.m_UV[4]);
            EXPECT_GT(r.m_UV[1], r.m_UV[5]);
            EXPECT_GT(r.m_UV[2], r.m_UV[0]);
        }
        // The left edge plus the third corner's v stands for a frame's place in the atlas. The
        // sums differ when the two frames lie next to each other in a row or a column.
        EXPECT_NE(shader.GetUVTable()[0].m_UV[0] + shader.GetUVTable()[0].m_UV[5],
                  shader.GetUVTable()[1].m_UV[0] + shader.GetUVTable()[1].m_UV[5]);
    }
    ASSERT_TRUE(fs::exists(Cache("Smoke", ".dds")));
    // The table is a count of 4 bytes and then twelve floats, 48 bytes, for each frame: 4 + 4 * 48
    // = 196.
    EXPECT_EQ(fs::file_size(Cache("Smoke", ".uv")), 196u);
    // The next construction reads the caches; a newer frame picture does not make it build again.
    sysSetFileAge(m_Temp.Path() / "Textures" / "Puff002.bmp", 200);
    {
        sysFRShader shader(PathOf("Smoke.fx"), false);
        EXPECT_FALSE(shader.HasRebuiltAtlas());
        EXPECT_EQ(shader.GetUVTable().size(), 4u);
        EXPECT_GE(shader.GetTexture()->GetWidth(), 64u);
    }
    // A material newer than the atlas does.
    sysSetFileAge(Cache("Smoke", ".stdmat"), 100);
    sysFRShader shader(PathOf("Smoke.fx"), false);
    EXPECT_TRUE(shader.HasRebuiltAtlas());
}

TEST_F(sysFRShaderTest, ACacheThatIsNotWholeIsBuiltAgain)
{
    WriteFrames("Puff", 4);
    ASSERT_TRUE(sysWriteTestMaterial(m_Temp.Path(), "Smoke", {"Puff.bmp", 4, ""}, {}, 0));
    sysSetFileAge(Cache("Smoke", ".stdmat"), -100);
    {
        // This first construction writes whole caches, and each case below then spoils one of
        // them.
        sysFRShader first(PathOf("Smoke"), false);
    }
    struct Case
    {
        const char* what;
        const char* extension;
        std::string bytes;
    };
    // A whole table has 192 bytes after its count. Three records take 144 and agree with their own
    // count but not with the material's four frames; 100 bytes end inside the third record; 240
    // bytes are one record too many.
    const Case cases[] = {
        {"a table of three records for four frames", ".uv", std::string("\3\0\0\0", 4) + std::string(144, '\0')},
        {"a table cut short", ".uv", std::string("\4\0\0\0", 4) + std::string(100, '\0')},
        {"a table longer than its count", ".uv", std::string("\4\0\0\0", 4) + std::string(240, '\0')},
        {"an atlas that does not decode", ".dds", "DDS broken"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        {
            // The stream lives in a block of its own, so the bytes are on disk before the shader
            // reads them. The spoiled file is newer than the material, so its date alone would let
            // it pass.
            std::ofstream out(Cache("Smoke", c.extension), std::ios::binary | std::ios::trunc);
            out << c.bytes;
        }
        sysFRShader shader(PathOf("Smoke"), false);
        EXPECT_TRUE(shader.HasRebuiltAtlas());
        EXPECT_EQ(shader.GetUVTable().size(), 4u);
        // The table has its full size again in all four cases, including the one where only the
        // atlas was broken.
        EXPECT_EQ(fs::file_size(Cache("Smoke", ".uv")), 196u);
        sysFRShader again(PathOf("Smoke"), false);
        // The repaired caches are accepted by the next construction, which also gives the next
        // case a whole set to start from.
        EXPECT_FALSE(again.HasRebuiltAtlas());
    }
}

TEST_F(sysFRShaderTest, AnAnimationCountsAtMostTheMostFrames)
{
    // 300 frames asked, none of them on disk: the table still has one record a frame, up to the limit.
    ASSERT_TRUE(sysWriteTestMaterial(m_Temp.Path(), "Many", {"Many.bmp", 300, ""}, {}, 0));
    sysFRShader shader(PathOf("Many"), false);
    // The cast makes a temporary copy of the constant. EXPECT_EQ takes its arguments by reference,
    // and a static constant passed directly could need a definition of its own.
    EXPECT_EQ(shader.GetUVTable().size(), size_t(sysFRShader::MAX_FRAMES));
}

TEST_F(sysFRShaderTest, TheGradientCacheFollowsItsImages)
{
    ASSERT_TRUE(sysWriteTestPicture(m_Temp.Path(), "Ramp.bmp", 0xFF0000u));
    ASSERT_TRUE(sysWriteTestPicture(m_Temp.Path(), "Fade.bmp", 0x808080u));
    ASSERT_TRUE(sysWriteTestMaterial(m_Temp.Path(), "Lit", {"", 0, "Ramp.bmp"}, {"", 0, "Fade.bmp"}, 0));
    // Both images are dated back so that the gradient file written next is newer than either of
    // them.
    sysSetFileAge(m_Temp.Path() / "Textures" / "Ramp.bmp", -100);
    sysSetFileAge(m_Temp.Path() / "Textures" / "Fade.bmp", -100);
    uint32_t built = 0;
    {
        sysFRShader shader(PathOf("Lit"), false);
        EXPECT_TRUE(shader.HasRebuiltGradient());
        built = shader.GetGradient().Eval(0.0f);
        // The mask leaves out the top byte, which holds the opacity. A full red of 0xFF is stored
        // at half strength, 0x7F.
        EXPECT_EQ(built & 0xFFFFFFu, 0x7F0000u);
    }
    ASSERT_TRUE(fs::exists(Cache("Lit", ".grad")));
    // A ".grad" newer than both images is read.
    {
        sysFRShader shader(PathOf("Lit"), false);
        EXPECT_FALSE(shader.HasRebuiltGradient());
        EXPECT_EQ(shader.GetGradient().Eval(0.0f), built);
    }
    // A newer colour image, or a newer opacity image, builds it again.
    for (const char* image : {"Ramp.bmp", "Fade.bmp"})
    {
        SCOPED_TRACE(image);
        // The colour image turns from red to green, so a gradient built again can be told from the
        // red one in the first cache.
        ASSERT_TRUE(sysWriteTestPicture(m_Temp.Path(), "Ramp.bmp", 0x00FF00u));
        // Writing the picture gave it the current date, so it is moved back to keep it older than
        // the cache. The next line then makes just the image under test newer, which for
        // "Ramp.bmp" replaces this date.
        sysSetFileAge(m_Temp.Path() / "Textures" / "Ramp.bmp", -50);
        sysSetFileAge(m_Temp.Path() / "Textures" / image, 100);
        sysFRShader shader(PathOf("Lit"), false);
        EXPECT_TRUE(shader.HasRebuiltGradient());
        EXPECT_EQ(shader.GetGradient().Eval(0.0f) & 0xFFFFFFu, 0x007F00u);
        // This puts the dates back in order for the next turn: the cache at -10 is newer than the
        // image at -60, so the other image alone can cause the next build.
        sysSetFileAge(Cache("Lit", ".grad"), -10);
        sysSetFileAge(m_Temp.Path() / "Textures" / image, -60);
    }
    // A ".grad" without entries is no cache.
    {
        // The empty gradient is written with the current date and is newer than both images. Its
        // lack of entries is then the only reason to refuse it.
        sysGradient empty;
        qkFile file;
        ASSERT_TRUE(file.Open(Cache("Lit", ".grad").string().c_str(), "wb"));
        file.SetMode(qkSTREAM_MODE_WRITE);
        ASSERT_TRUE(empty.Serialize(file));
    }
    sysFRShader shader(PathOf("Lit"), false);
    EXPECT_TRUE(shader.HasRebuiltGradient());
    EXPECT_EQ(shader.GetGradient().GetCount(), 16u);
}

TEST_F(sysFRShaderTest, TheBankSharesAShaderAPathAndSwitchAndFreesWhatNobodyHolds)
{
    // Mode 1 shows that the material was really found, since a missing one gives mode 0.
    ASSERT_TRUE(sysWriteTestMaterial(m_Temp.Path(), "Fire", {}, {}, 1));
    sysFRShaderBank* bank = sysFRShaderBank::GetEngineBank();
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(sysFRShaderBank::GetEngineBank(), bank);
    EXPECT_EQ(qgEngineDx::Get()->GetEngineBank().GetBank(qgEngineBank::SLOT_PARTICLE_SHADER), bank);
    // The bank's key keeps the folder and the extension and only raises the case, unlike
    // sysCtrl::MakeKey, which cuts both off.
    EXPECT_EQ(sysFRShaderBank::MakeShaderKey("Data/Fire.fx", true), "DATA/FIRE.FX_#FB");
    EXPECT_EQ(sysFRShaderBank::MakeShaderKey("data/fire.fx", false), "DATA/FIRE.FX");

    const std::string path = (m_Temp.Path() / "Fire.fx").string();
    std::string upper = path;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold.
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    sysFRShaderBank::Ref fire = bank->Get(path.c_str(), true);
    ASSERT_TRUE(fire);
    EXPECT_EQ(fire->GetMode(), 1u) << "built from the path as given";
    EXPECT_EQ(bank->Get(path.c_str(), true), fire);
    EXPECT_EQ(bank->Get(upper.c_str(), true), fire) << "keys ignore case";
    sysFRShaderBank::Ref plain = bank->Get(path.c_str(), false);
    EXPECT_NE(plain, fire);
    EXPECT_EQ(plain->GetShader().GetNbPasses(), 1u);
    EXPECT_EQ(fire->GetShader().GetNbPasses(), 2u);
    {
        // A slot holds its shader through the flush.
        sysFRShaderSlot slot(path.c_str(), false);
        // The slot gets its shader from the bank by the same path and switch, so it shares the
        // object that plain already holds.
        EXPECT_EQ(slot.GetShader(), plain);
        // The test lets go of its own references first. After that the slot alone holds the plain
        // shader and nobody holds the fire one, which is what the flush has to tell apart.
        plain.reset();
        fire.reset();
        qgEngineDx::Get()->FlushAllBank();
        EXPECT_FALSE(bank->Contains(sysFRShaderBank::MakeShaderKey(path.c_str(), true)));
        EXPECT_TRUE(bank->Contains(sysFRShaderBank::MakeShaderKey(path.c_str(), false)));
    }
    // The slot ended with the block above, so the last shader has no holder left and the bank
    // becomes empty.
    bank->RemoveUnused();
    EXPECT_EQ(bank->GetCount(), 0u);
}

TEST_F(sysFRShaderTest, TheSampleFireAndSmokeBuildTheirShadersWithoutReports)
{
    // A scratch copy: the caches are written beside the materials.
    const fs::path data = fs::path(vhTestPath("VH_DATA_DIR")) / "Particles";
    // Copying a single file does not create its target folder, so "Shaders" has to exist first.
    // The copy of the "Textures" folder makes its own target.
    fs::create_directories(m_Temp.Path() / "Shaders");
    for (const char* material : {"Fire.stdmat", "Smoke.stdmat"})
        fs::copy(data / "Shaders" / material, m_Temp.Path() / "Shaders" / material);
    fs::copy(data / "Textures", m_Temp.Path() / "Textures", fs::copy_options::recursive);
    // The catcher is made before the first shader, so a report of corrupt data from either
    // construction is kept until the check at the end.
    qkStringTestReports reports(qkERR_CORRUPT_DATA);
    {
        // The burning buildings' flames: one picture, added, behind their darkening pass.
        sysFRShader fire(PathOf("Fire.fx"), true);
        EXPECT_EQ(fire.GetMode(), 1u);
        EXPECT_EQ(fire.GetShader().GetNbPasses(), 2u);
        EXPECT_EQ(fire.GetUVTable().size(), 1u);
        ASSERT_TRUE(fire.GetTexture());
        EXPECT_EQ(fire.GetTexture()->GetWidth(), 64u);
        EXPECT_EQ(fire.GetGradient().GetCount(), 32u);
        // The top byte of a gradient colour is its opacity, compared here near the birth and near
        // the end of a particle's life.
        EXPECT_GT(fire.GetGradient().Eval(0.0f) >> 24, fire.GetGradient().Eval(0.95f) >> 24) << "it fades";
        // Their smoke: the four frames in an atlas, alpha-blended.
        sysFRShader smoke(PathOf("Smoke.fx"), false);
        EXPECT_EQ(smoke.GetMode(), 0u);
        EXPECT_EQ(smoke.GetShader().GetNbPasses(), 1u);
        EXPECT_EQ(smoke.GetUVTable().size(), 4u);
        // Only the materials and textures were copied, so no atlas can exist yet and this
        // construction has to build one.
        EXPECT_TRUE(smoke.HasRebuiltAtlas());
        EXPECT_EQ(smoke.GetGradient().GetCount(), 32u);
    }
    EXPECT_TRUE(fs::exists(m_Temp.Path() / "Shaders" / "Smoke.dds"));
    EXPECT_TRUE(fs::exists(m_Temp.Path() / "Shaders" / "Fire.grad"));
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(reports.Messages().empty()) << reports.Messages().front();
}
