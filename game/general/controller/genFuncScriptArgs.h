// genFuncScriptArgs: reading a native's arguments from the script pile, and the texts and widgets they name.
#pragma once

#include "lcDataHandlerL.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qoWidgetManager.h"
#include "qscTypes.h"

#include <cstdint>

// The argument cells of a native: P[-1] the result, P[-2] the first argument, and on.
inline const qkString& genArgString(qscStackEntry* P, int32_t index)
{
    return *static_cast<const qkString*>(P[index]);
}

inline int32_t genArgInt(qscStackEntry* P, int32_t index)
{
    return *static_cast<const int32_t*>(P[index]);
}

inline float genArgFloat(qscStackEntry* P, int32_t index)
{
    return *static_cast<const float*>(P[index]);
}

inline void genSetResultS32(qscStackEntry* P, int32_t value)
{
    *static_cast<int32_t*>(P[-1]) = value;
}

inline void genSetResultF32(qscStackEntry* P, float value)
{
    *static_cast<float*>(P[-1]) = value;
}

// A text key's localised text (the key itself without a widget manager).
inline qkUniString genLocalisedText(const qkString& key)
{
    if (const qoWidgetManager* widgets = qoWidgetManager::Get())
        return widgets->GetTextTable().GetText(key.c_str());
    return qkToWideString(key);
}

// The overlay's widget of that name, or null.
inline qoWidget* genFindWidget(const char* name)
{
    const qoWidgetManager* widgets = qoWidgetManager::Get();
    return widgets != nullptr ? widgets->FindWidget(qkString(name)) : nullptr;
}
