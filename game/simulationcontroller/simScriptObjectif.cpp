// simScriptObjectif: one scripted objective of the city and its entries.
#include "simScriptObjectif.h"

#include "pfMessageBox.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qkVector.h"
#include "simBlockReader.h"
#include "simScriptCall.h"

#include <memory>

namespace {

// The smallest entry block: header word, tag and checkpoint of a version this reader does not take.
constexpr uint32_t MIN_ENTRY_BLOCK = 8;

// Any mode other than writing takes the reading path.
bool IsObjectiveReading(qkStreamIO& stream)
{
    return stream.GetMode() != qkSTREAM_MODE_WRITE;
}

} // namespace

// Both directions must keep the same field order. Reading fills locals and assigns them only after
// the checkpoint passes, so a failed read leaves the entry as it was.
bool simObjectifEntry::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, 0);
    if (!IsObjectiveReading(stream))
    {
        simBlockWriter out(stream);
        out.I32(m_Result);
        out.I32(m_Value);
        out.I32(m_Number);
        out.I32(m_Reserved);
        out.U8(m_Recorded);
        out.String(m_FunctionName);
        out.String(m_Text);
        return out.Ok() && tag.CheckSectionTag();
    }
    // An entry of another version keeps its present fields and still succeeds if the checkpoint
    // holds, so the list around it can go on reading.
    if (tag.GetVersion() != 0)
        return tag.CheckSectionTag() && !stream.HasDataError();
    simBlockReader in(stream);
    const int32_t result = in.I32();
    const int32_t value = in.I32();
    const int32_t number = in.I32();
    const int32_t reserved = in.I32();
    const uint8_t recorded = in.U8();
    qkString name;
    qkString text;
    in.String(name);
    in.String(text);
    if (!in.Ok() || !tag.CheckSectionTag() || stream.HasDataError())
        return false;
    m_Result = result == 3 ? RESULT_PENDING : result;
    m_Value = value;
    m_Number = number;
    m_Reserved = reserved;
    m_Recorded = recorded;
    m_FunctionName = name;
    m_Text = text;
    // The index is not part of the stream; it stays -1 until RelinkFunctions finds it again by
    // name.
    m_FunctionId = -1;
    return true;
}

simScriptObjectif::simScriptObjectif()
{
    for (uint32_t i = 0; i < ENTRY_COUNT; ++i)
        m_Entries.push_back(new simObjectifEntry());
}

simScriptObjectif::~simScriptObjectif()
{
    DeleteEntries();
}

void simScriptObjectif::DeleteEntries()
{
    for (simObjectifEntry* entry : m_Entries)
        delete entry;
    m_Entries.clear();
}

bool simScriptObjectif::Set(int32_t entry, int32_t value, const qkString& functionName, const qkString& text)
{
    // Entries are addressed by position and never added here, so a list read with fewer entries
    // refuses the higher numbers.
    if (entry < 0 || uint32_t(entry) >= m_Entries.size())
        return false;
    simObjectifEntry* target = m_Entries[uint32_t(entry)];
    target->m_Number = entry;
    target->m_Value = value;
    target->m_FunctionName = functionName;
    target->m_Text = text;
    // An unknown function leaves -1 here and Set still returns true; ReportMissingFunctions is
    // what brings it up.
    target->m_FunctionId = simFindScriptFunction(functionName, 0);
    target->m_Recorded = 1;
    return true;
}

void simScriptObjectif::RelinkFunctions()
{
    // Needed after a read, and before ReportMissingFunctions, which would otherwise report every
    // named entry just read.
    for (simObjectifEntry* entry : m_Entries)
        entry->m_FunctionId = simFindScriptFunction(entry->m_FunctionName, 0);
}

uint32_t simScriptObjectif::ReportMissingFunctions() const
{
    uint32_t missing = 0;
    // An entry without a function name is not counted as missing. Each one that is counted opens
    // its own message box.
    for (const simObjectifEntry* entry : m_Entries)
        if (entry->m_FunctionId == -1 && entry->m_FunctionName.GetLength() != 0)
        {
            pfMessageBox("Function Not Found", entry->m_FunctionName.c_str(), pfMessageBoxButtons::Ok,
                         pfMessageBoxIcon::None);
            ++missing;
        }
    return missing;
}

bool simScriptObjectif::Serialize(qkStreamIO& stream)
{
    if (!IsObjectiveReading(stream))
    {
        simBlockWriter out(stream);
        out.U32(BLOCK_VERSION);
        out.U32(uint32_t(m_Entries.size()));
        bool ok = out.Ok();
        // Serialize stands before ok so that the remaining entries are still written after one
        // fails.
        for (simObjectifEntry* entry : m_Entries)
            ok = entry->Serialize(stream) && ok;
        simBlockWriter tail(stream);
        tail.I32(m_Reserved);
        tail.I32(m_Number);
        return ok && tail.Ok();
    }
    simBlockReader in(stream);
    const uint32_t version = in.U32();
    qkVector<std::unique_ptr<simObjectifEntry>> entries;
    // Only version 0 reads a list. With any other, reading goes straight to the two closing
    // numbers and the current entries stay.
    if (in.Ok() && version == 0)
    {
        const uint32_t count = in.Count(MIN_ENTRY_BLOCK);
        if (!in.Ok() || count > ENTRY_COUNT)
            return false;
        for (uint32_t i = 0; i < count; ++i)
        {
            // The temporary list owns the new entries, so an early return frees them and leaves
            // the objective unchanged.
            entries.push_back(std::make_unique<simObjectifEntry>());
            if (!entries.back()->Serialize(stream))
                return false;
        }
    }
    const int32_t reserved = in.I32();
    const int32_t number = in.I32();
    if (!in.Ok())
        return false;
    if (version == 0)
    {
        // The old entries go only once the whole block has been read. Ownership then passes to the
        // raw pointers that DeleteEntries frees.
        DeleteEntries();
        for (std::unique_ptr<simObjectifEntry>& entry : entries)
            m_Entries.push_back(entry.release());
    }
    m_Reserved = reserved;
    m_Number = number;
    return true;
}
