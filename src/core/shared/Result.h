// SPDX-License-Identifier: MIT
// What an operation that can fail gives back: its value, or what failed. A failure names the
// step, the file, what it comes down to and the system's own reason; the windows word it and
// decide what to tell the player.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <utility>

// What a name stands for, as lstat sees it: links are not followed and nothing is opened.
// Hidden: a regular file the system marks hidden or system, which the program does not take
// for its own.
enum class FileKind { Missing, Regular, Directory, SymLink, Fifo, Socket, Device, Hidden, Other };

struct Failure {
    enum class Step {
        ChooseFolder,  // there is no folder to keep the files in
        CreateFolder,
        CheckKind,    // something that is not a regular file stands at the name
        WaitForLock,  // another process held the lock for the whole wait
        Lock,         // the lock file could not be made
        Read,
        Decode,  // the bytes are not what the file should hold
        Write,
        Replace,  // the new file could not be put in the old one's place
        KeepAside,
        OpenDatabase,
        Query,
    };

    // What it comes down to, where that is more than the system's reason.
    enum class Cause {
        Other,          // the system's reason says it all
        DiskFull,       // no space left on the device, or the quota or file size limit reached
        AllNamesTaken,  // KeepAside: every name for a kept copy is taken
        Interrupted,    // the program ended before it was done
        NewerVersion,   // a newer version wrote the file, and this one only reads it
        // Decode: what is wrong with the best-times file's bytes.
        EmptyFile,
        LineTooLong,  // `line` is longer than kMaxLineLength
        NotATime,     // `line` should hold a time and does not
        TooFewLines,  // the file ends after `line` lines
        // ChooseFolder: why there is no folder of the player's.
        NotUtf8,    // the folder's name (`file`) is not valid UTF-8
        NoAppData,  // %APPDATA% does not name a folder
        NoHome,     // neither $HOME nor the user's account names a home folder
    };

    Step step = Step::Read;
    QString file;        // the file or folder concerned; empty when there is none
    std::string reason;  // the system's own reason (strerror, Qt's, SQLite's); may be empty
    Cause cause = Cause::Other;
    FileKind found = FileKind::Other;  // CheckKind: what stands at the name instead
    int line = 0;                      // see Cause
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}  // NOLINT(google-explicit-constructor)
    Result(Failure failure) : failure_(std::move(failure)) {}  // NOLINT

    bool HasValue() const { return value_.has_value(); }
    explicit operator bool() const { return HasValue(); }
    const T& operator*() const { return *value_; }
    T& operator*() { return *value_; }
    const T* operator->() const { return &*value_; }
    // Meaningful only when there is no value.
    const Failure& Error() const { return failure_; }
    const std::string& Reason() const { return failure_.reason; }

private:
    std::optional<T> value_;
    Failure failure_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : failed_(true), failure_(std::move(failure)) {}  // NOLINT

    bool HasValue() const { return !failed_; }
    explicit operator bool() const { return HasValue(); }
    const Failure& Error() const { return failure_; }
    const std::string& Reason() const { return failure_.reason; }

private:
    bool failed_ = false;
    Failure failure_;
};
