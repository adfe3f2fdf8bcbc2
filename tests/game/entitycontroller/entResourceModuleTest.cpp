// Tests of the resource module: the lookup under a point, the list that only a situation fills, and its block.
#include "entResourceModule.h"
#include "entResource.h"
#include "entTestSupport.h"

class entResourceTest : public entWorldTest
{
protected:
    // A resource whose radius its prototype gives when its graphic is made.
    entResource* Resource(float x, float y)
    {
        Prototype("rock")->m_ResourceRangeInfluence = 100.0f;
        return static_cast<entResource*>(Make(entCLASS_RESOURCE, "rock", 0, x, y));
    }
    // The module's block written with the given entities as its list, through a save of the link table.
    std::vector<uint8_t> BlockOf(const std::vector<entBase*>& listed)
    {
        qkStreamBin out;
        out.SetMode(qkSTREAM_MODE_WRITE);
        m_Links.BeginSave();
        // The entity block numbers the entities first, as the controller's file does.
        EXPECT_TRUE(m_Manager.Save(out));
        const uint32_t entityBytes = out.GetLength();
        qkSerializeTagWriter(out, listed);
        m_Links.EndSave();
        return std::vector<uint8_t>(out.GetBuffer() + entityBytes, out.GetBuffer() + out.GetLength());
    }
    void qkSerializeTagWriter(qkStreamBin& out, const std::vector<entBase*>& listed)
    {
        const uint32_t header = 0x80000000u, count = static_cast<uint32_t>(listed.size());
        const uint16_t start = 0xBEBE, end = 0xEDED;
        out.Write(&header, 4, 1);
        out.Write(&start, 2, 1);
        out.Write(&count, 4, 1);
        for (entBase* entity : listed)
        {
            const uint32_t serial = m_Links.GetIdentifier(entity);
            out.Write(&serial, 4, 1);
        }
        out.Write(&end, 2, 1);
    }

    entResourceModule m_Module{nullptr};
};

TEST_F(entResourceTest, OnlyASituationFillsTheListAndTheLinkPassDropsWhatNoLongerResolves)
{
    entResource* near = Resource(0.0f, 0.0f);
    entResource* far = Resource(1000.0f, 0.0f);
    EXPECT_FLOAT_EQ(far->GetRadius(), 100.0f);
    // Placed during play: not listed.
    EXPECT_EQ(m_Module.FindResourceAt(0.0f, 0.0f), nullptr);
    std::vector<uint8_t> module = BlockOf({near, far, nullptr});
    const std::vector<uint8_t> entities = SaveBlock();
    // Load the entities, then the module's block, then link.
    qkStreamBin in;
    in.CreateCopy(entities.data(), static_cast<uint32_t>(entities.size()));
    in.SetMode(qkSTREAM_MODE_READ);
    m_Links.Reset();
    ASSERT_TRUE(m_Manager.Load(in));
    qkStreamBin block;
    block.CreateCopy(module.data(), static_cast<uint32_t>(module.size()));
    block.SetMode(qkSTREAM_MODE_READ);
    ASSERT_TRUE(m_Module.Serialize(block));
    EXPECT_EQ(m_Module.GetCount(), 3u);
    m_Manager.Link();
    ASSERT_TRUE(m_Module.m_bLinkSituation());
    m_Links.Free();
    ASSERT_EQ(m_Module.GetCount(), 2u);
    const struct
    {
        float m_X, m_Y;
        int m_Found; // index in the list, -1 for none
    } rows[] = {{0.0f, 0.0f, 0},    {99.0f, 0.0f, 0},    {100.0f, 0.0f, -1}, {0.0f, 100.0f, -1},
                {1099.0f, 0.0f, 1}, {1100.0f, 0.0f, -1}, {500.0f, 0.0f, -1}};
    for (const auto& row : rows)
    {
        entResource* found = m_Module.FindResourceAt(row.m_X, row.m_Y);
        entBase* expected = row.m_Found < 0 ? nullptr : m_Manager.GetEntity(static_cast<uint32_t>(row.m_Found));
        EXPECT_EQ(found, expected) << row.m_X << " " << row.m_Y;
    }
    // Removing a listed resource queues it and takes it out of the list.
    entBase* first = m_Manager.GetEntity(0);
    first->Remove();
    EXPECT_EQ(m_Module.GetCount(), 1u);
    EXPECT_TRUE(first->IsPendingDestruction());
    m_Manager.ProcessDestructions();
    EXPECT_EQ(m_Module.FindResourceAt(0.0f, 0.0f), nullptr);
    m_Module.Reset();
    EXPECT_EQ(m_Module.GetCount(), 0u);
}

TEST_F(entResourceTest, ABlockClaimingMoreThanItHoldsIsRefused)
{
    const uint8_t bytes[] = {0, 0, 0, 0x80, 0xBE, 0xBE, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0};
    qkStreamBin block;
    block.CreateCopy(bytes, sizeof bytes);
    block.SetMode(qkSTREAM_MODE_READ);
    m_Links.Reset();
    EXPECT_FALSE(m_Module.Serialize(block));
    EXPECT_EQ(m_Module.GetCount(), 0u);
    m_Links.Free();
}
