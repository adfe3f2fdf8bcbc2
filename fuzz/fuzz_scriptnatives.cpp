// Fuzz target of the game functions' natives: the bytes choose a bound game function and its arguments (numbers
// that may be NaN or huge, strings that may climb folders or run long) and call its native on a small city, as a
// script's call would. No call may crash, and none may make a file outside the temporary tree the city runs in.
#include "FuzzHarness.h"
#include "genFunctionsScript.h"
#include "genModuleScript.h"
#include "qkString.h"
#include "qscFunctionCtrl.h"
#include "qscRuntime.h"
#include "qscTypeCtrl.h"
#include "vhTestCity.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace {

std::string Lowered(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The city and the bound natives, made once for the process. The city runs in a tree of its own two levels
// below the process's folder, so that a file made by a path that climbs out of it shows in those levels.
struct NativeWorld
{
    NativeWorld()
    {
        const std::filesystem::path root = FuzzProcessFolder("fuzz_scriptnatives");
        m_Outer = root / "outer";
        m_Bin = m_Outer / "tree" / "bin";
        std::filesystem::create_directories(m_Bin);
        m_City = std::make_unique<vhTestCity>();
        FUZZ_REQUIRE(m_City->Build(4));
        m_Runtime = &qscInit();
        RegisterGameScriptFunctions(m_Runtime->m_Functions);
        m_S32 = m_Runtime->m_Types.FindType("s32");
        m_F32 = m_Runtime->m_Types.FindType("f32");
        m_String = m_Runtime->m_Types.FindStringType();
        // The game functions that are bound, the runtime's own built-ins left out.
        size_t rows = 0;
        const genGameFunctionRow* row = genGetGameFunctionRows(rows);
        std::set<std::string> names;
        for (size_t r = 0; r < rows; ++r)
            names.insert(Lowered(row[r].m_Name));
        const qscFunctionCtrl& functions = m_Runtime->m_Functions;
        for (int32_t i = 0; i < functions.GetFunctionCount(); ++i)
        {
            const qscFunctionInfo& info = functions.GetInfo(i);
            bool plain = info.m_Native != nullptr && names.count(Lowered(info.m_Name.c_str())) > 0;
            for (const int32_t type : info.m_ArgTypes)
                plain = plain && (type == m_S32 || type == m_F32 || type == m_String);
            if (plain)
                m_Natives.push_back(i);
        }
        FUZZ_REQUIRE(!m_Natives.empty());
        std::filesystem::current_path(m_Bin);
    }

    ~NativeWorld()
    {
        m_City.reset();
        qscShutdown();
    }
    NativeWorld(const NativeWorld&) = delete;
    NativeWorld& operator=(const NativeWorld&) = delete;

    // What the two levels above the city's folder hold: nothing but the way down to it.
    bool NothingOutside() const
    {
        std::error_code error;
        for (const std::filesystem::path& level : {m_Outer.parent_path(), m_Outer})
        {
            uint32_t entries = 0;
            for (auto it = std::filesystem::directory_iterator(level, error);
                 !error && it != std::filesystem::directory_iterator(); it.increment(error))
                ++entries;
            if (entries != 1)
                return false;
        }
        return true;
    }

    std::filesystem::path m_Outer;
    std::filesystem::path m_Bin;
    std::unique_ptr<vhTestCity> m_City;
    // The script module whose timed calls, hooks and click bindings the natives fill.
    genModuleScript m_Module{nullptr};
    qscRuntime* m_Runtime = nullptr;
    std::vector<int32_t> m_Natives;
    int32_t m_S32 = -1;
    int32_t m_F32 = -1;
    int32_t m_String = -1;
};

NativeWorld& World()
{
    static NativeWorld s_World;
    return s_World;
}

// Reads the input from its start; zeros once it runs out.
class Bytes
{
public:
    Bytes(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    uint8_t Byte() { return m_At < m_Size ? m_Data[m_At++] : 0; }
    uint32_t Word()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= uint32_t(Byte()) << (8 * i);
        return value;
    }
    // A string: a climbing path, a long run or the bytes that follow (up to a zero byte).
    std::string Text()
    {
        switch (Byte() % 4)
        {
        case 0:
            return "../../../outside.txt";
        case 1:
            return std::string(5000 + Byte() * 16, 'a' + char(Byte() % 26));
        default: {
            std::string text;
            for (uint8_t c = Byte(); c != 0 && text.size() < 200; c = Byte())
                text.push_back(char(c));
            return text;
        }
        }
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_At = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    NativeWorld& world = World();
    world.m_Module.StopAllFunctions();
    Bytes bytes(data, size);
    // A few calls in a row, so that one native's state meets another's.
    for (int call = 0; call < 4 && size > 0; ++call)
    {
        const int32_t function = world.m_Natives[bytes.Byte() % world.m_Natives.size()];
        const qscFunctionInfo& info = world.m_Runtime->m_Functions.GetInfo(function);
        const size_t count = info.m_ArgTypes.size();
        // One value cell per argument, read by the native through the cell before it; the result through -1.
        std::vector<int32_t> integers(count + 1, 0);
        std::vector<float> reals(count + 1, 0.0f);
        std::vector<qkString> strings(count + 1);
        std::vector<qscStackEntry> cells(count + 2, nullptr);
        for (size_t a = 0; a < count; ++a)
        {
            const int32_t type = info.m_ArgTypes[a];
            qscStackEntry& cell = cells[count - a - 1];
            if (type == world.m_String)
            {
                strings[a] = qkString(bytes.Text().c_str());
                cell = &strings[a];
            }
            else if (type == world.m_F32)
            {
                const uint8_t kind = bytes.Byte() % 4;
                const uint32_t word = bytes.Word();
                float value = 0.0f;
                std::memcpy(&value, &word, sizeof value);
                reals[a] = kind == 0 ? std::nanf("") : kind == 1 ? 1e30f : value;
                cell = &reals[a];
            }
            else
            {
                integers[a] = int32_t(bytes.Word());
                cell = &integers[a];
            }
        }
        // The result's cell, which every native may write, is large enough for any result type.
        alignas(8) uint8_t result[sizeof(qkString) + 16] = {};
        cells[count] = result;
        info.m_Native(&cells[count + 1]);
        FUZZ_REQUIRE(world.NothingOutside());
    }
    // What they scheduled is due or not; a pass runs what is due (no script function exists, so nothing runs).
    world.m_Module.ProcessTimedCalls();
    std::error_code error;
    FUZZ_REQUIRE(std::filesystem::current_path(error) == world.m_Bin);
    return 0;
}
