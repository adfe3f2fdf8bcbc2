// Fuzz target of the custom-graphics merge: the input holds a custom-graphics file (its length in the first four
// bytes) and a pack's record file (the rest); the pack is imported against a scratch data folder. An accepted
// merge holds exactly the file's records with the pack's added, sorted by name (the game's reader takes both
// inputs whole); a refused one leaves the file byte for byte.
#include "CustomizeRepro.h"
#include "CustomizeTemplateFile.h"
#include "FuzzHarness.h"
#include "plImportHost.h"
#include "plImportOp.h"
#include "plImporter.h"
#include "qkDateTime.h"
#include "qkFileZipDir.h"
#include "qkMem.h"
#include "qkStreamBin.h"
#include "qkString.h"
#include "qkUniString.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

class FuzzHost : public plImportHost
{
public:
    qkUniString& GetCurrentFile() override { return m_CurrentFile; }
    int32_t ShowResult(int32_t) override { return plAnswer_Ok; }

private:
    qkUniString m_CurrentFile;
};

bool AddEntry(qkFileZipDir& zip, const char* name, const uint8_t* data, size_t size)
{
    qkDateTime time;
    qkStreamBin stream;
    stream.CreateCopy(size != 0 ? data : reinterpret_cast<const uint8_t*>(""), static_cast<uint32_t>(size));
    return zip.AddFile(name, stream, size, time, false);
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports({{qkERR_CORRUPT_DATA, "Corrupt", FuzzSilentHandler}});
    if (size < 4 || size > 256 * 1024)
        return 0;
    uint32_t fileSize = 0;
    std::memcpy(&fileSize, data, 4);
    if (fileSize > size - 4)
        return 0;
    const uint8_t* file = data + 4;
    const uint8_t* record = file + fileSize;
    const size_t recordSize = size - 4 - fileSize;

    static const fs::path s_Root = fs::canonical(FuzzProcessFolder("fuzz_cgmerge"));
    const fs::path packs = s_Root / "downloads";
    const fs::path data_ = s_Root / "DATA";
    std::error_code ignored;
    fs::remove_all(data_, ignored);
    fs::create_directories(data_, ignored);
    fs::create_directories(packs, ignored);
    fs::current_path(packs, ignored);
    const fs::path cg = data_ / "custom.cg";
    FUZZ_REQUIRE(FuzzWriteFile(cg.string(), file, fileSize));
    {
        qkFileZipDir zip((packs / "cg.pkb").c_str(), "wb");
        const char mainIni[] = "[a]\nType = CG\nPath = custom.cg\nElements = r.rec\n";
        FUZZ_REQUIRE(AddEntry(zip, "main.ini", reinterpret_cast<const uint8_t*>(mainIni), sizeof mainIni - 1));
        FUZZ_REQUIRE(AddEntry(zip, "r.rec", record, recordSize));
        FUZZ_REQUIRE(zip.Close());
    }

    FuzzHost host;
    int32_t result = plResult_Failed;
    {
        plImporter importer(host);
        importer.SetDataFolder(data_.c_str());
        result = importer.Import(qkToWideString(qkString("cg.pkb")));
    }
    const std::string after = ReadAll(cg);
    if (result != plResult_Success)
    {
        FUZZ_REQUIRE(after.size() == fileSize && std::memcmp(after.data(), file, fileSize) == 0);
        return 0;
    }
    // Both inputs were accepted, so the game's reader takes them whole; the merge is their union written in order.
    qkStreamBin fileStream;
    fileStream.CreateCopy(fileSize != 0 ? file : data, uint32_t(fileSize));
    CustomizeTemplateFile::Templates expected(100);
    FUZZ_REQUIRE(CustomizeTemplateFile::Read(fileStream, expected));
    qkStreamBin recordStream;
    recordStream.CreateCopy(recordSize != 0 ? record : data, uint32_t(recordSize));
    qkString name;
    CustomizeRepro* added = qkNEW(qkMEM_CAT_DEFAULT, CustomizeRepro);
    const bool read = CustomizeTemplateFile::ReadNamed(recordStream, name, *added);
    if (CustomizeRepro* old = expected.Remove(name))
        qkDELETE(old);
    expected.Insert(name, added);
    FUZZ_REQUIRE(read);
    qkStreamBin canonical;
    CustomizeTemplateFile::Write(canonical, expected, true);
    FUZZ_REQUIRE(after.size() == canonical.GetLength() &&
                 std::memcmp(after.data(), canonical.GetBuffer(), after.size()) == 0);
    FUZZ_REQUIRE(ReadAll(data_ / "custom.cg.bak") == std::string(reinterpret_cast<const char*>(file), fileSize));
    return 0;
}
