// SPDX-License-Identifier: MIT
// How the press that ended a game was made and timed.
#pragma once

enum class PressInput { Mouse, Space, Enter };

// EventStamp: the input event's own time from the window system. Arrival: the moment the
// press reached the program, used when the window system gives no plausible stamp.
enum class PressTiming { EventStamp, Arrival };

// Where the moment the green light reached the screen came from. Presented: the compositor's
// own report that the frame is on the screen. Drawn: the X server's report that it has drawn
// the frame. Flushed: the moment the frame was handed to the window system, used where
// neither report is available.
enum class OnsetSource { Flushed, Presented, Drawn };
