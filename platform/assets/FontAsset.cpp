/*
 * Holds a font file's bytes and opens SDL_ttf faces from them on demand, keeping one per pixel
 * size and face index. The loader takes the first extension found and moves the bytes into the
 * asset, whose open faces go on reading from that buffer.
 */
#include "platform/assets/FontAsset.h"

#include "platform/assets/AssetRegistry.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"

#include <SDL_ttf.h>

namespace Engine
{

FontAsset::FontAsset(std::vector<uint8_t> bytes, std::optional<std::filesystem::path> localPath)
    : m_bytes(std::move(bytes)), m_localPath(std::move(localPath))
{
}

FontAsset::~FontAsset()
{
    // Faces are closed before TTF_Quit, and while m_bytes still exists, since members are
    // destroyed after this body. Null entries stand for failed opens.
    for (auto& [key, font] : m_open)
        if (font)
            TTF_CloseFont(font);
    if (m_ttfStarted)
        TTF_Quit();
}

TTF_Font* FontAsset::Open(int pixelSize, long faceIndex)
{
    auto key = std::make_pair(pixelSize, faceIndex);
    if (auto it = m_open.find(key); it != m_open.end())
        return it->second;
    TTF_Font* font = nullptr;
    if (pixelSize > 0 && !m_bytes.empty())
    {
        // SDL_ttf counts its users: each asset that opens fonts holds one start.
        if (!m_ttfStarted && TTF_Init() == 0)
            m_ttfStarted = true;
        // The stream points into m_bytes without copying. The argument 1 hands the stream to
        // SDL_ttf, which closes it even when opening fails.
        if (m_ttfStarted)
            if (SDL_RWops* rw = SDL_RWFromConstMem(m_bytes.data(), int(m_bytes.size())))
                font = TTF_OpenFontIndexRW(rw, 1, pixelSize, faceIndex);
    }
    if (!font && Log::IsEnabled())
        Log::Write(LogLevel::Error, Format("FontAsset::Open() is failed. '{0}' at {1} px, face {2}: {3}", GetName(),
                                           pixelSize, faceIndex, pixelSize > 0 ? TTF_GetError() : "bad size"));
    // A failure is stored as null too, so asking again neither retries nor logs twice.
    m_open[key] = font;
    return font;
}

void InstallFontLoader(AssetRegistry& assets)
{
    assets.SetLoader<FontAsset>("Engine.FontAsset", [](AssetLoadContext& context) -> std::shared_ptr<FontAsset> {
        for (const char* extension : { ".ttf", ".otf", ".ttc" })
        {
            std::string path = context.GetName() + extension;
            if (auto bytes = context.Read(path))
            {
                auto font = std::make_shared<FontAsset>(std::move(*bytes), context.LocalPath(path));
                font->SetName(context.GetName());
                return font;
            }
        }
        context.Fail("no file '" + context.GetName() + "' (.ttf, .otf, .ttc) in any source");
        return nullptr;
    });
}

} // namespace Engine
