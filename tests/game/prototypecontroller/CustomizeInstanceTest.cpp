// Tests of the customization instances of placed buildings: their saved block, free dummies, decoration parts and
// their registry in the customizable graphics.
#include "CustomizeInstance.h"
#include "CustomizeGraphicsSuperClass.h"
#include "CustomizeRepro.h"
#include "proTestSupport.h"
#include "qkMem.h"
#include "qkStreamBin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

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

std::string Bytes(qkStreamBin& stream)
{
    return std::string(reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetLength());
}

void ReadFrom(qkStreamBin& stream, const std::string& bytes)
{
    ASSERT_TRUE(stream.CreateCopy(bytes.data(), static_cast<uint32_t>(bytes.size())));
    stream.SetMode(qkSTREAM_MODE_READ);
}

// Little-endian pieces of a block written by hand.
std::string U32(uint32_t value)
{
    return std::string(reinterpret_cast<const char*>(&value), 4);
}
std::string U16(uint16_t value)
{
    return std::string(reinterpret_cast<const char*>(&value), 2);
}
std::string Str(const char* text)
{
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
    const std::string expected = U32(0x80000000u) + U16(0xBEBE) + U32(1) + U32(0x80000000u) + U16(0xBEBE) + U32(0) +
                                 Str("dum_voiture_01") + U32(0) + U32(1) + Str("deco_car_red") + U16(0xEDED) +
                                 U16(0xEDED);
    EXPECT_EQ(Bytes(written), expected);

    CustomizeInstance full;
    full.AppendPart(Part(CustomizePart::KIND_TEMPLATE, "dum_voiture_01", 0, 1, "deco_car_red"));
    full.AppendPart(Part(CustomizePart::KIND_DECORATION, "dum_deco_02", -1, -1, "deco_plant_pot"));
    full.AppendPart(Part(CustomizePart::KIND_CULTURE, "dum_plant_01", 1, 0, "lowlife_plant_weed"));
    qkStreamBin first;
    first.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(full.Serialize(first));
    qkStreamBin in;
    ReadFrom(in, Bytes(first));
    CustomizeInstance back;
    ASSERT_TRUE(back.Serialize(in));
    EXPECT_EQ(in.GetRemaining(), 0u);
    ASSERT_EQ(back.GetPartCount(), 3u);
    EXPECT_EQ(back.GetPart(1).m_Kind, CustomizePart::KIND_DECORATION);
    EXPECT_STREQ(back.GetPart(2).m_PrototypeName.c_str(), "lowlife_plant_weed");
    EXPECT_EQ(back.GetPart(2).m_Category, 1);
    EXPECT_EQ(back.GetPart(1).m_List, -1);
    EXPECT_EQ(back.GetPart(0).m_Node, nullptr);
    qkStreamBin second;
    second.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(back.Serialize(second));
    EXPECT_EQ(Bytes(second), Bytes(first));
}

TEST(CustomizeInstance, APartOfAnotherVersionReadsOnlyItsEndTag)
{
    proReportCatch reports;
    const std::string bytes = U32(0x80000000u) + U16(0xBEBE) + U32(2) + U32(0x80000001u) + U16(0xBEBE) + U16(0xEDED) +
                              U32(0x80000000u) + U16(0xBEBE) + U32(2) + Str("dum_plant_01") + U32(1) + U32(0) +
                              Str("lowlife_plant_weed") + U16(0xEDED) + U16(0xEDED);
    qkStreamBin in;
    ReadFrom(in, bytes);
    CustomizeInstance instance;
    EXPECT_TRUE(instance.Serialize(in));
    EXPECT_EQ(in.GetRemaining(), 0u);
    EXPECT_EQ(reports.CountContaining("version"), 1u);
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
    const std::string whole = Bytes(written);

    std::vector<std::string> bad;
    for (size_t cut : {3u, 9u, 14u, 30u, 50u})
        bad.push_back(whole.substr(0, whole.size() > cut ? whole.size() - cut : 1));
    bad.push_back(U32(0x80000000u) + U16(0xBEBE) + U32(0x7FFFFFFF) + U16(0xEDED)); // a count that cannot fit
    std::string badTag = whole;
    badTag[badTag.size() - 1] = 0x11; // the block's end tag damaged
    bad.push_back(badTag);
    for (size_t i = 0; i < bad.size(); ++i)
    {
        SCOPED_TRACE(i);
        CustomizeInstance kept;
        kept.AppendPart(Part(CustomizePart::KIND_DECORATION, "dum_deco_01", -1, -1, "deco_plant_pot"));
        qkStreamBin in;
        ReadFrom(in, bad[i]);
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
    repro.SetElement(2, qkString("dum_deco_02"), 0, 0, 0, 100);
    repro.SetElement(3, qkString("dum_voiture_01"), 0, 0, 0, 100);
    repro.SetElement(4, qkString("dum_deco_03"), 0, 0, 0, 100);
    CustomizeInstance instance;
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
        out.push_back(qkString("already"));
        EXPECT_EQ(instance.FreeDummies(c.m_Pattern, repro, out), c.m_Free.size() + 1);
        ASSERT_EQ(out.size(), c.m_Free.size() + 1);
        for (size_t i = 0; i < c.m_Free.size(); ++i)
            EXPECT_STREQ(out[static_cast<uint32_t>(i + 1)].c_str(), c.m_Free[i].c_str());
    }
}

TEST(CustomizeInstance, RemovingDecorationsKeepsTheOtherParts)
{
    CustomizeInstance instance;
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
    auto* first = qkNEW(qkMEM_CAT_DEFAULT, CustomizeInstance);
    auto* second = qkNEW(qkMEM_CAT_DEFAULT, CustomizeInstance);
    auto* third = qkNEW(qkMEM_CAT_DEFAULT, CustomizeInstance);
    first->AppendPart(Part(CustomizePart::KIND_TEMPLATE, "dum_voiture_01", 0, 1, "deco_car_red"));
    graphics->RegisterInstance(first);
    graphics->RegisterInstance(second);
    graphics->RegisterInstance(first); // once only: it would be deleted twice
    graphics->RegisterInstance(nullptr);
    EXPECT_EQ(graphics->GetInstanceCount(), 2u);
    graphics->UnregisterInstance(second);
    EXPECT_EQ(graphics->GetInstanceCount(), 1u);
    qkDELETE(second); // its entity's, once unregistered
    graphics->ClearInstances();
    EXPECT_EQ(graphics->GetInstanceCount(), 0u);
    graphics->RegisterInstance(third);
    qkDELETE(graphics); // deletes the third
}
