/*
 * Takes a picture of the running game, shows it in a preview popup, and copies it to the gallery
 * when the player asks. A capture runs as a coroutine: it waits for a frame drawn without the
 * listed controls, crops that picture, makes the preview texture and writes a PNG to the private
 * data folder, remembering its path in m_szTempSavedPath. Saving and sharing work from that file,
 * not from the texture. The large save draws the scene again offscreen and leaves encoding and
 * writing to a worker thread, whose result a second coroutine collects. Both ways end in
 * WriteToGallery and leave their SaveOutcome in m_lastSave.
 */
#include "lib/services/UIScreenShot.h"

#include <malloc.h>

#include "lib/core/DateTime.h"
#include "lib/core/DebugEmpty.h"
#include "lib/localisation/StringLocalizer.h"
#include "platform/system/AppFolders.h"
#include "platform/capture/PngText.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/file/FileIO.h"
#include "platform/share/Share.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UiFields.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace Vireo
{

namespace fs = std::filesystem;

namespace
{

/// The game's own picture out of a capture of the whole window: a desktop window wider than the
/// portrait game shows a backdrop at the sides, which is no part of the photo.
Engine::Image CropToGameArea(Engine::Image window, const Engine::RectI& area)
{
    // An area that is empty or reaches outside the picture would make the row copy below leave its
    // buffer, so the whole picture is returned instead. An area that covers the picture exactly
    // needs no copy.
    if (area.width <= 0 || area.height <= 0 || area.x < 0 || area.y < 0 || area.x + area.width > window.GetWidth() ||
        area.y + area.height > window.GetHeight() || (area.width == window.GetWidth() && area.height == window.GetHeight()))
        return window;
    Engine::Image out(area.width, area.height);
    // The area counts from the bottom; the picture's rows from the top.
    const int top = window.GetHeight() - (area.y + area.height);
    // In a window 1000 rows high, an area with y 50 and height 800 gives top = 1000 - 850 = 150,
    // so rows 150 to 949 are copied. Both pictures are taken to hold four bytes a pixel, without
    // padding between rows.
    const size_t rowBytes = size_t(area.width) * 4;
    for (int row = 0; row < area.height; ++row)
        std::memcpy(out.GetPixels().data() + size_t(row) * rowBytes,
                    window.GetPixels().data() + (size_t(top + row) * size_t(window.GetWidth()) + size_t(area.x)) * 4, rowBytes);
    return out;
}

// Old listeners go first, so binding the same button twice does not make one press act twice. An
// empty action leaves the button with no listener at all.
void ReplaceListeners(Engine::Button* button, std::function<void()> action)
{
    if (!button)
        return;
    button->m_onClick.RemoveAllListeners();
    if (action)
        button->m_onClick.AddListener(std::move(action));
}

std::string Localized(const std::string& key) { return StringLocalizer::GetLocalizedString(key); }

// Writes all of `bytes` to a new file at `path` (O_EXCL: never through a planted file), flushed.
bool WriteNewFile(const fs::path& path, const std::vector<uint8_t>& bytes, std::string& error)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST)
    {
        // A temporary left by a crash: it is ours to remove, never to follow.
        ::unlink(path.c_str());
        // O_EXCL stays on for the second try: if the name turns up again after the unlink, the
        // open fails rather than writing into a file this call did not make.
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    }
    if (fd < 0)
    {
        error = Engine::Format("'{0}' cannot be created: {1}", path.string(), std::strerror(errno));
        return false;
    }
    size_t done = 0;
    while (done < bytes.size())
    {
        // A write may take fewer bytes than it was given. If 4096 of 10000 go out, `done` becomes
        // 4096 and the next round offers the remaining 5904.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // EINTR means a signal came before any byte was written, so the same piece is simply tried
        // again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            // A write that returns 0 sets no errno, so a full disk is named as the reason in that
            // case.
            error = Engine::Format("'{0}' cannot be written: {1}", path.string(), std::strerror(n < 0 ? errno : ENOSPC));
            ::close(fd);
            ::unlink(path.c_str());
            return false;
        }
        done += size_t(n);
    }
    // The contents have to be on the disk before WriteToGallery gives the file its final name, or
    // a crash could leave that name on an incomplete picture.
    if (::fsync(fd) != 0 || ::close(fd) != 0)
    {
        error = Engine::Format("'{0}' cannot be written: {1}", path.string(), std::strerror(errno));
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

} // namespace

// ---- UIHndScreenShot -------------------------------------------------------------------------

void UIHndScreenShot::Initialize(std::function<void()> onClickSave, std::function<void()> onClickShare,
                                 std::function<void()> onClickCancel, std::function<void()> onClickSaveLarge)
{
    ReplaceListeners(m_btnSave.Get(), std::move(onClickSave));
    ReplaceListeners(m_btnShare.Get(), std::move(onClickShare));
    ReplaceListeners(m_btnCancel.Get(), std::move(onClickCancel));
    ReplaceListeners(m_btnSaveLarge.Get(), std::move(onClickSaveLarge));
}

// Without a popup object this is false, so ToggleScreenShot then captures on each press and never
// takes its closing branch.
bool UIHndScreenShot::isOpenedScreenShot() const
{
    Engine::SceneObject* root = m_objScreenShot.Get();
    return root && root->IsActiveSelf();
}

void UIHndScreenShot::ShowScreenShot(bool bShow)
{
    if (Engine::SceneObject* root = m_objScreenShot.Get())
        root->SetActive(bShow);
}

// These are the controls kept out of the picture. A call with false needs a later one with true,
// or they stay hidden: OpenScreenShot below makes it after a capture, CoCaptureScreen when the
// capture fails, and OnClickSaveLarge once its picture is drawn.
void UIHndScreenShot::ShowHideObjects(bool bShow)
{
    for (const auto& object : m_arrHideObjects)
        if (Engine::SceneObject* target = object.Get())
            target->SetActive(bShow);
}

void UIHndScreenShot::ShowSaveButton(bool bShow)
{
    if (Engine::Button* save = m_btnSave.Get())
        save->GetSceneObject()->SetActive(bShow);
}

void UIHndScreenShot::SetCaptureImage(const std::shared_ptr<Engine::Texture>& texture2D)
{
    // Without a texture the popup keeps its earlier picture, and the frame is not resized either.
    if (!texture2D)
        return;
    if (Engine::UIImage* image = m_imgScreenShot.Get())
    {
        image->m_sprite = std::make_shared<Engine::Sprite>(
            texture2D, Engine::RectI { 0, 0, texture2D->GetWidth(), texture2D->GetHeight() }, m_pivot);
        image->GetSceneObject()->SetActive(true);
        image->SetNativeSize();
        // The picture has the screen's pixels; it is fitted into its box (the parent) whole.
        if (Engine::UIRect* rect = image->GetSceneObject()->GetComponent<Engine::UIRect>())
        {
            Engine::Vec2 box = rect->GetParentSize();
            Engine::Vec2 size = rect->m_sizeDelta;
            // A zero size would be a division by zero in the fit below; the picture then keeps its
            // native size.
            if (size.x > 0 && size.y > 0 && box.x > 0 && box.y > 0)
            {
                // The smaller factor wins, so both sides fit and the proportions hold. A 1080 x
                // 1920 picture in a 540 x 800 box has the factors 0.5 and about 0.417 and becomes
                // 450 x 800. A factor above 1 enlarges a small picture.
                float fit = std::min(box.x / size.x, box.y / size.y);
                rect->m_sizeDelta = { size.x * fit, size.y * fit };
            }
        }
    }
    if (Engine::UIImage* frame = m_imgFrame.Get())
        if (Engine::UIRect* background = m_transBG.Get())
            if (Engine::UIRect* frameRect = frame->GetSceneObject()->GetComponent<Engine::UIRect>())
            {
                // The frame follows the background, not the picture: m_fFrameSize is a factor, and
                // 1 makes the frame as large as the background.
                Engine::Vec2 size = background->GetSize();
                frameRect->m_sizeDelta = { size.x * m_fFrameSize, size.y * m_fFrameSize };
            }
}

void UIHndScreenShot::OpenScreenShot(const std::shared_ptr<Engine::Texture>& texture2D)
{
    ShowScreenShot(true);
    SetCaptureImage(texture2D);
    ShowHideObjects(true);
}

void UIHndScreenShot::Describe(Engine::RecordBuilder<UIHndScreenShot>& record)
{
    record.Field("m_objScreenShot", &UIHndScreenShot::m_objScreenShot)
        .Field("m_imgScreenShot", &UIHndScreenShot::m_imgScreenShot)
        .Field("m_imgFrame", &UIHndScreenShot::m_imgFrame)
        .Field("m_pivot", &UIHndScreenShot::m_pivot)
        .Field("m_fFrameSize", &UIHndScreenShot::m_fFrameSize)
        .Field("m_transBG", &UIHndScreenShot::m_transBG)
        .Field("m_btnSave", &UIHndScreenShot::m_btnSave)
        .Field("m_btnShare", &UIHndScreenShot::m_btnShare)
        .Field("m_btnCancel", &UIHndScreenShot::m_btnCancel)
        .Field("m_arrHideObjects", &UIHndScreenShot::m_arrHideObjects)
        .Field("m_btnSaveLarge", &UIHndScreenShot::m_btnSaveLarge)
        .Field("m_objNotice", &UIHndScreenShot::m_objNotice)
        .Field("m_txtNotice", &UIHndScreenShot::m_txtNotice);
}

// ---- UIScreenShot ----------------------------------------------------------------------------

void UIScreenShot::StartStep()
{
    m_uiHandle.Initialize([this] { OnClickSave(); }, [this] { OnClickShare(); }, [this] { OnClickCancel(); },
                          [this] { OnClickSaveLarge(); });
}

// Only the texture and the sprite go here; the PNG in the data folder stays.
void UIScreenShot::DestructionStep() { ClearScreenShot(); }

// During a capture the popup is not open yet, so another press starts the capture over;
// CaptureScreenShot stops the running routine first.
void UIScreenShot::ToggleScreenShot()
{
    if (m_uiHandle.isOpenedScreenShot())
    {
        ClosePreview();
        return;
    }
    OpenScreenShot();
}

void UIScreenShot::OpenScreenShot()
{
    m_uiHandle.ShowHideObjects(false);
    CaptureScreenShot([this] { m_uiHandle.OpenScreenShot(m_texCapture); });
    // This second sweep cannot hit the new picture: CoCaptureScreen waits for the end of the frame
    // before it gets as far as writing its file.
    ClearSavedScreenShots();
}

void UIScreenShot::CaptureScreenShot(std::function<void()> onCaptureComplete)
{
    ClearSavedScreenShots();
    // Two captures at once would both write m_texCapture and m_szTempSavedPath, so the older one
    // is stopped. Its completion callback is then not called.
    if (m_coCapture.IsValid())
        StopRoutine(m_coCapture);
    m_coCapture = StartRoutine(CoCaptureScreen(std::move(onCaptureComplete)));
}

// Deletes each regular file ending in ".png" directly in the data folder, not just captures, so no
// other PNG can be kept at that level. Subfolders are not entered. m_szTempSavedPath is left as it
// is and may then name a file that is gone, which MoveSceenshot reports as NO_PICTURE.
void UIScreenShot::ClearSavedScreenShots()
{
    std::error_code ec;
    fs::path folder = Engine::AppFolders::PersistentDataPath();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    {
        const fs::path& path = it->path();
        if (path.extension() == ".png" && it->is_regular_file(ec))
        {
            // A separate error code keeps one failed delete from ending the loop, which stops on
            // `ec`. fs::remove also returns false without an error when the file is already gone,
            // and that needs no warning.
            std::error_code removeError;
            if (!fs::remove(path, removeError) && removeError)
                DebugEmpty::LogWarningFormat("ClearSavedScreenShots() cannot delete '{0}': {1}", path.string(),
                                             removeError.message());
        }
    }
}

// The sprite was built from the same texture, so the two are dropped together. The file and its
// path stay.
void UIScreenShot::ClearScreenShot()
{
    m_texCapture.reset();
    if (Engine::UIImage* image = m_uiHandle.m_imgScreenShot.Get())
        image->m_sprite.reset();
}

void UIScreenShot::ClosePreview()
{
    ClearScreenShot();
    m_uiHandle.ShowScreenShot(false);
}

void UIScreenShot::OnClickSave()
{
    m_lastSave = MoveSceenshot();
    ClosePreview();
    ShowSaveNotice();
}

// Reads m_lastSave, so the caller has to store the new outcome first. The error text in it is not
// shown to the player.
void UIScreenShot::ShowSaveNotice()
{
    switch (m_lastSave.result)
    {
    case SAVE_RESULT::SAVED:
        ShowNotice(Engine::Format(Localized("PHOTO_SAVED"), ShownFolder(m_lastSave.path.parent_path())));
        break;
    case SAVE_RESULT::ALREADY_SAVED:
        ShowNotice(Engine::Format(Localized("PHOTO_ALREADY_SAVED"), ShownFolder(m_lastSave.path.parent_path())));
        break;
    case SAVE_RESULT::NO_PICTURE: ShowNotice(Localized("PHOTO_NO_PICTURE")); break;
    case SAVE_RESULT::FAILED:
        // A failed outcome carries no path, so the folder to name is asked for again.
        ShowNotice(Engine::Format(Localized("PHOTO_SAVE_FAILED"), ShownFolder(Engine::AppFolders::GalleryPath())));
        break;
    }
}

void UIScreenShot::OnClickSaveLarge()
{
    // Drawn apart from the window: the preview and the hidden controls stay out of the picture.
    m_uiHandle.ShowScreenShot(false);
    m_uiHandle.ShowHideObjects(false);
    std::optional<Engine::Image> image;
    if (Engine::UISystem* ui = Engine::UISystem::Get())
        image = ui->DrawOffscreen(LARGE_SIZE);
    // DrawOffscreen hands back its picture at once, so the controls can return right here, without
    // the end-of-frame wait a window capture needs.
    m_uiHandle.ShowHideObjects(true);
    ClosePreview();
    if (!image)
    {
        m_lastSave = { SAVE_RESULT::NO_PICTURE, {}, "the large picture cannot be drawn" };
        ShowNotice(Localized("PHOTO_NO_PICTURE"));
        return;
    }
    // Encoding four million pixels takes a while: a worker does it and writes the file, so the
    // frame the player pressed in only draws.
    auto texts = s_pictureTexts ? s_pictureTexts() : std::vector<std::pair<std::string, std::string>> {};
    // The provider was asked above, before the worker starts, so only its finished list crosses to
    // the other thread. A capture kept as "X_screenshot.png" gives "X_screenshot_large.png";
    // without one the name comes from the current time.
    std::string base = m_szTempSavedPath.empty() ? GetSaveName() : fs::path(m_szTempSavedPath).stem().string();
    fs::path folder = Engine::AppFolders::GalleryPath();
    // std::launch::async is required: a deferred task would never report `ready` to the poll in
    // CoFinishSaveLarge, and the routine would wait forever. The lambda holds its own values and
    // no `this`, so the worker does not touch the component.
    auto job = std::make_shared<std::future<SaveOutcome>>(std::async(
        std::launch::async, [picture = std::move(*image), texts = std::move(texts), folder, name = base + "_large.png"] {
            std::vector<uint8_t> png = EncodePicture(picture, texts);
            if (png.empty())
                return SaveOutcome { SAVE_RESULT::NO_PICTURE, {}, "the large picture cannot be encoded" };
            return WriteToGallery(folder, name, png);
        }));
    // A count, not a flag, since a second large save can start before the first is done.
    // CoFinishSaveLarge lowers it once for each job.
    ++m_iSavingLarge;
    (void)StartRoutine(CoFinishSaveLarge(job));
}

Engine::Routine UIScreenShot::CoFinishSaveLarge(std::shared_ptr<std::future<SaveOutcome>> job)
{
    // The plain pointer stays valid across the wait because `job` is a by-value parameter and
    // lives in the coroutine's frame. If that frame is destroyed early, the std::async future
    // waits for the worker in its destructor.
    std::future<SaveOutcome>* pending = job.get();
    // Waiting for zero seconds only asks for the state, so the frames go on while the worker is
    // busy.
    co_await Engine::WaitUntil([pending] { return pending->wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    --m_iSavingLarge;
    // get() works once and rethrows what the worker threw. The count is lowered before it, so
    // isSavingLarge() does not stay true in that case.
    m_lastSave = pending->get();
    // The worker's picture and deflate buffers were freed in its own malloc arena, which keeps
    // them as resident pages; hand them back so repeated large saves do not grow the process.
    ::malloc_trim(0);
    ShowSaveNotice();
}

void UIScreenShot::OnClickShare()
{
    // The picture goes to the gallery first, so the folder that opens holds it.
    m_lastSave = MoveSceenshot();
    ClosePreview();
    if (m_lastSave.result == SAVE_RESULT::NO_PICTURE)
    {
        ShowNotice(Localized("PHOTO_NO_PICTURE"));
        return;
    }
    bool inGallery = m_lastSave.result != SAVE_RESULT::FAILED;
    // FAILED means the private file could be read but not placed in the gallery, so that file and
    // the data folder are shared instead.
    fs::path picture = inGallery ? m_lastSave.path : fs::path(m_szTempSavedPath);
    fs::path folder = inGallery ? m_lastSave.path.parent_path() : picture.parent_path();
    Engine::ShareResult shared = Engine::Share::ShareImage(picture, folder);
    if (shared.copied)
        ShowNotice(Localized(shared.folderOpened ? "PHOTO_COPIED_FOLDER" : "PHOTO_COPIED"));
    else if (shared.folderOpened)
        ShowNotice(Localized("PHOTO_NOT_COPIED_FOLDER"));
    else
        ShowNotice(Engine::Format(Localized("PHOTO_SHARE_FAILED"), ShownFolder(folder)));
}

void UIScreenShot::OnClickCancel() { ClosePreview(); }

// After a success m_szGallaryPath holds the name really taken, which may end in "-2" or higher.
std::string UIScreenShot::SaveScreenShotToGallery()
{
    m_lastSave = MoveSceenshot();
    return m_lastSave.result == SAVE_RESULT::SAVED || m_lastSave.result == SAVE_RESULT::ALREADY_SAVED
        ? m_szGallaryPath
        : std::string();
}

std::string UIScreenShot::GetSaveName()
{
    // The engine's clock (tests replace it) in the machine's local time.
    constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
    int64_t ticks = DateTime::UtcNow().Ticks();
    // The engine's ticks start earlier than Unix time, so the offset comes off first:
    // kUnixEpochTicks + 5 * TicksPerSecond gives 5. Names are only exact to the second; two
    // pictures from the same second share one, and WriteToGallery tells them apart.
    time_t seconds = time_t((ticks - kUnixEpochTicks) / TimeSpan::TicksPerSecond);
    std::tm local {};
    localtime_r(&seconds, &local);
    char buffer[64];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d_%H-%M-%S", &local);
    return std::string(buffer) + "_screenshot";
}

std::vector<uint8_t> UIScreenShot::EncodePicture(const Engine::Image& image)
{
    return EncodePicture(image, s_pictureTexts ? s_pictureTexts() : std::vector<std::pair<std::string, std::string>> {});
}

// Works from its arguments alone, which lets the large save call it on its worker. The overload
// above calls the provider itself and so runs the game's own code on the calling thread.
std::vector<uint8_t> UIScreenShot::EncodePicture(const Engine::Image& image,
                                                 const std::vector<std::pair<std::string, std::string>>& texts)
{
    std::vector<uint8_t> png = image.EncodePng();
    if (png.empty() || texts.empty())
        return png;
    std::vector<uint8_t> withTexts = Engine::PngText::Insert(png, texts);
    if (withTexts.empty())
    {
        DebugEmpty::LogWarning("UIScreenShot: the picture's texts cannot be written; it is kept without them.");
        return png;
    }
    return withTexts;
}

// Copies rather than moves: the private file stays, so a second press on save finds the same bytes
// in the gallery and gives ALREADY_SAVED.
UIScreenShot::SaveOutcome UIScreenShot::MoveSceenshot()
{
    if (m_szTempSavedPath.empty())
        return { SAVE_RESULT::NO_PICTURE, {}, "nothing was captured" };
    auto read = Engine::FileIO::ReadWhole(m_szTempSavedPath);
    if (!read.ok())
        return { SAVE_RESULT::NO_PICTURE, {}, read.error };
    fs::path folder = Engine::AppFolders::GalleryPath();
    SaveOutcome outcome = WriteToGallery(folder, fs::path(m_szTempSavedPath).filename().string(), read.bytes);
    if (outcome.result == SAVE_RESULT::SAVED || outcome.result == SAVE_RESULT::ALREADY_SAVED)
        m_szGallaryPath = outcome.path.string();
    else
        DebugEmpty::LogWarningFormat("UIScreenShot: the picture is not saved: {0}", outcome.error);
    return outcome;
}

// The bytes go to a temporary first, which is then hard-linked to the first free name and
// unlinked. Each way out after the temporary is written removes it, and `path` is set only for
// SAVED and ALREADY_SAVED.
UIScreenShot::SaveOutcome UIScreenShot::WriteToGallery(const fs::path& folder, const std::string& fileName,
                                                       const std::vector<uint8_t>& png)
{
    SaveOutcome outcome;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec))
    {
        outcome.result = SAVE_RESULT::FAILED;
        outcome.error = Engine::Format("the folder '{0}' cannot be made: {1}", folder.string(),
                                       ec ? ec.message() : std::string("it is not a folder"));
        return outcome;
    }
    fs::path name(fileName);
    std::string stem = name.stem().string(), extension = name.extension().string();
    // It sits in the target folder because a hard link cannot cross file systems. The process id
    // keeps two running games apart: "a.png" in process 42 becomes ".a.png.42.tmp".
    fs::path temporary = folder / Engine::Format(".{0}.{1}.tmp", fileName, int(::getpid()));
    std::string error;
    if (!WriteNewFile(temporary, png, error))
    {
        outcome.result = SAVE_RESULT::FAILED;
        outcome.error = error;
        return outcome;
    }
    // If "a.png" is taken by another picture, "a-2.png" is tried next, and so on up to
    // "a-999.png".
    for (int n = 1; n <= 999; ++n)
    {
        fs::path target = folder / (n == 1 ? fileName : Engine::Format("{0}-{1}{2}", stem, n, extension));
        // A hard link never replaces what is there: the name is taken whole or not at all.
        if (::link(temporary.c_str(), target.c_str()) == 0)
        {
            ::unlink(temporary.c_str());
            // WriteNewFile flushed the contents; the new name is an entry of the folder and needs
            // its own flush.
            Engine::FileIO::SyncFolder(folder);
            outcome.result = SAVE_RESULT::SAVED;
            outcome.path = target;
            return outcome;
        }
        // Kept at once, because the unlink below may overwrite errno.
        int linkError = errno;
        // Only a taken name is worth another number. Other errors, such as a full disk or a file
        // system without hard links, would come back for the next name too.
        if (linkError != EEXIST)
        {
            ::unlink(temporary.c_str());
            outcome.result = SAVE_RESULT::FAILED;
            outcome.error = Engine::Format("'{0}' cannot be written: {1}", target.string(), std::strerror(linkError));
            return outcome;
        }
        // One byte more than ours is enough to notice a longer file: for 1000 bytes at most 1001
        // are asked for. A file that cannot be read counts as a different picture, and the next
        // number is tried.
        auto existing = Engine::FileIO::ReadWhole(target, png.size() + 1);
        if (existing.ok() && existing.bytes == png)
        {
            ::unlink(temporary.c_str());
            outcome.result = SAVE_RESULT::ALREADY_SAVED;
            outcome.path = target;
            return outcome;
        }
    }
    ::unlink(temporary.c_str());
    outcome.result = SAVE_RESULT::FAILED;
    outcome.error = Engine::Format("every name for '{0}' in '{1}' is taken", fileName, folder.string());
    return outcome;
}

std::string UIScreenShot::ShownFolder(const fs::path& folder)
{
    // "~/Pictures/Plume" reads better than the whole path.
    const char* home = std::getenv("HOME");
    std::string text = folder.string();
    if (home && *home)
    {
        std::string prefix = fs::path(home).lexically_normal().string();
        if (!prefix.empty() && prefix.back() == '/')
            prefix.pop_back();
        // The slash in the test keeps similar names apart: with a home of "/home/a",
        // "/home/a/Pictures" becomes "~/Pictures" while "/home/ab" stays whole. The home folder
        // itself is also shown whole.
        if (text.rfind(prefix + "/", 0) == 0)
        {
            std::string shown(1, '~');
            shown.append(text, prefix.size(), std::string::npos);
            return shown;
        }
    }
    return text;
}

void UIScreenShot::ShowNotice(const std::string& text)
{
    m_notice.Show(*this, m_uiHandle.m_objNotice.Get(), m_uiHandle.m_txtNotice.Get(), text, m_fNoticeSeconds);
}

Engine::Routine UIScreenShot::CoCaptureScreen(std::function<void()> onCaptureComplete)
{
    ClearScreenShot();
    m_bCapturing = true;
    Engine::UISystem* ui = Engine::UISystem::Get();
    // Shared with the callback, so the slot still exists if the capture arrives after this routine
    // has been stopped.
    auto captured = std::make_shared<std::optional<Engine::Image>>();
    if (ui)
        ui->RequestCapture([captured](std::optional<Engine::Image> image) { *captured = std::move(image); });
    // The frame is drawn without the hidden objects; the capture is read before it is shown.
    co_await Engine::WaitEndOfFrame {};
    // Asked for again, since the UI system may have gone during the wait.
    ui = Engine::UISystem::Get();
    if (!captured->has_value() || !ui || !ui->GetRenderer())
    {
        m_bCapturing = false;
        // The completion callback, which normally brings the controls back, does not run on this
        // path.
        m_uiHandle.ShowHideObjects(true);
        ShowNotice(Localized("PHOTO_CAPTURE_FAILED"));
        co_return;
    }
    auto image = std::make_shared<Engine::Image>(CropToGameArea(std::move(**captured), ui->GetGameArea()));
    m_texCapture = ui->GetRenderer()->CreateTexture(*image);
    // The file is written before the callback opens the preview, so m_szTempSavedPath is settled
    // by the time save and share can be pressed.
    co_await CoCaptureSceenshot(image);
    co_await Engine::WaitEndOfFrame {};
    m_bCapturing = false;
    if (onCaptureComplete)
        onCaptureComplete();
}

Engine::Routine UIScreenShot::CoCaptureSceenshot(std::shared_ptr<Engine::Image> image)
{
    co_await Engine::WaitEndOfFrame {};
    std::string fileName = GetSaveName() + ".png";
    m_szTempSavedPath = (Engine::AppFolders::PersistentDataPath() / fileName).string();
    // Only the expected path: MoveSceenshot replaces it with the one really used.
    m_szGallaryPath = (Engine::AppFolders::GalleryPath() / fileName).string();
    std::vector<uint8_t> png = EncodePicture(*image);
    Engine::FileIO::WriteError error;
    if (png.empty() || !Engine::FileIO::WriteAtomic(m_szTempSavedPath, png, &error))
    {
        DebugEmpty::LogWarningFormat("UIScreenShot: the picture cannot be kept in the data folder: {0}", error.text);
        // An empty path makes a later save or share answer NO_PICTURE. The preview still opens, as
        // its texture does not depend on the file.
        m_szTempSavedPath.clear();
    }
}

void UIScreenShot::Describe(Engine::TypeBuilder<UIScreenShot>& type)
{
    type.Name("Vireo.UIScreenShot")
        .Field("m_uiHandle", &UIScreenShot::m_uiHandle)
        .Field("m_fNoticeSeconds", &UIScreenShot::m_fNoticeSeconds)
        .Operation("ToggleScreenShot", &UIScreenShot::ToggleScreenShot)
        .Operation("OnClickSave", &UIScreenShot::OnClickSave)
        .Operation("OnClickSaveLarge", &UIScreenShot::OnClickSaveLarge)
        .Operation("OnClickShare", &UIScreenShot::OnClickShare)
        .Operation("OnClickCancel", &UIScreenShot::OnClickCancel);
}

} // namespace Vireo
