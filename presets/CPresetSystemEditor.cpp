/*
 * Implements the editor's preset-system layer. It reads the manual's path from the settings store
 * and opens the manual through the shared document opener, showing message boxes for failures.
 * When destroyed, it writes the folder, bank and preset records. Failures come either at once from
 * open or later from collectFailure, which idle drains on every call.
 */
#include "presets/CPresetSystemEditor.h"

#include <vector>

#include "core/SettingsStore.h"
#include "gui/CControl.h"
#include "platform/DesktopShell.h"
#include "platform/WorkingFolder.h"

namespace {

// "ManualPath" holds at most 1024 UTF-16 characters, which take at most three bytes each in UTF-8.
constexpr std::size_t kManualPathBytes = 3 * 1024 + 1;

// Empty when the value is missing, or longer than a registry path may be: a cut path names some
// other file.
std::string readManualPath() {
    velunor::SettingsStore* store = velunor::settingsStore();
    if (!store) return {};
    auto key = store->openForReading();
    if (!key) return {};
    // The buffer starts zero-filled so that std::string stops at the value's end.
    std::vector<char> buffer(kManualPathBytes, '\0');
    velunor::SettingsValueType type = velunor::SettingsValueType::None;
    std::size_t size = key->readValue("ManualPath", buffer.data(), buffer.size(), &type);
    // A value that is not a string, or a reported size larger than the buffer, gives an empty
    // path.
    if (type != velunor::SettingsValueType::String || size > buffer.size()) return {};
    return std::string(buffer.data());
}

}  // namespace

CPresetSystemEditor::CPresetSystemEditor(AudioEffect* effect)
    : AEffGUIEditor(effect), currentFolder_(velunor::workingFolder()) {}

CPresetSystemEditor::~CPresetSystemEditor() {
    // The opener drops this editor before the object goes, so no late result can name it.
    velunor::documentOpener().forget(this);
    writeFolderRecord();
}

void CPresetSystemEditor::writeFolderRecord() const {
    velunor::SettingsStore* store = velunor::settingsStore();
    if (!store) return;
    auto key = store->createForWriting();
    if (!key) return;
    key->setString("CurrDir", currentFolder_.c_str());
    key->setString("CurrBank", currentBank_.c_str());
    key->setString("CurrPreset", currentPreset_.c_str());
    key->close();
}

void CPresetSystemEditor::valueChanged(CControl* control) {
    if (control && control->getTag() == kManualButtonTag) openManual();
}

void CPresetSystemEditor::openManual() {
    const std::string path = readManualPath();
    // An empty path is still handed to the opener, and its result is reported like any other.
    reportOpenResult(velunor::documentOpener().open(path.c_str(), this, messageBoxParent()));
}

void CPresetSystemEditor::reportOpenResult(int result) {
    if (velunor::shell_result::succeeded(result)) return;
    velunor::MessageBoxes& boxes = velunor::messageBoxes();
    // Only a missing file association gets the viewer hint; every other failure gets the generic
    // text.
    if (result == velunor::shell_result::kNoAssociation)
        boxes.show(messageBoxParent(), kNoViewerText, kNoViewerCaption);
    else
        boxes.show(messageBoxParent(), kCannotOpenText, kCannotOpenCaption);
}

void CPresetSystemEditor::idle() {
    AEffGUIEditor::idle();
    while (auto late = velunor::documentOpener().collectFailure(this)) reportOpenResult(*late);
    velunor::messageBoxes().idle();
}

// Without an open frame the boxes get a null parent.
void* CPresetSystemEditor::messageBoxParent() const { return frame ? systemWindow_ : nullptr; }
