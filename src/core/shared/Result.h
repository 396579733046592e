// SPDX-License-Identifier: MIT
// What an operation that can fail gives back: its value, or what failed. A failure names the
// step, the file and the system's reason; the windows decide what to tell the player.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <utility>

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

    // What the system's reason comes down to, where the player can act on it.
    enum class Cause {
        Other,
        DiskFull,  // no space left on the device, or the quota or file size limit reached
    };

    Step step = Step::Read;
    QString file;        // the file or folder concerned; empty when there is none
    std::string reason;  // the system's reason, or what was found wrong
    Cause cause = Cause::Other;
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
