// SPDX-License-Identifier: MIT
// What the program takes from the operating system, in plain C++ (no Qt), so that the
// Windows backend cross-compiles with mingw-w64 and is tested under wine.
// Texts crossing this boundary are bytes of the system's single-byte code page. Paths are
// the bytes the system's file calls take: on Windows that is the same ANSI code page, on
// Linux the file system's own bytes, passed through unchanged (QFile::decodeName and
// encodeName convert them on both systems).
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Registry, read only. The calls mirror advapi32 so the reading rules above them stay
// the same on every system; results are Win32 error codes (0 = success).
using RegKey = std::uintptr_t;
inline constexpr RegKey kHKeyLocalMachine = 0x80000002u;
inline constexpr long kErrorSuccess = 0;
inline constexpr long kErrorFileNotFound = 2;
inline constexpr long kErrorInvalidHandle = 6;
inline constexpr long kErrorMoreData = 234;
inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegDword = 4;

class Registry {
public:
    virtual ~Registry() = default;
    virtual long OpenKey(RegKey root, const std::string& subKey, std::uint32_t options,
                         std::uint32_t access, RegKey* key) = 0;
    // data/size as RegQueryValueExA: size in, bytes written out.
    virtual long QueryValue(RegKey key, const std::string& valueName, std::uint32_t* type,
                            unsigned char* data, std::uint32_t* size) = 0;
    virtual long CloseKey(RegKey key) = 0;
};

// The system's registry (Linux: a small stand-in, see the backend).
Registry& SystemRegistry();

// Directory search for one path with no attribute bits asked for: ordinary and read-only
// files match; folders, hidden and system files do not (on Linux a dot-file is hidden).
bool FindOrdinaryFile(const std::string& path);

// Starts the program file at path (no arguments, no command-line parsing) with a normal,
// activated window; does not wait. False if it cannot start.
bool StartProgram(const std::string& path);

// Hands a document or address to the desktop shell ("open", owner = active window); does
// not wait for the program that opens it. False when the shell could not take the request
// (Linux: xdg-open could not be started).
bool ShellOpen(const std::string& document);

// Single-byte code page <-> UTF-16 (Windows: the ANSI code page; Linux: Windows-1252).
// A character the code page cannot hold becomes '?'. In Windows-1252 every byte has a
// character (the five unassigned ones map to U+0081, U+008D, U+008F, U+0090, U+009D, as
// Windows maps them), so any bytes survive FromCodePage followed by ToCodePage.
std::string ToCodePage(const std::u16string& text);
std::u16string FromCodePage(const std::string& bytes);

// Folder of the running program, without a trailing separator.
std::string ProgramFolder();

// The home folder the user's account names (Linux: the password database), for when HOME is
// not set; empty when there is none (always on Windows, where %APPDATA% is used instead).
std::string AccountHomeFolder();

}  // namespace platform
