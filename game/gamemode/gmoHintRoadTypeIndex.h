// gmoHintRoadTypeIndex: the road type a construction tree node stands for, as the hint blocks count them.
#pragma once

#include <cstdint>

// 0 for "ROADS2_TYPE1", 1 for "ROADS2_TYPE1_2", 2 for "ROADS2_TYPE2", 3 for "ROADS2_TYPE3", compared without regard
// to case; gmoHINT_ROAD_TYPE_NONE for any other name, the empty and the null name included.
constexpr int32_t gmoHINT_ROAD_TYPE_NONE = 4;
int32_t gmoHintRoadTypeIndex(const char* node);
