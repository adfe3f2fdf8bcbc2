// qoOverlayScript: the script library through which scripts drive the overlay widgets.
#pragma once

#include <cstdint>

class qkString;
class qscFunctionCtrl;

// Declares the widget script functions (show, hide, move and animate widgets, set their texts and
// textures, fill lists, drive progress bars and video widgets, print a line, call a function later). A
// widget is named by its first argument; an empty name means the widget whose event function runs.
class qoOverlayScript
{
public:
    // Declares and binds the 36 functions in their order, then makes the delayed-call list.
    static void RegisterFunctions(qscFunctionCtrl& functions);

    // Whether a script's format may print one number: literal text, "%%" and exactly one conversion of
    // the number's kind (d i u o x X for an integer, e E f F g G a A for a float), with flags, a width and a
    // precision of at most three digits each; no '*', no length modifier. A script string is never
    // handed to the formatter otherwise.
    static bool IsNumberFormat(const qkString& format, bool integer);
};
