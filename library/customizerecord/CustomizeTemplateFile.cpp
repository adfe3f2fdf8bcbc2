// CustomizeTemplateFile: reading and writing the custom-graphics file and a building pack's record file.
#include "CustomizeTemplateFile.h"

#include "CustomizeReproElement.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkStreamIO.h"
#include "qkString.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Moves customization templates between a stream and a map, or a single name and template. Both
// readers go through ReadOne and then demand that the stream is used up, while both writers end in
// WriteNamed, so a record has the same layout in either file form. Each entry point sets the
// stream's mode itself, since the records below it choose their direction by that mode.
bool NothingFollows(qkStreamIO& stream)
{
    const uint32_t left = stream.GetRemaining();
    if (left == 0)
        return true;
    qkREPORT(qkERR_CORRUPT_DATA, "Customization templates: %u bytes follow the last record", left);
    return false;
}

// A name and its template; the name is lower-cased by its reader.
bool ReadOne(qkStreamIO& stream, qkString& name, CustomizeRepro& repro)
{
    return CustomizeReproElement::SerializeName(stream, name) && repro.Serialize(stream);
}

} // namespace

bool CustomizeTemplateFile::Read(qkStreamIO& stream, Templates& out)
{
    stream.SetMode(qkSTREAM_MODE_READ);
    stream.ClearDataError();
    uint32_t count = 0;
    if (stream.Serialize32(&count) != 1)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "Customization templates: the file ends before its count");
        return false;
    }
    // With the minimum of 17 bytes a template, 100 bytes left admit at most 5; a larger count is
    // refused before anything is allocated.
    if (count > stream.GetRemaining() / MIN_NAMED_BYTES)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "Customization templates: %u templates do not fit in the file", count);
        return false;
    }
    // Templates gather in a local map, so an early return frees them and leaves out untouched.
    Templates read(100);
    for (uint32_t i = 0; i < count; ++i)
    {
        qkString name;
        CustomizeRepro* repro = qkNEW(qkMEM_CAT_DEFAULT, CustomizeRepro);
        if (!ReadOne(stream, name, *repro))
        {
            // Not yet in the map, so nothing else would free it.
            qkDELETE(repro);
            qkREPORT(qkERR_CORRUPT_DATA, "Customization templates: template %u of %u is damaged", i + 1, count);
            return false;
        }
        // Insert refuses a taken key and would leave the new template without an owner, so the
        // earlier one is removed and deleted first.
        if (CustomizeRepro* old = read.Remove(name))
            qkDELETE(old);
        read.Insert(name, repro);
    }
    if (!NothingFollows(stream))
        return false;
    // After the swap the local map holds the previous templates and deletes them on return.
    out.Swap(read);
    return true;
}

void CustomizeTemplateFile::Write(qkStreamIO& stream, const Templates& templates, bool sortedByName)
{
    stream.SetMode(qkSTREAM_MODE_WRITE);
    // The pointers are borrowed; the map still owns the templates.
    std::vector<std::pair<qkString, CustomizeRepro*>> order;
    order.reserve(templates.GetCount());
    templates.ForEach([&order](const qkString& name, CustomizeRepro* repro) { order.emplace_back(name, repro); });
    if (sortedByName)
        std::sort(order.begin(), order.end(),
                  [](const auto& a, const auto& b) { return std::strcmp(a.first.c_str(), b.first.c_str()) < 0; });
    uint32_t count = static_cast<uint32_t>(order.size());
    stream.Serialize32(&count);
    for (auto& [name, repro] : order)
        WriteNamed(stream, name, *repro);
}

// Unlike Read, this fills the caller's name and template directly, so their contents count only
// when it returns true.
bool CustomizeTemplateFile::ReadNamed(qkStreamIO& stream, qkString& name, CustomizeRepro& repro)
{
    stream.SetMode(qkSTREAM_MODE_READ);
    stream.ClearDataError();
    return ReadOne(stream, name, repro) && NothingFollows(stream);
}

void CustomizeTemplateFile::WriteNamed(qkStreamIO& stream, const qkString& name, CustomizeRepro& repro)
{
    stream.SetMode(qkSTREAM_MODE_WRITE);
    // A local copy keeps the caller's const name out of the two-way Serialize.
    qkString key = name;
    key.Serialize(stream);
    repro.Serialize(stream);
}
