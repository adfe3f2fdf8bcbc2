// gmoHintRoadTypeIndex: the road type a construction tree node stands for, as the hint blocks count them.
#include "gmoHintRoadTypeIndex.h"

#include <strings.h>

int32_t gmoHintRoadTypeIndex(const char* node)
{
    static const char* const s_Types[gmoHINT_ROAD_TYPE_NONE] = {"ROADS2_TYPE1", "ROADS2_TYPE1_2", "ROADS2_TYPE2",
                                                                "ROADS2_TYPE3"};
    if (node == nullptr)
        return gmoHINT_ROAD_TYPE_NONE;
    for (int32_t i = 0; i < gmoHINT_ROAD_TYPE_NONE; ++i)
        if (strcasecmp(node, s_Types[i]) == 0)
            return i;
    return gmoHINT_ROAD_TYPE_NONE;
}
