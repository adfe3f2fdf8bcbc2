// Fuzz target of the binding file: reads the input as a binding file (UTF-8 or UTF-16), then dispatches every
// slot once and checks that only declared actions are bound and that each bound slot reaches its callback.
#include "FuzzHarness.h"
#include "genEventEvt.h"
#include "genModuleEvent.h"
#include "qkErrorManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

const char* const s_Actions[] = {"CameraZoomIn", "CameraMoveForward", "SnapShot", "ResetEventDefault", "A"};
constexpr int32_t s_ActionCount = int32_t(sizeof(s_Actions) / sizeof(s_Actions[0]));
int32_t s_Calls[s_ActionCount];

bool Count(const void*, void* user)
{
    ++s_Calls[reinterpret_cast<intptr_t>(user)];
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::string s_Path;
    if (s_Path.empty())
    {
        // Bad lines are reported on most inputs; the reports are not what is being tested here.
        for (uint32_t code : {0u, 0xFFFFFFFDu, 0xFFFFFFFFu})
        {
            qkErrorEntry entry;
            qkErrorManager::Get()->GetError(code, entry);
            entry.m_Handler = nullptr;
            qkErrorManager::Get()->SetHandler(entry);
        }
        s_Path = FuzzProcessFolder("fuzz_eventbindings") + "/bindings.ini";
    }
    FILE* file = std::fopen(s_Path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    std::fclose(file);
    if (!written)
        return 0;
    genModuleEvent events(nullptr);
    // Half the actions are declared before the file is read, the others after it.
    for (int32_t i = 0; i < s_ActionCount; i += 2)
        events.SetActionCallback(s_Actions[i], Count, reinterpret_cast<void*>(intptr_t(i)));
    if (!events.ReadBindingFile(qkString(s_Path.c_str())))
        std::abort();
    for (int32_t i = 1; i < s_ActionCount; i += 2)
        events.SetActionCallback(s_Actions[i], Count, reinterpret_cast<void*>(intptr_t(i)));
    events.LoadDefaultBindings();
    const genEventPosition position;
    for (int32_t modifier = 0; modifier < 4; ++modifier)
    {
        events.SetInputModifier(modifier);
        for (int32_t event = 0; event < genEventEvt::EventCount; ++event)
        {
            const int32_t keys = event <= genModuleEvent::EVENT_KEYDOWN ? 256 : 1;
            for (int32_t key = 0; key < keys; ++key)
            {
                const char* bound = events.GetBoundAction(event, uint8_t(key), modifier);
                int32_t action = -1;
                for (int32_t i = 0; bound != nullptr && i < s_ActionCount; ++i)
                    if (std::strcmp(bound, s_Actions[i]) == 0)
                        action = i;
                if (bound != nullptr && action < 0)
                    std::abort();
                const int32_t before = action >= 0 ? s_Calls[action] : 0;
                if (events.Dispatch(event, uint8_t(key), &position) != (action >= 0))
                    std::abort();
                if (action >= 0 && s_Calls[action] != before + 1)
                    std::abort();
            }
        }
    }
    // The default copy puts the same bindings back.
    const uint32_t bindings = events.GetBindingCount();
    events.BindAction("SnapShot", genModuleEvent::EVENT_MOVE, 3);
    events.RestoreDefaultBindings();
    if (events.GetBindingCount() != bindings)
        std::abort();
    std::remove(s_Path.c_str());
    return 0;
}
