// Tests of the customization instances of placed buildings: their saved block, free dummies, decoration parts and
// their registry in the customizable graphics.
#include "CustomizeInstance.h"
#include "CustomizeCategory.h"
#include "CustomizeGraphicsSuperClass.h"
#include "CustomizeRepro.h"
#include "CustomizeReproElement.h"
#include "proBuildingManager.h"
#include "proPrototype.h"
#include "proTestSupport.h"
#include "qkMem.h"
#include "qkRandom.h"
#include "qkStreamBin.h"
#include "sgGraphEngine.h"
#include "sgMesh.h"
#include "sgNode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds a part without touching m_Node, so the result stands for a part that is described but not
// yet attached to any graph.
CustomizePart Part(int32_t kind, const char* dummy, int32_t category, int32_t list, const char* prototype)
{
    CustomizePart part;
    part.m_Kind = kind;
    part.m_DummyName = dummy;
    part.m_Category = category;
    part.m_List = list;
    part.m_PrototypeName = prototype;
    return part;
}

std::string InstanceBytes(qkStreamBin& stream)
{
    return std::string(reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetLength());
}

// The function returns void because ASSERT_TRUE leaves it with a plain return. A failure here
// therefore ends only this helper and not the calling test.
void ReadInstance(qkStreamBin& stream, const std::string& bytes)
{
    ASSERT_TRUE(stream.CreateCopy(bytes.data(), static_cast<uint32_t>(bytes.size())));
    // Serialize both reads and writes, and the mode of the stream decides which, so it has to be
    // set before the stream is passed on.
    stream.SetMode(qkSTREAM_MODE_READ);
}

// Little-endian pieces of a block written by hand.
std::string U32(uint32_t value)
{
    // Copies the number as it lies in memory, which is little-endian on the machines this runs on:
    // 0x80000000 becomes the bytes 00 00 00 80.
    return std::string(reinterpret_cast<const char*>(&value), 4);
}
std::string U16(uint16_t value)
{
    return std::string(reinterpret_cast<const char*>(&value), 2);
}
std::string Str(const char* text)
{
    // The length includes the terminator, which is written as well. "deco_car_red" has 12
    // characters, so its prefix is 13 and it takes 17 bytes in all.
    return U32(static_cast<uint32_t>(std::strlen(text) + 1)) + std::string(text, std::strlen(text) + 1);
}

} // namespace

TEST(CustomizeInstance, TheBlockHasItsLayoutAndReadsBack)
{
    CustomizeInstance instance;
    instance.AppendPart(Part(CustomizePart::KIND_TEMPLATE, "dum_voiture_01", 0, 1, "deco_car_red"));
    qkStreamBin written;
    written.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(instance.Serialize(written));
    // The block opens with a version tag and the number of parts. Each part has its own version
    // tag, then kind, dummy name, category, list and prototype name, and its own end tag; the last
    // 0xEDED closes the block. Adding a field changes these bytes, and with them the saved form.
    const std::string expected = U32(0x80000000u) + U16(0xBEBE) + U32(1) + U32(0x80000000u) + U16(0xBEBE) + U32(0) +
                                 Str("dum_voiture_01") + U32(0) + U32(1) + Str("deco_car_red") + U16(0xEDED) +
                                 U16(0xEDED);
    EXPECT_EQ(InstanceBytes(written), expected);

    CustomizeInstance full;
    full.AppendPart(Part(CustomizePart::KIND_TEMPLATE, "dum_voiture_01", 0, 1, "deco_car_red"));
    // The indices of -1 must come back as -1, so they are covered along with the ordinary ones.
    full.AppendPart(Part(CustomizePart::KIND_DECORATION, "dum_deco_02", -1, -1, "deco_plant_pot"));
    full.AppendPart(Part(CustomizePart::KIND_CULTURE, "dum_plant_01", 1, 0, "lowlife_plant_weed"));
    qkStreamBin first;
    first.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(full.Serialize(first));
    qkStreamBin in;
    ReadInstance(in, InstanceBytes(first));
    CustomizeInstance back;
    ASSERT_TRUE(back.Serialize(in));
    // Reading must stop exactly at the end of the block, or whatever follows it in a larger stream
    // would be read from the wrong place.
    EXPECT_EQ(in.GetRemaining(), 0u);
    ASSERT_EQ(back.GetPartCount(), 3u);
    EXPECT_EQ(back.GetPart(1).m_Kind, CustomizePart::KIND_DECORATION);
    EXPECT_STREQ(back.GetPart(2).m_PrototypeName.c_str(), "lowlife_plant_weed");
    EXPECT_EQ(back.GetPart(2).m_Category, 1);
    EXPECT_EQ(back.GetPart(1).m_List, -1);
    // The node is not part of the saved block. It is null after reading until the part is attached
    // to a graph.
    EXPECT_EQ(back.GetPart(0).m_Node, nullptr);
    qkStreamBin second;
    second.SetMode(qkSTREAM_MODE_WRITE);
    // Writing the loaded instance again compares every saved field at once, including those not
    // checked one by one above.
    ASSERT_TRUE(back.Serialize(second));
    EXPECT_EQ(InstanceBytes(second), InstanceBytes(first));
}

TEST(CustomizeInstance, APartOfAnotherVersionReadsOnlyItsEndTag)
{
    proReportCatch reports;
    // The first part carries version 1 (0x80000001) and has its end tag directly after the version
    // tag, because no fields are read for a version other than 0. The second is an ordinary part
    // and shows that reading is still in step afterwards.
    const std::string bytes = U32(0x80000000u) + U16(0xBEBE) + U32(2) + U32(0x80000001u) + U16(0xBEBE) + U16(0xEDED) +
                              U32(0x80000000u) + U16(0xBEBE) + U32(2) + Str("dum_plant_01") + U32(1) + U32(0) +
                              Str("lowlife_plant_weed") + U16(0xEDED) + U16(0xEDED);
    qkStreamBin in;
    ReadInstance(in, bytes);
    CustomizeInstance instance;
    EXPECT_TRUE(instance.Serialize(in));
    EXPECT_EQ(in.GetRemaining(), 0u);
    EXPECT_EQ(reports.CountContaining("version"), 1u);
    // The part of the other version keeps its place with default values, an empty name and
    // category -1, so the parts after it do not move to other indices.
    ASSERT_EQ(instance.GetPartCount(), 2u);
    EXPECT_STREQ(instance.GetPart(0).m_DummyName.c_str(), "");
    EXPECT_EQ(instance.GetPart(0).m_Category, -1);
    EXPECT_STREQ(instance.GetPart(1).m_DummyName.c_str(), "dum_plant_01");
}

TEST(CustomizeInstance, ACutOrOversizedBlockChangesNothing)
{
    proReportCatch reports;
    CustomizeInstance source;
    source.AppendPart(Part(CustomizePart::KIND_TEMPLATE, "dum_voiture_01", 0, 1, "deco_car_red"));
    source.AppendPart(Part(CustomizePart::KIND_TEMPLATE, "dum_plant_01", 1, 0, "deco_plant_pot"));
    qkStreamBin written;
    written.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(source.Serialize(written));
    const std::string whole = InstanceBytes(written);

    std::vector<std::string> bad;
    // The whole block is 124 bytes: 10 for the opening, 56 for each part and 2 for the end tag.
    // The cuts leave 121, 115, 110, 94 and 74 bytes, and each ends inside the second part. The
    // first part can thus be read in full every time and must still not reach the instance.
    for (size_t cut : {3u, 9u, 14u, 30u, 50u})
        bad.push_back(whole.substr(0, whole.size() > cut ? whole.size() - cut : 1));
    bad.push_back(U32(0x80000000u) + U16(0xBEBE) + U32(0x7FFFFFFF) + U16(0xEDED)); // a count that cannot fit
    std::string badTag = whole;
    // The last byte turns 0xEDED into 0x11ED. Both parts are valid up to here, so the parts read
    // must be held back until the closing tag has been checked.
    badTag[badTag.size() - 1] = 0x11; // the block's end tag damaged
    bad.push_back(badTag);
    for (size_t i = 0; i < bad.size(); ++i)
    {
        SCOPED_TRACE(i);
        CustomizeInstance kept;
        // The part held beforehand differs from those in the block, so a replaced or extended list
        // would be noticed.
        kept.AppendPart(Part(CustomizePart::KIND_DECORATION, "dum_deco_01", -1, -1, "deco_plant_pot"));
        qkStreamBin in;
        ReadInstance(in, bad[i]);
        EXPECT_FALSE(kept.Serialize(in));
        ASSERT_EQ(kept.GetPartCount(), 1u);
        EXPECT_STREQ(kept.GetPart(0).m_DummyName.c_str(), "dum_deco_01");
    }
    EXPECT_GE(reports.CountContaining("do not fit"), 1u);
}

TEST(CustomizeInstance, FreeDummiesAreTheMatchingOnesNoPartOccupies)
{
    CustomizeRepro repro;
    repro.SetElement(0, qkString("dum_deco_01"), 0, 0, 0, 100);
    // Slot 1 stays empty, so the search also has to step over a null element.
    repro.SetElement(2, qkString("dum_deco_02"), 0, 0, 0, 100);
    repro.SetElement(3, qkString("dum_voiture_01"), 0, 0, 0, 100);
    repro.SetElement(4, qkString("dum_deco_03"), 0, 0, 0, 100);
    CustomizeInstance instance;
    // The upper-case name occupies "dum_deco_01" all the same: parts and dummies are matched
    // without regard to case, unlike the pattern.
    instance.AppendPart(Part(CustomizePart::KIND_DECORATION, "DUM_DECO_01", -1, -1, "deco_plant_pot"));
    const struct
    {
        const char* m_Pattern;
        std::vector<std::string> m_Free;
    } cases[] = {
        {"deco", {"dum_deco_02", "dum_deco_03"}},
        {"DECO", {}}, // the pattern is case-sensitive
        {"dum_", {"dum_deco_02", "dum_voiture_01", "dum_deco_03"}},
        {"voiture", {"dum_voiture_01"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Pattern);
        qkVString out;
        // An entry placed in the list beforehand shows that names are appended and the list is not
        // cleared.
        out.push_back(qkString("already"));
        // The return value is the size of the whole list and not the number of names found. For
        // "deco" that is 3, one old entry and two free dummies; for "DECO" it is 1. A caller
        // cannot take a result above zero as proof of a free dummy if its list was not empty.
        EXPECT_EQ(instance.FreeDummies(c.m_Pattern, repro, out), c.m_Free.size() + 1);
        ASSERT_EQ(out.size(), c.m_Free.size() + 1);
        // The names come in slot order, starting after the entry that was already there.
        for (size_t i = 0; i < c.m_Free.size(); ++i)
            EXPECT_STREQ(out[static_cast<uint32_t>(i + 1)].c_str(), c.m_Free[i].c_str());
    }
}

TEST(CustomizeInstance, RemovingDecorationsKeepsTheOtherParts)
{
    CustomizeInstance instance;
    // The two decorations stand at positions 0 and 2, so the removal must cope with gaps. The
    // remaining parts move up to 0 and 1 and keep their order.
    instance.AppendPart(Part(CustomizePart::KIND_DECORATION, "dum_deco_01", -1, -1, "deco_plant_pot"));
    instance.AppendPart(Part(CustomizePart::KIND_TEMPLATE, "dum_voiture_01", 0, 1, "deco_car_red"));
    instance.AppendPart(Part(CustomizePart::KIND_DECORATION, "dum_deco_02", -1, -1, "deco_plant_pot"));
    instance.AppendPart(Part(CustomizePart::KIND_CULTURE, "dum_plant_01", 1, 0, "lowlife_plant_weed"));
    instance.RemoveDecorationParts();
    ASSERT_EQ(instance.GetPartCount(), 2u);
    EXPECT_STREQ(instance.GetPart(0).m_DummyName.c_str(), "dum_voiture_01");
    EXPECT_STREQ(instance.GetPart(1).m_DummyName.c_str(), "dum_plant_01");
    instance.Clear();
    EXPECT_EQ(instance.GetPartCount(), 0u);
}

TEST(CustomizeInstance, TheGraphicsDeleteTheInstancesStillRegistered)
{
    auto* graphics = qkNEW(qkMEM_CAT_DEFAULT, CustomizeGraphicsSuperClass);
    // The instances come from qkNEW because the graphics delete whatever is still registered; an
    // object on the stack could not be registered here without being unregistered in time.
    auto* first = qkNEW(qkMEM_CAT_DEFAULT, CustomizeInstance);
    auto* second = qkNEW(qkMEM_CAT_DEFAULT, CustomizeInstance);
    auto* third = qkNEW(qkMEM_CAT_DEFAULT, CustomizeInstance);
    first->AppendPart(Part(CustomizePart::KIND_TEMPLATE, "dum_voiture_01", 0, 1, "deco_car_red"));
    graphics->RegisterInstance(first);
    graphics->RegisterInstance(second);
    graphics->RegisterInstance(first); // once only: it would be deleted twice
    // A null pointer is ignored, so the count stays at the two real instances.
    graphics->RegisterInstance(nullptr);
    EXPECT_EQ(graphics->GetInstanceCount(), 2u);
    // Unregistering only takes the instance out of the registry and does not delete it, which
    // leaves the next owner free to do so.
    graphics->UnregisterInstance(second);
    EXPECT_EQ(graphics->GetInstanceCount(), 1u);
    qkDELETE(second); // its entity's, once unregistered
    // Only the first instance is still registered here, and this call deletes it. The pointer must
    // not be used after this line.
    graphics->ClearInstances();
    EXPECT_EQ(graphics->GetInstanceCount(), 0u);
    graphics->RegisterInstance(third);
    qkDELETE(graphics); // deletes the third
}

TEST(CustomizeInstance, TintReachesEveryMeshOfThePartsAndClearingDeletesTheirNodes)
{
    auto* group = qkNEW(sgNode::s_MemCategory, sgNode);
    auto* body = qkNEW(sgNode::s_MemCategory, sgMesh);
    auto* inner = qkNEW(sgNode::s_MemCategory, sgNode);
    auto* wheel = qkNEW(sgNode::s_MemCategory, sgMesh);
    body->SetFather(group);
    inner->SetFather(group);
    // The wheel hangs two levels below the part's node, so the tint has to walk the whole subtree
    // and not just the direct sons. The lone mesh covers the opposite case, where the part's node
    // is itself the mesh.
    wheel->SetFather(inner);
    auto* lone = qkNEW(sgNode::s_MemCategory, sgMesh);
    CustomizeInstance instance;
    CustomizePart car = Part(CustomizePart::KIND_TEMPLATE, "dum_voiture_01", 0, 1, "deco_car_red");
    car.m_Node = group;
    instance.AppendPart(car);
    CustomizePart plant = Part(CustomizePart::KIND_TEMPLATE, "dum_plant_01", 1, 0, "deco_plant_pot");
    plant.m_Node = lone;
    instance.AppendPart(plant);
    // Tinting and clearing must both accept a part whose node is null.
    instance.AppendPart(Part(CustomizePart::KIND_TEMPLATE, "dum_empty", 0, 0, "deco_car_blue")); // no node

    // With a second argument of 1 the meshes get m_Tint 1 and shading flags 0.
    instance.SetTint(0xFF00FF00u, 1);
    for (sgMesh* mesh : {body, wheel, lone})
    {
        EXPECT_EQ(mesh->m_Tint, 1);
        EXPECT_EQ(mesh->m_TintColor, 0xFF00FF00u);
        EXPECT_EQ(mesh->m_ShadingFlags, 0);
    }
    // With 0 the tint is off but the shading flags become 1, and the colour is stored all the
    // same.
    instance.SetTint(0xFF112233u, 0);
    EXPECT_EQ(wheel->m_Tint, 0);
    EXPECT_EQ(wheel->m_ShadingFlags, 1);
    EXPECT_EQ(wheel->m_TintColor, 0xFF112233u);
    instance.SetTint(0xFF00FF00u, 1);
    // Clearing the tint is not the same as SetTint with 0: it also sets the shading flags back to
    // 0. The tint is switched on just before, so that there is something to undo.
    instance.ClearTint();
    for (sgMesh* mesh : {body, wheel, lone})
    {
        EXPECT_EQ(mesh->m_Tint, 0);
        EXPECT_EQ(mesh->m_ShadingFlags, 0);
    }
    // Clearing deletes the nodes with their subtrees (the sanitizer sees a leak otherwise), also when a node
    // hangs in another graph: it is detached from it first.
    sgNode graph;
    lone->SetFather(&graph);
    // After the clear neither the meshes nor the group may be used, since they are deleted with
    // their nodes. The foreign graph has lost its son, so it holds no pointer to a deleted node
    // when it is destroyed.
    instance.Clear();
    EXPECT_EQ(instance.GetPartCount(), 0u);
    EXPECT_EQ(graph.GetNbSons(), 0u);
}

TEST(CustomizeInstance, ATemplateDrawsOnePartPerElementFromTheCatalogue)
{
    proBuildingManager buildings;
    for (const char* name : {"deco_car_red", "deco_car_wreck", "deco_plant_pot"})
    {
        proPrototype* p = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
        p->SetName(qkString(name));
        buildings.AddPrototype(p);
    }
    CustomizeGraphicsSuperClass graphics;
    // Instantiate receives no graphics object, so it relies on the published one for the catalogue
    // and the random stream.
    CustomizeGraphicsSuperClass::Publish(&graphics);
    qkRandom stream(1);
    graphics.SetRandom(&stream);
    CustomizeCategory* cars = graphics.AddCategory(qkString("cars"));
    const int32_t city = cars->AddList(qkString("city"));
    cars->AddItem(city, qkString("deco_car_red"));
    cars->AddItem(city, qkString("deco_car_wreck"));
    CustomizeCategory* plants = graphics.AddCategory(qkString("plants"));
    plants->AddItem(plants->AddList(qkString("pots")), qkString("deco_plant_pot"));

    CustomizeRepro repro;
    repro.SetElement(0, qkString("dum_voiture_01"), 0, 0, 0, 100);
    repro.SetElement(2, qkString("dum_plant_01"), 1, 0, 0, 100);
    repro.SetElement(3, qkString("dum_missing"), 1, 0, 0, 100); // the graph has no such dummy
    repro.SetElement(4, qkString("dum_deco_01"), 5, 0, 0, 100); // no such category
    repro.SetElement(5, qkString("dum_deco_02"), 0, 0, 0, 100);
    // Only the categories are emptied, so the two parallel arrays now differ in length. The
    // element has to be skipped without a draw, because there is no pair to choose.
    repro.GetElement(5)->m_Categories.clear(); // as other tools may write it

    sgGraphEngine engine;
    sgNode* building = qkNEW(sgNode::s_MemCategory, sgNode);
    building->SetName(qkString("house_small"));
    building->SetFather(engine.GetRoot());
    // The first node name is in upper case while the element's is in lower case; the dummy must be
    // found anyway.
    for (const char* dummy : {"DUM_VOITURE_01", "dum_plant_01"})
    {
        sgNode* node = qkNEW(sgNode::s_MemCategory, sgNode);
        node->SetName(qkString(dummy));
        node->SetFather(building);
    }

    CustomizeInstance instance;
    // This older part must be gone afterwards: a new draw replaces the parts and does not add to
    // them.
    instance.AppendPart(Part(CustomizePart::KIND_DECORATION, "dum_old", -1, -1, "deco_plant_pot"));
    // Seed 1 draws 41, 18467, 6334, 26500 for the first element (category, list, item, chance), then 19169,
    // 15724, 11478, 29358 for the second, 26962, 24464, 5705, 28145 for the third and 23281, 16827 for the
    // fourth, whose category does not exist; the fifth draws nothing.
    EXPECT_EQ(repro.Instantiate(instance, engine, building), 6u);
    // Three parts come from slots 0, 2 and 3. Slot 4 has no valid category and slot 5 no pair at
    // all, so neither leaves a part behind.
    ASSERT_EQ(instance.GetPartCount(), 3u);
    EXPECT_STREQ(instance.GetPart(0).m_DummyName.c_str(), "dum_voiture_01");
    EXPECT_STREQ(instance.GetPart(0).m_PrototypeName.c_str(), "deco_car_red"); // 6334 % 2 = 0
    EXPECT_EQ(instance.GetPart(0).m_Category, 0);
    EXPECT_EQ(instance.GetPart(0).m_Kind, CustomizePart::KIND_TEMPLATE);
    EXPECT_STREQ(instance.GetPart(1).m_PrototypeName.c_str(), "deco_plant_pot");
    EXPECT_EQ(instance.GetPart(1).m_Category, 1);
    // A dummy the graph lacks leaves its part empty.
    EXPECT_STREQ(instance.GetPart(2).m_DummyName.c_str(), "");
    EXPECT_STREQ(instance.GetPart(2).m_PrototypeName.c_str(), "");
    // The elements use 4, 4, 4, 2 and 0 draws, 14 together, so the next number is the fifteenth
    // from seed 1. An extra or missing draw anywhere would change this value and the decoration of
    // every later building.
    EXPECT_EQ(stream.Next(), 9961);

    // Without an entity graph no dummy is found.
    CustomizeInstance bare;
    stream.Seed(1);
    repro.Instantiate(bare, engine, nullptr);
    // The number of parts is the same as with a graph; without one, even the first part comes out
    // empty.
    EXPECT_EQ(bare.GetPartCount(), 3u);
    EXPECT_STREQ(bare.GetPart(0).m_DummyName.c_str(), "");
    // The published object is a local of this test, so it must be withdrawn before it is
    // destroyed, or later code would reach a dead object.
    CustomizeGraphicsSuperClass::Publish(nullptr);
}

TEST(CustomizeInstance, DecorationPartsAndReattachingKeepTheirDummies)
{
    sgGraphEngine engine;
    sgNode* building = qkNEW(sgNode::s_MemCategory, sgNode);
    building->SetFather(engine.GetRoot());
    sgNode* dummy = qkNEW(sgNode::s_MemCategory, sgNode);
    dummy->SetName(qkString("dum_deco_01"));
    dummy->SetFather(building);
    proPrototype pot;
    pot.SetName(qkString("deco_plant_pot"));

    CustomizeInstance instance;
    // A decoration is placed by prototype and not drawn from the catalogue, so its category is -1.
    instance.AddDecorationPart(engine, building, qkString("dum_deco_01"), pot, CustomizePart::KIND_DECORATION);
    instance.AddDecorationPart(engine, building, qkString("dum_deco_09"), pot, CustomizePart::KIND_DECORATION);
    ASSERT_EQ(instance.GetPartCount(), 2u);
    EXPECT_STREQ(instance.GetPart(0).m_PrototypeName.c_str(), "deco_plant_pot");
    EXPECT_EQ(instance.GetPart(0).m_Category, -1);
    EXPECT_EQ(instance.GetPart(0).m_Kind, CustomizePart::KIND_DECORATION);
    EXPECT_STREQ(instance.GetPart(1).m_DummyName.c_str(), ""); // no such dummy: an empty part

    // A loaded instance is attached again to its entity's graph with its own names and indices.
    instance.AppendPart(Part(CustomizePart::KIND_CULTURE, "dum_deco_01", 1, 0, "lowlife_plant_weed"));
    instance.Reattach(engine, building);
    // Reattaching works on the parts already there: it adds none and drops none, not even the
    // empty one at index 1.
    ASSERT_EQ(instance.GetPartCount(), 3u);
    EXPECT_STREQ(instance.GetPart(2).m_DummyName.c_str(), "dum_deco_01");
    EXPECT_STREQ(instance.GetPart(2).m_PrototypeName.c_str(), "lowlife_plant_weed");
    EXPECT_EQ(instance.GetPart(2).m_Category, 1);
    EXPECT_EQ(instance.GetPart(2).m_Kind, CustomizePart::KIND_CULTURE);
    instance.Reattach(engine, nullptr); // without a graph nothing is found, and the parts keep their fields
    EXPECT_STREQ(instance.GetPart(0).m_DummyName.c_str(), "dum_deco_01");
}
