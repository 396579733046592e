// SPDX-License-Identifier: MIT
// How the press that ended a game was made and timed.
#pragma once

enum class PressInput { Mouse, Space, Enter };

// EventStamp: the input event's own time from the window system. Arrival: the moment the
// press reached the program, used when the window system gives no plausible stamp.
enum class PressTiming { EventStamp, Arrival };
