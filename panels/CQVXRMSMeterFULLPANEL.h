#pragma once
// The RMS meter's front panel: two faces, each with a quasi-peak and an RMS needle.

#include "panels/CQVXMeterFULLPANEL.h"

class CQVXRMSMeterFULLPANEL : public CQVXMeterFULLPANEL {
public:
    static constexpr int32 kReferenceIndex = velunor::kRmsReference;

    using CQVXMeterFULLPANEL::CQVXMeterFULLPANEL;

    // Ignores `background`: the panel loads its own face picture.
    bool open(CFrame* frame, CBitmap* background) override;
    void parameterChanged(VstInt32 index, float value) override;

protected:
    CQVXMeter2* createFace(const CPoint& origin) override;
    void showReading(CQVXMeter2* view, const Reading& reading) override;
};
