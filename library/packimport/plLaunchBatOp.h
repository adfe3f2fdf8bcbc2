// plLaunchBatOp: the operation that runs a batch file that lies in the data folder.
#pragma once

#include "plImportOperation.h"

// The operation that runs a batch file that lies in the data folder (kind LaunchBat). Its keys are read and checked
// here; applying it reports that its body is still to come, and fails without writing.
class plLaunchBatOp final : public plImportOperation
{
public:
    void Read(int32_t kind, const qkString& section, qkINI& ini) override;
    int32_t Check() override;
    int32_t Apply(const qkString& packFolder) override;
};
