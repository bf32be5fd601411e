#pragma once
// Opens documents with ShellExecuteW and the verb "open": the application the user associated with
// the document's type, or the browser for a URL. ShellExecuteW answers before it returns, so no
// failure is ever reported late.

#include "platform/DesktopShell.h"

namespace velunor::platform {

class ShellDocumentOpener final : public DocumentOpener {
public:
    // ShellExecuteW's own code: 2 for an empty path, a missing file or one whose name is not
    // UTF-8, 31 when no application is associated, and kStarted for any success.
    int open(const char* document, const void* owner, void* parentWindow) override;
    std::optional<int> collectFailure(const void* /*owner*/) override { return std::nullopt; }
    void forget(const void* /*owner*/) override {}
};

}  // namespace velunor::platform
