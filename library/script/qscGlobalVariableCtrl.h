// qscGlobalVariableCtrl: the script globals: names, types and storage, string constants and global arrays.
#pragma once

#include "qkSTLAllocator.h"
#include "qkString.h"
#include "qkVString.h"
#include "qkVector.h"

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

class qkStreamIO;
class qscReport;
class qscTypeCtrl;

// Every script global from its declaration until all scripts are compiled again. Globals are kept in
// parallel vectors by index; names compare without regard to case. String literals become string constants,
// globals whose storage is their text in the constant list. A global declared extern has no storage until a
// definition gives it some.
class qscGlobalVariableCtrl
{
public:
    explicit qscGlobalVariableCtrl(qscTypeCtrl& types);
    ~qscGlobalVariableCtrl();
    qscGlobalVariableCtrl(const qscGlobalVariableCtrl&) = delete;
    qscGlobalVariableCtrl& operator=(const qscGlobalVariableCtrl&) = delete;

    // 1 when the type name is not registered (nothing added), else 0. A name that exists keeps its first type
    // and storage, except that a global declared only extern gets its storage at its first definition.
    int32_t AddGlobal(const char* name, const char* typeName, bool isExtern);
    // Makes the constant "qscSTRING<n>" (n = the constants made so far) holding a copy of the text; returns
    // its name.
    qkString AddStringConstant(const qkString& text);
    // The descriptor "qsc_globarray_<name>" (value (d1 << 16) + d2), then the elements in declaration order:
    // "<name>_<i>_<j>" for two dimensions, "<name>_<i>" when d2 is 1. A type that is not registered gives the
    // compiler's warning at the line through the report.
    void AddGlobalArray(const char* name, uint32_t d1, uint32_t d2, const char* typeName, bool isExtern, int32_t line,
                        qscReport& report);
    // The first global of the name without regard to case (ASCII capitals folded), through an index of the
    // folded names; -1 when absent.
    int32_t FindGlobal(const char* name) const;
    int32_t GetType(int32_t index) const { return m_Types[static_cast<size_t>(index)]; }
    void* GetStorage(int32_t index) const { return m_Storage[static_cast<size_t>(index)]; }
    const qkString& GetName(int32_t index) const { return m_Names[static_cast<size_t>(index)]; }
    bool IsStringConstant(int32_t index) const { return m_IsStringConstant[static_cast<size_t>(index)]; }
    int32_t GetCount() const { return static_cast<int32_t>(m_Names.size()); }
    // The globals declared extern that no definition has given storage yet, in declaration order.
    void GetUndefinedExterns(qkVString& names) const;
    // Reports each of them through the report as a warning at line 0 (the compiler calls it at the end of a
    // compile); returns how many there were.
    uint32_t ReportUndefinedExterns(qscReport& report) const;
    // Releases and frees the storage of every global that is not a string constant, then empties everything.
    void Reset();
    // The globals block, in the stream's direction. Reading builds the new globals apart and replaces the
    // present ones only when the whole block was read; a damaged block is reported and gives false.
    bool Serialize(qkStreamIO& stream);

private:
    void AppendGlobal(const qkString& name, int32_t type, void* storage, bool isConstant, bool isExtern);
    void* CreateStorage(int32_t type) const;
    bool Write(qkStreamIO& stream) const;
    bool Read(qkStreamIO& stream);

    qscTypeCtrl& m_TypeCtrl;
    qkVString m_Names;
    // Each folded name and the first global that has it, so that declaring a large array is not quadratic.
    std::unordered_map<std::string, int32_t> m_Index;
    // The key buffer of lookups, kept to spare an allocation per lookup.
    mutable std::string m_Key;
    qkVector<int32_t> m_Types;
    qkVector<void*> m_Storage;
    std::vector<bool, qkSTLAllocator<bool>> m_IsStringConstant;
    std::vector<bool, qkSTLAllocator<bool>> m_IsUndefinedExtern;
    // A list, so that a constant's storage (the address of its element) never moves.
    std::list<qkString, qkSTLAllocator<qkString>> m_StringConstants;
};
