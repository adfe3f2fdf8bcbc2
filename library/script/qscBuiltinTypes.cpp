// qscBuiltinTypes: the start-up order of the built-in value types.
#include "qscBuiltinTypes.h"

#include "qscTypeCtrl.h"
#include "qscWrapF32.h"
#include "qscWrapQKString.h"
#include "qscWrapQKUniString.h"
#include "qscWrapQkBool.h"
#include "qscWrapS32.h"

// Registers "void", then takes the five value types through two passes: all five InitType calls
// finish before the first InitFunctions call, so whichever type's functions are being registered,
// the other four types have already been through InitType.
void qscRegisterBuiltinTypes(qscTypeCtrl& types, qscFunctionCtrl& functions)
{
    types.RegisterType("void", 1, nullptr);
    qscWrapF32::InitType(types);
    qscWrapS32::InitType(types);
    qscWrapQkBool::InitType(types);
    qscWrapQKString::InitType(types);
    qscWrapQKUniString::InitType(types);
    qscWrapF32::InitFunctions(types, functions);
    qscWrapS32::InitFunctions(types, functions);
    qscWrapQkBool::InitFunctions(types, functions);
    qscWrapQKString::InitFunctions(types, functions);
    qscWrapQKUniString::InitFunctions(types, functions);
}
