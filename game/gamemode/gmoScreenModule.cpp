// gmoScreenModule: the base of the game-mode interface's full screens.
#include "gmoScreenModule.h"

#include "gmoFindWidget.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"

// Ties a screen's visibility to one root widget, looked up again by its identifier at each use.
// Ignite registers the module if needed, lets the derived screen find its widgets, then hides it.
// Show and Hide keep the visible flag up to date even without a root.
gmoScreenModule::gmoScreenModule(wdControllerBase* controller) : wdModuleBase(controller) {}

gmoScreenModule::~gmoScreenModule() = default;

bool gmoScreenModule::Ignite(const char*)
{
    if (!IsRegistered())
        wdModuleBase::Ignite("");
    const bool result = InitScreen();
    // Comes after InitScreen, where a screen can call FindRoot: before that Hide has no identifier
    // to work with.
    Hide();
    return result;
}

qoWidget* gmoScreenModule::GetRoot() const
{
    qoWidgetManager* widgets = qoWidgetManager::Get();
    return widgets != nullptr && m_RootId >= 0 ? widgets->GetWidgetById(m_RootId) : nullptr;
}

qoWidget* gmoScreenModule::FindRoot(const char* name)
{
    qoWidget* root = gmoFindWidget(name, GetName());
    m_RootId = root != nullptr ? root->GetId() : -1;
    return root;
}

void gmoScreenModule::Hide()
{
    if (qoWidget* root = GetRoot())
        root->SetVisibleAndEnable(false);
    m_Visible = false;
}

void gmoScreenModule::Show()
{
    if (qoWidget* root = GetRoot())
        root->SetVisibleAndEnable(true);
    m_Visible = true;
}
