// Tests of the deletion of a folder tree: everything below goes, and no symbolic link is followed.
#include "pfDeleteTree.h"

#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The tree holds one link to a folder and one to a file, both leading outside it. A deletion that
// walked through the folder link would take keep.txt and inner/keep.txt with it.
TEST(pfDeleteTreeTest, TheTreeGoesAndTheTargetsOfItsLinksStay)
{
    vhTempFolder temp;
    ASSERT_TRUE(temp.Make("pfDeleteTree"));
    const fs::path tree = temp.Path() / "tree";
    const fs::path outside = temp.Path() / "outside";
    fs::create_directories(tree / "a" / "b");
    fs::create_directories(outside / "inner");
    std::ofstream(tree / "a" / "b" / "file.txt") << "x";
    std::ofstream(outside / "keep.txt") << "keep";
    std::ofstream(outside / "inner" / "keep.txt") << "keep";
    // This link sits one level down, so it is met during the walk and not as the folder given by
    // the caller.
    fs::create_directory_symlink(outside, tree / "a" / "folderlink");
    fs::create_symlink(outside / "keep.txt", tree / "filelink");

    EXPECT_TRUE(pfDeleteTree(tree.string().c_str()));
    EXPECT_FALSE(fs::exists(tree));
    // The links were removed as entries of the tree, and what they lead to is untouched.
    EXPECT_TRUE(fs::exists(outside / "keep.txt"));
    EXPECT_TRUE(fs::exists(outside / "inner" / "keep.txt"));
}

TEST(pfDeleteTreeTest, ALinkGivenAsTheFolderOrNoFolderDeletesNothing)
{
    vhTempFolder temp;
    ASSERT_TRUE(temp.Make("pfDeleteTree"));
    const fs::path outside = temp.Path() / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "keep.txt") << "keep";
    fs::create_directory_symlink(outside, temp.Path() / "link");
    std::ofstream(temp.Path() / "plain.txt") << "x";
    // A link to a folder is refused even though its target is a folder, and so are a plain file, a
    // missing name and an empty one.
    EXPECT_FALSE(pfDeleteTree((temp.Path() / "link").string().c_str()));
    EXPECT_FALSE(pfDeleteTree((temp.Path() / "plain.txt").string().c_str()));
    EXPECT_FALSE(pfDeleteTree((temp.Path() / "missing").string().c_str()));
    EXPECT_FALSE(pfDeleteTree(""));
    EXPECT_TRUE(fs::exists(outside / "keep.txt"));
    EXPECT_TRUE(fs::exists(temp.Path() / "plain.txt"));
}

} // namespace
