// qpUtils: the splitting of slash-separated property paths into their components.
#pragma once

class qkVString;

// Helpers shared by the property sets and the restriction manager.
class qpUtils
{
public:
    // Clears the list and fills it with the pieces of the path between '/' and '\' separators, skipping empty
    // pieces; true when at least one component results.
    static bool s_BuildPath(const char* path, qkVString& components);
};
