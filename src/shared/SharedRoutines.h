// Small routines shared by the windows and the best-times file.
#pragma once

#include <string>

class QEventLoop;

std::string ReverseText(const std::string& text);

// True for an ordinary or read-only file; false for folders, hidden and system files.
bool FileExists(const std::string& path);

// Lets the window cut a running Pause short (it is being closed).
class PauseToken {
public:
    void Interrupt();
    bool Interrupted() const { return interrupted_; }

private:
    friend bool Pause(double seconds, PauseToken& token);
    QEventLoop* loop_ = nullptr;
    bool interrupted_ = false;
};

// Waits on a monotonic clock while every event goes on being handled, sleeping in the
// event loop rather than spinning. Returns false when the token interrupted it.
bool Pause(double seconds, PauseToken& token);

// Hands a document or web address to the desktop shell.
void OpenDocument(const std::string& document);
