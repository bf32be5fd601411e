#pragma once
// The PPM's front panel: two PPM faces.

#include "panels/CQVXMeterFULLPANEL.h"

class CQVXPPMMeterFULLPANEL : public CQVXMeterFULLPANEL {
public:
    static constexpr int32 kReferenceIndex = velunor::kPpmReference;

    using CQVXMeterFULLPANEL::CQVXMeterFULLPANEL;

    // Ignores `background`: the panel loads its own face picture.
    bool open(CFrame* frame, CBitmap* background) override;
    void parameterChanged(VstInt32 index, float value) override;

protected:
    CQVXMeter2* createFace(const CPoint& origin) override;
    void showReading(CQVXMeter2* view, const Reading& reading) override;
};
