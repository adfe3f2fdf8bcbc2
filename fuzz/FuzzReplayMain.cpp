// Replays a fuzz target over every file of its seed corpus, so that the unit-test run catches regressions.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// Defined by the one target linked with this main; C linkage makes the names match.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s <corpus folder or file>...\n", argv[0]);
        return 2;
    }
    int files = 0;
    for (int i = 1; i < argc; ++i)
    {
        std::vector<std::filesystem::path> inputs;
        // With an error code, a missing path answers false instead of throwing, so it reaches the
        // message and exit code 2.
        std::error_code ec;
        if (std::filesystem::is_directory(argv[i], ec))
        {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[i]))
                if (entry.is_regular_file())
                    inputs.push_back(entry.path());
        }
        else if (std::filesystem::is_regular_file(argv[i], ec))
            inputs.emplace_back(argv[i]);
        else
        {
            std::fprintf(stderr, "no such corpus: %s\n", argv[i]);
            return 2;
        }
        for (const auto& path : inputs)
        {
            std::ifstream in(path, std::ios::binary);
            // The extra parentheses keep this from being parsed as a function declaration. An
            // empty file gives size 0, possibly with a null pointer.
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // A failed check traps or aborts inside the target, ending the whole replay there.
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            ++files;
        }
    }
    std::printf("replayed %d inputs\n", files);
    // An empty folder replays 0 inputs and returns 1, so a run that tested nothing fails.
    return files > 0 ? 0 : 1;
}
