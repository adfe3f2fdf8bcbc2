// qpRestrictionManager: the keeper of the file and folder lists that file and folder restrictions share.
#pragma once

#include "qkBoost.h"
#include "qkSTLAllocator.h"
#include "qkString.h"
#include "qkVString.h"
#include "qpFileList.h"

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

class qpRestrictionDirectory;
class qpRestrictionFile;
class qpStringPool;

// Makes the file and folder restrictions, giving every restriction of the same folder and filter one shared
// list of candidates. One manager exists while the property system runs; it is published through Get.
class qpRestrictionManager
{
public:
    explicit qpRestrictionManager(qpStringPool* pool);
    ~qpRestrictionManager();
    qpRestrictionManager(const qpRestrictionManager&) = delete;
    qpRestrictionManager& operator=(const qpRestrictionManager&) = delete;

    // The published manager, null while none is; Publish replaces it (null withdraws it).
    static qpRestrictionManager* Get();
    static void Publish(qpRestrictionManager* manager);

    // A new File restriction on the normalised folder with the extensions turned into patterns ("tga" and
    // ".tga" give "*.tga"), holding the list kept under "folder\patterns" (made empty and unscanned when new).
    boost::shared_ptr<qpRestrictionFile> CreateFileRestriction(const char* folder, const qkVString& extensions);
    // A new Directory restriction on the folder as given, holding the list kept under "folder\\*.*".
    boost::shared_ptr<qpRestrictionDirectory> CreateFolderRestriction(const char* folder);

    // The normal form of a folder in the list keys: a drive path canonicalised, lower case, '\' separators,
    // no doubled separator, and (with dropTrailing) no trailing one.
    static void NormalizeFolder(qkString& folder, bool dropTrailing);

private:
    using ListMap = std::map<const qkString*, boost::shared_ptr<qpFileList>, std::less<const qkString*>,
                             qkSTLAllocator<std::pair<const qkString* const, boost::shared_ptr<qpFileList>>>>;

    // The list under the pooled key, made when absent.
    boost::shared_ptr<qpFileList> ListFor(ListMap& map, const qkString& key);

    qpStringPool* m_Pool;
    qkVString m_Components;
    ListMap m_FileLists;
    ListMap m_FolderLists;
};
