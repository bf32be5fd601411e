#pragma once
// A request of this plug-in's own, through effVendorSpecific: the selected meter's readings as its
// engine last measured them. Hosts never send it; our tools use it to check what the needles read
// through the binary interface alone (velunor-host validate).

#include "host/VstAbi.h"

constexpr VstInt32 kMeterReadingsRequest = fourCharCode('Q', 'V', 'r', 'd');

// dispatcher(effVendorSpecific, kMeterReadingsRequest, sizeof(MeterReadings), &readings) fills the
// record and answers 1; any other size answers 0 and writes nothing.
struct MeterReadings {
    VstInt32 meterType;    // a velunor::MeterType
    VstInt32 reserved;
    double level[2];       // the VU needle, the PPM, or the RMS meter's quasi-peak; 1.0 reads the reference
    double meanSquare[2];  // the RMS meter's mean square, under its RMS needle; 0 for the other meters
};
