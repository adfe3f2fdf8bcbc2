// CustomizeTemplateFile: the custom-graphics file of the templates, and the record file of a building pack.
#pragma once

#include "ClassRegisterStringValue.h"
#include "CustomizeRepro.h"

class qkStreamIO;
class qkString;

// The two file forms of the customization templates. The custom-graphics file holds a u32 count, then count
// times a name and its template; a building pack's record file holds one name and its template. Names are
// u32 n = length + 1 with n bytes ending in a zero, lower-cased when read. Reading checks every count against
// the bytes left and every tag and version, refuses anything after the last record, and keeps nothing of a
// file it refuses; each refusal is reported.
class CustomizeTemplateFile
{
public:
    using Templates = ClassRegisterStringValue<CustomizeRepro>;

    // The least bytes of a named template: a name of one byte with its length and a template of no slot.
    static constexpr uint32_t MIN_NAMED_BYTES = 4 + 1 + 6 + 4 + 2;

    // Reads the whole custom-graphics file from the stream's position; the templates replace those of out
    // only when everything was read. A name that occurs twice keeps its last template.
    static bool Read(qkStreamIO& stream, Templates& out);
    // Writes the count, then every template with its name: in the map's order, or sorted by name, so that
    // the same templates give the same bytes whatever the order they were added in.
    static void Write(qkStreamIO& stream, const Templates& templates, bool sortedByName);

    // One named template (a pack's record file), with nothing after it.
    static bool ReadNamed(qkStreamIO& stream, qkString& name, CustomizeRepro& repro);
    static void WriteNamed(qkStreamIO& stream, const qkString& name, CustomizeRepro& repro);
};
