#pragma once
// Icons of the cells: our own folder and web pictures, the icon theme's icon
// for files, and the per-position icon cache.
#include <QImage>
#include <QString>
#include <optional>
#include <string>

#include "cells/IconFile.h"

namespace varnholm {

QImage ToQImage(const ArgbImage& image);
ArgbImage FromQImage(const QImage& image);

QImage FolderPicture();   // 48 x 48
QImage WebPicture();      // 32 x 32
QImage GenericFilePicture();  // 32 x 32, when the theme has nothing
QImage ProgramIcon(int size);  // the window and tray icon

// The theme's 32 x 32 icon for a file target: a .desktop file's own Icon=,
// else the icon of its MIME type, else our generic picture.
QImage ThemeIconForFile(const std::string& path);

// Reads an icon file (our cache layout or any .ico); null when it cannot be read.
QImage ReadIconFile(const std::string& path);
// Writes a 32-bit one-image icon file; false when it could not be written.
bool WriteIconFile(const QImage& icon, const std::string& path);

// The icon step of showing a cell: folder and web pictures by kind, files
// through the cache at `iconsDir` + the position's file name. Nothing for
// other kinds.
std::optional<QImage> LoadCellIcon(const std::string& iconsDir, int cellGroup, int page, int cellIndex,
                                   const std::string& path, const std::string& kind);

}  // namespace varnholm
