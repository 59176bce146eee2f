/*
 * Swaps an image's sprite once an asset request has finished. SetSpriteAsync stores the request,
 * and FrameStep polls it and drops it after success. That single pointer is the whole loading
 * state, so replacing or resetting it cuts off the older load's result.
 */
#include "lib/ui/UIAsyncSprite.h"

namespace Vireo
{

void UIAsyncSprite::Describe(Engine::TypeBuilder<UIAsyncSprite>& type)
{
    type.Name("Vireo.UIAsyncSprite")
        .Field("m_spriteLoading", &UIAsyncSprite::m_spriteLoading)
        .Field("setNativeSize", &UIAsyncSprite::setNativeSize)
        .Field("hideOnFail", &UIAsyncSprite::hideOnFail)
        .Operation("SetSpriteAsync", &UIAsyncSprite::SetSpriteAsync)
        .Operation("RestoreDefaultSprite", &UIAsyncSprite::RestoreDefaultSprite);
}

void UIAsyncSprite::CreationStep()
{
    m_imgSprite = GetComponent<Engine::UIImage>();
    if (Engine::UIImage* image = m_imgSprite.Get())
        m_spriteDefalut = image->m_sprite;
}

void UIAsyncSprite::SetSpriteAsync(const std::string& szPath)
{
    if (szPath.empty())
        return;
    Engine::UIImage* image = m_imgSprite.Get();
    // Without a loading sprite the image keeps its present sprite and enabled state until the load
    // ends.
    if (image && m_spriteLoading)
    {
        image->m_sprite = m_spriteLoading;
        image->SetEnabled(true);
    }
    m_asyncPortrait = AssetManager::LoadAssetAsync<Engine::Sprite>(szPath);
    // Polling right away lets an already finished request show within this call.
    FrameStep();
}

void UIAsyncSprite::RestoreDefaultSprite()
{
    Engine::UIImage* image = m_imgSprite.Get();
    if (!image)
        return;
    m_asyncPortrait.reset();
    image->m_sprite = m_spriteDefalut;
    image->SetEnabled(true);
}

void UIAsyncSprite::FrameStep()
{
    Engine::UIImage* image = m_imgSprite.Get();
    if (!image || !m_asyncPortrait || !m_asyncPortrait->isDone())
        return;
    if (auto sprite = m_asyncPortrait->asset())
    {
        image->m_sprite = sprite;
        image->SetEnabled(true);
        if (setNativeSize)
            image->SetNativeSize();
        // Dropping the request ends the polling; otherwise each later step would assign and resize
        // again.
        m_asyncPortrait.reset();
    }
    else if (hideOnFail)
    {
        // The failed request stays: the image stays hidden until a new request.
        image->SetEnabled(false);
    }
}

} // namespace Vireo
