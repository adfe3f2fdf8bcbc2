// genModuleInfo: the info page of the controllers window: frame rate, the selected object and the switches.
#pragma once

#include "wdModuleBase.h"

#include <cstdint>
#include <string>
#include <vector>

class entBase;
class pfDesktopPanel;
class proPrototype;

// The module behind the info page: once a second it shows the frame rate, the frame's primitives and the
// scene's visible and object counts; while the page's "Show info" is on it lists the prototypes of the
// selection (a tree, workplace or house, or a bridge with the entity linked to it) and the current object's
// graphic states, shows its distance to the camera, its box's values and the motion its graphic plays, and keeps
// the two switches, the current object's box (drawn in red with the world) and the engine's debug display (the
// wireframe mode).
class genModuleInfo : public wdModuleBase
{
public:
    explicit genModuleInfo(wdControllerBase* controller);
    ~genModuleInfo() override;
    // The general controller's maker of the module.
    static wdModuleBase* Create(wdControllerBase* controller);
    static genModuleInfo* GetInstance() { return s_Instance; }

    // Adds the page "Info" under the controllers window's "General" page.
    bool Ignite(const char* name) override;
    bool Shutdown() override;
    // While the page is shown: the last frame's time counted and the page brought up to date.
    void Process() override;
    // With the world: the frame's primitives kept for the page, and the selected object's box outlined in red
    // while "Draw selection info" is on.
    void Render() override;
    const char* GetName() override { return "genModuleInfo"; }

    // Counts a frame's time; once more than a second gathered, the frame rate and counts are shown again.
    void Advance(float seconds);
    // The page's "Show info": enables or disables the object's controls; on, the switches take their check
    // boxes and the first prototype becomes current; off, both switches are cleared.
    void Enable(bool on);
    bool IsEnabled() const { return m_Enabled; }
    void SetShowBoxes(bool on) { m_ShowBoxes = on; }
    bool IsShowingBoxes() const { return m_ShowBoxes; }
    // The program-wide wireframe mode (the engine's debug display).
    static void SetWireframe(bool on);
    static bool IsWireframe();
    // Selects the prototype of the list and refreshes the page (an index outside the list selects none).
    void SelectPrototype(int32_t index);
    int32_t GetSelectionIndex() const { return m_SelectionIndex; }
    const std::vector<proPrototype*>& GetPrototypes() const { return m_Prototypes; }
    // Lists the selection's prototypes again and fills the page's lists and the object's values.
    void RebuildLists();
    // The objects the page lists for a selected entity, each with a prototype: a tree, a workplace or a house
    // itself; a bridge itself and the entity linked to it; nothing for any other kind.
    static std::vector<entBase*> GetListedObjects(entBase* selected);
    // The counts line: the frame's primitives, then the scene's visible and object counts ("%u %u/%u").
    std::string GetCountsText() const;
    void Refresh();
    // The object's graphic states (0 intact, 1 damaged, 2 destroyed) whose model the prototype names, each
    // listed as "<state> : <model file>"; the list's states in order.
    static std::vector<std::string> GetStateTexts(const entBase& entity, std::vector<uint32_t>* states = nullptr);
    // The state list's choice: the selected object gets the state of the entry (forced, so that its graphic
    // and labels follow), when a prototype is selected and the index is within the list; the page follows.
    void SelectState(int32_t index);
    const std::vector<uint32_t>& GetStates() const { return m_States; }
    // The values line: the object's box, minimum x, y, z then maximum x, y, z, each "%g" and two blanks.
    static std::string GetValuesText(const entBase& entity);
    // The name of the motion that the first actor of the entity's graphic plays (empty: none).
    static std::string GetMotionName(const entBase& entity);
    // The colour of the selection's box.
    static constexpr uint32_t BOX_COLOUR = 0xFFFF0000u;

    void SetPage(pfDesktopPanel* page) { m_Page = page; }
    pfDesktopPanel* GetPage() const { return m_Page; }

private:
    void DetachPage();
    // The listed object of the selection index while the selection is the one the list was made for and the
    // object is still that selection or the entity linked to it; null otherwise (it may be gone).
    entBase* GetCurrentObject() const;

    static genModuleInfo* s_Instance;
    float m_Seconds = 0.0f;
    uint32_t m_DrawCount = 0;
    bool m_Enabled = false;
    bool m_ShowBoxes = false;
    std::vector<entBase*> m_Selected;
    std::vector<proPrototype*> m_Prototypes;
    // The graphic states the state list shows, in its order.
    std::vector<uint32_t> m_States;
    int32_t m_SelectionIndex = -1;
    const entBase* m_LastSelection = nullptr;
    pfDesktopPanel* m_Page = nullptr;
};
