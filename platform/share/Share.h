#pragma once
// Handing a picture to the desktop: the clipboard (as image/png, through the desktop's own
// clipboard tool: wl-copy under Wayland, xclip under X11) and the file manager (the folder that
// holds it). Tools run with an argument list, never through a shell; the picture reaches them
// on their standard input.
#include <filesystem>
#include <functional>
#include <string>

namespace Engine
{

struct ShareResult
{
    bool copied { false };       ///< the clipboard holds the picture
    bool folderOpened { false }; ///< the file manager was asked to show the folder
    /// Why the clipboard failed ("no clipboard tool", "xclip failed: ..."); empty when copied.
    std::string clipboardError;
};

class Share
{
public:
    /// Puts the PNG at `picture` on the clipboard and opens `folder` in the file manager.
    static ShareResult ShareImage(const std::filesystem::path& picture, const std::filesystem::path& folder);

    /// Puts the PNG on the clipboard; false with `error` when no tool is there or it failed.
    static bool CopyImageToClipboard(const std::filesystem::path& picture, std::string& error);
    /// Asks the desktop to show `folder`; false when it cannot.
    static bool OpenFolder(const std::filesystem::path& folder);

    /// Replaces ShareImage (tests: no clipboard or file manager of the machine is touched).
    static inline std::function<ShareResult(const std::filesystem::path& picture, const std::filesystem::path& folder)>
        s_override;
};

} // namespace Engine
