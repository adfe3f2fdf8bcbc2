// plImportOp: the kinds of import operation that a Main.ini section's Type names, and their result codes.
#pragma once

#include <cstdint>

class qkEnum;

// The kind of one section of a pack's Main.ini; its names are the values of the key Type, compared without
// regard to case. None refuses the section.
enum plImportOp : int32_t
{
    plImportOp_None = -1,
    plImportOp_BuildingGraph = 0,
    plImportOp_CustomizeGraph,
    plImportOp_IconGraph,
    plImportOp_BuildingXml,
    plImportOp_CustomizeXml,
    plImportOp_CG,
    plImportOp_TreeRoot,
    plImportOp_Overlay,
    plImportOp_LaunchBat,
    plImportOp_LargeBuildings,
    plImportOp_Cultures,
    plImportOp_Count
};
// The names of the kinds (qkEnumOf<plImportOp>), without the prefix "plImportOp_".
qkEnum* qkGetEnumDescriptor(const plImportOp*);

// What an import, a check or an apply ends with: success, or the failure (or question) the main window shows.
enum : int32_t
{
    plResult_Success = -1,
    plResult_CantRegisterPack = 0,
    plResult_CorruptedPack = 1,
    plResult_FileAlreadyExists = 2,
    plResult_ReadOnlyFile = 3,
    plResult_NecessaryFileNotFound = 4,
    plResult_CantOpenFile = 5,
    plResult_CantWriteFile = 6,
    plResult_CantFindIniSection = 7,
    plResult_CantLaunchBat = 8,
    plResult_Failed = 9,
};

// The buttons a result's message box answers with.
enum : int32_t
{
    plAnswer_Ok = 1,
    plAnswer_Cancel = 2,
};
