// qoOverlayTestSupport: a fixture for the window objects: the headless window layer and recorded events.
#pragma once

#include "pfMessageBox.h"
#include "pfResource.h"
#include "pfWindowSystem.h"
#include "qoWin32.h"
#include "qoWin32Callbacks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

// One call of a callback entry: its name and the values it got.
struct qoSeenEvent
{
    std::string m_Name;
    intptr_t m_Values[5];
};

// Runs each test in the headless form with a clock moved by hand, records every callback of the tables it
// hands out, and counts the last-error boxes.
class qoOverlayTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* old = std::getenv("VH_WINDOW");
        m_HadSetting = old != nullptr;
        m_OldSetting = old != nullptr ? old : "";
        setenv("VH_WINDOW", "headless", 1);
        pfWindowShutdown();
        s_Now = 1000;
        m_OldSource = pfSetTickSource(Clock);
        s_Seen.clear();
        m_Boxes = pfMessageBoxGetLast(nullptr);
    }

    void TearDown() override
    {
        pfWindowShutdown();
        pfClearResources();
        pfSetTickSource(m_OldSource);
        if (m_HadSetting)
            setenv("VH_WINDOW", m_OldSetting.c_str(), 1);
        else
            unsetenv("VH_WINDOW");
    }

    // The number of message boxes since the test began, and the caption of the last.
    uint32_t BoxesShown(std::string* caption = nullptr) const
    {
        pfMessageBoxRecord record;
        const uint32_t count = pfMessageBoxGetLast(&record);
        if (caption != nullptr)
            *caption = record.m_Caption;
        return count - m_Boxes;
    }

    static void Record(const char* name, intptr_t a = -1, intptr_t b = -1, intptr_t c = -1, intptr_t d = -1,
                       intptr_t e = -1)
    {
        s_Seen.push_back(qoSeenEvent{name, {a, b, c, d, e}});
    }

    // Fills every entry of the object's table with a recorder.
    static void RecordAll(qoWin32& object)
    {
        qoWin32Callbacks* table = object.CreateCallbackTable();
        table->m_Paint = [](qoWin32*, pfDC) { Record("paint"); };
        table->m_Timer = [](qoWin32*, uint32_t timer) { Record("timer", timer); };
        table->m_Move = [](qoWin32*, int32_t x, int32_t y) { Record("move", x, y); };
        table->m_Size = [](qoWin32*, uint32_t type, int32_t w, int32_t h) { Record("size", type, w, h); };
        table->m_Create = [](qoWin32*) { Record("create"); };
        table->m_Destroy = [](qoWin32*) { Record("destroy"); };
        table->m_Command = [](qoWin32*, uint32_t id, uint32_t code, pfWnd) { Record("command", id, code); };
        table->m_ControlCommand = [](qoWin32*, uint32_t id, pfWnd) { Record("control", id); };
        table->m_ButtonDown = [](qoWin32*, int32_t b, int32_t x, int32_t y) { Record("down", b, x, y); };
        table->m_ButtonUp = [](qoWin32*, int32_t b, int32_t x, int32_t y) { Record("up", b, x, y); };
        table->m_Focus = [](qoWin32*, int32_t gained) { Record("focus", gained); };
        table->m_Event = [](qoWin32*, int32_t code, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
            Record("event", code, a, b, c, d);
        };
    }

    static std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const qoSeenEvent& seen : s_Seen)
            names.push_back(seen.m_Name);
        return names;
    }

    static uint32_t Clock() { return s_Now; }

    static inline uint32_t s_Now = 0;
    static inline std::vector<qoSeenEvent> s_Seen;
    pfTickSource m_OldSource = nullptr;
    uint32_t m_Boxes = 0;
    bool m_HadSetting = false;
    std::string m_OldSetting;
};
