// Tests of the tree description reader: every refused description names its line and says why.
#include "pfTreeDescription.h"
#include "pfTreeRuntime.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ErrorCase
{
    const char* m_What;
    // A std::string rather than a plain pointer, as one text contains a zero byte and others are
    // put together at run time.
    std::string m_Text;
    const char* m_Error;
};

// A small description that loads and computes; the last test uses it to show that a runtime works
// again after a failure.
const char* const s_Good = "VHTREE 1\n[tree]\nsize 100\n[level]\nsegments 2\nsides 3\n";

std::string Repeat(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

TEST(pfTreeDescriptionTest, RefusedDescriptionsNameTheirLine)
{
    const ErrorCase cases[] = {
        {"empty", "", "t.spt:1: expected \"VHTREE 1\""},
        {"wrong version", "VHTREE 2\n", "t.spt:1: expected \"VHTREE 1\""},
        {"header after comments", "# a tree\n\nVHTREE 1\n", "t.spt:4: the description has no [level]"},
        {"unknown key", "VHTREE 1\n[tree]\nheight 3\n", "t.spt:3: unknown key \"height\" in [tree]"},
        {"unknown section", "VHTREE 1\n[roots]\n", "t.spt:2: unknown section \"[roots]\""},
        {"key before section", "VHTREE 1\nsize 3\n", "t.spt:2: a key before the first section"},
        {"not a number", "VHTREE 1\n[tree]\nsize 1,5\n", "t.spt:3: \"1,5\" is not a number"},
        {"infinite", "VHTREE 1\n[tree]\nsize inf\n", "t.spt:3: \"inf\" is not a finite number"},
        {"not a number at all", "VHTREE 1\n[tree]\nsize nan\n", "t.spt:3: \"nan\" is not a finite number"},
        {"out of range", "VHTREE 1\n[tree]\nsize -4\n", "t.spt:3: size -4 is outside 0.001 to 1e+06"},
        {"too many values", "VHTREE 1\n[tree]\nsize 4 5\n", "t.spt:3: size takes 1 value"},
        {"five levels", "VHTREE 1\n" + Repeat("[level]\n", 5), "t.spt:6: more than 4 stem levels"},
        {"65 branches", "VHTREE 1\n[level]\n[level]\nbranches 65\n", "t.spt:4: branches 65 is outside 0 to 64"},
        {"8001 leaves", "VHTREE 1\n[level]\n[leaves]\ncount 8001\n", "t.spt:4: count 8001 is outside 0 to 8000"},
        {"13 clusters", "VHTREE 1\n[level]\n[leaves]\n" + Repeat("cluster 0 0 1 1\n", 13),
         "t.spt:16: more than 12 clusters"},
        {"seven lod levels", "VHTREE 1\n[tree]\nbranch_lod_levels 7\n",
         "t.spt:3: branch_lod_levels 7 is outside 1 to 6"},
        {"leaves without clusters", "VHTREE 1\n[level]\n[leaves]\ncount 5\n", "t.spt:3: foliage without a cluster"},
        {"leaves on missing levels", "VHTREE 1\n[level]\n[leaves]\ncount 5\nlevels 2\ncluster 0 0 1 1\n",
         "t.spt:3: levels names more stem levels than the tree has"},
        {"section twice", "VHTREE 1\n[tree]\n[tree]\n", "t.spt:3: section \"[tree]\" given twice"},
        {"zero byte", std::string("VHTREE 1\n[tr\0ee]\n", 17), "t.spt:2: the description holds a zero byte"},
        {"too large", "VHTREE 1\n" + std::string(70000, '#'), "t.spt:1: description larger than 65536 bytes"},
        {"bark in another folder", "VHTREE 1\n[tree]\nbark ../../etc/bark.tga\n",
         "t.spt:3: \"../../etc/bark.tga\" is not a plain file name"},
        {"bark on a drive", "VHTREE 1\n[tree]\ncomposite C:atlas.tga\n",
         "t.spt:3: \"C:atlas.tga\" is not a plain file name"},
        {"bad material", "VHTREE 1\n[materials]\nbark 1 1 1 1 1 1 1\n", "t.spt:3: unknown material \"bark\""},
    };
    for (const ErrorCase& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        pfTreeDescription d;
        std::string error;
        // The length is passed along, so the text with a zero byte reaches the reader whole. That
        // case also builds its string with the length 17, since a plain literal would end at the
        // zero.
        EXPECT_FALSE(pfReadTreeDescription(reinterpret_cast<const uint8_t*>(c.m_Text.data()), c.m_Text.size(), "t.spt",
                                           d, error));
        EXPECT_EQ(error, c.m_Error);
    }
}

TEST(pfTreeDescriptionTest, ValuesAreReadWithoutTheLocale)
{
    // Mixes both kinds of line ending, a comment after a value and a number with an exponent. A
    // reader that kept the carriage return would fail on the bark name below, which has to match
    // exactly.
    const std::string text = "VHTREE 1\r\n[tree]\r\nsize 12.5 # metres\r\nbark b.tga\r\n[level]\r\nradius 1e-2\r\n"
                             "[leaves]\ncount 10\ncluster 0 0 0.5 0.25 2 1\n[materials]\nleaf 1 0 0 0 1 0 7.5\n";
    pfTreeDescription d;
    std::string error;
    ASSERT_TRUE(pfReadTreeDescription(reinterpret_cast<const uint8_t*>(text.data()), text.size(), "t", d, error))
        << error;
    EXPECT_EQ(d.m_Size, 12.5f);
    EXPECT_EQ(d.m_Bark, "b.tga");
    ASSERT_EQ(d.m_Levels.size(), 1u);
    EXPECT_EQ(d.m_Levels[0].m_Radius, 0.01f);
    ASSERT_EQ(d.m_Leaves.m_Clusters.size(), 1u);
    // The cluster line gives 0 0 0.5 0.25 2 1: its fourth value is m_V1 and its fifth the width.
    EXPECT_EQ(d.m_Leaves.m_Clusters[0].m_V1, 0.25f);
    EXPECT_EQ(d.m_Leaves.m_Clusters[0].m_Width, 2.0f);
    EXPECT_EQ(d.m_Materials[1][0], 1.0f);
    EXPECT_EQ(d.m_Materials[1][7], 1.0f);
    // A material's values are not stored side by side: the seventh on the line, 7.5, belongs in
    // slot 12.
    EXPECT_EQ(d.m_Materials[1][12], 7.5f);
}

TEST(pfTreeDescriptionTest, TooManyVerticesFailComputeAtTheLevelsLine)
{
    // Each number is within its own range, so loading succeeds and only Compute can see that the
    // product is too large: 64 branches of 32 segments and 32 sides make 65536 even at one vertex
    // for each segment and side, one more than allowed.
    const std::string text = "VHTREE 1\n[level]\nsegments 32\nsides 32\n[level]\nbranches 64\nsegments 32\nsides 32\n";
    pfTreeRuntime tree;
    EXPECT_TRUE(tree.LoadTree(reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size()), "big.spt"));
    EXPECT_FALSE(tree.Compute(nullptr, 1, true));
    // The fifth line is the second [level], so the runtime must remember the lines and the file
    // name after loading. The error is read from the class, not from this tree, so it has to be
    // fetched before another call can replace it.
    EXPECT_STREQ(pfTreeRuntime::GetCurrentError(), "big.spt:5: the branches take more than 65535 vertices");
    const std::string good = s_Good;
    // The same object is loaded again: a failed Compute must not leave it unusable.
    EXPECT_TRUE(tree.LoadTree(reinterpret_cast<const uint8_t*>(good.data()), uint32_t(good.size()), "ok.spt"));
    EXPECT_TRUE(tree.Compute(nullptr, 1, true)) << pfTreeRuntime::GetCurrentError();
}

} // namespace
