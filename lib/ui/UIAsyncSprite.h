#pragma once
// An image whose sprite loads asynchronously through the asset manager: a loading sprite shows
// meanwhile; only the latest request is ever shown, so a slow earlier load cannot overwrite a
// later one.
#include "lib/assets/AssetManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

#include <memory>
#include <string>

namespace Vireo
{

class UIAsyncSprite : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<UIAsyncSprite>& type);

    /// The image on the same object.
    Engine::Weak<Engine::UIImage> m_imgSprite;
    /// Its sprite when the component was created.
    std::shared_ptr<Engine::Sprite> m_spriteDefalut;
    /// Shown while loading (scene-set, optional).
    std::shared_ptr<Engine::Sprite> m_spriteLoading;
    /// Resize the image to the loaded sprite.
    bool setNativeSize { false };
    /// Hide the image when loading fails.
    bool hideOnFail { false };
    /// The pending request.
    std::shared_ptr<AssetRequest<Engine::Sprite>> m_asyncPortrait;

    /// Starts loading the sprite `szPath` (nothing for an empty path).
    void SetSpriteAsync(const std::string& szPath);
    /// Shows the default sprite and the image, and forgets a pending request so it cannot
    /// replace the default when it finishes later.
    void RestoreDefaultSprite();

protected:
    void CreationStep() override;
    void FrameStep() override;
};

} // namespace Vireo
