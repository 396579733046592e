// SPDX-License-Identifier: MIT
#include "Player.h"

#include <X11/keysym.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "Processes.h"
#include "StoredTimes.h"
#include "ui/shell/Layout.h"

namespace fs = std::filesystem;

namespace {

int CentreX(const TwipsBox& box) {
    return Px(box.left) + Px(box.width) / 2;
}
int CentreY(const TwipsBox& box) {
    return Px(box.top) + Px(box.height) / 2;
}

struct Blob {
    int left, top, width, height;
};

// Connected red regions, filled like a disc (about pi/4 of their square) and between half
// and all of `size` across.
std::optional<Blob> LeftmostRedDisc(const std::vector<Rgb>& pixels, int width, int height,
                                    int size) {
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

}  // namespace

Player::Player(const Options& options, XServer& screen)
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
        socket_ = "zaprion-player-" + std::to_string(getpid());
        main_ = StartWeston(scratch_, socket_);
        screen_ = main_;
    } else if (o_.picom) {
        StartPicom(x_, scratch_);
        screen_ = x_.Root();
    }
}

Player::~Player() {
    EndGame();
    for (std::atomic<pid_t>* server : {&westonPid, &picomPid}) {
        const pid_t pid = server->exchange(0);
        if (pid > 0) {
            EndChild(pid);
        }
    }
}

Result Player::Play(const Round& round, bool pressDuringReady) {
    if ((o_.fresh || !Idle()) && !StartGame()) {
        return Broken("the program did not come up idle");
    }
    Result r = PlayOnce(round, pressDuringReady);
    if (r.outcome == Outcome::Broken || r.outcome == Outcome::NoGreen || o_.fresh) {
        EndGame();
    }
    return r;
}

Result Player::Broken(std::string why) {
    Result r;
    r.why = std::move(why);
    return r;
}

bool Player::StartGame() {
    EndGame();
    RemoveTimesFiles(scratch_);
    const pid_t pid = StartGameProcess(program_, scratch_, o_.wayland ? socket_ : std::string());
    ++starts_;
    if (o_.wayland) {
        // The game's window is a picture inside weston's output, found by its light.
        if (!FindLightInOutput(Now() + 10'000 * kMs)) {
            return false;
        }
    } else {
        const auto window = x_.WaitWindow(kProgramTitle, pid, Now() + 10'000 * kMs);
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

void Player::EndGame() {
    staller_.Stop();
    x_.Unwatch();
    const pid_t pid = gamePid.exchange(0);
    if (pid > 0) {
        EndChild(pid);
    }
}

// Under weston the compositor places the window, so the light is looked for in the whole
// output: the leftmost filled red disc of the light's size (the target's pictures hold red
// rings, never such a disc left of the light). The client area lies at the light's offset
// in the fixed layout; the light picture is drawn at its box's top-left.
// weston zooms a new window in, so the disc is taken once it has kept its place and size
// for 300 ms.
bool Player::FindLightInOutput(Ns deadline) {
    const int box = Px(kLightBox.width);
    std::optional<Blob> last;
    Ns since = 0;
    while (Now() < deadline && Alive(gamePid)) {
        const XWindowAttributes a = x_.Attributes(main_);
        const std::vector<Rgb> pixels = x_.Pixels(main_, 0, 0, a.width, a.height);
        if (pixels.size() == static_cast<std::size_t>(a.width) * a.height) {
            const auto disc = LeftmostRedDisc(pixels, a.width, a.height, box);
            const bool same = disc && last && disc->left == last->left && disc->top == last->top &&
                              disc->width == last->width && disc->height == last->height;
            if (!same) {
                last = disc;
                since = Now();
            } else if (Now() - since >= 300 * kMs) {
                lightX_ = disc->left + disc->width / 2;
                lightY_ = disc->top + disc->height / 2;
                clientX_ = disc->left - Px(kLightFrameBox.left) - Px(kLightBox.left);
                clientY_ = disc->top - Px(kLightFrameBox.top) - Px(kLightBox.top);
                targetX_ = a.x + clientX_ + CentreX(kTargetBox);
                targetY_ = a.y + clientY_ + CentreY(kTargetBox);
                return true;
            }
        }
        SleepFor(50 * kMs);
    }
    std::fprintf(stderr, "zaprion_player: no light found in weston's output\n");
    return false;
}

// The light's place from the fixed layout: the client area lies below the menu bar, so the
// window is taller than the client by the menu's height. The light is then taken as the
// middle of the red pixels in its picture box, which is drawn at the box's top-left. Under
// picom it is read off the screen, where the window lies at its place on the root.
bool Player::FindLight() {
    const Ns deadline = Now() + 5000 * kMs;
    while (Now() < deadline) {
        const XWindowAttributes a = x_.Attributes(main_);
        const int originX = o_.picom ? a.x : 0;
        const int originY = o_.picom ? a.y : 0;
        menuHeight_ = a.height - Px(kClientArea.height);
        const int left = originX + Px(kLightFrameBox.left) + Px(kLightBox.left);
        const int top = originY + menuHeight_ + Px(kLightFrameBox.top) + Px(kLightBox.top);
        const int size = Px(kLightBox.width);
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
                targetX_ = a.x + CentreX(kTargetBox);
                targetY_ = a.y + menuHeight_ + CentreY(kTargetBox);
                return true;
            }
        }
        SleepFor(20 * kMs);
    }
    std::fprintf(stderr, "zaprion_player: no red light found in its box\n");
    return false;
}

// The disc red at its centre and around it. Under weston the name entry may be placed over
// part of the light, and its title's icon is red too.
bool Player::LightWhollyRed() {
    const int step = Px(kLightBox.width) / 4;
    for (const auto& [dx, dy] : {std::pair{0, 0}, {-step, 0}, {step, 0}, {0, -step}, {0, step}}) {
        if (!x_.Pixel(screen_, lightX_ + dx, lightY_ + dy).Red()) {
            return false;
        }
    }
    return true;
}

// The words painted on the target tell its pictures apart.
std::uint64_t Player::TargetPicture() {
    const int w = 80, h = 40;
    return x_.Hash(screen_, clientX_ + CentreX(kTargetBox) - w / 2,
                   clientY_ + CentreY(kTargetBox) - h / 2, w, h);
}

// The running count's digits: still once the game has taken the press.
std::uint64_t Player::DisplayPicture() {
    return x_.Hash(screen_, clientX_ + Px(kTimeDisplayBox.left), clientY_ + Px(kTimeDisplayBox.top),
                   Px(kTimeDisplayBox.width), Px(kTimeDisplayBox.height));
}

// The light red, no dialog open, and the target showing its start picture. Under weston
// the dialogs are no X windows; the light and the target tell enough.
bool Player::Idle() {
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
bool Player::WaitIdle(Ns deadline) {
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

void Player::Press(Input input, bool down) {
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

Result Player::PlayOnce(const Round& round, bool pressDuringReady) {
    const pid_t pid = gamePid;
    x_.Focus(main_);
    PointAtTarget();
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
                r.foulLook = picture != startPicture_ && picture != readyPicture_ && picture != 0;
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
        r.why = "the entry was not found in " + std::string(TimesFileName());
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
bool Player::EntryShownUnderWeston(Result& r, Ns released) {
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
std::optional<int> Player::EnterNameByKeys() {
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
bool Player::ResetByKeys() {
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
void Player::Park() {
    if (o_.wayland) {
        const XWindowAttributes a = x_.Attributes(main_);
        x_.MoveTo(a.x + (targetX_ - a.x < a.width / 2 ? a.width - 10 : 10), a.y + a.height - 10);
    }
}

// weston learns where the pointer is when it enters weston's output window and then follows
// its moves: a pointer that was inside the window from the start would press where weston
// thinks it is, not where the X server has it. So under weston it comes in from outside.
void Player::PointAtTarget() {
    if (o_.wayland) {
        const XWindowAttributes a = x_.Attributes(main_);
        x_.MoveTo(a.x + a.width + 10, a.y + a.height + 10);
        // weston gives the pointer's focus on motion, not to a window that appears under it.
        x_.MoveTo(targetX_ + 1, targetY_);
    }
    x_.MoveTo(targetX_, targetY_);
}

std::string Player::NextName() {
    char name[11];
    std::snprintf(name, sizeof name, "p%x", ++names_ & 0xFFFFFF);
    return name;
}

void Player::TapKey(KeySym symbol) {
    x_.Key(symbol, true);
    x_.Key(symbol, false);
}

void Player::TypeText(const std::string& text) {
    for (const char c : text) {
        TapKey(static_cast<KeySym>(static_cast<unsigned char>(c)));
    }
}

// The time stored with `name` in the best-times file, looked for until `deadline`.
std::optional<int> Player::WaitStoredTime(const std::string& name, Ns deadline) {
    for (;;) {
        if (const auto time = StoredTime(scratch_, name)) {
            return time;
        }
        if (Now() >= deadline) {
            return std::nullopt;
        }
        SleepFor(5 * kMs);
    }
}

// Types a name of its own into the name entry, presses OK and reads the time stored with
// that name.
std::optional<int> Player::ReadShownTime(Window entry) {
    name_ = NextName();
    // Let the program take the newly shown dialog in before the keys come.
    SleepFor(30 * kMs);
    x_.Focus(entry);
    TypeText(name_);
    // Enter in the name box does not press OK, so OK is clicked.
    SleepFor(20 * kMs);
    const XWindowAttributes a = x_.Attributes(entry);
    x_.ClickAt(a.x + CentreX(kEntryOkBox), a.y + CentreY(kEntryOkBox));
    return WaitStoredTime(name_, Now() + 5000 * kMs);
}

// Puts the default table back, so that the next time takes a place again, and closes.
bool Player::ResetInHallOfFame() {
    const pid_t pid = gamePid;
    const auto hall = x_.WaitWindow(kHallTitle, pid, Now() + 5000 * kMs);
    if (!hall) {
        return false;
    }
    SleepFor(30 * kMs);
    const XWindowAttributes a = x_.Attributes(*hall);
    x_.ClickAt(a.x + CentreX(kHallResetBox), a.y + CentreY(kHallResetBox));
    // The reset asks first ("Clear all ten best times?", No the default): Alt+Y is Yes. The
    // question bears the main window's title and lies above it; on a busy machine it comes
    // late, and keys or clicks sent before it are lost or blocked.
    const auto question = [&] {
        const auto top = x_.FindWindow(kProgramTitle, pid);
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
    x_.ClickAt(a.x + CentreX(kHallOkBox), a.y + CentreY(kHallOkBox));
    if (!x_.WaitGone(*hall, Now() + 5000 * kMs)) {
        return false;
    }
    x_.MoveTo(targetX_, targetY_);
    return WaitIdle(Now() + 5000 * kMs);
}

void Player::LearnReadyPicture() {
    if (!Idle() && !StartGame()) {
        return;
    }
    x_.Focus(main_);
    PointAtTarget();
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
