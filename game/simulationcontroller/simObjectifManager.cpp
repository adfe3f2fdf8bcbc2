// simObjectifManager: the scripted objectives of the city, their victory and defeat calls, and their block.
#include "simObjectifManager.h"

#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qkVString.h"
#include "qscFunctionCtrl.h"
#include "qscTypes.h"
#include "simBlockReader.h"
#include "simScriptCall.h"
#include "simScriptObjectif.h"
#include "wdMessageCodes.h"

#include <memory>

namespace {

// Script natives and the block's reading and writing work on one manager, reached by the natives
// through this pointer, which the constructor sets and the destructor clears. Scripts fill
// objective entries and name victory or defeat functions; the names are kept and saved, and the
// calls' function ids are derived from them when a name is stored, read or resolved again. The
// objective slots are null until Reset or a load fills them, and writing a block needs all three
// filled. Reading gathers everything in locals first, so a refused block leaves the state alone.
simObjectifManager* s_ObjectifManager = nullptr;

// The smallest call record (an empty name's count and terminator, then the flag) and objective block.
constexpr uint32_t MIN_CALL = 6;
constexpr uint32_t MIN_OBJECTIVE = 12;

// Every mode other than writing counts as reading.
bool IsReading(qkStreamIO& stream)
{
    return stream.GetMode() != qkSTREAM_MODE_WRITE;
}

// Writes the count, then name and flag per call, in the order ReadCalls expects. The function id
// is left out because reading finds it again from the name.
void WriteCalls(simBlockWriter& out, const simObjectifManager::Call* calls)
{
    out.U32(simObjectifManager::OBJECTIVE_COUNT);
    for (uint32_t i = 0; i < simObjectifManager::OBJECTIVE_COUNT; ++i)
    {
        out.String(calls[i].m_FunctionName);
        out.U8(calls[i].m_Set);
    }
}

// Reads a list of calls into calls; false for a list cut short or of more than three.
bool ReadCalls(simBlockReader& in, simObjectifManager::Call* calls)
{
    const uint32_t count = in.Count(MIN_CALL);
    if (!in.Ok() || count > simObjectifManager::OBJECTIVE_COUNT)
        return false;
    // A list shorter than three leaves the later calls as the caller filled them. A failure can
    // leave the array half overwritten, so callers pass copies and not the live calls.
    for (uint32_t i = 0; i < count; ++i)
    {
        in.String(calls[i].m_FunctionName);
        calls[i].m_Set = in.U8();
        calls[i].m_FunctionId = simFindScriptFunction(calls[i].m_FunctionName, 0);
    }
    return in.Ok();
}

// The natives find their result below the stack pointer and their arguments below it, first to last.
void RecordObjectifNative(qscStackEntry* P)
{
    // The arguments are objective, entry, value, function name and text. The script gets 0 whether
    // or not the entry was recorded, and also when there is no manager.
    if (simObjectifManager* manager = simObjectifManager::Get())
        manager->RecordEntry(*static_cast<int32_t*>(P[-2]), *static_cast<int32_t*>(P[-3]),
                             *static_cast<int32_t*>(P[-4]), *static_cast<qkString*>(P[-5]),
                             *static_cast<qkString*>(P[-6]));
    *static_cast<int32_t*>(P[-1]) = 0;
}

void ClearObjectifsNative(qscStackEntry* P)
{
    if (simObjectifManager* manager = simObjectifManager::Get())
        manager->Reset();
    *static_cast<int32_t*>(P[-1]) = 0;
}

// The objective number is the float argument truncated; a negative one becomes a large number and is ignored.
uint32_t ObjectiveOf(float value)
{
    // For example, 1.9 gives objective 1, while -1.0 gives 4294967295, which SetCall turns away as
    // not below 3.
    return uint32_t(simFloatToInt(value));
}

void CallObjectifVictoryNative(qscStackEntry* P)
{
    if (simObjectifManager* manager = simObjectifManager::Get())
        manager->SetCall(true, ObjectiveOf(*static_cast<float*>(P[-2])), *static_cast<qkString*>(P[-3]));
    *static_cast<int32_t*>(P[-1]) = 0;
}

void CallObjectifDefeatNative(qscStackEntry* P)
{
    if (simObjectifManager* manager = simObjectifManager::Get())
        manager->SetCall(false, ObjectiveOf(*static_cast<float*>(P[-2])), *static_cast<qkString*>(P[-3]));
    *static_cast<int32_t*>(P[-1]) = 0;
}

void GetObjectifResultNative(qscStackEntry* P)
{
    // Without a manager the script reads the same pending value that GetResult gives for an entry
    // that does not exist.
    const simObjectifManager* manager = simObjectifManager::Get();
    *static_cast<float*>(P[-1]) = manager != nullptr
                                      ? manager->GetResult(*static_cast<int32_t*>(P[-2]), *static_cast<int32_t*>(P[-3]))
                                      : float(simObjectifEntry::RESULT_PENDING);
}

void Declare(qscFunctionCtrl& functions, const char* name, const char* result, std::initializer_list<const char*> types,
             qscNativeFunction native)
{
    qkVString arguments;
    for (const char* type : types)
        arguments.emplace_back(type);
    const int32_t index = functions.DeclareFunction(name, result, arguments, 0, -1);
    // A negative index means the declaration gave no slot, so no native is bound.
    if (index >= 0)
        functions.SetNativeFunction(index, native);
}

} // namespace

// Publishes the object at once, though its objective slots stay null until Reset or Serialize
// fills them.
simObjectifManager::simObjectifManager()
{
    s_ObjectifManager = this;
}

simObjectifManager::~simObjectifManager()
{
    DeleteObjectives();
    // Only the published instance withdraws the pointer, so destroying an older manager does not
    // hide a newer one.
    if (s_ObjectifManager == this)
        s_ObjectifManager = nullptr;
}

simObjectifManager* simObjectifManager::Get()
{
    return s_ObjectifManager;
}

void simObjectifManager::RegisterScriptFunctions(qscFunctionCtrl& functions)
{
    // The type lists must match the casts in the natives, in order: s32 is read as int32_t and f32
    // as float. Changing one side alone makes a native misread its stack entries.
    Declare(functions, "RecordObjectif", "s32", {"s32", "s32", "s32", "qkString", "qkString"}, RecordObjectifNative);
    Declare(functions, "ClearObjectifs", "s32", {}, ClearObjectifsNative);
    Declare(functions, "CallObjectifVictory", "s32", {"f32", "qkString"}, CallObjectifVictoryNative);
    Declare(functions, "CallObjectifDefeat", "s32", {"f32", "qkString"}, CallObjectifDefeatNative);
    Declare(functions, "GetObjectifResult", "f32", {"s32", "s32"}, GetObjectifResultNative);
}

void simObjectifManager::DeleteObjectives()
{
    for (simScriptObjectif*& objective : m_Objectives)
    {
        delete objective;
        // The loop variable refers to the slot itself, so nulling it keeps a later delete from
        // freeing the same objective twice.
        objective = nullptr;
    }
}

// Pointers handed out earlier by GetObjective dangle after this, since the old objectives are
// deleted and not reused.
void simObjectifManager::Reset()
{
    DeleteObjectives();
    for (uint32_t i = 0; i < OBJECTIVE_COUNT; ++i)
    {
        m_Objectives[i] = new simScriptObjectif();
        m_Objectives[i]->m_Number = int32_t(i);
    }
    ++m_Resets;
}

bool simObjectifManager::RecordEntry(int32_t objective, int32_t entry, int32_t value, const qkString& functionName,
                                     const qkString& text)
{
    simScriptObjectif* target =
        objective >= 0 && uint32_t(objective) < OBJECTIVE_COUNT ? m_Objectives[objective] : nullptr;
    // The sign was tested before the cast to unsigned, so a bad number ends here as a null target,
    // handled like an entry that the objective refuses.
    if (target == nullptr || !target->Set(entry, value, functionName, text))
    {
        qkREPORT(wdMSG_WARNING, "[simObjectifManager] RecordObjectif: no entry %d of objective %d, ignored", entry,
                 objective);
        return false;
    }
    // Raised only after a successful record. Reset does not lower it; only reading a block can.
    m_Recorded = 1;
    return true;
}

float simObjectifManager::GetResult(int32_t objective, int32_t entry) const
{
    const simScriptObjectif* target =
        objective >= 0 && uint32_t(objective) < OBJECTIVE_COUNT ? m_Objectives[objective] : nullptr;
    const simObjectifEntry* record = target != nullptr && entry >= 0 ? target->GetEntry(uint32_t(entry)) : nullptr;
    if (record == nullptr)
    {
        // Only a missing entry of an existing objective is logged; a missing objective gives the
        // pending value silently.
        if (target != nullptr)
            qkREPORT(wdMSG_WARNING, "[simObjectifManager] GetObjectifResult: no entry %d of objective %d", entry,
                     objective);
        return float(simObjectifEntry::RESULT_PENDING);
    }
    return float(record->m_Result);
}

void simObjectifManager::SetCall(bool victory, uint32_t objective, const qkString& functionName)
{
    if (objective >= OBJECTIVE_COUNT)
        return;
    Call& call = victory ? m_Victory[objective] : m_Defeat[objective];
    call.m_FunctionName = functionName;
    // The call counts as given even if the lookup finds no function, and a second call for the
    // same objective replaces the first.
    call.m_Set = 1;
    call.m_FunctionId = simFindScriptFunction(functionName, 0);
}

// Rewrites ids only and takes them from the stored names, so it can be run repeatedly without
// losing anything.
void simObjectifManager::ResolveFunctions()
{
    for (simScriptObjectif* objective : m_Objectives)
        if (objective != nullptr)
            objective->RelinkFunctions();
    for (uint32_t i = 0; i < OBJECTIVE_COUNT; ++i)
    {
        m_Defeat[i].m_FunctionId = simFindScriptFunction(m_Defeat[i].m_FunctionName, 0);
        m_Victory[i].m_FunctionId = simFindScriptFunction(m_Victory[i].m_FunctionName, 0);
    }
}

uint32_t simObjectifManager::CheckFunctions() const
{
    uint32_t missing = 0;
    // Covers the functions named by objective entries; the victory and defeat calls are not part
    // of the sum.
    for (const simScriptObjectif* objective : m_Objectives)
        if (objective != nullptr)
            missing += objective->ReportMissingFunctions();
    return missing;
}

bool simObjectifManager::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, BLOCK_VERSION);
    const uint32_t version = tag.GetVersion();
    if (!IsReading(stream))
    {
        simBlockWriter out(stream);
        WriteCalls(out, m_Defeat);
        WriteCalls(out, m_Victory);
        out.U32(OBJECTIVE_COUNT);
        bool ok = out.Ok();
        // Serialize stands before the && so that it runs for each objective even after one has
        // failed; the other way round, a failure would skip the rest.
        for (simScriptObjectif* objective : m_Objectives)
            ok = objective->Serialize(stream) && ok;
        // The objectives write to the stream themselves, so the closing fields follow through a
        // second writer once they are done.
        simBlockWriter tail(stream);
        tail.U32(m_ReservedA);
        tail.U32(m_ReservedB);
        tail.U8(m_Recorded);
        return ok && tail.Ok() && tag.CheckSectionTag();
    }
    // A block of a newer version is not interpreted: the manager keeps its state, and the result
    // tells only whether the section closed without a data error.
    if (version > BLOCK_VERSION)
        return tag.CheckSectionTag() && !stream.HasDataError();
    simBlockReader in(stream);
    Call defeat[OBJECTIVE_COUNT];
    Call victory[OBJECTIVE_COUNT];
    for (uint32_t i = 0; i < OBJECTIVE_COUNT; ++i)
    {
        // Starting from the current calls lets a version 0 block, or a list shorter than three,
        // leave the calls it does not hold unchanged.
        defeat[i] = m_Defeat[i];
        victory[i] = m_Victory[i];
    }
    // Version 0 blocks have no call lists and begin directly with the objective count. Defeat
    // comes before victory, as in writing.
    if (version >= 1 && (!ReadCalls(in, defeat) || !ReadCalls(in, victory)))
        return false;
    const uint32_t count = in.Count(MIN_OBJECTIVE);
    if (!in.Ok() || count > OBJECTIVE_COUNT)
        return false;
    // The unique pointers free the objectives already read when a later step returns false.
    std::unique_ptr<simScriptObjectif> objectives[OBJECTIVE_COUNT];
    for (uint32_t i = 0; i < count; ++i)
    {
        objectives[i] = std::make_unique<simScriptObjectif>();
        if (!objectives[i]->Serialize(stream))
            return false;
    }
    const uint32_t reservedA = in.U32();
    const uint32_t reservedB = in.U32();
    const uint8_t recorded = in.U8();
    // The last point of refusal: nothing in the manager has changed so far, and nothing after this
    // can return false.
    if (!in.Ok() || !tag.CheckSectionTag() || stream.HasDataError())
        return false;
    for (uint32_t i = 0; i < OBJECTIVE_COUNT; ++i)
    {
        m_Defeat[i] = defeat[i];
        m_Victory[i] = victory[i];
        // Objectives the block does not hold keep theirs.
        if (objectives[i] != nullptr)
        {
            delete m_Objectives[i];
            // Ownership passes to the slot. A block of two objectives replaces slots 0 and 1 and
            // leaves slot 2 alone.
            m_Objectives[i] = objectives[i].release();
        }
    }
    m_ReservedA = reservedA;
    m_ReservedB = reservedB;
    m_Recorded = recorded;
    return true;
}
