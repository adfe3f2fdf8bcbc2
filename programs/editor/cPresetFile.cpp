// cPresetFile: the preset palettes' folder, base name and plain XML writing of a preset.
#include "cPresetFile.h"

#include "pfFile.h"
#include "qkFileSystem.h"
#include "qkPath.h"
#include "qkReportError.h"
#include "qkXML.h"
#include "qpProperty.h"

#include <string>

// Gives the preset palettes their file helpers: making the folder, taking the base name or file
// name out of a path, and writing an object's properties as XML. The helpers keep no state, and
// the writer alone reports failures, with this message and the path.
const char* const cPresetFileSaveError =
    "Impossible de sauvegarder <%s>\nV\xC3\xA9rifier que le fichier n'est pas en lecture seule.";

void cPresetFileMakeFolder(const char* folder)
{
    pfFileInfo info;
    if (!pfGetFileInfo(folder, &info))
        qkMakeDirectory(qkString(folder));
}

qkString cPresetFileBaseName(const qkString& path, const char* const suffixes[4])
{
    const std::string text = path.c_str();
    for (int i = 0; i < 4; ++i)
    {
        const size_t at = text.find(suffixes[i]);
        if (at != std::string::npos)
            return qkString(text.substr(0, at).c_str());
    }
    // The five characters are those of ".ndfx": "x.ndfx" gives "x". A text of five characters or
    // fewer has no base left.
    return qkString(text.size() > 5 ? text.substr(0, text.size() - 5).c_str() : "");
}

qkString cPresetFileName(const qkString& path)
{
    qkString name;
    qkGetFileName(name, path);
    return name;
}

bool cPresetFileWrite(qpProperty* root, void* instance, const qkString& path)
{
    pfFileInfo info;
    const bool locked =
        pfGetFileInfo(path.c_str(), &info) && !info.m_IsFolder && (info.m_IsReadOnly || !pfIsWritable(path.c_str()));
    qkXML document;
    // The tests run left to right, so a locked file or a null root ends the attempt before the
    // save touches the path.
    if (locked || root == nullptr || !root->SerializeXML(document, 2, instance) || !document.XML_SaveAs(path.c_str()))
    {
        qkREPORT(qkERR_FAILED, cPresetFileSaveError, path.c_str());
        return false;
    }
    return true;
}
