// qpUtils: the splitting of property paths.
#include "qpUtils.h"

#include "qkProbaseScope.h"
#include "qkVString.h"

// The terminating zero closes a piece just as a separator does, so "a//b\c" gives "a", "b" and "c"
// in one pass.
bool qpUtils::s_BuildPath(const char* path, qkVString& components)
{
    qkPROBASE_SCOPE("qpUtils::s_BuildPath");
    // Cleared before the null check, so that a null path also leaves no old components behind.
    components.clear();
    if (path == nullptr)
        return false;
    const char* start = path;
    for (const char* p = path;; ++p)
    {
        if (*p == '/' || *p == '\\' || *p == 0)
        {
            if (p > start)
            {
                components.emplace_back();
                qkString& piece = components.back();
                piece.Assign("");
                for (const char* c = start; c < p; ++c)
                    piece.AppendChar(*c);
            }
            if (*p == 0)
                break;
            start = p + 1;
        }
    }
    return !components.empty();
}
