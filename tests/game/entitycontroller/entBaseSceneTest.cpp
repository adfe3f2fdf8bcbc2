// Tests of an entity's customized graphic, puppet scene, moving parts, animation record, service impacts and
// information subject.
#include "CustomizeCategory.h"
#include "CustomizeGraphicsSuperClass.h"
#include "CustomizeInstance.h"
#include "CustomizeRepro.h"
#include "entAnimationLink.h"
#include "entAnimationManager.h"
#include "entConstructionManager.h"
#include "entMovingPartManager.h"
#include "entMovingPartRecord.h"
#include "entTestSupport.h"
#include "proAnimation.h"
#include "proPrototype.h"
#include "proScene.h"
#include "proSceneInstance.h"
#include "proScenePrototype.h"
#include "secGraphicVH.h"
#include "sgGraphEngine.h"
#include "sgMesh.h"
#include "simTransmitter.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// Every model is one mesh named after its file.
bool BuildModel(const qkString& file, sgNode* parent, sgGraphEngine*, int32_t, secGraphicVH::NodeFilter)
{
    sgMesh* mesh = qkNEW(sgNode::s_MemCategory, sgMesh);
    mesh->SetName(file);
    mesh->SetBoundingSphere(0.0f, 0.0f, 200.0f, 100.0f);
    mesh->SetHasSubRecord(true);
    mesh->SetFather(parent);
    return true;
}

// The information display as the test's table entries give it: its subject and how often it was shown.
struct Display
{
    static inline entBase* s_Subject = nullptr;
    static inline int s_Shown = 0;
};

class entBaseScene : public entWorldTest
{
protected:
    void SetUp() override
    {
        entWorldTest::SetUp();
        secGraphicVH::SetGraphEngine(&m_Engine);
        secGraphicVH::SetHierarchyBuilder(&BuildModel);
        CustomizeGraphicsSuperClass::Publish(&m_Graphics);
        // One catalogue list holding the rock: every element of a template draws it, so that the number of parts
        // tells which template was used.
        CustomizeCategory* category = m_Graphics.AddCategory(qkString("props"));
        const int32_t list = category->AddList(qkString("stones"));
        category->AddItem(list, qkString("rock"));
    }
    void TearDown() override
    {
        m_Manager.Reset();
        m_Graphics.ClearInstances();
        CustomizeGraphicsSuperClass::Publish(nullptr);
        secGraphicVH::SetHierarchyBuilder(nullptr);
        secGraphicVH::SetGraphEngine(nullptr);
        entWorldTest::TearDown();
    }

    // A template of that many elements, each drawing from the catalogue's one list every time.
    void AddTemplate(const char* name, uint32_t elements)
    {
        CustomizeRepro* repro = qkNEW(qkMEM_CAT_DEFAULT, CustomizeRepro);
        for (uint32_t i = 0; i < elements; ++i)
            repro->SetElement(i, qkString(("dum_prop_0" + std::to_string(i)).c_str()), 0, 0, 0, 100);
        m_Graphics.AddGraphic(qkString(name), repro);
    }

    sgGraphEngine m_Engine;
    CustomizeGraphicsSuperClass m_Graphics;
};

struct ChoiceRow
{
    const char* m_Case;
    uint32_t m_Variant;
    bool m_Plain;    // a template named after the prototype
    bool m_Variant1; // a template "villa_var1"
    int32_t m_Parts; // -1: no customized graphic
};

} // namespace

// The variant's template comes first, the prototype's own after it; with neither the entity has no customized
// graphic, and each choice releases the one before, so that the customizable graphics list one instance at most.
TEST_F(entBaseScene, TheCustomGraphicIsTheVariantsTemplateElseThePrototypes)
{
    const ChoiceRow rows[] = {
        {"variant 0 takes the plain name", 0, true, true, 1},
        {"variant 1 takes its own", 1, true, true, 2},
        {"variant 2 falls back to the plain name", 2, true, true, 1},
        {"variant 0 never takes a variant's", 0, false, true, -1},
        {"no template at all", 1, false, false, -1},
    };
    for (const ChoiceRow& row : rows)
    {
        SCOPED_TRACE(row.m_Case);
        m_Graphics.RemoveGraphic(qkString("villa"));
        m_Graphics.RemoveGraphic(qkString("villa_var1"));
        if (row.m_Plain)
            AddTemplate("villa", 1);
        if (row.m_Variant1)
            AddTemplate("villa_var1", 2);
        entBase* villa = Make(entCLASS_BUILDING, "villa");
        villa->SetVariant(row.m_Variant);
        villa->ChooseCustomGraphic();
        villa->ChooseCustomGraphic();
        if (row.m_Parts < 0)
        {
            EXPECT_EQ(villa->GetCustomizedGraphic(), nullptr);
            EXPECT_EQ(m_Graphics.GetInstanceCount(), 0u);
        }
        else
        {
            ASSERT_NE(villa->GetCustomizedGraphic(), nullptr);
            EXPECT_EQ(villa->GetCustomizedGraphic()->GetPartCount(), uint32_t(row.m_Parts));
            EXPECT_EQ(m_Graphics.GetInstanceCount(), 1u);
            EXPECT_TRUE(m_Graphics.HasInstance(villa->GetCustomizedGraphic()));
        }
        // The entity that goes takes its customized graphic out of the list.
        m_Manager.Reset();
        EXPECT_EQ(m_Graphics.GetInstanceCount(), 0u);
    }
}

// The customizable graphics' clearing (a reset of the prototypes, which comes before the entities') deletes the
// instances they list; an entity deleted afterwards does not free its instance a second time, and an entity that
// is unregistered gives its own back.
TEST_F(entBaseScene, AnInstanceClearedByTheCustomizableGraphicsIsNotFreedTwice)
{
    AddTemplate("villa", 1);
    entBase* first = Make(entCLASS_BUILDING, "villa");
    entBase* second = Make(entCLASS_BUILDING, "villa");
    first->ApplyCustomGraphic();
    second->ApplyCustomGraphic();
    ASSERT_EQ(m_Graphics.GetInstanceCount(), 2u);
    second->Unregister();
    EXPECT_EQ(second->GetCustomizedGraphic(), nullptr);
    EXPECT_EQ(m_Graphics.GetInstanceCount(), 1u);
    m_Graphics.ClearInstances();
    m_Manager.Reset();
    EXPECT_EQ(m_Graphics.GetInstanceCount(), 0u);
}

// A customized graphic travels in the entity's record; the link pass attaches it again and registers it once.
TEST_F(entBaseScene, ALoadedCustomGraphicIsRegisteredByTheLinkPass)
{
    AddTemplate("villa", 1);
    Make(entCLASS_BUILDING, "villa")->ApplyCustomGraphic();
    Make(entCLASS_BUILDING, "school");
    const std::vector<uint8_t> bytes = SaveBlock();
    m_Manager.Reset();
    EXPECT_EQ(m_Graphics.GetInstanceCount(), 0u);
    ASSERT_TRUE(LoadBlock(bytes));
    ASSERT_EQ(m_Manager.GetCount(), 2u);
    const entBase* villa = m_Manager.GetEntity(0);
    ASSERT_NE(villa->GetCustomizedGraphic(), nullptr);
    EXPECT_EQ(villa->GetCustomizedGraphic()->GetPartCount(), 1u);
    EXPECT_EQ(m_Manager.GetEntity(1)->GetCustomizedGraphic(), nullptr);
    EXPECT_EQ(m_Graphics.GetInstanceCount(), 1u);
    EXPECT_TRUE(m_Graphics.HasInstance(villa->GetCustomizedGraphic()));
    m_Manager.Link();
    EXPECT_EQ(m_Graphics.GetInstanceCount(), 1u) << "a second link pass registers nothing more";
}

// The animation record is made with the prototype that carries animation data and registered with the animation
// manager; the customized graphic puts it in mode 4; the entity that goes takes it out.
TEST_F(entBaseScene, TheAnimationRecordFollowsItsEntity)
{
    entAnimationManager animations;
    Prototype("temple")->m_AnimationSet = qkNEW(qkMEM_CAT_DEFAULT, proAnimation);
    entBase* temple = Make(entCLASS_BUILDING, "temple");
    entBase* villa = Make(entCLASS_BUILDING, "villa");
    EXPECT_EQ(villa->GetAnimationRecord(), nullptr);
    entAnimationLink* record = temple->GetAnimationRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetOwner(), temple);
    EXPECT_EQ(record->GetGraphic(), temple->GetGraphic());
    EXPECT_EQ(record->GetPrototype(), Prototype("temple"));
    ASSERT_EQ(animations.GetLinks().size(), 1u);
    EXPECT_EQ(animations.GetLinks()[0], record);
    temple->SetPrototype(Prototype("temple"), true);
    EXPECT_EQ(temple->GetAnimationRecord(), record) << "made once";
    temple->ApplyCustomGraphic();
    EXPECT_EQ(record->m_State, entAnimationLink::MODE_CUSTOMIZED);
    m_Manager.QueueDestruction(temple);
    m_Manager.ProcessDestructions();
    EXPECT_TRUE(animations.GetLinks().empty());
}

// The moving parts: a record for an entity in the world whose prototype has them, started and entered in the
// moving-part manager when the entity stands (its site finished, or linked after a load without a site), reset
// when a ruin reopens, and out of the manager when the entity goes.
TEST_F(entBaseScene, MovingPartsStartWhenTheEntityStandsAndLeaveWithIt)
{
    entMovingPartManager parts;
    entConstructionManager sites;
    Prototype("school")->m_HasMovingPart = true;
    Prototype("school")->m_MeshState[0] = qkString("school.sg");
    Prototype("villa")->m_MeshState[0] = qkString("villa.sg");
    entBase* preview = m_Classes.FindByClassID(entCLASS_BUILDING)->CreateInstance();
    preview->SetInWorld(false);
    preview->SetPrototype(Prototype("school"), false);
    preview->CreateGraphic(0);
    EXPECT_EQ(preview->GetMovingPartRecord(), nullptr) << "a preview has none";
    qkDELETE(preview);

    // An adopted graphic object gets the record as a loaded one does.
    entBase* adopted = m_Classes.FindByClassID(entCLASS_BUILDING)->CreateInstance();
    adopted->SetPrototype(Prototype("school"), false);
    adopted->AttachGraphic(qkNEW(sgNode::s_MemCategory, secGraphicVH));
    EXPECT_NE(adopted->GetMovingPartRecord(), nullptr);
    qkDELETE(adopted);

    EXPECT_EQ(Make(entCLASS_BUILDING, "villa")->GetMovingPartRecord(), nullptr);
    entBase* school = Make(entCLASS_BUILDING, "school");
    entMovingPartRecord* record = school->GetMovingPartRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->IsStopped());
    EXPECT_TRUE(parts.GetRecords().empty());

    // A site keeps the parts still; its end starts them.
    ASSERT_NE(school->StartConstruction(), nullptr);
    school->PrepareSceneAndParts();
    EXPECT_TRUE(parts.GetRecords().empty());
    school->EndConstruction(true);
    EXPECT_TRUE(parts.Contains(record));
    EXPECT_FALSE(record->IsStopped());
    school->LinkSituation();
    EXPECT_EQ(parts.GetRecords().size(), 1u) << "entered once";

    school->SetHitPoints(0.0f);
    school->UpdateDamageState(true);
    school->Close();
    school->Open();
    EXPECT_TRUE(record->IsStopped()) << "a ruin's parts stand still";

    m_Manager.RemoveEntity(school, true);
    EXPECT_TRUE(parts.GetRecords().empty());
    qkDELETE(school);
}

// The puppet scene: made by the scene registry in its military or civil list as the scene prototype says, made
// again in place of the old one, and handed back when the entity goes, also after the registry was cleared.
TEST_F(entBaseScene, ThePuppetSceneComesFromTheRegistryAndGoesBack)
{
    proScene scenes;
    proScenePrototype* military = qkNEW(qkMEM_CAT_DEFAULT, proScenePrototype);
    military->SetMilitary(true);
    Prototype("temple")->m_ScenePrototype = military;
    Prototype("school")->m_ScenePrototype = qkNEW(qkMEM_CAT_DEFAULT, proScenePrototype);
    entBase* temple = Make(entCLASS_BUILDING, "temple");
    entBase* school = Make(entCLASS_BUILDING, "school");
    entBase* villa = Make(entCLASS_BUILDING, "villa");
    for (entBase* entity : {temple, school, villa})
        entity->PrepareSceneAndParts();
    temple->PrepareSceneAndParts();
    EXPECT_EQ(villa->GetSceneInstance(), nullptr);
    ASSERT_EQ(scenes.GetMilitary().size(), 1u) << "the old scene is handed back first";
    EXPECT_EQ(scenes.GetMilitary()[0], temple->GetSceneInstance());
    EXPECT_EQ(temple->GetSceneInstance()->m_Entity, temple);
    ASSERT_EQ(scenes.GetCivil().size(), 1u);
    EXPECT_EQ(scenes.GetCivil()[0], school->GetSceneInstance());

    school->HideGraphics();
    EXPECT_EQ(school->GetSceneInstance()->m_Visible, 0);
    school->ShowGraphics();
    EXPECT_EQ(school->GetSceneInstance()->m_Visible, 1);

    m_Manager.QueueDestruction(school);
    m_Manager.ProcessDestructions();
    EXPECT_TRUE(scenes.GetCivil().empty());
    // The puppets' reset clears the registry before the entities go.
    scenes.Clear();
    m_Manager.Reset();
    EXPECT_TRUE(scenes.GetMilitary().empty());
}

// The service impacts the prototype's emitter gives, in kind order and within the kinds asked for, as labels,
// values and whole numbers; nothing without an emitter or a prototype.
TEST_F(entBaseScene, TheImpactValuesAreThePrototypesWithinTheKindsAsked)
{
    simTransmitter* emitter = qkNEW(qkMEM_CAT_DEFAULT, simTransmitter);
    emitter->SetValue(simTransmitter::GroupImpact, 3, -3.5f);
    emitter->SetValue(simTransmitter::GroupImpact, 0, 12.75f);
    emitter->SetValue(simTransmitter::GroupImpact, 16, 3.0e9f);
    Prototype("school")->m_Transmitter = emitter;
    entBase* school = Make(entCLASS_BUILDING, "school");

    struct Row
    {
        int32_t m_First, m_Last;
        std::vector<std::string> m_Labels;
        std::vector<int32_t> m_Whole;
    };
    const Row rows[] = {
        {0, 16, {"Land", "Education", "FireProtect"}, {12, -3, INT32_MAX}},
        {1, 15, {"Education"}, {-3}},
        {-5, 2, {"Land"}, {12}},
        {4, 40, {"FireProtect"}, {INT32_MAX}},
        {5, 4, {}, {}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.m_First) + " to " + std::to_string(row.m_Last));
        qkVString labels;
        qkVector<float> values;
        qkVector<int32_t> whole;
        whole.push_back(7);
        EXPECT_EQ(school->GetImpactValues(row.m_First, labels, values, whole, row.m_Last), row.m_Labels.size());
        ASSERT_EQ(labels.size(), row.m_Labels.size());
        ASSERT_EQ(values.size(), row.m_Labels.size());
        ASSERT_EQ(whole.size(), row.m_Whole.size() + 1) << "appended to what the list held";
        for (size_t i = 0; i < labels.size(); ++i)
        {
            EXPECT_STREQ(labels[i].c_str(), row.m_Labels[i].c_str());
            EXPECT_EQ(whole[i + 1], row.m_Whole[i]);
        }
    }
    qkVString labels;
    qkVector<float> values;
    qkVector<int32_t> whole;
    EXPECT_EQ(Make(entCLASS_BUILDING, "villa")->GetImpactValues(0, labels, values, whole, 16), 0u);
    entBase bare;
    EXPECT_EQ(bare.GetImpactValues(0, labels, values, whole, 16), 0u);
    EXPECT_TRUE(labels.empty() && values.empty() && whole.empty());
}

// The information display's subject, as the display answers through the entities' table: ShowInfo makes the
// entity the subject; RefreshInfoIfShown shows it again only when it is the subject already; an entity deleted
// without being unregistered is forgotten by the display.
TEST_F(entBaseScene, TheInformationIsShownAgainOnlyForItsSubject)
{
    Display::s_Subject = nullptr;
    Display::s_Shown = 0;
    entInterfaceHooks& ui = entGetInterfaceHooks();
    ui.m_ShowInfo = [](entBase* entity) {
        Display::s_Subject = entity;
        ++Display::s_Shown;
    };
    ui.m_GetInfoSubject = []() -> const entBase* { return Display::s_Subject; };
    ui.m_ForgetEntity = [](entBase* entity) {
        if (Display::s_Subject == entity)
            Display::s_Subject = nullptr;
    };
    entBase* villa = Make(entCLASS_BUILDING, "villa");
    entBase* school = Make(entCLASS_BUILDING, "school");
    school->RefreshInfoIfShown();
    EXPECT_EQ(Display::s_Subject, nullptr);
    EXPECT_EQ(Display::s_Shown, 0);
    villa->ShowInfo();
    EXPECT_EQ(Display::s_Subject, villa);
    EXPECT_EQ(Display::s_Shown, 1);
    school->RefreshInfoIfShown();
    EXPECT_EQ(Display::s_Subject, villa);
    EXPECT_EQ(Display::s_Shown, 1);
    villa->RefreshInfoIfShown();
    EXPECT_EQ(Display::s_Subject, villa);
    EXPECT_EQ(Display::s_Shown, 2);
    // However the subject goes, the display is told to let go of it.
    m_Manager.DeleteAll();
    m_Manager.ClearAllManager();
    EXPECT_EQ(Display::s_Subject, nullptr);
    // Without a display, nothing is shown.
    ui.m_ShowInfo = nullptr;
    ui.m_GetInfoSubject = nullptr;
    ui.m_ForgetEntity = nullptr;
    villa = Make(entCLASS_BUILDING, "villa");
    villa->ShowInfo();
    villa->RefreshInfoIfShown();
    EXPECT_EQ(Display::s_Shown, 2);
}

// RefreshGraphic places the graphic object; without one it does nothing.
TEST_F(entBaseScene, RefreshGraphicMovesTheGraphicObjectOnly)
{
    entBase* villa = Make(entCLASS_BUILDING, "villa");
    villa->RefreshGraphic(P3f(300.0f, 400.0f, -25.0f));
    EXPECT_FLOAT_EQ(villa->GetPosition().x, 300.0f);
    EXPECT_FLOAT_EQ(villa->GetPosition().y, 400.0f);
    EXPECT_FLOAT_EQ(villa->GetPosition().z, -25.0f);
    entBase bare;
    bare.RefreshGraphic(P3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(bare.GetGraphic(), nullptr);
}
