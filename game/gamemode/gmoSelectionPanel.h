// gmoSelectionPanel: the contract of the selection panels and the opening steps the building panels share.
#pragma once

#include <cstdint>

class entBase;
class qkUniString;
class qoWidget;
struct qoMouseState;

// A selection panel shows the selected thing. The selection manager makes each one, runs Init, opens it with
// Show and closes it with Hide; Refresh fills it again from what it shows. A building panel shows an entity
// (Show with null hides it and forgets the entity); the road and carpet panels read the selected segment or
// carpet from their managers when they open, whatever Show is given. Widgets the definitions lack are null and
// skipped.
class gmoSelectionPanel
{
public:
    gmoSelectionPanel() = default;
    virtual ~gmoSelectionPanel() = default;
    gmoSelectionPanel(const gmoSelectionPanel&) = delete;
    gmoSelectionPanel& operator=(const gmoSelectionPanel&) = delete;

    // Finds the panel's widgets by name and binds their handlers; the panel is hidden afterwards.
    virtual bool Init() = 0;
    virtual void Show(entBase* entity) = 0;
    // A building panel hides through Show with null; the road and carpet panels hide their root box.
    virtual void Hide() { Show(nullptr); }
    // Fills every widget from what the panel shows.
    virtual void Refresh() {}
    // Forgets the entity and the widgets before the panel is deleted.
    virtual void Release();

    entBase* GetEntity() const { return m_Entity; }
    // The shown entity leaves the world: the panel forgets it and keeps its widgets.
    void ForgetEntity() { m_Entity = nullptr; }
    qoWidget* GetRoot() const { return m_Root; }
    // The root box is shown.
    bool IsOpen() const;

    // The destruction buttons' click: the selection's demolition, reported as handled.
    static bool OnDestructionClick(qoWidget* widget, int32_t button, const qoMouseState* state);
    // Shows or hides a widget that may be null.
    static void SetShown(qoWidget* widget, bool on);
    // The hint window is shown exactly while its open/close button is pushed.
    static bool OnHintClick(qoWidget* widget, int32_t button, const qoMouseState* state);
    // A worker case's click: its citizen (the user value) becomes the followed citizen and the camera goes at
    // once to the citizen's view; a case without a citizen is not handled.
    static bool OnWorkerCaseClick(qoWidget* widget, int32_t button, const qoMouseState* state);
    // The energy of a prototype for that many occupants (workers, inhabitants or guests): electricity used
    // and waste made, truncated, as "%d" in the two texts; a building without prototype leaves them.
    void FillEnergy(qoWidget* electricity, qoWidget* waste, int32_t occupants) const;
    // The destruction button hidden for the town hall and a building that cannot be demolished.
    void HideDestructionWhenProtected(bool townHallToo);

protected:
    // The common widgets of a building panel; a panel without destruction button or hint passes null names.
    void FindCommon(const char* owner, const char* root, const char* destruction, const char* hintButton,
                    const char* hintWindow);
    // The opening steps every building panel shares: the destruction text emptied, the entity kept, the root
    // shown and the panel refreshed (null: hidden, the hint reset), the building colouring's byte 1 cleared and
    // the entity highlighted (its service area for the services panel), the destruction cost in the button's
    // hint, the hint window as its button says.
    void ShowBuilding(entBase* entity, bool serviceArea);
    // The hint button in state 1 and the hint window hidden.
    void ResetHint();
    // The hint window shown exactly while the hint button is pushed.
    void ApplyHint();
    // The title list found by name (a panel without one leaves it null).
    void FindTitle(const char* title);
    // The title list emptied and one line added: the prototype's display name for the variant, with
    // addressed "%s No Address !" when the entity has no address; a building without prototype leaves the
    // title untouched.
    void FillTitle(uint32_t variant, bool addressed = false);
    // The name as a title of an entity that may have no address: "%s No Address !" without one.
    static void AddressTitle(const entBase& entity, qkUniString& name);
    // A title list emptied and given the text as its line; a list that holds that one line already is left
    // as it is, so that the periodic refresh makes no new line widgets for the same title.
    static void SetTitleText(qoWidget* list, const qkUniString& text);

    const char* m_Owner = "gmoSelectionPanel";
    entBase* m_Entity = nullptr;
    qoWidget* m_Root = nullptr;
    qoWidget* m_Destruction = nullptr;
    qoWidget* m_HintButton = nullptr;
    qoWidget* m_HintWindow = nullptr;
    qoWidget* m_TitleList = nullptr;
};
