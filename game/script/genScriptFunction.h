// genScriptFunction: one script function bound by name and argument count, called for a float result.
#pragma once

#include "qkString.h"

#include <cstdint>

// A formula of the data files (a culture's satisfaction, its attractiveness, an immigration rate) bound once, at
// load, to the script function of that name taking no argument or one 32-bit integer and returning an f32. A
// native entry of the same meaning may be given: while the code-pure switch is set, it runs instead of the
// script. An unbound function (its name named no function) yields 0 when called.
class genScriptFunction
{
public:
    using Native = float (*)(int32_t argument);

    genScriptFunction() = default;
    genScriptFunction(const char* name, int32_t argumentCount, int32_t function);

    // Runs the function with no argument (or with the argument, for a function of one) and gives its result;
    // 0 when unbound, and for a result that is not a number.
    float CallF32(int32_t argument = 0) const;

    bool IsBound() const { return m_Function >= 0 || (s_CodePure && m_Native != nullptr); }
    const qkString& GetName() const { return m_Name; }
    int32_t GetArgumentCount() const { return m_ArgumentCount; }
    int32_t GetFunctionIndex() const { return m_Function; }
    void SetNative(Native native) { m_Native = native; }

    // The code-pure switch ("SwapToPureCode", "SwapToPureScript").
    static void SetCodePure(bool on) { s_CodePure = on; }
    static bool IsCodePure() { return s_CodePure; }

private:
    qkString m_Name;
    int32_t m_ArgumentCount = 0;
    int32_t m_Function = -1;
    Native m_Native = nullptr;
    static inline bool s_CodePure = false;
};
