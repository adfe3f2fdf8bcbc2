// qscWrapQKString: the script type qkString (8-bit string) with concatenation, equality and its conversions.
#pragma once

class qscFunctionCtrl;
class qscTypeCtrl;

// One of the five built-in value types. InitType registers the type and its alias; InitFunctions completes
// the type's record and declares its functions, each bound to its native.
class qscWrapQKString
{
public:
    static void InitType(qscTypeCtrl& types);
    static void InitFunctions(qscTypeCtrl& types, qscFunctionCtrl& functions);
};
