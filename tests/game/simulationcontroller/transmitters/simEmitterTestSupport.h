// simEmitterTestSupport: what the emitter tests share: a property manager, caught failure reports, record bytes.
#pragma once

#include "qkErrorManager.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qpIterator.h"
#include "qpPropertyManager.h"
#include "qpVariable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Starts the property manager and catches the failure reports for the test's length.
class simEmitterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(qpPropertyManager::Start(false), nullptr);
        Messages().clear();
        m_Previous = qkErrorManager::Get()->SetHandler({qkERR_FAILED, "Failed", &Catch});
    }
    void TearDown() override
    {
        qkErrorManager::Get()->SetHandler({qkERR_FAILED, "Failed", m_Previous});
        qpPropertyManager::Stop();
    }
    static std::vector<std::string>& Messages()
    {
        static std::vector<std::string> s_Messages;
        return s_Messages;
    }
    static bool Catch(const qkErrorInfo& info)
    {
        Messages().push_back(info.m_Message);
        return false;
    }

    // The bytes an object writes as its record.
    template <class T> static std::vector<uint8_t> Written(T& object)
    {
        qkStreamBin stream;
        stream.SetMode(qkSTREAM_MODE_WRITE);
        EXPECT_TRUE(object.Serialize(stream));
        return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
    }
    // Reads the bytes into the object; the record's result.
    template <class T> static bool Read(T& object, std::vector<uint8_t> bytes)
    {
        qkStreamBin stream;
        stream.Attach(bytes.data(), uint32_t(bytes.size()));
        stream.SetMode(qkSTREAM_MODE_READ);
        return object.Serialize(stream);
    }
    // The names of the properties an iterator walks, in order.
    static std::vector<std::string> Names(qpIterator it)
    {
        std::vector<std::string> names;
        if (!it.IsValid())
            return names;
        do
            names.push_back(it.GetName());
        while (it.MoveToNextSibling());
        return names;
    }

    qkErrorHandler m_Previous = nullptr;
};
