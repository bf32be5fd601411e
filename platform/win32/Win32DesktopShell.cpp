// The desktop shell's own implementations on Windows: ShellExecuteW and MessageBoxW.
#include "platform/win32/ShellDocumentOpener.h"
#include "platform/win32/ThreadMessageBoxes.h"

namespace velunor {

DocumentOpener& platformDocumentOpener() {
    static platform::ShellDocumentOpener opener;
    return opener;
}

MessageBoxes& platformMessageBoxes() {
    static platform::ThreadMessageBoxes boxes;
    return boxes;
}

}  // namespace velunor
