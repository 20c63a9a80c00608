// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wavfile.h"

#include <fstream>
#include <iterator>

namespace soundgen {

namespace {

// Builds the whole file image in memory, then touches the disk only if the image differs from what
// is there. Numbers are split with shifts, low byte first as RIFF wants, whatever the byte order
// of the machine. No size is patched in afterwards: each follows from the sample count before the
// chunks are appended.
void put(std::vector<std::uint8_t>& out, const char (&id)[5])
{
    // The fifth element is the literal's terminator and must stay out of the file.
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(id[i]));
}
void put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(std::uint8_t(v & 0xff));
    out.push_back(std::uint8_t((v >> 8) & 0xff));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> waveFile(const std::vector<std::uint8_t>& samples)
{
    constexpr std::uint32_t kRate = 22050;
    const auto count = std::uint32_t(samples.size());
    const std::uint32_t pad = count % 2;
    std::vector<std::uint8_t> out;
    out.reserve(58 + count + pad);
    put(out, "RIFF");
    // Counts all that follows this field, pad included: 3 samples give 4 + 26 + 12 + 12 = 54, in a
    // file of 62 bytes.
    put32(out, 4 + (8 + 18) + (8 + 4) + (8 + count + pad));
    put(out, "WAVE");
    put(out, "fmt ");
    put32(out, 18);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kRate);
    put32(out, kRate);  // bytes per second
    put16(out, 1);      // block alignment
    put16(out, 8);      // bits per sample
    put16(out, 0);      // no extension
    put(out, "fact");
    put32(out, 4);
    put32(out, count);
    put(out, "data");
    // The pad byte is left out here, though the RIFF size includes it.
    put32(out, count);
    out.insert(out.end(), samples.begin(), samples.end());
    if (pad)
        out.push_back(0);
    return out;
}

bool writeIfChanged(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error)
{
    {
        // The block closes the reader before the same path is opened for truncation. A file that
        // cannot be read counts as changed.
        std::ifstream in(path, std::ios::binary);
        if (in) {
            const std::vector<std::uint8_t> old((std::istreambuf_iterator<char>(in)),
                                                std::istreambuf_iterator<char>());
            if (old == bytes)
                return true;
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        *error = "cannot open " + path + " for writing";
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes the buffer, so a write error that only appears then is caught by the test
    // below.
    out.close();
    if (!out) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace soundgen
