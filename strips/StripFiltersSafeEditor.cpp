/*
 * Passes the PROCESS state to the filters strip of each meter in both forms, skipping any strip
 * not built.
 */
#include "strips/StripFiltersSafeEditor.h"

void StripFiltersSafeEditor::setProcessState(float value) {
    for (velunor::MeterType meter : velunor::kMeterTypes)
        for (StripForm form : {StripForm::open, StripForm::closed})
            if (StripFiltersEditor* strip = get(form, meter)) strip->setProcessState(value);
}
