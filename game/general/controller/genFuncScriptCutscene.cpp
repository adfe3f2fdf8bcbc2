// genFuncScriptCutscene: the script functions of the cut-scenes: the game state, the bars, the fade, the subtitle.
#include "genFuncScriptCutscene.h"

#include "genFuncScriptArgs.h"
#include "qkReportError.h"
#include "secCutsceneFX.h"

#include <cmath>

// Passes the scripts' cut-scene calls to the secCutsceneFX overlay, which keeps the state and does
// the drawing work; each call looks it up anew. The switches treat any number but 0 as on.
void genSetCutsceneModeNative(qscStackEntry* P)
{
    if (secCutsceneFX* fx = secCutsceneFX::Get())
        fx->SetCutsceneState(genArgInt(P, -2) != 0);
}

void genSetCutsceneBlackBordersNative(qscStackEntry* P)
{
    if (secCutsceneFX* fx = secCutsceneFX::Get())
        fx->StartBorders(genArgInt(P, -2) != 0);
}

void genSetCutsceneBlackFadeNative(qscStackEntry* P)
{
    if (secCutsceneFX* fx = secCutsceneFX::Get())
        fx->StartFade(genArgInt(P, -2) != 0);
}

void genSetCutsceneScreenTextNative(qscStackEntry* P)
{
    const float seconds = genArgFloat(P, -3);
    // Tested before the overlay is looked up, so a bad duration is reported even without one; 0 is
    // accepted.
    if (!std::isfinite(seconds) || seconds < 0.0f)
    {
        qkREPORT(qkERR_WARNING, "SetCutsceneScreenText: %g is not a duration; no subtitle is shown", double(seconds));
        return;
    }
    secCutsceneFX* fx = secCutsceneFX::Get();
    if (fx == nullptr)
        return;
    const qkString& key = genArgString(P, -2);
    qkUniString text = genLocalisedText(key);
    // The fallback keeps a missing translation visible as its key.
    if (text.IsEmpty())
        text = qkToWideString(key);
    fx->SetSubtitle(text, seconds);
}
