// Tests of the shader bank: object names, held and rebuilt shaders, additional loaders, the default shader.
#include "shdBank.h"

#include "qgEngineBank.h"
#include "qgEngineDx.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qkStringTestReports.h"
#include "shdContext.h"
#include "shdLoader.h"
#include "shdStdShader.h"
#include "shdStdmat.h"
#include "vhBmpFile.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A loader that makes a new shader on every Main request when told to, accepts "Add" requests when told to,
// and notes what it was asked.
class CountingLoader : public shdLoader
{
public:
    CountingLoader(bool makes, bool accepts) : shdLoader(nullptr), m_Makes(makes), m_Accepts(accepts) {}
    // The request is noted before anything is built, with a "+" after the file name for an
    // additional one. An empty result means the loader declines, and the bank then goes on to its
    // next source.
    void Load(Ref& result, const qkString& fileName, uint32_t context, const shdContext* shaderContext) override
    {
        m_Calls.push_back(std::string(fileName.c_str()) + (context == shdBank::CONTEXT_ADD ? "+" : ""));
        // Only the address is kept, for comparison; it must not be followed once the test's
        // context is gone.
        m_Contexts.push_back(shaderContext);
        // The caller may pass a reference that still holds an earlier shader, which would
        // otherwise look like a freshly built one.
        result.reset();
        // m_Makes governs Main requests only; an additional request is built in any case.
        if (m_Makes || context == shdBank::CONTEXT_ADD)
            CreateShader(result);
    }
    bool Accepts(const qkString&) override { return m_Accepts; }
    // Without a context there is never a rebuild; otherwise the flags must equal m_RebuildFlags
    // exactly, not just share a bit.
    bool MustRebuild(const shdContext* shaderContext) override
    {
        return shaderContext != nullptr && shaderContext->m_Flags == m_RebuildFlags;
    }
    bool m_Makes;
    bool m_Accepts;
    // With all bits set, ordinary contexts do not match, so no rebuild is asked for until a test
    // sets other flags.
    uint32_t m_RebuildFlags = 0xFFFFFFFF;
    std::vector<std::string> m_Calls;
    std::vector<const shdContext*> m_Contexts;
};

// The context stores the address of the name, so the caller's qkString has to outlive it; a
// temporary would leave a dangling pointer.
shdContext MeshContext(const qkString& meshDataName, uint32_t instances)
{
    shdContext context;
    context.m_MeshDataFileName = &meshDataName;
    context.m_InstanceCount = instances;
    return context;
}

TEST(shdBank, ObjectNamesJoinTheFileContextIndexMeshDataAndInstancing)
{
    const qkString tower("TOWER");
    const qkString lower("Tower_b");
    const shdContext three = MeshContext(tower, 3);
    const shdContext one = MeshContext(lower, 1);
    // Instanced but without mesh data: the name must then skip the mesh part and still end in
    // "inst".
    shdContext unnamed;
    unnamed.m_InstanceCount = 2;
    struct Case
    {
        const char* fileName;
        uint32_t context;
        uint32_t index;
        const shdContext* shaderContext;
        const char* name;
        bool reported;
    };
    // The file name loses its folder, with either kind of slash, and is put in capitals; the mesh
    // name is added as it stands, as "Tower_b" shows. A count of 3 adds "inst" and a count of 1
    // does not. The unknown context 2 leaves out the Main or Add word, which gives "GLASS.STDMAT0"
    // and a report.
    const Case cases[] = {
        {"Data/Mesh/Glass.stdmat", 0, 2, &three, "GLASS.STDMATMain2TOWERinst", false},
        {"C:\\Mesh\\Shaders\\glass.stdmat", 0, 2, &three, "GLASS.STDMATMain2TOWERinst", false},
        {"Glass.stdmat", 1, 0, &one, "GLASS.STDMATAdd0Tower_b", false},
        {"Glass.stdmat", 0, 17, nullptr, "GLASS.STDMATMain17", false},
        {"Glass.stdmat", 0, 0, &unnamed, "GLASS.STDMATMain0inst", false},
        {"Glass.stdmat", 2, 0, nullptr, "GLASS.STDMAT0", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Made anew for each row, so that the count below covers this row's reports alone.
        qkStringTestReports reports(qkERR_ASSERT);
        EXPECT_STREQ(shdBank::MakeObjectName(c.fileName, c.context, c.index, c.shaderContext).c_str(), c.name);
        ASSERT_EQ(reports.Messages().size(), c.reported ? 1u : 0u);
        if (c.reported)
        {
            EXPECT_NE(reports.Messages()[0].find("unknown shader context, failed to build object name"),
                      std::string::npos);
        }
    }
}

class shdBankTest : public ::testing::Test
{
protected:
    // Writes a real serialized material to disk, since the bank's standard builder needs a
    // readable .stdmat file when no loader makes the shader.
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Make("shdBankTest"));
        shdStdmat material;
        material.m_Name = "glass";
        qkStreamBin stream;
        stream.SetMode(qkSTREAM_MODE_WRITE);
        ASSERT_TRUE(material.Serialize(stream));
        const uint8_t* data = static_cast<const uint8_t*>(stream.GetBuffer());
        m_Material = (m_Folder.Path() / "Glass.stdmat").string();
        ASSERT_TRUE(vhWriteBytes(m_Material, std::vector<uint8_t>(data, data + stream.GetLength())));
    }

    vhTempFolder m_Folder;
    std::string m_Material;
    shdBank m_Bank;
};

TEST_F(shdBankTest, InstanceCountsOneAndTwoAreTwoShadersAndEachIsHeld)
{
    const qkString tower("TOWER");
    const shdContext single = MeshContext(tower, 1);
    const shdContext twice = MeshContext(tower, 2);
    shdBank::Ref first;
    shdBank::Ref second;
    m_Bank.Get(first, m_Material.c_str(), shdBank::CONTEXT_MAIN, 0, false, &single);
    m_Bank.Get(second, m_Material.c_str(), shdBank::CONTEXT_MAIN, 0, false, &twice);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    // The default shader stands for a failed build, so being non-null would not prove that the
    // file was built.
    EXPECT_NE(first.get(), m_Bank.GetDefaultShader().get());
    EXPECT_NE(dynamic_cast<shdStdShader*>(first.get()), nullptr) << "the standard-material builder's";
    EXPECT_EQ(m_Bank.GetCount(), 2u);
    // The two entries differ only in the "inst" ending: the count itself is not part of the name,
    // which is why 2 and 7 below lead to the same shader.
    EXPECT_TRUE(m_Bank.Contains("GLASS.STDMATMain0TOWER"));
    EXPECT_TRUE(m_Bank.Contains("GLASS.STDMATMain0TOWERinst"));
    // Asked again, the held shaders; the returned and the out reference agree.
    shdBank::Ref again;
    EXPECT_EQ(m_Bank.Get(again, m_Material.c_str(), shdBank::CONTEXT_MAIN, 0, false, &single).get(), first.get());
    EXPECT_EQ(again.get(), first.get());
    // Every instance count above 1 shares the instanced one.
    const shdContext many = MeshContext(tower, 7);
    EXPECT_EQ(m_Bank.Get(again, m_Material.c_str(), shdBank::CONTEXT_MAIN, 0, false, &many).get(), second.get());
}

TEST_F(shdBankTest, AForcedReloadOrALoaderThatMustRebuildBuildsAgain)
{
    // This loader makes a new shader for each Main request, so its call count tells a held shader
    // from a rebuilt one.
    boost::shared_ptr<CountingLoader> loader(new CountingLoader(true, false));
    m_Bank.AddLoader(loader);
    const qkString tower("TOWER");
    shdContext context = MeshContext(tower, 1);
    shdBank::Ref first;
    m_Bank.Get(first, m_Material.c_str(), shdBank::CONTEXT_MAIN, 0, false, &context);
    ASSERT_EQ(loader->m_Calls.size(), 1u);
    EXPECT_EQ(loader->m_Contexts[0], &context) << "the loader sees the sub-mesh's context";
    shdBank::Ref next;
    // Same name, no force and no matching flags: the held shader comes back and the loader is not
    // called.
    EXPECT_EQ(m_Bank.Get(next, m_Material.c_str(), shdBank::CONTEXT_MAIN, 0, false, &context).get(), first.get());
    m_Bank.Get(next, m_Material.c_str(), shdBank::CONTEXT_MAIN, 0, true, &context);
    EXPECT_EQ(next.get(), loader->GetShader().get());
    // "first" still holds the old shader, so its address cannot be reused and comparing addresses
    // is reliable.
    EXPECT_NE(next.get(), first.get());
    EXPECT_EQ(loader->m_Calls.size(), 2u);
    // The loader asks for a rebuild of the contexts with its flags.
    const shdBank::Ref reloaded = next;
    loader->m_RebuildFlags = 5;
    // Loader and context now both have flags 5, so MustRebuild answers true and the shader is
    // built again although no reload is forced.
    context.m_Flags = 5;
    EXPECT_NE(m_Bank.Get(next, m_Material.c_str(), shdBank::CONTEXT_MAIN, 0, false, &context).get(), reloaded.get());
    EXPECT_EQ(loader->m_Calls.size(), 3u);
    EXPECT_EQ(m_Bank.GetCount(), 1u) << "one entry, replaced";
}

TEST_F(shdBankTest, MainRequestsAskTheLoadersFromTheIndexOnAndThenTheBuilder)
{
    // This one would build whatever it is asked, so it would give itself away if the bank ignored
    // the index.
    boost::shared_ptr<CountingLoader> skipped(new CountingLoader(true, false));
    boost::shared_ptr<CountingLoader> declines(new CountingLoader(false, false));
    m_Bank.AddLoader(skipped);
    m_Bank.AddLoader(declines);
    shdBank::Ref made;
    // For a Main request the index is the position of the first loader to ask: 1 passes over the
    // first loader, the second declines, and the standard builder makes the shader.
    m_Bank.Get(made, m_Material.c_str(), shdBank::CONTEXT_MAIN, 1, false, nullptr);
    EXPECT_TRUE(skipped->m_Calls.empty());
    ASSERT_EQ(declines->m_Calls.size(), 1u);
    EXPECT_NE(dynamic_cast<shdStdShader*>(made.get()), nullptr);
    // A file that is no material file is built by no builder: the default shader, not held.
    const std::string other = (m_Folder.Path() / "Glass.shd").string();
    ASSERT_TRUE(vhWriteBytes(other, std::vector<uint8_t>(100, 0)));
    {
        qkStringTestReports reports(qkERR_FAILED);
        EXPECT_EQ(m_Bank.Get(made, other.c_str(), shdBank::CONTEXT_MAIN, 1, false, nullptr).get(),
                  m_Bank.GetDefaultShader().get());
    }
    // The one entry is the material built above; the default shader was handed out without being
    // stored under the name of the .shd file.
    EXPECT_EQ(m_Bank.GetCount(), 1u);
    // An unknown usage context builds nothing.
    qkStringTestReports reports(qkERR_ASSERT);
    // Neither Main nor Add: one report, the default shader and no new entry, even though the file
    // itself is readable.
    EXPECT_EQ(m_Bank.Get(made, m_Material.c_str(), 4, 0, false, nullptr).get(), m_Bank.GetDefaultShader().get());
    EXPECT_EQ(reports.Messages().size(), 1u);
    EXPECT_EQ(m_Bank.GetCount(), 1u);
}

TEST_F(shdBankTest, AnUnreadableFileGivesTheDefaultShaderUnheldUnlessALoaderBuildsFromTheContext)
{
    // Nothing is written at this path, so opening it has to fail.
    const std::string missing = (m_Folder.Path() / "Missing.stdmat").string();
    shdBank::Ref made;
    {
        qkStringTestReports reports(qkERR_CORRUPT_DATA);
        EXPECT_EQ(m_Bank.Get(made, missing.c_str(), shdBank::CONTEXT_MAIN, 0, false, nullptr).get(),
                  m_Bank.GetDefaultShader().get());
        ASSERT_EQ(reports.Messages().size(), 1u);
        EXPECT_NE(reports.Messages()[0].find("failed to open file <"), std::string::npos);
    }
    ASSERT_TRUE(m_Bank.GetDefaultShader());
    EXPECT_EQ(m_Bank.GetDefaultShader()->GetPassCount(), 0u) << "draws nothing";
    // A failed build must not be held. Otherwise the second request below, for the same name,
    // would get the default shader back and never reach the loader added in between.
    EXPECT_EQ(m_Bank.GetCount(), 0u);
    // A loader that builds from the shader context alone still builds, from an empty material.
    boost::shared_ptr<CountingLoader> loader(new CountingLoader(true, false));
    m_Bank.AddLoader(loader);
    qkStringTestReports reports(qkERR_CORRUPT_DATA);
    m_Bank.Get(made, missing.c_str(), shdBank::CONTEXT_MAIN, 0, false, nullptr);
    EXPECT_EQ(made.get(), loader->GetShader().get());
    EXPECT_EQ(m_Bank.GetCount(), 1u);
}

TEST_F(shdBankTest, AdditionalRequestsGoToTheAcceptingLoaderOfTheirIndex)
{
    shdBank::Ref made;
    {
        // Without loaders: none to pick, reported, the default shader.
        qkStringTestReports reports(qkERR_ASSERT);
        // With no loaders the pick returns null. This call and the Get after it each report once,
        // which makes the two reports counted below.
        EXPECT_EQ(m_Bank.GetAdditionalLoader(0, "x.shd"), nullptr);
        EXPECT_EQ(m_Bank.Get(made, m_Material.c_str(), shdBank::CONTEXT_ADD, 0, false, nullptr).get(),
                  m_Bank.GetDefaultShader().get());
        EXPECT_EQ(reports.Messages().size(), 2u);
        EXPECT_NE(reports.Messages()[0].find("invalid additional loader index"), std::string::npos);
    }
    // The first loader accepts nothing, and the index of an additional request counts accepting
    // loaders only: 0 is the second loader and 1 the third.
    boost::shared_ptr<CountingLoader> first(new CountingLoader(false, false));
    boost::shared_ptr<CountingLoader> second(new CountingLoader(false, true));
    boost::shared_ptr<CountingLoader> third(new CountingLoader(false, true));
    m_Bank.AddLoader(first);
    m_Bank.AddLoader(second);
    m_Bank.AddLoader(third);
    struct Case
    {
        uint32_t index;
        const shdLoader* loader;
        bool reported;
    };
    // Two loaders accept, so 2 and 5 are out of range: each is reported and falls back to the
    // first loader in the list, even though that one does not accept.
    const Case cases[] = {
        {0, second.get(), false},
        {1, third.get(), false},
        {2, first.get(), true},
        {5, first.get(), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        qkStringTestReports reports(qkERR_ASSERT);
        EXPECT_EQ(m_Bank.GetAdditionalLoader(c.index, "x.shd"), c.loader);
        EXPECT_EQ(reports.Messages().size(), c.reported ? 1u : 0u);
    }
    // Index 5 of two: built by the first loader, held under its own name.
    qkStringTestReports reports(qkERR_ASSERT);
    m_Bank.Get(made, m_Material.c_str(), shdBank::CONTEXT_ADD, 5, false, nullptr);
    EXPECT_EQ(made.get(), first->GetShader().get());
    ASSERT_EQ(first->m_Calls.size(), 1u);
    EXPECT_EQ(first->m_Calls[0].back(), '+');
    // The name keeps the index as asked, 5, not the position of the loader that stepped in.
    EXPECT_TRUE(m_Bank.Contains("GLASS.STDMATAdd5"));
    EXPECT_TRUE(second->m_Calls.empty() && third->m_Calls.empty());
}

TEST(shdBankEngine, TheEngineBankFlushesTheShadersNobodyElseHolds)
{
    qgEngineDx engine;
    auto* bank = qkNEW(qkMEM_CAT_DEFAULT, shdBank);
    // The engine's bank takes the shader bank into its slot; the test goes on using the raw
    // pointer and does not delete it.
    ASSERT_TRUE(engine.GetEngineBank().Adopt(qgEngineBank::SLOT_SHADER_OBJECT, bank));
    boost::shared_ptr<CountingLoader> loader(new CountingLoader(true, false));
    bank->AddLoader(loader);
    shdBank::Ref dropped;
    shdBank::Ref kept;
    {
        // Neither file exists, so the failed opens are reported here; the loader builds all the
        // same.
        qkStringTestReports reports(qkERR_CORRUPT_DATA);
        // The loader keeps the last shader it built besides the bank.
        bank->Get(dropped, "dropped.shd", shdBank::CONTEXT_MAIN, 0, false, nullptr);
        // The order matters: the loader keeps its last shader, so this second request gives "kept"
        // a holder besides the bank, and "dropped" loses the one it had.
        bank->Get(kept, "kept.shd", shdBank::CONTEXT_MAIN, 0, false, nullptr);
    }
    dropped.reset();
    kept.reset();
    // Letting go of the references does not remove entries by itself; that takes a flush.
    EXPECT_EQ(bank->GetCount(), 2u);
    engine.FlushAllBank();
    // After the flush only the shader that the loader still holds is left, and the shader bank
    // itself stays in its slot.
    EXPECT_EQ(bank->GetCount(), 1u);
    EXPECT_TRUE(bank->Contains("KEPT.SHDMain0"));
    EXPECT_EQ(engine.GetEngineBank().GetBank(qgEngineBank::SLOT_SHADER_OBJECT), bank);
}

} // namespace
