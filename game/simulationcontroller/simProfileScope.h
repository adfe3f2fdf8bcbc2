// simProfileScope: a profiler sample that lasts as long as the scope that holds it.
#pragma once

#include "qkProbase.h"

// Starts the named sample when made and stops it when the scope ends, whatever way it ends.
class simProfileScope
{
public:
    explicit simProfileScope(const char* label) { qkProbase::StartSample(label); }
    ~simProfileScope() { qkProbase::StopSample(); }
    simProfileScope(const simProfileScope&) = delete;
    simProfileScope& operator=(const simProfileScope&) = delete;
};
