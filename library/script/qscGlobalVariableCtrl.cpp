// qscGlobalVariableCtrl: declaring, finding, resetting and storing the script globals.
#include "qscGlobalVariableCtrl.h"

#include "qkCString.h"
#include "qkMem.h"
#include "qkStreamIO.h"
#include "qscBlockIO.h"
#include "qscReport.h"
#include "qscTypeCtrl.h"

#include <utility>

namespace {

const char* const kGlobalBlock = "globals";

// The name as the names' comparison sees it: up to its first zero, ASCII capitals lowered.
void Fold(const char* name, std::string& key)
{
    // The key is cleared before the null test, so a null name gives the empty key and finds the
    // same entry as an empty name.
    key.clear();
    if (name == nullptr)
        return;
    for (; *name != 0; ++name)
        key.push_back(qkStrFoldChar(*name));
}

} // namespace

qscGlobalVariableCtrl::qscGlobalVariableCtrl(qscTypeCtrl& types) : m_TypeCtrl(types) {}

// Reset asks m_TypeCtrl how to release each stored object, so the type table must outlive this
// object.
qscGlobalVariableCtrl::~qscGlobalVariableCtrl()
{
    Reset();
}

// Gives null for a type without m_Create. The callers keep that null as the global's storage, so a
// defined global can still have none.
void* qscGlobalVariableCtrl::CreateStorage(int32_t type) const
{
    const qscTypeInfo& info = m_TypeCtrl.GetTypeInfo(type);
    return info.m_Create != nullptr ? info.m_Create() : nullptr;
}

// The only place where the parallel vectors grow. All of them gain one element per call, so that
// one index stays valid in each.
void qscGlobalVariableCtrl::AppendGlobal(const qkString& name, int32_t type, void* storage, bool isConstant,
                                         bool isExtern)
{
    Fold(name.c_str(), m_Key);
    // The index is the size before the name is pushed, so this comes first. emplace leaves a key
    // that is already present alone, which keeps the first global of a name the one that is found.
    m_Index.emplace(m_Key, static_cast<int32_t>(m_Names.size()));
    m_Names.push_back(name);
    m_Types.push_back(type);
    m_Storage.push_back(storage);
    m_IsStringConstant.push_back(isConstant);
    m_IsUndefinedExtern.push_back(isExtern);
}

int32_t qscGlobalVariableCtrl::AddGlobal(const char* name, const char* typeName, bool isExtern)
{
    // The type is checked before the name, so an unknown type gives 1 even when the global already
    // exists.
    const int32_t type = m_TypeCtrl.FindType(typeName);
    if (type < 0)
        return 1;
    const int32_t existing = FindGlobal(name);
    if (existing >= 0)
    {
        // A definition after an extern declaration gives the global its storage, of its first type.
        const size_t at = static_cast<size_t>(existing);
        // For example, an extern x of type s32 that is later defined as f32 gets s32 storage here,
        // and the call still returns 0.
        if (!isExtern && m_IsUndefinedExtern[at])
        {
            m_Storage[at] = CreateStorage(m_Types[at]);
            m_IsUndefinedExtern[at] = false;
        }
        return 0;
    }
    AppendGlobal(qkString(name), type, isExtern ? nullptr : CreateStorage(type), false, isExtern);
    return 0;
}

qkString qscGlobalVariableCtrl::AddStringConstant(const qkString& text)
{
    // The number is taken before the text is pushed: the first constant is qscSTRING0, the next
    // qscSTRING1.
    const qkString name = qkAppendUInt(qkString("qscSTRING"), static_cast<uint32_t>(m_StringConstants.size()));
    m_StringConstants.push_back(text);
    // The storage points into m_StringConstants, which owns the text. The constant flag tells
    // Reset not to release or free it.
    AppendGlobal(name, m_TypeCtrl.FindStringType(), &m_StringConstants.back(), true, false);
    return name;
}

void qscGlobalVariableCtrl::AddGlobalArray(const char* name, uint32_t d1, uint32_t d2, const char* typeName,
                                           bool isExtern, int32_t line, qscReport& report)
{
    qkString message("Vous n'avez pas déclaré le type ARG1 dans le script");
    qkReplaceAll(message, qkString("ARG1"), qkString(typeName));
    qkString text;
    text.Sprintf("qsc_globarray_%s", name);
    if (AddGlobal(text.c_str(), "s32", isExtern) != 0)
        report.Warning(message.c_str(), line);
    else if (void* storage = GetStorage(FindGlobal(text.c_str())))
        *static_cast<int32_t*>(storage) = static_cast<int32_t>((d1 << 16) + d2);
    // Each element is an ordinary global. A 2 by 3 array t gives t_0_0, t_0_1, t_0_2, t_1_0, t_1_1
    // and t_1_2, and an unregistered element type warns once for each of the six.
    for (uint32_t i = 0; i < d1; ++i)
    {
        // A second size of 0 is treated like 1 and gives names with a single index.
        if (d2 > 1)
        {
            for (uint32_t j = 0; j < d2; ++j)
            {
                text.Sprintf("%s_%u_%u", name, i, j);
                if (AddGlobal(text.c_str(), typeName, isExtern) != 0)
                    report.Warning(message.c_str(), line);
            }
        }
        else
        {
            text.Sprintf("%s_%u", name, i);
            if (AddGlobal(text.c_str(), typeName, isExtern) != 0)
                report.Warning(message.c_str(), line);
        }
    }
}

int32_t qscGlobalVariableCtrl::FindGlobal(const char* name) const
{
    // Even this const lookup writes the shared m_Key, so two threads must not look up in the same
    // object at once.
    Fold(name, m_Key);
    const auto found = m_Index.find(m_Key);
    return found != m_Index.end() ? found->second : -1;
}

void qscGlobalVariableCtrl::GetUndefinedExterns(qkVString& names) const
{
    names.clear();
    for (size_t i = 0; i < m_Names.size(); ++i)
        if (m_IsUndefinedExtern[i])
            names.push_back(m_Names[i]);
}

uint32_t qscGlobalVariableCtrl::ReportUndefinedExterns(qscReport& report) const
{
    qkVString names;
    GetUndefinedExterns(names);
    qkString message;
    for (const qkString& name : names)
    {
        message.Sprintf("extern global %s is never defined", name.c_str());
        report.Warning(message.c_str(), 0);
    }
    return static_cast<uint32_t>(names.size());
}

void qscGlobalVariableCtrl::Reset()
{
    for (size_t i = 0; i < m_Names.size(); ++i)
    {
        void* storage = m_Storage[i];
        // Constants belong to the list cleared below, and undefined externs have nothing to
        // release.
        if (m_IsStringConstant[i] || storage == nullptr)
            continue;
        // The type index is looked up again here, so the types of all stored globals must still be
        // registered when Reset runs.
        const qscTypeInfo& info = m_TypeCtrl.GetTypeInfo(m_Types[i]);
        if (info.m_Release != nullptr)
            info.m_Release(storage);
        // m_Release runs first, while the block still exists; then the block itself goes back to
        // qkMem as an object.
        qkMem::Get()->Free(storage, qkMEM_KIND_OBJECT, qkMemFileName(__FILE__), __LINE__);
    }
    m_Names.clear();
    m_Index.clear();
    m_Types.clear();
    m_Storage.clear();
    m_IsStringConstant.clear();
    m_IsUndefinedExtern.clear();
    // This destroys the constants' texts, so pointers from GetStorage are dead after a Reset.
    // Numbering starts again at qscSTRING0.
    m_StringConstants.clear();
}

bool qscGlobalVariableCtrl::Serialize(qkStreamIO& stream)
{
    return stream.GetMode() == qkSTREAM_MODE_READ ? Read(stream) : Write(stream);
}

bool qscGlobalVariableCtrl::Write(qkStreamIO& stream) const
{
    const int32_t stringType = m_TypeCtrl.FindStringType();
    uint32_t count = static_cast<uint32_t>(m_Names.size());
    if (!qscSerializeU32(stream, count))
        return false;
    const qkString empty;
    for (size_t i = 0; i < m_Names.size(); ++i)
    {
        // The same helper fills its argument in Read, so it is given a local copy here.
        int32_t type = m_Types[i];
        if (!qscWriteString(stream, m_Names[i]) || !qscSerializeS32(stream, type))
            return false;
        // Other types store only their name and type index. Their values are not kept, and Read
        // creates them afresh.
        if (type != stringType)
            continue;
        uint8_t flag = m_IsStringConstant[i] ? 1 : 0;
        // A string global without storage, such as an undefined extern, is written as an empty
        // text.
        const qkString* value = static_cast<const qkString*>(m_Storage[i]);
        if (!qscSerializeU8(stream, flag) || !qscWriteString(stream, value != nullptr ? *value : empty))
            return false;
    }
    return true;
}

bool qscGlobalVariableCtrl::Read(qkStreamIO& stream)
{
    struct Record
    {
        qkString m_Name;
        int32_t m_Type = 0;
        uint8_t m_Flag = 0;
        qkString m_Value;
    };
    const int32_t stringType = m_TypeCtrl.FindStringType();
    uint32_t count = 0;
    // A global takes at least its name's count and zero and its type index.
    if (!qscReadCount(stream, count, 9, kGlobalBlock, "global"))
        return false;
    std::vector<Record> records(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        Record& record = records[i];
        if (!record.m_Name.Serialize(stream) || !qscSerializeS32(stream, record.m_Type))
        {
            qscReportBadBlock(kGlobalBlock, "global %u is cut short", i);
            return false;
        }
        // The index is checked now because GetTypeName uses it below. It is a bare table position,
        // so the types must have the same indexes as when the block was written.
        if (!m_TypeCtrl.IsValidType(record.m_Type))
        {
            qscReportBadBlock(kGlobalBlock, "global %s has the unknown type %d", record.m_Name.c_str(), record.m_Type);
            return false;
        }
        if (record.m_Type != stringType)
            continue;
        if (!qscSerializeU8(stream, record.m_Flag) || record.m_Flag > 1 || !record.m_Value.Serialize(stream))
        {
            qscReportBadBlock(kGlobalBlock, "string global %s is damaged", record.m_Name.c_str());
            return false;
        }
    }
    // Every failure has returned before this point, so the present globals are dropped only for a
    // block that was read whole.
    Reset();
    for (const Record& record : records)
    {
        if (record.m_Type == stringType && record.m_Flag == 1)
        {
            // The stored name is not used. Write keeps the constants in creation order, so
            // counting from 0 again gives them the same names.
            AddStringConstant(record.m_Value);
            continue;
        }
        const qkString& typeName = m_TypeCtrl.GetTypeName(record.m_Type);
        // Nothing in the block marks externs, so each global read back counts as defined and gets
        // storage if its type can create it.
        AddGlobal(record.m_Name.c_str(), typeName.c_str(), false);
        // A string global comes back with the text it was written with.
        if (record.m_Type == stringType)
            if (auto* value = static_cast<qkString*>(GetStorage(FindGlobal(record.m_Name.c_str()))))
                *value = record.m_Value;
    }
    return true;
}
