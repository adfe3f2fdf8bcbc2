// qxtpListedChoices: the steps the folder and file rows share: filling their choices from a listing, paths.
#pragma once

#include "qkString.h"

#include <cstdint>
#include <functional>

class qxtpComboItem;
struct qpFileList;

// A click inside the value takes the edit away for the click (flags 0) and opens the list of the listing:
// an unscanned listing is scanned first (by the given refresh) and replaces the choices, and an open list
// window goes so that the next opening fills a new one; a scanned, non-empty listing fills choices that are
// empty. A click outside closes an open list. Afterwards the row has its edit and "..." button (flags 3).
void qxtpClickListedItem(qxtpComboItem& item, int32_t x, int32_t y, qpFileList* list,
                         const std::function<void()>& refresh);
// The path relative to the base folder (as the program or the disk speaks them), without a leading ".\";
// the path itself when the two share nothing.
qkString qxtpRelativeToFolder(const qkString& base, const qkString& path);
// The current folder joined with the path when the path is not absolute ("X:", "\\" or "/" at its start).
qkString qxtpAbsoluteFolder(const qkString& path);
