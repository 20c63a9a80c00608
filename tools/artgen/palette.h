// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Reduction of a picture to a palette of its own (at most 256 entries).
#pragma once

#include "raster.h"

#include <QImage>
#include <QString>

namespace artgen {

struct QuantiseOptions {
    int colours = 256;                       // including the key colour where there is one
    float dither = 0.8f;                     // strength of the error diffusion, 0 = none
    const std::vector<bool>* key = nullptr;  // pixels that become the key black
};

// Index 0 is exact black when `key` is given, and no other entry is black
// then; without a key no entry is exact black either, so that nothing of an
// opaque picture could ever be taken for a see-through pixel.
QImage quantise(const QImage& rgb, const QuantiseOptions& options);

}  // namespace artgen
