// qscFunctionInfo: the record of one entry of the script function table.
#pragma once

#include "qkString.h"
#include "qkVString.h"
#include "qkVector.h"
#include "qscTypes.h"

#include <cstdint>

// Kinds of function-table entries.
enum : int32_t
{
    qscFUNCTION_DECLARED = 0,
    qscFUNCTION_NATIVE = 1,
    qscFUNCTION_SCRIPT = 2,
};

// One function a script can call, written in script or supplied by the program. Its index in the table is
// its identity in byte code, in the debugger's tables and in the runner's calls.
struct qscFunctionInfo
{
    qkString m_Name;
    int32_t m_ReturnType = 0;
    qkVector<int32_t> m_ArgTypes;
    qkVString m_ArgNames;       // parameter names of script functions; empty for natives
    uint8_t m_OperatorFlag = 0; // 1 for operator functions; only marks the mangled name
    int32_t m_Kind = qscFUNCTION_DECLARED;
    int32_t m_CodeIndex = 0; // where the body starts in the code store, for script functions
    qscNativeFunction m_Native = nullptr;
};
