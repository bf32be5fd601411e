/*
 * Forwards hint requests to the panel's hint label; without a label, both calls do nothing.
 */
#include "controls/CQVXHintControl.h"

#include "controls/CHelpHintLabel.h"

void CQVXHintControl::showHint(int32 tag, float value, const int32* zone) {
    if (hintLabel_) hintLabel_->setHintText(tag, value, zone);
}

void CQVXHintControl::clearHint() {
    if (hintLabel_) hintLabel_->setText("");
}
