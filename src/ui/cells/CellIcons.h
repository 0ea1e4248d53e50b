#pragma once
// Icons of the cells: our own folder and web pictures, the icon theme's icon
// for files, and the per-position icon cache.
#include <QImage>
#include <QString>
#include <optional>
#include <string>

#include "board/Board.h"
#include "cells/IconFile.h"

namespace varnholm {

QImage ToQImage(const ArgbImage& image);
ArgbImage FromQImage(const QImage& image);

// Our own pictures, drawn at `size` pixels square (32 the standard).
QImage FolderPicture(int size = 32);
QImage WebPicture(int size = 32);
QImage GenericFilePicture(int size = 32);  // when the theme has nothing
QImage ProgramIcon(int size);  // the window and tray icon

// The theme's icon for a file target at `size` pixels square: a .desktop
// file's own Icon=, else the icon of its MIME type, else our generic picture.
QImage ThemeIconForFile(const std::string& path, int size = 32);

// Reads an icon file (our cache layout or any .ico); null when it cannot be read.
QImage ReadIconFile(const std::string& path);
// Writes a 32-bit one-image icon file; false when it could not be written.
bool WriteIconFile(const QImage& icon, const std::string& path);

// The icon step of showing a cell: folder and web pictures by kind, files
// through the cache at `iconsDir` + the position's file name (always 32 x 32).
// Nothing for other kinds. The image is shown 32 x `sizeFactor` points square
// on a screen of `pixelRatio` pixels a point: at any other pixel size than 32 it
// is made at that size (its device pixel ratio set) from our pictures and the
// theme's icons, or scaled from a cached icon the theme did not give.
std::optional<QImage> LoadCellIcon(const std::string& iconsDir, CellGroup cellGroup, int page, int cellIndex,
                                   const std::string& path, const CellKind& kind, qreal pixelRatio = 1.0,
                                   qreal sizeFactor = 1.0);

}  // namespace varnholm
