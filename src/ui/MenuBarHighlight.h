// SPDX-License-Identifier: MIT
// The menu bar shows which menu the keyboard is on.
#pragma once

class QMenuBar;

// While the keyboard is in the menu bar (after F10 or a lone Alt), the menu it is on is drawn
// as highlighted as an open menu's title, whatever the style. Fusion, for one, draws the
// chosen menu only while its menu is open, so the player would see nothing happen.
void HighlightKeyboardMenu(QMenuBar& menuBar);
