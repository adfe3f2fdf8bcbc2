// qscBuiltinTypes: registering the type "void" and the five built-in value types in their start-up order.
#pragma once

class qscFunctionCtrl;
class qscTypeCtrl;

// "void" first (no routines), then the five InitType routines in the order f32, s32, qkBool, qkString,
// qkUniString, then their five InitFunctions in the same order. The runtime's start-up calls it before it
// declares its own built-in functions.
void qscRegisterBuiltinTypes(qscTypeCtrl& types, qscFunctionCtrl& functions);
