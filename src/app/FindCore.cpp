/*
 * Turns typed text into a ranked list of cells and applications, and acts on the line the user
 * picks. Find ranks both kinds, lets the history reorder them and remembers the query; Open then
 * records the picked target under that query, which raises it the next time. Lines are copies that
 * can outlive a change of the board, so Open checks a cell again before launching it.
 */
#include "app/FindCore.h"

#include <algorithm>
#include <utility>

#include "common/FileIo.h"

namespace varnholm {

std::string SpokenName(const FoundItem& item) {
    return item.title + " — " + (item.isCell ? SpokenPlace(item.button, item.page) : std::string("应用"));
}

// Touches no member, which is what lets a worker thread run it while the interface goes on using
// the core.
std::vector<Findable> FindCore::ApplicationEntries(const std::vector<InstalledApp>& apps) {
    std::vector<Findable> entries;
    entries.reserve(apps.size());
    for (const InstalledApp& app : apps) {
        Findable f;
        f.kind = Findable::Kind::Application;
        f.title = app.name;
        f.otherName = app.otherName;
        f.target = app.desktopFile;
        f.fileName = FileNameOf(app.executable);
        f.initials = PinyinInitials(app.name);
        f.icon = app.icon;
        entries.push_back(std::move(f));
    }
    return entries;
}

std::vector<FoundItem> FindCore::Find(const std::string& query) {
    if (query.empty()) return {};
    const auto initialsOf = [this](const std::string& title) -> const std::string& {
        const auto known = initials_.find(title);
        if (known != initials_.end()) return known->second;
        // Kept by title, so a renamed cell simply gets a new entry and none goes stale. The
        // returned reference stays good as the map grows, because unordered_map does not move its
        // elements.
        return initials_.emplace(title, PinyinInitials(title)).first->second;
    };
    lastQuery_ = query;
    // The ranked results point into this vector and into applications_, so it must live until the
    // lines are copied out below.
    const std::vector<Findable> cells = CellEntries(session_.board(), initialsOf);
    // Ranked apart and merged: the applications are never copied per keystroke.
    // Every match is kept until the history has had its say: a row learnt for
    // this text comes first even when the letters alone rank it lower.
    std::vector<Found> found = Rank(query, cells, cells.size());
    const std::vector<Found> apps = Rank(query, applications_, applications_.size());
    found.insert(found.end(), apps.begin(), apps.end());
    const FindHistory& history = History();
    const std::time_t now = session_.clock().Timestamp();
    std::vector<std::pair<double, Found>> weighed;
    weighed.reserve(found.size());
    for (const Found& f : found) weighed.emplace_back(history.Weight(query, f.entry->target, now), f);
    // Weight decides first and score only between equal weights: weight 0.5 with score 10 goes
    // before weight 0 with score 90. On a full tie the stable sort keeps cells ahead of
    // applications, as they were added first.
    std::stable_sort(weighed.begin(), weighed.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second.score > b.second.score;
    });
    found.clear();
    for (std::size_t i = 0; i < weighed.size() && i < 10; ++i) found.push_back(weighed[i].second);
    std::vector<FoundItem> items;
    for (const Found& f : found) {
        const Findable& e = *f.entry;
        const bool cell = e.kind == Findable::Kind::Cell;
        items.push_back({cell, e.title, cell ? CellPlace(e) : "应用", e.target, e.icon, e.button, e.page});
    }
    return items;
}

// Leaves lastQuery_ and the history alone, so choosing an application for a cell does not affect
// what Find learns. There is no limit of ten here.
std::vector<FoundItem> FindCore::FindApplications(const std::string& query) const {
    const auto item = [](const Findable& e) { return FoundItem{false, e.title, "应用", e.target, e.icon, {}, 0}; };
    std::vector<FoundItem> items;
    if (query.empty()) {
        for (const Findable& e : applications_) items.push_back(item(e));
        std::stable_sort(items.begin(), items.end(), [](const FoundItem& a, const FoundItem& b) { return a.title < b.title; });
        return items;
    }
    for (const Found& f : Rank(query, applications_, applications_.size())) items.push_back(item(*f.entry));
    return items;
}

FindHistory& FindCore::History() {
    if (!history_) {
        const ReadResult read = ReadWholeFile(JoinPath(session_.dataFolder(), FindHistory::kFileName));
        // Missing or broken, it starts empty: a lost history costs an order, never a start.
        history_ = read.status == ReadStatus::Ok ? FindHistory::FromText(read.content) : FindHistory();
    }
    return *history_;
}

void FindCore::Learn(const std::string& target) {
    // Without an earlier search there is no text to record the target under.
    if (lastQuery_.empty()) return;
    FindHistory& history = History();
    history.Record(lastQuery_, target, session_.clock().Timestamp());
    WriteFileAtomically(JoinPath(session_.dataFolder(), FindHistory::kFileName), history.Text(), Durability::Unflushed);
}

void FindCore::Open(const FoundItem& item) {
    Learn(item.target);
    if (!item.isCell) return session_.Launch(item.target);
    // The row was found a while ago: it opens what its cell holds now, or says the cell changed.
    session_.SyncWithDisk();
    const Cell& now = session_.board().CellOf(item.button, item.page);
    // The path decides, not the title: a cell that was only renamed still opens, while one emptied
    // or given another target does not.
    if (!now.InUse() || now.path != item.target) {
        session_.messages().Tell("单元格“" + item.title + "”已经改变，请重新查找。");
        return;
    }
    session_.LaunchCell(now.path);
}

void FindCore::Show(const FoundItem& item) {
    if (!item.isCell) return;
    // Only grid cells depend on the page shown. The page changes first, so that the button that
    // flashes already shows the found cell.
    if (item.button.cellGroup == kGridGroup) cells_.ShowPage(item.page);
    session_.view().FlashCell(item.button);
}

}  // namespace varnholm
