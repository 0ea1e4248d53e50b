#pragma once
// Fakes of the ports the window logic talks through.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/WindowControl.h"
#include "hotkeys/GlobalHotkeys.h"

namespace varnholm::testing {

// Holds combinations like a display server: one owner per combination.
class FakeHotkeys : public HotkeyPort {
public:
    std::map<std::int32_t, std::pair<std::uint32_t, std::uint16_t>> held;
    std::set<std::pair<std::uint32_t, std::uint16_t>> takenElsewhere;
    std::vector<std::string> calls;
    bool Register(std::int32_t id, std::uint32_t modifiers, std::uint16_t key) override {
        calls.push_back("register " + std::to_string(id));
        if (key == 0 || takenElsewhere.count({modifiers, key})) return false;
        for (const auto& [other, combo] : held)
            if (other != id && combo == std::pair{modifiers, key}) return false;
        held[id] = {modifiers, key};
        return true;
    }
    void Unregister(std::int32_t id) override {
        calls.push_back("unregister " + std::to_string(id));
        held.erase(id);
    }
};

class RecordingOpener : public TargetOpener {
public:
    std::vector<std::string> opened;
    void Open(const std::string& target) override { opened.push_back(target); }
};

}  // namespace varnholm::testing
