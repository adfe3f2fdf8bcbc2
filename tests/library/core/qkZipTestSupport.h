// qkZipTestSupport: a fresh temporary folder per test and byte helpers for the archive tests.
#pragma once

#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

using qkZipBytes = std::vector<uint8_t>;

// Each test gets its own folder under the system temp folder, removed afterwards.
class qkZipFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("qkZipTest"));
        m_Folder = m_Temp.Path();
    }
    void TearDown() override { m_Temp.Remove(); }

    std::string PathOf(const std::string& name) const { return (m_Folder / name).string(); }

    static qkZipBytes ReadBytes(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return qkZipBytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    static void WriteBytes(const std::string& path, const qkZipBytes& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    static qkZipBytes TextBytes(const std::string& text) { return qkZipBytes(text.begin(), text.end()); }

    // Bytes that compress well but are not all alike, so that inflating them is really exercised.
    static qkZipBytes Pattern(size_t size, uint32_t seed = 1)
    {
        qkZipBytes bytes(size);
        uint32_t state = seed;
        for (size_t i = 0; i < size; ++i)
        {
            state = state * 214013u + 2531011u;
            bytes[i] = uint8_t("abcdefgh \n"[(state >> 16) % 10]);
        }
        return bytes;
    }
    // Bytes that do not compress.
    static qkZipBytes Noise(size_t size, uint32_t seed = 7)
    {
        qkZipBytes bytes(size);
        uint32_t state = seed;
        for (size_t i = 0; i < size; ++i)
        {
            state = state * 1103515245u + 12345u;
            bytes[i] = uint8_t(state >> 23);
        }
        return bytes;
    }

    static uint32_t Get16(const qkZipBytes& b, size_t at) { return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8; }
    static uint32_t Get32(const qkZipBytes& b, size_t at) { return Get16(b, at) | Get16(b, at + 2) << 16; }
    static void Put32(qkZipBytes& b, size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b[at + i] = uint8_t(v >> (8 * i));
    }
    static void Put16(qkZipBytes& b, size_t at, uint32_t v)
    {
        b[at] = uint8_t(v);
        b[at + 1] = uint8_t(v >> 8);
    }

    vhTempFolder m_Temp;
    std::filesystem::path m_Folder;
};

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// Runs a program from an argument list (no shell), in the folder (empty: the current one), its standard
// output into the named file (or discarded), and gives its exit code, or -1 when it could not be started.
inline int qkZipRunTool(const std::vector<std::string>& args, const std::string& outputPath = "/dev/null",
                        const std::string& folder = "")
{
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
