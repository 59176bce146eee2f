/*
 * Turns stored picture and sound files into textures, sprites and clips for the asset registry.
 * InstallMediaLoaders registers one callback per asset type; each gets a load context, builds file
 * names by adding extensions to the asset's name, and returns the object, or null after giving the
 * context a reason. Sprites rest on textures: a lone picture becomes a texture within the sprite's
 * own load, while a sheet's picture goes back through the context as a texture asset. Picture
 * loads need the renderer alive at that moment, and clip loads need the audio device open.
 */
#include "platform/assets/MediaLoaders.h"

#include "platform/assets/AssetRegistry.h"
#include "platform/assets/SpriteFrame.h"
#include "platform/audio/Audio.h"
#include "platform/file/FileIO.h"
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

#include <cstring>
#include <type_traits>

namespace Engine
{

namespace
{

// The length is passed along, so the bytes need no terminator and may contain NULs.
std::string TextOf(const std::vector<uint8_t>& bytes)
{
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Tries three routes in order: a PNG on disk is sized from its header alone, a PNG in memory keeps
// its encoded bytes, and anything else is decoded and uploaded here. Asking for `imageOut` forces
// the last route, because the pixels are wanted now. Each null return has already told the context
// why.
std::shared_ptr<Texture> MakeTexture(AssetLoadContext& context, const std::weak_ptr<Renderer>& weakRenderer,
                                     const std::string& path, Image* imageOut = nullptr)
{
    // The locked pointer keeps the renderer alive until this call returns; the lambda below uses
    // it by reference.
    auto renderer = weakRenderer.lock();
    if (!renderer)
    {
        context.Fail("there is no renderer to upload pictures to");
        return nullptr;
    }
    // Decoded when first drawn, not now: a catalogue's worth of pictures loads at start-up and
    // only what shows needs pixels. A picture in a folder is read again from its file each time
    // it is decoded (only its header now); one from an archive keeps its encoded bytes.
    auto deferred = [&](Vec2I size, Texture::Decoder decode) -> std::shared_ptr<Texture> {
        // The size has to be known before any pixel is decoded, because LoadSprite takes its
        // default region from the texture's width and height.
        auto texture = renderer->CreateDeferredTexture(size.x, size.y, std::move(decode));
        if (!texture)
        {
            context.Fail("the renderer refused the picture '" + path + "'");
            return nullptr;
        }
        texture->SetName(context.GetName());
        return texture;
    };
    if (!imageOut)
        if (std::optional<std::filesystem::path> file = context.LocalPath(path))
        {
            FileIO::ReadResult head = FileIO::ReadHead(*file, Image::kPngHeaderBytes);
            if (!head.ok())
            {
                context.Fail("'" + path + "' cannot be read: " + head.error);
                return nullptr;
            }
            // A head that yields no PNG size is not an error: control falls through to the
            // in-memory route, which tries to decode the whole file.
            if (std::optional<Vec2I> size = Image::PngSize(head.bytes.data(), head.bytes.size()))
                return deferred(*size, [file = *file, path]() -> std::optional<Image> {
                    // This runs after the load has ended, so there is no context to report to; a
                    // file that has gone by then gives no image.
                    FileIO::ReadResult read = FileIO::ReadWhole(file);
                    if (!read.ok())
                        return std::nullopt;
                    return Image::LoadMemory(read.bytes.data(), read.bytes.size(), path);
                });
        }
    auto bytes = context.Read(path);
    if (!bytes)
    {
        context.Fail("no file '" + path + "' in any source");
        return nullptr;
    }
    if (!imageOut)
        if (std::optional<Vec2I> size = Image::PngSize(bytes->data(), bytes->size()))
        {
            // Shared ownership lets copies of the decoder use one buffer and keeps it alive as
            // long as they do. The size was read before the move, and this branch returns, so the
            // emptied `bytes` is not used again.
            auto encoded = std::make_shared<const std::vector<uint8_t>>(std::move(*bytes));
            return deferred(*size, [encoded, path]() {
                return Image::LoadMemory(encoded->data(), encoded->size(), path);
            });
        }
    std::optional<Image> image = Image::LoadMemory(bytes->data(), bytes->size(), path);
    if (!image || image->IsEmpty())
    {
        context.Fail("'" + path + "' is not a readable picture");
        return nullptr;
    }
    auto texture = renderer->CreateTexture(*image);
    if (!texture)
    {
        context.Fail("the renderer refused the picture '" + path + "'");
        return nullptr;
    }
    texture->SetName(context.GetName());
    // Handed out only after the upload, which still needed the pixels.
    if (imageOut)
        *imageOut = std::move(*image);
    return texture;
}

std::shared_ptr<Sprite> MakeSprite(std::shared_ptr<Texture> texture, const SpriteFrame& frame, const std::string& name)
{
    auto sprite = std::make_shared<Sprite>(std::move(texture), RectI { frame.x, frame.y, frame.width, frame.height },
                                           Vec2 { frame.pivotX, frame.pivotY });
    sprite->SetBorder({ frame.border[0], frame.border[1], frame.border[2], frame.border[3] });
    // Both artboard sides must be positive, so the default of four zeros means untrimmed. SetTrim
    // takes the size first, the reverse of the stored order: { 4, 6, 64, 48 } becomes size 64 × 48
    // at offset (4, 6).
    if (frame.trim[2] > 0 && frame.trim[3] > 0)
        sprite->SetTrim({ frame.trim[2], frame.trim[3] }, { frame.trim[0], frame.trim[1] });
    sprite->SetName(name);
    return sprite;
}

// A picture under the sprite's own name wins over a sheet. Once it exists, a failure in it or in
// its description ends the load; the sheet is not tried as a second chance.
std::shared_ptr<Sprite> LoadSprite(AssetLoadContext& context, const std::weak_ptr<Renderer>& renderer)
{
    const std::string& name = context.GetName();
    std::string picture = name + ".png";
    if (context.Exists(picture))
    {
        auto texture = MakeTexture(context, renderer, picture);
        if (!texture)
            return nullptr;
        SpriteFrame frame;
        // The whole picture is the starting region, so a sprite without a ".sprite.json" is
        // complete with this and the default centred pivot.
        frame.width = texture->GetWidth();
        frame.height = texture->GetHeight();
        std::string described = name + ".sprite.json";
        if (auto json = context.Read(described))
        {
            std::string reason;
            if (!ParseSpriteFrame(TextOf(*json), texture->GetWidth(), texture->GetHeight(), frame, reason))
            {
                context.Fail(described + ": " + reason);
                return nullptr;
            }
        }
        return MakeSprite(std::move(texture), frame, name);
    }

    size_t slash = name.rfind('/');
    if (slash == std::string::npos)
    {
        context.Fail("no file '" + picture + "' in any source");
        return nullptr;
    }
    // Only the last slash splits the name: "ui/icons/hud/star" gives the sheet "ui/icons/hud" and
    // the key "star".
    std::string sheet = name.substr(0, slash);
    std::string key = name.substr(slash + 1);
    auto json = context.Read(sheet + ".sheet.json");
    if (!json)
    {
        context.Fail("no file '" + picture + "' and no sheet '" + sheet + ".sheet.json' in any source");
        return nullptr;
    }
    // The sheet's picture is a texture asset of its own, so its sprites share one upload.
    auto texture = context.Load<Texture>(sheet);
    if (!texture)
    {
        context.Fail("the picture of the sheet '" + sheet + "' cannot be loaded");
        return nullptr;
    }
    // The whole sheet is parsed for each sprite taken from it, so a bad entry under another key
    // fails this sprite too.
    std::map<std::string, SpriteFrame> frames;
    std::string reason;
    if (!ParseSpriteSheet(TextOf(*json), texture->GetWidth(), texture->GetHeight(), frames, reason))
    {
        context.Fail(sheet + ".sheet.json: " + reason);
        return nullptr;
    }
    auto frame = frames.find(key);
    if (frame == frames.end())
    {
        context.Fail("the sheet '" + sheet + "' has no sprite '" + key + "'");
        return nullptr;
    }
    return MakeSprite(std::move(texture), frame->second, name);
}

template <typename Clip>
std::shared_ptr<Clip> LoadClip(AssetLoadContext& context)
{
    // The first extension that has a file wins, in this order. If that file cannot be decoded the
    // load fails, even when another extension exists.
    for (const char* extension : { ".wav", ".ogg", ".mp3" })
    {
        std::string path = context.GetName() + extension;
        if (auto bytes = context.Read(path))
        {
            std::shared_ptr<Clip> clip;
            bool deferred = false;
            // The check sits in `if constexpr` because it calls AudioClip::LoadDeferred, which the
            // MusicClip instantiation must not compile. The content decides, not the extension.
            if constexpr (std::is_same_v<Clip, AudioClip>)
                // An Ogg stream is decoded when it first plays (its page header is checked now).
                if (bytes->size() >= 4 && std::memcmp(bytes->data(), "OggS", 4) == 0)
                {
                    // Recorded apart from `clip`, so a null from LoadDeferred is not followed by a
                    // second attempt through LoadMemory.
                    deferred = true;
                    clip = AudioClip::LoadDeferred(std::move(*bytes), path);
                }
            if (!deferred)
                clip = Clip::LoadMemory(bytes->data(), bytes->size(), path);
            // The clip was named after its file while loading; on success "sfx/click.ogg" becomes
            // the asset name "sfx/click".
            if (!clip)
                context.Fail("'" + path + "' cannot be decoded (or audio is not open)");
            else
                clip->SetName(context.GetName());
            return clip;
        }
    }
    context.Fail("no file '" + context.GetName() + "' (.wav, .ogg, .mp3) in any source");
    return nullptr;
}

} // namespace

void InstallMediaLoaders(AssetRegistry& assets, const std::shared_ptr<Renderer>& renderer)
{
    // A strong pointer captured by the callbacks would keep the renderer alive for as long as the
    // registry holds them.
    std::weak_ptr<Renderer> weak = renderer;
    assets.SetLoader<Texture>("Engine.Texture", [weak](AssetLoadContext& context) {
        return MakeTexture(context, weak, context.GetName() + ".png");
    });
    assets.SetLoader<Sprite>("Engine.Sprite", [weak](AssetLoadContext& context) { return LoadSprite(context, weak); });
    assets.SetLoader<AudioClip>("Engine.AudioClip", [](AssetLoadContext& context) { return LoadClip<AudioClip>(context); });
    assets.SetLoader<MusicClip>("Engine.MusicClip", [](AssetLoadContext& context) { return LoadClip<MusicClip>(context); });
}

} // namespace Engine
