#pragma once
// The eight stored options in file order: the writer, the reader, the JSON
// dump and the options dialog all walk this one table.

// How the options dialog shows an option, if it does.
enum class InDialog { No, Shown, Hidden };
#include <array>
#include <string_view>

#include "board/Board.h"

namespace varnholm {

struct OptionField {
    std::string_view element;   // "option" or "optionsAtMainForm"
    std::string_view key;       // the text of the record's <name>
    std::string_view jsonName;
    bool numeric;               // kept as a number in memory (0 or 1), written as true / false
    bool defaultValue;
    bool (*get)(const Options&);
    void (*set)(Options&, bool);
    InDialog inDialog = InDialog::No;
    std::string_view boxText = {};  // the dialog's check box
    std::string_view boxId = {};
};

inline constexpr std::array<OptionField, 8> kOptionFields = {{
    {"option", "option_autoSave", "autoSave", true, true,
     [](const Options& o) { return o.autoSave != 0; }, [](Options& o, bool v) { o.autoSave = v ? 1 : 0; },
     InDialog::Shown, "自动保存设置(*.XML)", "autoSaveBox"},
    {"option", "option_autoStart", "autoStart", true, true,
     [](const Options& o) { return o.autoStart != 0; }, [](Options& o, bool v) { o.autoStart = v ? 1 : 0; },
     InDialog::Shown, "开机启动", "autoStartBox"},
    {"option", "option_closeMinimizing", "closeMinimizing", false, true,
     [](const Options& o) { return o.closeMinimizing; }, [](Options& o, bool v) { o.closeMinimizing = v; },
     InDialog::Shown, "关闭时最小化", "closeMinimizingBox"},
    {"option", "option_addToContextMenu", "addToContextMenu", false, true,
     [](const Options& o) { return o.addToContextMenu; }, [](Options& o, bool v) { o.addToContextMenu = v; },
     InDialog::Hidden, "添加到右键菜单", "contextMenuBox"},  // nothing makes context-menu entries any more
    {"optionsAtMainForm", "CheckBoxDragDropMode", "dragDropMode", false, false,
     [](const Options& o) { return o.dragDropMode; }, [](Options& o, bool v) { o.dragDropMode = v; }},
    {"optionsAtMainForm", "CheckBoxTopmost", "topmost", false, true,
     [](const Options& o) { return o.topmost; }, [](Options& o, bool v) { o.topmost = v; }},
    {"optionsAtMainForm", "CheckBoxKeepMainFormInScreenCenter", "keepCentred", false, false,
     [](const Options& o) { return o.keepCentred; }, [](Options& o, bool v) { o.keepCentred = v; }},
    {"optionsAtMainForm", "CheckBoxMinimizeInTaskbar", "minimizeInTaskbar", false, true,
     [](const Options& o) { return o.minimizeInTaskbar; }, [](Options& o, bool v) { o.minimizeInTaskbar = v; }},
}};

constexpr bool OptionDefaultsAgree() {
    for (const OptionField& f : kOptionFields)
        if (f.get(Options{}) != f.defaultValue) return false;
    return true;
}
static_assert(OptionDefaultsAgree(), "Options' initial values and the table's defaults differ");

inline const OptionField* FindOptionField(std::string_view element, std::string_view key) {
    for (const OptionField& f : kOptionFields)
        if (f.element == element && f.key == key) return &f;
    return nullptr;
}

}  // namespace varnholm
