// qscWrapQkBool: the script type qkBool (boolean) with its logic operators and its assignment from s32.
#pragma once

class qscFunctionCtrl;
class qscTypeCtrl;

// One of the five built-in value types. InitType registers the type and its alias; InitFunctions completes
// the type's record and declares its functions, each bound to its native.
class qscWrapQkBool
{
public:
    static void InitType(qscTypeCtrl& types);
    static void InitFunctions(qscTypeCtrl& types, qscFunctionCtrl& functions);
};
