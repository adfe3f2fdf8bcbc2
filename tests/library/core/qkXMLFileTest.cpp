// Tests of XML documents on real files: inheritance, includes, comments, saving and reloading.
#include "qkXMLTestSupport.h"
#include "vhTempFolder.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each test gets a fresh folder under the system temp folder, removed afterwards.
class qkXMLFileTest : public qkXMLTest
{
protected:
    // A failed assertion here makes gtest skip the test body, so no test runs with an empty
    // m_Folder and writes into the current directory.
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("qkXMLFileTest"));
        m_Folder = m_Temp.Path();
    }
    // gtest also calls this after an assertion has ended the test body early, so a failing test
    // leaves no folder behind.
    void TearDown() override { m_Temp.Remove(); }

    // Returns a temporary. PathOf(...).c_str() is valid only until the end of the statement it
    // stands in, so pass it directly to a call and do not keep the pointer.
    std::string PathOf(const std::string& name) const { return (m_Folder / name).string(); }

    // Creates missing parent folders, so a name may contain subfolders. Binary mode and the
    // std::string parameter keep carriage returns and zero bytes exactly as given, which the tests
    // of line ends and of the zero byte rely on.
    void Write(const std::string& name, const std::string& text) const
    {
        std::filesystem::create_directories((m_Folder / name).parent_path());
        std::ofstream file(m_Folder / name, std::ios::binary);
        file << text;
    }

    // A file that cannot be opened reads as an empty string, without an error of its own; the
    // comparison in the test then fails.
    std::string Read(const std::string& name) const
    {
        std::ifstream file(m_Folder / name, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    vhTempFolder m_Temp;
    std::filesystem::path m_Folder;
};

TEST_F(qkXMLFileTest, InheritanceTwoLevelsAndIncludesOnDisk)
{
    Write("bases/base2.xml", "<?xml version=\"1.0\"?>\n<FCam>\n\t<FFov>45</FFov>\n\t<FNear>1</FNear>\n"
                             "\t<FMode kind=\"orbit\"/>\n</FCam>\n<FSound>on</FSound>\n");
    Write("bases/base.xml", "<Inherits file=\"base2.xml\"/>\n<FCam>\n\t<FFov>50</FFov>\n"
                            "\t<include file=\"parts/far.xml\"/>\n</FCam>\n");
    Write("bases/parts/far.xml", "<FFar>900</FFar>\n");
    Write("doc.xml", "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<Inherits file = \"bases/base.xml\"/>\n"
                     "<FCam>\n\t<FNear>2</FNear>\n\t<FMode kind=\"free\"/>\n</FCam>\n");
    qkXML document;
    ASSERT_TRUE(document.XML_InitFromFile(PathOf("doc.xml").c_str())) << LastMessage();
    EXPECT_STREQ(document.GetBaseFileName().c_str(), "bases/base.xml");
    // The number after @ tells how far up the chain a node was found: 0 is the document, 1
    // base.xml, 2 base2.xml. The nearest file wins, so FFov is 50 from level 1 and not 45, while
    // the order of the deepest base is kept and FFar, new in base.xml, follows.
    EXPECT_EQ(qkXMLTreeText(document, true),
              "FCam@0(FFov@1{50} FNear@0{2} FMode@0[kind=free] FFar@1{900}) FSound@2{on}");

    // Saving writes the inherits line and only the document's own content; reloading gives the same tree.
    ASSERT_TRUE(document.XML_SaveAs(PathOf("saved.xml").c_str()));
    // Only nodes of level 0 are written, so FFov, FFar and FSound are absent. The inherits path
    // stays relative, and the reload works because saved.xml lies in the same folder as doc.xml.
    EXPECT_EQ(Read("saved.xml"), "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n"
                                 "<Inherits file = \"bases/base.xml\"/>\n"
                                 "\n<FCam>\n\t<FNear>2</FNear>\n\t<FMode\n\t\tkind=\"free\"/>\n</FCam>");
    EXPECT_EQ(std::string(document.GetFileName().c_str()), PathOf("saved.xml"));
    qkXML again;
    ASSERT_TRUE(again.XML_InitFromFile(PathOf("saved.xml").c_str())) << LastMessage();
    EXPECT_EQ(qkXMLTreeText(again, true), qkXMLTreeText(document, true));
    // Reloading a document under its own file name.
    ASSERT_TRUE(again.XML_InitFromFile(again.GetFileName().c_str())) << LastMessage();
    // An equal tree also shows that loading from a file starts afresh and does not add to the
    // nodes of the earlier load.
    EXPECT_EQ(qkXMLTreeText(again, true), qkXMLTreeText(document, true));
}

TEST_F(qkXMLFileTest, CommentsBetweenTextsAndWindowsLineEnds)
{
    Write("notes.xml",
          "<FNotes>\r\n\t<FLine>first <!-- a remark -->second</FLine>\r\n"
          "\t<!-- between elements -->\r\n\t<FOther a=\"1\">x\r\n<!-- c -->\r\n y</FOther>\r\n</FNotes>\r\n");
    qkXML document;
    ASSERT_TRUE(document.XML_InitFromFile(PathOf("notes.xml").c_str())) << LastMessage();
    // Each piece of text around a comment is trimmed by itself. The blank after "first" stays,
    // because only tabs and line ends are cut at the end of a piece; "x" loses its line end and
    // "y" its leading line end and blank, which gives "xy".
    EXPECT_EQ(qkXMLTreeText(document), "FNotes(FLine{first second} FOther[a=1]{xy})");
    ASSERT_TRUE(document.XML_SaveAs(PathOf("notes.xml").c_str()));
    qkXML again;
    ASSERT_TRUE(again.XML_InitFromFile(PathOf("notes.xml").c_str()));
    EXPECT_EQ(qkXMLTreeText(again), qkXMLTreeText(document));
}

TEST_F(qkXMLFileTest, SpecialCharactersSurviveSaveAndReload)
{
    qkXML document;
    // The values go in as plain characters, not as entities. The writer has to escape them and the
    // parser has to turn them back, so a gap on either side shows in the comparison below.
    qkXMLNode* root = document.XML_AddElement("FSpecial", "a < b & c > d \"q\" 'a'");
    root->XML_AddAttribute("path", "C:\\x \"y\" <z> & w");
    ASSERT_TRUE(document.XML_SaveAs(PathOf("special.xml").c_str()));
    qkXML again;
    ASSERT_TRUE(again.XML_InitFromFile(PathOf("special.xml").c_str())) << LastMessage();
    EXPECT_EQ(qkXMLTreeText(again), "FSpecial[path=C:\\x \"y\" <z> & w]{a < b & c > d \"q\" 'a'}");
}

TEST_F(qkXMLFileTest, FailedSaveKeepsOldFileAndDocument)
{
    Write("keep/old.xml", "<FOld>1</FOld>");
    // Writing a file inside it makes keep/taken.xml a folder that is not empty, so no file can be
    // renamed over it.
    Write("keep/taken.xml/inside.txt", "a folder where the file should go");
    qkXML document;
    document.XML_AddElement("FNew", "2");
    // Counts only the files directly in keep. The folder taken.xml is not among them, so old.xml
    // alone gives 1 and a temporary file left behind would give 2.
    auto regularFiles = [this] {
        size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(m_Folder / "keep"))
            files += entry.is_regular_file();
        return files;
    };

    // The text is written whole to a temporary file, which cannot take the place of a folder: the folder,
    // the other files and the document stay as they were, and the temporary file is gone.
    EXPECT_FALSE(document.XML_SaveAs(PathOf("keep/taken.xml").c_str()));
    EXPECT_EQ(Read("keep/taken.xml/inside.txt"), "a folder where the file should go");
    EXPECT_EQ(regularFiles(), 1u);
    EXPECT_EQ(qkXMLTreeText(document), "FNew{2}");
    // A document takes the new file name only when the save succeeds.
    EXPECT_TRUE(document.GetFileName().IsEmpty());
    // A folder that does not exist.
    EXPECT_FALSE(document.XML_SaveAs(PathOf("nowhere/new.xml").c_str()));
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "nowhere"));

    // A folder that refuses new files (unless the tests run with rights that ignore permissions).
    std::filesystem::permissions(m_Folder / "keep",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Root may write in spite of the permissions, and then the save would succeed, so the check
    // asks for the actual access.
    if (access((m_Folder / "keep").c_str(), W_OK) != 0)
    {
        EXPECT_FALSE(document.XML_SaveAs(PathOf("keep/old.xml").c_str()));
        EXPECT_EQ(Read("keep/old.xml"), "<FOld>1</FOld>");
    }
    // Must run whatever happened above, because the next save and the removal of the folder need
    // write access. The block before it therefore uses EXPECT; an ASSERT would leave the test with
    // the folder still locked.
    std::filesystem::permissions(m_Folder / "keep", std::filesystem::perms::owner_all);

    // A successful save replaces the file and keeps its permissions; no temporary file stays behind.
    chmod(PathOf("keep/old.xml").c_str(), 0640);
    ASSERT_TRUE(document.XML_SaveAs(PathOf("keep/old.xml").c_str()));
    EXPECT_EQ(Read("keep/old.xml"), "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n\n<FNew>2</FNew>");
    struct stat status;
    ASSERT_EQ(stat(PathOf("keep/old.xml").c_str(), &status), 0);
    // The mask drops the file type bits of st_mode. 0640 differs from the usual modes of new
    // files, 0644 or 0600, so a replacement that did not take over the old permissions would be
    // noticed.
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_EQ(regularFiles(), 1u);
}

TEST_F(qkXMLFileTest, BadFiles)
{
    qkXML document;
    EXPECT_FALSE(document.XML_InitFromFile(PathOf("missing.xml").c_str()));
    EXPECT_EQ(document.GetFirstChild(), nullptr);

    // The include that closes the loop fails the whole load. Two messages are expected, one naming
    // the loop and one naming the file whose include failed.
    Write("self.xml", "<FSelf/>\n<include file=\"self.xml\"/>\n");
    EXPECT_FALSE(document.XML_InitFromFile(PathOf("self.xml").c_str()));
    EXPECT_TRUE(AnyMessageHas("Include loop"));
    EXPECT_TRUE(AnyMessageHas("self.xml: Include error"));

    // The explicit length 18, made up of 7 + 3 + 8 characters, carries the text past the zero
    // byte; without it the file would end after "a".
    Write("zero.xml", std::string("<FZero>a\0b</FZero>", 18));
    EXPECT_FALSE(document.XML_InitFromFile(PathOf("zero.xml").c_str()));
    EXPECT_TRUE(AnyMessageHas("Zero byte in the text"));

    Write("missing-include.xml", "<FA><include file=\"nowhere.xml\"/></FA>");
    EXPECT_FALSE(document.XML_InitFromFile(PathOf("missing-include.xml").c_str()));
    EXPECT_TRUE(AnyMessageHas("Failed to open included file " + m_Folder.string() + "/nowhere.xml"));

    // A UTF-16 file with a byte-order mark reads as 8-bit text.
    const std::string narrow = "<FWide v=\"\xe9\">ok</FWide>";
    std::string wide = "\xff\xfe";
    // Latin-1 characters have the same numbers in UTF-16, so the low byte followed by a zero byte
    // is the little-endian form, also for \xe9.
    for (char c : narrow)
    {
        wide += c;
        wide += '\0';
    }
    Write("wide.xml", wide);
    // The same document has just failed several loads and must still be able to read a good file.
    ASSERT_TRUE(document.XML_InitFromFile(PathOf("wide.xml").c_str())) << LastMessage();
    EXPECT_EQ(qkXMLTreeText(document), "FWide[v=\xe9]{ok}");
}

} // namespace
