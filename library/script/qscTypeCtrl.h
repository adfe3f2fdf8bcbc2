// qscTypeCtrl: the registry of script value types, by name and alias.
#pragma once

#include "qkStringHashTable.h"
#include "qkVector.h"
#include "qscTypeInfo.h"

#include <cstdint>

// Every value type a script may name, with its routines. The built-in libraries fill it at start-up; the
// compiler and the interpreter only read it. A type's index is its identity; names compare exactly.
class qscTypeCtrl
{
public:
    qscTypeCtrl();
    qscTypeCtrl(const qscTypeCtrl&) = delete;
    qscTypeCtrl& operator=(const qscTypeCtrl&) = delete;

    // Appends a record and maps the name to it. A name already mapped is logged and gives 0, changing nothing.
    int32_t RegisterType(const char* name, int32_t valueType, qscTextFormFunction textForm);
    // Maps the alias to the type's index and appends it to the type's aliases; nothing for an unknown type.
    void AddAlias(const char* typeName, const char* alias);
    // The index of a name or alias (exact), or -1.
    int32_t FindType(const char* name) const;
    // The index of the 8-bit string type, "qkString".
    int32_t FindStringType() const { return FindType("qkString"); }
    // Unchecked record access; the libraries complete their records through it.
    qscTypeInfo& GetTypeInfo(int32_t index) { return m_Types[static_cast<size_t>(index)]; }
    const qscTypeInfo& GetTypeInfo(int32_t index) const { return m_Types[static_cast<size_t>(index)]; }
    const qkString& GetTypeName(int32_t index) const { return GetTypeInfo(index).m_Name; }
    qscTextFormFunction GetTextForm(int32_t index) const { return GetTypeInfo(index).m_TextForm; }
    // Whether the index names a registered type (what readers of stored blocks check).
    bool IsValidType(int32_t index) const { return index >= 0 && static_cast<size_t>(index) < m_Types.size(); }
    int32_t GetTypeCount() const { return static_cast<int32_t>(m_Types.size()); }
    uint32_t GetBucketCount() const { return m_Names.GetBucketCount(); }

private:
    qkStringHashTable<int32_t> m_Names;
    qkVector<qscTypeInfo> m_Types;
};
