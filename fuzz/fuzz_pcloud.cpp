// Fuzz target of the particle files: the input is read as a point cloud's and as a super spray's particle file,
// from a stream and by the particle-cloud node from a file, and as a wind and a gravity force. An emitter that is
// read whole is written again, read back from what was written and written once more: both written forms are
// the same bytes. A node whose file is refused keeps a system in its default state. A small emitter read whole
// is then simulated: initialised, its reach computed, 200 frames of 50 ms and one catch-up, each frame one slice
// of at most four steps and the catch-up in slices of as many, so that no setting makes the simulation hang.
#include "FuzzHarness.h"
#include "qgRenderContext.h"
#include "qmMatrix.h"
#include "sgPCloud.h"
#include "sysPCloud.h"
#include "sysSuperSprayMdl.h"
#include "sysWindForce.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// An emitter that counts the slices its frames are simulated in.
template <class Emitter> class CountingEmitter : public Emitter
{
public:
    void Process(float elapsed) override
    {
        ++m_Slices;
        FUZZ_REQUIRE(!(elapsed > 8.0f * sysSystemMdl::STEP + 0.01f));
        Emitter::Process(elapsed);
    }
    uint32_t m_Slices = 0;
};

template <class Emitter> void Simulate(Emitter& emitter, const uint8_t* data, size_t size)
{
    // Only emitters whose dry run and frames stay small: the fuzzer looks for faults, not for long runs.
    const uint64_t life = uint64_t(emitter.GetLifeFrames()) + emitter.m_LifeVar;
    const uint32_t pool = emitter.ComputeMaxParticles();
    if (pool > 2000 || uint64_t(pool) * (life < 3601 ? life : 3601) > 400000)
        return;
    sysGravityForce gravity;
    sysWindForce wind;
    emitter.AddForce(&wind);
    emitter.AddForce(&gravity);
    emitter.Init(qkString("fuzz"));
    FUZZ_REQUIRE(emitter.GetParticles().size() == pool);
    emitter.ComputeMaxBounds();
    qmMatrix world(true);
    emitter.m_Slices = 0;
    for (uint32_t frame = 0; frame < 200; ++frame)
    {
        world.SetTranslation(P3f(float(frame), 0.0f, 0.0f));
        emitter.SetMatrix(50.0f, world);
    }
    FUZZ_REQUIRE(emitter.m_Slices <= 200);
    float catchUp = 0.0f;
    if (size >= 4)
        std::memcpy(&catchUp, data + size - 4, 4);
    // Up to 4 s of catch-up (the minute's cap has a test of its own): at most 61 slices.
    emitter.m_Slices = 0;
    catchUp = std::isnan(catchUp) ? 0.0f : std::fabs(catchUp);
    emitter.m_CatchUpTime = catchUp < 4000.0f ? catchUp : 4000.0f;
    emitter.SetMatrix(50.0f, world);
    FUZZ_REQUIRE(emitter.m_Slices <= 62);
    FUZZ_REQUIRE(emitter.GetParticles().size() == pool);
    qgRenderContext context;
    emitter.Draw(context);
}

template <class Emitter> void ReadAndCheck(const uint8_t* data, size_t size)
{
    qkStreamBin input;
    if (!FuzzAttachInput(input, data, size, 0x100000))
        return;
    input.SetMode(qkSTREAM_MODE_READ);
    CountingEmitter<Emitter> emitter;
    if (!emitter.Serialize(input))
        return;
    Emitter again;
    FUZZ_REQUIRE(FuzzRoundTrip(static_cast<Emitter&>(emitter), again, true));
    FUZZ_REQUIRE(FuzzSameStreamForm(static_cast<Emitter&>(emitter), again));
    Simulate(emitter, data, size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports({{qkERR_CORRUPT_DATA, "Corrupt", FuzzSilentHandler},
                              {qkERR_OUT_OF_MEMORY, "Out of memory", FuzzSilentHandler}});
    {
        qkStreamBin input;
        if (!FuzzAttachInput(input, data, size, 0x100000))
            return 0;
        input.SetMode(qkSTREAM_MODE_READ);
        sysWindForce wind;
        wind.Serialize(input);
        input.Seek(0, SEEK_SET);
        sysGravityForce gravity;
        gravity.Serialize(input);
    }
    {
        const std::string path = FuzzProcessFolder("pcloud") + "/fuzz.pcloud";
        if (FuzzWriteFile(path, data, size))
        {
            sgPCloud node;
            if (!node.Load(qkString(path.c_str())))
            {
                FUZZ_REQUIRE(node.GetSystem() != nullptr);
                FUZZ_REQUIRE(node.GetSystem()->m_ShaderName.IsEmpty());
                FUZZ_REQUIRE(node.GetDim().z == 1.0f);
            }
        }
    }
    ReadAndCheck<sysPCloud>(data, size);
    ReadAndCheck<sysSuperSprayMdl>(data, size);
    return 0;
}
