// qscFunctionCtrl: the script function table: declarations, native binding and resolution by name and types.
#pragma once

#include "qkVString.h"
#include "qkVector.h"
#include "qscFunctionInfo.h"

#include <cstdint>

class qkStreamIO;
class qscReport;
class qscTypeCtrl;

// Every function that a script can call, one entry each, in declaration order. Libraries declare their
// natives and bind them at start-up; the compiler declares the script functions and binds their bodies.
// Lookups compare names without regard to case and argument types exactly, and the first match wins.
class qscFunctionCtrl
{
public:
    explicit qscFunctionCtrl(qscTypeCtrl& types);
    qscFunctionCtrl(const qscFunctionCtrl&) = delete;
    qscFunctionCtrl& operator=(const qscFunctionCtrl&) = delete;

    // Where the declaration warnings and the errors go: the compiler installs itself; null restores the
    // error registry's report.
    void SetReport(qscReport* report);
    qscReport& GetReport() const { return *m_Report; }
    void SetAllowRedeclare(bool allow) { m_AllowRedeclare = allow ? 1 : 0; }
    bool GetAllowRedeclare() const { return m_AllowRedeclare != 0; }

    // Declares a function, or finds its earlier declaration; the index or -1. The status, when given, is 0,
    // or 3 when an argument type is not registered. A second declaration of a bound native with another
    // return type is an error and gives -1: the native writes a value of its own type.
    int32_t DeclareFunction(const char* name, const char* returnType, const qkVString& argTypes, uint8_t operatorFlag,
                            int32_t line, int32_t* status = nullptr);
    int32_t DeclareFunction1(const char* name, const char* returnType, const char* arg0, uint8_t operatorFlag);
    int32_t DeclareFunction2(const char* name, const char* returnType, const char* arg0, const char* arg1,
                             uint8_t operatorFlag);
    // DeclareFunction, then the entry's parameter names (also for an earlier entry found again).
    int32_t DeclareScriptFunction(const char* name, const char* returnType, const qkVString& argTypes,
                                  const qkVString& argNames, uint8_t operatorFlag, int32_t line, int32_t* status);
    void SetNativeFunction(int32_t index, qscNativeFunction native);
    void SetScriptFunction(int32_t index, int32_t codeIndex);

    int32_t FindFunction(const char* name, const qkVector<int32_t>& argTypes) const;
    int32_t FindFunctionByTypeNames(const char* name, const qkVString& argTypes);
    void RemoveFunction(const char* name, const qkVString& argTypes);

    int32_t GetReturnType(int32_t index) const { return At(index).m_ReturnType; }
    int32_t GetArgumentCount(int32_t index) const { return static_cast<int32_t>(At(index).m_ArgTypes.size()); }
    int32_t GetArgumentType(int32_t index, int32_t position) const
    {
        return At(index).m_ArgTypes[static_cast<size_t>(position)];
    }
    const qkString& GetArgumentName(int32_t index, int32_t position) const
    {
        return At(index).m_ArgNames[static_cast<size_t>(position)];
    }
    int32_t GetCodeIndex(int32_t index) const { return At(index).m_CodeIndex; }
    const qkString& GetName(int32_t index) const { return At(index).m_Name; }
    const qscFunctionInfo& GetInfo(int32_t index) const { return At(index); }
    int32_t GetFunctionCount() const { return static_cast<int32_t>(m_Functions.size()); }
    bool IsScriptCall(int32_t index) const { return At(index).m_Kind != qscFUNCTION_NATIVE; }
    bool IsScriptFunction(int32_t index) const { return At(index).m_Kind == qscFUNCTION_SCRIPT; }
    // The bound native, null for script and declared functions; an index outside the table is reported as an
    // error at line 1 and gives null.
    qscNativeFunction GetNative(int32_t index) const;
    // name + "_R_" + return type + ("_M" for operators) + "_" + each argument type.
    qkString GetMangledName(int32_t index) const;
    // Script functions become declarations again, keeping their indexes; other entries keep everything.
    void ResetScriptFunctions();
    // Grows whenever an entry may have been added, removed, bound or rebound: what was derived from the
    // table (the interpreter's decoded calls) holds while it stays the same.
    uint32_t GetBindingCount() const { return m_BindingCount; }
    // The function block, in the stream's direction. Reading appends the entries after the present ones only
    // when the whole block was read; a damaged block is reported and gives false.
    bool Serialize(qkStreamIO& stream);

private:
    const qscFunctionInfo& At(int32_t index) const { return m_Functions[static_cast<size_t>(index)]; }
    bool ResolveTypeNames(const qkVString& names);
    bool Write(qkStreamIO& stream) const;
    bool Read(qkStreamIO& stream);
    // The lookup index: entries are chained by a hash of their case-folded name and argument types, so that a
    // lookup compares only the entries that can match. It follows the table lazily: entries appended since the
    // last lookup are added at the next one, and a removal (which moves later entries down) drops it whole.
    static uint32_t LookupKey(const char* name, const int32_t* argTypes, size_t argCount);
    void SyncIndex() const;
    void DropIndex() const;

    qscTypeCtrl& m_TypeCtrl;
    qkVector<qscFunctionInfo> m_Functions;
    qkVector<int32_t> m_Scratch;
    mutable qkVector<int32_t> m_Buckets; // the newest entry of each bucket, -1 when none
    mutable qkVector<int32_t> m_Chain;   // per entry, the next older entry of its bucket, -1 when none
    mutable qkVector<uint32_t> m_Keys;   // per indexed entry, its lookup key
    uint32_t m_BindingCount = 0;
    uint8_t m_AllowRedeclare = 0;
    qscReport* m_Report;
};
