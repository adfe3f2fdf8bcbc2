// qoWidgetType: the TYPE names of the widget classes and the table of their creators.
#include "qoWidgetType.h"

#include "qkMem.h"
#include "qoInterpolationManager.h"
#include "qoWidget.h"

#include <strings.h>

namespace {

// Ties widget type names, type ids and creator functions together through three arrays that share
// one index, the id from 0 to 11. The two name tables differ only at id 9, CURVE when reading and
// GRAPHIC when writing, so their order must be changed in step.
const char* const s_ReadNames[qoWIDGET_TYPE_COUNT] = {"WIDGET",  "BUTTON", "EDIT",  "PROGRESS", "GROUP",  "HSCROLL",
                                                      "VSCROLL", "LIST",   "COMBO", "CURVE",    "RENDER", "ANIMATION"};
const char* const s_WrittenNames[qoWIDGET_TYPE_COUNT] = {"WIDGET", "BUTTON",  "EDIT",    "PROGRESS",
                                                         "GROUP",  "HSCROLL", "VSCROLL", "LIST",
                                                         "COMBO",  "GRAPHIC", "RENDER",  "ANIMATION"};

qoWidget* CreatePlainWidget()
{
    return qkNEW(qoInterpolationManager::s_MemCategory, qoWidget);
}

// Only entry 0 is initialized; the other eleven start as null until qoSetWidgetCreator fills them.
qoWidgetCreator s_Creators[qoWIDGET_TYPE_COUNT] = {CreatePlainWidget};

} // namespace

uint32_t qoWidgetTypeFromName(const qkString& name)
{
    if (name.IsEmpty())
        return qoWIDGET_TYPE_INVALID;
    for (int32_t type = 0; type < qoWIDGET_TYPE_COUNT; ++type)
        if (strcasecmp(name.c_str(), s_ReadNames[type]) == 0)
            return static_cast<uint32_t>(type);
    return qoWIDGET_TYPE_INVALID;
}

const char* qoWidgetTypeName(int32_t type)
{
    return type >= 0 && type < qoWIDGET_TYPE_COUNT ? s_WrittenNames[type] : "Unknown";
}

void qoSetWidgetCreator(int32_t type, qoWidgetCreator creator)
{
    // Id 0 is left out here, though the getter accepts it, so the built-in creator stays; an id
    // out of range is ignored.
    if (type > 0 && type < qoWIDGET_TYPE_COUNT)
        s_Creators[type] = creator;
}

qoWidgetCreator qoGetWidgetCreator(int32_t type)
{
    return type >= 0 && type < qoWIDGET_TYPE_COUNT ? s_Creators[type] : nullptr;
}
