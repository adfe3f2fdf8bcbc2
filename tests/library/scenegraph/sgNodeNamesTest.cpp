// Tests of the node base's pooled names, its stream form, its relinks and its lazy world cache.
#include "qkMem.h"
#include "qkStreamBin.h"
#include "qmMatrix.h"
#include "sgNameRegistry.h"
#include "sgNode.h"
#include "sgReportCatch.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Counts destructor runs of NamesCountedNode. It is shared by the tests here, so a test that reads
// it sets it to 0 first.
int g_NamesDestroyed = 0;

// Nodes of this class are deleted through sgNode pointers, so the count also depends on the base's
// virtual destructor.
class NamesCountedNode : public sgNode
{
public:
    ~NamesCountedNode() override { ++g_NamesDestroyed; }
};

// A null name leaves the node unnamed. With a null father nobody owns the node, and the caller has
// to qkDELETE it or link it under a father.
sgNode* NewNamesNode(const char* name, sgNode* father)
{
    sgNode* node = qkNEW(sgNode::s_MemCategory, NamesCountedNode);
    if (name != nullptr)
        node->SetName(name);
    node->SetFather(father);
    return node;
}

qmMatrix NamesTurn(float angle, const P3f& offset)
{
    qmMatrix m;
    m.RotationZ(angle);
    m.SetTranslation(offset);
    return m;
}

void ExpectNearMatrix(const qmMatrix& a, const qmMatrix& b)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a[i], b[i], 1e-4f) << i;
}

// Writes a node's stream form.
void Write(sgNode& node, qkStreamBin& stream)
{
    // The stream is left in write mode at its end, so a test that reads from it must first seek to
    // 0 and switch the mode.
    stream.SetMode(qkSTREAM_MODE_WRITE);
    EXPECT_TRUE(node.Serialize(stream));
}

} // namespace

TEST(sgNameRegistry, NamesArePooledAndCounted)
{
    sgNameRegistry* registry = sgNameRegistry::Get();
    ASSERT_NE(registry, nullptr);
    // The registry is shared by the whole program, so the name is one that no other test here
    // uses; otherwise the exact counts below could not be relied on.
    const qkString name("sgNameRegistryTest-pooled");
    const qkString* first = registry->Register(name);
    const qkString* second = registry->Register(qkString("sgNameRegistryTest-pooled"));
    EXPECT_EQ(first, second);
    EXPECT_EQ(registry->GetUseCount(name), 2u);
    registry->Release(first);
    EXPECT_EQ(registry->GetUseCount(name), 1u);
    // Releasing null does nothing. Of the next two calls the first takes the count from 1 to 0 and
    // the second is one too many.
    registry->Release(nullptr);
    registry->Release(first);
    registry->Release(first);
    // The count stops at 0 and the entry stays, with the same text.
    EXPECT_EQ(registry->GetUseCount(name), 0u);
    // Getting the same address again shows that a pointer to a pooled name outlives its last use.
    EXPECT_EQ(registry->Register(name), first);
    registry->Release(first);
    // Names that differ in case are two entries: the pool compares exactly.
    EXPECT_NE(registry->Register(qkString("SGNAMEREGISTRYTEST-POOLED")), first);
}

TEST(sgNode, NamesComeFromThePool)
{
    sgNode unnamed;
    EXPECT_FALSE(unnamed.HasName());
    EXPECT_STREQ(unnamed.GetName().c_str(), "EmptyName");
    // Unnamed nodes share one registry string whose text is not empty, so HasName is the way to
    // tell them apart, not the text.
    EXPECT_EQ(&unnamed.GetName(), &sgNameRegistry::Get()->GetEmptyName());
    sgNode a("sgNodeNamesTest-shared");
    sgNode b("sgNodeNamesTest-shared");
    EXPECT_EQ(&a.GetName(), &b.GetName());
    // The count is compared with this starting value, so the test depends only on what c adds and
    // gives back.
    const uint32_t uses = sgNameRegistry::Get()->GetUseCount(qkString("sgNodeNamesTest-shared"));
    {
        sgNode c("sgNodeNamesTest-shared");
        EXPECT_EQ(sgNameRegistry::Get()->GetUseCount(qkString("sgNodeNamesTest-shared")), uses + 1);
    }
    EXPECT_EQ(sgNameRegistry::Get()->GetUseCount(qkString("sgNodeNamesTest-shared")), uses);
}

TEST(sgNode, StreamFormIsTheNodeRecord)
{
    sgNode node("Dum_Door");
    // The two halves differ, which shows their order in the stream: 1 from the low half comes
    // first, then 2 from the high half.
    node.SetUserValue(0x00020001u);
    node.SetLocalMatrix(NamesTurn(0.5f, P3f(1.0f, 2.0f, 3.0f)));
    qkStreamBin stream;
    Write(node, stream);
    // "node", 100, has-name 1, the name (count 9 with the zero), two words, two matrices.
    ASSERT_EQ(stream.GetLength(), 4u + 4 + 1 + 4 + 9 + 2 + 2 + 64 + 64);
    const uint8_t* bytes = static_cast<const uint8_t*>(stream.GetBuffer());
    EXPECT_EQ(std::memcmp(bytes, "node", 4), 0);
    uint32_t version = 0;
    std::memcpy(&version, bytes + 4, 4);
    EXPECT_EQ(version, 100u);
    EXPECT_EQ(bytes[8], 1);
    // The name starts at 4 + 4 + 1 + 4 = 13, and nine bytes are compared so that the closing zero
    // counts too. The two words therefore lie at 22 and 24, and the matrices at 26 and 90.
    EXPECT_EQ(std::memcmp(bytes + 13, "Dum_Door", 9), 0);
    EXPECT_EQ(bytes[22], 1);
    EXPECT_EQ(bytes[24], 2);

    stream.Seek(0, qkSEEK_SET);
    stream.SetMode(qkSTREAM_MODE_READ);
    sgNode copy;
    ASSERT_TRUE(copy.Serialize(stream));
    EXPECT_EQ(copy.GetName(), qkString("Dum_Door"));
    EXPECT_EQ(copy.GetUserValue(), 0x00020001u);
    ExpectNearMatrix(copy.GetLocalMatrix(), node.GetLocalMatrix());
    // Reading must stop exactly at the end of the record, or whatever followed it in a longer
    // stream would be read from the wrong place.
    EXPECT_EQ(stream.Tell(), stream.GetLength());
}

TEST(sgNode, ReadingWithoutANameKeepsTheNameItHas)
{
    sgNode unnamed;
    qkStreamBin stream;
    Write(unnamed, stream);
    // Byte 8 is the has-name flag. With 0 the record holds no name, and the reader leaves the
    // node's own in place.
    EXPECT_EQ(static_cast<const uint8_t*>(stream.GetBuffer())[8], 0);
    stream.Seek(0, qkSEEK_SET);
    stream.SetMode(qkSTREAM_MODE_READ);
    sgNode named("keeps");
    ASSERT_TRUE(named.Serialize(stream));
    EXPECT_EQ(named.GetName(), qkString("keeps"));
}

TEST(sgNode, BrokenStreamsChangeNothing)
{
    struct Case
    {
        const char* m_What;
        uint32_t m_Length;
        bool m_OtherTag;
        uint32_t m_Version;
    };
    // A length of 0 means the whole stream. The name begins at byte 13, so 15 cuts it after two
    // characters; the world matrix begins at byte 90, so 100 cuts it after ten bytes.
    const Case cases[] = {
        {"another module's tag", 0, true, 100},
        {"a version below 100", 0, false, 99},
        {"cut in the name", 15, false, 100},
        {"cut in the world matrix", 100, false, 100},
        {"a later version reads the same", 0, false, 101},
    };
    sgReportCatch reports;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        // Eight characters, as many as in Dum_Door, so the offsets of the stream form test hold
        // here as well.
        sgNode source("abcdefgh");
        source.SetUserValue(7);
        qkStreamBin written;
        Write(source, written);
        uint8_t* bytes = static_cast<uint8_t*>(written.GetBuffer());
        if (c.m_OtherTag)
            bytes[0] = 'N';
        std::memcpy(bytes + 4, &c.m_Version, 4);
        qkStreamBin input;
        input.Attach(bytes, c.m_Length != 0 ? c.m_Length : written.GetLength());
        input.SetMode(qkSTREAM_MODE_READ);
        sgNode target("before");
        // Only the untouched record and a later version count as whole. In the row cut at 100 the
        // name and the user value have already gone by when the read fails, so the target keeping
        // its old ones shows that nothing is stored until everything has been read.
        const bool whole = c.m_Length == 0 && !c.m_OtherTag && c.m_Version >= 100;
        EXPECT_EQ(target.Serialize(input), whole);
        EXPECT_EQ(target.GetName(), qkString(whole ? "abcdefgh" : "before"));
        EXPECT_EQ(target.GetUserValue(), whole ? 7u : 0u);
    }
    EXPECT_EQ(reports.Count("Stream content is not a <sgNode>"), 1u);
    EXPECT_EQ(reports.Count("module <sgNode> version is too old (99) expected (100)"), 1u);
}

TEST(sgNode, RelinksFollowTheNodeRules)
{
    sgNode root("root");
    sgNode* a = NewNamesNode("a", &root);
    sgNode* b = NewNamesNode("b", &root);
    sgNode* c = NewNamesNode("c", &root);
    // The same father again moves the node to the end of its list.
    EXPECT_TRUE(a->SetFather(&root));
    EXPECT_EQ(root.GetSon(0), b);
    EXPECT_EQ(root.GetSon(1), c);
    EXPECT_EQ(root.GetSon(2), a);
    // Null detaches and dirties: the world matrix is then the local one.
    root.SetLocalPosition(5.0f, 0.0f, 0.0f);
    b->SetLocalPosition(1.0f, 0.0f, 0.0f);
    // The sum is root's 5 plus b's 1. Reading it also fills b's cache, so the dirty flag after the
    // detach can only come from SetFather.
    EXPECT_FLOAT_EQ(b->GetWorldPosition().x, 6.0f);
    EXPECT_FALSE(b->IsWorldDirty());
    EXPECT_TRUE(b->SetFather(nullptr));
    EXPECT_TRUE(b->IsWorldDirty());
    EXPECT_FLOAT_EQ(b->GetWorldPosition().x, 1.0f);
    EXPECT_EQ(root.GetNbSons(), 2u);
    // Once detached, b is no longer among the sons that root destroys.
    qkDELETE(b);
}

TEST(sgNode, LocalPositionKeepsRotationAndScale)
{
    sgNode node;
    qmMatrix m = NamesTurn(0.7f, P3f(0.0f, 0.0f, 0.0f));
    // One element is scaled so that the matrix is more than a pure rotation. Elements 0 to 11 must
    // then come back bit for bit, as the position lies in those after them.
    m[0] *= 2.0f;
    node.SetLocalMatrix(m);
    node.SetLocalPosition(P3f(4.0f, 5.0f, 6.0f));
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(node.GetLocalMatrix()[i], m[i]) << i;
    EXPECT_EQ(node.GetLocalPosition(), P3f(4.0f, 5.0f, 6.0f));
}

TEST(sgNode, WorldCacheFollowsInvalidation)
{
    sgNode root("root");
    sgNode* father = NewNamesNode("father", &root);
    sgNode* son = NewNamesNode("son", father);
    father->SetLocalMatrix(NamesTurn(1.5707963f, P3f(10.0f, 0.0f, 0.0f)));
    son->SetLocalPosition(1.0f, 0.0f, 0.0f);
    EXPECT_TRUE(son->IsWorldDirty());
    // The father's quarter turn carries the son's (1, 0, 0) to (0, 1, 0), so y is 1. Asking the
    // son also brings the father's cache up to date, as the flags below show.
    EXPECT_NEAR(son->GetWorldPosition().y, 1.0f, 1e-5f);
    EXPECT_FALSE(son->IsWorldDirty());
    EXPECT_FALSE(father->IsWorldDirty());
    const qmMatrix before = son->GetWorldMatrix();

    // SetWorldMatrix without update-local: the son keeps its cache until something invalidates it.
    const qmMatrix moved = NamesTurn(0.0f, P3f(0.0f, 50.0f, 0.0f));
    father->SetWorldMatrix(moved, false);
    EXPECT_FALSE(son->IsWorldDirty());
    ExpectNearMatrix(son->GetWorldMatrix(), before);
    ExpectNearMatrix(father->GetWorldMatrix(), moved);
    son->Invalidate();
    // The father's cache still holds the moved matrix and is not dirty, so the son is rebuilt from
    // it: x = 0 + 1 and y = 50 + 0.
    EXPECT_NEAR(son->GetWorldPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(son->GetWorldPosition().y, 50.0f, 1e-5f);

    // With update-local, the local matrix reproduces the world after the next update from the fathers.
    root.SetLocalPosition(3.0f, 0.0f, 0.0f);
    const qmMatrix wanted = NamesTurn(0.3f, P3f(-2.0f, 7.0f, 1.0f));
    son->SetWorldMatrix(wanted, true);
    // Without this the comparison would only read back the matrix just stored. Dropping the cache
    // forces the world to be worked out again from the local matrix and the fathers.
    son->Invalidate();
    ExpectNearMatrix(son->GetWorldMatrix(), wanted);

    // Invalidating a father dirties the sons below it.
    father->SetLocalPosition(0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(son->IsWorldDirty());
}

TEST(sgNode, ASubtreeDiesOnce)
{
    g_NamesDestroyed = 0;
    sgNode* top = NewNamesNode("top", nullptr);
    sgNode* keep = NewNamesNode("keep", nullptr);
    sgNode* middle = NewNamesNode("middle", top);
    NewNamesNode("leaf1", middle);
    NewNamesNode("leaf2", middle);
    NewNamesNode("side", top);
    // Moving middle takes its two leaves along. Deleting keep then destroys keep, middle, leaf1
    // and leaf2, which makes 4; top is left with side, and deleting it brings the count to 6.
    middle->SetFather(keep);
    qkDELETE(keep);
    EXPECT_EQ(g_NamesDestroyed, 4);
    EXPECT_EQ(top->GetNbSons(), 1u);
    qkDELETE(top);
    EXPECT_EQ(g_NamesDestroyed, 6);
}

TEST(sgNode, DeepChainsUpdateAndInvalidateWithoutRecursion)
{
    sgNode root("root");
    sgNode* leaf = &root;
    // At this depth one nested call for each node could exhaust the stack, so the update, the
    // invalidation and the destruction each have to work as a loop.
    for (int i = 0; i < 200000; ++i)
        leaf = NewNamesNode(nullptr, leaf);
    root.SetLocalPosition(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(leaf->GetWorldPosition(), P3f(1.0f, 2.0f, 3.0f));
    // The reads just before filled the caches, so the leaf is dirty only if the invalidation
    // travels down all 200000 levels.
    root.SetLocalPosition(0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(leaf->IsWorldDirty());
    EXPECT_EQ(leaf->GetWorldPosition(), P3f(0.0f, 0.0f, 0.0f));
    g_NamesDestroyed = 0;
    // The first son heads the whole chain, so this one delete must destroy all of it. The root is
    // a plain sgNode and is not counted.
    qkDELETE(root.GetSon(0));
    EXPECT_EQ(g_NamesDestroyed, 200000);
}
