// The process-wide desktop shell: the platform's own opener and message boxes, unless a test put
// its own in their place.
#include "platform/DesktopShell.h"

#include <atomic>

namespace velunor {
namespace {
std::atomic<DocumentOpener*> gOpener{nullptr};
std::atomic<MessageBoxes*> gBoxes{nullptr};
}  // namespace

DocumentOpener& documentOpener() {
    DocumentOpener* installed = gOpener.load(std::memory_order_relaxed);
    return installed ? *installed : platformDocumentOpener();
}

void setDocumentOpener(DocumentOpener* opener) { gOpener.store(opener, std::memory_order_relaxed); }

MessageBoxes& messageBoxes() {
    MessageBoxes* installed = gBoxes.load(std::memory_order_relaxed);
    return installed ? *installed : platformMessageBoxes();
}

void setMessageBoxes(MessageBoxes* boxes) { gBoxes.store(boxes, std::memory_order_relaxed); }

}  // namespace velunor
