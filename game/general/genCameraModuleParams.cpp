// genCameraModule: the twelve parameter sets' files, read at Ignite and written by the tools.
#include "genCameraModule.h"

#include "pfFile.h"
#include "pfMessageBox.h"
#include "qkReportError.h"
#include "qkXML.h"
#include "qpIterator.h"
#include "qpPropertySet.h"

#include <string>

namespace {

// Reads and writes the parameter sets as XML, one file for each camera type, with the property
// table tying fields to keys. A load works on a copy, checks it against the set's old values and
// then replaces the set, marked as changed so that Process hands it to the controllers. A save
// goes straight from the set to the file and tells the user when it fails.
const char* const s_DefaultFolder = "../data/system/";
std::string s_Folder = s_DefaultFolder;

} // namespace

// The folder is joined to the file name as it stands, so it needs its closing slash: "mods/" gives
// "mods/camera_Free.xml".
void genCameraModule::SetParamsFolder(const char* folder)
{
    s_Folder = folder != nullptr ? folder : s_DefaultFolder;
}

qkString genCameraModule::GetParamsPath(int32_t type)
{
    const char* name = genCameraParams::GetTypeName(type);
    qkString path;
    path.Sprintf("%scamera_%s%s", s_Folder.c_str(), name != nullptr ? name : "Game", ".xml");
    return path;
}

void genCameraModule::LoadAllParams()
{
    for (int32_t type = 0; type < GCM_CAMERA_COUNT; ++type)
    {
        // The reset wipes the type as well, so it is set again before the load, which may return
        // early.
        m_Params[type] = genCameraParams();
        m_Params[type].SetType(E_GCM_CameraParam(type));
        LoadParams(type);
    }
}

bool genCameraModule::LoadParams(int32_t type)
{
    if (type < 0 || type >= GCM_CAMERA_COUNT)
        return false;
    qpPropertySet<genCameraParams>* table = genCameraParams::GetPropertyTable();
    if (table == nullptr)
        return false;
    const qkString path = GetParamsPath(type);
    qkXML document;
    if (!document.XML_InitFromFile(path.c_str()))
    {
        // A missing file leaves the defaults; a file that is there but does not parse is told.
        pfFileInfo info;
        if (pfGetFileInfo(path.c_str(), &info))
            qkREPORT(qkERR_CORRUPT_DATA, "genCameraModule: %s is no parameter file; the set keeps its values",
                     path.c_str());
        return false;
    }
    genCameraParams& params = m_Params[type];
    // Read into a copy, so that a refused value falls back to what the set held.
    genCameraParams read = params;
    qpIterator iterator = table->GetIterator(&read);
    if (!qpTreePropertySet::SerializeXML(iterator, document, 0))
        return false;
    // The check must come before the assignment, while params still holds the old values to fall
    // back on.
    read.RefuseUnsound(params, path.c_str());
    params = read;
    // Set after the assignment, which copies the changed flag along with the other fields.
    params.SetChanged(true);
    return true;
}

bool genCameraModule::SaveParams(int32_t type)
{
    // A type out of range fails silently; the message box is for a set that exists but could not
    // be written.
    if (type < 0 || type >= GCM_CAMERA_COUNT)
        return false;
    qpPropertySet<genCameraParams>* table = genCameraParams::GetPropertyTable();
    const qkString path = GetParamsPath(type);
    bool saved = false;
    if (table != nullptr)
    {
        qkXML document;
        qpIterator iterator = table->GetIterator(&m_Params[type]);
        saved = qpTreePropertySet::SerializeXML(iterator, document, 2) && document.XML_SaveAs(path.c_str());
    }
    if (!saved)
    {
        qkString text;
        text.Sprintf("Impossible de sauvegarder <%s>\nV\xC3\xA9rifier que le fichier n'est pas en lecture seule.",
                     path.c_str());
        pfMessageBox("Warning", text.c_str(), pfMessageBoxButtons::Ok, pfMessageBoxIcon::Warning);
    }
    return saved;
}
