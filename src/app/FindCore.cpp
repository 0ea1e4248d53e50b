#include "app/FindCore.h"

#include <algorithm>

namespace varnholm {

std::string SpokenName(const FoundItem& item) {
    return item.title + " — " + (item.isCell ? SpokenPlace(item.button, item.page) : std::string("应用"));
}

void FindCore::SetApplications(const std::vector<InstalledApp>& apps) {
    applications_.clear();
    applications_.reserve(apps.size());
    for (const InstalledApp& app : apps) {
        Findable f;
        f.kind = Findable::Kind::Application;
        f.title = app.name;
        f.otherName = app.otherName;
        f.target = app.desktopFile;
        f.fileName = FileNameOf(app.executable);
        f.initials = PinyinInitials(app.name);
        f.icon = app.icon;
        applications_.push_back(std::move(f));
    }
}

std::vector<FoundItem> FindCore::Find(const std::string& query) {
    if (query.empty()) return {};
    const auto initialsOf = [this](const std::string& title) -> const std::string& {
        const auto known = initials_.find(title);
        if (known != initials_.end()) return known->second;
        return initials_.emplace(title, PinyinInitials(title)).first->second;
    };
    const std::vector<Findable> cells = CellEntries(session_.board(), initialsOf);
    // Ranked apart and merged: the applications are never copied per keystroke.
    std::vector<Found> found = Rank(query, cells);
    const std::vector<Found> apps = Rank(query, applications_);
    found.insert(found.end(), apps.begin(), apps.end());
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.score > b.score; });
    if (found.size() > 10) found.resize(10);
    std::vector<FoundItem> items;
    for (const Found& f : found) {
        const Findable& e = *f.entry;
        const bool cell = e.kind == Findable::Kind::Cell;
        items.push_back({cell, e.title, cell ? CellPlace(e) : "应用", e.target, e.icon, e.button, e.page});
    }
    return items;
}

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

void FindCore::Open(const FoundItem& item) {
    if (!item.isCell) return session_.Launch(item.target);
    // The row was found a while ago: it opens what its cell holds now, or says the cell changed.
    session_.SyncWithDisk();
    const Cell& now = session_.board().CellOf(item.button, item.page);
    if (!now.InUse() || now.path != item.target) {
        session_.messages().Tell("单元格“" + item.title + "”已经改变，请重新查找。");
        return;
    }
    session_.LaunchCell(now.path);
}

void FindCore::Show(const FoundItem& item) {
    if (!item.isCell) return;
    if (item.button.cellGroup == kGridGroup) cells_.ShowPage(item.page);
    view_.FlashCell(item.button);
}

}  // namespace varnholm
