// qkForward: forward declarations of the core's classes, for headers that only name them by reference.
#pragma once

// Base: strings and containers.
class qkString;
class qkUniString;
class qkVString;
class qkTree;
class qkTreeNode;

// Base: memory, errors, clocks, profiler.
class qkMem;
class qkMemoryPool;
class qkErrorManager;
class qkClock;
class qkChronoManager;
class qkProbaseNode;

// Core: paths, files, streams, archives and configuration.
class qkDateTime;
class qkStreamIO;
class qkStreamIn;
class qkStreamOut;
class qkStreamBin;
class qkHDFile;
class qkFile;
class qkFileZipDir;
class qkFileZipDirTable;
class qkZipReader;
class qkZipWriter;
class qkINI;
class qkINISection;
class qkIniEditable;
class qkXML;
class qkXMLNode;
