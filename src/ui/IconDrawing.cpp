/*
 * Reads an icon request from standard input, draws the named icons offscreen and writes the answer
 * to standard output in one go. Each name gets a record in the order asked, an empty one where no
 * picture came out. The exit code is 64 for an unreadable request, 1 for a failed write and 0
 * otherwise.
 */
#include "ui/IconDrawing.h"

#include <unistd.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <string>

#include "platform/linux/DrawnIcons.h"

namespace varnholm {
namespace {

QStringList Strings(const std::vector<std::string>& items) {
    QStringList out;
    for (const std::string& item : items) out << QString::fromStdString(item);
    return out;
}

// Reads to the end of input, so the writer must close its end. A read interrupted by a signal is
// repeated; another error ends the loop with what came so far.
std::string StandardInput() {
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR) break;
    }
    return text;
}

}  // namespace

int DrawRequestedIcons(int argc, char** argv) {
    const std::optional<IconDrawingRequest> request = ParseIconDrawingText(StandardInput());
    if (!request) {
        std::fputs("varnholm: --draw-icons reads a size, two themes, two path lists and icon names on its input\n", stderr);
        return 64;
    }
    // Nothing is shown: the pictures need no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The constructor picks the platform, so the variable is set before it; pixmaps need the
    // application to exist.
    QGuiApplication app(argc, argv);
    QIcon::setThemeSearchPaths(Strings(request->searchPaths));
    QIcon::setFallbackSearchPaths(Strings(request->fallbackPaths));
    QIcon::setThemeName(QString::fromStdString(request->theme));
    QIcon::setFallbackThemeName(QString::fromStdString(request->fallbackTheme));
    const QSize size(request->size, request->size);
    std::string out;
    for (const std::string& name : request->names) {
        const QString text = QString::fromStdString(name);
        // As the find list showed them: a file by its path, any other name from the theme.
        const QIcon icon = text.startsWith('/') ? (QFileInfo(text).isFile() ? QIcon(text) : QIcon()) : QIcon::fromTheme(text);
        // At the size asked for, whatever scale factor this process was started with.
        QImage image = icon.isNull() ? QImage() : icon.pixmap(size, 1.0).toImage();
        if (!image.isNull()) image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (image.isNull()) {
            AppendDrawnIcon(out, 0, 0, nullptr);
            continue;
        }
        // Row after row, without whatever padding the image's rows carry.
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image.width()) * image.height());
        // The picture may be smaller than asked, so its own width counts: at 24 pixels wide, row 2
        // starts at pixel 48 and takes 96 bytes.
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(pixels.data() + static_cast<std::size_t>(y) * image.width(), image.constScanLine(y),
                        static_cast<std::size_t>(image.width()) * sizeof(std::uint32_t));
        AppendDrawnIcon(out, static_cast<std::uint32_t>(image.width()), static_cast<std::uint32_t>(image.height()),
                        pixels.data());
    }
    // Bytes may still sit in stdio's buffer after fwrite, so the flush must succeed too.
    const bool written = std::fwrite(out.data(), 1, out.size(), stdout) == out.size();
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace varnholm
