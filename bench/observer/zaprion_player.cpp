// SPDX-License-Identifier: MIT
// An outside player for the real zaprion program on an X server: it watches the light through
// the server (XDamage on the window, then one pixel with XGetImage), presses through XTest at
// chosen moments after it saw green, and learns the time the game judged from HiTable.dat after
// the name entry. The game is not changed or hooked in any way. bench/run.sh --observer runs it.
// With --wayland the game is a Wayland client of a weston that draws into an X window on the
// same server (its X11 backend): the player watches that window and its input reaches weston
// and then the game. With --picom the game runs on X11 under the compositing manager picom,
// which draws the game's window onto the screen at its own repaint: the player watches what
// picom paints there, not the game's window, whose drawing is not yet on the screen.
//
//   --game PATH           the zaprion program to play (copied into the scratch folder)
//   --scratch DIR         where the program runs and keeps its best-times file
//   --condition NAME      label of the rows
//   --stalls              stop the game process for 30 ms every 200-400 ms (SIGSTOP/SIGCONT)
//   --rounds N            rounds per input and hold (default 20)
//   --inputs LIST         mouse,space,enter (default all)
//   --holds LIST          milliseconds between press and release (default 0,100)
//   --delays MIN-MAX      wait after green is seen before the press, ms (default 150-400)
//   --ready-press N       also N rounds per input pressed during "Get Ready", released after green
//   --fresh               start the program afresh for every round (default: reset the table
//                         in the Hall of Fame and play on)
//   --wayland             play the game under weston (started here on the X display)
//   --picom               play the game under picom (started here on the X display, xrender
//                         backend, no fading, no shadows)
//   --seed N              random seed (default: from the clock)
//   --header              print the table header and the goal first
//   --verbose             one line per round on stderr
//
// Needs DISPLAY. Runs with SCHED_FIFO where allowed, and starts weston with SCHED_FIFO 30 (it
// stands in for the display and the input devices); the game and picom never inherit it.
// Exit status: 0 every goal met, 1 a goal missed, 2 bad use or no display, 3 stopped by a
// signal, 4 a row in which not one round could be played.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Ns = std::int64_t;
constexpr Ns kMs = 1'000'000;
constexpr Ns kTick = 10 * kMs;

Ns Now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<Ns>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

void SleepUntil(Ns when) {
    timespec ts{static_cast<time_t>(when / 1'000'000'000), static_cast<long>(when % 1'000'000'000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

void SleepFor(Ns ns) {
    SleepUntil(Now() + ns);
}

// The fixed layout of the game, in twips; 15 twips to a pixel.
constexpr int Px(int twips) {
    return (twips + 7) / 15;
}
constexpr int kClientHeight = 3600;
struct TwipsBox {
    int left, top, width, height;
    int CentreX() const { return Px(left) + Px(width) / 2; }
    int CentreY() const { return Px(top) + Px(height) / 2; }
};
// The light's picture box inside its frame, the target, and the buttons of the two dialogs.
constexpr TwipsBox kLightFrame{1800, 1560, 735, 855};
constexpr TwipsBox kLightInFrame{120, 240, 495, 495};
constexpr TwipsBox kTarget{2760, 1080, 2055, 1935};
constexpr TwipsBox kDisplay{1920, 120, 2775, 735};
constexpr TwipsBox kEntryOk{1680, 1440, 1095, 375};
constexpr TwipsBox kHallReset{360, 4560, 1455, 375};
constexpr TwipsBox kHallOk{3720, 4560, 1455, 375};

constexpr char kMainTitle[] = "Zaprion";
constexpr char kEntryTitle[] = "Congratulations!!";
constexpr char kHallTitle[] = "Hall of Fame";
constexpr char kTimesFile[] = "HiTable.dat";
constexpr unsigned char kMask = 0x1F;

enum class Input { Mouse, Space, Enter };
const char* InputName(Input input) {
    switch (input) {
        case Input::Mouse:
            return "mouse";
        case Input::Space:
            return "Space";
        case Input::Enter:
            return "Enter";
    }
    return "?";
}

struct Options {
    std::string game;
    std::string scratch;
    std::string condition = "quiet";
    bool stalls = false;
    int rounds = 20;
    std::vector<Input> inputs{Input::Mouse, Input::Space, Input::Enter};
    std::vector<int> holds{0, 100};
    int delayMin = 150;
    int delayMax = 400;
    int readyPress = 0;
    bool fresh = false;
    bool wayland = false;
    bool picom = false;
    std::uint64_t seed = 0;
    bool header = false;
    bool verbose = false;
};

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "zaprion_player: %s\n", what.c_str());
    std::exit(2);
}

std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, by)) {
        parts.push_back(part);
    }
    return parts;
}

Options ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                Fail(arg + " needs a value");
            }
            return argv[++i];
        };
        if (arg == "--game") {
            o.game = value();
        } else if (arg == "--scratch") {
            o.scratch = value();
        } else if (arg == "--condition") {
            o.condition = value();
        } else if (arg == "--stalls") {
            o.stalls = true;
        } else if (arg == "--rounds") {
            o.rounds = std::stoi(value());
        } else if (arg == "--inputs") {
            o.inputs.clear();
            for (const std::string& name : Split(value(), ',')) {
                if (name == "mouse") {
                    o.inputs.push_back(Input::Mouse);
                } else if (name == "space") {
                    o.inputs.push_back(Input::Space);
                } else if (name == "enter") {
                    o.inputs.push_back(Input::Enter);
                } else {
                    Fail("unknown input " + name);
                }
            }
        } else if (arg == "--holds") {
            o.holds.clear();
            for (const std::string& hold : Split(value(), ',')) {
                o.holds.push_back(std::stoi(hold));
            }
        } else if (arg == "--delays") {
            const auto range = Split(value(), '-');
            if (range.size() != 2) {
                Fail("--delays MIN-MAX");
            }
            o.delayMin = std::stoi(range[0]);
            o.delayMax = std::stoi(range[1]);
        } else if (arg == "--ready-press") {
            o.readyPress = std::stoi(value());
        } else if (arg == "--fresh") {
            o.fresh = true;
        } else if (arg == "--wayland") {
            o.wayland = true;
        } else if (arg == "--picom") {
            o.picom = true;
        } else if (arg == "--seed") {
            o.seed = std::stoull(value());
        } else if (arg == "--header") {
            o.header = true;
        } else if (arg == "--verbose") {
            o.verbose = true;
        } else {
            Fail("unknown option " + arg + " (see the top of bench/observer/zaprion_player.cpp)");
        }
    }
    if (o.game.empty() || o.scratch.empty()) {
        Fail("--game and --scratch are needed");
    }
    if (o.wayland && o.picom) {
        Fail("--wayland and --picom exclude each other");
    }
    if (o.delayMin < 0 || o.delayMax < o.delayMin) {
        Fail("bad --delays");
    }
    return o;
}

// The best-times file: 20 lines, name and time of each place; every line reversed and every
// byte masked, then CR LF. Returns (name, time) pairs; nullopt while the file is not whole.
std::optional<std::vector<std::pair<std::string, int>>> ReadTimes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        for (char& c : line) {
            c = static_cast<char>(static_cast<unsigned char>(c) ^ kMask);
        }
        std::reverse(line.begin(), line.end());
        lines.push_back(line);
    }
    if (lines.size() < 20) {
        return std::nullopt;
    }
    std::vector<std::pair<std::string, int>> places;
    for (std::size_t i = 0; i + 1 < 20; i += 2) {
        char* end = nullptr;
        const long time = std::strtol(lines[i + 1].c_str(), &end, 10);
        if (end == lines[i + 1].c_str()) {
            return std::nullopt;
        }
        places.emplace_back(lines[i], static_cast<int>(time));
    }
    return places;
}

// The program keeps the file beside itself when it may write there, else in its data folder
// under XDG_DATA_HOME; both lie inside the scratch folder.
std::vector<fs::path> TimesFiles(const fs::path& scratch) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(scratch, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().filename() == kTimesFile && it->is_regular_file()) {
            found.push_back(it->path());
        }
    }
    return found;
}

// ---- The game process ----------------------------------------------------------------------

std::atomic<pid_t> gamePid{0};
std::atomic<pid_t> westonPid{0};
std::atomic<pid_t> picomPid{0};

void KillGameAndExit(int) {
    const pid_t pid = gamePid.load();
    if (pid > 0) {
        kill(pid, SIGCONT);
        kill(pid, SIGKILL);
    }
    for (const pid_t server : {westonPid.load(), picomPid.load()}) {
        if (server > 0) {
            kill(server, SIGKILL);
        }
    }
    _exit(3);
}

// Ends a child politely, then not.
void EndChild(pid_t pid) {
    kill(pid, SIGCONT);
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            return;
        }
        SleepFor(10 * kMs);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

bool Alive(pid_t pid) {
    return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0;
}

// Stops the game for 30 ms every 200-400 ms, as a slow paint or a busy GUI thread would.
class Staller {
public:
    explicit Staller(std::uint64_t seed) : random_(seed) {}
    ~Staller() { Stop(); }

    void Start(pid_t pid) {
        Stop();
        stop_ = false;
        thread_ = std::thread([this, pid] {
            std::uniform_int_distribution<int> gap(200, 400);
            while (!stop_) {
                const Ns wake = Now() + gap(random_) * kMs;
                while (!stop_ && Now() < wake) {
                    SleepFor(std::min<Ns>(5 * kMs, wake - Now()));
                }
                if (stop_) {
                    break;
                }
                kill(pid, SIGSTOP);
                SleepFor(30 * kMs);
                kill(pid, SIGCONT);
                ++count_;
            }
        });
    }

    void Stop() {
        stop_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    long Count() const { return count_; }

private:
    std::mt19937_64 random_;
    std::thread thread_;
    std::atomic<bool> stop_{true};
    std::atomic<long> count_{0};
};

// ---- The X side ----------------------------------------------------------------------------

struct Rgb {
    int r, g, b;
    bool Red() const { return r > 150 && g < 110 && b < 110; }
    bool Green() const { return g > 150 && r < 110 && b < 110; }
};

class XServer {
public:
    XServer() {
        dpy_ = XOpenDisplay(nullptr);
        if (!dpy_) {
            Fail("cannot open the display (DISPLAY unset?)");
        }
        int major = 0, minor = 0, event = 0, error = 0;
        if (!XTestQueryExtension(dpy_, &event, &error, &major, &minor)) {
            Fail("the X server has no XTEST");
        }
        if (!XDamageQueryExtension(dpy_, &damageEvent_, &error)) {
            Fail("the X server has no DAMAGE");
        }
        root_ = DefaultRootWindow(dpy_);
        pidAtom_ = XInternAtom(dpy_, "_NET_WM_PID", False);
    }
    ~XServer() {
        Unwatch();
        XCloseDisplay(dpy_);
    }

    // A fresh server timestamp against CLOCK_MONOTONIC in ms (mod 2^32) read just before and
    // just after asking for it: how far it lies after the first and before the second. Both are
    // >= 0 when the server stamps on that clock, as it stamps input events.
    std::pair<long, long> StampAgainstMonotonic() {
        XSetWindowAttributes attributes{};
        attributes.event_mask = PropertyChangeMask;
        const Window w = XCreateWindow(dpy_, root_, 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent,
                                       CWEventMask, &attributes);
        const Atom atom = XInternAtom(dpy_, "ZAPRION_PLAYER_STAMP", False);
        const long before = static_cast<long>((Now() / kMs) & 0xFFFFFFFF);
        XChangeProperty(dpy_, w, atom, XA_STRING, 8, PropModeReplace, nullptr, 0);
        XEvent event{};
        XWindowEvent(dpy_, w, PropertyChangeMask, &event);
        const long after = static_cast<long>((Now() / kMs) & 0xFFFFFFFF);
        XDestroyWindow(dpy_, w);
        XSync(dpy_, False);
        const auto stamp = static_cast<std::uint32_t>(event.xproperty.time);
        return {static_cast<std::int32_t>(stamp - static_cast<std::uint32_t>(before)),
                static_cast<std::int32_t>(static_cast<std::uint32_t>(after) - stamp)};
    }

    Window Root() const { return root_; }

    // Whether a compositing manager owns the default screen's selection.
    bool Composited() {
        const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(dpy_));
        return XGetSelectionOwner(dpy_, XInternAtom(dpy_, name.c_str(), False)) != None;
    }

    // A viewable top-level window of the game with this title, if any.
    std::optional<Window> FindWindow(const char* title, pid_t pid) {
        Window rootOut = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        std::optional<Window> found;
        if (!XQueryTree(dpy_, root_, &rootOut, &parent, &children, &count)) {
            return found;
        }
        for (unsigned int i = count; i-- > 0 && !found;) {
            XWindowAttributes attributes{};
            if (!XGetWindowAttributes(dpy_, children[i], &attributes) ||
                attributes.map_state != IsViewable) {
                continue;
            }
            char* name = nullptr;
            if (XFetchName(dpy_, children[i], &name) && name) {
                if (std::strcmp(name, title) == 0 && OwnedBy(children[i], pid)) {
                    found = children[i];
                }
                XFree(name);
            }
        }
        if (children) {
            XFree(children);
        }
        return found;
    }

    std::optional<Window> WaitWindow(const char* title, pid_t pid, Ns deadline) {
        for (;;) {
            if (auto w = FindWindow(title, pid)) {
                return w;
            }
            if (Now() >= deadline) {
                return std::nullopt;
            }
            SleepFor(2 * kMs);
        }
    }

    bool WaitGone(Window w, Ns deadline) {
        for (;;) {
            XSync(dpy_, False);
            if (!Viewable(w)) {
                return true;
            }
            if (Now() >= deadline) {
                return false;
            }
            SleepFor(2 * kMs);
        }
    }

    bool Viewable(Window w) {
        XWindowAttributes attributes{};
        // A destroyed window makes a BadWindow error: ignored by the handler installed in main.
        return XGetWindowAttributes(dpy_, w, &attributes) && attributes.map_state == IsViewable;
    }

    // Top-left on the screen and size; with no window manager the window is where it asked.
    XWindowAttributes Attributes(Window w) {
        XWindowAttributes attributes{};
        XGetWindowAttributes(dpy_, w, &attributes);
        Window child = 0;
        XTranslateCoordinates(dpy_, w, root_, 0, 0, &attributes.x, &attributes.y, &child);
        return attributes;
    }

    // The pixels of a region, row by row; empty when the window cannot be read.
    std::vector<Rgb> Pixels(Window w, int x, int y, int width, int height) {
        std::vector<Rgb> pixels;
        XImage* image = XGetImage(dpy_, w, x, y, width, height, AllPlanes, ZPixmap);
        if (!image) {
            return pixels;
        }
        pixels.reserve(static_cast<std::size_t>(width) * height);
        for (int j = 0; j < height; ++j) {
            for (int i = 0; i < width; ++i) {
                const unsigned long p = XGetPixel(image, i, j);
                pixels.push_back({static_cast<int>((p >> 16) & 0xFF),
                                  static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)});
            }
        }
        XDestroyImage(image);
        return pixels;
    }

    Rgb Pixel(Window w, int x, int y) {
        const std::vector<Rgb> pixel = Pixels(w, x, y, 1, 1);
        return pixel.empty() ? Rgb{-1, -1, -1} : pixel.front();
    }

    // A fingerprint of a region: tells the target's pictures apart.
    std::uint64_t Hash(Window w, int x, int y, int width, int height) {
        XImage* image = XGetImage(dpy_, w, x, y, width, height, AllPlanes, ZPixmap);
        if (!image) {
            return 0;
        }
        std::uint64_t h = 1469598103934665603ull;
        for (int j = 0; j < height; ++j) {
            for (int i = 0; i < width; ++i) {
                h = (h ^ (XGetPixel(image, i, j) & 0xFFFFFF)) * 1099511628211ull;
            }
        }
        XDestroyImage(image);
        return h;
    }

    // Reports every change of the window's pixels as a DamageNotify event.
    void Watch(Window w) {
        Unwatch();
        damage_ = XDamageCreate(dpy_, w, XDamageReportRawRectangles);
        XSync(dpy_, False);
    }
    void Unwatch() {
        if (damage_) {
            XDamageDestroy(dpy_, damage_);
            damage_ = 0;
        }
    }
    void Drain() {
        XSync(dpy_, False);
        while (XPending(dpy_)) {
            XEvent event;
            XNextEvent(dpy_, &event);
        }
    }

    // Waits for the watched window to change so that `done` holds, reading after every batch of
    // damage; returns the moment the pixel was read, or nullopt at the deadline.
    std::optional<Ns> WaitDamage(const std::function<bool()>& done, Ns deadline) {
        const int fd = ConnectionNumber(dpy_);
        for (;;) {
            bool damaged = false;
            while (XPending(dpy_)) {
                XEvent event;
                XNextEvent(dpy_, &event);
                damaged = damaged || event.type == damageEvent_ + XDamageNotify;
            }
            if (damaged && done()) {
                return Now();
            }
            const Ns left = deadline - Now();
            if (left <= 0) {
                return std::nullopt;
            }
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, static_cast<int>(std::min<Ns>(left / kMs + 1, 50)));
        }
    }

    void MoveTo(int x, int y) {
        XTestFakeMotionEvent(dpy_, DefaultScreen(dpy_), x, y, CurrentTime);
        XSync(dpy_, False);
    }
    void Button(bool down) {
        XTestFakeButtonEvent(dpy_, 1, down, CurrentTime);
        XSync(dpy_, False);
    }
    void Key(KeySym symbol, bool down) {
        XTestFakeKeyEvent(dpy_, XKeysymToKeycode(dpy_, symbol), down, CurrentTime);
        XSync(dpy_, False);
    }
    void ClickAt(int x, int y) {
        MoveTo(x, y);
        Button(true);
        Button(false);
    }
    void Focus(Window w) {
        XSetInputFocus(dpy_, w, RevertToPointerRoot, CurrentTime);
        XSync(dpy_, False);
    }

private:
    bool OwnedBy(Window w, pid_t pid) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        bool owned = true;  // a window without the property is taken at its word
        if (XGetWindowProperty(dpy_, w, pidAtom_, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                               &after, &data) == Success &&
            data) {
            if (format == 32 && count == 1) {
                owned = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid;
            }
            XFree(data);
        }
        return owned;
    }

    Display* dpy_ = nullptr;
    Window root_ = 0;
    Atom pidAtom_ = 0;
    int damageEvent_ = 0;
    Damage damage_ = 0;
};

int IgnoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

// ---- Playing -------------------------------------------------------------------------------

struct Round {
    Input input;
    int hold;  // ms
};

enum class Outcome { Timed, Foul, NoGreen, Broken };

struct Result {
    Outcome outcome = Outcome::Broken;
    int shown = 0;          // ticks the game judged
    int truth = 0;          // floor((press sent - green seen) / 10 ms)
    double reactionMs = 0;  // press sent - green seen
    bool foulLook = false;
    std::string why;
};

class Player {
public:
    Player(const Options& options, XServer& screen)
        : o_(options), x_(screen), random_(options.seed), staller_(options.seed ^ 0x5eed) {
        std::error_code ec;
        fs::create_directories(o_.scratch, ec);
        scratch_ = fs::absolute(o_.scratch);
        program_ = scratch_ / "zaprion";
        // A copy, not a link: the program finds its folder through /proc/self/exe.
        fs::copy_file(o_.game, program_, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            Fail("cannot copy " + o_.game + ": " + ec.message());
        }
        std::ofstream(scratch_ / "zaprion.portable").flush();
        fs::create_directories(scratch_ / "runtime", ec);
        chmod((scratch_ / "runtime").c_str(), 0700);
        if (o_.wayland) {
            StartWeston();
        } else if (o_.picom) {
            StartPicom();
        }
    }

    ~Player() {
        EndGame();
        for (std::atomic<pid_t>* server : {&westonPid, &picomPid}) {
            const pid_t pid = server->exchange(0);
            if (pid > 0) {
                EndChild(pid);
            }
        }
    }

    long Stalls() const { return staller_.Count(); }
    int Starts() const { return starts_; }

    Result Play(const Round& round, bool pressDuringReady) {
        if ((o_.fresh || !Idle()) && !StartGame()) {
            return Broken("the program did not come up idle");
        }
        Result r = PlayOnce(round, pressDuringReady);
        if (r.outcome == Outcome::Broken || r.outcome == Outcome::NoGreen || o_.fresh) {
            EndGame();
        }
        return r;
    }

private:
    static Result Broken(std::string why) {
        Result r;
        r.why = std::move(why);
        return r;
    }

    bool StartGame() {
        EndGame();
        for (const fs::path& file : TimesFiles(scratch_)) {
            fs::remove(file);
        }
        const std::string log = (scratch_ / "game.log").string();
        const pid_t pid = fork();
        if (pid < 0) {
            Fail("fork failed");
        }
        if (pid == 0) {
            if (o_.wayland) {
                setenv("QT_QPA_PLATFORM", "wayland", 1);
                setenv("WAYLAND_DISPLAY", socket_.c_str(), 1);
                unsetenv("DISPLAY");
            } else {
                setenv("QT_QPA_PLATFORM", "xcb", 1);
            }
            setenv("XDG_DATA_HOME", scratch_.c_str(), 1);
            setenv("XDG_CONFIG_HOME", scratch_.c_str(), 1);
            setenv("XDG_RUNTIME_DIR", (scratch_ / "runtime").c_str(), 1);
            if (chdir(scratch_.c_str()) != 0) {
                _exit(127);
            }
            const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (fd >= 0) {
                dup2(fd, 1);
                dup2(fd, 2);
            }
            execl(program_.c_str(), program_.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        gamePid = pid;
        ++starts_;
        if (o_.wayland) {
            // The game's window is a picture inside weston's output, found by its light.
            if (!FindLightInOutput(Now() + 10'000 * kMs)) {
                return false;
            }
        } else {
            const auto window = x_.WaitWindow(kMainTitle, pid, Now() + 10'000 * kMs);
            if (!window) {
                return false;
            }
            main_ = *window;
            if (!o_.picom) {
                screen_ = main_;
            }
            if (!FindLight()) {
                return false;
            }
        }
        x_.Watch(screen_);
        if (o_.stalls) {
            staller_.Start(pid);
        }
        Park();
        return WaitIdle(Now() + 5000 * kMs);
    }

    void EndGame() {
        staller_.Stop();
        x_.Unwatch();
        const pid_t pid = gamePid.exchange(0);
        if (pid > 0) {
            EndChild(pid);
        }
    }

    // weston with its X11 backend: its output is an ordinary X window at the top-left, which
    // it names in its log.
    void StartWeston() {
        socket_ = "zaprion-player-" + std::to_string(getpid());
        const fs::path runtime = scratch_ / "runtime";
        const fs::path log = scratch_ / "weston.log";
        fs::remove(log);
        const pid_t pid = fork();
        if (pid < 0) {
            Fail("fork failed");
        }
        if (pid == 0) {
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                dup2(fd, 1);
                dup2(fd, 2);
            }
            // weston's X11 backend stamps input and presentation when it gets round to them, where
            // a real desktop has the kernel's and the display's stamps, which no load delays: it
            // stands in for those as the X server does for the screen. Its helpers do not inherit.
            sched_param param{};
            param.sched_priority = 30;
            sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &param);
            const std::string socketArg = "--socket=" + socket_;
            execlp("weston", "weston", "--backend=x11-backend.so", "--width=1024", "--height=768",
                   socketArg.c_str(), "--idle-time=0", "--no-config", static_cast<char*>(nullptr));
            _exit(127);
        }
        westonPid = pid;
        const Ns deadline = Now() + 20'000 * kMs;
        while (Now() < deadline && Alive(pid)) {
            std::ifstream in(log);
            std::string line;
            while (std::getline(in, line)) {
                const std::size_t at = line.find("window id ");
                if (line.find("x11 output") != std::string::npos && at != std::string::npos) {
                    main_ = std::strtoul(line.c_str() + at + 10, nullptr, 10);
                }
            }
            if (main_ != 0 && fs::exists(runtime / socket_)) {
                screen_ = main_;
                // weston's X11 backend learns where the pointer is only as it enters the output
                // window, then follows it by differences: a pointer that was inside before the
                // window selected its events leaves weston's own off by that much.
                const XWindowAttributes a = x_.Attributes(main_);
                x_.MoveTo(a.x + a.width + 10, a.y + a.height + 10);
                SleepFor(100 * kMs);
                x_.MoveTo(a.x + a.width - 10, a.y + a.height - 10);
                SleepFor(100 * kMs);
                return;
            }
            SleepFor(50 * kMs);
        }
        Fail("weston did not start (see " + log.string() + ")");
    }

    // picom with its xrender backend and nothing that would delay its repaint (no fading, no
    // shadows, no configuration file). It paints the screen on the composite overlay window, a
    // child of the root that no tree query lists, or on the root itself where it has no
    // overlay: the root's damage reports both, and the root's pixels are what is on the screen.
    void StartPicom() {
        if (x_.Composited()) {
            Fail("another compositing manager already runs on this display");
        }
        const fs::path log = scratch_ / "picom.log";
        const pid_t pid = fork();
        if (pid < 0) {
            Fail("fork failed");
        }
        if (pid == 0) {
            const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                dup2(fd, 1);
                dup2(fd, 2);
            }
            execlp("picom", "picom", "--backend", "xrender", "--config", "/dev/null",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        picomPid = pid;
        screen_ = x_.Root();
        const Ns deadline = Now() + 10'000 * kMs;
        while (Now() < deadline && Alive(pid)) {
            if (x_.Composited()) {
                return;
            }
            SleepFor(20 * kMs);
        }
        if (Alive(pid)) {
            EndChild(picomPid.exchange(0));
        }
        Fail("picom did not take the compositing manager's selection (see " + log.string() + ")");
    }

    // Under weston the compositor places the window, so the light is looked for in the whole
    // output: the leftmost filled red disc of the light's size (the target's pictures hold red
    // rings, never such a disc left of the light). The client area lies at the light's offset
    // in the fixed layout; the light picture is drawn at its box's top-left.
    // weston zooms a new window in, so the disc is taken once it has kept its place and size
    // for 300 ms.
    bool FindLightInOutput(Ns deadline) {
        const int box = Px(kLightInFrame.width);
        std::optional<Blob> last;
        Ns since = 0;
        while (Now() < deadline && Alive(gamePid)) {
            const XWindowAttributes a = x_.Attributes(main_);
            const std::vector<Rgb> pixels = x_.Pixels(main_, 0, 0, a.width, a.height);
            if (pixels.size() == static_cast<std::size_t>(a.width) * a.height) {
                const auto disc = LeftmostRedDisc(pixels, a.width, a.height, box);
                const bool same = disc && last && disc->left == last->left &&
                                  disc->top == last->top && disc->width == last->width &&
                                  disc->height == last->height;
                if (!same) {
                    last = disc;
                    since = Now();
                } else if (Now() - since >= 300 * kMs) {
                    lightX_ = disc->left + disc->width / 2;
                    lightY_ = disc->top + disc->height / 2;
                    clientX_ = disc->left - Px(kLightFrame.left) - Px(kLightInFrame.left);
                    clientY_ = disc->top - Px(kLightFrame.top) - Px(kLightInFrame.top);
                    targetX_ = a.x + clientX_ + kTarget.CentreX();
                    targetY_ = a.y + clientY_ + kTarget.CentreY();
                    return true;
                }
            }
            SleepFor(50 * kMs);
        }
        std::fprintf(stderr, "zaprion_player: no light found in weston's output\n");
        return false;
    }

    struct Blob {
        int left, top, width, height;
    };

    // Connected red regions, filled like a disc (about pi/4 of their square) and between half
    // and all of `size` across.
    static std::optional<Blob> LeftmostRedDisc(const std::vector<Rgb>& pixels, int width,
                                               int height, int size) {
        std::vector<char> seen(pixels.size(), 0);
        std::optional<Blob> best;
        std::vector<int> stack;
        for (int start = 0; start < static_cast<int>(pixels.size()); ++start) {
            if (seen[start] || !pixels[start].Red()) {
                continue;
            }
            int left = width, top = height, right = -1, bottom = -1;
            long area = 0;
            stack.assign(1, start);
            seen[start] = 1;
            while (!stack.empty()) {
                const int at = stack.back();
                stack.pop_back();
                const int x = at % width, y = at / width;
                ++area;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
                const int next[4] = {x > 0 ? at - 1 : -1, x + 1 < width ? at + 1 : -1,
                                     y > 0 ? at - width : -1, y + 1 < height ? at + width : -1};
                for (const int n : next) {
                    if (n >= 0 && !seen[n] && pixels[n].Red()) {
                        seen[n] = 1;
                        stack.push_back(n);
                    }
                }
            }
            const int w = right - left + 1, h = bottom - top + 1;
            const double fill = static_cast<double>(area) / (static_cast<double>(w) * h);
            if (w >= size / 2 && w <= size + 2 && std::abs(w - h) <= 2 && fill > 0.65 &&
                (!best || left < best->left)) {
                best = Blob{left, top, w, h};
            }
        }
        return best;
    }

    // The light's place from the fixed layout: the client area lies below the menu bar, so the
    // window is taller than the client by the menu's height. The light is then taken as the
    // middle of the red pixels in its picture box, which is drawn at the box's top-left. Under
    // picom it is read off the screen, where the window lies at its place on the root.
    bool FindLight() {
        const Ns deadline = Now() + 5000 * kMs;
        while (Now() < deadline) {
            const XWindowAttributes a = x_.Attributes(main_);
            const int originX = o_.picom ? a.x : 0;
            const int originY = o_.picom ? a.y : 0;
            menuHeight_ = a.height - Px(kClientHeight);
            const int left = originX + Px(kLightFrame.left) + Px(kLightInFrame.left);
            const int top = originY + menuHeight_ + Px(kLightFrame.top) + Px(kLightInFrame.top);
            const int size = Px(kLightInFrame.width);
            const std::vector<Rgb> box = x_.Pixels(screen_, left, top, size, size);
            long sumX = 0, sumY = 0, count = 0;
            for (std::size_t i = 0; i < box.size(); ++i) {
                if (box[i].Red()) {
                    sumX += left + static_cast<long>(i % size);
                    sumY += top + static_cast<long>(i / size);
                    ++count;
                }
            }
            if (count > 20) {
                lightX_ = static_cast<int>(sumX / count);
                lightY_ = static_cast<int>(sumY / count);
                if (Light().Red()) {
                    clientX_ = originX;
                    clientY_ = originY + menuHeight_;
                    targetX_ = a.x + kTarget.CentreX();
                    targetY_ = a.y + menuHeight_ + kTarget.CentreY();
                    return true;
                }
            }
            SleepFor(20 * kMs);
        }
        std::fprintf(stderr, "zaprion_player: no red light found in its box\n");
        return false;
    }

    Rgb Light() { return x_.Pixel(screen_, lightX_, lightY_); }

    // The disc red at its centre and around it. Under weston the name entry may be placed over
    // part of the light, and its title's icon is red too.
    bool LightWhollyRed() {
        const int step = Px(kLightInFrame.width) / 4;
        for (const auto& [dx, dy] :
             {std::pair{0, 0}, {-step, 0}, {step, 0}, {0, -step}, {0, step}}) {
            if (!x_.Pixel(screen_, lightX_ + dx, lightY_ + dy).Red()) {
                return false;
            }
        }
        return true;
    }

    // The words painted on the target tell its pictures apart.
    std::uint64_t TargetPicture() {
        const int w = 80, h = 40;
        return x_.Hash(screen_, clientX_ + kTarget.CentreX() - w / 2,
                       clientY_ + kTarget.CentreY() - h / 2, w, h);
    }

    // The running count's digits: still once the game has taken the press.
    std::uint64_t DisplayPicture() {
        return x_.Hash(screen_, clientX_ + Px(kDisplay.left), clientY_ + Px(kDisplay.top),
                       Px(kDisplay.width), Px(kDisplay.height));
    }

    // The light red, no dialog open, and the target showing its start picture. Under weston
    // the dialogs are no X windows; the light and the target tell enough.
    bool Idle() {
        if (o_.wayland) {
            return Alive(gamePid) && Light().Red() &&
                   (startPicture_ == 0 || TargetPicture() == startPicture_);
        }
        return gamePid.load() > 0 && main_ && x_.Viewable(main_) &&
               !x_.FindWindow(kEntryTitle, gamePid) && !x_.FindWindow(kHallTitle, gamePid) &&
               Light().Red() && (startPicture_ == 0 || TargetPicture() == startPicture_);
    }

    // The start picture is learned from the first window that stays still for 50 ms after it
    // came up; a foul's picture, which also comes with a red light, never passes then.
    bool WaitIdle(Ns deadline) {
        std::uint64_t last = 0;
        Ns since = 0;
        while (Now() < deadline) {
            if (Idle()) {
                if (startPicture_ != 0) {
                    return true;
                }
                const std::uint64_t picture = TargetPicture();
                if (picture != last) {
                    last = picture;
                    since = Now();
                } else if (Now() - since >= 50 * kMs) {
                    startPicture_ = picture;
                    return true;
                }
            }
            SleepFor(5 * kMs);
        }
        return false;
    }

    void Press(Input input, bool down) {
        switch (input) {
            case Input::Mouse:
                x_.Button(down);
                break;
            case Input::Space:
                x_.Key(XK_space, down);
                break;
            case Input::Enter:
                x_.Key(XK_Return, down);
                break;
        }
    }

    Result PlayOnce(const Round& round, bool pressDuringReady) {
        const pid_t pid = gamePid;
        x_.Focus(main_);
        if (o_.wayland) {
            // weston gives the pointer's focus on motion, not to a window that appears under it.
            x_.MoveTo(targetX_ + 1, targetY_);
        }
        x_.MoveTo(targetX_, targetY_);
        x_.Drain();
        // Starting is a click in every row; only the stopping press varies.
        x_.Button(true);
        x_.Button(false);
        const Ns started = Now();

        std::optional<Ns> green;
        auto isGreen = [this] { return Light().Green(); };
        Ns pressed = 0;
        if (pressDuringReady) {
            // The shortest wait is 250 ms: a press at 150 ms falls inside "Get Ready".
            x_.WaitDamage([] { return false; }, started + 150 * kMs);
            pressed = Now();
            Press(round.input, true);
            green = x_.WaitDamage(isGreen, started + 1500 * kMs);
            SleepUntil(green ? *green + 50 * kMs : Now());
            Press(round.input, false);
        } else {
            green = x_.WaitDamage(isGreen, started + 3000 * kMs);
            if (!green) {
                Result r;
                r.outcome = Outcome::NoGreen;
                r.why = "no green within 3 s of the start";
                return r;
            }
            std::uniform_int_distribution<int> delay(o_.delayMin, o_.delayMax);
            SleepUntil(*green + delay(random_) * kMs);
            pressed = Now();
            Press(round.input, true);
            if (round.hold > 0) {
                SleepUntil(pressed + round.hold * kMs);
            }
            Press(round.input, false);
        }
        const Ns released = Now();
        Park();

        Result r;
        if (green) {
            r.reactionMs = static_cast<double>(pressed - *green) / kMs;
            r.truth = static_cast<int>(std::floor(static_cast<double>(pressed - *green) / kTick));
        }
        std::optional<Window> entry;
        if (o_.wayland) {
            if (!EntryShownUnderWeston(r, released)) {
                return r;
            }
        } else {
            // A foul shows its picture for 2 s and opens no name entry.
            const Ns entryDeadline = released + (o_.stalls ? 4000 : 2500) * kMs;
            while (Now() < entryDeadline) {
                entry = x_.FindWindow(kEntryTitle, pid);
                if (entry) {
                    break;
                }
                if (!r.foulLook && Light().Red() && Now() - released > 100 * kMs) {
                    const std::uint64_t picture = TargetPicture();
                    r.foulLook =
                        picture != startPicture_ && picture != readyPicture_ && picture != 0;
                }
                SleepFor(5 * kMs);
            }
            if (!entry) {
                r.outcome = Outcome::Foul;
                r.why = "no name entry";
                WaitIdle(Now() + 4000 * kMs);
                return r;
            }
        }
        const auto shown = o_.wayland ? EnterNameByKeys() : ReadShownTime(*entry);
        if (!shown) {
            r.outcome = Outcome::Broken;
            r.why = "the entry was not found in " + std::string(kTimesFile);
            return r;
        }
        r.outcome = Outcome::Timed;
        r.shown = *shown;
        if (!o_.fresh && !(o_.wayland ? ResetByKeys() : ResetInHallOfFame())) {
            r.why = "the Hall of Fame was not reset and closed";
            EndGame();
        }
        return r;
    }

    // Under weston the dialogs are no X windows. The count's digits stand still once the game
    // has taken the press; a red light then means a foul, any other the name entry. False,
    // with `r` telling why, when there is no entry to answer.
    bool EntryShownUnderWeston(Result& r, Ns released) {
        const Ns deadline = released + (o_.stalls ? 4000 : 2500) * kMs;
        std::uint64_t last = 0;
        Ns since = Now();
        bool still = false;
        while (!still && Now() < deadline) {
            const std::uint64_t picture = DisplayPicture();
            if (picture != last) {
                last = picture;
                since = Now();
            } else {
                still = Now() - since >= 150 * kMs;
            }
            SleepFor(5 * kMs);
        }
        if (!still) {
            r.outcome = Outcome::Broken;
            r.why = "the count did not stop";
            return false;
        }
        if (LightWhollyRed()) {
            const std::uint64_t picture = TargetPicture();
            r.foulLook = picture != startPicture_ && picture != readyPicture_ && picture != 0;
            r.outcome = Outcome::Foul;
            r.why = "the light turned red";
            WaitIdle(Now() + 4000 * kMs);
            return false;
        }
        return true;
    }

    // The name entry under weston: a name of its own, Tab to OK and press it.
    std::optional<int> EnterNameByKeys() {
        name_ = NextName();
        // The entry is mapped and given the keyboard by weston meanwhile.
        SleepFor(300 * kMs);
        TypeText(name_);
        SleepFor(20 * kMs);
        TapKey(XK_Tab);
        TapKey(XK_space);
        return WaitStoredTime(name_, Now() + 5000 * kMs);
    }

    // The Hall of Fame opens with the focus on Reset Times, which asks first with the focus on
    // No: Tab to Yes (after Alt+Y, as on X11, the Hall took no Escape here). Escape then closes
    // the Hall as O.K does. True once the game is idle with the table back to its defaults.
    bool ResetByKeys() {
        SleepFor(600 * kMs);
        TapKey(XK_space);
        SleepFor(300 * kMs);
        TapKey(XK_Tab);
        TapKey(XK_space);
        // weston hands the keyboard back to the Hall a while after the question has gone; the
        // light turns red once the Hall has closed.
        for (int i = 0; i < 10 && !Light().Red(); ++i) {
            SleepFor(300 * kMs);
            TapKey(XK_Escape);
        }
        return WaitIdle(Now() + 5000 * kMs) && !WaitStoredTime(name_, Now());
    }

    // weston draws the pointer into its output, and a pointer over the target changes its
    // picture: between presses it waits well away from the game's window.
    void Park() {
        if (o_.wayland) {
            const XWindowAttributes a = x_.Attributes(main_);
            x_.MoveTo(a.x + (targetX_ - a.x < a.width / 2 ? a.width - 10 : 10),
                      a.y + a.height - 10);
        }
    }

    std::string NextName() {
        char name[11];
        std::snprintf(name, sizeof name, "p%x", ++names_ & 0xFFFFFF);
        return name;
    }

    void TapKey(KeySym symbol) {
        x_.Key(symbol, true);
        x_.Key(symbol, false);
    }

    void TypeText(const std::string& text) {
        for (const char c : text) {
            TapKey(static_cast<KeySym>(static_cast<unsigned char>(c)));
        }
    }

    // The time stored with `name` in the best-times file, looked for until `deadline`.
    std::optional<int> WaitStoredTime(const std::string& name, Ns deadline) {
        for (;;) {
            for (const fs::path& file : TimesFiles(scratch_)) {
                if (const auto places = ReadTimes(file)) {
                    for (const auto& [stored, time] : *places) {
                        if (stored == name) {
                            return time;
                        }
                    }
                }
            }
            if (Now() >= deadline) {
                return std::nullopt;
            }
            SleepFor(5 * kMs);
        }
    }

    // Types a name of its own into the name entry, presses OK and reads the time stored with
    // that name.
    std::optional<int> ReadShownTime(Window entry) {
        name_ = NextName();
        // Let the program take the newly shown dialog in before the keys come.
        SleepFor(30 * kMs);
        x_.Focus(entry);
        TypeText(name_);
        // Enter in the name box does not press OK, so OK is clicked.
        SleepFor(20 * kMs);
        const XWindowAttributes a = x_.Attributes(entry);
        x_.ClickAt(a.x + kEntryOk.CentreX(), a.y + kEntryOk.CentreY());
        return WaitStoredTime(name_, Now() + 5000 * kMs);
    }

    // Puts the default table back, so that the next time takes a place again, and closes.
    bool ResetInHallOfFame() {
        const pid_t pid = gamePid;
        const auto hall = x_.WaitWindow(kHallTitle, pid, Now() + 5000 * kMs);
        if (!hall) {
            return false;
        }
        SleepFor(30 * kMs);
        const XWindowAttributes a = x_.Attributes(*hall);
        x_.ClickAt(a.x + kHallReset.CentreX(), a.y + kHallReset.CentreY());
        // The reset asks first ("Clear all ten best times?", No the default): Alt+Y is Yes. The
        // question bears the main window's title and lies above it; on a busy machine it comes
        // late, and keys or clicks sent before it are lost or blocked.
        const auto question = [&] {
            const auto top = x_.FindWindow(kMainTitle, pid);
            return top && *top != main_ ? top : std::nullopt;
        };
        for (const Ns until = Now() + 5000 * kMs; !question() && Now() < until;) {
            SleepFor(5 * kMs);
        }
        const auto asked = question();
        if (!asked) {
            return false;
        }
        SleepFor(30 * kMs);
        x_.Focus(*asked);
        x_.Key(XK_Alt_L, true);
        x_.Key(XK_y, true);
        x_.Key(XK_y, false);
        x_.Key(XK_Alt_L, false);
        if (!x_.WaitGone(*asked, Now() + 5000 * kMs)) {
            return false;
        }
        SleepFor(30 * kMs);
        x_.ClickAt(a.x + kHallOk.CentreX(), a.y + kHallOk.CentreY());
        if (!x_.WaitGone(*hall, Now() + 5000 * kMs)) {
            return false;
        }
        x_.MoveTo(targetX_, targetY_);
        return WaitIdle(Now() + 5000 * kMs);
    }

public:
    // Learns the "Get Ready" picture once, so that a foul's picture can be told from it.
    void LearnReadyPicture() {
        if (!Idle() && !StartGame()) {
            return;
        }
        x_.Focus(main_);
        if (o_.wayland) {
            x_.MoveTo(targetX_ + 1, targetY_);
        }
        x_.MoveTo(targetX_, targetY_);
        x_.Button(true);
        x_.Button(false);
        Park();
        SleepFor(120 * kMs);
        if (Light().Red()) {
            readyPicture_ = TargetPicture();
        }
        // Let the game run out: a stop now would be a normal timed game.
        EndGame();
    }

private:
    const Options& o_;
    XServer& x_;
    std::mt19937_64 random_;
    Staller staller_;
    fs::path scratch_;
    fs::path program_;
    Window main_ = 0;
    Window screen_ = 0;  // whose pixels are watched: the game's window, weston's or the root
    int menuHeight_ = 0;
    int clientX_ = 0, clientY_ = 0;  // the client area's top-left in screen_
    std::string socket_;
    std::string name_;  // the name typed into the last name entry
    int lightX_ = 0, lightY_ = 0;
    int targetX_ = 0, targetY_ = 0;
    std::uint64_t startPicture_ = 0;
    std::uint64_t readyPicture_ = 0;
    unsigned names_ = 0;
    int starts_ = 0;
};

// ---- Report --------------------------------------------------------------------------------

struct Row {
    std::vector<int> errors;
    int fouls = 0, broken = 0;
};

int Percentile(std::vector<int> v, double p) {
    std::sort(v.begin(), v.end());
    const std::size_t rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(v.size())));
    return v[std::clamp<std::size_t>(rank, 1, v.size()) - 1];
}

std::string Signed(int v) {
    char text[16];
    std::snprintf(text, sizeof text, "%+d", v);
    return text;
}

// One line per input and hold; true when every row meets the goal.
bool PrintRows(const Options& o, std::map<std::pair<int, int>, Row>& rows) {
    bool met = true;
    for (const Input input : o.inputs) {
        for (const int hold : o.holds) {
            const Row& row = rows[{static_cast<int>(input), hold}];
            char holdText[16];
            std::snprintf(holdText, sizeof holdText, "%dms", hold);
            if (row.errors.empty()) {
                std::printf("%-14s %-6s %5s %4d %7s %4s %4s %4s  %5d %5d  MISS\n",
                            o.condition.c_str(), InputName(input), holdText, 0, "-", "-", "-", "-",
                            row.fouls, row.broken);
                met = false;
                continue;
            }
            const int median = Percentile(row.errors, 0.5);
            const int p95 = Percentile(row.errors, 0.95);
            const int max = *std::max_element(row.errors.begin(), row.errors.end());
            const int min = *std::min_element(row.errors.begin(), row.errors.end());
            const bool pass = median == 0 && max <= 1 && min >= -1 && row.fouls == 0;
            met = met && pass;
            std::printf("%-14s %-6s %5s %4zu %7s %4s %4s %4s  %5d %5d  %s\n", o.condition.c_str(),
                        InputName(input), holdText, row.errors.size(), Signed(median).c_str(),
                        Signed(p95).c_str(), Signed(max).c_str(), Signed(min).c_str(), row.fouls,
                        row.broken, pass ? "PASS" : "MISS");
        }
    }
    return met;
}

}  // namespace

int main(int argc, char** argv) {
    Options o = ParseOptions(argc, argv);
    if (o.seed == 0) {
        o.seed = static_cast<std::uint64_t>(Now());
    }
    signal(SIGTERM, KillGameAndExit);
    signal(SIGINT, KillGameAndExit);
    signal(SIGHUP, KillGameAndExit);
    XSetErrorHandler(IgnoreXErrors);

    // Real-time, so that the presses leave on time on a loaded machine; the game started from
    // here must not inherit it.
    sched_param param{};
    param.sched_priority = 50;
    const bool realTime = sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &param) == 0;
    mlockall(MCL_CURRENT | MCL_FUTURE);

    XServer screen;
    Player player(o, screen);

    if (o.header && o.rounds > 0) {
        std::printf(
            "Outside player: %s; error = shown - floor((press sent - green seen) / 10 ms)"
            " in ticks\n",
            realTime ? "SCHED_FIFO 50" : "normal priority (SCHED_FIFO refused)");
        const auto [sinceBefore, untilAfter] = screen.StampAgainstMonotonic();
        std::printf(
            "X server stamp: %+ld ms after CLOCK_MONOTONIC read before asking, %+ld ms before it"
            " read after (both >= 0: the server stamps on that clock)\n",
            sinceBefore, untilAfter);
        std::printf("Goal: median 0 and |error| <= 1 tick in every row\n");
        std::printf("%-14s %-6s %5s %4s %7s %4s %4s %4s  %5s %5s  %s\n", "condition", "input",
                    "hold", "N", "median", "p95", "max", "min", "fouls", "other", "goal");
    }

    std::vector<Round> rounds;
    for (const Input input : o.inputs) {
        for (const int hold : o.holds) {
            rounds.push_back({input, hold});
        }
    }
    std::map<std::pair<int, int>, Row> rows;
    // Round robin over the rows, so that a change in the machine's load falls on all alike.
    for (int n = 0; n < o.rounds; ++n) {
        std::shuffle(rounds.begin(), rounds.end(), std::mt19937_64(o.seed + n));
        for (const Round& round : rounds) {
            const Result r = player.Play(round, false);
            Row& row = rows[{static_cast<int>(round.input), round.hold}];
            switch (r.outcome) {
                case Outcome::Timed:
                    row.errors.push_back(r.shown - r.truth);
                    break;
                case Outcome::Foul:
                    ++row.fouls;
                    break;
                default:
                    ++row.broken;
                    break;
            }
            if (o.verbose) {
                std::fprintf(stderr, "%s %s hold %d: reaction %.2f ms true %d shown %d%s%s\n",
                             o.condition.c_str(), InputName(round.input), round.hold, r.reactionMs,
                             r.truth, r.shown, r.why.empty() ? "" : " -- ", r.why.c_str());
            }
        }
    }
    bool met = o.rounds == 0 || PrintRows(o, rows);
    std::fflush(stdout);
    // A row without one timed game means the player could not play, whatever the goal.
    bool played = true;
    for (const Input input : o.inputs) {
        for (const int hold : o.holds) {
            played =
                played && (o.rounds == 0 || !rows[{static_cast<int>(input), hold}].errors.empty());
        }
    }

    if (o.readyPress > 0) {
        player.LearnReadyPicture();
        std::printf(
            "Pressed during \"Get Ready\" (150 ms after the start), released 50 ms after green"
            " (or after 1.5 s if green never came); goal: a foul every time\n");
        std::printf("%-14s %-6s %4s  %-6s %-10s %s\n", "condition", "input", "N", "fouls",
                    "foul look", "judged as a stop instead (shown ticks)");
        for (const Input input : o.inputs) {
            int fouls = 0, looks = 0, n = 0;
            std::string stops;
            for (int i = 0; i < o.readyPress; ++i) {
                const Result r = player.Play({input, 0}, true);
                if (r.outcome == Outcome::Broken) {
                    continue;
                }
                ++n;
                if (r.outcome == Outcome::Foul) {
                    ++fouls;
                    looks += r.foulLook ? 1 : 0;
                } else if (r.outcome == Outcome::Timed) {
                    if (!stops.empty()) {
                        stops += ' ';
                    }
                    stops += std::to_string(r.shown);
                }
                if (o.verbose) {
                    const char* kind = r.outcome == Outcome::Foul    ? "foul"
                                       : r.outcome == Outcome::Timed ? "timed"
                                                                     : "other";
                    std::fprintf(stderr, "ready %s: %s%s%s, foul look %s\n", InputName(input), kind,
                                 r.outcome == Outcome::Timed ? " " : ": ",
                                 r.outcome == Outcome::Timed ? std::to_string(r.shown).c_str()
                                                             : r.why.c_str(),
                                 r.foulLook ? "yes" : "no");
                }
            }
            std::printf("%-14s %-6s %4d  %-6d %-10d %s\n", o.condition.c_str(), InputName(input), n,
                        fouls, looks, stops.empty() ? "-" : stops.c_str());
            met = met && n > 0 && fouls == n;
            played = played && n > 0;
        }
    }
    std::fprintf(stderr, "%s: %d program starts, %ld stalls of 30 ms\n", o.condition.c_str(),
                 player.Starts(), player.Stalls());
    std::fflush(stdout);
    if (!played) {
        return 4;
    }
    return met ? 0 : 1;
}
