// plLaunchBatOp: the operation that names a batch file of the data folder to run, which is never run.
#pragma once

#include "plImportOperation.h"

// The operation that names a batch file below the data folder to run (kind LaunchBat). Such a file is command
// text for another system's shell, so it is never run: the check refuses the pack with 8 naming the file, before
// any operation writes.
class plLaunchBatOp final : public plImportOperation
{
public:
    void Read(int32_t kind, const qkString& section, qkINI& ini) override;
    int32_t Check() override;
    int32_t Apply(const qkString& packFolder) override;

private:
    int32_t Refuse();
};
