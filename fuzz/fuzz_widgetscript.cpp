// Fuzz target of the widget and scene-graph script functions: the input is compiled with both libraries
// declared, over a small widget tree and an empty scene graph; every script function runs as an immediate
// call and as a process, and a few overlay frames advance the animations and delayed calls.
#include "qgEngineDx.h"
#include "qgScreenMessages.h"
#include "qkErrorManager.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qoDelayedScriptCalls.h"
#include "qoInterpolationManager.h"
#include "qoOverlayScript.h"
#include "qoWidget.h"
#include "qoWidgetAnimation.h"
#include "qoWidgetButton.h"
#include "qoWidgetListBox.h"
#include "qoWidgetManager.h"
#include "qoWidgetProgressBar.h"
#include "qscRuntime.h"
#include "qscgCtrl.h"
#include "qvVideoEngine.h"
#include "sgGraphEngine.h"

#include <cstdint>
#include <cstdlib>

namespace {

void Quiet(const char*, int32_t, const char*) {}

bool Swallow(const qkErrorInfo&)
{
    return true;
}

// Creates a widget of the given class, names it and hands it to the manager, under the given
// parent if there is one. The caller gets the pointer for further set-up and does not delete it.
template <class T> T* Add(qoWidgetManager& manager, const char* name, qoWidget* parent = nullptr)
{
    T* widget = qkNEW(qoInterpolationManager::s_MemCategory, T);
    widget->SetName(name);
    manager.AddWidget(widget, parent);
    return widget;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 16 * 1024)
        return 0;
    // The initializer of a static local runs once per process, so later inputs skip it. The
    // environment variable is set before the engine is created.
    static const bool s_Quiet = [] {
        setenv("VH_MESSAGEBOX", "headless", 1);
        qkErrorManager::Get()->SetHandler({qkERR_WARNING, "Warning", Swallow});
        qkErrorManager::Get()->SetDefaultHandler(Swallow);
        qgEngineDx::Create();
        return true;
    }();
    (void)s_Quiet;
    // Built anew for each input, so functions and widgets do not carry over. Locals go in reverse
    // order: the scene library, which is given the function table and the graph, goes before both.
    qscRuntime runtime;
    runtime.m_Compiler.SetErrorHandler(Quiet);
    runtime.m_Compiler.SetWarningHandler(Quiet);
    qoWidgetManager widgets;
    qvVideoEngine video;
    qgScreenMessages messages;
    sgGraphEngine graph;
    // Both libraries must be registered before the compile below, or a script could not call their
    // functions.
    qoOverlayScript::RegisterFunctions(runtime.m_Functions);
    qscgCtrl sceneLibrary(runtime.m_Functions, graph);
    qoWidget* panel = Add<qoWidget>(widgets, "Panel");
    Add<qoWidget>(widgets, "Label", panel)->SetTexture("zoom.dds", 2);
    Add<qoWidgetButton>(widgets, "Button");
    Add<qoWidgetProgressBar>(widgets, "Bar");
    Add<qoWidgetListBox>(widgets, "List");
    Add<qoWidgetAnimation>(widgets, "Video")->SetVideoFile("movie");

    const char* text = reinterpret_cast<const char*>(data);
    // The length is passed because the input has no closing zero.
    if (runtime.m_Compiler.CompileText("c:\\fuzz\\widgets.scp", text, static_cast<uint32_t>(size)))
    {
        qscScriptRunner& runner = runtime.m_Runner;
        runner.SetStepBudget(20000);
        for (int32_t f = 0; f < runtime.m_Functions.GetFunctionCount(); ++f)
        {
            if (!runtime.m_Functions.IsScriptFunction(f))
                continue;
            // Each script function is started twice: at once, as an event function of the panel,
            // and then as a process that the frames below advance.
            widgets.RunEventFunction(panel, f);
            runner.AddLatent(f);
        }
        // The processes see the times 0, 40, 80 and 120, while the animations move on by 0.25 per
        // frame, 1.0 in all.
        for (int32_t frame = 0; frame < 4; ++frame)
        {
            widgets.UpdateAnimations(0.25f, 0.25f);
            runner.RunLatents(frame * 40);
        }
        // Processes still waiting after the last frame are ended while the widgets and the graph
        // they may use still exist.
        runner.StopAllLatents();
    }
    // Stands outside the branch so that it runs after a failed compile too. The delayed calls are
    // not held by a local here, so they have to be dropped before the next input.
    qoDelayedScriptCalls::Destroy();
    return 0;
}
