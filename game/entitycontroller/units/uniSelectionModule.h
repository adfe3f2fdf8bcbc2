// uniSelectionModule: the selected object of the city: picking, clicks, demolition and the selection band.
#pragma once

#include "P2f.h"
#include "P3f.h"
#include "qkVector.h"
#include "uniPointerTarget.h"
#include "wdModuleBase.h"

#include <cstdint>

class entBase;
class sgNode;
class uniDemolition;
class uniSelectionSquare;

// One module of the unit controller. It holds the selection (one entity, or the road manager's current
// segment, or the carpet manager's selected carpet), turns a click into a selection or, with the demolition
// tool, a demolition, tells the panels, the roads and the overlays when the selection changes, has the band
// drawn around the selected object and shows the destruction cost under the cursor while demolishing. It
// also polls the developer keys of the debug menu. One instance, published while it lives.
class uniSelectionModule : public wdModuleBase
{
public:
    explicit uniSelectionModule(wdControllerBase* controller);
    ~uniSelectionModule() override;

    // The module, or null.
    static uniSelectionModule* Get();
    // The selected entity of the city (none without a module).
    static entBase* GetSelectedEntity();

    bool Ignite(const char* name) override;
    void Reset() override;
    void Process() override;
    void Render() override;
    // The version word 0 and nothing else; reading clears the selection.
    bool Serialize(qkStreamIO& stream) override;
    const char* GetName() override { return "uniSelectionModule"; }
    // Selects none and drops the preview; false.
    virtual bool Clear(int32_t ignored);

    void SetSelected(entBase* entity);
    void Select(entBase* entity) { SetSelected(entity); }
    // Another entity than the selected one is returned untouched; otherwise the selection is cleared (none).
    entBase* Unselect(entBase* entity, bool closePanels);
    void ResetSelection() { Unselect(nullptr, true); }
    void ReselectRoadAt(float x, float y);
    entBase* PickEntity(int32_t x, int32_t y, bool clearFirst, bool unselectFully);
    bool ClassifyPointer(int32_t x, int32_t y, uniPointerTarget& target);
    void OnUnitSelection(int32_t x, int32_t y);
    void OnMouseMoveDestruction(int32_t x, int32_t y);
    // The placement preview goes to the entity manager's deferred removal.
    void DropPreview();

    const uniPointerTarget& GetPointerTarget() const { return m_PointerTarget; }
    uniSelectionSquare* GetSelectionSquare() const { return m_Square; }
    uniDemolition* GetDemolition() const { return m_Demolition; }
    bool IsRoadReselectionPending() const { return m_RoadReselection; }
    // The destruction cost label's text and position while demolishing; false when none is shown.
    bool GetCostLabel(float& cost, P3f& position) const;

    // The input callbacks of "UnitSelection", "UnitSelectionCtrl" and "OnMouseMoveDestruction".
    static void OnUnitSelectionAction(int32_t x, int32_t y);
    static void OnMouseMoveDestructionAction(int32_t x, int32_t y);

private:
    void QuietClear();
    void PollDeveloperKeys();

    uniSelectionSquare* m_Square = nullptr;
    uniDemolition* m_Demolition = nullptr;
    bool m_RoadReselection = false;
    P2f m_RoadReselectionPoint;
    qkVector<sgNode*> m_PickList;
    uniPointerTarget m_PointerTarget;
    int32_t m_SavedSpeed = 1;
};
