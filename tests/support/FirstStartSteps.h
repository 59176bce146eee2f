#pragma once
// What the tests that run the built game share: its content folder, and the script steps that
// get a first start's cards and notices out of the way.
#include <filesystem>

namespace PlumeTest
{

/// The content folder of the source tree, as the game ships it.
inline std::filesystem::path ShippedContent() { return std::filesystem::path(PLUME_SOURCE_DIR) / "content"; }

/// Script steps (JSON lines): answers the personalised-ads card, then closes the first start's
/// three notices, each two frames after the one before.
inline constexpr const char* kCloseFirstStartCards = R"({"step": "tap", "on": "HouseConsent/Card/Yes"}
{"step": "wait", "frames": 2}
{"step": "tap", "on": "Global/GlobalPopups/Disposable/Popup/Panel/Ok"}
{"step": "wait", "frames": 2}
{"step": "tap", "on": "Global/GlobalPopups/Disposable/Popup/Panel/Ok"}
{"step": "wait", "frames": 2}
{"step": "tap", "on": "Global/GlobalPopups/Disposable/Popup/Panel/Ok"}
{"step": "wait", "frames": 2}
)";

} // namespace PlumeTest
