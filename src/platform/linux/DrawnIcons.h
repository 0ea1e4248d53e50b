#pragma once
// The find list's application icons, drawn by the launcher's own program in a
// process of its own (`PROGRAM --draw-icons`): the icon theme's index, the
// image decoders, the SVG renderer and the fonts an icon's text asks for stay
// out of the launcher, which keeps the drawn pixels in a file and reads an
// icon's few kilobytes when a row shows it.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace varnholm {

// What to draw, and with what: the size in pixels and the icon theme as the launcher's toolkit has it.
struct IconDrawingRequest {
    int size = 0;
    std::string theme, fallbackTheme;
    std::vector<std::string> searchPaths, fallbackPaths;
    std::vector<std::string> names;  // theme names or absolute files, as the .desktop files give them
    bool operator==(const IconDrawingRequest&) const = default;
};

// The request as the drawing process reads it on its standard input: the
// size, the two themes and the two path lists (tab-separated) a line each,
// then a name a line. Names and paths that hold a tab or a line break are left out.
std::string IconDrawingText(const IconDrawingRequest& request);
// Nothing when the text is not such a request.
std::optional<IconDrawingRequest> ParseIconDrawingText(std::string_view text);

// One drawn icon as the drawing process writes it, in the request's order:
// its width and height (two 32-bit numbers, this machine's byte order), then
// its pixels, 32-bit premultiplied ARGB, row after row. 0 x 0: no such icon.
void AppendDrawnIcon(std::string& out, std::uint32_t width, std::uint32_t height, const std::uint32_t* pixels);

struct DrawnIcon {
    std::uint32_t width = 0, height = 0;  // 0 x 0: the theme has no such icon
    std::vector<std::uint32_t> pixels;
};

class DrawnIcons {
public:
    // Draws the request's icons with `program` into a file of `folder` that
    // no other program sees (unlinked at once). Null when the program cannot
    // be run, does not end well within `timeoutMs` or before `stop` is set
    // (it is ended then), or writes something else.
    static std::shared_ptr<const DrawnIcons> Draw(const std::string& program, const IconDrawingRequest& request,
                                                  const std::string& folder, const std::atomic<bool>* stop = nullptr,
                                                  int timeoutMs = 20000);
    // The records of an open file holding what the drawing process wrote, the file kept (and closed
    // with them); null, the file closed, when they do not match `names`.
    static std::shared_ptr<const DrawnIcons> Read(int fd, const std::vector<std::string>& names);

    ~DrawnIcons();
    DrawnIcons(const DrawnIcons&) = delete;
    DrawnIcons& operator=(const DrawnIcons&) = delete;

    // Nothing for a name that was not drawn, or when the file no longer holds its pixels.
    std::optional<DrawnIcon> Find(const std::string& name) const;
    std::size_t size() const { return records_.size(); }
    // The size in pixels the icons were drawn at (0 when not known).
    int side() const { return side_; }

private:
    struct Record {
        std::uint64_t offset;
        std::uint32_t width, height;
    };
    explicit DrawnIcons(int fd) : fd_(fd) {}
    static std::shared_ptr<DrawnIcons> Records(int fd, const std::vector<std::string>& names);

    int fd_;
    int side_ = 0;
    std::unordered_map<std::string, Record> records_;
};

}  // namespace varnholm
