#pragma once
// The bitmaps are PNG files embedded in the plug-in at build time; code finds one only by its
// resource number (and the zoom it was drawn for), through this one lookup, which the build generates from the resource list.

#include <cstddef>

namespace velunor {

struct ResourceBlob {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    explicit operator bool() const { return data != nullptr && size != 0; }
};

// The embedded PNG with that number, drawn for the editor's zoom in percent (100, 150 or 200); an
// empty blob when there is none.
ResourceBlob findResource(int id, int scalePercent = 100) noexcept;

}  // namespace velunor
