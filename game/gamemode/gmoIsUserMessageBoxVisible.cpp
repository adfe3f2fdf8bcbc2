// gmoIsUserMessageBoxVisible: whether one of the game's modal message boxes is open.
#include "gmoIsUserMessageBoxVisible.h"

#include "qkString.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"

// Looks up four boxes by name and stops at the first visible one; a missing box, or no widget
// manager at all, counts as not open.
bool gmoIsUserMessageBoxVisible()
{
    const qoWidgetManager* widgets = qoWidgetManager::Get();
    if (widgets == nullptr)
        return false;
    for (const char* name : {"BOX_USERMESSAGE_PAUSE_BLACK", "BOX_USERMESSAGE_DEFEAT_BLACK",
                             "BOX_USERMESSAGE_VICTORY_BLACK", "MS_BOXYESNO_BACK"})
        if (const qoWidget* box = widgets->FindWidget(qkString(name)); box != nullptr && box->IsVisible())
            return true;
    return false;
}
