// plImportOp: the name table of the import operation kinds.
#include "plImportOp.h"

#include "qkEnum.h"

namespace {

// Gives each import operation kind the text that a Type key is matched against. The entries stand
// in the order of the enumerators in plImportOp.h, from None at -1 through BuildingGraph at 0 to
// Cultures at 10, so a new kind goes at the same place in both lists, before the closing null.
const char* const s_ImportOpNames[] = {"plImportOp_None = -1",
                                       "plImportOp_BuildingGraph = 0",
                                       "plImportOp_CustomizeGraph",
                                       "plImportOp_IconGraph",
                                       "plImportOp_BuildingXml",
                                       "plImportOp_CustomizeXml",
                                       "plImportOp_CG",
                                       "plImportOp_TreeRoot",
                                       "plImportOp_Overlay",
                                       "plImportOp_LaunchBat",
                                       "plImportOp_LargeBuildings",
                                       "plImportOp_Cultures",
                                       nullptr};

} // namespace

qkDEFINE_ENUM_DESCRIPTOR(plImportOp, "plImportOp_", s_ImportOpNames)
