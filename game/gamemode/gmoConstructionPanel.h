// gmoConstructionPanel: the in-game building menu, a column of roots opening cascades of categories and
// buildings read from tree_root.ini, with their availability and what their presses do.
#pragma once

#include "P2f.h"
#include "P3f.h"
#include "gmoInterfacePanel.h"
#include "qkString.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class gmoHintConstructionPanel;
class gmoLeaf;
class proPrototype;
class qkINI;
class qkIniEditable;
class qoWidget;

// The sniffer's link from the placement point to the culture house: four corners in screen pixels (drawing
// order), their texture coordinates, the depth, the dominant culture (-1: the neutral link, no colour) and the
// colour of all four corners.
struct gmoSnifferLink
{
    P2f m_Corners[4];
    P2f m_Coordinates[4];
    float m_Depth = 0.0f;
    int32_t m_Culture = -1;
    uint32_t m_Colour = 0xFFFFFFFFu;
};

// What the panel asks of the rest of the game. The constructor binds each entry to the real system (the
// script module's forbidden list, the prototypes' technology test, the local player's money, placement, the
// road manager, the overlay's cursor, the media reports, the sniffer's script function); a test may replace
// any entry.
struct gmoConstructionServices
{
    std::function<bool(const qkString& name)> m_IsForbidden;
    std::function<bool(const proPrototype& prototype)> m_CheckTechnology;
    std::function<bool(float cost)> m_CanAfford;
    std::function<void(const qkString& name)> m_ReportUnlock;
    std::function<proPrototype*(const qkString& name)> m_FindPrototype;
    // Placement: start a mode (with the free flag), set the prototype, end it (three flags; its answer),
    // the prototype shown as the placement preview (null: none), unselect the selection.
    std::function<void(int32_t mode, bool free)> m_StartPosing;
    std::function<void(proPrototype* prototype)> m_SetPrototype;
    std::function<bool(bool a, bool b, bool c)> m_EndPlacement;
    std::function<proPrototype*()> m_GetPreviewPrototype;
    std::function<void()> m_Unselect;
    std::function<void(int32_t type)> m_SetRoadType;
    std::function<void(int32_t cursor)> m_SetCursor;
    // The district overlay toggled (open, flag, refresh); whether it is open; the district count and owned.
    std::function<void(int32_t open, int32_t flag, int32_t refresh)> m_SwitchDistrictOverlay;
    std::function<bool()> m_IsDistrictOverlayOpen;
    std::function<uint32_t()> m_GetDistrictCount;
    std::function<uint32_t()> m_GetOwnedDistrictCount;
    // The sniffer's script function bound (the first show in a world); called for a culture, false when there
    // is none.
    std::function<void()> m_BindSniffer;
    std::function<bool(int32_t culture, float& value)> m_CallSniffer;
    std::function<float(int32_t culture)> m_GetPowerPurchase;
    // The placement preview made the formulas' subject; without one the point becomes the formulas' position
    // with no entity, and the answer is false.
    std::function<bool(const P3f& point)> m_SetSnifferSubject;
    // The placement's mode (-1 idle), frames left after a row of houses, current point; false without one.
    std::function<bool(int32_t& mode, int32_t& frames, P3f& point)> m_GetPlacementState;
    // A world point in screen pixels; false when it lies behind the camera or there is no view.
    std::function<bool(const P3f& world, float& x, float& y)> m_ProjectToScreen;
    std::function<uint32_t(int32_t culture)> m_GetCultureColour;
    // The two link textures loaded (their references kept until the panel goes), and one link drawn.
    std::function<void()> m_LoadLinkTextures;
    std::function<void(const gmoSnifferLink& link)> m_DrawLink;
    // Whether the game command stream is recording (the cheats are refused then).
    std::function<bool()> m_IsRecording;
    // What a press does first: the default input bindings back, the panel manager's open windows closed, the
    // click sound played.
    std::function<void()> m_RestoreDefaultBindings;
    std::function<void()> m_CloseDomainWindows;
    std::function<void(const char* sound)> m_PlaySound;
    // The placement's pending click forgotten.
    std::function<void()> m_ClearPendingClick;
    // The demolition's input actions: the two target actions declared (Init), the hover action declared with
    // the selection's demolition hover (the first show), and bound to the mouse move while demolishing.
    std::function<void()> m_DeclareDestructionActions;
    std::function<void()> m_DeclareDestructionHover;
    std::function<void()> m_BindDestructionHover;
    // A forced placement: the placement preview removed, the construction show/hide button hidden.
    std::function<void()> m_RemovePreview;
    std::function<void(bool on)> m_ShowConstructionToggle;
    // The road colouring of a station's kind (0 taxi, 1 bus, 2 metro); for another building, the influence
    // displays of the service kinds it emits.
    std::function<void(int32_t mode)> m_SetRoadColorMode;
    std::function<void(proPrototype* prototype)> m_ShowInfluences;
};

// One instance, reached through Get: widget handlers are plain functions that only receive the widget.
class gmoConstructionPanel : public gmoInterfacePanel
{
public:
    static constexpr uint32_t MaxDepth = 3;
    static constexpr uint32_t MaxChildren = 256;
    static constexpr uint32_t ServiceCount = 11;
    // The script module's forbidden list, set by the script module while it lives (it lies above the game
    // modes); unset, nothing is forbidden.
    static std::function<bool(const qkString& name)> s_IsPrototypeForbidden;

    gmoConstructionPanel();
    ~gmoConstructionPanel() override;
    static gmoConstructionPanel* Get() { return s_Instance; }

    bool Init() override;
    // ConstructionPanel.ini and tree_root.ini (through the virtual file table), the tree, the column as root.
    bool InitRoot() override { return Load(); }
    bool Load();
    // The tree from an INI, with the template INI the definitions go into (may be null).
    void LoadTree(qkINI& tree, qkIniEditable* templates);
    void Show() override;
    void HideSubPanels() override;

    gmoLeaf* RegisterPrototype(const qkString& category, proPrototype* prototype);
    qoWidget* AddBonusButton(proPrototype& prototype);
    void ResolvePrototypeEntries();
    void ApplyOrderPanel();
    void PostIgnit();
    void OnPanelUpdate();

    // Availability and actions.
    bool UpdateAvailability();
    void SetForcedPrototype(proPrototype* prototype);
    proPrototype* GetForcedPrototype() const { return m_ForcedPrototype; }
    void SelectPrototypeForPlacement(proPrototype* prototype);
    void LockAvailability(bool on) { m_AvailabilityLocked = on; }
    void ShowSniffer();
    void HideSniffer();
    void CloseFrontier();
    void ReleasePlacementButtons();
    // The category of a service, in the order environment, procurement, health, education, safety, fire
    // protection, calming effect, entertainment, ports, plaza and parc; null when the tree has none.
    const gmoLeaf* GetServiceCategory(uint32_t service) const
    {
        return service < ServiceCount ? m_ServiceNodes[service] : nullptr;
    }
    bool IsPortPrototype(const proPrototype* prototype) const { return IsServiceChild(8, prototype); }
    bool IsPlazaPrototype(const proPrototype* prototype) const { return IsServiceChild(9, prototype); }
    bool IsParcPrototype(const proPrototype* prototype) const { return IsServiceChild(10, prototype); }
    // False when refused (the command stream is recording) or already on.
    bool EnableFreeTechnology();
    bool SetFreePrice(bool on);
    void EndDestructionMode();
    // A press of a tree button: the node, the mouse button (0 left, 1 right).
    void PressNode(gmoLeaf* node, int32_t button);
    void ResizeColumn();

    // The sniffer: six values at the preview (all 0 without one) and the level of a value (0 to 5); the
    // dominant culture (-1: none, the neutral link).
    void ComputeSnifferValues(float (&values)[6]);
    // The same at a map point: the preview is the subject when there is one, else all six are 0.
    void ComputeSnifferValues(float (&values)[6], const P3f& point);
    int32_t SnifferLevel(float value) const;
    static int32_t DominantCulture(const float (&values)[6]);
    void SetCultureLevels(const float (&values)[6]);
    // The link drawn over the culture house widget: false (nothing drawn) in mode 11, while frames are left
    // after a row of houses, without a placement or off screen; otherwise the values at the placement point
    // set the levels and give the link.
    bool MakeSnifferLink(const qoWidget& house, gmoSnifferLink& link);
    // The draw entry of "CULTUREHOUSE_MAIN" and the mouse-over entry of it and the six culture widgets.
    static void DrawSnifferLink(qoWidget* widget, intptr_t user);
    static void OnSnifferHover(qoWidget* widget, bool on);
    qoWidget* GetSnifferHintBox() const { return m_SnifferHintBox; }
    qoWidget* GetCultureHouse() const { return m_CultureHouseMain; }

    const std::vector<gmoLeaf*>& GetRoots() const { return m_Roots; }
    gmoLeaf* GetDestructionNode() const { return m_DestructionNode; }
    gmoLeaf* GetFrontierNode() const { return m_FrontierNode; }
    qoWidget* GetColumn() const { return m_Column; }
    uint32_t GetRootCount() const { return m_RootCount; }
    const std::vector<qoWidget*>& GetBonusButtons() const { return m_BonusButtons; }
    bool IsDestructionMode() const { return s_DestructionMode; }
    bool IsFreePrice() const { return s_FreePrice; }
    bool IsFreeTechno() const { return s_FreeTechno; }
    bool HasDefinitionsAdded() const { return s_DefinitionsAdded; }
    float GetLayout(uint32_t index) const { return m_Layout[index]; }
    // The sections (cycles and the depth limit) skipped while the tree was built, in order.
    const std::vector<std::string>& GetSkippedSections() const { return m_Skipped; }
    gmoConstructionServices& Services() { return m_Services; }
    gmoHintConstructionPanel* GetHintPanel() const { return m_HintPanel.get(); }
    void RequestRefresh() { s_RefreshPending = true; }
    bool IsRefreshPending() const { return s_RefreshPending; }
    // The default input bindings are back: a refresh pending (money booked in bulk) runs now.
    void OnDefaultBindingsRestored();
    // Widget names as the panel makes them: upper case, spaces as "_".
    static qkString WidgetName(const char* prefix, const qkString& name);

private:
    // Writes the definitions recorded into the template file back to it when there are any and the file lies
    // on the disk, writable; the flag is cleared.
    void SaveDefinitions();
    void BuildSubtree(gmoLeaf* node, qkINI& ini, std::set<std::string>& visited);
    void AddRootNode(qkINI& ini, const qkString& name, std::set<std::string>& visited);
    qoWidget* CreatePanelWidget(const qkString& name, float x, float y, float width, float height, bool visible);
    qoWidget* CreateButtonWidget(const qkString& texture, float width, float height, qoWidget* parent, float x, float y,
                                 const qkString& name);
    void AttachButton(gmoLeaf* node, qoWidget* button);
    void KeepAboveNavigation(qoWidget* widget);
    void InstallTreeHandlers(qoWidget* button, gmoLeaf* node);
    void InstallSnifferHandlers();
    void ComputeLeafAvailability(gmoLeaf* node);
    bool TechnologyTest(const proPrototype& prototype);
    void CollapseAll();
    void HideAnimation();
    void SetRoadColorModeForPrototype(proPrototype* prototype);
    bool IsServiceChild(uint32_t service, const proPrototype* prototype) const;
    void ReadLayout(qkINI& ini);
    float Size(uint32_t depth, bool y) const;
    float Interval(uint32_t depth, bool y) const;

    static gmoConstructionPanel* s_Instance;
    static bool s_FreePrice;
    static bool s_FreeTechno;
    static bool s_RefreshPending;
    static bool s_DefinitionsAdded;
    static bool s_DestructionMode;

    qoWidget* m_CultureHouseMain = nullptr;
    std::array<qoWidget*, 6> m_CultureLevelWidgets{};
    std::vector<gmoLeaf*> m_Roots;
    gmoLeaf* m_DestructionNode = nullptr;
    gmoLeaf* m_FrontierNode = nullptr;
    qoWidget* m_Column = nullptr;
    qoWidget* m_Background[4] = {};
    bool m_PostIgnited = false;
    bool m_AvailabilityLocked = false;
    proPrototype* m_ForcedPrototype = nullptr;
    uint32_t m_RootCount = 0;
    std::vector<qoWidget*> m_BonusButtons;
    float m_SnifferThresholds[5] = {-40.0f, 0.0f, 10.0f, 30.0f, 65.0f};
    bool m_SnifferMissingTold = false;
    qoWidget* m_SnifferHintBox = nullptr;
    std::array<gmoLeaf*, ServiceCount> m_ServiceNodes{};
    std::unique_ptr<qkIniEditable> m_TemplateIni;
    qkIniEditable* m_Templates = nullptr;
    float m_Layout[14] = {};
    std::vector<std::string> m_Skipped;
    gmoConstructionServices m_Services;
    std::unique_ptr<gmoHintConstructionPanel> m_HintPanel;
};
