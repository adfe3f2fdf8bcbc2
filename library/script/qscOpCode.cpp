// qscOpCode: the names of the instruction codes.
#include "qscOpCode.h"

// Turns a code word into its name by its distance from OP_HALT, so the table must keep the enum's
// order without gaps: 0x804 gives index 3, "OP_RETURN".
const char* qscOpCodeName(uint32_t word)
{
    static const char* const s_Names[] = {
        "OP_HALT",       "OP_NAME",     "OP_NAME_END", "OP_RETURN",        "OP_LOCAL",       "OP_CONST",
        "OP_TEMP",       "OP_ARRAY",    "OP_FREE",     "OP_POP",           "OP_CALL_SCRIPT", "OP_CALL_NATIVE",
        "OP_GLOBAL",     "OP_END_ARGS", "OP_JUMP",     "OP_JUMP_IF_FALSE", "OP_JUMP_REL",    "OP_JUMP_REL_IF_FALSE",
        "OP_WAIT_FRAME", "OP_YIELD",
    };
    if (word < OP_HALT || word > OP_YIELD)
        return nullptr;
    return s_Names[word - OP_HALT];
}
