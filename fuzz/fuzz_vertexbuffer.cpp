// Fuzz target of the saved vertex buffer: the input read as a "QGVB" block by the engine's vertex-buffer
// bank; a buffer it accepts is saved again and must give back the very bytes it was read from.
#include "FuzzHarness.h"
#include "qgEngineDx.h"
#include "qgVBCtrl.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports({{qkERR_ASSERT, "Assert", FuzzSilentHandler}});
    // One engine for the whole run, on its own null device.
    static qgEngineDx* s_Engine = qgEngineDx::Create();
    qkStreamBin stream;
    if (!FuzzAttachInput(stream, data, size, 0x10000))
        return 0;
    qgVBCtrl& bank = s_Engine->GetVBCtrl();
    qgVBCtrl::Ref buffer = bank.CreateVBFromStream(stream);
    if (buffer)
    {
        const uint32_t read = stream.Tell();
        FUZZ_REQUIRE(!buffer->IsLocked());
        qkStreamBin saved;
        saved.SetMode(qkSTREAM_MODE_WRITE);
        FUZZ_REQUIRE(bank.SerializeVB(buffer, saved));
        FUZZ_REQUIRE(saved.GetLength() == read);
        FUZZ_REQUIRE(std::memcmp(saved.GetBuffer(), data, read) == 0);
        bank.Destroy(buffer);
    }
    FUZZ_REQUIRE(bank.GetCount() == 0);
    return 0;
}
