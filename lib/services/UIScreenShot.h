#pragma once
// Photo mode: the camera button captures the scene without the screen's own controls, a preview
// popup shows the picture in a frame, and the player saves it to the gallery folder (the desktop's
// pictures folder, Plume/ in it), shares it (the clipboard and the folder in the file manager), or
// throws it away. The picture is first written to the private data folder, which keeps only the
// latest capture. A picture may carry texts of the game's own (a provider fills them).
#include "lib/core/EventEx.h"
#include "lib/ui/TimedNotice.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Image.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widgets.h"

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vireo
{

/// The preview popup's widgets; every reference is optional.
struct UIHndScreenShot
{
    Engine::Weak<Engine::SceneObject> m_objScreenShot;
    Engine::Weak<Engine::UIImage> m_imgScreenShot;
    Engine::Weak<Engine::UIImage> m_imgFrame;
    Engine::Vec2 m_pivot { 0.5f, 0.5f };
    float m_fFrameSize { 1.0f };
    Engine::Weak<Engine::UIRect> m_transBG;
    Engine::Weak<Engine::Button> m_btnSave;
    Engine::Weak<Engine::Button> m_btnShare;
    Engine::Weak<Engine::Button> m_btnCancel;
    std::vector<Engine::Weak<Engine::SceneObject>> m_arrHideObjects;
    /// Saves a copy drawn at twice the reference size.
    Engine::Weak<Engine::Button> m_btnSaveLarge;
    /// A short notice after a choice ("Saved", "Copied", a failure); shown for a few seconds.
    Engine::Weak<Engine::SceneObject> m_objNotice;
    Engine::Weak<Engine::UIText> m_txtNotice;

    /// Binds the buttons that are set: their listeners are replaced by the given actions.
    void Initialize(std::function<void()> onClickSave, std::function<void()> onClickShare,
                    std::function<void()> onClickCancel, std::function<void()> onClickSaveLarge = {});
    bool isOpenedScreenShot() const;
    void ShowScreenShot(bool bShow);
    void ShowHideObjects(bool bShow);
    void ShowSaveButton(bool bShow);
    /// Shows the picture in the image widget (fitted into the background, its frame around it).
    void SetCaptureImage(const std::shared_ptr<Engine::Texture>& texture2D);
    void OpenScreenShot(const std::shared_ptr<Engine::Texture>& texture2D);

    static void Describe(Engine::RecordBuilder<UIHndScreenShot>& record);
};

class UIScreenShot : public Engine::Component
{
public:
    enum class SAVE_RESULT
    {
        SAVED,
        ALREADY_SAVED, // the same picture is in the gallery already
        NO_PICTURE,    // nothing captured, or the private file is gone
        FAILED,        // the gallery folder cannot be made or written
    };
    struct SaveOutcome
    {
        SAVE_RESULT result { SAVE_RESULT::NO_PICTURE };
        std::filesystem::path path;
        std::string error;
    };

    UIHndScreenShot m_uiHandle;
    std::shared_ptr<Engine::Texture> m_texCapture;
    Engine::RoutineHandle m_coCapture;
    std::string m_szTempSavedPath;
    std::string m_szGallaryPath;
    /// How long a notice stays, in seconds of real time.
    float m_fNoticeSeconds { 3.0f };

    /// The camera button: closes an open preview, else captures.
    void ToggleScreenShot();
    void OpenScreenShot();
    void CaptureScreenShot(std::function<void()> onCaptureComplete);
    static void ClearSavedScreenShots();
    static void DeleteTempScreenshot() { ClearSavedScreenShots(); }
    void ClearScreenShot();
    void OnClickSave();
    void OnClickSaveLarge();
    void OnClickShare();
    void OnClickCancel();
    /// Copies the private file into the gallery; its path there (empty when it failed).
    std::string SaveScreenShotToGallery();
    /// "yyyy-MM-dd_HH-mm-ss_screenshot" in local time.
    static std::string GetSaveName();

    /// What the last save, share or capture said, for tests and the notice.
    const SaveOutcome& lastSave() const { return m_lastSave; }
    const std::string& lastNotice() const { return m_notice.lastText(); }
    bool isCapturing() const { return m_bCapturing; }
    /// A large copy is being encoded and written (on a worker; its notice follows).
    bool isSavingLarge() const { return m_iSavingLarge > 0; }

    /// Texts the picture carries (keyword, text), asked at each capture; set by the game.
    static inline std::function<std::vector<std::pair<std::string, std::string>>()> s_pictureTexts;
    /// The size of the large copy.
    static constexpr Engine::Vec2I LARGE_SIZE { 1440, 2560 };

    /// Writes `png` into `folder` under `fileName`, never over an existing file: the same bytes
    /// there already are ALREADY_SAVED, another picture of that name gives "-2", "-3", ... The
    /// file appears whole or not at all.
    static SaveOutcome WriteToGallery(const std::filesystem::path& folder, const std::string& fileName,
                                      const std::vector<uint8_t>& png);
    /// The PNG bytes of a picture with the provider's texts in it; empty when it cannot be encoded.
    static std::vector<uint8_t> EncodePicture(const Engine::Image& image);
    /// The same with the given texts (any thread).
    static std::vector<uint8_t> EncodePicture(const Engine::Image& image,
                                              const std::vector<std::pair<std::string, std::string>>& texts);

    static void Describe(Engine::TypeBuilder<UIScreenShot>& type);

protected:
    void StartStep() override;
    void DestructionStep() override;

private:
    Engine::Routine CoCaptureScreen(std::function<void()> onCaptureComplete);
    Engine::Routine CoCaptureSceenshot(std::shared_ptr<Engine::Image> image);
    Engine::Routine CoFinishSaveLarge(std::shared_ptr<std::future<SaveOutcome>> job);
    void ShowSaveNotice();
    SaveOutcome MoveSceenshot();
    void ShowNotice(const std::string& text);
    void ClosePreview();
    static std::string ShownFolder(const std::filesystem::path& folder);

    SaveOutcome m_lastSave;
    TimedNotice m_notice;
    bool m_bCapturing { false };
    int m_iSavingLarge { 0 };
};

} // namespace Vireo
