// pfResource: the program's resources by number: icons, cursors, menu templates and accelerator tables.
#pragma once

#include "pfAccelerator.h"
#include "pfWindowTypes.h"

#include <cstdint>

// One line of a menu template. Depth 0 items belong to the bar; an item with pfMF_POPUP opens a popup whose
// items follow with depth + 1.
struct pfMenuTemplateItem
{
    uint32_t m_Depth = 0;
    uint32_t m_Flags = 0;
    uint32_t m_Command = 0;
    const char* m_Text = nullptr;
};

// A program registers its resources at start (they are copied); a second registration of a number replaces
// the first. Icons and cursors may name an image file (BMP) for the SDL form; null keeps the default look.
bool pfRegisterMenuResource(uint32_t id, const pfMenuTemplateItem* items, uint32_t count);
bool pfRegisterAcceleratorResource(uint32_t id, const pfAccel* entries, uint32_t count);
bool pfRegisterIconResource(uint32_t id, const char* imagePath);
bool pfRegisterCursorResource(uint32_t id, const char* imagePath);
// Forgets every registered resource.
void pfClearResources();

// The loaders: a new menu or table built from the template, the icon or cursor of the number. The number
// pfIDI_APPLICATION / pfIDC_ARROW with a null instance gives the standard icon or arrow. Null, last error
// pfERROR_RESOURCE_MISSING, when the number is not registered.
pfMenu pfLoadMenu(pfInstance instance, uint32_t id);
pfAccelTable pfLoadAccelerators(pfInstance instance, uint32_t id);
pfIcon pfLoadIcon(pfInstance instance, uint32_t id);
pfCursor pfLoadCursor(pfInstance instance, uint32_t id);
// The resource number of an icon handle (0 for none).
uint32_t pfGetIconResourceId(pfIcon icon);
// The black stock brush.
pfBrush pfGetBlackBrush();
