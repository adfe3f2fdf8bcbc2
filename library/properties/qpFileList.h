// qpFileList: the list of files or folders that every file or folder restriction of one folder shares.
#pragma once

#include "qkBoost.h"
#include "qkVString.h"

// The entries found under one folder (and filter) and whether they have been scanned yet. The restriction
// manager keeps one reference per key and every restriction made for that key another, so that all of them
// see the same entries and the disk is scanned once per refresh.
struct qpFileList
{
    qkVString m_Entries;
    bool m_Scanned = false;
};

qkSHARED_DECLARE(qpFileList);
