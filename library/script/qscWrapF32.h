// qscWrapF32: the script type f32 (32-bit float) with its operators, its assignment from s32 and the maths functions.
#pragma once

class qscFunctionCtrl;
class qscTypeCtrl;

// One of the five built-in value types. InitType registers the type and its alias; InitFunctions completes
// the type's record and declares its functions, each bound to its native.
class qscWrapF32
{
public:
    static void InitType(qscTypeCtrl& types);
    static void InitFunctions(qscTypeCtrl& types, qscFunctionCtrl& functions);
};
