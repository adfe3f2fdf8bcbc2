// envTestSupport: the environment tests' property system, virtual file table and byte blocks.
#pragma once

#include "cVirtualTable.h"
#include "qkStreamBin.h"
#include "qkString.h"
#include "qpPropertyManager.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The property system started and a virtual file table over a folder of the test's own files (written before
// Mount), stopped and dropped at the end.
class envPresetTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(qpPropertyManager::Start(false), nullptr);
        ASSERT_TRUE(m_Folder.Make("env_presets"));
    }
    void TearDown() override
    {
        cVirtualTable::Destroy();
        qpPropertyManager::Stop();
    }
    void Write(const char* name, const std::string& text)
    {
        std::ofstream file(m_Folder.Path() / name, std::ios::binary);
        file << text;
    }
    // The folder's files, and the data folder's when asked, in the program's table.
    void Mount(const char* dataFolder = nullptr)
    {
        cVirtualTable::Destroy();
        cVirtualTable* table = cVirtualTable::Create();
        ASSERT_NE(table, nullptr);
        if (dataFolder != nullptr)
            table->AddFolder(qkString(dataFolder));
        table->AddFolder(qkString(m_Folder.Path().string().c_str()));
    }

    vhTempFolder m_Folder;
};

inline void envPut32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(uint8_t(value >> (8 * i)));
}

inline void envPutFloat(std::vector<uint8_t>& bytes, float value)
{
    uint32_t word = 0;
    std::memcpy(&word, &value, 4);
    envPut32(bytes, word);
}

inline void envPutString(std::vector<uint8_t>& bytes, const char* text)
{
    envPut32(bytes, uint32_t(std::strlen(text) + 1));
    bytes.insert(bytes.end(), text, text + std::strlen(text) + 1);
}

// Writes with the object's Serialize in the mode, or reads the bytes back with it.
template <class T> std::vector<uint8_t> envSaved(T& object, int32_t mode = qkSTREAM_MODE_WRITE)
{
    qkStreamBin out;
    out.SetMode(mode);
    object.Serialize(out);
    return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetLength());
}

template <class T> bool envRead(T& object, const std::vector<uint8_t>& bytes)
{
    qkStreamBin in;
    if (!bytes.empty())
        in.CreateCopy(bytes.data(), uint32_t(bytes.size()));
    in.SetMode(qkSTREAM_MODE_READ);
    return object.Serialize(in);
}

// The whole file as text; empty when it cannot be read.
inline std::string envReadText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
