// qgFontDx: making a font and drawing texts through the engine.
#include "qgFontDx.h"

#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qkMem.h"

qgFontDx* qgFontDx::Create(const char* fileName, uint32_t textureSize, uint32_t first, uint32_t second)
{
    qgFontDx* font = qkNEW(qkMEM_CAT_DEFAULT, qgFontDx);
    if (font == nullptr)
        return nullptr;
    font->m_FileName = fileName != nullptr ? fileName : "";
    font->m_TextureSize = textureSize;
    font->m_First = first;
    font->m_Second = second;
    return font;
}

qgFontDx::~qgFontDx() = default;

void qgFontDx::DrawTxt(float x, float y, float depth, uint32_t colour, const char* text, uint32_t flags)
{
    if (text == nullptr || text[0] == 0)
        return;
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    qgDrawRecord record;
    record.m_Kind = qgDrawRecord::Kind_Text;
    record.m_X = x;
    record.m_Y = y;
    record.m_Depth = depth;
    record.m_Colour = colour;
    record.m_Flags = flags;
    record.m_Text = text;
    record.m_Font = this;
    engine->RecordDraw(record);
}
