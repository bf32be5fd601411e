#pragma once
// The font interface a platform layer implements: metrics, and a painter that draws and measures
// UTF-8 text in a draw context, in the context's font colour and global alpha. A platform's fonts
// draw through the drawing backend of its build.

#include <string>

#include "gui/CBaseObject.h"

class CDrawContext;
class IFontPainter;

class IPlatformFont : public CBaseObject {
public:
    // In pixels; -1 when the platform cannot tell.
    virtual double getAscent() const = 0;
    virtual double getDescent() const = 0;
    virtual double getLeading() const = 0;
    virtual double getCapHeight() const = 0;
    virtual IFontPainter* getPainter() = 0;
    // Lets go of what the font holds of the system (a font it draws with), to be made again on
    // next use; a font that is itself the system's has nothing to let go of.
    virtual void releaseSystemResources() {}
    // The family the system knows the face by, for its own controls to type in (a native edit);
    // empty when it has none to offer.
    virtual std::string getFamilyName() const { return {}; }
};

class IFontPainter {
public:
    virtual ~IFontPainter() = default;
    // `baseline` is the left end of the text's base line in the context's coordinates.
    virtual void drawString(CDrawContext* context, const char* utf8, const CPoint& baseline,
                            bool antialias = true) = 0;
    virtual CCoord getStringWidth(CDrawContext* context, const char* utf8, bool antialias = true) = 0;
};
