// Tests of assetmake's particle subcommands: the sample data's particle, force and picture files are what the
// descriptions beside the tool make, the emitters read back and emit, and a wrong description is refused.
#include "sysPCloud.h"
#include "sysSuperSprayMdl.h"
#include "sysWindForce.h"

#include "qkStreamBin.h"
#include "vhAssetmakeSamples.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Remakes the particle samples with assetmake, loads the committed emitters into the engine's own
// classes and steps them, then gives the tool faulty descriptions. Read is the bridge between the
// files and the emitter classes: it turns a file's bytes into a stream that the emitter's
// Serialize consumes. The remake and refusal tests write into the fixture's temporary folder,
// while the read-back test works on the data folder directly.
class AssetmakeParticles : public vhAssetmakeTest
{
protected:
    AssetmakeParticles() : vhAssetmakeTest("AssetmakeParticles") {}
    bool Read(sysSystemMdl& emitter, const fs::path& path)
    {
        const std::vector<uint8_t> bytes = vhFileBytes(path);
        qkStreamBin stream;
        // An empty vector has no bytes to copy, so the stream is left as constructed and the
        // result rests on Serialize.
        if (!bytes.empty())
            stream.CreateCopy(bytes.data(), uint32_t(bytes.size()));
        stream.SetMode(qkSTREAM_MODE_READ);
        // Leftover bytes count as a failure too: a layout that reads too little would otherwise
        // pass unnoticed.
        return emitter.Serialize(stream) && stream.GetRemaining() == 0;
    }
};

TEST_F(AssetmakeParticles, TheSampleParticleFilesAreWhatTheDescriptionsMake)
{
    uint32_t made = 0;
    RemakeSamples(vhAssetmakeSources("particles"), fs::path(VH_DATA_DIR) / "Particles", made);
    EXPECT_EQ(made, 14u);
    // The puff's further frames go beside the first.
    for (const char* frame : {"Smoke001.bmp", "Smoke002.bmp", "Smoke003.bmp"})
        EXPECT_EQ(vhFileBytes(m_Temp.Path() / "Textures" / frame),
                  vhFileBytes(fs::path(VH_DATA_DIR) / "Particles" / "Textures" / frame))
            << frame;
}

TEST_F(AssetmakeParticles, TheSampleEmittersReadBackAndEmit)
{
    const fs::path data = fs::path(VH_DATA_DIR) / "Particles";
    // The emitters live outside the loop because the table holds pointers to them, and fountain
    // and torch are looked at again after it.
    sysPCloud smoke, fountain, fire;
    sysSuperSprayMdl torch;
    struct Case
    {
        const char* file;
        sysSystemMdl* emitter;
        sysEEmitter shape;
        bool fireBlend;
    };
    const Case cases[] = {{"SmokeSystem.pcloud", &smoke, sysEEmitter_BOX, false},
                          {"FireSystem.pcloud", &fire, sysEEmitter_BOX, true},
                          {"Fountain.pcloud", &fountain, sysEEmitter_SPHERE, false},
                          {"Fire.sspray", &torch, sysEEmitter_BOX, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        // A failed read ends the whole test here, since Init and the steps below need a loaded
        // emitter.
        ASSERT_TRUE(Read(*c.emitter, data / c.file));
        EXPECT_EQ(c.emitter->m_EmitType, c.shape);
        EXPECT_EQ(c.emitter->m_FireBlend, c.fireBlend);
        c.emitter->Init(qkString(data.string().c_str()));
        EXPECT_NE(c.emitter->GetRenderer(), nullptr);
        EXPECT_GT(c.emitter->GetParticles().size(), 0u);
        qmMatrix world(true);
        // Thirty steps of 33 advance the emitter by 990 in total, under an identity matrix.
        for (int i = 0; i < 30; ++i)
            c.emitter->SetMatrix(33.0f, world);
        // Counts the particles that are not dead after the steps. The size of the particle array
        // alone would not show that anything was emitted, as it is already above zero before the
        // first step.
        uint32_t live = 0;
        for (const sysParticle& p : c.emitter->GetParticles())
            live += p.IsDead() ? 0 : 1;
        EXPECT_GT(live, 10u);
    }
    // Stops the test before element 0 is read from a list that might be empty.
    ASSERT_EQ(fountain.m_ForceFieldNames.size(), 1u);
    EXPECT_STREQ(fountain.m_ForceFieldNames[0].c_str(), "default");
    // The expected value is pi / 12, or 15 degrees in radians.
    EXPECT_NEAR(torch.m_AxisSpread, 0.2617994f, 1e-6f);
    sysWindForce wind;
    qkStreamBin stream;
    const std::vector<uint8_t> bytes = vhFileBytes(data / "Wind01.wind");
    // The exact size is checked before the copy, so an absent or cut file stops here rather than
    // in Serialize.
    ASSERT_EQ(bytes.size(), 36u);
    stream.CreateCopy(bytes.data(), uint32_t(bytes.size()));
    stream.SetMode(qkSTREAM_MODE_READ);
    ASSERT_TRUE(wind.Serialize(stream));
    EXPECT_FLOAT_EQ(wind.m_Turbulence, 0.5f);
    EXPECT_EQ(vhFileBytes(data / "default.gravity").size(), 12u);
}

TEST_F(AssetmakeParticles, AWrongDescriptionIsRefusedWithItsLine)
{
    struct Case
    {
        const char* kind;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"particle", "kind pcloud\nSystem/Nothing 3\n", ":2: no property \"System/Nothing\""},
        {"particle", "kind pcloud\nSystem/Total 100001\n", ":2: System/Total 100001 is out of its range"},
        {"particle", "kind sspray\nAxis/Off many\n", ":2: \"many\" is no value of Axis/Off"},
        {"particle", "System/Rate 3\n", "the first line must be"},
        {"force", "kind wind\nstrength fast\n", ":2: cannot take \"strength fast\""},
        {"ramp", "width 4\nkey 0.5 FF0000\nkey 0.2 00FF00\n", ":3: cannot take"},
        {"puff", "frames 2\n", "a puff needs a size"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const fs::path description = m_Temp.Path() / "wrong.txt";
        // The unnamed stream is destroyed at the end of this statement, which closes the file
        // before the tool reads it.
        std::ofstream(description) << c.text;
        const vhRunResult run = Run({c.kind, description.string(), (m_Temp.Path() / "out.bin").string()});
        EXPECT_NE(run.m_Exit, 0);
        EXPECT_NE(run.m_Errors.find(c.message), std::string::npos) << run.m_Errors;
        // The cases share one output name, so a file left by one case would make the later ones
        // fail here as well.
        EXPECT_FALSE(fs::exists(m_Temp.Path() / "out.bin"));
    }
    const vhRunResult help = Run({"particle", "--help"});
    EXPECT_EQ(help.m_Exit, 0);
    const vhRunResult unknown = Run({"texture"});
    EXPECT_NE(unknown.m_Exit, 0);
}

} // namespace
