// SPDX-License-Identifier: MIT
// The best-times files the game keeps in the scratch folder, read with the program's own
// decoder. Only StoredTimes.cpp sees the program's core and Qt: it runs between games, never
// while a reaction is timed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The time stored with `name` in a best-times file under `scratch`; nullopt while none holds
// it, or while a file is not whole.
std::optional<int> StoredTime(const std::filesystem::path& scratch, const std::string& name);

// So that the next program starts with the default table.
void RemoveTimesFiles(const std::filesystem::path& scratch);

// For messages.
const char* TimesFileName();
