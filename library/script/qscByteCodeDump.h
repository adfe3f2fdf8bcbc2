// qscByteCodeDump: the byte code of the code store as text, one instruction a line.
#pragma once

#include <cstdint>

class qkString;
class qscBreakPointsCtrl;
class qscByteCode;
class qscFunctionCtrl;
class qscGlobalVariableCtrl;
class qscTypeCtrl;

// Decodes the words [first, end) (end -1 for the whole store) as the interpreter would read them. Each line
// is the word's index, the instruction and its operands: a local slot as [s], a global as G:name, an array
// element as A{base, index[, index]}, a function by its mangled name, types by name and jump targets as
// "-> index"; with lines, each line ends with the source line of its first word. Returns false when a word
// cannot be decoded (an unknown instruction, a jump outside the store, an operand list that runs out),
// after writing what it could.
class qscByteCodeDump
{
public:
    qscByteCodeDump(const qscByteCode& code, const qscFunctionCtrl& functions, const qscGlobalVariableCtrl& globals,
                    const qscTypeCtrl& types, const qscBreakPointsCtrl& breakPoints);

    bool Dump(qkString& out, int32_t first = 0, int32_t end = -1, bool lines = false) const;

private:
    const qscByteCode& m_Code;
    const qscFunctionCtrl& m_Functions;
    const qscGlobalVariableCtrl& m_Globals;
    const qscTypeCtrl& m_Types;
    const qscBreakPointsCtrl& m_BreakPoints;
};
