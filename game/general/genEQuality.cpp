// genEQuality: the quality levels' name table.
#include "genEQuality.h"

#include "qkEnum.h"

namespace {

const char* const s_QualityTable[] = {"genEQuality_HIGH",     "genEQuality_MEDIUM", "genEQuality_LOW",
                                      "genEQuality_DISABLED", "genEQuality_MAX",    nullptr};

} // namespace

qkDEFINE_ENUM_DESCRIPTOR(genEQuality, "genEQuality_", s_QualityTable)
