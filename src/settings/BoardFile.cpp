/*
 * Stores a board as an XML document and applies such a document to a board. Writing puts out the
 * cells in use, the call-up hotkey, the options and the page titles; reading takes the root's
 * children in whatever order they come and skips those it does not recognise. Fields inside a
 * record are found by position, not by name, so the order in which they are written and read must
 * be changed together. Reading updates the board it is given and does not clear it first: whatever
 * the document does not mention keeps its value.
 */
#include "settings/SettingsFiles.h"
#include "board/OptionTable.h"
#include "board/TargetKind.h"
#include "common/Text.h"
#include "settings/Xml.h"

namespace varnholm {
namespace {

const char* Bool(bool value) { return value ? "true" : "false"; }

// "true" in any mix of ASCII case is true; all other text, "1" and "yes" included, is false.
bool ReadBool(std::string_view text) {
    if (text.size() != 4) return false;
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower == "true";
}

// The name must come before the value, as ReadNameValue takes them by position.
void AddNameValue(xml::Writer& out, const char* element, const char* name, std::string_view value) {
    out.Open(element);
    out.Leaf("name", name);
    out.Leaf("value", value);
    out.Close(element);
}

// Six leaves in the order ReadCellFields expects. Two of them are called "path", so only their
// position tells the target from its kind.
void AddCellFields(xml::Writer& out, const Cell& cell) {
    out.Leaf("path", cell.path);
    out.Leaf("path", cell.kind.spelling());  // the kind really sits in a second "path"
    out.Leaf("text", cell.title);
    out.Leaf("modifier", cell.hotkey.modifiers);
    out.Leaf("virtualKeyCode", cell.hotkey.virtualKeyCode);
    out.Leaf("hotkeyId", cell.hotkeyId);
}

// Reads path, kind, title, modifiers, key and id from six consecutive children.
void ReadCellFields(const std::vector<pugi::xml_node>& children, std::size_t first, Cell& cell) {
    // The caller makes sure that children up to first + 5 exist; nothing is checked here.
    cell.path = xml::Text(children[first]);
    cell.kind = xml::Text(children[first + 1]);
    cell.title = xml::Text(children[first + 2]);
    cell.hotkey.modifiers = ParseLow16(xml::Text(children[first + 3]));
    cell.hotkey.virtualKeyCode = ParseLow16(xml::Text(children[first + 4]));
    cell.hotkeyId = ParseDecimal(xml::Text(children[first + 5]));
}

// The layout of old versions: a button name such as "bt281" (page 2, "Q") or
// "btF12", then the path and the title. Names that point outside the board are ignored.
void ReadOlderRecord(const std::vector<pugi::xml_node>& children, Board& board) {
    const std::string name = xml::Text(children[0]);
    const std::size_t at2 = Utf8Offset(name, 2);
    // Names with nothing after their first two characters are dropped. What those two are is not
    // checked.
    if (at2 == std::string::npos || at2 >= name.size()) return;
    const char selector = name[at2];
    // For "bt281" the selector is '2' and the number is "81", the character code of 'Q'.
    const std::string_view number = std::string_view(name).substr(at2 + 1);

    Cell* cell = nullptr;
    if (selector == 'F') {
        // "btF12" gives row 11. Subtracting in 64 bits keeps the smallest int from overflowing
        // before the range check.
        const std::int64_t row = std::int64_t{ParseDecimal(number)} - 1;
        if (row < 0 || row >= kFunctionKeyCount) return;
        cell = &board.functionRow[static_cast<std::size_t>(row)];
    } else if (selector >= '0' && selector <= '9') {
        // One digit has to name ten pages, so '0' stands for page 10: "bt081" is "Q" on that page.
        const int page = selector == '0' ? 10 : selector - '0';
        const std::optional<int> slot = SlotForCharacter(ParseDecimal(number));
        if (!slot) return;
        cell = &board.GridCell(page, *slot);
    } else {
        return;
    }

    cell->path = children.size() > 1 ? xml::Text(children[1]) : std::string();
    cell->title = children.size() > 2 ? xml::Text(children[2]) : std::string();
    // This layout stores no kind, so it is worked out from the path, which must be set before this
    // line and the next.
    cell->kind = TargetKindOnDisk(cell->path, CellKind::File);
    if (cell->title.empty()) cell->title = TitleFromPath(cell->path);
}

// Returns the cell a current-layout record addresses, or null when the record
// is short or points outside the board.
Cell* ReadCurrentRecord(const std::vector<pugi::xml_node>& children, Board& board) {
    // Type 1 addresses the function row by its index, type 2 the grid by page and slot. The cell
    // is written only after its address has passed the range checks.
    const std::string type = xml::Text(children[0]);
    if (type == "1") {
        // The type, the index and six cell fields make 8 children.
        if (children.size() < 8) return nullptr;
        const int row = ParseDecimal(xml::Text(children[1]));
        if (!IsValidRow(row)) return nullptr;
        Cell& cell = board.functionRow[row];
        ReadCellFields(children, 2, cell);
        return &cell;
    }
    if (type == "2") {
        // One more than above, for the page: 3 leading children and 6 fields.
        if (children.size() < 9) return nullptr;
        // Pages count from 0 in the file and from 1 on the board, so a stored 0 is page 1. Adding
        // in 64 bits keeps the largest int from overflowing before the check.
        const std::int64_t page = std::int64_t{ParseDecimal(xml::Text(children[1]))} + 1;
        const int slot = ParseDecimal(xml::Text(children[2]));
        if (page < 1 || page > kPageCount || !IsValidSlot(slot)) return nullptr;
        Cell& cell = board.GridCell(static_cast<int>(page), slot);
        ReadCellFields(children, 3, cell);
        return &cell;
    }
    return nullptr;
}

// Needs at least two children, which the callers check first.
void ReadNameValue(const std::vector<pugi::xml_node>& children, std::string& name, std::string& value) {
    name = xml::Text(children[0]);
    value = xml::Text(children[1]);
}

}  // namespace

std::string BoardFile::Document(const Board& board) {
    xml::Writer out(64 * 1024);
    out.Open("NewDataSet");
    for (int row = 0; row < kFunctionKeyCount; ++row) {
        const Cell& cell = board.functionRow[row];
        // Unused cells leave no record. Read back into a board that already has something in that
        // cell, the document will not empty it.
        if (!cell.InUse()) continue;
        out.Open("shortcuts");
        out.Leaf("type", kFunctionRowGroup);
        out.Leaf("index", row);
        AddCellFields(out, cell);
        out.Close("shortcuts");
    }
    for (int page = 1; page <= kPageCount; ++page) {
        for (int slot = 0; slot < kSlotsPerPage; ++slot) {
            const Cell& cell = board.GridCell(page, slot);
            if (!cell.InUse()) continue;
            out.Open("shortcuts");
            out.Leaf("type", kGridGroup);
            // Turned back into a page number by the + 1 in ReadCurrentRecord.
            out.Leaf("activatedTabPageIndex", page - 1);
            out.Leaf("index", slot);
            AddCellFields(out, cell);
            out.Close("shortcuts");
        }
    }

    // The key and the modifiers travel as two separate elements, and each is applied on its own
    // when read.
    AddNameValue(out, "hotkey", "hotkey_virtualKeyCode", std::to_string(board.callUpHotkey.virtualKeyCode));
    AddNameValue(out, "hotkey", "hotkey_modifiers", std::to_string(board.callUpHotkey.modifiers));
    // The table's names are handed on as C strings through data(), so they must be
    // null-terminated.
    for (const OptionField& f : kOptionFields)
        AddNameValue(out, f.element.data(), f.key.data(), Bool(f.get(board.options)));

    // Each page gets its title element, even when the title is empty, so a cleared title replaces
    // an older one on reading.
    for (int index = 0; index < kPageCount; ++index) {
        out.Open("tabPageTitle");
        out.Leaf("index", index);
        out.Leaf("title", board.pageTitles[index]);
        out.Close("tabPageTitle");
    }
    out.Close("NewDataSet");
    return out.Take();
}

IoResult BoardFile::Write(const Board& board, const std::string& fullPath, Durability durability,
                          const FileStamp* unchangedSince) {
    // The whole document is built in memory before the file is touched.
    return WriteReadable(fullPath, Document(board), durability, unchangedSince);
}


BoardRead BoardFile::ApplyDocument(std::string_view document, Board& board, const std::string& name) {
    BoardRead read;
    pugi::xml_document doc;
    // A document that does not parse returns here, before the board has been changed.
    if (IoResult parsed = xml::Parse(document, name, doc); !parsed.ok) return {parsed, {}};

    std::string key, value;
    for (pugi::xml_node child : xml::Elements(doc.document_element())) {
        const std::string_view element = child.name();
        const std::vector<pugi::xml_node> children = xml::Elements(child);
        if (element == "shortcuts") {
            if (children.empty()) continue;
            // The first child's name tells the layouts apart. Older records fill their cell but
            // add nothing to the list of hotkeys.
            if (std::string_view(children[0].name()) == "buttonName") {
                ReadOlderRecord(children, board);
            } else if (const Cell* cell = ReadCurrentRecord(children, board); cell && cell->InUse()) {
                // A record with no target opens nothing: it takes no combination from other programs.
                read.hotkeys.push_back({cell->hotkey, cell->hotkeyId});
            }
        } else if (element == "hotkey") {
            // A record too short for ReadNameValue is skipped, and the rest of the document is
            // still applied.
            if (children.size() < 2) continue;
            ReadNameValue(children, key, value);
            if (key == "hotkey_virtualKeyCode") board.callUpHotkey.virtualKeyCode = ParseLow16(value);
            else if (key == "hotkey_modifiers") board.callUpHotkey.modifiers = ParseLow16(value);
        } else if (element == "option" || element == "optionsAtMainForm") {
            if (children.size() < 2) continue;
            ReadNameValue(children, key, value);
            // An option is found by its element and its key together; an unknown pair changes
            // nothing.
            if (const OptionField* f = FindOptionField(element, key)) f->set(board.options, ReadBool(value));
        } else if (element == "tabPageTitle") {
            if (children.size() < 2) continue;
            const int index = ParseDecimal(xml::Text(children[0]));
            // The index comes from the file and addresses an array, so one outside the pages is
            // skipped.
            if (index < 0 || index >= kPageCount) continue;
            board.pageTitles[index] = xml::Text(children[1]);
        }
    }
    return read;
}

BoardRead BoardFile::Read(const std::string& fullPath, Board& board) {
    ReadResult file = ReadWholeFile(fullPath);
    // When the file cannot be read, its error is passed on and the board stays as it was.
    if (file.status != ReadStatus::Ok) return {IoResult::Fail(file.error), {}};
    return ApplyDocument(file.content, board, fullPath);
}

}  // namespace varnholm
