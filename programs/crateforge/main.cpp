// Crateforge: packs a folder of game data into a zip-directory archive, or converts an archive into a zip file.
#include "qkDateTime.h"
#include "qkErrorManager.h"
#include "qkFileSystem.h"
#include "qkFileZipDir.h"
#include "qkPath.h"
#include "qkProgramUsage.h"
#include "qkStreamBin.h"
#include "qkString.h"
#include "qkVString.h"
#include "qkZipFormat.h"

#include <cstdio>
#include <cstring>
#include <termios.h>
#include <unistd.h>

namespace {

// The exit codes: the archive was written whole; a listed file could not be read; anything else failed
// (the output could not be opened or written, an entry could not be added).
constexpr int s_ExitDone = 0;
constexpr int s_ExitFileNotFound = -1;
constexpr int s_ExitFailed = 1;

// The packer's options, all from the command line.
struct Options
{
    bool m_Compress = true;
    qkVString m_IgnoreMasks;
    qkString m_OutputName;
};

// A file manager's folder verb has no counterpart for a console tool on this system: nothing is registered.
void RegisterExplorerVerb(const char* programPath)
{
    (void)programPath;
}

// The file-name part of the program's own path, after the last '/' or '\'.
const char* ProgramName(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\')
            name = p + 1;
    return name;
}

// Waits for one key, without echo; only a person at a terminal can press one, so without a terminal the
// program goes on at once.
void WaitForKey()
{
    if (!isatty(STDIN_FILENO))
        return;
    termios saved;
    if (tcgetattr(STDIN_FILENO, &saved) != 0)
        return;
    termios raw = saved;
    raw.c_lflag &= ~tcflag_t(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    char key = 0;
    [[maybe_unused]] const ssize_t ignored = read(STDIN_FILENO, &key, 1);
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

// The usage: on standard output when the packer is run bare or asked for help, on the error output for a
// wrong command line.
void PrintUsage(const char* programPath, std::FILE* out)
{
    const char* name = ProgramName(programPath);
    std::fprintf(out, "%s directory [output name] [/store] [/ignore:'mask']\n", name);
    std::fprintf(out, "\tdirectory      : directory to compress\n");
    std::fprintf(out, "\toutput name    : filename of the compressed archive (optional)\n");
    std::fprintf(out, "\t/store         : no compression (optional)\n");
    std::fprintf(out, "\t/ignore:'mask' : ignore files matching 'mask' (optional)\n\n");
    std::fprintf(out, "%s file.pak [/store]\n", name);
    std::fprintf(out, "\tfile.pak    : file to convert in zip file\n");
    std::fprintf(out, "\t/store      : no compression (optional)\n\n");
    std::fprintf(out, "%s file.bank [/store]\n", name);
    std::fprintf(out, "\tfile.bank   : file to convert in zip file\n");
    std::fprintf(out, "\t/store      : no compression (optional)\n\n");
    std::fprintf(out, "Example : %s TextureData /store /ignore:.tga /ignore:.bmp\n\n", name);
    std::fprintf(out, "Note : You could use the explorer to make your pack files.\n");
    std::fprintf(out, "Select a folder in My Computer or Explorer and right click over it.\n");
    std::fprintf(out, "In the popup menu, select \"Convert to qkZipDir File...\".\n");
    std::fflush(out);
}

// Whether the lower-cased argument begins with the option's text, after a '/' or a '-'. Only the start
// counts, so that a path such as /srv/store/art.pak stays a path.
bool IsOption(const qkString& lowered, const char* option)
{
    const char* text = lowered.c_str();
    return (text[0] == '/' || text[0] == '-') && std::strncmp(text + 1, option, std::strlen(option)) == 0;
}

void ParseOptions(Options& options, int argc, char** argv)
{
    for (int i = 2; i < argc; ++i)
    {
        qkString argument(argv[i]);
        qkString lowered = argument;
        lowered.MakeLower();
        if (IsOption(lowered, "store"))
            options.m_Compress = false;
        else if (IsOption(lowered, "ignore:"))
            options.m_IgnoreMasks.push_back(qkString(std::strchr(lowered.c_str(), ':') + 1));
        else
            options.m_OutputName = argument; // a path on the disk keeps its case
    }
}

// Every '/' turned into '\', as the data speak paths.
qkString WithBackslashes(const qkString& path)
{
    qkString out = path;
    for (uint32_t i = 0; i < out.GetLength(); ++i)
        if (out[i] == '/')
            out[i] = '\\';
    return out;
}

// The folder's own name: its last non-empty component, or empty when there is none ("." and ".." are not
// names).
qkString LastComponent(const qkString& folder)
{
    qkString trimmed = WithBackslashes(folder);
    while (trimmed.GetLength() > 0 && trimmed[trimmed.GetLength() - 1] == '\\')
        trimmed.Remove(trimmed.GetLength() - 1, 1);
    qkString name;
    qkGetFileName(name, trimmed);
    if (name == "." || name == ".." || (trimmed.GetLength() == 2 && trimmed[1] == ':'))
        return qkString();
    return name;
}

// The archive lies beside the folder: "Data\Textures" packs into "Data\Textures.pak". A folder given as "."
// or ".." is resolved first; a root has no name, and the caller must then name the output.
bool DefaultOutputName(const qkString& folder, qkString& output)
{
    qkString path = WithBackslashes(folder);
    if (LastComponent(path).IsEmpty())
    {
        if (!qkFullPath(path))
            return false;
        path = WithBackslashes(path);
    }
    const qkString name = LastComponent(path);
    if (name.IsEmpty())
        return false;
    while (path.GetLength() > 0 && path[path.GetLength() - 1] == '\\')
        path.Remove(path.GetLength() - 1, 1);
    output = path;
    output.Append(".pak");
    return true;
}

// The name of an entry read from the list, relative to the packed folder, lower case, with no leading
// separator.
qkString EntryName(const qkString& folderNormal, const qkString& path)
{
    qkString lowered = path;
    qkNormalizePath(lowered);
    qkString name;
    if (lowered.GetLength() >= folderNormal.GetLength() &&
        std::strncmp(lowered.c_str(), folderNormal.c_str(), folderNormal.GetLength()) == 0)
        name = qkString(lowered.c_str() + folderNormal.GetLength());
    else
        qkGetFileName(name, lowered);
    if (name.GetLength() > 0 && name[0] == '/')
        name.Remove(0, 1);
    if (name.GetLength() > 0 && name[0] == '\\')
        name.Remove(0, 1);
    return name;
}

// Copies every entry of the open archive into the output with the time it has stored, each under the
// prefix folder when there is one (a nested archive's entries go under its title). The current entry is
// read as it stands: finding it again by name would take the first of two entries whose names differ only
// in case, and could walk the archive in circles. False when an entry cannot be read or added; the others
// are still copied.
bool CopyEntries(qkFileZipDir& input, const qkString& inputPath, qkFileZipDir& output, const qkString& prefix,
                 bool store)
{
    if (!input.GoToFirstFile())
        return false;
    bool ok = true;
    do
    {
        qkZipEntryInfo info;
        qkString name;
        if (!input.GetCurrentFileInfo(info, name))
        {
            ok = false;
            break;
        }
        qkStreamBin stream;
        if (!input.ExtractCurrentFile(stream, true))
        {
            std::printf("failed to extract <%s> from <%s>", name.c_str(), inputPath.c_str());
            ok = false;
            continue;
        }
        stream.Seek(0, 0);
        qkString newName = name;
        if (!prefix.IsEmpty())
        {
            newName = prefix;
            qkAddTrailingBackslash(newName);
            qkPathAppend(newName, name);
            qkNormalizePath(newName);
        }
        if (!output.AddFile(newName.c_str(), stream, stream.GetLength(), qkZipFormat::EntryTime(info), store))
            ok = false;
    } while (input.GoToNextFile());
    return ok;
}

// Adds every entry of a nested archive under its title at the top of the new archive. False when the nested
// archive cannot be read whole; what could be read is added.
bool Flatten(qkFileZipDir& output, const qkString& path, bool store)
{
    qkString title;
    qkGetFileTitle(title, path);
    title.MakeLower();
    qkFileZipDir nested;
    if (!nested.Open(path.c_str(), "rb"))
        return false;
    return CopyEntries(nested, path, output, title, store);
}

int Convert(const qkString& inputPath, const Options& options)
{
    std::printf("convert to zip file...");
    std::fflush(stdout);
    qkString outputPath = inputPath;
    qkReplaceExtension(outputPath, "zip");
    qkFileZipDir input;
    if (!input.Open(inputPath.c_str(), "r"))
        return s_ExitFailed;
    qkFileZipDir output;
    if (!output.Open(outputPath.c_str(), "wpk"))
        return s_ExitFailed;
    bool ok = CopyEntries(input, inputPath, output, qkString(), !options.m_Compress);
    input.Close();
    if (!output.Close())
        ok = false;
    return ok ? s_ExitDone : s_ExitFailed;
}

int PackFolder(const qkString& folderArgument, Options& options)
{
    qkString folder = WithBackslashes(folderArgument);
    if (folder.IsEmpty() || folder[folder.GetLength() - 1] != '\\')
        folder.Append("\\");
    qkString folderNormal = folder;
    qkNormalizePath(folderNormal);
    if (options.m_OutputName.IsEmpty() && !DefaultOutputName(folder, options.m_OutputName))
    {
        std::printf("no output name for <%s> : give one on the command line\n", folder.c_str());
        return s_ExitFailed;
    }

    std::printf("building file list : ");
    std::fflush(stdout);
    qkVString list;
    qkListFiles(list, folder, "*.*", /*recursive=*/true, /*sort=*/true, /*foldersOnly=*/false);
    std::printf("%d file found.\n", int(list.size()));
    std::printf("output file : %s\n", options.m_OutputName.c_str());
    std::printf(options.m_Compress ? "[use compression]\n" : "[store only]\n");
    for (const qkString& mask : options.m_IgnoreMasks)
        std::printf("Ignore '*%s*'\n", mask.c_str());
    std::printf("\narchive in progress...                 ");
    std::fflush(stdout);

    qkFileZipDir output;
    if (!output.Open(options.m_OutputName.c_str(), "wb"))
        return s_ExitFailed;
    const bool store = !options.m_Compress;
    bool ok = true;
    int index = 1;
    for (const qkString& listed : list)
    {
        const int k = index++;
        qkString path = listed;
        qkString lowered = path;
        qkNormalizePath(lowered);
        if (qkIsDirectoryPath(path))
        {
            std::printf("\t<%s> skipped\n", path.c_str());
            continue;
        }
        bool ignored = false;
        for (const qkString& mask : options.m_IgnoreMasks)
            ignored = ignored || mask.IsEmpty() || std::strstr(lowered.c_str(), mask.c_str()) != nullptr;
        if (ignored)
            continue;
        std::printf("\b\b\b\b\b\b\b\b\b\b\b\b\b\b(%05d/%05d).", k, int(list.size()));
        qkString extension;
        qkGetExtension(extension, path);
        if (extension == "pak")
        {
            if (!Flatten(output, path, store))
                ok = false;
            continue;
        }
        qkStreamBin stream;
        if (!stream.Open(path.c_str()))
        {
            std::printf("File not found : <%s>\n", path.c_str());
            output.Close();
            std::fflush(stdout);
            return s_ExitFileNotFound;
        }
        qkDateTime time;
        qkGetFileTime(time, path, true);
        if (!output.AddFile(EntryName(folderNormal, path).c_str(), stream, stream.GetLength(), time, store))
            ok = false;
    }
    if (!output.Close())
        ok = false;
    return ok ? s_ExitDone : s_ExitFailed;
}

} // namespace

int main(int argc, char** argv)
{
    // The packer keeps a log of what went wrong beside the archives it writes.
    if (qkErrorManager* errors = qkErrorManager::Get())
        errors->SetLogToFile(true);
    if (qkProgramUsage::AsksForHelp(argc, argv))
    {
        std::printf("usage:\n");
        PrintUsage(argv[0], stdout);
        return s_ExitDone;
    }
    // A '-' option the packer does not know is a wrong command line; a '/' word may be a path, which stays one.
    for (int i = 1; i < argc; ++i)
    {
        qkString lowered(argv[i]);
        lowered.MakeLower();
        if (argv[i][0] == '-' && (i == 1 || (!IsOption(lowered, "store") && !IsOption(lowered, "ignore:"))))
        {
            std::fprintf(stderr, "%s: unknown option %s\n", ProgramName(argv[0]), argv[i]);
            std::fprintf(stderr, "usage:\n");
            PrintUsage(argv[0], stderr);
            return qkEXIT_USAGE;
        }
    }
    RegisterExplorerVerb(argv[0]);
    std::printf("\nCrateforge v1.3 <%s>\n\n", __TIMESTAMP__);
    if (argc < 2)
    {
        PrintUsage(argv[0], stdout);
        std::printf("\nPress any key...");
        std::fflush(stdout);
        WaitForKey();
        std::fflush(stdout);
        return s_ExitDone;
    }

    Options options;
    ParseOptions(options, argc, argv);
    const qkString input(argv[1]);
    qkString lowered = input;
    lowered.MakeLower();
    // A folder is packed whatever its name holds ("packs\\empty", "art.bank.src"): only a file is converted.
    const bool convert =
        (std::strstr(lowered.c_str(), "pak") != nullptr || std::strstr(lowered.c_str(), "bank") != nullptr) &&
        !qkIsDirectoryPath(input);
    const int result = convert ? Convert(input, options) : PackFolder(input, options);
    std::fflush(stdout);
    return result;
}
