// qscRuntime: the start-up of the script objects and the registration of the built-ins.
#include "qscRuntime.h"

#include "qscBuiltinTypes.h"

#include <memory>

namespace {

std::unique_ptr<qscRuntime> g_Runtime;

} // namespace

qscRuntime::qscRuntime()
{
    m_Functions.SetAllowRedeclare(false);
    qscRegisterBuiltinTypes(m_Types, m_Functions);
    qscScriptRunner::RegisterNatives(m_Functions);
}

qscRuntime& qscInit()
{
    if (!g_Runtime)
        g_Runtime = std::make_unique<qscRuntime>();
    return *g_Runtime;
}

qscRuntime* qscGetRuntime()
{
    return g_Runtime.get();
}

void qscShutdown()
{
    g_Runtime.reset();
}
