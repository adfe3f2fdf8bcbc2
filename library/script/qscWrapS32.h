// qscWrapS32: the script type s32 (32-bit signed integer) with its operators and its assignment from f32.
#pragma once

class qscFunctionCtrl;
class qscTypeCtrl;

// One of the five built-in value types. InitType registers the type and its alias; InitFunctions completes
// the type's record and declares its functions, each bound to its native.
class qscWrapS32
{
public:
    static void InitType(qscTypeCtrl& types);
    static void InitFunctions(qscTypeCtrl& types, qscFunctionCtrl& functions);
};
