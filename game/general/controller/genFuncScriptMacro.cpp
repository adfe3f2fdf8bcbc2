// genFuncScriptMacro: the replay natives of the recorded macros: a latent wait and a timed camera move.
#include "genFuncScriptMacro.h"

#include "P3f.h"
#include "genFuncScriptArgs.h"
#include "genModuleMacro.h"
#include "qkVString.h"
#include "qscFunctionCtrl.h"
#include "qscRuntime.h"

#include <cmath>

namespace {

// Both natives wait through this one helper, which acts on the latent process the runner is
// currently executing.
void Sleep(int32_t milliseconds)
{
    if (qscRuntime* runtime = qscGetRuntime())
        runtime->m_Runner.SleepCurrentLatent(milliseconds);
}

} // namespace

void genSleepLatentNbMilliSecNative(qscStackEntry* P)
{
    Sleep(genArgInt(P, -2));
    genSetResultS32(P, 0);
}

void genSetCurCameraDirectionNbMilliSecNative(qscStackEntry* P)
{
    const int32_t milliseconds = genArgInt(P, -2);
    float values[6];
    // The six floats lie at -3 to -8, after the milliseconds at -2: the eye first, then the
    // target.
    for (int32_t i = 0; i < 6; ++i)
        values[i] = genArgFloat(P, -3 - i);
    // The result is written before the check, so the early return below also leaves a defined 0
    // for the script.
    genSetResultS32(P, 0);
    // One bad value refuses the whole call: neither the move nor the wait starts.
    for (const float value : values)
        if (!std::isfinite(value))
            return;
    if (genModuleMacro* macro = genModuleMacro::GetInstance())
        macro->StartCameraMove(P3f(values[0], values[1], values[2]), P3f(values[3], values[4], values[5]),
                               milliseconds);
    // The wait does not depend on the macro module, so a replay keeps its timing even when no
    // camera move could start.
    Sleep(milliseconds);
}

void genRegisterMacroScriptFunctions(qscFunctionCtrl& functions)
{
    qkVString wait;
    wait.emplace_back("s32");
    const int32_t sleep = functions.DeclareFunction("SleepLatentNbMilliSec", "s32", wait, 0, -1);
    // A negative index means the declaration failed, and then there is nothing to bind the native
    // to.
    if (sleep >= 0)
        functions.SetNativeFunction(sleep, genSleepLatentNbMilliSecNative);
    // Starting from the copied "s32" gives one s32 followed by six f32, the order in which the
    // native reads its arguments.
    qkVString move = wait;
    for (int32_t i = 0; i < 6; ++i)
        move.emplace_back("f32");
    const int32_t camera = functions.DeclareFunction("SetCurCameraDirectionNbMilliSec", "s32", move, 0, -1);
    if (camera >= 0)
        functions.SetNativeFunction(camera, genSetCurCameraDirectionNbMilliSecNative);
}
