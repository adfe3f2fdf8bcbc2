// genModuleInfo: the info page's frame rate and counts, the selection's prototypes and values, and its two switches.
#include "genModuleInfo.h"

#include "entBase.h"
#include "entInterfaceHooks.h"
#include "genCameraModule.h"
#include "genGeneralController.h"
#include "genInfoPage.h"
#include "motActorMotion.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopLabel.h"
#include "pfDesktopPanel.h"
#include "proPrototype.h"
#include "qgEngineDx.h"
#include "qgShape3D.h"
#include "qkVector.h"
#include "qmMatrix.h"
#include "secGraphModule.h"
#include "sgActor.h"
#include "tbmTabManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Shows figures about the running scene and the selected entity on the info page, and draws that
// entity's box. Process passes the frame time to Advance, which renews the frame rate and counts
// about once a second and, while the display is enabled, follows the selection. When the selection
// changes, RebuildLists fills both lists and Refresh writes the values of the current object. The
// lists keep plain entity pointers between frames, so they are used only through GetCurrentObject,
// which first checks them against the live selection. Render counts the primitives and draws the
// box.
genModuleInfo* genModuleInfo::s_Instance = nullptr;

namespace {

// Gives null when there is no page, no child with that id, or a child of another class, so callers
// need only one test.
template <class T> T* Control(pfDesktopPanel* page, int32_t id)
{
    return page != nullptr ? dynamic_cast<T*>(page->FindChild(id)) : nullptr;
}

void SetText(pfDesktopPanel* page, int32_t id, const char* text)
{
    if (pfDesktopWindow* control = page != nullptr ? page->FindChild(id) : nullptr)
        control->SetText(text);
}

// The controls that "Show info" enables.
constexpr int32_t s_ObjectControls[] = {genINFO_DRAW_SELECTION, genINFO_WIREFRAME, genINFO_DISTANCE, genINFO_VALUES,
                                        genINFO_MOTION,         genINFO_STATE,     genINFO_PROTOTYPE};
// The names of the graphic states, each drawn with the prototype's model of the same number.
constexpr const char* s_StateNames[3] = {"Intact", "Damaged", "Destroyed"};

} // namespace

genModuleInfo::genModuleInfo(wdControllerBase* controller) : wdModuleBase(controller) {}

genModuleInfo::~genModuleInfo()
{
    // Repeated here for a module deleted without Shutdown; after a Shutdown the page is already
    // null and nothing happens.
    DetachPage();
    if (s_Instance == this)
        s_Instance = nullptr;
}

void genModuleInfo::DetachPage()
{
    // The page outlives the module (the controllers window deletes it later): it forgets the module.
    if (m_Page != nullptr)
    {
        m_Page->SetDestroyHandler(nullptr);
        // The page's handlers look the module up in the user data, so clearing it turns them into
        // no-ops.
        m_Page->SetUserData(nullptr);
    }
    m_Page = nullptr;
}

// The signature matches ModuleCreator, so this function can be given to SetModuleCreator.
wdModuleBase* genModuleInfo::Create(wdControllerBase* controller)
{
    return new genModuleInfo(controller);
}

bool genModuleInfo::Ignite(const char*)
{
    wdModuleBase::Ignite("");
    s_Instance = this;
    // The size is registered before the roll-out that uses the same page id is added.
    genRegisterInfoTemplate();
    if (tbmTabManager* tabs = tbmTabManager::Get())
        tabs->AddPage("General");
    AddRollout("General", "Info", genINFO_PAGE, genInfoPageProc, this);
    return true;
}

bool genModuleInfo::Shutdown()
{
    DetachPage();
    m_Selected.clear();
    m_Prototypes.clear();
    m_States.clear();
    m_LastSelection = nullptr;
    if (s_Instance == this)
        s_Instance = nullptr;
    return wdModuleBase::Shutdown();
}

void genModuleInfo::Process()
{
    // While the page is hidden no time is added up, so the one-second count resumes where it
    // stopped when the page is shown again.
    if (m_Page == nullptr || !m_Page->IsShown())
        return;
    const qgEngineDx* engine = qgEngineDx::Get();
    // Milliseconds become seconds here: a frame of 16 ms adds 0.016.
    Advance(engine != nullptr ? engine->GetMillisecondsPerFrame() * 0.001f : 0.0f);
}

void genModuleInfo::Advance(float seconds)
{
    // One NaN added to the sum would stay in it, and the test below would never be true again;
    // zero and negative times are dropped as well.
    if (std::isfinite(seconds) && seconds > 0.0f)
        m_Seconds += seconds;
    const qgEngineDx* engine = qgEngineDx::Get();
    // The sum starts again from 0 and drops the excess: with frames of 0.3 s the texts change
    // every fourth frame, at 1.2 s. This part also runs while the display is switched off.
    if (m_Seconds > 1.0f)
    {
        char text[64];
        std::snprintf(text, sizeof(text), "%2.1f", engine != nullptr ? double(engine->GetFramesPerSecond()) : 0.0);
        SetText(m_Page, genINFO_FRAME_RATE, text);
        SetText(m_Page, genINFO_COUNTS, GetCountsText().c_str());
        m_Seconds = 0.0f;
    }
    if (!m_Enabled)
        return;
    // Cleared first, because Refresh returns early without an object or a camera and would
    // otherwise leave old values standing.
    for (int32_t id : {int32_t(genINFO_DISTANCE), int32_t(genINFO_VALUES), int32_t(genINFO_MOTION)})
        SetText(m_Page, id, "");
    // The lists are made again only when the selection changes, so an entry the user picked stays
    // picked from frame to frame.
    if (entGetInterfaceHooks().m_GetSelectedEntity() != m_LastSelection)
        RebuildLists();
    Refresh();
}

void genModuleInfo::Render()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    // The page shows the primitives of the frame drawn so far; the frame's end clears the engine's count.
    m_DrawCount = engine->GetPrimitiveCount();
    if (!m_ShowBoxes)
        return;
    // The list is made again only while the page is shown: an object of an old selection may be gone, and is
    // not drawn.
    const entBase* object = GetCurrentObject();
    if (object == nullptr)
        return;
    // The entity's box lies in its own axes: its eight corners are placed by its world matrix and its twelve
    // edges drawn as the two rings and the four uprights.
    const float* box = object->GetBoundingBox();
    const qmMatrix world = object->GetWorldMatrix();
    P3f corner[8];
    // The three bits of the corner number choose between the two ends of the box on each axis:
    // corner 5 (binary 101) takes box[3], box[1] and box[5].
    for (int i = 0; i < 8; ++i)
        corner[i] = qmTransformPoint(
            P3f(box[(i & 1) != 0 ? 3 : 0], box[(i & 2) != 0 ? 4 : 1], box[(i & 4) != 0 ? 5 : 2]), world);
    qgShape3D& shapes = engine->GetShape3D();
    // Each ring runs 0, 1, 3, 2 and back to 0, because corners 1 and 2 differ in two coordinates
    // and a line between them would cross the face.
    for (int ring : {0, 4})
        shapes.DrawLineStrip({corner[ring], corner[ring + 1], corner[ring + 3], corner[ring + 2], corner[ring]},
                             BOX_COLOUR);
    // Corners i and i + 4 differ only in the third coordinate, so these four lines join the two
    // rings.
    for (int i = 0; i < 4; ++i)
        shapes.DrawLineStrip({corner[i], corner[i + 4]}, BOX_COLOUR);
}

std::string genModuleInfo::GetMotionName(const entBase& entity)
{
    // The actors hang anywhere in the graphic's subtree; the first one found with a motion names it.
    qkVector<const sgNode*> work;
    if (entity.GetGraphic() != nullptr)
        work.push_back(entity.GetGraphic());
    while (!work.empty())
    {
        const sgNode* node = work.back();
        work.pop_back();
        if (node->IsType(sgNode::Type_Actor))
            if (const auto& motion = static_cast<const sgActor*>(node)->GetMotion())
                return motion->GetName().c_str();
        // The sons are pushed last to first, so the first son is taken from the stack next and the
        // search goes depth first in the order of the sons. An actor without a motion does not end
        // it.
        for (uint32_t i = node->GetNbSons(); i > 0; --i)
            work.push_back(node->GetSon(i - 1));
    }
    return std::string();
}

void genModuleInfo::Enable(bool on)
{
    m_Enabled = on;
    for (int32_t id : s_ObjectControls)
        if (pfDesktopWindow* control = m_Page != nullptr ? m_Page->FindChild(id) : nullptr)
            control->Enable(on);
    // Switching off stops the box and the wireframe but leaves their check boxes as they are;
    // switching on reads them back, so the earlier choice returns.
    if (!on)
    {
        m_ShowBoxes = false;
        SetWireframe(false);
        return;
    }
    const auto* boxes = Control<pfDesktopCheckBox>(m_Page, genINFO_DRAW_SELECTION);
    const auto* wireframe = Control<pfDesktopCheckBox>(m_Page, genINFO_WIREFRAME);
    m_ShowBoxes = boxes != nullptr && boxes->IsChecked();
    SetWireframe(wireframe != nullptr && wireframe->IsChecked());
    // Starts with the first object; RebuildLists changes this to -1 when nothing can be listed.
    m_SelectionIndex = 0;
    RebuildLists();
}

void genModuleInfo::SetWireframe(bool on)
{
    // The switch belongs to the engine and not to the module, so it changes the drawing of the
    // whole scene. Without an engine nothing happens.
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->SetDebugDraw(on);
}

bool genModuleInfo::IsWireframe()
{
    const qgEngineDx* engine = qgEngineDx::Get();
    return engine != nullptr && engine->IsDebugDraw();
}

void genModuleInfo::SelectPrototype(int32_t index)
{
    // An index outside the list becomes -1, which RebuildLists turns back into 0 if there is
    // anything to list.
    m_SelectionIndex = index >= 0 && index < int32_t(m_Prototypes.size()) ? index : -1;
    RebuildLists();
}

std::string genModuleInfo::GetCountsText() const
{
    const secGraphModule* scene = secGraphModule::Get();
    char text[64];
    // With 1200 primitives and 35 of 400 objects visible the text is "1200 35/400".
    std::snprintf(text, sizeof(text), "%u %u/%u", m_DrawCount, scene != nullptr ? scene->GetVisibleCount() : 0u,
                  scene != nullptr ? scene->GetObjectCount() : 0u);
    return text;
}

// Only trees, workers, standing entities and bridges are listed, a bridge together with its linked
// entity; any other kind gives an empty list. Entities without a prototype are left out, which
// lets RebuildLists use the prototypes without a null test.
std::vector<entBase*> genModuleInfo::GetListedObjects(entBase* selected)
{
    std::vector<entBase*> objects;
    auto add = [&objects](entBase* object) {
        if (object != nullptr && object->GetPrototype() != nullptr &&
            std::find(objects.begin(), objects.end(), object) == objects.end())
            objects.push_back(object);
    };
    if (selected == nullptr)
        return objects;
    if (selected->IsKindOf(entCLASS_TREE) || selected->IsKindOf(entCLASS_WORKER) ||
        selected->IsKindOf(entCLASS_STANDING))
        add(selected);
    else if (selected->IsKindOf(entCLASS_BRIDGE))
    {
        add(selected);
        add(selected->GetLinkedEntity());
    }
    return objects;
}

// The listed pointers may belong to entities that are gone, so they are only compared here. The
// live selection must be the one the lists were made for, and the object must be that entity or
// the one linked to it; otherwise the result is null.
entBase* genModuleInfo::GetCurrentObject() const
{
    if (m_SelectionIndex < 0 || m_SelectionIndex >= int32_t(m_Selected.size()))
        return nullptr;
    entBase* selected = entGetInterfaceHooks().m_GetSelectedEntity();
    if (selected == nullptr || selected != m_LastSelection)
        return nullptr;
    entBase* object = m_Selected[size_t(m_SelectionIndex)];
    return object == selected || object == selected->GetLinkedEntity() ? object : nullptr;
}

void genModuleInfo::RebuildLists()
{
    entBase* selected = entGetInterfaceHooks().m_GetSelectedEntity();
    m_LastSelection = selected;
    m_Selected = GetListedObjects(selected);
    m_Prototypes.clear();
    // Prototype and object share the same index in the two vectors, so one selection index serves
    // both.
    for (const entBase* object : m_Selected)
        m_Prototypes.push_back(object->GetPrototype());
    // An index that still fits is kept; with two prototypes, -1 or 5 becomes 0.
    if (m_Prototypes.empty())
        m_SelectionIndex = -1;
    else if (m_SelectionIndex < 0 || m_SelectionIndex >= int32_t(m_Prototypes.size()))
        m_SelectionIndex = 0;
    if (auto* prototypes = Control<pfDesktopComboBox>(m_Page, genINFO_PROTOTYPE))
    {
        prototypes->Clear();
        for (const proPrototype* prototype : m_Prototypes)
            prototypes->AddItem(prototype->GetName().c_str());
        prototypes->SetSelection(m_SelectionIndex);
    }
    // The current object's graphic states, its current one selected; nothing to list disables the list.
    m_States.clear();
    std::vector<std::string> texts;
    // This relies on the selection and the index stored above; called earlier, it would check
    // against the old ones.
    const entBase* object = GetCurrentObject();
    if (object != nullptr)
        texts = GetStateTexts(*object, &m_States);
    if (auto* states = Control<pfDesktopComboBox>(m_Page, genINFO_STATE))
    {
        states->Clear();
        int32_t current = -1;
        for (size_t i = 0; i < texts.size(); ++i)
        {
            states->AddItem(texts[i]);
            // There are texts only when there is an object, so the pointer is not null inside this
            // loop. If no listed state matches, the list shows no selection.
            if (m_States[i] == object->GetCurrentState())
                current = int32_t(i);
        }
        states->SetSelection(current);
        states->Enable(m_Enabled && !texts.empty());
    }
    Refresh();
}

// The vector of states is optional and grows in step with the texts. States without a model are
// skipped: if only "Damaged" has none, there are two texts and the states are 0 and 2.
std::vector<std::string> genModuleInfo::GetStateTexts(const entBase& entity, std::vector<uint32_t>* states)
{
    std::vector<std::string> texts;
    const proPrototype* prototype = entity.GetPrototype();
    for (uint32_t state = 0; prototype != nullptr && state < 3; ++state)
    {
        const qkString* model = prototype->GetMeshState(int32_t(state));
        if (model == nullptr || model->IsEmpty())
            continue;
        texts.push_back(std::string(s_StateNames[state]) + " : " + model->c_str());
        if (states != nullptr)
            states->push_back(state);
    }
    return texts;
}

void genModuleInfo::SelectState(int32_t index)
{
    entBase* object = GetCurrentObject();
    if (object == nullptr || index < 0 || index >= int32_t(m_States.size()))
        return;
    // The index is a row of the list and not a state number: with states 0 and 2 listed, row 1
    // sets state 2.
    object->SetState(m_States[size_t(index)], true);
    // The list shows the state the object has now (a graphic without meshes keeps its old one).
    RebuildLists();
}

std::string genModuleInfo::GetValuesText(const entBase& entity)
{
    std::string text;
    const float* box = entity.GetBoundingBox();
    for (int i = 0; i < 6; ++i)
    {
        char value[32];
        // Two spaces follow each number, also the last: a box of -1, 0, -1, 1, 2.5, 1 gives "-1  0
        // -1  1  2.5  1  ".
        std::snprintf(value, sizeof(value), "%g  ", double(box[i]));
        text += value;
    }
    return text;
}

// The distance comes last because it alone needs the camera; without one the values and the motion
// name are still shown.
void genModuleInfo::Refresh()
{
    const entBase* object = m_Enabled ? GetCurrentObject() : nullptr;
    if (object == nullptr)
        return;
    SetText(m_Page, genINFO_VALUES, GetValuesText(*object).c_str());
    SetText(m_Page, genINFO_MOTION, GetMotionName(*object).c_str());
    const genCameraModule* camera = genGeneralController::GetGenCameraModule();
    if (camera == nullptr)
        return;
    const P3f at = object->GetPosition();
    const P3f& eye = camera->GetCurrentCameraPosition();
    const float dx = at.x - eye.x, dy = at.y - eye.y, dz = at.z - eye.z;
    char text[64];
    // The straight distance from the camera to the object's position: differences of 3, 4 and 12
    // give 13.
    std::snprintf(text, sizeof(text), "%g", double(std::sqrt(dx * dx + dy * dy + dz * dz)));
    SetText(m_Page, genINFO_DISTANCE, text);
}
