// Tests of the shader bank's material files on the engine's null device: the loaders build from the material
// the bank read, and without one that does, the standard-material loader made for the load builds a standard
// shader with the material's colours and the texture of its first slot.
#include "shdStdmatLoader.h"

#include "dispDev.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgStateImage.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qgTriMeshdata.h"
#include "qgVBDeclaration.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qkStringTestReports.h"
#include "shdBank.h"
#include "shdContext.h"
#include "shdPass.h"
#include "shdStage.h"
#include "shdStdShader.h"
#include "shdStdmat.h"
#include "shdTexmapBitmap.h"
#include "shdTexmapUtil.h"
#include "vhBmpFile.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace {

// A loader that makes a shader only when asked to, and notes the material and folder the bank gave it.
class WatchingLoader : public shdLoader
{
public:
    WatchingLoader() : shdLoader(nullptr) {}
    // Notes what the bank offers during the call, as the material and folder are set for one build
    // and cleared afterwards. The name and folder are copied for that reason.
    void Load(Ref& result, const qkString&, uint32_t additional, const shdContext*) override
    {
        // An empty result tells the bank that this loader made nothing, so it goes on to the
        // material's own loader.
        result.reset();
        const shdBank* bank = shdBank::GetEngineBank();
        m_Material = bank->GetCurrentMaterial();
        m_MaterialName = m_Material != nullptr ? m_Material->m_Name.c_str() : "";
        m_Folder = bank->GetTextureFolder().c_str();
        // CreateShader makes a plain shader without passes, which the test can tell from a
        // standard one.
        if (m_Makes && additional == 0)
            CreateShader(result);
    }
    // The answer is false, yet the bank still calls Load, so a listed loader is asked about
    // material files regardless of it.
    bool Accepts(const qkString&) override { return false; }
    bool m_Makes = false;
    // Points at the bank's material, which is gone after the build: compare it with null, do not
    // follow it.
    const shdStdmat* m_Material = nullptr;
    std::string m_MaterialName;
    std::string m_Folder;
};

class shdStdmatLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        ASSERT_TRUE(m_Folder.Make("shdStdmatLoaderTest"));
        // The two folders must be neighbours, because the bank looks for textures in ../Textures/
        // as seen from the material file.
        std::filesystem::create_directories(m_Folder.Path() / "Models");
        std::filesystem::create_directories(m_Folder.Path() / "Textures");
        // The one picture on disk, 8 by 8 in a single colour. Other bitmap names used in these
        // tests have no file.
        ASSERT_TRUE(vhWriteBytes((m_Folder.Path() / "Textures" / "wall.bmp").string(),
                                 vhMakeBmp24(8, 8, [](uint32_t, uint32_t) { return 0x336699u; })));
    }
    void TearDown() override
    {
        m_Engine->End3D();
        qgEngineDx::Destroy();
    }
    // A material file whose first slot holds the bitmap "wall.bmp" (under a folder of the exporter's).
    std::string WriteMaterial(const char* name)
    {
        shdStdmat material;
        material.m_Name = "wall";
        for (uint32_t i = 0; i < 4; ++i)
        {
            // The three colours use different factors, so a loader that takes one for another
            // gives different numbers.
            material.m_ColorA[i] = 0.1f * float(i + 1);
            material.m_ColorB[i] = 0.2f * float(i + 1);
            material.m_ColorC[i] = 0.05f * float(i + 1);
        }
        material.m_Gloss = 0.5f;
        material.m_Slots[0].m_Map = shdTexmapUtil::Create(0);
        // Create(0) makes a bitmap map, so the cast is valid. The folder in the path does not
        // exist here; the texture is found by its file name in the texture folder.
        static_cast<shdTexmapBitmap&>(*material.m_Slots[0].m_Map).m_Path = "C:\\maps\\wall.bmp";
        qkStreamBin stream;
        stream.SetMode(qkSTREAM_MODE_WRITE);
        EXPECT_TRUE(material.Serialize(stream));
        // The bytes belong to the stream, so they are copied into a vector while it is alive.
        const uint8_t* data = static_cast<const uint8_t*>(stream.GetBuffer());
        const std::string path = (m_Folder.Path() / "Models" / name).string();
        EXPECT_TRUE(vhWriteBytes(path, std::vector<uint8_t>(data, data + stream.GetLength())));
        return path;
    }

    qgEngineDx* m_Engine = nullptr;
    vhTempFolder m_Folder;
};

} // namespace

TEST(shdStdmatLoader, MaterialFilesAndTheirTextureFolder)
{
    struct Case
    {
        const char* name;
        bool material;
        const char* folder;
    };
    // The extension is matched without regard to case and only at the end of the name, so a folder
    // called stdmat.d does not count. The folder is what comes before the last slash of either
    // kind, or a dot if there is none.
    const Case cases[] = {
        {"Data/Models/Wall.stdmat", true, "Data/Models/../Textures/"},
        {"DATA\\MODELS\\WALL.STDMAT", true, "DATA\\MODELS/../Textures/"},
        {"Wall.stdmat", true, "./../Textures/"},
        {"Wall.shd", false, "./../Textures/"},
        {"Data/stdmat.d/Wall", false, "Data/stdmat.d/../Textures/"},
        {"", false, "./../Textures/"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shdStdmatLoader::IsMaterialFile(c.name), c.material);
        EXPECT_STREQ(shdStdmatLoader::TextureFolderOf(c.name).c_str(), c.folder);
    }
}

TEST_F(shdStdmatLoaderTest, ALoaderBuildsAStandardShaderWithTheMaterialsColoursAndFirstTexture)
{
    shdBank* bank = shdBank::GetEngineBank();
    ASSERT_NE(bank, nullptr);
    // The loader starts with m_Makes false, so in the first load it looks on and leaves the work
    // to the material's own loader.
    boost::shared_ptr<WatchingLoader> listed(new WatchingLoader);
    bank->AddLoader(listed);
    const std::string path = WriteMaterial("Wall.stdmat");
    shdBank::Ref made;
    bank->Get(made, path.c_str(), shdBank::CONTEXT_MAIN, 0, false, nullptr);
    ASSERT_TRUE(made);
    // The listed loader was asked with the material read and the folder beside the file's; both belong to the
    // build alone.
    ASSERT_NE(listed->m_Material, nullptr);
    EXPECT_EQ(listed->m_MaterialName, "wall");
    // The bank's names are upper-cased.
    std::string folder = (m_Folder.Path() / "Models").string();
    for (char& c : folder)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    // The part added by the bank keeps its mixed case, because it is appended to a name that is
    // already upper-cased.
    EXPECT_EQ(listed->m_Folder, folder + "/../Textures/");
    EXPECT_EQ(bank->GetCurrentMaterial(), nullptr);
    EXPECT_TRUE(bank->GetTextureFolder().IsEmpty());

    const auto* shader = dynamic_cast<const shdStdShader*>(made.get());
    ASSERT_NE(shader, nullptr) << "a standard shader";
    // One pass is what a standard shader has; the plain shader of the watching loader has none.
    ASSERT_EQ(shader->GetPassCount(), 1u);
    shdPass& pass = *shader->GetPass(0);
    const float* device = pass.GetMaterial();
    EXPECT_FLOAT_EQ(device[0], 64.0f / 255.0f); // the builder's own lighting material
    EXPECT_FLOAT_EQ(device[4], 64.0f / 255.0f);
    // Float 11 is the fourth component of C: 0.05 x 4 = 0.2, times 50 is 10, limited to 1.
    EXPECT_FLOAT_EQ(device[11], 1.0f);  // colour C x 50, limited to 1
    EXPECT_FLOAT_EQ(device[16], 50.0f); // gloss x 100
    ASSERT_EQ(pass.GetNbStages(), 2u);
    const boost::shared_ptr<qgTexture>& texture = pass.GetStage(0)->GetTexture();
    ASSERT_TRUE(texture);
    // The missing texture would also be non-null, so it is ruled out to show that wall.bmp was
    // found.
    EXPECT_NE(texture.get(), m_Engine->GetTextureCtrl().GetMissingTexture().get()) << "the file's picture";
    // Held as any object of the bank.
    shdBank::Ref again;
    // The second request for the same name returns the same object and does not build another.
    EXPECT_EQ(bank->Get(again, path.c_str(), shdBank::CONTEXT_MAIN, 0, false, nullptr).get(), made.get());

    // A listed loader that makes the object wins over the material's own.
    listed->m_Makes = true;
    // A new name is needed: Wall.stdmat is already held by the bank, so its loaders would not be
    // asked again.
    const std::string other = WriteMaterial("Other.stdmat");
    shdBank::Ref first;
    bank->Get(first, other.c_str(), shdBank::CONTEXT_MAIN, 0, false, nullptr);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetPassCount(), 0u);
    // The object handed out is the very one the listed loader made, so the material's own loader
    // did not replace it.
    EXPECT_EQ(first.get(), listed->GetShader().get());
}

TEST_F(shdStdmatLoaderTest, AMaterialThatCannotBeReadIsReportedAndGivesTheDefaultShaderUnheld)
{
    shdBank* bank = shdBank::GetEngineBank();
    const std::string broken = (m_Folder.Path() / "Models" / "Broken.stdmat").string();
    // Five bytes: the file opens, but no whole material can be read from it. That is a different
    // failure from a file that is not there.
    ASSERT_TRUE(vhWriteBytes(broken, {104, 0, 0, 0, 9}));
    const std::string missing = (m_Folder.Path() / "Models" / "Missing.stdmat").string();
    struct Case
    {
        // A reference to a string declared before the table, which therefore outlives it.
        const std::string& name;
        uint32_t code;
        const char* message;
    };
    // The two failures are reported under different codes: qkERR_FAILED for a file that opens but
    // does not read, qkERR_CORRUPT_DATA for one that does not open.
    const Case cases[] = {
        {broken, qkERR_FAILED, "cannot be read"},
        {missing, qkERR_CORRUPT_DATA, "failed to open file <"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Made anew for each case, because it listens for a single code.
        qkStringTestReports reports(c.code);
        const uint32_t held = bank->GetCount();
        shdBank::Ref made;
        // The return value and the reference passed in must agree, so a caller may use either one
        // and gets a usable shader in place of null.
        EXPECT_EQ(bank->Get(made, c.name.c_str(), shdBank::CONTEXT_MAIN, 0, false, nullptr).get(),
                  bank->GetDefaultShader().get());
        EXPECT_EQ(made.get(), bank->GetDefaultShader().get());
        // The default shader is not stored under the failed name, so the failure does not take a
        // place in the bank.
        EXPECT_EQ(bank->GetCount(), held) << "not held";
        ASSERT_FALSE(reports.Messages().empty());
        EXPECT_NE(reports.Messages().back().find(c.message), std::string::npos) << reports.Messages().back();
        // The current material is cleared after a failed build as well, so the next load does not
        // see a stale one.
        EXPECT_EQ(bank->GetCurrentMaterial(), nullptr);
    }
}

TEST_F(shdStdmatLoaderTest, TheLoaderBuildsTheMaterialOfAFileAndAnEmptyOneForAFileThatDoesNotOpen)
{
    shdStdmatLoader loader(nullptr);
    // False even for a material file's name, so the answer of Accepts does not tell whether this
    // loader can build a file.
    EXPECT_FALSE(loader.Accepts(qkString("a.stdmat")));
    EXPECT_FALSE(loader.MustRebuild(nullptr));
    // Used without the bank, the loader has to be told its folder. It ends in a slash, like the
    // ones that TextureFolderOf returns.
    loader.SetTextureFolder(qkString((m_Folder.Path() / "Textures").string().c_str()) + "/");
    shdLoader::Ref result;
    loader.Load(result, qkString(WriteMaterial("Wall.stdmat").c_str()), shdBank::CONTEXT_MAIN, nullptr);
    ASSERT_TRUE(result);
    EXPECT_NE(result->GetPass(0)->GetStage(0)->GetTexture().get(), m_Engine->GetTextureCtrl().GetMissingTexture().get())
        << "the wall's picture";
    qkStringTestReports reports(qkERR_CORRUPT_DATA);
    // Unlike the bank, which falls back to its default shader, the loader itself reports the file
    // once and still builds a shader, from an empty material.
    loader.Load(result, qkString((m_Folder.Path() / "None.stdmat").string().c_str()), shdBank::CONTEXT_MAIN, nullptr);
    ASSERT_TRUE(result);
    EXPECT_EQ(reports.Messages().size(), 1u);
}

namespace {

// The value a pass gives a render state or a stage state: its own entry, else the device wrapper's default.
uint32_t BuiltRenderState(const shdPass& pass, uint32_t state)
{
    for (const shdStateSet::RenderEntry& entry : pass.GetStateSet().GetRenderStates())
        if (entry.m_State == state)
            return entry.m_Value;
    return dispDev::GetDefaultImage().m_Render[state];
}

uint32_t BuiltStageState(const shdPass& pass, uint32_t stage, uint32_t state)
{
    for (const shdStateSet::StageEntry& entry : pass.GetStateSet().GetTextureStageStates())
        if (entry.m_Stage == stage && entry.m_State == state)
            return entry.m_Value;
    // Defaults differ from stage to stage, so the stage is part of the lookup.
    return dispDev::GetDefaultImage().m_Stage[stage][state];
}

// The path leads to the picture, while the name becomes the name of the stage, which is how the
// tests recognise a map in the built pass. The reference is good until the slot gets another map.
shdTexmapBitmap& PutBitmap(shdStdmat& material, uint32_t slot, const char* path, const char* name, int32_t channel = 1)
{
    material.m_Slots[slot].m_Map = shdTexmapUtil::Create(0);
    auto& map = static_cast<shdTexmapBitmap&>(*material.m_Slots[slot].m_Map);
    map.m_Path = path;
    map.SetName(name);
    map.m_TexCoords.m_MapChannel = channel;
    return map;
}

// The colour texture of a name, as the texture controller shares it.
shdStage::Texture ColourTexture(const char* name)
{
    shdStage::Texture texture;
    // The controller shares textures by name, so comparing pointers shows that a stage was given
    // exactly this colour.
    qgEngineDx::Get()->GetTextureCtrl().LoadTexture(texture, qkString(name), 0);
    return texture;
}

} // namespace

TEST(shdStdmatLoaderNames, ColourNamesLimitEachChannelAndTruncate)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float rgba[4];
        const char* name;
    };
    // A channel is limited to 0 to 1, multiplied by 255 and cut, not rounded: 0.5 gives 127.5 and
    // so 127, 0.99 gives 252.45 and so 252. Not-a-number becomes 0.
    const Case cases[] = {
        {{0, 0, 0, 0}, "@ 0 0 0 0"},
        {{1, 0.5f, 0.25f, 0.99f}, "@ 255 127 63 252"},
        {{2, -1, nan, 1}, "@ 255 0 0 255"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(shdStdmatLoader::ColourName(c.rgba).c_str(), c.name);
    }
}

TEST_F(shdStdmatLoaderTest, AColourOnlyMaterialIsOnePassOfItsColourOverABlackSecondStage)
{
    shdStdmat material;
    const float colour[4] = {0.5f, 0.25f, 1.0f, 1.0f};
    // Colour B is the one that becomes the texture of stage 0: 0.5, 0.25, 1, 1 is named "@ 127 63
    // 255 255".
    std::copy(colour, colour + 4, material.m_ColorB);
    material.m_Gloss = 0.3f;
    shdStdmatLoader loader(nullptr);
    shdLoader::Ref result;
    // Set before Build, which reads it to choose the colour write mask. The low word is the
    // version, 1.0 here.
    m_Engine->SetPixelShaderVersion(0xFFFF0100);
    loader.Build(result, material, nullptr);
    const auto* shader = dynamic_cast<const shdStdShader*>(result.get());
    ASSERT_NE(shader, nullptr);
    ASSERT_EQ(shader->GetNbPasses(), 1u);
    EXPECT_EQ(shader->GetPassMask(), 1u);
    const shdPass& pass = *shader->GetPass(0);
    EXPECT_EQ(shader->GetTexturePass().get(), &pass);
    // The state numbers are Direct3D's: 27 is alpha blending, 15 the alpha test, 14 depth writing,
    // 22 the cull mode and 141 the use of vertex colours.
    EXPECT_EQ(BuiltRenderState(pass, 27), 0u) << "no blending";
    EXPECT_EQ(BuiltRenderState(pass, 15), 0u) << "no alpha test";
    EXPECT_EQ(BuiltRenderState(pass, 14), 1u);
    EXPECT_EQ(BuiltRenderState(pass, 22), 2u);
    EXPECT_EQ(BuiltRenderState(pass, 141), 0u);
    EXPECT_EQ(BuiltRenderState(pass, 168), 0xFu) << "below pixel shaders 1.1 every channel is written";
    EXPECT_EQ(BuiltRenderState(pass, 60), 0xFFFFFFFFu) << "slot 4's amount 1";
    const float* values = pass.GetMaterial();
    // Goes with the factor 4 of stage 0: 4 x 64 / 255 is about 1, so full light shows the
    // texture's colour nearly unchanged.
    EXPECT_FLOAT_EQ(values[0], 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(values[7], 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(values[8], 1.0f);
    EXPECT_FLOAT_EQ(values[15], 0.0f);
    // Gloss 0.3 x 100.
    EXPECT_FLOAT_EQ(values[16], 30.0f);
    ASSERT_EQ(pass.GetNbStages(), 2u);
    EXPECT_EQ(pass.GetStage(0)->GetTexture(), ColourTexture("@ 127 63 255 255"));
    EXPECT_EQ(pass.GetStage(1)->GetTexture(), ColourTexture("@ 0 0 0 0")) << "the black second stage";
    // Stage state 1 is the colour operation and 2 and 3 are its arguments, where 2 means the
    // texture and 0 the diffuse colour.
    EXPECT_EQ(BuiltStageState(pass, 0, 1), 6u) << "texture x diffuse x 4";
    EXPECT_EQ(BuiltStageState(pass, 0, 2), 2u);
    EXPECT_EQ(BuiltStageState(pass, 0, 3), 0u);
    EXPECT_EQ(BuiltStageState(pass, 1, 1), 13u) << "blended by the texture's alpha";
    EXPECT_EQ(BuiltStageState(pass, 1, 11), 0u);
    // Position, normal and one coordinate pair.
    EXPECT_EQ(shader->GetNbMapChannels(), 1u);
    // GetDeclaration is not const. Casting is allowed because the shader itself was not created
    // const.
    qgVBDeclaration& declaration = const_cast<shdStdShader*>(shader)->GetDeclaration();
    // The position takes 12 bytes and the normal another 12, which puts the coordinates at 24.
    EXPECT_EQ(declaration.GetOffset(pfD3DDECLUSAGE_NORMAL, 0), 12u);
    EXPECT_EQ(declaration.GetOffset(pfD3DDECLUSAGE_TEXCOORD, 0), 24u);
    EXPECT_EQ(declaration.FindElement(pfD3DDECLUSAGE_COLOR, 0), nullptr);
    EXPECT_EQ(declaration.FindElement(pfD3DDECLUSAGE_TEXCOORD, 1), nullptr);
    // From pixel shaders 1.1 the pass leaves the alpha channel alone.
    m_Engine->SetPixelShaderVersion(0xFFFF0101);
    loader.Build(result, material, nullptr);
    // Without the alpha bit 8, the mask 0xF becomes 7: red, green and blue. The version is read
    // anew in each Build.
    EXPECT_EQ(BuiltRenderState(*result->GetPass(0), 168), 7u);
}

TEST_F(shdStdmatLoaderTest, OpacityAmountsAndTheAdditiveModeChooseBlendingAndDepth)
{
    struct Case
    {
        const char* what;
        uint32_t mode;
        bool opacity;
        float amount;
        uint32_t mask, blend, test, reference, source, destination, depthWrite;
    };
    // With an opacity map, the amount of slot 1 decides: 1.0 blends and keeps a low alpha test of
    // 8, while 0.5 turns blending off and cuts at 128. Adding uses destination factor 2, which is
    // one, and writes no depth.
    const Case cases[] = {
        {"opacity 1.0 blends", 0, true, 1.0f, 2, 1, 1, 8, 5, 6, 1},
        {"opacity 0.5 cuts out", 0, true, 0.5f, 2, 0, 1, 128, 2, 1, 1},
        {"mode 2 is standard", 2, true, 0.5f, 2, 0, 1, 128, 2, 1, 1},
        {"mode 1 adds", 1, false, 1.0f, 4, 1, 0, 0, 2, 2, 0},
        {"mode 1 adds by the opacity", 1, true, 1.0f, 4, 1, 0, 0, 5, 2, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        shdStdmat material;
        material.m_Value10 = c.mode;
        if (c.opacity)
        {
            PutBitmap(material, 0, "C:\\maps\\wall.bmp", "wall");
            // Any map in slot 1 makes the material one with opacity. Its name differs from the
            // first map's so that the stage name below shows which of them leads.
            PutBitmap(material, 1, "wall.bmp", "cut");
            material.m_Slots[1].m_Amount = c.amount;
        }
        shdStdmatLoader loader(nullptr);
        shdLoader::Ref result;
        loader.Build(result, material, nullptr);
        ASSERT_TRUE(result);
        const shdPass& pass = *result->GetPass(0);
        EXPECT_EQ(result->GetPassMask(), c.mask);
        EXPECT_EQ(BuiltRenderState(pass, 27), c.blend);
        EXPECT_EQ(BuiltRenderState(pass, 15), c.test);
        // Reference and comparison have no effect while the test is off, so they are checked only
        // when it is on. Comparison 7 passes alpha at or above the reference.
        if (c.test != 0)
        {
            EXPECT_EQ(BuiltRenderState(pass, 25), 7u);
            EXPECT_EQ(BuiltRenderState(pass, 24), c.reference);
        }
        EXPECT_EQ(BuiltRenderState(pass, 19), c.source);
        EXPECT_EQ(BuiltRenderState(pass, 20), c.destination);
        EXPECT_EQ(BuiltRenderState(pass, 14), c.depthWrite);
        // Depth testing stays on in all cases, with the less-or-equal comparison 4; just the
        // writing of depth changes with the mode.
        EXPECT_EQ(BuiltRenderState(pass, 7), 1u);
        EXPECT_EQ(BuiltRenderState(pass, 23), 4u);
        if (c.opacity)
        {
            EXPECT_EQ(pass.GetStage(0)->GetName(), qkString("wall"));
        }
    }
    // Another mode records no blending states.
    shdStdmat other;
    other.m_Value10 = 3;
    shdLoader::Ref result;
    // The loader is a temporary that ends with this statement, so the shader must not depend on
    // it.
    shdStdmatLoader(nullptr).Build(result, other, nullptr);
    // Goes through the recorded entries directly, because BuiltRenderState would return a default
    // and hide that nothing was recorded.
    for (const shdStateSet::RenderEntry& entry : result->GetPass(0)->GetStateSet().GetRenderStates())
        EXPECT_TRUE(entry.m_State != 27 && entry.m_State != 19 && entry.m_State != 20 && entry.m_State != 14)
            << entry.m_State;
}

TEST_F(shdStdmatLoaderTest, ALightMapOnChannelTwoComesFirstAndSetsTheFactor)
{
    shdStdmat material;
    PutBitmap(material, 0, "C:\\maps\\wall.bmp", "wall");
    // There is no light.bmp on disk; the test looks at stage names and states, not at this
    // picture. Channel 2 is what makes slot 4 a light map.
    PutBitmap(material, 4, "C:\\maps\\light.bmp", "light", 2);
    material.m_Slots[4].m_Amount = 0.5f;
    shdStdmatLoader loader(nullptr);
    loader.SetTextureFolder(qkString((m_Folder.Path() / "Textures").string().c_str()) + "/");
    shdLoader::Ref result;
    loader.Build(result, material, nullptr);
    const shdPass& pass = *result->GetPass(0);
    ASSERT_EQ(pass.GetNbStages(), 2u);
    EXPECT_EQ(pass.GetStage(0)->GetName(), qkString("light"));
    EXPECT_EQ(pass.GetStage(1)->GetName(), qkString("wall"));
    // The same amount of 0.5 gives 0x40 in each byte for a light map, but 0x7F, which is 0.5 x 255
    // cut, for a self-illumination map below.
    EXPECT_EQ(BuiltRenderState(pass, 60), 0x40404040u);
    // Stage 0: diffuse + light map x factor; stage 1: diffuse texture x current x 4.
    EXPECT_EQ(BuiltStageState(pass, 0, 1), 25u);
    EXPECT_EQ(BuiltStageState(pass, 0, 2), 2u);
    EXPECT_EQ(BuiltStageState(pass, 0, 3), 3u);
    // State 26 is the third argument of the multiply-add, the one that is added: the diffuse
    // colour.
    EXPECT_EQ(BuiltStageState(pass, 0, 26), 0u);
    EXPECT_EQ(BuiltStageState(pass, 1, 1), 6u);
    EXPECT_EQ(BuiltStageState(pass, 0, 11), 1u) << "the light map reads the second coordinate pair";
    EXPECT_EQ(BuiltStageState(pass, 1, 11), 0u);
    const float* values = pass.GetMaterial();
    EXPECT_FLOAT_EQ(values[0], 64.0f / 255.0f);
    // With a light map the ambient colour falls from 64 to 16, while its alpha in float 7 stays at
    // 64.
    EXPECT_FLOAT_EQ(values[4], 16.0f / 255.0f);
    EXPECT_FLOAT_EQ(values[7], 64.0f / 255.0f);
    // Two coordinate pairs, the second from the mesh's second set.
    EXPECT_EQ(result->GetNbMapChannels(), 2u);
    EXPECT_NE(result->GetDeclaration().FindElement(pfD3DDECLUSAGE_TEXCOORD, 1), nullptr);

    // On channel 1 it is a self-illumination map: second, with the factor from its amount.
    static_cast<shdTexmapBitmap&>(*material.m_Slots[4].m_Map).m_TexCoords.m_MapChannel = 1;
    // The material was changed in place, so this Build must work from its present contents; it
    // replaces the shader in result.
    loader.Build(result, material, nullptr);
    EXPECT_EQ(result->GetPass(0)->GetStage(0)->GetName(), qkString("wall"));
    EXPECT_EQ(BuiltRenderState(*result->GetPass(0), 60), 0x7F7F7F7Fu);
}

TEST_F(shdStdmatLoaderTest, SelfIlluminationVertexColoursAndACubeAddWhatTheyStandFor)
{
    // A self-illumination colour of alpha 1.0 is named with 0.99.
    shdStdmat glowing;
    // Colour D takes part only with this switch on.
    glowing.m_UseColorD = true;
    const float glow[4] = {1.0f, 0.5f, 0.0f, 1.0f};
    std::copy(glow, glow + 4, glowing.m_ColorD);
    shdStdmatLoader loader(nullptr);
    shdLoader::Ref result;
    loader.Build(result, glowing, nullptr);
    shdStage::Texture expected;
    // The expected texture is a colour with a second one as its alpha map. In the second name 0.5
    // x 255 gives 127, and the alpha, lowered to 0.99, gives 252 where 1.0 would give 255.
    m_Engine->GetTextureCtrl().LoadTextureWithAlphaMap(expected, qkString("@ 255 255 255 255"),
                                                       qkString("@ 255 127 0 252"), 0);
    EXPECT_EQ(result->GetPass(0)->GetStage(1)->GetTexture(), expected);

    // Vertex colours: slot 0's light the diffuse, slot 4's the emissive, and the vertices carry a colour.
    struct Case
    {
        uint32_t slot;
        uint32_t diffuseSource, emissiveSource;
    };
    for (const Case& c : {Case{0, 1, 0}, Case{4, 0, 1}})
    {
        SCOPED_TRACE(c.slot);
        shdStdmat material;
        // Kind 2 is the plain map, the one that slots treat as a source of vertex colour.
        material.m_Slots[c.slot].m_Map = shdTexmapUtil::Create(2);
        loader.Build(result, material, nullptr);
        const shdPass& pass = *result->GetPass(0);
        EXPECT_EQ(BuiltRenderState(pass, 141), 1u);
        // A source of 1 takes the value from the vertex colour and 0 from the material, so exactly
        // one of the two is switched in each case.
        EXPECT_EQ(BuiltRenderState(pass, 145), c.diffuseSource);
        EXPECT_EQ(BuiltRenderState(pass, 148), c.emissiveSource);
        // The colour follows position and normal, 12 bytes each, and so stands where the
        // coordinates begin in a shader without it.
        EXPECT_EQ(result->GetDeclaration().GetOffset(pfD3DDECLUSAGE_COLOR, 0), 24u);
    }

    // A cube adds a reflection stage of the camera-space reflection vector.
    shdStdmat shiny;
    shiny.m_Slots[3].m_Map = shdTexmapUtil::Create(4);
    shiny.m_Slots[3].m_Map->SetName("sky");
    loader.Build(result, shiny, nullptr);
    // The two stages of a plain material stay, and the reflection comes after them as the third.
    ASSERT_EQ(result->GetPass(0)->GetNbStages(), 3u);
    EXPECT_EQ(result->GetPass(0)->GetStage(2)->GetName(), qkString("sky"));
    EXPECT_EQ(result->GetPass(0)->GetStage(2)->GetMode(), uint32_t(shdStage::MODE_REFLECTION));
}

TEST_F(shdStdmatLoaderTest, WithAShaderContextTheShaderHoldsTheSubMeshsBuffers)
{
    qgTriMeshdata data;
    for (uint32_t i = 0; i < 4; ++i)
    {
        // The mesh fills the streams that the built declaration asks for: position, normal and one
        // pair of coordinates.
        data.m_Positions.push_back(P3f(float(i), 0.0f, 0.0f));
        data.m_Normals.push_back(P3f(0.0f, 0.0f, 1.0f));
        data.m_TexCoords[0].push_back(P2f(0.0f, 0.0f));
    }
    for (uint16_t index : {0, 1, 2, 1, 3, 2})
        data.m_Indices.push_back(index);
    shdContext context;
    context.m_MeshData = &data;
    // The last vertex is included and the end index is not: 3 for four vertices, 6 for six
    // indices. The starts keep their defaults.
    context.m_LastVertex = 3;
    context.m_EndIndex = 6;
    shdStdmat material;
    shdLoader::Ref result;
    // The context holds just a pointer to the mesh data, which must be alive while the buffers are
    // filled.
    shdStdmatLoader(nullptr).Build(result, material, &context);
    ASSERT_EQ(result->GetVertexBuffers().size(), 1u);
    ASSERT_EQ(result->GetIndexBuffers().size(), 1u);
    // The shader keeps the end of the index range along with its buffers.
    EXPECT_EQ(result->GetEndIndex(), 6u);
}
