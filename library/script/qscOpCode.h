// qscOpCode: the instruction codes of the script byte code and the fixed words around them.
#pragma once

#include <cstdint>

// Instruction codes occupy 2049 to 2068; frame slot numbers stay below them, the interpreter's stack holding
// 2048 entries.
enum qscOpCode : uint32_t
{
    OP_HALT = 0x801,
    OP_NAME = 0x802,
    OP_NAME_END = 0x803,
    OP_RETURN = 0x804,
    OP_LOCAL = 0x805,
    OP_CONST = 0x806,
    OP_TEMP = 0x807,
    OP_ARRAY = 0x808,
    OP_FREE = 0x809,
    OP_POP = 0x80A,
    OP_CALL_SCRIPT = 0x80B,
    OP_CALL_NATIVE = 0x80C,
    OP_GLOBAL = 0x80D,
    OP_END_ARGS = 0x80E,
    OP_JUMP = 0x80F,
    OP_JUMP_IF_FALSE = 0x810,
    OP_JUMP_REL = 0x811,
    OP_JUMP_REL_IF_FALSE = 0x812,
    OP_WAIT_FRAME = 0x813,
    OP_YIELD = 0x814,
};

enum : uint32_t
{
    qscSTACK_ENTRIES = 2048,    // entries of the interpreter's value stack; slot numbers stay below
    qscJUMP_PLACEHOLDER = 2222, // the target word of a forward jump until its target is known
};

// The instruction's name ("OP_RETURN"), or null for a word that is not an instruction code.
const char* qscOpCodeName(uint32_t word);
