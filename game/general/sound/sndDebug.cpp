// sndDebug: the lines of the sound table and their drawing on top of the 3-D view.
#include "sndDebug.h"

#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qsSoundDatabase.h"
#include "qsSoundDatabaseElement.h"
#include "qsSoundEngine.h"
#include "qsSoundWave.h"

#include <memory>

namespace {

// The line buffer, with room for 512 characters.
std::unique_ptr<qkString> s_Buffer;

} // namespace

// Calling it again keeps the existing buffer. DrawSoundList also works without one.
void sndDebug::CreateBuffer()
{
    if (s_Buffer == nullptr)
    {
        s_Buffer = std::make_unique<qkString>();
        s_Buffer->Reserve(512);
    }
}

void sndDebug::FreeBuffer()
{
    s_Buffer.reset();
}

const char* sndDebug::StatusName(int32_t status)
{
    switch (status)
    {
    case 1:
        return "Free";
    case 2:
        return "Done";
    case 4:
        return "Play";
    case 8:
        return "Paused";
    case 16:
        return "hw released";
    default:
        return "???";
    }
}

std::vector<qkString> sndDebug::BuildLines(qsSoundDatabase& database, int32_t& highlighted)
{
    // One past the last occupied slot: with slots 0 and 5 in use n is 6, and the gaps 1 to 4 get
    // "None" lines so that the line index stays the slot number.
    int32_t n = 0;
    for (int32_t i = 0; i < qsSoundDatabase::SLOT_COUNT; ++i)
        if (database.GetSlot(i) != nullptr)
            n = i + 1;
    highlighted = -1;
    // Only priorities below 100 can be highlighted. The strict comparison keeps the first of
    // equals: priorities 40, 20, 20 highlight slot 1.
    int32_t lowest = 100;
    for (int32_t i = 0; i < n; ++i)
        if (qsSoundWave* sound = database.GetSlot(i); sound != nullptr && sound->GetPriority() < lowest)
        {
            lowest = sound->GetPriority();
            highlighted = i;
        }
    std::vector<qkString> lines;
    lines.reserve(size_t(n));
    qkString line;
    for (int32_t j = 0; j < n; ++j)
    {
        qsSoundWave* sound = database.GetSlot(j);
        const qsSoundDatabaseElement* entry = sound != nullptr ? sound->GetEntry() : nullptr;
        if (sound == nullptr)
            line.Sprintf("%2d  %-32.32s  %-6s", j, "No name", "None");
        else if (entry == nullptr)
            line.Sprintf("%2d  %-32.32s  %-6s", j, "No name", StatusName(sound->GetStatus()));
        else
        {
            const qkString& file = entry->GetFileName();
            // Keeps the end of a long path, where the file's own name stands: of 42 characters the
            // first 12 are skipped.
            const char* name = file.GetLength() > 30 ? file.c_str() + (file.GetLength() - 30) : file.c_str();
            const char* type = sound->IsStreaming() ? "stream" : sound->Is3D() ? "3D" : "2D";
            float left = 0.0f, right = 0.0f;
            sound->GetVolumeLevels(left, right);
            // Widths and order follow HEADER, so a changed column has to be changed in both.
            line.Sprintf("%2d  %-32.32s  %-6s  %-6s  %1d  %1d %3d  %1.2f %1.2f %3d", j, name, type,
                         StatusName(sound->GetStatus()), int(sound->GetSettings().m_Loop),
                         int(sound->GetSettings().m_KeepInMemory), int(sound->GetVolume()), double(left), double(right),
                         sound->GetPriority());
        }
        lines.push_back(line);
    }
    return lines;
}

// Rebuilds the lines on each call and draws the background first, then the header and the rows
// over it. With no sounds the header appears alone, without a background.
void sndDebug::DrawSoundList(float x, float y, float z)
{
    qsSoundEngine* engine = qsSoundEngine::Get();
    qsSoundDatabase* database = engine != nullptr ? engine->GetDatabase() : nullptr;
    qgEngineDx* render = qgEngineDx::Get();
    if (database == nullptr || render == nullptr)
        return;
    int32_t highlighted = -1;
    const std::vector<qkString> lines = BuildLines(*database, highlighted);
    const int32_t n = int32_t(lines.size());
    // Ten units a row plus 30 for the header and margins: 4 rows give a height of 70, from y - 5
    // to y + 65, and the last row starts at y + 45.
    if (n > 0)
        render->DrawRect(int32_t(x) - 10, int32_t(y) - 5, 580, n * 10 + 30, BACKGROUND, z);
    qgFontDx* font = render->GetDebugFont();
    if (font == nullptr)
        return;
    font->DrawTxt(x, y, z, TEXT, HEADER, 0);
    for (int32_t j = 0; j < n; ++j)
    {
        if (s_Buffer != nullptr)
            *s_Buffer = lines[size_t(j)];
        // Falls back to the built line itself when CreateBuffer has not run or FreeBuffer already
        // has.
        const qkString& text = s_Buffer != nullptr ? *s_Buffer : lines[size_t(j)];
        // With nothing to highlight the index is -1, which no row matches, so every row gets the
        // TEXT colour.
        font->DrawTxt(x, y + 15.0f + 10.0f * float(j), z, j == highlighted ? HIGHLIGHT : TEXT, text.c_str(), 0);
    }
}
