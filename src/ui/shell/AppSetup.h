// SPDX-License-Identifier: MIT
// What the whole program shares before its first window: its title, its font and its icon.
#pragma once

#include "ui/shell/Layout.h"  // kProgramTitle

// Metrically compatible with the fonts the fixed layout was drawn for; used where installed.
// Every Windows has Arial; Liberation Sans is drawn to its metrics.
#ifdef Q_OS_WIN
inline constexpr char kPreferredFamily[] = "Arial";
#else
inline constexpr char kPreferredFamily[] = "Liberation Sans";
#endif

// What every run sets before its first window: the name that picks the per-user data folder,
// the icon that every window without one of its own shows, and the default font.
void SetUpApplication();
