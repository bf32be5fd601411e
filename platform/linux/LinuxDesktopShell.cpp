// The desktop shell's own implementations on Linux: xdg-open and the dialog programs.
#include "platform/linux/DialogMessageBoxes.h"
#include "platform/linux/XdgDocumentOpener.h"

namespace velunor {

DocumentOpener& platformDocumentOpener() {
    static XdgDocumentOpener opener;
    return opener;
}

MessageBoxes& platformMessageBoxes() {
    static DialogMessageBoxes boxes;
    return boxes;
}

}  // namespace velunor
