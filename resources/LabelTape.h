#pragma once
// Where the paper tape lies on the open label strip, in the strip's pixels: the artwork tears it
// there and the track name is written on it. Plain numbers, shared by the artwork tool and the
// strip.

namespace velunor::strip {

struct TapeBounds {
    double left, top, right, bottom;
};

inline constexpr TapeBounds kLabelTape{19, 4, 521, 33};

}  // namespace velunor::strip
