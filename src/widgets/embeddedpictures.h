// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The pictures decoded when the program was built (tools/pixelgen, called
// from assets/CMakeLists.txt): the 1x pictures of the windows and the sizes
// of the window icon, as QImage reads their PNG files. The program starts
// without decoding a PNG, and the image of a picture is its read-only copy
// in the program file, never a copy on the heap.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>
#include <QStringList>

#include <cstddef>

namespace rondelix {

struct EmbeddedPicture {
    const char* path;    // the resource it was decoded from, ":/board.png"
    const char* path2x;  // its @2x resource, ":/board@2x.png"; null where it has none
    int width;
    int height;
    int bytesPerLine;
    int format;  // QImage::Format
    const unsigned char* pixels;
    const unsigned int* colours;  // the colour table; null where the format has none
    int colourCount;
};

// Defined by the generated source.
extern const EmbeddedPicture kEmbeddedPictures[];
extern const std::size_t kEmbeddedPictureCount;

// The image decoded from the resource `path` when the program was built, on
// the program's own pixels; a null image where `path` was not decoded then.
// `hiResPath`, where given, gets the picture's @2x resource: known without a
// look through the resources, which reads the program's pages of every file
// it looks at; empty where the picture has none or is not embedded.
QImage EmbeddedImage(const QString& path, QString* hiResPath = nullptr);
// The resource paths of every embedded picture.
QStringList EmbeddedPaths();
// An icon of every embedded picture whose path starts with `prefix`, one
// size each, smallest first (":/appicon/" for the window icon). A size
// becomes a pixmap only while it is asked for, and none is kept: the window
// system copies the icon once per window. A size not embedded is made from
// the nearest larger one, shrunk to fit as QIcon does it; Disabled, Active
// and Selected look as the style makes them of Normal.
QIcon EmbeddedIcon(const QString& prefix);

}  // namespace rondelix
