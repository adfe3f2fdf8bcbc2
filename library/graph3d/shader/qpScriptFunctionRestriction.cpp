// qpScriptFunctionRestriction: the script functions whose signature fits a property that names one.
#include "qpScriptFunctionRestriction.h"

#include "qkString.h"
#include "qscRuntime.h"

// Scans the runtime's function table once and adds the matching names behind whatever the caller's
// list already holds; without a runtime the list is left untouched.
void qpScriptFunctionRestriction::GetChoices(const Signature& signature, qkVector<qkString>& choices)
{
    const qscRuntime* runtime = qscGetRuntime();
    if (runtime == nullptr)
        return;
    const qscFunctionCtrl& functions = runtime->m_Functions;
    for (int32_t i = 0; i < functions.GetFunctionCount(); ++i)
    {
        const qscFunctionInfo& info = functions.GetInfo(i);
        // The match is exact: an empty argument list fits only functions without arguments.
        if (info.m_ReturnType == signature.m_ReturnType && info.m_ArgTypes == signature.m_ArgTypes)
            choices.push_back(info.m_Name);
    }
}
