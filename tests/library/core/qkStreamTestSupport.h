// qkStreamTestSupport: report capture and a temporary folder for the stream tests.
#pragma once

#include "qkErrorManager.h"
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

// Records every report of the given codes while alive. A registered code gets its own entry back
// afterwards; an unregistered code (such as corrupt data) is caught by swapping the default handler, so
// that the registry is left exactly as it was.
class qkStreamReports
{
public:
    explicit qkStreamReports(std::vector<uint32_t> codes) : m_Codes(std::move(codes))
    {
        qkErrorManager* errors = qkErrorManager::Get();
        m_Outer = s_Active;
        s_Active = this;
        m_PreviousDefault = errors->SetDefaultHandler(Record);
        for (uint32_t code : m_Codes)
        {
            if (!errors->IsRegistered(code))
                continue;
            qkErrorEntry previous;
            errors->GetError(code, previous);
            m_Previous.push_back(previous);
            qkErrorEntry capture = previous;
            capture.m_Handler = Record;
            errors->SetHandler(capture);
        }
    }
    ~qkStreamReports()
    {
        qkErrorManager* errors = qkErrorManager::Get();
        for (const qkErrorEntry& previous : m_Previous)
            errors->SetHandler(previous);
        errors->SetDefaultHandler(m_PreviousDefault);
        s_Active = m_Outer;
    }
    qkStreamReports(const qkStreamReports&) = delete;
    qkStreamReports& operator=(const qkStreamReports&) = delete;

    // Messages of the watched codes, in order; reports of other codes are listed with "other: ".
    const std::vector<std::string>& Messages() const { return m_Messages; }
    size_t Count() const { return m_Messages.size(); }

private:
    static bool Record(const qkErrorInfo& info)
    {
        if (s_Active == nullptr)
            return false;
        bool watched = false;
        for (uint32_t code : s_Active->m_Codes)
            watched = watched || code == info.m_Code;
        s_Active->m_Messages.push_back(watched ? std::string(info.m_Message) : "other: " + std::string(info.m_Message));
        return false;
    }

    static inline qkStreamReports* s_Active = nullptr;
    std::vector<uint32_t> m_Codes;
    std::vector<qkErrorEntry> m_Previous;
    std::vector<std::string> m_Messages;
    qkErrorHandler m_PreviousDefault = nullptr;
    qkStreamReports* m_Outer = nullptr;
};

// A fresh folder under the system's temporary folder, removed with everything in it afterwards.
class qkTempFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("qkStreamTest"));
        m_Folder = m_Temp.Path();
    }
    void TearDown() override { m_Temp.Remove(); }

    std::string PathOf(const std::string& name) const { return (m_Folder / name).string(); }

    void WriteBytes(const std::string& name, const std::string& bytes) const
    {
        std::filesystem::create_directories((m_Folder / name).parent_path());
        std::ofstream out(m_Folder / name, std::ios::binary);
        out << bytes;
    }
    std::string ReadBytes(const std::string& name) const
    {
        std::ifstream in(m_Folder / name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    vhTempFolder m_Temp;
    std::filesystem::path m_Folder;
};
