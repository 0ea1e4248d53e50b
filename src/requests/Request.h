#pragma once
// What a later start, a desktop shortcut or the portal asks of the running
// launcher: show, hide or toggle its window, or open a cell, with the
// desktop's leave to take the keyboard that came with it. Its spellings (the
// command line's options, the channel's line, the portal's ids) live here alone.
#include <optional>
#include <string>
#include <string_view>

namespace varnholm {

struct Request {
    enum class Kind { Show, Hide, Toggle, Open };
    Kind kind = Kind::Show;
    std::string cell;             // for Open: "F5", "3:Q" or a hotkey id
    std::string activationToken;  // XDG_ACTIVATION_TOKEN of a Wayland start
    std::string startupId;        // DESKTOP_STARTUP_ID of an X11 start
    bool operator==(const Request&) const = default;

    // The same thing asked, whatever leave came with it.
    bool SameAsk(const Request& other) const { return kind == other.kind && cell == other.cell; }
};

// A value from the environment fit to travel: printable, no spaces, at most 255 bytes; else "".
std::string Passable(std::string_view value);

// The channel's line ("open 3:Q token=abc startup=id"), and back: nothing when the line is no request.
std::string RequestLine(const Request& request);
std::optional<Request> ParseRequestLine(std::string_view line);

// The command line's option of a request ("--toggle", "--open 1000") and back
// from an option's name and value; an Open whose cell is not a cell name is no request.
std::string RequestArguments(const Request& request);
// Whether the option names a request, and whether it takes a value.
bool IsRequestOption(std::string_view option);
bool RequestOptionTakesValue(std::string_view option);
std::optional<Request> RequestOfOption(std::string_view option, const std::string& value);

// The id of a request as a desktop portal's shortcut ("toggle", "open-1000"), and back.
std::string PortalId(const Request& request);
std::optional<Request> RequestOfPortalId(std::string_view id);

}  // namespace varnholm
