// Tests of the shader bank's material files on the engine's null device: the loaders build from the material
// the bank read, and without one that does, the standard-material loader made for the load builds a standard
// shader with the material's colours and the texture of its first slot.
#include "shdStdmatLoader.h"

#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qkStringTestReports.h"
#include "shdBank.h"
#include "shdPass.h"
#include "shdStdShader.h"
#include "shdStdmat.h"
#include "shdTexmapBitmap.h"
#include "shdTexmapUtil.h"
#include "vhBmpFile.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A loader that makes a shader only when asked to, and notes the material and folder the bank gave it.
class WatchingLoader : public shdLoader
{
public:
    WatchingLoader() : shdLoader(nullptr) {}
    void Load(Ref& result, const qkString&, uint32_t additional, const shdContext*) override
    {
        result.reset();
        const shdBank* bank = shdBank::GetEngineBank();
        m_Material = bank->GetCurrentMaterial();
        m_MaterialName = m_Material != nullptr ? m_Material->m_Name.c_str() : "";
        m_Folder = bank->GetTextureFolder().c_str();
        if (m_Makes && additional == 0)
            CreateShader(result);
    }
    bool Accepts(const qkString&) override { return false; }
    bool m_Makes = false;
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
        std::filesystem::create_directories(m_Folder.Path() / "Models");
        std::filesystem::create_directories(m_Folder.Path() / "Textures");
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
            material.m_ColorA[i] = 0.1f * float(i + 1);
            material.m_ColorB[i] = 0.2f * float(i + 1);
            material.m_ColorC[i] = 0.05f * float(i + 1);
        }
        material.m_Gloss = 0.5f;
        material.m_Slots[0].m_Map = shdTexmapUtil::Create(0);
        static_cast<shdTexmapBitmap&>(*material.m_Slots[0].m_Map).m_Path = "C:\\maps\\wall.bmp";
        qkStreamBin stream;
        stream.SetMode(qkSTREAM_MODE_WRITE);
        EXPECT_TRUE(material.Serialize(stream));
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
    EXPECT_EQ(listed->m_Folder, folder + "/../Textures/");
    EXPECT_EQ(bank->GetCurrentMaterial(), nullptr);
    EXPECT_TRUE(bank->GetTextureFolder().IsEmpty());

    const auto* shader = dynamic_cast<const shdStdShader*>(made.get());
    ASSERT_NE(shader, nullptr) << "a standard shader";
    ASSERT_EQ(shader->GetPassCount(), 1u);
    shdPass& pass = *shader->GetPass(0);
    const float* device = pass.GetMaterial();
    EXPECT_FLOAT_EQ(device[0], 0.2f);    // diffuse: colour B
    EXPECT_FLOAT_EQ(device[4], 0.1f);    // ambient: colour A
    EXPECT_FLOAT_EQ(device[11], 0.2f);   // specular: colour C
    EXPECT_FLOAT_EQ(device[16], 128.0f); // 4 x 2^(10 x 0.5)
    const boost::shared_ptr<qgTexture>& texture = pass.GetTexture(0);
    ASSERT_TRUE(texture);
    EXPECT_NE(texture.get(), m_Engine->GetTextureCtrl().GetMissingTexture().get()) << "the file's picture";
    // Held as any object of the bank.
    shdBank::Ref again;
    EXPECT_EQ(bank->Get(again, path.c_str(), shdBank::CONTEXT_MAIN, 0, false, nullptr).get(), made.get());

    // A listed loader that makes the object wins over the material's own.
    listed->m_Makes = true;
    const std::string other = WriteMaterial("Other.stdmat");
    shdBank::Ref first;
    bank->Get(first, other.c_str(), shdBank::CONTEXT_MAIN, 0, false, nullptr);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetPassCount(), 0u);
    EXPECT_EQ(first.get(), listed->GetShader().get());
}

TEST_F(shdStdmatLoaderTest, AMaterialThatCannotBeReadIsReportedAndGivesTheDefaultShaderUnheld)
{
    shdBank* bank = shdBank::GetEngineBank();
    const std::string broken = (m_Folder.Path() / "Models" / "Broken.stdmat").string();
    ASSERT_TRUE(vhWriteBytes(broken, {104, 0, 0, 0, 9}));
    const std::string missing = (m_Folder.Path() / "Models" / "Missing.stdmat").string();
    struct Case
    {
        const std::string& name;
        uint32_t code;
        const char* message;
    };
    const Case cases[] = {
        {broken, qkERR_FAILED, "cannot be read"},
        {missing, qkERR_CORRUPT_DATA, "failed to open file <"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        qkStringTestReports reports(c.code);
        const uint32_t held = bank->GetCount();
        shdBank::Ref made;
        EXPECT_EQ(bank->Get(made, c.name.c_str(), shdBank::CONTEXT_MAIN, 0, false, nullptr).get(),
                  bank->GetDefaultShader().get());
        EXPECT_EQ(made.get(), bank->GetDefaultShader().get());
        EXPECT_EQ(bank->GetCount(), held) << "not held";
        ASSERT_FALSE(reports.Messages().empty());
        EXPECT_NE(reports.Messages().back().find(c.message), std::string::npos) << reports.Messages().back();
        EXPECT_EQ(bank->GetCurrentMaterial(), nullptr);
    }
}

TEST_F(shdStdmatLoaderTest, TheLoaderBuildsTheMaterialOfAFileAndAnEmptyOneForAFileThatDoesNotOpen)
{
    shdStdmatLoader loader(nullptr);
    EXPECT_FALSE(loader.Accepts(qkString("a.stdmat")));
    EXPECT_FALSE(loader.MustRebuild(nullptr));
    loader.SetTextureFolder(qkString((m_Folder.Path() / "Textures").string().c_str()) + "/");
    shdLoader::Ref result;
    loader.Load(result, qkString(WriteMaterial("Wall.stdmat").c_str()), shdBank::CONTEXT_MAIN, nullptr);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->GetPass(0)->GetTexture(0)) << "the wall's picture";
    qkStringTestReports reports(qkERR_CORRUPT_DATA);
    loader.Load(result, qkString((m_Folder.Path() / "None.stdmat").string().c_str()), shdBank::CONTEXT_MAIN, nullptr);
    ASSERT_TRUE(result);
    EXPECT_EQ(reports.Messages().size(), 1u);
}
