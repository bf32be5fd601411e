// The desktop shell of the process on Windows: ShellExecuteW and MessageBoxW, unless a test put
// its own in their place.
#include <atomic>

#include "platform/win32/ShellDocumentOpener.h"
#include "platform/win32/ThreadMessageBoxes.h"

namespace velunor {
namespace {
std::atomic<DocumentOpener*> gOpener{nullptr};
std::atomic<MessageBoxes*> gBoxes{nullptr};
}  // namespace

DocumentOpener& documentOpener() {
    static platform::ShellDocumentOpener platformOpener;
    DocumentOpener* installed = gOpener.load(std::memory_order_relaxed);
    return installed ? *installed : platformOpener;
}

void setDocumentOpener(DocumentOpener* opener) { gOpener.store(opener, std::memory_order_relaxed); }

MessageBoxes& messageBoxes() {
    static platform::ThreadMessageBoxes platformBoxes;
    MessageBoxes* installed = gBoxes.load(std::memory_order_relaxed);
    return installed ? *installed : platformBoxes;
}

void setMessageBoxes(MessageBoxes* boxes) { gBoxes.store(boxes, std::memory_order_relaxed); }

}  // namespace velunor
