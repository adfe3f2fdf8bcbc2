// qgFontVBRing: the font ring's buffers, made by the engine's bank of vertex buffers.
#include "qgFontVBRing.h"

#include "qgEngineDx.h"
#include "qgVBCtrl.h"
#include "qgVBDx.h"

namespace {
constexpr uint32_t PT_TRIANGLELIST = 4;
}

void qgFontVBRing::CreateBuffer(Ref& buffer)
{
    buffer.reset();
    if (qgEngineDx* engine = qgEngineDx::Get())
        buffer = engine->GetVBCtrl().CreateVB(BufferSize(), qgVBDx::USAGE_DYNAMIC | qgVBDx::USAGE_WRITEONLY,
                                              FORMAT_MASK, PT_TRIANGLELIST);
}
