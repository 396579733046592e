// SPDX-License-Identifier: MIT
// What a player finds the game by: the windows' titles and the fixed places of the controls
// that are watched or pressed, in twips. Plain C++ without Qt, so that the outside player in
// bench/observer looks and clicks where the program puts things, from the same numbers.
#pragma once

// 15 twips to a pixel at 96 dots per inch.
inline constexpr int kTwipsPerPixel = 15;

constexpr int Px(int twips) {
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

struct TwipsBox {
    int left = 0, top = 0, width = 0, height = 0;
};

// The main window's client area at its place on the screen; the menu bar lies above it.
inline constexpr TwipsBox kClientArea{5400, 4665, 4935, 3600};
// In the client area, apart from the light, which lies in its frame.
inline constexpr TwipsBox kLightFrameBox{1800, 1560, 735, 855};
inline constexpr TwipsBox kLightBox{120, 240, 495, 495};
inline constexpr TwipsBox kTargetBox{2760, 1080, 2055, 1935};
inline constexpr TwipsBox kTimeDisplayBox{1920, 120, 2775, 735};
// In the name entry and the Hall of Fame.
inline constexpr TwipsBox kEntryOkBox{1680, 1440, 1095, 375};
inline constexpr TwipsBox kHallResetBox{360, 4560, 1455, 375};
inline constexpr TwipsBox kHallOkBox{3720, 4560, 1455, 375};

// The main window's title, also the title of the program's questions; never translated.
inline constexpr char kProgramTitle[] = "Zaprion";

// The dialogs' titles are their English source texts: lupdate takes them from here and the
// dialogs pass them to tr(). Qt defines the marker the same way; without Qt it is the text.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif
inline constexpr char kEntryTitle[] = QT_TRANSLATE_NOOP("HiEntry", "Congratulations!!");
//: The table of the ten best times and the names that made them.
inline constexpr char kHallTitle[] = QT_TRANSLATE_NOOP("HiTable", "Hall of Fame");
