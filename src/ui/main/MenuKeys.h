// SPDX-License-Identifier: MIT
// The menu bar and the keyboard: F10 as well as a lone Alt, and the menu the keyboard is on
// shown as such.
#pragma once

class QMenuBar;

// While the keyboard is in the menu bar (after F10 or a lone Alt), the menu it is on is drawn
// as highlighted as an open menu's title, whatever the style. Fusion, for one, draws the
// chosen menu only while its menu is open, so the player would see nothing happen.
void HighlightKeyboardMenu(QMenuBar& menuBar);

// F10 puts the menu bar into keyboard mode exactly as a lone Alt does, on every platform: the
// first menu is highlighted, the arrows move and open, Enter chooses, Escape or F10 leaves.
void FocusMenuBarOnF10(QMenuBar& menuBar);
