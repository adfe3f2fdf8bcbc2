// ovwPictureFile: a picture file of the disk registered as a graphic of the widget manager and shown in a widget.
#include "ovwPictureFile.h"
#include "pfDiskPath.h"
#include "qgUtils.h"
#include "qkString.h"
#include "qoGraphicCtrl.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"

#include <filesystem>

bool ovwShowPictureFile(qoWidget* widget, const char* path, uint32_t maxSide, std::string* diskPath)
{
    std::string disk;
    qgImageInfo info;
    if (widget == nullptr || path == nullptr || *path == 0 || !pfDiskPathExists(path, &disk) ||
        !qgUtils::GetImageInfo(disk.c_str(), info) || info.m_Width == 0 || info.m_Height == 0 ||
        info.m_Width > maxSide || info.m_Height > maxSide)
        return false;
    // Named by its whole path, so that the graphic is found again from any working folder.
    std::error_code error;
    const std::filesystem::path whole = std::filesystem::absolute(disk, error);
    if (!error)
        disk = whole.lexically_normal().string();
    if (diskPath != nullptr)
        *diskPath = disk;
    qoWidgetManager* widgets = qoWidgetManager::Get();
    if (widgets != nullptr && widgets->HasServices())
    {
        // The graphics are mapped by their upper-case names, as they are looked up; the files are found in any
        // case on the disk.
        qkString name(disk.c_str());
        name.MakeUpper();
        qoGraphicCtrl& graphics = widgets->GetGraphicCtrl();
        const bool known = graphics.FindGraphic(name.c_str()) >= 0;
        if (!known)
            graphics.AddGraphicFromFile(name, widget);
        widget->SetTexture(name, 0);
        if (!known)
            widgets->BuildTexturePages();
    }
    return true;
}
