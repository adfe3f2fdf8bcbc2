// genScriptFunction: one script function bound by name and argument count, called for a float result.
#pragma once

#include "qkString.h"

#include <cstdint>

// A formula of the data files (a culture's satisfaction, its attractiveness, an immigration rate) bound by name to
// the script function of that name taking no argument, one or two 32-bit integers (its kind) and returning an
// f32, and to the program's routine of the same meaning. While the code-pure switch is set, the routine runs
// instead of the script. Compiling renumbers the script functions: a handle finds its function again by name at
// its first call after a compile. An unbound side yields 0 when called.
class genScriptFunction
{
public:
    using Native = float (*)(int32_t argument);

    genScriptFunction() = default;
    genScriptFunction(const char* name, int32_t argumentCount, int32_t function);

    // Runs the function with no argument, or with the one argument (the second of a kind-2 function is 0), and
    // gives its result; 0 when the side called is unbound, and for a result that is not a number.
    float CallF32() const { return Call(0); }
    float CallF32(int32_t argument) const { return Call(argument); }

    bool IsBound() const { return GetFunctionIndex() >= 0 || (s_CodePure && m_Native != nullptr); }
    const qkString& GetName() const { return m_Name; }
    int32_t GetArgumentCount() const { return m_ArgumentCount; }
    // The script function's index in the function table of now (-1 when the scripts have none).
    int32_t GetFunctionIndex() const;
    Native GetNative() const { return m_Native; }
    void SetNative(Native native) { m_Native = native; }

    // The code-pure switch ("SwapToPureCode", "SwapToPureScript"; script.ini's CodePure).
    static void SetCodePure(bool on) { s_CodePure = on; }
    static bool IsCodePure() { return s_CodePure; }

    // The index of the function of that name and kind returning an f32 among the runtime's functions, or -1.
    static int32_t FindScriptIndex(const char* name, int32_t kind);

private:
    float Call(int32_t argument) const;
    // The function found again when the table changed since it was bound (a compile, a declaration).
    void Refresh() const;

    qkString m_Name;
    int32_t m_ArgumentCount = 0;
    mutable int32_t m_Function = -1;
    mutable uint32_t m_Binding = 0;
    mutable const void* m_Runtime = nullptr;
    Native m_Native = nullptr;
    static inline bool s_CodePure = false;
};
