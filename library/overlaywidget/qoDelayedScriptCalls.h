// qoDelayedScriptCalls: the script functions that scripts asked to start after a delay.
#pragma once

#include "qkString.h"

#include <cstdint>
#include <list>

// One list for the whole program of {seconds left, function name}, in the order they were added. Each
// overlay frame takes the frame time off every entry; an entry whose time has run out starts its function
// (a script function without arguments) as a latent process and goes.
class qoDelayedScriptCalls
{
public:
    struct Entry
    {
        float m_Delay;
        qkString m_Function;
    };

    // Makes the program's list when there is none; the list either way.
    static qoDelayedScriptCalls* Create();
    // Destroys the list with its entries.
    static void Destroy();
    static qoDelayedScriptCalls* Get();

    void Add(const qkString& function, float delay);
    // Walks the entries in order: an empty name or a negative delay goes without a call; otherwise the delay
    // goes down by the frame time, and at 0 or below the function is started (when a script defines it
    // without arguments) and the entry goes.
    void Update(float frameTime);
    const std::list<Entry>& GetEntries() const { return m_Entries; }

private:
    std::list<Entry> m_Entries;
};
