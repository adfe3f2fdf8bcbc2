// qscRuntime: the script objects of the program, made in their start-up order by qscInit.
#pragma once

#include "qscBreakPointsCtrl.h"
#include "qscByteCode.h"
#include "qscCompilator.h"
#include "qscFunctionCtrl.h"
#include "qscGlobalVariableCtrl.h"
#include "qscScriptRunner.h"
#include "qscTypeCtrl.h"

// The type registry, the globals, the function table, the code store, the compiler, the runner and the
// breakpoint controller, built in that order and destroyed in the reverse order; the built-in types and the
// runtime's natives are registered.
class qscRuntime
{
public:
    qscRuntime();
    qscRuntime(const qscRuntime&) = delete;
    qscRuntime& operator=(const qscRuntime&) = delete;

    qscTypeCtrl m_Types;
    qscGlobalVariableCtrl m_Globals{m_Types};
    qscFunctionCtrl m_Functions{m_Types};
    // The code store and the compiler hold the breakpoint controller, which is built before them here so
    // that it exists whenever they do.
    qscBreakPointsCtrl m_BreakPoints;
    qscByteCode m_Code{m_BreakPoints};
    qscCompilator m_Compiler{m_Types, m_Globals, m_Functions, m_Code, m_BreakPoints};
    qscScriptRunner m_Runner{m_Types, m_Globals, m_Functions, m_Code, m_BreakPoints};
};

// Creates the program's runtime once; later calls return the same one. qscShutdown destroys it.
qscRuntime& qscInit();
// The runtime made by qscInit, or null.
qscRuntime* qscGetRuntime();
void qscShutdown();
