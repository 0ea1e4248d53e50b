#pragma once
// Find as you type: the cells and the installed applications, ranked for what
// is typed in the search box, and what Enter and Shift+Enter do with a line.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/CellsCore.h"
#include "app/Session.h"
#include "find/FindAsYouType.h"
#include "find/FindHistory.h"

namespace varnholm {

// One line of the find-as-you-type list.
struct FoundItem {
    bool isCell;
    std::string title;
    std::string place;   // "3·A", "F5", or "应用" for an application
    std::string target;  // a cell's path, an application's .desktop file
    std::string icon;    // an application's theme icon
    ButtonRef button;    // a cell's button
    int page = 0;
};

// A found item as a screen reader says it: "计算器 — 第 3 页 Q", "终端 — 应用".
std::string SpokenName(const FoundItem& item);

class FindCore {
public:
    FindCore(Session& session, CellsCore& cells) : session_(session), cells_(cells) {}

    // The installed applications, read on a worker thread; they join the search from now on.
    void SetApplications(const std::vector<InstalledApp>& apps) { SetApplicationEntries(ApplicationEntries(apps)); }
    // The same, made ready for finding on the worker thread (the pinyin of
    // hundreds of Chinese names costs the interface's thread a visible pause).
    static std::vector<Findable> ApplicationEntries(const std::vector<InstalledApp>& apps);
    void SetApplicationEntries(std::vector<Findable> entries) { applications_ = std::move(entries); }
    // At most ten lines, best first; what was opened for the same text before comes first.
    std::vector<FoundItem> Find(const std::string& query);
    // The installed applications alone, for putting one on a cell: all of them
    // by name for an empty query, else the matches best first, as Find ranks them.
    std::vector<FoundItem> FindApplications(const std::string& query) const;
    // Enter on a found line: a cell opens as its key would open it, an
    // application as its .desktop file; the history learns it for the text typed.
    void Open(const FoundItem& item);
    // Shift+Enter on a found cell: its page is shown and its button flashes.
    void Show(const FoundItem& item);

private:
    FindHistory& History();
    void Learn(const std::string& target);

    Session& session_;
    CellsCore& cells_;
    std::vector<Findable> applications_;
    std::unordered_map<std::string, std::string> initials_;  // title -> pinyin initials
    std::optional<FindHistory> history_;  // read when first needed
    std::string lastQuery_;                // what the rows shown were found for
};

}  // namespace varnholm
