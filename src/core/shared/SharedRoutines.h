// SPDX-License-Identifier: MIT
// Small routines shared by the windows and the best-times file.
#pragma once

#include <string>

std::string ReverseText(const std::string& text);

// True for an ordinary or read-only file; false for folders, hidden and system files.
bool FileExists(const std::string& path);

// Hands a document or web address to the desktop shell.
void OpenDocument(const std::string& document);
