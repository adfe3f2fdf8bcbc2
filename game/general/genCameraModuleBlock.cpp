// genCameraModule: the situation block of the cameras and of the two controllers, read aside and swapped in.
#include "genCameraModule.h"

#include "genCameraControllerEx.h"
#include "genCameraEx.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"

namespace {

// Writes the cameras and two controllers into a versioned section of a stream and reads them back,
// with one function for both directions. A write puts down the camera count, then key, data and
// controller name camera by camera, then two indices and the two controller blocks. A read follows
// the same order but fills a local map and local type values. After the section is closed and
// found sound, the map is swapped into the module and the controllers and current camera are set
// again. A failure before the swap leaves the module's cameras alone.
constexpr uint32_t CAMERA_BLOCK_VERSION = 104;
// A count read outside 0 to 64 is refused before any camera is made, so a damaged number cannot
// drive the loop.
constexpr int32_t CAMERA_BLOCK_MAX = 64;
genCameraModule::BlockReadListener s_BlockReadListener = nullptr;

// The stream's mode decides the direction: value is the source on a write and the destination on a
// read.
bool TransferS32(qkStreamIO& stream, int32_t& value)
{
    return stream.Serialize(&value, sizeof(value), 1) == 1;
}

} // namespace

bool genCameraModule::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    qkSerializeTag tag(stream, CAMERA_BLOCK_VERSION);
    if (!reading)
    {
        int32_t count = int32_t(m_Cameras.size());
        bool ok = TransferS32(stream, count);
        // The indices count in the map's order, which is sorted by name, and -1 stands for none.
        // With "2ndVP_Camera" and "genDefaultCamera" in the map, the second name has index 1.
        int32_t controlled = -1, current = -1, index = 0;
        for (auto& [name, camera] : m_Cameras)
        {
            qkString key(name.c_str());
            qkString controllerName(camera->GetController() != nullptr ? camera->GetController()->GetName() : "");
            ok = ok && key.Serialize(stream) && camera->Serialize(stream) && controllerName.Serialize(stream);
            if (camera.get() == m_ControlledCamera)
                controlled = index;
            if (camera.get() == m_CurrentCamera)
                current = index;
            ++index;
        }
        ok = ok && TransferS32(stream, controlled) && TransferS32(stream, current);
        // A module not ignited writes what its controllers would: the Game type.
        genCameraControllerFreeRoam spareFree(this);
        genCameraControllerEx spareBound(this);
        spareFree.SetParams(&GetCameraRecord(GCM_CAMERA_GAME));
        spareBound.SetParams(&GetCameraRecord(GCM_CAMERA_GAME));
        ok = ok && (m_FreeRoam != nullptr ? *m_FreeRoam : spareFree).Serialize(stream);
        ok = ok && (m_TerrainBound != nullptr ? *m_TerrainBound : spareBound).Serialize(stream);
        // The section is closed first in this expression, so it is closed even when a write before
        // it failed.
        return tag.CheckSectionTag() && ok;
    }

    const uint32_t version = tag.GetVersion();
    if (version < 102 || version > CAMERA_BLOCK_VERSION)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "genCameraModule: the camera block's version %u is unknown", version);
        tag.CheckSectionTag();
        return false;
    }
    int32_t count = 0;
    if (!TransferS32(stream, count) || count < 0 || count > CAMERA_BLOCK_MAX)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "genCameraModule: the camera block holds %d cameras (at most %d)", count,
                 CAMERA_BLOCK_MAX);
        tag.CheckSectionTag();
        return false;
    }
    // The cameras are read into a set of their own and swapped in only when the whole block is sound.
    std::map<std::string, std::unique_ptr<genCameraEx>> read;
    bool ok = true;
    for (int32_t i = 0; i < count && ok; ++i)
    {
        qkString name, controllerName;
        if (!name.Serialize(stream))
        {
            ok = false;
            break;
        }
        // A name without text becomes the empty key, just as AddCamera treats a null name.
        const std::string key = name.c_str() != nullptr ? name.c_str() : "";
        // Without this test emplace would keep the first camera of that name and silently drop the
        // second.
        if (read.count(key) != 0)
        {
            qkREPORT(qkERR_CORRUPT_DATA, "genCameraModule: the camera block names the camera %s twice", key.c_str());
            ok = false;
            break;
        }
        auto camera = std::make_unique<genCameraEx>();
        camera->SetName(name);
        // The controller's name is read to keep the stream in step with what was written; the
        // controllers themselves are assigned after the swap.
        ok = camera->Serialize(stream) && controllerName.Serialize(stream);
        if (ok)
            read.emplace(key, std::move(camera));
    }
    int32_t controlled = -1, current = -1;
    ok = ok && TransferS32(stream, controlled) && TransferS32(stream, current);
    int32_t freeType = GCM_CAMERA_GAME, boundType = GCM_CAMERA_GAME;
    // The types go into locals, so a fault further on leaves the live controllers as they are.
    ok = ok && genCameraControllerEx::ReadBlock(stream, freeType, "Free-Roam") &&
         genCameraControllerEx::ReadBlock(stream, boundType, "Terrain-Bound");
    // Sections of version 102 and 103 carry two more integers here, which are read past and
    // dropped before the section is closed.
    if (ok && version < 104)
    {
        int32_t dropped = 0, droppedCount = 0;
        ok = TransferS32(stream, dropped) && TransferS32(stream, droppedCount);
    }
    const bool closed = tag.CheckSectionTag();
    if (!ok || !closed || stream.HasDataError())
    {
        qkREPORT(qkERR_CORRUPT_DATA, "genCameraModule: the camera block is damaged; the cameras stay as they were");
        return false;
    }

    // After the swap the old cameras live in the local map and die when the function returns, so
    // both camera pointers must let go of them here.
    m_Cameras.swap(read);
    m_CurrentCamera = m_ControlledCamera = nullptr;
    for (auto& entry : m_Cameras)
    {
        entry.second->SetController(m_TerrainBound);
        entry.second->SetActive(false);
    }
    if (FindCamera("genDefaultCamera") == nullptr)
        AddCamera("genDefaultCamera");
    // The lookup comes first because AddCamera returns null for a name that is already there.
    genCameraEx* second = FindCamera("2ndVP_Camera");
    if (second == nullptr)
        second = AddCamera("2ndVP_Camera");
    second->SetController(m_SecondViewport);
    // The stored indices are not used: the default camera is current and controlled.
    m_ControlledCamera = FindCamera("genDefaultCamera");
    // All loaded cameras were made inactive above, so this leaves the default camera as the active
    // one.
    SetCurrentCamera(m_ControlledCamera);
    if (m_FreeRoam != nullptr)
        m_FreeRoam->TakeLoadedType(freeType);
    if (m_TerrainBound != nullptr)
        m_TerrainBound->TakeLoadedType(boundType);
    // The listener runs last, when cameras, controllers and types are in place; a refused block
    // does not reach it.
    if (s_BlockReadListener != nullptr)
        s_BlockReadListener();
    return true;
}

void genCameraModule::SetBlockReadListener(BlockReadListener listener)
{
    s_BlockReadListener = listener;
}
