// qkProbaseScope: the scoped profiler sample that closes itself when its scope ends.
#pragma once

#include "qkProbase.h"

// Opens a profiler sample where it is declared and closes it when it goes out of scope, also on an early
// return. The label is a constant text naming the class and method, "Class::Method()".
class qkProbaseScope
{
public:
    explicit qkProbaseScope(const char* label) { qkProbase::StartSample(label); }
    ~qkProbaseScope() { qkProbase::StopSample(); }
    qkProbaseScope(const qkProbaseScope&) = delete;
    qkProbaseScope& operator=(const qkProbaseScope&) = delete;
};

#define qkPROBASE_CONCAT_INNER(a, b) a##b
#define qkPROBASE_CONCAT(a, b) qkPROBASE_CONCAT_INNER(a, b)
// Times the rest of the enclosing block under label: qkPROBASE_SCOPE("qkFile::Open()");
#define qkPROBASE_SCOPE(label) ::qkProbaseScope qkPROBASE_CONCAT(probaseScope_, __LINE__)(label)
