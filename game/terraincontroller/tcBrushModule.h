// tcBrushModule: the terrain's editing brushes.
#pragma once

#include "wdModuleBase.h"

// The height, soil, forest, tool, texture and passage brushes; they come with the terrain's editing. It
// already keeps the polygon mode that a situation load switches off.
class tcBrushModule : public wdModuleBase
{
public:
    explicit tcBrushModule(wdControllerBase* controller) : wdModuleBase(controller) {}
    const char* GetName() override { return "tcBrushModule"; }

    void SetPolygonMode(bool on) { m_PolygonMode = on; }
    bool IsPolygonMode() const { return m_PolygonMode; }

private:
    bool m_PolygonMode = false;
};
