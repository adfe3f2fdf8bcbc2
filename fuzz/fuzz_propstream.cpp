// Fuzz target of the stream forms of typed variables: a memory stream over the input read into one variable
// of every factory type, then into variables, string lists and nested tagged sections chosen by its bytes;
// every value read writes and reads back to the same bytes.
#include "qkErrorManager.h"
#include "qkMem.h"
#include "qkSerializeTag.h"
#include "qkStreamBin.h"
#include "qkVString.h"
#include "qpFactories.h"
#include "qpVariable.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

uint32_t s_FactoryCount = 0;
const qpVariableFactoryEntry* s_Factories = nullptr;

std::vector<uint8_t> Write(qpVariable& variable)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    variable.Serialize(stream);
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

// What a variable holds after a read must write, read into a new variable of its type, and write again to
// the very same bytes, without any report of damage.
void CheckRoundTrip(qpVariable& variable, uint32_t factory)
{
    const std::vector<uint8_t> first = Write(variable);
    qkStreamBin stream;
    stream.CreateCopy(first.data(), static_cast<uint32_t>(first.size()));
    stream.SetMode(qkSTREAM_MODE_READ);
    qpVariable* back = s_Factories[factory].m_Factory();
    back->Serialize(stream);
    if (stream.HasDataError() || stream.Tell() != first.size() || Write(*back) != first)
        std::abort();
    qkDELETE(back);
}

void ReadVariable(qkStreamIO& stream, uint32_t factory)
{
    qpVariable* variable = s_Factories[factory].m_Factory();
    if (variable == nullptr)
        std::abort();
    variable->Serialize(stream);
    if (variable->GetType() == 0xFFFFFFFFu || variable->GetStorage() != 3)
        std::abort();
    CheckRoundTrip(*variable, factory);
    qkDELETE(variable);
}

// Reads one tagged section whose fields are chosen by the bytes that follow, within a budget of steps that
// bounds the work of an input whose blocks seek backwards.
void ReadSection(qkStreamIO& stream, uint32_t depth, uint32_t& budget)
{
    uint8_t version = 0;
    if (stream.Read(&version, 1, 1) != 1)
        return;
    qkSerializeTag tag(stream, version & 0x0F);
    while (budget > 0)
    {
        --budget;
        uint8_t op = 0;
        if (stream.Read(&op, 1, 1) != 1)
            return;
        if (op < 180)
            ReadVariable(stream, op % s_FactoryCount);
        else if (op < 200)
        {
            qkVString list;
            list.Serialize(stream);
        }
        else if (op < 220)
        {
            if (depth < 16)
                ReadSection(stream, depth + 1, budget);
        }
        else
            return;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_Started = false;
    if (!s_Started)
    {
        // Damaged data is reported on nearly every input; the reports are not what is being tested here.
        qkErrorManager::Get()->SetDefaultHandler(nullptr);
        s_Factories = qpGetVariableFactories(s_FactoryCount);
        s_Started = true;
    }
    if (size > 0xFFFFFFu)
        return 0;
    {
        // One variable of every factory type, in registration order, from the same stream.
        qkStreamBin stream;
        stream.Attach(const_cast<uint8_t*>(data), static_cast<uint32_t>(size));
        stream.SetMode(qkSTREAM_MODE_READ);
        for (uint32_t i = 0; i < s_FactoryCount; ++i)
            ReadVariable(stream, i);
    }
    qkStreamBin stream;
    stream.Attach(const_cast<uint8_t*>(data), static_cast<uint32_t>(size));
    stream.SetMode(qkSTREAM_MODE_READ);
    uint32_t budget = 256;
    while (budget > 0 && stream.Tell() < stream.GetLength())
    {
        const uint32_t before = stream.Tell();
        --budget;
        ReadSection(stream, 0, budget);
        if (stream.Tell() == before)
            break;
    }
    // The input is only ever read: an attached stream must not have grown or moved its buffer.
    if (stream.GetBuffer() != data || stream.GetCapacity() != size)
        std::abort();
    return 0;
}
