// qkUniDesc: the registry of text descriptions of the current language, and their reading and reloading.
#pragma once

#include "qkString.h"
#include "qkVector.h"
#include "qkVirtualBase.h"

class qkUniDescFile;
class qkUniString;

// Keeps the text descriptions, each a table of wide texts by key read from a UTF-16 file in the current
// language's folder, and reloads all of them when the language changes through the instruction
// "qkSetLanguage". One registry exists per process, made by Init.
class qkUniDesc : public qkVirtualBase
{
public:
    using DescList = qkVector<qkUniDescFile*>;

    qkUniDesc() = default;
    // Destroys every description (DeleteAll).
    ~qkUniDesc() override;
    qkUniDesc(const qkUniDesc&) = delete;
    qkUniDesc& operator=(const qkUniDesc&) = delete;

    // Creates the registry (empty list, empty folder), registers it as a singleton and registers the
    // instruction "qkSetLanguage" with the instruction registry. A second call changes nothing.
    static void Init();
    // The registry made by Init, or null before it ran.
    static qkUniDesc* Get();

    // Reads the description file name from the language folder; null (reported) when it cannot be read. The
    // caller owns the result.
    qkUniDescFile* LoadDesc(const qkString& name, const qkString& tag);
    // Replaces every description of the list by its file read again from the current language folder; a
    // description that cannot be read leaves its place empty, and empty places are skipped.
    void ReloadAll();
    // Parses one line "KEY "text"" into the description; a line of blanks is ignored, a key without a
    // quoted text is reported and enters nothing.
    static void ReadLine(qkUniDescFile& description, const qkUniString& line);
    // Parses every line of a description's text (split at line feeds, the last piece included).
    static void ReadText(qkUniDescFile& description, const qkUniString& text);
    // Destroys every description of the list and empties it.
    void DeleteAll();

    // Hands a description to the list, which owns it from then on (null is refused).
    void AddDesc(qkUniDescFile* description);
    const DescList& GetDescs() const { return m_Descs; }

    const qkString& GetLanguageFolder() const { return m_LanguageFolder; }
    void SetLanguageFolder(const qkString& folder) { m_LanguageFolder = folder; }

private:
    DescList m_Descs;
    qkString m_LanguageFolder;
};
