// SPDX-License-Identifier: MIT
#include "core/shared/SharedRoutines.h"

#include "platform/Platform.h"

// Leaves the decision to the platform layer, passing the path unchanged.
bool FileExists(const std::string& path) {
    return platform::FindOrdinaryFile(path);
}
