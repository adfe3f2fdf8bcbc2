// qpRestrictionManager: the restrictions by path, the restriction kinds, and the shared file and folder lists.
#pragma once

#include "qkBoost.h"
#include "qkSTLAllocator.h"
#include "qkString.h"
#include "qkVString.h"
#include "qkVector.h"
#include "qpFactories.h"
#include "qpFileList.h"

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

class qpRestriction;
class qpRestrictionDirectory;
class qpRestrictionFile;
class qpStringPool;
class qpVariable;

// Keeps the restrictions that apply to properties by path, whatever their class, and attaches them to the
// variables installed under those paths; makes restrictions by kind name; and makes the file and folder
// restrictions, giving every restriction of the same folder and filter one shared list of candidates that it
// rescans on request. One manager exists while the property system runs; it is published through Get.
class qpRestrictionManager
{
public:
    using PooledRange = std::pair<const qkString* const*, const qkString* const*>;
    // Told the pooled components of every path a restriction is added for.
    using ChangeHook = void (*)(PooledRange components);
    using KindMap = std::map<qkString, qpRestrictionFactory, qkStringLess,
                             qkSTLAllocator<std::pair<const qkString, qpRestrictionFactory>>>;

    explicit qpRestrictionManager(qpStringPool* pool);
    ~qpRestrictionManager();
    qpRestrictionManager(const qpRestrictionManager&) = delete;
    qpRestrictionManager& operator=(const qpRestrictionManager&) = delete;

    // The published manager, null while none is; Publish replaces it (null withdraws it).
    static qpRestrictionManager* Get();
    static void Publish(qpRestrictionManager* manager);

    // The restriction registered at exactly the path, empty when none is.
    boost::shared_ptr<qpRestriction> FindRestriction(PooledRange components) const;
    boost::shared_ptr<qpRestriction> FindRestriction(const char* path);
    // Attaches the restriction registered for the path to the variable when its value type is the variable's
    // element type; true when one was attached.
    bool AttachRestriction(const qkVString& components, qpVariable& variable);
    // Registers the restriction for the path, replacing one registered there before; false for an empty path.
    bool AddRestriction(PooledRange components, const boost::shared_ptr<qpRestriction>& restriction);
    bool AddRestriction(const char* path, const boost::shared_ptr<qpRestriction>& restriction);
    bool AddRestriction(const qkVString& components, const boost::shared_ptr<qpRestriction>& restriction);
    void SetChangeHook(ChangeHook hook) { m_ChangeHook = hook; }

    // Stores the 7 restriction factories; RegisterRestrictionKind stores one (case-insensitive name).
    void RegisterRestrictionKinds();
    void RegisterRestrictionKind(const char* name, qpRestrictionFactory factory);
    // A new restriction of the named kind, empty for a name without a factory.
    boost::shared_ptr<qpRestriction> CreateRestriction(const char* kindName) const;
    const KindMap& GetKindMap() const { return m_KindMap; }

    // A new File restriction on the normalised folder with the extensions turned into patterns ("tga" and
    // ".tga" give "*.tga"), holding the list kept under "folder\patterns" (made empty and unscanned when new).
    boost::shared_ptr<qpRestrictionFile> CreateFileRestriction(const char* folder, const qkVString& extensions);
    // A new Directory restriction on the folder as given, holding the list kept under "folder\\*.*".
    boost::shared_ptr<qpRestrictionDirectory> CreateFolderRestriction(const char* folder);

    // Refills the list kept for the folder and patterns with the files found under the folder, relative to
    // it (without their extension when one pattern is given); nothing when no such list was ever made.
    void RefreshFileList(const char* folder, const qkVString& patterns);
    // Refills the list kept for the folder with every folder under it, relative to it.
    void RefreshFolderList(const char* folder);

    // The normal form of a folder in the list keys: a drive path canonicalised, lower case, '\' separators,
    // no doubled separator, and (with dropTrailing) no trailing one.
    static void NormalizeFolder(qkString& folder, bool dropTrailing);
    // The key of a folder's list, which its restrictions and its refresh share: the folder with a trailing
    // backslash (normalised, unless it is ".\\"), given back in text, followed by "*.*".
    static qkString FolderListKey(const char* folder, qkString& text);

private:
    // One component of the tree of restrictions by path: the restriction at exactly this path, if any.
    struct Node
    {
        boost::shared_ptr<qpRestriction> m_Restriction;
        qkVector<Node> m_Sons;
        const qkString* m_Name = nullptr;
    };

    static Node* FindIn(qkVector<Node>& nodes, const qkString* name);
    static const Node* FindIn(const qkVector<Node>& nodes, const qkString* name);
    PooledRange Pool(const qkVString& components);
    using ListMap = std::map<const qkString*, boost::shared_ptr<qpFileList>, std::less<const qkString*>,
                             qkSTLAllocator<std::pair<const qkString* const, boost::shared_ptr<qpFileList>>>>;

    // The list under the pooled key, made when absent.
    boost::shared_ptr<qpFileList> ListFor(ListMap& map, const qkString& key);
    // The list under the pooled key, or null when none was made.
    boost::shared_ptr<qpFileList> ExistingList(ListMap& map, const qkString& key);

    qpStringPool* m_Pool;
    qkVector<const qkString*> m_PooledComponents;
    qkVString m_Components;
    qkVector<Node> m_Tree;
    ListMap m_FileLists;
    ListMap m_FolderLists;
    KindMap m_KindMap;
    ChangeHook m_ChangeHook = nullptr;
};
