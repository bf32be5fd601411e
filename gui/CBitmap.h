#pragma once
// A picture, reference counted, usually a film strip of equal frames stacked vertically. It is
// made from an embedded PNG resource, from PNG bytes or blank; pixels are premultiplied ARGB held
// by a picture of the drawing backend, which only CDrawContext draws from. The pixels of a
// resource are decoded once and shared by every bitmap of that resource while any of them lives:
// an editor shows the same artwork in many places (every panel's buttons, every strip's), and
// nothing draws into a resource's pixels.
//
// A resource is also drawn for the editor's other zooms (1.5x and 2x) from the same vector
// artwork; the bitmap keeps its 1x size, and a context that draws at such a scale copies the
// pixels drawn for it (decoded on first use, shared like the 1x ones).

#include <cstddef>
#include <memory>

#include "gui/CBaseObject.h"
#include "gui/DrawBackend.h"

class CDrawContext;

class CBitmap : public CBaseObject {
public:
    // The embedded PNG with this resource number; not loaded when there is none. Safe on any
    // thread.
    explicit CBitmap(int resourceId);
    // A blank, fully transparent bitmap.
    CBitmap(CCoord width, CCoord height);
    ~CBitmap() override;
    CBitmap(const CBitmap&) = delete;

    // Null when the bytes are not a PNG image.
    static CBitmap* fromPng(const void* data, std::size_t size);

    bool isLoaded() const { return image_ != nullptr; }
    CCoord getWidth() const;
    CCoord getHeight() const;
    int getResourceId() const { return resourceId_; }

    // Copies the part of the bitmap that starts at `offset`, of the size of `dest`, into `dest`;
    // `alpha` multiplies the context's global alpha.
    void draw(CDrawContext* context, const CRect& dest, const CPoint& offset = CPoint(0, 0),
              float alpha = 1.0f);

    const std::shared_ptr<DrawImage>& getImage() const { return image_; }
    // The pixels drawn for `scale` (1.5 or 2); null for other scales and for bitmaps that are not
    // resources, which are then enlarged from their 1x pixels.
    DrawImage* getImage(double scale) const;
    // The 1x pixels; empty when not loaded.
    ArgbPixels getPixels() const { return image_ ? image_->pixels() : ArgbPixels{}; }

    bool isTypeOf(const char* className) const override {
        return std::strcmp(className, "CBitmap") == 0 || CBaseObject::isTypeOf(className);
    }
    const char* getClassName() const override { return "CBitmap"; }

private:
    CBitmap() = default;
    bool loadPng(const void* data, std::size_t size);

    std::shared_ptr<DrawImage> image_;
    int resourceId_ = -1;
    // 1.5x and 2x, once asked for; `scaledLooked_` remembers a scale that has none.
    mutable std::shared_ptr<DrawImage> scaled_[2];
    mutable bool scaledLooked_[2] = {false, false};
};
