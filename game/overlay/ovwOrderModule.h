// ovwOrderModule: the overlay module of the scripts' click waiting and of the game's mouse cursor.
#pragma once

#include "wdModuleBase.h"

#include <cstdint>

class ovwCursor;
class qscFunctionCtrl;

// Gives the scripts "ovw_ListenWidgetEventClic" (start recording clicks on a widget by name) and
// "ovw_IsWidgetClicked" (1 once after a click, which ends the listening; 0 otherwise), and owns the cursor
// object: a hardware cursor (the system's colour cursor) when the mouse settings ask for it and the window
// system can show one, else a software cursor, which turns the setting off for the rest of the run.
class ovwOrderModule : public wdModuleBase
{
public:
    explicit ovwOrderModule(wdControllerBase* controller);
    // Deletes the cursor object, taken out of the overlay controller first.
    ~ovwOrderModule() override;
    // The module made last, or null.
    static ovwOrderModule* Get();

    // Registers, declares the two script functions and, when the game shows its own cursor, makes and loads the
    // cursor object and hands it to the overlay controller.
    bool Ignite(const char* name) override;
    const char* GetName() override { return "ovwOrderModule"; }

    // The two functions of the scripts, bound to their natives.
    static void RegisterScriptFunctions(qscFunctionCtrl& functions);
    // What the natives answer: listening starts; 1 and the listening ended after a click, else 0.
    static int32_t ListenWidgetEventClic(const char* name);
    static int32_t IsWidgetClicked(const char* name);

    ovwCursor* GetCursor() const { return m_Cursor; }

private:
    ovwCursor* m_Cursor = nullptr;
};
