// qscByteCodeDump: decoding the code store's words into readable lines.
#include "qscByteCodeDump.h"

#include "qkString.h"
#include "qscBreakPointsCtrl.h"
#include "qscByteCode.h"
#include "qscFunctionCtrl.h"
#include "qscGlobalVariableCtrl.h"
#include "qscOpCode.h"
#include "qscTypeCtrl.h"

#include <cstring>
#include <map>

namespace {

// Reads the words of one function as the interpreter would, keeping the frame layout seen so far so that an
// array element's descriptor can be found.
class Decoder
{
public:
    // m_End starts at 0, which makes Word refuse every read, so the caller has to set it before
    // decoding.
    Decoder(const qscByteCode& code, const qscFunctionCtrl& functions, const qscGlobalVariableCtrl& globals,
            const qscTypeCtrl& types)
        : m_Code(code), m_Functions(functions), m_Globals(globals), m_Types(types)
    {
    }

    // The index moves on only when a word was read. Nearly all operand reads go through here, so
    // an instruction cut off by m_End fails instead of running into the words behind the range.
    bool Word(int32_t& at, uint32_t& word) const
    {
        if (at >= m_End)
            return false;
        word = m_Code.GetWord(at++);
        return true;
    }

    // An unknown type number still gives text, 99 becoming "type99", so the dumped line shows what
    // was found.
    void TypeName(uint32_t type, qkString& out) const
    {
        if (m_Types.IsValidType(static_cast<int32_t>(type)))
            out.Append(m_Types.GetTypeName(static_cast<int32_t>(type)));
        else
            out.Append(qkAppendUInt(qkString("type"), type));
    }

    // The word is compared as a signed number, so a value with its top bit set is refused like one
    // past the last global.
    bool Global(int32_t& at, qkString& out) const
    {
        uint32_t g = 0;
        if (!Word(at, g) || static_cast<int32_t>(g) < 0 || static_cast<int32_t>(g) >= m_Globals.GetCount())
            return false;
        out.Append("G:");
        out.Append(m_Globals.GetName(static_cast<int32_t>(g)));
        return true;
    }

    // Slots count in both directions from the frame's origin: the word 0xFFFFFFFF is slot -1 and
    // prints as "[-1]". A word outside -qscSTACK_ENTRIES to qscSTACK_ENTRIES - 1 is taken as
    // undecodable.
    bool Local(uint32_t word, qkString& out) const
    {
        const int32_t slot = static_cast<int32_t>(word);
        if (slot >= static_cast<int32_t>(qscSTACK_ENTRIES) || slot < -static_cast<int32_t>(qscSTACK_ENTRIES))
            return false;
        qkString text;
        text.Sprintf("[%d]", static_cast<int>(slot));
        out.Append(text);
        return true;
    }

    // A local or global operand.
    bool Simple(int32_t& at, qkString& out) const
    {
        uint32_t word = 0;
        if (!Word(at, word))
            return false;
        if (word == OP_GLOBAL)
            return Global(at, out);
        return Local(word, out);
    }

    // Adds the array element form to what Simple reads. The indexes inside the braces go through
    // Simple, so an element cannot itself be the index of another element. Whether a second index
    // follows is not marked in the words; it has to come from the array's descriptor.
    bool Operand(int32_t& at, qkString& out) const
    {
        uint32_t word = 0;
        if (!Word(at, word))
            return false;
        if (word == OP_GLOBAL)
            return Global(at, out);
        if (word != OP_ARRAY)
            return Local(word, out);
        out.Append("A{");
        uint32_t base = 0;
        if (!Word(at, base))
            return false;
        bool second = false;
        if (base == OP_GLOBAL)
        {
            // The global's number is peeked at before Global consumes it, because the descriptor
            // is the global just before the first element, at g - 1. Number 0 has no predecessor
            // and is refused.
            const int32_t g = at < m_End ? static_cast<int32_t>(m_Code.GetWord(at)) : -1;
            if (!Global(at, out) || g < 1)
                return false;
            if (const void* storage = m_Globals.GetStorage(g - 1))
                second = qscArrayHasSecondIndex(static_cast<uint32_t>(*static_cast<const int32_t*>(storage)), true);
            else
                second = IsTwoDimensional(g);
        }
        else
        {
            if (!Local(base, out))
                return false;
            // A local array's descriptor is the constant two slots below its base: for base 5 the
            // value recorded for slot 3 is used. Without it the number of indexes is unknown, and
            // reading on would take operands for something else.
            auto found = m_Constants.find(static_cast<int32_t>(base) - 2);
            if (found == m_Constants.end())
                return false;
            second = qscArrayHasSecondIndex(found->second, false);
        }
        out.Append(", ");
        if (!Simple(at, out))
            return false;
        if (second)
        {
            out.Append(", ");
            if (!Simple(at, out))
                return false;
        }
        out.Append("}");
        return true;
    }

    // An array declared extern has no descriptor value until a file defines it: its first element's name
    // tells, "<name>_0_0" after the descriptor "qsc_globarray_<name>" being two-dimensional.
    bool IsTwoDimensional(int32_t first) const
    {
        const qkString& element = m_Globals.GetName(first);
        const uint32_t length = element.GetLength();
        // For "grid_0_0" the last four characters are dropped and the global before it must be
        // named "qsc_globarray_grid". The suffix alone is not enough, since a plain variable may
        // end the same way.
        if (length < 4 || std::strcmp(element.c_str() + length - 4, "_0_0") != 0)
            return false;
        qkString descriptor("qsc_globarray_");
        for (uint32_t i = 0; i + 4 < length; ++i)
            descriptor.AppendChar(element[i]);
        return m_Globals.GetName(first - 1) == descriptor;
    }

    // A target equal to the store's size is accepted, as a jump to just behind the last word. The
    // limit is the whole store and not m_End, so a jump may leave the range being dumped.
    bool Target(int32_t& at, qkString& out) const
    {
        uint32_t target = 0;
        if (!Word(at, target) || target > static_cast<uint32_t>(m_Code.Size()))
            return false;
        out.Append(qkAppendUInt(qkString("-> "), target));
        return true;
    }

    // One instruction at at; false when it cannot be decoded.
    bool Instruction(int32_t& at, qkString& out)
    {
        uint32_t word = 0;
        if (!Word(at, word))
            return false;
        // With an unknown instruction the number of its operands is unknown too, so the raw word
        // is written and decoding ends.
        const char* name = qscOpCodeName(word);
        if (name == nullptr)
        {
            out.Append(qkAppendUInt(qkString("word "), word));
            return false;
        }
        out.Append(name);
        uint32_t value = 0;
        qkString text;
        switch (word)
        {
        case OP_NAME: {
            out.Append(" ");
            for (;;)
            {
                // The name carries no length; its words are read until OP_NAME_END turns up.
                if (!Word(at, value))
                    return false;
                if (value == OP_NAME_END)
                    break;
                for (uint32_t b = 0; b < 4; ++b)
                    text.AppendChar(static_cast<char>((value >> (8 * b)) & 0xFF));
            }
            // The last word is padded with spaces.
            uint32_t length = text.GetLength();
            while (length > 0 && text[length - 1] == ' ')
                --length;
            for (uint32_t i = 0; i < length; ++i)
                out.AppendChar(text[i]);
            // A name starts a new function, whose slots count from 0 again. Constants kept from
            // the function before would be taken for descriptors of this one's arrays.
            m_Constants.clear();
            m_NextSlot = 0;
            return true;
        }
        case OP_LOCAL:
        case OP_TEMP:
            if (!Word(at, value))
                return false;
            out.Append(" ");
            TypeName(value, out);
            // The slot count has to advance by the type's full frame size, or every later constant
            // would be recorded under the wrong slot.
            m_NextSlot += m_Types.IsValidType(static_cast<int32_t>(value))
                              ? m_Types.GetTypeInfo(static_cast<int32_t>(value)).FrameSlots()
                              : 1;
            return m_Types.IsValidType(static_cast<int32_t>(value));
        case OP_CONST:
            if (!Word(at, value))
                return false;
            text.Sprintf(" %d", static_cast<int>(static_cast<int32_t>(value)));
            out.Append(text);
            // Nothing in the instruction tells a descriptor from an ordinary constant, so each one
            // is remembered under the slot it takes.
            m_Constants[m_NextSlot++] = value;
            return true;
        // Freeing does not lower m_NextSlot: later declarations are counted on from the highest
        // slot so far.
        case OP_FREE:
            if (!Word(at, value))
                return false;
            out.Append(" ");
            return Local(value, out);
        case OP_CALL_SCRIPT:
        case OP_CALL_NATIVE: {
            if (!Word(at, value) || static_cast<int32_t>(value) < 0 ||
                static_cast<int32_t>(value) >= m_Functions.GetFunctionCount())
                return false;
            out.Append(" ");
            out.Append(m_Functions.GetMangledName(static_cast<int32_t>(value)));
            out.Append(" (");
            bool firstOperand = true;
            for (;;)
            {
                if (at >= m_End)
                    return false;
                // The end marker is looked at without being consumed, because any other word is
                // the start of an operand that Operand must read itself.
                if (m_Code.GetWord(at) == OP_END_ARGS)
                {
                    ++at;
                    break;
                }
                if (!firstOperand)
                    out.Append(" ");
                firstOperand = false;
                if (!Operand(at, out))
                    return false;
            }
            out.Append(")");
            return true;
        }
        case OP_JUMP:
            out.Append(" ");
            return Target(at, out);
        case OP_JUMP_IF_FALSE:
            out.Append(" ");
            // The condition comes before the target in the words, and is a plain local or global,
            // not an array element.
            if (!Simple(at, out))
                return false;
            out.Append(" ");
            return Target(at, out);
        case OP_JUMP_REL:
        case OP_JUMP_REL_IF_FALSE:
            out.Append(" ");
            if (word == OP_JUMP_REL_IF_FALSE)
            {
                if (!Simple(at, out))
                    return false;
                out.Append(" ");
            }
            if (!Word(at, value))
                return false;
            // Relative jumps are shown as the signed distance stored in the word, such as +3 or
            // -12, not as an index.
            text.Sprintf("%+d", static_cast<int>(static_cast<int32_t>(value)));
            out.Append(text);
            return true;
        case OP_ARRAY:
        case OP_GLOBAL:
        case OP_END_ARGS:
            // Operand forms met as instructions.
            return false;
        default:
            return true;
        }
    }

    const qscByteCode& m_Code;
    const qscFunctionCtrl& m_Functions;
    const qscGlobalVariableCtrl& m_Globals;
    const qscTypeCtrl& m_Types;
    int32_t m_End = 0;
    // The slot that the next OP_LOCAL, OP_TEMP or OP_CONST takes in the function being decoded.
    int32_t m_NextSlot = 0;
    // Constant values by slot, searched for the descriptors of local arrays.
    std::map<int32_t, uint32_t> m_Constants;
};

} // namespace

qscByteCodeDump::qscByteCodeDump(const qscByteCode& code, const qscFunctionCtrl& functions,
                                 const qscGlobalVariableCtrl& globals, const qscTypeCtrl& types,
                                 const qscBreakPointsCtrl& breakPoints)
    : m_Code(code), m_Functions(functions), m_Globals(globals), m_Types(types), m_BreakPoints(breakPoints)
{
}

// Each call starts with an empty frame layout. A dump beginning in the middle of a function has
// not seen the constants before first, so it stops at a local array element that depends on one of
// them; starting at an OP_NAME avoids this.
bool qscByteCodeDump::Dump(qkString& out, int32_t first, int32_t end, bool lines) const
{
    Decoder decoder(m_Code, m_Functions, m_Globals, m_Types);
    decoder.m_End = end < 0 || end > m_Code.Size() ? m_Code.Size() : end;
    int32_t at = first < 0 ? 0 : first;
    qkString text;
    while (at < decoder.m_End)
    {
        const int32_t start = at;
        qkString line;
        // Instruction consumes at least one word here, since at is below m_End, so the loop always
        // ends.
        const bool good = decoder.Instruction(at, line);
        text.Sprintf("%4d  ", static_cast<int>(start));
        out.Append(text);
        out.Append(line);
        // The first word's index serves directly as the index of its line record.
        if (lines && static_cast<uint32_t>(start) < m_BreakPoints.GetLineCount())
        {
            text.Sprintf("  ; line %u",
                         static_cast<unsigned>(m_BreakPoints.GetLineInfo(static_cast<uint32_t>(start)).m_Line));
            out.Append(text);
        }
        out.Append("\n");
        // The failing line has already been written, so the text ends with the place where
        // decoding stopped.
        if (!good)
            return false;
    }
    return true;
}
