// ovwOrderModule: the scripts' click functions and the choice and loading of the cursor object.
#include "ovwOrderModule.h"

#include "fwkFrameWnd.h"
#include "ovwHardwareCursor.h"
#include "ovwOverlayWidgetController.h"
#include "ovwSoftwareCursor.h"
#include "pfAsyncInput.h"
#include "qgEngineDx.h"
#include "qkString.h"
#include "qkVString.h"
#include "qscFunctionCtrl.h"
#include "qscRuntime.h"
#include "qscTypes.h"

namespace {

ovwOrderModule* s_Module = nullptr;

// The natives find their result below the stack pointer and their arguments below it, first to last.
const qkString& NameArgument(qscStackEntry* P)
{
    return *static_cast<const qkString*>(P[-2]);
}

void ListenWidgetEventClicNative(qscStackEntry* P)
{
    *static_cast<int32_t*>(P[-1]) = ovwOrderModule::ListenWidgetEventClic(NameArgument(P).c_str());
}

void IsWidgetClickedNative(qscStackEntry* P)
{
    *static_cast<int32_t*>(P[-1]) = ovwOrderModule::IsWidgetClicked(NameArgument(P).c_str());
}

} // namespace

ovwOrderModule::ovwOrderModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Module = this;
}

ovwOrderModule::~ovwOrderModule()
{
    if (ovwOverlayWidgetController* overlay = ovwOverlayWidgetController::Get())
        if (overlay->GetCursor() == m_Cursor)
            overlay->SetCursor(nullptr);
    delete m_Cursor;
    m_Cursor = nullptr;
    if (s_Module == this)
        s_Module = nullptr;
}

ovwOrderModule* ovwOrderModule::Get()
{
    return s_Module;
}

void ovwOrderModule::RegisterScriptFunctions(qscFunctionCtrl& functions)
{
    const qkVString arguments{qkString("qkString")};
    // Declared once: the script module declares them before its project compiles, the module again at its Ignite.
    const auto declare = [&functions, &arguments](const char* name, qscNativeFunction native) {
        int32_t index = functions.FindFunctionByTypeNames(name, arguments);
        if (index < 0)
            index = functions.DeclareFunction(name, "s32", arguments, 0, -1);
        if (index >= 0)
            functions.SetNativeFunction(index, native);
    };
    declare("ovw_ListenWidgetEventClic", ListenWidgetEventClicNative);
    declare("ovw_IsWidgetClicked", IsWidgetClickedNative);
}

int32_t ovwOrderModule::ListenWidgetEventClic(const char* name)
{
    if (ovwOverlayWidgetController* overlay = ovwOverlayWidgetController::Get())
        overlay->AddClickListener(qkString(name != nullptr ? name : ""));
    return 0;
}

int32_t ovwOrderModule::IsWidgetClicked(const char* name)
{
    ovwOverlayWidgetController* overlay = ovwOverlayWidgetController::Get();
    const qkString widget(name != nullptr ? name : "");
    if (overlay == nullptr || !overlay->WasClicked(widget))
        return 0;
    overlay->RemoveClickListener(widget);
    return 1;
}

bool ovwOrderModule::Ignite(const char* name)
{
    wdModuleBase::Ignite(name);
    // The program's script runtime is made by the script module, ignited before the overlay.
    if (qscRuntime* runtime = qscGetRuntime())
        RegisterScriptFunctions(runtime->m_Functions);
    if (!fwkFrameWnd::IsCustomCursor() || m_Cursor != nullptr)
        return true;
    if (fwkFrameWnd::IsHardwareCursor() && pfHasColorCursor())
        m_Cursor = new ovwHardwareCursor();
    else
    {
        m_Cursor = new ovwSoftwareCursor();
        fwkFrameWnd::SetHardwareCursor(false);
    }
    ovwOverlayWidgetController* overlay = ovwOverlayWidgetController::Get();
    m_Cursor->Load(ovwOverlayWidgetController::GetOverlayFolder());
    // A hardware cursor puts its image back after a device reset.
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->AddDynamicTextureOwner(m_Cursor);
    if (overlay != nullptr)
    {
        // The image chosen before the cursor came is shown now.
        overlay->SetCursor(m_Cursor);
        m_Cursor->Select(overlay->GetSelectedCursor());
    }
    return true;
}
