// FillDesignFolder: folders and design files of a folder as items of a tree.
#include "FillDesignFolder.h"

#include "qkFileSystem.h"
#include "qkPath.h"
#include "qkString.h"
#include "qkVString.h"

void FillDesignFolder(pfDesktopTreeCtrl& tree, pfDesktopTreeCtrl::Item parent, const qkString& folder)
{
    qkVString entries;
    qkListFiles(entries, folder, qkString("*.*"), false, false, false);
    for (const qkString& entry : entries)
    {
        if (qkIsDirectoryPath(entry))
        {
            // The listing names a folder with its trailing separator: the name is the last part before it.
            qkString path(entry);
            while (path.GetLength() > 0 &&
                   (path.c_str()[path.GetLength() - 1] == '\\' || path.c_str()[path.GetLength() - 1] == '/'))
                path.Remove(path.GetLength() - 1, 1);
            qkString name;
            qkGetFileName(name, path);
            FillDesignFolder(tree, tree.InsertItem(parent, name.c_str(), 0, 1), path);
            continue;
        }
        qkString extension;
        qkGetExtension(extension, entry);
        // The comparison of qkString ignores case.
        if (!(extension == "ini") && !(extension == "xml"))
            continue;
        qkString title;
        qkGetFileTitle(title, entry);
        tree.InsertItem(parent, title.c_str(), 2, 2);
    }
}
