// genModuleScript: the module's situation block, the script globals it carries and the forbidden prototypes.
#include "genModuleScript.h"

#include "cVirtualTable.h"
#include "qkCString.h"
#include "qkINI.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"
#include "qscRuntime.h"

#include <cctype>
#include <cstdio>

namespace {

// The same call reads or writes, depending on the stream's mode, so the order of the BlockTransfer
// calls is the block's layout. It gives true only when the one item went through whole.
template <typename T> bool BlockTransfer(qkStreamIO& stream, T& value)
{
    return stream.Serialize(&value, sizeof(T), 1) == 1;
}

// Only reports; the caller still has to return false or clear its own ok.
void Refuse(const char* what)
{
    qkREPORT(qkERR_CORRUPT_DATA, "genModuleScript: %s; the script block was not read whole", what);
}

// A number of items of at least that many bytes each, against the bytes left in the stream.
bool CountFits(qkStreamIO& stream, uint32_t count, uint32_t itemSize)
{
    // Widened to 64 bits before multiplying: a count of 0x40000001 four-byte items would wrap
    // round to 4 in 32 bits and pass.
    return uint64_t(count) * itemSize <= uint64_t(stream.GetRemaining());
}

// A count, then the values one by one. When writing, the count is the list's own size; when
// reading, the stream overwrites it and the list is resized to match before the shared loop runs.
template <typename T> bool TransferValues(qkStreamIO& stream, qkVector<T>& values)
{
    uint32_t count = uint32_t(values.size());
    if (!BlockTransfer(stream, count))
        return false;
    if (stream.GetMode() == qkSTREAM_MODE_READ)
    {
        // Checked before the list grows, so that a corrupt count cannot ask for a huge allocation.
        if (!CountFits(stream, count, sizeof(T)))
        {
            Refuse("a list of values is longer than the block");
            return false;
        }
        values.assign(count, T());
    }
    for (T& value : values)
        if (!BlockTransfer(stream, value))
            return false;
    return true;
}

bool TransferStrings(qkStreamIO& stream, qkVString& list)
{
    return list.Serialize(stream);
}

// The cast matters: std::tolower is undefined for a negative char, which a letter outside ASCII
// can be.
std::string Lower(const qkString& name)
{
    std::string lower = name.c_str();
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

const char* const s_ForbidFile = "ForbidProto.ini";
const char* const s_ForbidSection = "FORBIDDEN_PROTO";

} // namespace

// Accepts a bare project name only: a stem of at least one letter, digit, '_' or '-', then ".spj"
// in either case. "Mission_1.SPJ" passes; "../a.spj" fails at its first dot, and a slash, a colon
// or a space fails the same way.
bool genModuleScript::IsCompileListEntry(const qkString& entry)
{
    const char* text = entry.c_str();
    const uint32_t length = entry.GetLength();
    // The length is tested first, as text + length - 4 would point before the string for a shorter
    // entry. An entry of exactly 4 characters has no stem and is refused too.
    if (length <= 4 || qkStrICmp(text + length - 4, ".spj") != 0)
        return false;
    // Walks the stem alone: for "ab.spj", of length 6, i takes 0 and 1.
    for (uint32_t i = 0; i + 4 < length; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '_' && c != '-')
            return false;
    }
    return true;
}

// Names are stored in lower case, and the removal and the lookup lower theirs too, so the three
// must keep using Lower for case not to matter.
void genModuleScript::AddForbiddenPrototype(const qkString& name)
{
    if (!name.IsEmpty())
        m_ForbiddenPrototypes.insert(Lower(name));
}

void genModuleScript::RemoveForbiddenPrototype(const qkString& name)
{
    m_ForbiddenPrototypes.erase(Lower(name));
}

bool genModuleScript::IsPrototypeForbidden(const qkString& name) const
{
    return m_ForbiddenPrototypes.count(Lower(name)) != 0;
}

const qkString& genModuleScript::GetObjectiveText(int32_t objective) const
{
    // Static because the method returns a reference: an index out of range needs an empty string
    // that outlives the call.
    static const qkString s_None;
    return objective >= 0 && objective < OBJECTIVE_COUNT ? m_ObjectiveKeys[objective] : s_None;
}

// Rebuilds the four saved lists, where name i belongs to value i, from the runtime's current
// values. With A=1 and B=2 saved and a runtime that declares only A, now 5, the lists end as A=5
// and B=2.
void genModuleScript::CollectScriptGlobals()
{
    // Without scripts the globals read from a situation are kept until scripts take them.
    const qscRuntime* runtime = qscGetRuntime();
    if (runtime == nullptr)
        return;
    const qscGlobalVariableCtrl& globals = runtime->m_Globals;
    // Saved globals that no compiled script declares yet wait for the compile after a load (a level's starting
    // values, a situation saved before its projects compiled): they are kept after the runtime's own.
    qkVString waitingF32;
    qkVector<float> waitingF32Values;
    qkVString waitingS32;
    qkVector<int32_t> waitingS32Values;
    // A name the runtime knows is not set aside: its current value is read below, and keeping the
    // old pair as well would save the name twice.
    for (size_t i = 0; i < m_SavedF32Names.size() && i < m_SavedF32Values.size(); ++i)
        if (globals.FindGlobal(m_SavedF32Names[i].c_str()) < 0)
        {
            waitingF32.push_back(m_SavedF32Names[i]);
            waitingF32Values.push_back(m_SavedF32Values[i]);
        }
    for (size_t i = 0; i < m_SavedS32Names.size() && i < m_SavedS32Values.size(); ++i)
        if (globals.FindGlobal(m_SavedS32Names[i].c_str()) < 0)
        {
            waitingS32.push_back(m_SavedS32Names[i]);
            waitingS32Values.push_back(m_SavedS32Values[i]);
        }
    // Emptied before refilling, so that saving repeatedly does not pile up entries.
    m_SavedF32Names.clear();
    m_SavedF32Values.clear();
    m_SavedS32Names.clear();
    m_SavedS32Values.clear();
    const int32_t f32 = runtime->m_Types.FindType("f32");
    const int32_t s32 = runtime->m_Types.FindType("s32");
    for (int32_t i = 0; i < globals.GetCount(); ++i)
    {
        const void* storage = globals.GetStorage(i);
        // Globals without storage have no value to read, and string constants are not saved. Of
        // the rest only f32 and s32 are taken; any other type is passed over.
        if (storage == nullptr || globals.IsStringConstant(i))
            continue;
        if (globals.GetType(i) == f32)
        {
            m_SavedF32Names.push_back(globals.GetName(i));
            m_SavedF32Values.push_back(*static_cast<const float*>(storage));
        }
        else if (globals.GetType(i) == s32)
        {
            m_SavedS32Names.push_back(globals.GetName(i));
            m_SavedS32Values.push_back(*static_cast<const int32_t*>(storage));
        }
    }
    for (size_t i = 0; i < waitingF32.size(); ++i)
    {
        m_SavedF32Names.push_back(waitingF32[i]);
        m_SavedF32Values.push_back(waitingF32Values[i]);
    }
    for (size_t i = 0; i < waitingS32.size(); ++i)
    {
        m_SavedS32Names.push_back(waitingS32[i]);
        m_SavedS32Values.push_back(waitingS32Values[i]);
    }
}

// Writes the saved values into the compiled scripts' globals, matched by name. It has to run after
// the compile that declares them, since a name not found is skipped and then lost with the lists.
void genModuleScript::RestoreScriptGlobals()
{
    if (const qscRuntime* runtime = qscGetRuntime())
    {
        const int32_t f32 = runtime->m_Types.FindType("f32");
        const int32_t s32 = runtime->m_Types.FindType("s32");
        const qscGlobalVariableCtrl& globals = runtime->m_Globals;
        for (size_t i = 0; i < m_SavedS32Names.size() && i < m_SavedS32Values.size(); ++i)
        {
            const int32_t global = globals.FindGlobal(m_SavedS32Names[i].c_str());
            // The type is checked as well as the name: a script may now declare the same name with
            // another type, and the raw write would put the wrong bytes in its storage.
            if (global >= 0 && globals.GetType(global) == s32 && globals.GetStorage(global) != nullptr)
                *static_cast<int32_t*>(globals.GetStorage(global)) = m_SavedS32Values[i];
        }
        for (size_t i = 0; i < m_SavedF32Names.size() && i < m_SavedF32Values.size(); ++i)
        {
            const int32_t global = globals.FindGlobal(m_SavedF32Names[i].c_str());
            if (global >= 0 && globals.GetType(global) == f32 && globals.GetStorage(global) != nullptr)
                *static_cast<float*>(globals.GetStorage(global)) = m_SavedF32Values[i];
        }
    }
    // Emptied once applied, so that a later call does not set globals back over what the scripts
    // have changed since.
    m_SavedF32Names.clear();
    m_SavedF32Values.clear();
    m_SavedS32Names.clear();
    m_SavedS32Values.clear();
}

// Saves or loads the block with one sequence for both directions. The sections stand newest first
// (versions 6, 5, 3, 2, 1), while the additions of versions 7 and 8 sit inside the version 1
// section. A change to the order or to a gate needs a new version, or existing blocks are read out
// of step.
bool genModuleScript::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    qkSerializeTag tag(stream, BLOCK_VERSION);
    const int32_t version = int32_t(tag.GetVersion());
    if (reading)
    {
        // Refused before anything is cleared, so the module's state stays as it was.
        if (version > BLOCK_VERSION)
        {
            qkREPORT(qkERR_CORRUPT_DATA, "genModuleScript: the script block's version %d is unknown", version);
            stream.SetDataError();
            return false;
        }
        // Cleared here because an older block has no section to overwrite them: a version 4 block
        // would otherwise keep the previous situation's prototypes and click registrations. The
        // camera hooks are not in the block at all.
        m_ForbiddenPrototypes.clear();
        m_WidgetScripts.clear();
        StopTutorialBlink();
        for (qkString& hook : m_CameraHooks)
            hook = qkString();
        if (m_PauseBox != nullptr)
            m_PauseBox->SetVisibleAndEnable(false);
    }
    else
        CollectScriptGlobals();
    bool ok = true;
    if (version >= 6 && version <= BLOCK_VERSION)
    {
        qkVString functions;
        qkVString widgets;
        for (const auto& [widget, function] : m_WidgetScripts)
        {
            functions.push_back(function);
            widgets.push_back(widget);
        }
        // The pairs travel as two lists, functions before widgets, the reverse of the order inside
        // a pair.
        ok = TransferStrings(stream, functions) && TransferStrings(stream, widgets);
        // Lists of unequal length are dropped whole, as no pairing could be relied on. ok stays
        // true, because the stream still stands at the next section.
        if (ok && reading)
        {
            if (functions.size() == widgets.size())
                for (size_t i = 0; i < functions.size(); ++i)
                    m_WidgetScripts.push_back({widgets[i], functions[i]});
            else
                qkREPORT(qkERR_CORRUPT_DATA, "genModuleScript: the click registrations do not pair; none is kept");
        }
    }
    if (ok && version >= 5 && version <= BLOCK_VERSION)
    {
        qkVString forbidden;
        for (const std::string& name : m_ForbiddenPrototypes)
            forbidden.emplace_back(name.c_str());
        ok = TransferStrings(stream, forbidden);
        if (ok && reading)
            for (const qkString& name : forbidden)
                AddForbiddenPrototype(name);
    }
    if (ok && version >= 3 && version <= BLOCK_VERSION)
    {
        ok = TransferStrings(stream, m_SavedF32Names) && TransferValues(stream, m_SavedF32Values) &&
             TransferStrings(stream, m_SavedS32Names) && TransferValues(stream, m_SavedS32Values);
        // Version 3 alone has two more string lists here. They are read and thrown away to bring
        // the stream to the next section.
        if (ok && reading && version == 3)
        {
            qkVString dropped;
            ok = TransferStrings(stream, dropped) && TransferStrings(stream, dropped);
        }
        if (ok && reading)
        {
            if (m_SavedF32Names.size() != m_SavedF32Values.size())
            {
                qkREPORT(qkERR_CORRUPT_DATA, "genModuleScript: the f32 globals' names and values differ in number");
                m_SavedF32Names.clear();
                m_SavedF32Values.clear();
            }
            if (m_SavedS32Names.size() != m_SavedS32Values.size())
            {
                qkREPORT(qkERR_CORRUPT_DATA, "genModuleScript: the s32 globals' names and values differ in number");
                m_SavedS32Names.clear();
                m_SavedS32Values.clear();
            }
        }
    }
    if (ok && version >= 2 && version <= BLOCK_VERSION)
        ok = m_PendingPrototypeName.Serialize(stream);
    if (ok && version >= 1 && version <= BLOCK_VERSION)
    {
        // The objective keys go through a list, so a block with more or fewer lines than
        // OBJECTIVE_COUNT can still be read.
        qkVString objectives;
        for (const qkString& key : m_ObjectiveKeys)
            objectives.push_back(key);
        ok = TransferStrings(stream, m_CompileList) && TransferStrings(stream, objectives);
        uint32_t count = uint32_t(m_TimedCalls.size());
        ok = ok && BlockTransfer(stream, count);
        // A timed call takes at least its four numbers and its name's count.
        if (ok && reading && !CountFits(stream, count, 28))
        {
            Refuse("the timed calls are more than the block holds");
            ok = false;
        }
        // The calls must exist before the loop below, which fills them when reading and writes
        // them when saving.
        if (ok && reading)
            m_TimedCalls.assign(count, genScriptTimedCall());
        for (size_t i = 0; ok && i < m_TimedCalls.size(); ++i)
            ok = m_TimedCalls[i].Serialize(stream);
        uint8_t run = m_RunInitScripts ? 1 : 0;
        ok = ok && BlockTransfer(stream, run);
        // The marks follow the run byte as a series of their own, so the timed calls' records are
        // laid out as in older blocks.
        if (ok && version >= 7)
            for (size_t i = 0; ok && i < m_TimedCalls.size(); ++i)
                ok = BlockTransfer(stream, m_TimedCalls[i].m_Counting);
        // From version 8 the objectives' marks, a bit a line: succeeded, then failed (older blocks: none).
        uint8_t succeeded = m_ObjectiveSucceeded;
        uint8_t failed = m_ObjectiveFailed;
        if (ok && version >= 8)
            ok = BlockTransfer(stream, succeeded) && BlockTransfer(stream, failed);
        if (ok && reading)
        {
            m_RunInitScripts = run != 0;
            // One bit for each objective; were there 5, the mask would be 31. Higher bits in the
            // block are ignored.
            const uint8_t lines = uint8_t((1u << OBJECTIVE_COUNT) - 1u);
            if (version < 8)
                succeeded = failed = 0;
            for (int32_t i = 0; i < OBJECTIVE_COUNT; ++i)
            {
                // Lines the block lacks become empty and surplus ones are ignored. The companions
                // are not saved, so they are reset.
                m_ObjectiveKeys[i] = size_t(i) < objectives.size() ? objectives[size_t(i)] : qkString();
                m_ObjectiveCompanions[i] = qkString();
                SetObjectiveState(i, ((succeeded & lines) >> i & 1u) != 0, ((failed & lines) >> i & 1u) != 0);
            }
            // A shared save would otherwise choose which files run: only projects of the script folder.
            qkVString kept;
            for (const qkString& entry : m_CompileList)
                if (IsCompileListEntry(entry))
                    kept.push_back(entry);
                else
                    qkREPORT(qkERR_CORRUPT_DATA, "genModuleScript: the compile list entry %s is refused",
                             entry.c_str());
            m_CompileList = kept;
            // A period of zero is kept; only negative ones are dropped.
            qkVector<genScriptTimedCall> calls;
            for (const genScriptTimedCall& call : m_TimedCalls)
                if (call.m_Period >= 0)
                    calls.push_back(call);
                else
                    qkREPORT(qkERR_CORRUPT_DATA, "genModuleScript: the timed call %s has a negative period",
                             call.m_FunctionName.c_str());
            m_TimedCalls = calls;
            // A situation naming no project keeps the code in place only when it is the base scripts' alone.
            m_CompilePending = !m_CompileList.empty() || m_ScenarioCode;
            m_JustLoaded = true;
            ShowObjectiveTexts();
        }
    }
    // CheckSectionTag stands first so that it runs even when ok is already false; && would skip it
    // otherwise.
    ok = tag.CheckSectionTag() && ok && !stream.HasDataError();
    if (reading)
    {
        // A loaded situation starts without the messages of the one before.
        m_PauseQueue.clear();
        // Hiding the box above left m_MessageBoxOpen set, so this call still does its work and
        // closes the clock's pausing box.
        if (m_MessageBoxOpen)
            ClosePauseMessage();
        if (!ok)
        {
            // Nothing half read is kept to run.
            m_CompileList.clear();
            m_CompilePending = false;
            m_TimedCalls.clear();
            m_WidgetScripts.clear();
        }
        // Done after a failed read too, and after the set was cleared, so the file's prototypes
        // are added to whatever the block gave.
        LoadForbiddenPrototypes();
    }
    return ok;
}

void genModuleScript::ShowObjectiveTexts()
{
    qoWidgetManager* widgets = qoWidgetManager::Get();
    if (widgets == nullptr)
        return;
    for (int32_t i = 0; i < OBJECTIVE_COUNT; ++i)
    {
        qkString name;
        // The widgets count from 1: objective 0 is shown in BOX_OBJECTIVES_TEXT_IMPACT1.
        name.Sprintf("BOX_OBJECTIVES_TEXT_IMPACT%d", i + 1);
        if (qoWidget* widget = widgets->FindWidget(name))
            widget->SetTextKeyProperty(m_ObjectiveKeys[i]);
    }
}

// Only adds to the set; without the file nothing changes.
void genModuleScript::LoadForbiddenPrototypes()
{
    cVirtualTable* table = cVirtualTable::Get();
    const qkString* path = table != nullptr ? table->Find(s_ForbidFile) : nullptr;
    qkINI ini;
    if (path == nullptr || !ini.Load(*path, false, false))
        return;
    for (int32_t i = 0; i < 100; ++i)
    {
        char key[16];
        std::snprintf(key, sizeof key, "proto%d", i);
        ini.GetValue(s_ForbidSection, key, "");
        // The first empty entry ends the list, so the numbers must run without a gap: with proto0,
        // proto1 and proto3, the last is not read.
        if (ini.GetCurrentValue().IsEmpty())
            break;
        AddForbiddenPrototype(ini.GetCurrentValue());
    }
}
