// simPropertyTable: the property table of a simulation class, which the property manager owns; while it lives it
// is the class's current table, and its destruction lets the next request build it again.
#pragma once

#include "qpPropertySet.h"

template <class T> class simPropertyTable : public qpPropertySet<T>
{
public:
    simPropertyTable() { s_Current = this; }
    ~simPropertyTable() override
    {
        if (s_Current == this)
            s_Current = nullptr;
    }
    simPropertyTable(const simPropertyTable&) = delete;
    simPropertyTable& operator=(const simPropertyTable&) = delete;

    // The table built last and still alive, or null.
    static qpPropertySet<T>* Current() { return s_Current; }

private:
    static inline qpPropertySet<T>* s_Current = nullptr;
};
