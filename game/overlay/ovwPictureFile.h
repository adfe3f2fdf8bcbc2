// ovwPictureFile: shows a picture file of the disk (a portrait, a snapshot) in a widget of the game's interface.
#pragma once

#include <cstdint>
#include <string>

class qoWidget;

// Finds the file on the disk in any case and with either slash, refuses a picture wider or taller than
// maxSide, registers it with the widget manager's graphics the first time and sets it as the widget's texture.
// False, the widget's texture left as it was, when the file is missing, unreadable or too large. Without a
// widget manager with its services (a test without a device) the file is only checked.
bool ovwShowPictureFile(qoWidget* widget, const char* path, uint32_t maxSide, std::string* diskPath = nullptr);
