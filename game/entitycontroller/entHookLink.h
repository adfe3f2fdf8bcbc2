// entHookLink: the one rule by which the entities' link classes fill and empty other subsystems' hook entries.
#pragma once

// Fills an empty entry, or empties an entry that holds this function: a link never takes over an entry another
// subsystem filled, and never empties one it did not fill.
template <class Hook> void entLinkHook(Hook& hook, typename Hook::Function function, bool fill)
{
    if (fill)
    {
        if (!hook.IsFilled())
            hook = function;
    }
    else if (hook.Get() == function)
        hook = nullptr;
}
