// Tests of the compile driver: files read and marked failed or good, the report format without handlers,
// the options, compiled-script files and the normalized paths.
#include "qkHashString.h"
#include "qkStreamBin.h"
#include "qscCompilerTestSupport.h"
#include "qscOpCode.h"
#include "vhTempFolder.h"

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class qscCompileDriverTest : public qscCompilerTest
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Folder.Make("qscCompileDriverTest")); }
    std::string Dir() const { return m_Folder.Path().string(); }

    std::string Write(const char* name, const std::string& text)
    {
        const std::string path = Dir() + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    static std::vector<uint8_t> Read(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    vhTempFolder m_Folder;
};

// Changes the current folder for one test.
class CurrentFolder
{
public:
    explicit CurrentFolder(const std::string& path)
    {
        char* previous = getcwd(nullptr, 0);
        m_Previous = previous != nullptr ? previous : "/";
        std::free(previous);
        EXPECT_EQ(chdir(path.c_str()), 0);
    }
    ~CurrentFolder() { EXPECT_EQ(chdir(m_Previous.c_str()), 0); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::string m_Previous;
};

TEST_F(qscCompileDriverTest, AFileCompilesAndAFailedOneIsMarkedUntilItCompilesAgain)
{
    const std::string path = Write("main.scp", "s32 g;\nvoid f()\n{\n    g = 1;\n}\n");
    ASSERT_TRUE(m_Compiler.Compile(path.c_str()));
    const qkString name = m_Compiler.GetCurrentFile();
    EXPECT_FALSE(m_BreakPoints.IsFileFailed(name.c_str()));
    const int32_t f = m_Functions.FindFunctionByTypeNames("f", {});
    ASSERT_TRUE(m_Functions.IsScriptFunction(f));
    EXPECT_FALSE(m_BreakPoints.IsFunctionBlocked(f));

    Write("main.scp", "void f()\n{\n    h = 1;\n}\n");
    EXPECT_FALSE(m_Compiler.Compile(path.c_str()));
    EXPECT_TRUE(m_BreakPoints.IsFileFailed(name.c_str()));
    EXPECT_TRUE(m_BreakPoints.IsFunctionBlocked(f));
    EXPECT_EQ(s_Files.back(), name.c_str());

    Write("main.scp", "void f()\n{\n}\n");
    EXPECT_TRUE(m_Compiler.Compile(path.c_str()));
    EXPECT_FALSE(m_BreakPoints.IsFileFailed(name.c_str()));
}

TEST_F(qscCompileDriverTest, AFileThatCannotBeReadFailsWithoutReport)
{
    m_Compiler.SetOption(1, qscOPTION_ON);
    EXPECT_FALSE(m_Compiler.Compile((Dir() + "/missing.scp").c_str()));
    EXPECT_TRUE(s_Reports.empty());
    EXPECT_TRUE(m_BreakPoints.GetFailedFiles().empty());
    EXPECT_EQ(m_Compiler.SetOption(1, qscOPTION_ASK), qscOPTION_OFF);
}

TEST_F(qscCompileDriverTest, WithoutHandlersReportsGoToTheStandardOutput)
{
    m_Compiler.SetErrorHandler(nullptr);
    m_Compiler.SetWarningHandler(nullptr);
    std::string source;
    for (int i = 1; i < 12; ++i)
        source += "\n";
    source += "s32 a b;\n";
    testing::internal::CaptureStdout();
    EXPECT_FALSE(m_Compiler.CompileText("d:\\city\\x.scp", source.c_str(), static_cast<uint32_t>(source.size())));
    // The person reads the path as this system names the file: the drive goes, '/' separates.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "/city/x.scp(12):parse error, expecting `';'' or `',''\n"
                                                      "/city/x.scp(12):Syntaxe element inconnue\n");
    EXPECT_TRUE(m_Compiler.HasErrors());
    EXPECT_STREQ(m_Compiler.GetCurrentFile().c_str(), "d:\\city\\x.scp");
}

// A file compiled by a name relative to the current folder is named by the compiler in lower case with '\'
// (its table key); the report a person reads names it as the disk does, folders in their own case.
TEST_F(qscCompileDriverTest, ReportsNameTheFileAsTheDiskDoes)
{
    std::filesystem::create_directories(Dir() + "/Game/Bin");
    std::filesystem::create_directories(Dir() + "/Game/DATA/Scripts");
    Write("Game/DATA/Scripts/Broken.scp", "s32 a b;\n");
    CurrentFolder here(Dir() + "/Game/Bin");
    m_Compiler.SetErrorHandler(nullptr);
    m_Compiler.SetWarningHandler(nullptr);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(m_Compiler.Compile("..\\data\\scripts\\broken.scp"));
    const std::string output = testing::internal::GetCapturedStdout();
    std::string key = Dir() + "/game/data/scripts/broken.scp";
    for (char& c : key)
        c = c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(m_Compiler.GetCurrentFile().c_str(), key);
    EXPECT_EQ(output.rfind(Dir() + "/Game/DATA/Scripts/Broken.scp(1):parse error", 0), 0u) << output;
}

TEST_F(qscCompileDriverTest, OptionsAnswerAndResetAfterEachCompileUnlessOptionZeroIsOn)
{
    const std::string path = Write("a.scp", "s32 a;\n");
    EXPECT_EQ(m_Compiler.SetOption(1, qscOPTION_ON), qscOPTION_ON);
    EXPECT_EQ(m_Compiler.SetOption(1, qscOPTION_ASK), qscOPTION_ON);
    ASSERT_TRUE(m_Compiler.Compile(path.c_str()));
    EXPECT_EQ(m_Compiler.SetOption(1, qscOPTION_ASK), qscOPTION_OFF);

    m_Compiler.SetOption(0, qscOPTION_ON);
    m_Compiler.SetOption(3, qscOPTION_ON);
    ASSERT_TRUE(m_Compiler.Compile(path.c_str()));
    EXPECT_EQ(m_Compiler.SetOption(3, qscOPTION_ASK), qscOPTION_ON);
    EXPECT_EQ(m_Compiler.SetOption(7, qscOPTION_ON), 0);
}

TEST_F(qscCompileDriverTest, OptionTwoLetsAFunctionBeRedeclaredForOneCompile)
{
    const std::string path = Write("a.scp", "s32 f() { return 1; }\n");
    ASSERT_TRUE(m_Compiler.Compile(path.c_str()));
    m_Compiler.SetOption(2, qscOPTION_ON);
    Write("a.scp", "f32 f() { return 1.0; }\n");
    ASSERT_TRUE(m_Compiler.Compile(path.c_str()));
    EXPECT_EQ(m_Functions.GetReturnType(m_Functions.FindFunctionByTypeNames("f", {})), m_Types.FindType("f32"));
    // The table keeps the setting until the next compile, which finds the option off again.
    EXPECT_TRUE(m_Functions.GetAllowRedeclare());
    ASSERT_TRUE(m_Compiler.Compile(path.c_str()));
    EXPECT_FALSE(m_Functions.GetAllowRedeclare());
}

TEST_F(qscCompileDriverTest, OptionFourWritesTheStateBeforeTheFileIsRead)
{
    const std::string first = Write("first.scp", "s32 g;\nvoid f()\n{\n    g = 1;\n}\n");
    ASSERT_TRUE(m_Compiler.Compile(first.c_str()));
    const int32_t words = m_Code.Size();
    const std::string second = Write("x.scp", "s32 h;\n");
    m_Compiler.SetOption(4, qscOPTION_ON);
    ASSERT_TRUE(m_Compiler.Compile(second.c_str()));

    // The file holds what was compiled before x.scp: globals, functions, the flag, the debug block, the code.
    const std::vector<uint8_t> bytes = Read(Dir() + "/x.scb");
    ASSERT_FALSE(bytes.empty());
    qkStreamBin stream;
    std::vector<uint8_t> copy = bytes;
    stream.Attach(copy.data(), static_cast<uint32_t>(copy.size()));
    stream.SetMode(qkSTREAM_MODE_READ);
    qscGlobalVariableCtrl globals(m_Types);
    qscFunctionCtrl functions(m_Types);
    qscBreakPointsCtrl debug;
    ASSERT_TRUE(globals.Serialize(stream));
    EXPECT_GE(globals.FindGlobal("g"), 0);
    EXPECT_LT(globals.FindGlobal("h"), 0);
    ASSERT_TRUE(functions.Serialize(stream));
    EXPECT_GE(functions.FindFunctionByTypeNames("f", {}), 0);
    uint8_t flag = 0;
    ASSERT_EQ(stream.Read(&flag, 1, 1), 1u);
    EXPECT_EQ(flag, 1);
    ASSERT_TRUE(debug.Serialize(stream));
    EXPECT_EQ(debug.GetLineCount(), static_cast<uint32_t>(words));
    ASSERT_EQ(stream.GetLength() - stream.Tell(), static_cast<uint32_t>(4 * words));
    for (int32_t i = 0; i < words; ++i)
    {
        uint32_t word = 0;
        ASSERT_EQ(stream.Read(&word, 4, 1), 1u);
        EXPECT_EQ(word, m_Code.GetWord(i)) << i;
    }
    EXPECT_EQ(m_Compiler.SetOption(4, qscOPTION_ASK), qscOPTION_OFF);
}

TEST_F(qscCompileDriverTest, WriteCompiledWithoutDebugBlockAndToAFolderThatIsMissing)
{
    ASSERT_TRUE(CompileText("s32 g;\n"));
    const std::string path = Dir() + "/plain.scb";
    ASSERT_TRUE(m_Compiler.WriteCompiled(path.c_str(), false));
    const std::vector<uint8_t> bytes = Read(path);
    qkStreamBin globalsOnly;
    globalsOnly.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(m_Globals.Serialize(globalsOnly));
    qkStreamBin functionsOnly;
    functionsOnly.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(m_Functions.Serialize(functionsOnly));
    // No code: the file ends with the flag byte 0.
    ASSERT_EQ(bytes.size(), globalsOnly.GetLength() + functionsOnly.GetLength() + 1);
    EXPECT_EQ(bytes.back(), 0);
    EXPECT_FALSE(m_Compiler.WriteCompiled((Dir() + "/no/such/folder/a.scb").c_str(), true));
}

TEST_F(qscCompileDriverTest, NormalizedPathsFollowTheCurrentFolder)
{
    const std::string bin = Dir() + "/Game/Bin";
    ASSERT_EQ(system(("mkdir -p '" + bin + "'").c_str()), 0);
    CurrentFolder here(bin);
    qkString base(Dir().c_str());
    for (uint32_t i = 0; i < base.GetLength(); ++i)
        if (base[i] == '/')
            base[i] = '\\';
    base.MakeLower();
    const std::string root = base.c_str();
    EXPECT_EQ(std::string(qscCompilator::NormalizeCompilePath("..\\Data\\Script\\Std.scp").c_str()),
              root + "\\game\\data\\script\\std.scp");
    EXPECT_EQ(std::string(qscCompilator::NormalizeCompilePath("../../x.scp").c_str()), root + "\\x.scp");
    // A lone ".\\" names the current folder itself.
    EXPECT_EQ(std::string(qscCompilator::NormalizeCompilePath("./a.scp").c_str()), root + "\\game\\bin\\a.scp");
    EXPECT_EQ(std::string(qscCompilator::NormalizeCompilePath("Sub/B.scp").c_str()), root + "\\game\\bin\\sub\\b.scp");
    // A drive path and an absolute path stay exactly as written.
    EXPECT_STREQ(qscCompilator::NormalizeCompilePath("D:/Work/A.scp").c_str(), "D:/Work/A.scp");
    EXPECT_STREQ(qscCompilator::NormalizeCompilePath("/Data/A.scp").c_str(), "/Data/A.scp");
    // More ".." than folders leave no base.
    std::string ups;
    for (int i = 0; i < 40; ++i)
        ups += "..\\";
    EXPECT_STREQ(qscCompilator::NormalizeCompilePath((ups + "z.scp").c_str()).c_str(), "z.scp");
}

TEST_F(qscCompileDriverTest, TheFirstCompileIsNamedTestScriptUntilAFileIsGiven)
{
    EXPECT_STREQ(m_Compiler.GetCurrentFile().c_str(), "testScript.txt");
}

TEST_F(qscCompileDriverTest, AFileWithAZeroByteEndsThere)
{
    const char text[] = "s32 a;\0s32 b;";
    EXPECT_TRUE(m_Compiler.CompileText("c:\\z.scp", text, sizeof(text) - 1));
    EXPECT_GE(m_Globals.FindGlobal("a"), 0);
    EXPECT_LT(m_Globals.FindGlobal("b"), 0);
}

} // namespace

namespace {

// The bytes of a compiled-script file, written field by field from the blocks' tables (all integers
// little-endian, a string its count of characters plus one, its characters and a zero), so that a fault that
// the writer and the reader share still shows.
class GoldenBytes
{
public:
    GoldenBytes& U8(uint8_t value)
    {
        m_Bytes.push_back(value);
        return *this;
    }
    GoldenBytes& U16(uint16_t value) { return U8(value & 0xFF).U8(value >> 8); }
    GoldenBytes& U32(uint32_t value) { return U16(value & 0xFFFF).U16(value >> 16); }
    GoldenBytes& S32(int32_t value) { return U32(static_cast<uint32_t>(value)); }
    GoldenBytes& Str(const std::string& text)
    {
        U32(static_cast<uint32_t>(text.size() + 1));
        for (char c : text)
            U8(static_cast<uint8_t>(c));
        return U8(0);
    }
    GoldenBytes& Chars(const char four[5])
    {
        for (int i = 0; i < 4; ++i)
            U8(static_cast<uint8_t>(four[i]));
        return *this;
    }
    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
};

TEST_F(qscCompileDriverTest, ATwoFunctionScriptWritesTheCompiledFileByteForByte)
{
    const char* const file = "c:\\scripts\\two.scp";
    ASSERT_TRUE(CompileText("s32 n;\nvoid a()\n{\n}\nvoid b()\n{\n    a();\n}\n", file));
    m_BreakPoints.AddBreakPoint(file, 7);
    const std::string path = Dir() + "/two.scb";
    ASSERT_TRUE(m_Compiler.WriteCompiled(path.c_str(), true));

    const int32_t a = m_Functions.FindFunctionByTypeNames("a", {});
    const int32_t b = m_Functions.FindFunctionByTypeNames("b", {});
    ASSERT_EQ(b, a + 1);
    const int32_t s32 = m_Types.FindType("s32");
    const int32_t voidType = m_Types.FindType("void");
    GoldenBytes expected;
    // Globals: one, an s32 (no value follows a type other than the 8-bit string).
    expected.U32(1).Str("n").S32(s32);
    // Functions: the two script functions, natives not written; each with its name, return type, no argument
    // types or names, operator flag 0, kind 2 (script), its entry point and an empty native slot.
    expected.U32(2);
    expected.Str("a").S32(voidType).U32(0).U32(0).U8(0).S32(2).S32(4).U32(0);
    expected.Str("b").S32(voidType).U32(0).U32(0).U8(0).S32(2).S32(9).U32(0);
    // The debug flag, then the debug block: the places in the order of their table (the key modulo its 101
    // buckets), each a function index, its declaration line and file.
    expected.U8(1);
    expected.U32(2);
    const bool aFirst =
        static_cast<uint32_t>(a) % qkHashPrimeAtLeast(100) < static_cast<uint32_t>(b) % qkHashPrimeAtLeast(100);
    for (int32_t f : aFirst ? std::vector<int32_t>{a, b} : std::vector<int32_t>{b, a})
        expected.U32(static_cast<uint32_t>(f)).S32(f == a ? 4 : 8).Str(file);
    // No function has a named local; one script file; a line record a word.
    expected.U32(0);
    expected.U32(1).Str(file);
    expected.U32(16);
    for (int32_t word = 0; word < 16; ++word)
    {
        const bool call = word >= 11 && word <= 14; // the words of the call a () on line 7, with its breakpoint
        expected.U16(call ? 7 : 0).U16(0).U8(call ? 1 : 0);
    }
    expected.U32(1).Str(file).U32(1).U32(7).U32(1);
    // The code: a's header and return; b's header, the frame's void temporary for the call's result slot,
    // the call of a with that slot, and the return.
    expected.U32(OP_NAME).Chars("a_R_").Chars("void").U32(OP_NAME_END).U32(OP_RETURN);
    expected.U32(OP_NAME).Chars("b_R_").Chars("void").U32(OP_NAME_END);
    expected.U32(OP_TEMP).S32(voidType);
    expected.U32(OP_CALL_SCRIPT).S32(a).U32(0).U32(OP_END_ARGS).U32(OP_RETURN);

    EXPECT_EQ(Read(path), expected.Bytes());
}

} // namespace
