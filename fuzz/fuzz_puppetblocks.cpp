// Fuzz target of the puppet blocks of the prototype cache: the first byte chooses the scene, animation set
// or puppet link block, the rest is read as that block; what reads whole writes, reads back and writes the
// same bytes again.
#include "FuzzHarness.h"
#include "proAnimation.h"
#include "proPuppetLink.h"
#include "proPuppetManager.h"
#include "proPuppetModel.h"
#include "proScenePrototype.h"
#include "qkMem.h"
#include "qkStreamBin.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

std::string Bytes(qkStreamBin& stream)
{
    return std::string(reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetLength());
}

// Reads the block; when it reads whole and undamaged, writes it, reads that back into a fresh object and
// checks that the second writing gives the same bytes.
template <class T> void RoundTrip(const uint8_t* data, size_t size)
{
    qkStreamBin input;
    if (size > 0)
        input.CreateCopy(data, static_cast<uint32_t>(size));
    input.SetMode(qkSTREAM_MODE_READ);
    T first;
    if (!first.Serialize(input) || input.HasDataError())
        return;
    qkStreamBin written;
    written.SetMode(qkSTREAM_MODE_WRITE);
    FUZZ_REQUIRE(first.Serialize(written));
    written.Seek(0, qkSEEK_SET);
    written.SetMode(qkSTREAM_MODE_READ);
    T second;
    FUZZ_REQUIRE(second.Serialize(written));
    FUZZ_REQUIRE(!written.HasDataError());
    FUZZ_REQUIRE(written.GetRemaining() == 0);
    qkStreamBin rewritten;
    rewritten.SetMode(qkSTREAM_MODE_WRITE);
    FUZZ_REQUIRE(second.Serialize(rewritten));
    FUZZ_REQUIRE(Bytes(rewritten) == Bytes(written));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports();
    if (size < 1 || size > (1u << 20))
        return 0;
    // Puppet link names resolve through the manager: a registered soldier, and the farmer for the rest.
    static proPuppetManager* s_Manager = nullptr;
    if (s_Manager == nullptr)
    {
        s_Manager = qkNEW(qkMEM_CAT_DEFAULT, proPuppetManager);
        for (const char* name : {"FARMER", "SOLDIER"})
        {
            proPuppetModel* model = qkNEW(qkMEM_CAT_DEFAULT, proPuppetModel);
            model->m_Name = name;
            s_Manager->RegisterModel(model);
        }
    }
    switch (data[0] % 3)
    {
    case 0:
        RoundTrip<proScenePrototype>(data + 1, size - 1);
        break;
    case 1:
        RoundTrip<proAnimation>(data + 1, size - 1);
        break;
    default:
        RoundTrip<proPuppetLink>(data + 1, size - 1);
        break;
    }
    return 0;
}
