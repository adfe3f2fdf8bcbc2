// coToolStrings: creating and freeing the scratch strings.
#include "coToolStrings.h"

#include "qkMem.h"
#include "qkString.h"
#include "qkUniString.h"

namespace {

// Keeps a fixed pool of scratch strings in two static arrays, where a null slot means no string
// exists. coCreateToolStrings fills the slots, the getters lend the pointers without giving up
// ownership, and coFreeToolStrings empties the slots, after which borrowed pointers are invalid.
qkString* s_Strings[coTOOL_STRING_COUNT] = {};
qkUniString* s_UniStrings[coTOOL_STRING_COUNT] = {};

} // namespace

void coCreateToolStrings()
{
    for (uint32_t i = 0; i < coTOOL_STRING_COUNT; ++i)
    {
        // Slots are tested one by one, so a repeated call fills only empty ones and keeps existing
        // strings.
        if (s_UniStrings[i] == nullptr)
        {
            s_UniStrings[i] = qkNEW(0, qkUniString);
            if (s_UniStrings[i] != nullptr)
                s_UniStrings[i]->Reserve(coTOOL_STRING_RESERVE);
        }
        if (s_Strings[i] == nullptr)
        {
            s_Strings[i] = qkNEW(0, qkString);
            if (s_Strings[i] != nullptr)
                s_Strings[i]->Reserve(coTOOL_STRING_RESERVE);
        }
    }
}

void coFreeToolStrings()
{
    for (uint32_t i = 0; i < coTOOL_STRING_COUNT; ++i)
    {
        if (s_UniStrings[i] != nullptr)
        {
            s_UniStrings[i]->Free();
            qkDELETE(s_UniStrings[i]);
            s_UniStrings[i] = nullptr;
        }
        if (s_Strings[i] != nullptr)
        {
            s_Strings[i]->Free();
            qkDELETE(s_Strings[i]);
            s_Strings[i] = nullptr;
        }
    }
}

qkString* coGetToolString(uint32_t index)
{
    // The index is unsigned, so -1 arrives as 4294967295 and gives null.
    return index < coTOOL_STRING_COUNT ? s_Strings[index] : nullptr;
}

qkUniString* coGetToolUniString(uint32_t index)
{
    return index < coTOOL_STRING_COUNT ? s_UniStrings[index] : nullptr;
}
