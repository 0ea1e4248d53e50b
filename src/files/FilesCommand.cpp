#include "files/FilesCommand.h"

#include <ostream>

#include "board/OptionTable.h"
#include "common/Utf8.h"
#include "platform/NullPorts.h"
#include "settings/SettingsFiles.h"

namespace varnholm {
namespace {

constexpr int kExitUsage = 64;
constexpr int kExitUnreadable = 2;
constexpr int kExitWriteFailed = 1;

const char* kUsage =
    "usage: varnholm-files dump-board FILE\n"
    "       varnholm-files write-board IN OUT\n"
    "       varnholm-files dump-timed FILE\n"
    "       varnholm-files write-timed IN OUT\n";

void AppendHex4(std::string& out, unsigned value) {
    static const char* digits = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += digits[(value >> shift) & 0xF];
}

void AppendCell(std::string& out, const Cell& cell) {
    out += ",\"path\":" + JsonString(cell.path);
    out += ",\"kind\":" + JsonString(cell.kind.spelling());
    out += ",\"title\":" + JsonString(cell.title);
    out += ",\"modifiers\":" + std::to_string(cell.hotkey.modifiers);
    out += ",\"virtualKeyCode\":" + std::to_string(cell.hotkey.virtualKeyCode);
    out += ",\"hotkeyId\":" + std::to_string(cell.hotkeyId) + "}";
}

std::string BoolText(bool b) { return b ? "true" : "false"; }

// Turns a mask into the positions that are set, counted from 0: {0,1,0,1} gives [1,3], an all-zero
// mask [].
std::string IndexList(std::span<const std::uint8_t> mask) {
    std::string out = "[";
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (!mask[i]) continue;
        // Longer than the opening bracket means a number is already there; i can't tell, as
        // skipped positions count in it too.
        if (out.size() > 1) out += ',';
        out += std::to_string(i);
    }
    return out + "]";
}

int WriteOrReport(const IoResult& written, std::ostream& err) {
    if (written.ok) return 0;
    err << "varnholm-files: " << written.error << "\n";
    return kExitWriteFailed;
}

}  // namespace

// Decodes one character per round, so a multi-byte character is judged as a whole and copied
// unescaped.
std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const Utf8Char ch = DecodeUtf8(text, i);
        const std::size_t len = ch.length;
        if (!ch.valid) {
            // Only one byte is skipped after a bad sequence, so decoding can pick up again at the
            // next byte; several bad bytes in a row may give several replacement characters.
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        if (len > 1) {
            out.append(text.substr(i, len));
        } else if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            // JSON forbids raw control characters below 0x20 in strings; 0x7F is escaped along
            // with them.
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            AppendHex4(out, c);
        } else {
            out += static_cast<char>(c);
        }
        i += len;
    }
    return out + "\"";
}

std::string BoardJson(const Board& board, const std::array<std::string, kPageCount>& tabLabels) {
    const Cell blank;
    std::string out = "{\"functionRow\":[";
    bool first = true;
    for (int row = 0; row < kFunctionKeyCount; ++row) {
        if (board.functionRow[row] == blank) continue;
        out += first ? "" : ",";
        first = false;
        out += "{\"index\":" + std::to_string(row);
        AppendCell(out, board.functionRow[row]);
    }
    out += "],\"grid\":[";
    first = true;
    for (int flat = 0; flat < kGridCellCount; ++flat) {
        if (board.grid[flat] == blank) continue;
        out += first ? "" : ",";
        first = false;
        out += "{\"page\":" + std::to_string(flat / kSlotsPerPage + 1) + ",\"slot\":" +
               std::to_string(flat % kSlotsPerPage);
        AppendCell(out, board.grid[flat]);
    }
    out += "],\"callUpHotkey\":{\"virtualKeyCode\":" + std::to_string(board.callUpHotkey.virtualKeyCode) +
           ",\"modifiers\":" + std::to_string(board.callUpHotkey.modifiers) + "}";
    out += ",\"options\":{";
    for (const OptionField& f : kOptionFields) {
        const bool on = f.get(board.options);
        out += (&f == &kOptionFields.front() ? "\"" : ",\"") + std::string(f.jsonName) + "\":";
        out += f.numeric ? (on ? "1" : "0") : BoolText(on);
    }
    out += "}";
    out += ",\"pageTitles\":[";
    // Appended piece by piece: GCC 12 warns wrongly (-Wrestrict) on "," + std::string at -O3.
    for (int i = 0; i < kPageCount; ++i) {
        if (i) out += ',';
        out += JsonString(board.pageTitles[i]);
    }
    out += "],\"tabLabels\":[";
    for (int i = 0; i < kPageCount; ++i) {
        if (i) out += ',';
        out += JsonString(tabLabels[i]);
    }
    return out + "]}";
}

std::string TimeExecutesJson(const TimedRunList& list) {
    std::string out = "{\"timeExecutes\":[";
    for (std::size_t i = 0; i < list.size(); ++i) {
        const TimedRun& run = list[i];
        out += i ? "," : "";
        out += "{\"commandOrApplication\":" + JsonString(run.commandOrApplication);
        out += ",\"title\":" + JsonString(run.title);
        out += ",\"workMode\":" + std::to_string(run.workMode);
        out += ",\"workMonth\":" + IndexList(run.workMonth);
        out += ",\"workDay\":" + IndexList(run.workDay);
        out += ",\"workHour\":" + IndexList(run.workHour);
        out += ",\"workMinute\":" + IndexList(run.workMinute);
        out += ",\"description\":" + JsonString(run.description) + "}";
    }
    return out + "]}";
}

int RunFilesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::string command = args.empty() ? std::string() : args[0];
    if (args.size() == 1 && (command == "--help" || command == "-h")) {
        out << kUsage
            << "\nChecks and normalises the launcher's settings files with its own reading and writing code.\n"
               "dump-*: the file as JSON on standard output; write-*: the file written as the launcher writes it.\n"
               "Exit codes: 0 done, 1 the output cannot be written, 2 the input cannot be read, 64 usage.\n";
        return 0;
    }
    const bool isDump = command == "dump-board" || command == "dump-timed";
    const bool isWrite = command == "write-board" || command == "write-timed";
    if ((!isDump && !isWrite) || args.size() != (isDump ? 2u : 3u)) {
        err << kUsage;
        return kExitUsage;
    }
    const std::string& in = args[1];

    if (command == "dump-board" || command == "write-board") {
        Board board;
        ResetToDefaults(board);
        if (const BoardRead read = BoardFile::Read(in, board); !read.result.ok) {
            err << "varnholm-files: " << read.result.error << "\n";
            return kExitUnreadable;
        }
        if (isDump) {
            std::array<std::string, kPageCount> tabs;
            for (int i = 0; i < kPageCount; ++i) tabs[i] = TabLabel(i, board.pageTitles[i]);
            out << BoardJson(board, tabs) << "\n";
            return 0;
        }
        return WriteOrReport(BoardFile::Write(board, args[2]), err);
    }

    TimedRunList list;
    if (IoResult read = TimedRunsFile::Read(in, list); !read.ok) {
        err << "varnholm-files: " << read.error << "\n";
        return kExitUnreadable;
    }
    if (isDump) {
        out << TimeExecutesJson(list) << "\n";
        return 0;
    }
    return WriteOrReport(TimedRunsFile::Write(list, args[2]), err);
}

}  // namespace varnholm
