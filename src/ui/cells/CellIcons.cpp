/*
 * Supplies the picture a cell shows. LoadCellIcon is the entry for a cell: folders and sites get a
 * picture drawn here, while files get the image cached for their cell or, when there is none, the
 * desktop theme's icon, which is then cached. ThemeIconForFile does that lookup and falls back to
 * the drawn page, so a file without a theme icon still shows something. ReadIconFile and
 * WriteIconFile carry the cache to and from disk, with ToQImage and FromQImage converting between
 * Qt's images and the ArgbImage the icon codec works on.
 */
#include "ui/cells/CellIcons.h"

#include <algorithm>
#include <cstring>

#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QSettings>

#include "board/Board.h"
#include "ui/cells/MenuPictures.h"
#include "common/FileIo.h"

namespace varnholm {
namespace {

constexpr int kIconSize = 32;

// A new QImage holds undefined pixels, so it must be cleared before anything is painted over it.
QImage Canvas(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// One of our pictures: antialiased, drawn on a square grid of `grid` points, made at `size` pixels.
class Picture {
public:
    Picture(int size, qreal grid) : image_(Canvas(size)), painter_(&image_) {
        painter_.setRenderHint(QPainter::Antialiasing);
        // `grid` is a qreal so that the division keeps its fraction: 32 pixels on a 48 grid scale
        // by 0.667, which makes a 1.5 point pen one pixel wide.
        painter_.scale(size / grid, size / grid);
    }
    QPainter& painter() { return painter_; }
    // Ends the painter before the image is handed out, so this is the last call on a Picture:
    // nothing can be drawn through painter() afterwards.
    QImage Finished() {
        painter_.end();
        return image_;
    }

private:
    // Must stay declared before painter_: members are built in this order and destroyed in
    // reverse, so the painter has its image for its whole life.
    QImage image_;
    QPainter painter_;
};

// The result measures size x size even if the icon has nothing to paint; it is then fully
// transparent, which callers detect with AnyPixelVisible.
QImage RenderIcon(const QIcon& icon, int size) {
    QImage image = Canvas(size);
    QPainter p(&image);
    icon.paint(&p, QRect(0, 0, size, size));
    return image;
}

// The Icon= key of a desktop entry, without parsing the whole file format.
// Read as the settings files are: a pipe or a device under the name never blocks the start.
QString DesktopEntryIcon(const std::string& path) {
    const ReadResult file = ReadWholeFile(path);
    if (file.status != ReadStatus::Ok) return {};
    bool inEntry = false;
    for (const QByteArray& raw : QByteArray::fromStdString(file.content).split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // Only the main group counts, so an Icon= line under another header, such as a desktop
        // action's, is passed over.
        if (line.startsWith('[')) {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        if (inEntry && line.startsWith("Icon")) {
            // The key is compared whole: "Icon = app" matches once trimmed, but the translated
            // "Icon[de]=app" does not. Splitting at the first "=" keeps later ones in the value.
            const int eq = line.indexOf('=');
            if (eq > 0 && line.left(eq).trimmed() == "Icon") return line.mid(eq + 1).trimmed();
        }
    }
    return {};
}

bool AnyPixelVisible(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) return true;
    return false;
}

}  // namespace

// Format_ARGB32 keeps each pixel as one 0xAARRGGBB word, as ArgbImage does, so rows are copied
// whole: pixel by pixel, the icons of a page took most of a millisecond of the start.
QImage ToQImage(const ArgbImage& image) {
    // The row copies below trust these numbers, so a pixel vector shorter than width x height is
    // refused here. The product is taken in size_t, where large dimensions do not overflow an int.
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() < std::size_t(image.width) * image.height) return {};
    QImage out(image.width, image.height, QImage::Format_ARGB32);
    if (out.isNull()) return {};
    for (int y = 0; y < image.height; ++y)
        std::memcpy(out.scanLine(y), image.pixels.data() + std::size_t(y) * image.width, std::size_t(image.width) * 4);
    return out;
}

ArgbImage FromQImage(const QImage& source) {
    // Rendered icons are premultiplied, and this undoes it: half-transparent white goes from
    // 0x80808080 to 0x80FFFFFF. A null image comes out as 0 x 0 with no pixels.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    ArgbImage out{image.width(), image.height(), std::vector<std::uint32_t>(std::size_t(image.width()) * image.height())};
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(out.pixels.data() + std::size_t(y) * image.width(), image.constScanLine(y), std::size_t(image.width()) * 4);
    return out;
}

QImage FolderPicture(int size) {
    Picture picture(size, 48);  // drawn on a 48 grid
    QPainter& p = picture.painter();
    p.setPen(QPen(QColor(0xB0, 0x7A, 0x10), 1.5));
    p.setBrush(QColor(0xF2, 0xB8, 0x3A));
    QPainterPath tab;
    // The tab reaches down to 18, but the body painted next starts at 13 and hides its lower
    // rounded corners. The lighter front then starts at 18, leaving a strip of the back visible.
    tab.addRoundedRect(QRectF(4, 8, 18, 10), 2, 2);
    p.drawPath(tab);
    p.drawRoundedRect(QRectF(4, 13, 40, 28), 3, 3);
    p.setBrush(QColor(0xFF, 0xD4, 0x6A));
    p.drawRoundedRect(QRectF(4, 18, 40, 23), 3, 3);
    return picture.Finished();
}

QImage WebPicture(int size) {
    Picture picture(size, 32);
    QPainter& p = picture.painter();
    p.setBrush(QColor(0x3A, 0x8E, 0xE6));
    p.setPen(QPen(QColor(0x1C, 0x5C, 0xA8), 1.2));
    p.drawEllipse(QRectF(2.5, 2.5, 27, 27));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xE8, 0xF3, 0xFF), 1.2));
    p.drawEllipse(QRectF(10, 2.5, 12, 27));
    p.drawLine(QPointF(16, 2.5), QPointF(16, 29.5));
    p.drawLine(QPointF(2.5, 16), QPointF(29.5, 16));
    // Shortened to stay inside the globe: 6.5 above the centre, a circle of radius 13.5 spans
    // about 4.2 to 27.8.
    p.drawLine(QPointF(5, 9.5), QPointF(27, 9.5));
    p.drawLine(QPointF(5, 22.5), QPointF(27, 22.5));
    return picture.Finished();
}

QImage GenericFilePicture(int size) {
    Picture picture(size, 32);
    QPainter& p = picture.painter();
    p.setPen(QPen(QColor(0x70, 0x78, 0x84), 1.2));
    p.setBrush(QColor(0xFA, 0xFB, 0xFD));
    p.drawPath(FoldedPage(QRectF(7, 3, 19, 26), 7));
    p.setBrush(QColor(0xD8, 0xDE, 0xE6));
    // The folded corner: the page's right edge is 7 + 19 = 26 and the fold is 7, giving the
    // corners 19 and 10. Change it together with the page's rectangle.
    p.drawPolygon(QPolygonF({QPointF(19, 3), QPointF(19, 10), QPointF(26, 10)}));
    p.setPen(QPen(QColor(0x9A, 0xA4, 0xB2), 1.5));
    for (int y = 15; y <= 24; y += 4) p.drawLine(QPointF(10, y), QPointF(23, y));
    return picture.Finished();
}

QImage ProgramIcon(int size) {
    Picture picture(size, 32);
    QPainter& p = picture.painter();
    p.setPen(QPen(QColor(0x24, 0x3B, 0x55), 1.2));
    p.setBrush(QColor(0x34, 0x6D, 0xA8));
    p.drawRoundedRect(QRectF(1.5, 6.5, 29, 19), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF4, 0xF7, 0xFB));
    // Rows of six, six and five keys; the last is shifted by 2.1, half the 4.2 step, so that it
    // sits centred under the others.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 6 - (row == 2 ? 1 : 0); ++col)
            p.drawRoundedRect(QRectF(4 + col * 4.2 + (row == 2 ? 2.1 : 0), 9 + row * 4.6, 3.2, 3.4), 0.8, 0.8);
    p.setBrush(QColor(0xFF, 0xC8, 0x3D));
    p.drawRoundedRect(QRectF(8.2, 22.4, 15.6, 2.2), 0.8, 0.8);
    return picture.Finished();
}

QImage ThemeIconForFile(const std::string& path, int size) {
    if (path.size() > 8 && path.compare(path.size() - 8, 8, ".desktop") == 0) {
        const QString name = DesktopEntryIcon(path);
        if (!name.isEmpty()) {
            // An Icon= value may be a file's full path or a theme name. Even a non-null QIcon can
            // paint nothing, for instance when its file is missing, hence the pixel check before
            // it is accepted.
            const QIcon icon = QFileInfo(name).isAbsolute() ? QIcon(name) : QIcon::fromTheme(name);
            if (!icon.isNull()) {
                QImage image = RenderIcon(icon, size);
                if (AnyPixelVisible(image)) return image;
            }
        }
    }
    static QMimeDatabase mimes;
    const QMimeType mime = mimes.mimeTypeForFile(QString::fromStdString(path));
    // The type's own icon is tried first, then the broader one for its family; a name the theme
    // lacks, or one that renders blank, moves on to the next.
    for (const QString& name : {mime.iconName(), mime.genericIconName()}) {
        if (name.isEmpty()) continue;
        const QIcon icon = QIcon::fromTheme(name);
        if (icon.isNull()) continue;
        QImage image = RenderIcon(icon, size);
        if (AnyPixelVisible(image)) return image;
    }
    return GenericFilePicture(size);
}

// Returns a null image for an unreadable file, an unknown format or a broken PNG alike;
// LoadCellIcon tests for that.
QImage ReadIconFile(const std::string& path) {
    const ReadResult file = ReadWholeFile(path);
    if (file.status != ReadStatus::Ok) return {};
    const DecodedIcon decoded = DecodeIconFile(file.content);
    if (decoded.status == IconDecode::Ok) return ToQImage(decoded.image);
    if (decoded.status == IconDecode::Png)
        return QImage::fromData(reinterpret_cast<const uchar*>(decoded.png.data()), int(decoded.png.size()), "PNG")
            .convertToFormat(QImage::Format_ARGB32);
    return {};
}

bool WriteIconFile(const QImage& icon, const std::string& path) {
    // Without this check a null icon would be encoded as a 0 x 0 image and written.
    if (icon.isNull() || path.empty()) return false;
    return WriteFileAtomically(path, EncodeIconFile(FromQImage(icon)), Durability::Unflushed).ok;
}

std::optional<QImage> LoadCellIcon(const std::string& iconsDir, CellGroup cellGroup, int page, int cellIndex,
                                   const std::string& path, const CellKind& kind, qreal pixelRatio,
                                   qreal sizeFactor) {
    // What is drawn has the pixels the screen needs: our pictures and the theme's icons are made at
    // that size; the cache keeps its 32 x 32 image either way.
    const int size = std::max(8, qRound(kIconSize * sizeFactor * pixelRatio));
    const bool other = size != kIconSize;
    // Marks the image with the screen's ratio, so 48 pixels at 1.5 still take the room of 32 in
    // the button's layout.
    const auto shown = [pixelRatio](QImage image) {
        image.setDevicePixelRatio(pixelRatio);
        return image;
    };
    if (kind == CellKind::Folder) {
        // The standard size is drawn once and shared by later calls; other sizes are drawn anew
        // each time.
        static const QImage folder = FolderPicture();
        return other ? shown(FolderPicture(size)) : folder;
    }
    if (kind == CellKind::Site) {
        static const QImage web = WebPicture();
        return other ? shown(WebPicture(size)) : web;
    }
    if (kind != CellKind::File) return std::nullopt;

    const std::string cachePath = JoinPath(iconsDir, IconCacheFileName(cellGroup, page, cellIndex));
    if (QFileInfo::exists(QString::fromStdString(cachePath))) {
        QImage cached = ReadIconFile(cachePath);
        // An unreadable cache file yields no icon and is left in place, not replaced by the
        // theme's.
        if (cached.isNull()) return std::nullopt;
        // Only larger images are reduced, keeping their shape: 64 x 48 becomes 32 x 24.
        if (cached.width() > 32 || cached.height() > 32)  // a hand-placed icon of another size
            cached = cached.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // Returns before the theme lookup below, which the standard size does not need.
        if (!other) return cached;
        // The theme's icon at the size needed where the cache holds what the theme gives; an icon
        // placed by hand or brought from another machine is the cell's own and is scaled.
        if (cached.convertToFormat(QImage::Format_ARGB32) == ThemeIconForFile(path).convertToFormat(QImage::Format_ARGB32))
            return shown(ThemeIconForFile(path, size));
        return shown(cached.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    // The cache gets this default-size image, never the one made for the screen, so the comparison
    // above can recognise it on a later call.
    QImage icon = ThemeIconForFile(path);
    WriteIconFile(icon, cachePath);  // an unwritable cache only costs a lookup next time
    return other ? shown(ThemeIconForFile(path, size)) : icon;
}

}  // namespace varnholm
