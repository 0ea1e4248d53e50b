#pragma once
// Do-nothing and recording versions of the ports, for the tests, the
// command-line tools and the fuzz targets. Each keeps the contract of the
// real adapter: what the adapter refuses, these refuse too.
#include <array>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/Ports.h"

namespace varnholm::ports {

// Holds combinations as the display server and the X11 adapter do: one id
// per combination, one combination per id, key 0 never.
class FakeHotkeys : public HotkeyPort {
public:
    using Combination = std::pair<std::uint16_t, std::uint16_t>;  // modifiers (kMod…), key
    std::map<std::int32_t, Combination> held;
    std::set<Combination> takenElsewhere;
    std::vector<std::string> calls;

    HotkeyResult Register(std::int32_t id, HotkeyCode code) override {
        calls.push_back("register " + std::to_string(id));
        const Combination combination{code.modifiers, code.virtualKeyCode};
        if (code.virtualKeyCode == 0) return HotkeyResult::NoSuchKey;
        if (const auto own = held.find(id); own != held.end())
            return own->second == combination ? HotkeyResult::Registered : HotkeyResult::IdHoldsOther;
        for (const auto& [other, taken] : held)
            if (taken == combination) return HotkeyResult::HeldByOtherId;
        if (takenElsewhere.count(combination)) return HotkeyResult::TakenElsewhere;
        held[id] = combination;
        return HotkeyResult::Registered;
    }
    void Unregister(std::int32_t id) override {
        calls.push_back("unregister " + std::to_string(id));
        held.erase(id);
    }
    // The id a press of the combination is delivered under, or 0.
    std::int32_t IdFor(std::uint16_t modifiers, std::uint16_t key) const {
        for (const auto& [id, combination] : held)
            if (combination == Combination{modifiers, key}) return id;
        return 0;
    }
};

class RecordingOpener : public TargetOpener {
public:
    std::vector<std::string> opened;
    void Open(const std::string& target) override { opened.push_back(target); }
};

// Message boxes answered from a script. A question nobody scripted is
// answered No and recorded, so a test sees every box that was shown.
class ScriptedMessages : public MessagePort {
public:
    std::vector<std::string> told;
    std::vector<std::string> failed;
    std::vector<std::string> asked;
    std::deque<bool> answers;
    int unexpectedQuestions = 0;

    void Tell(const std::string& text) override { told.push_back(text); }
    void Notify(const std::string& text, const std::string&) override { told.push_back(text); }
    void Fail(const std::string& text) override { failed.push_back(text); }
    std::vector<std::string> askedPlain, askedDefaultNo;  // the same questions, by their kind of box
    bool AskPlain(const std::string& text, const std::string& caption) override {
        askedPlain.push_back(text);
        return Ask(text, caption);
    }
    bool AskDefaultNo(const std::string& text, const std::string& caption) override {
        askedDefaultNo.push_back(text);
        return Ask(text, caption);
    }
    bool Ask(const std::string& text, const std::string&) override {
        asked.push_back(text);
        if (answers.empty()) {
            ++unexpectedQuestions;
            return false;
        }
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// The main window's state, as a window manager keeps it: a minimised window
// is still visible; a hidden one is neither.
class RecordingWindow : public WindowPort {
public:
    enum class State { Visible, Minimised, Hidden };
    State state = State::Visible;
    bool taskbarChecked = true;
    bool hasKeyboard = false;
    std::string caption;
    int centred = 0;
    int quits = 0;

    bool IsMinimised() const override { return state == State::Minimised; }
    bool IsVisible() const override { return state != State::Hidden; }
    bool HasKeyboard() const override { return hasKeyboard && state == State::Visible; }
    void ShowNormal() override { state = State::Visible; }
    void Minimise() override { state = State::Minimised; }
    void Hide() override { state = State::Hidden; }
    bool MinimiseInTaskbarChecked() const override { return taskbarChecked; }
    void SetCaption(const std::string& text) override { caption = text; }
    void KeepCentred() override { ++centred; }
    void Quit() override { ++quits; }
};

// What the window shows: tab texts, the cells drawn, the boxes.
class RecordingView : public BoardView {
public:
    std::array<std::string, kPageCount> tabs;
    std::vector<ButtonRef> drawn;
    int selectedTab = 1;
    std::array<bool, 4> checkMarks{};  // drag mode, topmost, keep centred, taskbar
    bool centredEnabled = true;

    RecordingView() {
        for (int i = 0; i < kPageCount; ++i) tabs[i] = TabLabel(i, "");
    }
    void SetTabText(int tabIndex, const std::string& text) override { tabs.at(tabIndex) = text; }
    void ShowCell(const CellPicture& cell) override { drawn.push_back(cell.button); }
    void SelectTab(int page) override { selectedTab = page; }
    void SetCheckMarks(bool dragDrop, bool topmost, bool centred, bool taskbar) override {
        checkMarks = {dragDrop, topmost, centred, taskbar};
    }
    bool CentredChecked() const override { return checkMarks[2]; }
    void SetCentredBox(bool checked, bool enabled) override {
        checkMarks[2] = checked;
        centredEnabled = enabled;
    }
    std::vector<ButtonRef> flashed;
    void FlashCell(ButtonRef button) override { flashed.push_back(button); }
};

class RecordingLater : public LaterPort {
public:
    int rechecksAsked = 0;
    void RecheckFilesSoon() override { ++rechecksAsked; }
};

// The disk as it is, but for the paths a test says otherwise.
class FakeDisk : public FileSystemPort {
public:
    std::map<std::string, PathKind> kinds;
    PathKind KindAt(const std::string& path) override {
        const auto it = kinds.find(path);
        return it != kinds.end() ? it->second : PathKindOnDisk(path);
    }
};

class FixedClock : public ClockPort {
public:
    std::tm now{};
    std::tm Now() const override { return now; }
};

class RecordingAutostart : public AutostartPort {
public:
    bool exists = false;
    std::string createdFor;
    IoResult createResult = IoResult::Ok();
    bool Exists() const override { return exists; }
    IoResult Create(const std::string& executablePath) override {
        if (createResult.ok) {
            exists = true;
            createdFor = executablePath;
        }
        return createResult;
    }
    IoResult removeResult = IoResult::Ok();
    IoResult Remove() override {
        if (removeResult.ok) exists = false;
        return removeResult;
    }
};

class NoDownloads : public DownloadPort {
public:
    IoResult Download(const std::string& url, const std::string&) override {
        return IoResult::Fail("no network here: " + url);
    }
};

// Serves one answer for every address, as a server would: a body written
// whole to the destination, or a failure that leaves the destination alone.
class ScriptedDownload : public DownloadPort {
public:
    std::optional<std::string> body;  // nothing: the download fails
    std::vector<std::string> asked;
    IoResult Download(const std::string& url, const std::string& destination) override {
        asked.push_back(url);
        if (!body) return IoResult::Fail("unreachable: " + url);
        return WriteFileAtomically(destination, *body);
    }
};

class NoOldEntries : public OldEntriesPort {
public:
    int removals = 0;
    void RemoveOldContextMenuEntries() override { ++removals; }
};

// A desktop that keeps shortcuts itself, as GNOME does: it holds what it was
// last given, and some combinations it keeps for its own actions.
class RecordingDesktopBindings : public DesktopBindingsPort {
public:
    bool available = true;
    bool needsConsent = true;
    std::vector<std::vector<DesktopBinding>> bound;  // every Bind, in order
    std::map<std::pair<std::uint16_t, std::uint16_t>, std::string> ownActions;  // {key, modifiers} -> its action

    bool Available() override { return available; }
    bool NeedsConsent() override { return needsConsent; }
    std::string Bind(const std::vector<DesktopBinding>& bindings) override {
        bound.push_back(bindings);
        return {};
    }
    std::vector<BindingClash> Clashes(const std::vector<DesktopBinding>& bindings) override {
        std::vector<BindingClash> clashes;
        for (const DesktopBinding& b : bindings)
            if (const auto it = ownActions.find({b.combination.virtualKeyCode, b.combination.modifiers});
                it != ownActions.end())
                clashes.push_back({b, it->second});
        return clashes;
    }
    std::string Name() const override { return "GNOME"; }
};

}  // namespace varnholm::ports
