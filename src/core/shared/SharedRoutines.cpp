// SPDX-License-Identifier: MIT
#include "core/shared/SharedRoutines.h"

#include "platform/Platform.h"

std::string ReverseText(const std::string& text) {
    return std::string(text.rbegin(), text.rend());
}

bool FileExists(const std::string& path) {
    return platform::FindOrdinaryFile(path);
}

void OpenDocument(const std::string& document) {
    platform::ShellOpen(document);
}
