// SPDX-License-Identifier: MIT
// Whether a file exists, as the program counts files on every system.
#pragma once

#include <string>

// True for an ordinary or read-only file; false for folders, hidden and system files.
bool FileExists(const std::string& path);
