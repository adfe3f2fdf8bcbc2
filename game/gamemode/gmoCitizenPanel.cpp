// gmoCitizenPanel: the followed citizen's panel: portrait, culture, name, age, satisfaction and the place buttons.
#include "gmoCitizenPanel.h"

#include "entBase.h"
#include "gmoCenterCameraOn.h"
#include "gmoCitizenHistoryPanel.h"
#include "gmoFindWidget.h"
#include "gmoPictureFile.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetProgressBar.h"
#include "simBookmarkCitoyenManager.h"
#include "simCitizenIdentity.h"
#include "simCitizenIdentityManager.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simCitoyenSelection.h"
#include "simSelectionHooks.h"
#include "uniSelectionModule.h"

namespace {

// Runs a panel that shows one citizen identity at a time and turns presses on its buttons into a
// new selection and camera position. Init looks up the widgets by name and puts three plain
// functions into the selection hooks, through which code outside the panel opens it, closes it and
// asks for its identity. Those functions and the press callback carry no object, so they reach the
// panel through s_Instance. An identity can outlast its simulation citizen, so the methods get the
// citizen through LivingCitizen and treat null as gone.
qoWidget* CitFind(const char* name)
{
    return gmoFindWidget(name, "gmoCitizenPanel");
}

void CitOpen(simCitizenIdentity* identity)
{
    if (gmoCitizenPanel* panel = gmoCitizenPanel::Get())
        panel->ShowCitizen(identity);
}

// CitClose hides the panel without clearing the identity, so a non-null answer does not prove that
// the panel is on screen.
simCitizenIdentity* CitShown()
{
    const gmoCitizenPanel* panel = gmoCitizenPanel::Get();
    return panel != nullptr ? panel->GetCitizen() : nullptr;
}

void CitClose()
{
    if (gmoCitizenPanel* panel = gmoCitizenPanel::Get())
        panel->Hide();
}

} // namespace

gmoCitizenPanel::gmoCitizenPanel()
{
    s_Instance = this;
}

gmoCitizenPanel::~gmoCitizenPanel()
{
    // The latest panel built owns the pointer and the hooks. If B was built after A, destroying A
    // finds s_Instance equal to B and leaves B's hooks in place.
    if (s_Instance == this)
    {
        simSelectionHooks& hooks = simGetSelectionHooks();
        hooks.m_OpenCitizenPanel = nullptr;
        hooks.m_CloseCitizenPanel = nullptr;
        hooks.m_GetCitizenPanelIdentity = nullptr;
        s_Instance = nullptr;
    }
}

bool gmoCitizenPanel::Init()
{
    m_Window = CitFind("WID_CITOYEN_FOND");
    m_Photo = CitFind("WID_CITOYEN_PHOTO");
    m_Culture = CitFind("WID_CITOYEN_CULTURE");
    m_Name = CitFind("WID_CITOYEN_NOM");
    m_Age = CitFind("WID_CITOYEN_AGE");
    m_HomeButton = CitFind("BUT_CITOYEN_RESIDENCE");
    m_WorkButton = CitFind("BUT_CITOYEN_TRAVAIL");
    m_LeisureButton = CitFind("BUT_CITOYEN_HOBBY");
    // The cast gives null for a missing widget and for one of another kind, so a single null test
    // in ShowCitizen covers both.
    m_Satisfaction = dynamic_cast<qoWidgetProgressBar*>(CitFind("PRO_CITOYEN_SATISFACTION"));
    m_HistoryButton = CitFind("BUT_CITOYEN_HISTORIQUE");
    if (m_Window != nullptr)
        SetRootId(m_Window->GetId());
    // The four buttons share one handler; OnButtonDown tells them apart by comparing widget
    // pointers.
    for (qoWidget* button : {m_HomeButton, m_WorkButton, m_LeisureButton, m_HistoryButton})
        if (button != nullptr)
            button->CreateCallbackTable()->m_OnButtonDown = OnPress;
    m_AddBookmark = CitFind("WID_CITOYEN_ADDTOBOOKMARK");
    m_RemoveBookmark = CitFind("WID_CITOYEN_REMOVEFROMBOOKMARK");
    simSelectionHooks& hooks = simGetSelectionHooks();
    hooks.m_OpenCitizenPanel = CitOpen;
    hooks.m_CloseCitizenPanel = CitClose;
    hooks.m_GetCitizenPanelIdentity = CitShown;
    return gmoInterfacePanel::Init();
}

void gmoCitizenPanel::Update()
{
    gmoInterfacePanel::Update();
    if (!IsShown())
        return;
    const simBookmarkCitoyenManager* bookmarks = simBookmarkCitoyenManager::Get();
    // The bookmark holds its own record of the citizen (the bookmark window saves a copy): the pedestrian, or
    // without a figure the citizen, tells.
    const bool bookmarked = bookmarks != nullptr && bookmarks->FindBookmarkOf(m_Citizen) != nullptr;
    // Without a bookmark manager the citizen counts as not bookmarked: the add widget shows and
    // the other two hide.
    if (m_AddBookmark != nullptr)
        m_AddBookmark->SetVisibleAndEnable(!bookmarked);
    if (m_RemoveBookmark != nullptr)
        m_RemoveBookmark->SetVisibleAndEnable(bookmarked);
    if (m_HistoryButton != nullptr)
        m_HistoryButton->SetVisibleAndEnable(bookmarked);
}

// Four cases give null: no identity, an identity without a citizen, no manager, and a citizen the
// manager no longer contains. Code that needs the citizen should come through here rather than
// follow the identity's pointer itself.
simCitoyen* gmoCitizenPanel::LivingCitizen() const
{
    const simCitoyenManager* citizens = simCitoyenManager::Get();
    if (m_Citizen == nullptr || m_Citizen->m_Citizen == nullptr || citizens == nullptr ||
        !citizens->Contains(m_Citizen->m_Citizen))
        return nullptr;
    return m_Citizen->m_Citizen;
}

// Portrait, name and age come from the identity and are written even for a citizen who is gone.
// Culture, button states and satisfaction need the living citizen; without one they stay as an
// earlier call left them.
void gmoCitizenPanel::ShowCitizen(simCitizenIdentity* identity)
{
    Show();
    // Must precede LivingCitizen, which reads m_Citizen and would otherwise answer for the
    // previous identity.
    m_Citizen = identity;
    simCitoyen* citizen = LivingCitizen();
    if (identity == nullptr)
        return;
    if (const simCitizenIdentityManager* identities = simCitizenIdentityManager::GetInstance();
        identities != nullptr && m_Photo != nullptr)
    {
        qkString path;
        identities->GetPortraitPath(path, identity->m_Portrait);
        // The portraits are files of the interface's folder, not graphics of the overlay's file.
        if (!path.IsEmpty())
            gmoShowPictureFile(m_Photo, path.c_str(), MaxPortraitSide);
    }
    const simCitoyenManager* citizens = simCitoyenManager::Get();
    if (citizen != nullptr && citizens != nullptr && m_Culture != nullptr)
        m_Culture->SetTexture(citizens->GetCultureIcon(citizen->GetCulture()), 0);
    // With either name empty the text stays empty, and it is still written below, so the previous
    // citizen's name does not linger.
    qkUniString name;
    if (!identity->m_FirstName.IsEmpty() && !identity->m_LastName.IsEmpty())
    {
        name = identity->m_FirstName;
        name.Append(qkToWideString(qkString(" ")));
        name.Append(identity->m_LastName);
    }
    if (m_Name != nullptr)
        m_Name->SetText(name);
    qkString age;
    age.Sprintf("%d", identity->m_Age);
    if (m_Age != nullptr)
        m_Age->SetText(qkToWideString(age));
    if (citizen == nullptr)
        return;
    if (m_WorkButton != nullptr)
        m_WorkButton->SetEnable(citizen->GetJob() != nullptr);
    // These are the three slots PlaceFor searches. The two lists must match, or an enabled button
    // could lead nowhere.
    if (m_LeisureButton != nullptr)
        m_LeisureButton->SetEnable(citizen->GetPlace(simSLOT_SHOPPING) != nullptr ||
                                   citizen->GetPlace(simSLOT_ENTERTAINMENT) != nullptr ||
                                   citizen->GetPlace(simSLOT_SOCIAL) != nullptr);
    if (m_Satisfaction != nullptr)
        m_Satisfaction->SetMinMax(citizen->GetSatisfaction(), 0.0f, 100.0f);
}

bool gmoCitizenPanel::OnButtonDown(qoWidget* widget)
{
    simCitoyen* citizen = LivingCitizen();
    if (citizen == nullptr || widget == nullptr)
        return false;
    if (widget == m_HistoryButton)
    {
        if (LowInterfaceDomain_CitizenHistory* history = LowInterfaceDomain_CitizenHistory::Get())
        {
            history->Show();
            history->SetCitizen(m_Citizen);
        }
        return false;
    }
    // A button whose place is missing changes nothing and leaves the panel open.
    entBase* place = PlaceFor(widget);
    if (place == nullptr)
        return false;
    if (uniSelectionModule* selection = uniSelectionModule::Get())
        selection->Select(place);
    gmoCenterCameraOn(place->GetPlacedPosition());
    Hide();
    if (simCitoyenSelection* followed = simCitoyenSelection::GetInstance())
        followed->Update(-1);
    // Cleared after the selection's update, so the identity hook still answers with this citizen
    // during that call.
    m_Citizen = nullptr;
    return true;
}

// The null widget is refused before the comparisons because a button that was not found is null
// too and would compare equal to it.
entBase* gmoCitizenPanel::PlaceFor(const qoWidget* widget) const
{
    const simCitoyen* citizen = LivingCitizen();
    if (citizen == nullptr || widget == nullptr)
        return nullptr;
    if (widget == m_HomeButton)
        return citizen->GetHome();
    if (widget == m_WorkButton)
        return citizen->GetJob();
    // Other widgets, such as the history button, end here. For the leisure button, a citizen with
    // shopping and social places but no entertainment is sent to the social one.
    if (widget != m_LeisureButton)
        return nullptr;
    // The second leisure place first, then the third, then the first.
    for (int32_t slot : {simSLOT_ENTERTAINMENT, simSLOT_SOCIAL, simSLOT_SHOPPING})
        if (entBase* place = citizen->GetPlace(slot))
            return place;
    return nullptr;
}

// Compares addresses and reads nothing from the citizen. The panel is not hidden; later presses
// find no living citizen and do nothing.
void gmoCitizenPanel::OnCitizenDeleted(const simCitoyen* citizen)
{
    if (m_Citizen != nullptr && citizen != nullptr && m_Citizen->m_Citizen == citizen)
        m_Citizen = nullptr;
}

bool gmoCitizenPanel::OnPress(qoWidget* widget, int32_t, const qoMouseState*)
{
    return s_Instance != nullptr && s_Instance->OnButtonDown(widget);
}
