#include "tools/contentbuild/ArtBuild.h"

#include "platform/bundle/Bundle.h"
#include "platform/bundle/Hash128.h"
#include "platform/bundle/SafeName.h"
#include "platform/engine/Format.h"
#include "platform/file/FileIO.h"
#include "platform/process/ChildProcess.h"

#include <nlohmann/json.hpp>


#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>


namespace Tools
{

namespace fs = std::filesystem;
using nlohmann::json;

namespace
{

constexpr const char* CACHE_FILE = "art-cache.json";
constexpr int PREVIEW_SIZE = 192;
constexpr int PREVIEW_MARGIN = 10;
// How far a small piece's preview is enlarged (drawn again from its sources, so it stays sharp).
constexpr float PREVIEW_MAX_ZOOM = 4.0f;

std::vector<uint8_t> BytesOf(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// Returns false with a message that names the file. An unreadable file leaves `out` untouched, but
// a file that does not parse leaves it as a discarded value, so a caller that carries on after a
// failure has to reset it first.
bool ReadJson(const fs::path& path, json& out, std::string& error)
{
    auto bytes = Engine::ReadFileBytes(path);
    if (!bytes)
    {
        error = Engine::Format("cannot read '{0}'", path.string());
        return false;
    }
    // The last argument turns exceptions off: bad input comes back as a discarded value, which the
    // next check turns into an ordinary error.
    out = json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (out.is_discarded())
    {
        error = Engine::Format("'{0}' is not valid JSON", path.string());
        return false;
    }
    return true;
}

/// Runs the rasteriser without a shell, so no file name is ever read as a command.
bool Rasterise(const std::string& program, const fs::path& source, const fs::path& target, std::string& error,
               const std::vector<std::string>& extra = {})
{
    Engine::ChildOptions options;
    options.args = { program, "-f", "png", "-o", target.string() };
    options.args.insert(options.args.end(), extra.begin(), extra.end());
    options.args.push_back(source.string());
    options.searchPath = true;
    Engine::ChildProcess child;
    std::string why;
    if (!child.Start(options, why))
    {
        error = Engine::Format("cannot run '{0}' (install librsvg2-bin): {1}", program, why);
        return false;
    }
    if (child.Wait() != 0)
    {
        error = child.TermSignal() != 0 ? Engine::Format("'{0}' was lost while rasterising '{1}'", program, source.string())
                                        : Engine::Format("'{0}' failed on '{1}'", program, source.string());
        return false;
    }
    return true;
}

// Copies the rectangle row by row, at four bytes a pixel. There is no clipping: `r` must lie
// inside the image, which holds for a non-empty result of VisibleBounds on the same image.
Engine::Image Crop(const Engine::Image& image, Engine::RectI r)
{
    Engine::Image out(r.width, r.height);
    for (int y = 0; y < r.height; ++y)
        std::copy_n(image.GetPixels().begin() + ((r.y + y) * image.GetWidth() + r.x) * 4, r.width * 4,
                    out.GetPixels().begin() + y * r.width * 4);
    return out;
}

/// Area-averaged resampling with premultiplied alpha, so transparent edges do not darken.
Engine::Image Resample(const Engine::Image& src, int width, int height)
{
    // Each target pixel averages the source rectangle it covers. Going from 3 to 2 pixels wide,
    // `sx` is 1.5, so target 0 takes all of source 0 and half of source 1. Enlarging works the
    // same way, with the rectangle lying inside one or a few source pixels.
    Engine::Image out(width, height);
    float sx = float(src.GetWidth()) / float(width), sy = float(src.GetHeight()) / float(height);
    const auto& in = src.GetPixels();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            float x0 = x * sx, x1 = (x + 1) * sx, y0 = y * sy, y1 = (y + 1) * sy;
            double acc[4] = { 0, 0, 0, 0 }, area = 0;
            // The second limit matters when float rounding puts the far edge slightly past the
            // last source row or column, which would otherwise be read out of range.
            for (int yy = int(y0); yy < int(std::ceil(y1)) && yy < src.GetHeight(); ++yy)
                for (int xx = int(x0); xx < int(std::ceil(x1)) && xx < src.GetWidth(); ++xx)
                {
                    // The overlap of source pixel `xx` with the covered span, from 0 to 1.
                    // Multiplied by the vertical overlap it gives the weight of this pixel.
                    float wx = std::min(x1, float(xx + 1)) - std::max(x0, float(xx));
                    float wy = std::min(y1, float(yy + 1)) - std::max(y0, float(yy));
                    double w = double(wx) * wy;
                    if (w <= 0)
                        continue;
                    const uint8_t* p = &in[(size_t(yy) * src.GetWidth() + xx) * 4];
                    double a = p[3] / 255.0;
                    acc[0] += p[0] * a * w;
                    acc[1] += p[1] * a * w;
                    acc[2] += p[2] * a * w;
                    acc[3] += a * w;
                    area += w;
                }
            // Nothing visible was covered. The pixel stays as the constructor left it, and the
            // divisions below by `acc[3]` and `area` are avoided.
            if (area <= 0 || acc[3] <= 0)
                continue;
            // Alpha is averaged over the covered area, but colour over the summed alpha. One
            // opaque red pixel beside a clear one gives alpha 1 / 2, stored as 128, and red 255 /
            // 1 = 255, so the clear neighbour thins the edge without changing its hue.
            double alpha = acc[3] / area;
            out.SetPixel(x, y,
                         { uint8_t(std::lround(std::clamp(acc[0] / acc[3], 0.0, 255.0))),
                           uint8_t(std::lround(std::clamp(acc[1] / acc[3], 0.0, 255.0))),
                           uint8_t(std::lround(std::clamp(acc[2] / acc[3], 0.0, 255.0))),
                           uint8_t(std::lround(std::clamp(alpha * 255.0, 0.0, 255.0))) });
        }
    return out;
}

/// Draws `src` multiplied by `color` over `dst` at (x, y) (top-left), straight alpha.
void BlendOver(Engine::Image& dst, const Engine::Image& src, int ox, int oy, Engine::Color color)
{
    for (int y = 0; y < src.GetHeight(); ++y)
    {
        // Rows and columns that fall outside the target are skipped, so the offset may be negative
        // or reach past the far edge.
        int ty = oy + y;
        if (ty < 0 || ty >= dst.GetHeight())
            continue;
        for (int x = 0; x < src.GetWidth(); ++x)
        {
            int tx = ox + x;
            if (tx < 0 || tx >= dst.GetWidth())
                continue;
            auto s = src.GetPixel(x, y);
            // The tint's alpha scales the pixel's own alpha. Pixels that end up at 0 are skipped,
            // which also keeps `oa`, the divisor in `mix`, above 0.
            float sa = s[3] / 255.0f * color.a;
            if (sa <= 0)
                continue;
            float sr = s[0] / 255.0f * color.r, sg = s[1] / 255.0f * color.g, sb = s[2] / 255.0f * color.b;
            auto d = dst.GetPixel(tx, ty);
            float da = d[3] / 255.0f;
            // Result alpha is the source plus whatever the target shows through it. With `sa` 0.5
            // over an opaque target it is 0.5 + 1 * 0.5 = 1, and a red of 1 over 0 mixes to 0.5,
            // stored as 128.
            float oa = sa + da * (1 - sa);
            auto mix = [&](float sc, uint8_t dc) {
                float v = (sc * sa + dc / 255.0f * da * (1 - sa)) / oa;
                return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
            };
            dst.SetPixel(tx, ty, { mix(sr, d[0]), mix(sg, d[1]), mix(sb, d[2]), uint8_t(std::lround(oa * 255.0f)) });
        }
    }
}

// Accepts an array of three or four numbers; anything else, null included, gives `fallback`. With
// three numbers alpha becomes 1. The values are not clamped here.
Engine::Color ReadColor(const json& j, Engine::Color fallback)
{
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        return fallback;
    for (const auto& v : j)
        if (!v.is_number())
            return fallback;
    return { j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f };
}

// A loaded picture with its place on the artboard. A picture cropped to 50 x 40 pixels at (100,
// 200) of a 400 x 600 artboard has offset (100, 200) and frame 400 x 600, while `image` itself is
// 50 x 40.
struct SpriteFile
{
    Engine::Image image;
    // Where the top-left pixel of `image` lies inside the frame; 0 for a picture that was not
    // trimmed.
    int offsetX { 0 };
    int offsetY { 0 };
    // The size before trimming. ComposeLayers sizes and centres by this and not by the size of
    // `image`.
    int frameWidth { 0 };
    int frameHeight { 0 };
};

// Looks in the generated folder first and then in the hand-kept resources, so a generated sprite
// hides one of the same name there. A picture that exists but cannot be decoded is an error and
// does not fall through to the second folder.
bool LoadSpriteFile(const fs::path& generatedDir, const fs::path& resourcesDir, const std::string& name, SpriteFile& out,
                    std::string& error)
{
    for (const fs::path& root : { generatedDir, resourcesDir })
    {
        fs::path png = root / (name + ".png");
        std::error_code ec;
        if (!fs::is_regular_file(png, ec))
            continue;
        auto image = Engine::Image::LoadFile(png.string());
        if (!image)
        {
            error = Engine::Format("'{0}' is not a readable picture", png.string());
            return false;
        }
        out.image = std::move(*image);
        // Start as an untrimmed picture. These values stay when the description is absent,
        // unreadable or has no four-element "trim" array, since a sprite may do without one.
        out.offsetX = out.offsetY = 0;
        out.frameWidth = out.image.GetWidth();
        out.frameHeight = out.image.GetHeight();
        json desc;
        std::string ignored;
        if (fs::is_regular_file(root / (name + ".sprite.json"), ec) && ReadJson(root / (name + ".sprite.json"), desc, ignored))
            if (auto trim = desc.find("trim"); trim != desc.end() && trim->is_array() && trim->size() == 4)
            {
                // The order is the one BuildArt writes: x and y of the crop, then the width and
                // height of the whole picture, not of the crop.
                out.offsetX = (*trim)[0].get<int>();
                out.offsetY = (*trim)[1].get<int>();
                out.frameWidth = (*trim)[2].get<int>();
                out.frameHeight = (*trim)[3].get<int>();
            }
        return true;
    }
    error = Engine::Format("no sprite '{0}'", name);
    return false;
}

/// A member of an object by reference (an empty value when absent), so pointers into it stay valid.
const json& Member(const json& object, const char* key)
{
    // Static, so the reference returned for a missing key outlives the call.
    static const json empty;
    if (!object.is_object())
        return empty;
    auto it = object.find(key);
    return it == object.end() ? empty : *it;
}

// Like Member, but anything that is not an array becomes an empty one, so callers can loop without
// checking. The result refers into `object`, which therefore has to outlive the loop.
const json& Items(const json& object, const char* key)
{
    static const json empty = json::array();
    const json& m = Member(object, key);
    return m.is_array() ? m : empty;
}


/// The visible part of `image` left of its middle: the one of a pair of details far apart
/// (two cheeks, two earrings) that a preview shows large. `bounds` when nothing is there.
Engine::RectI LeftOfMiddle(const Engine::Image& image, Engine::RectI bounds)
{
    int middle = image.GetWidth() / 2;
    int minX = middle, minY = image.GetHeight(), maxX = -1, maxY = -1;
    for (int y = bounds.y; y < bounds.y + bounds.height; ++y)
        for (int x = bounds.x; x < std::min(middle, bounds.x + bounds.width); ++x)
            if (image.GetPixel(x, y)[3] > 8)
            {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    if (maxX < minX)
        return bounds;
    return { minX, minY, maxX - minX + 1, maxY - minY + 1 };
}

bool OneOfAPair(const json& pairs, const json& model)
{
    auto listed = [&](const char* key, const std::string& value) {
        for (const auto& item : Items(pairs, key))
            if (item.is_string() && item.get<std::string>() == value)
                return true;
        return false;
    };
    return listed("oneOfAPairParts", model.value("part", "")) || listed("oneOfAPairModels", model.value("guid", ""));
}

/// The `focus` region (artboard pixels) of `layers` drawn again from their SVG sources at
/// `zoom`, so a small piece's preview is sharp instead of blown up from its body-scale picture.
/// False (with no error) when a layer has no SVG source; then the caller scales the pictures.
bool ComposeZoomed(const fs::path& contentDir, const fs::path& generatedDir, const std::string& rasterizer,
                   const std::vector<ArtLayer>& layers, Engine::RectI focus, float zoom, Engine::Image& out,
                   std::string& error)
{
    fs::path resources = generatedDir / ".." / "resources";
    std::vector<SpriteFile> files(layers.size());
    int width = 0, height = 0;
    for (size_t i = 0; i < layers.size(); ++i)
    {
        if (!layers[i].sprite.starts_with("art/") || !fs::is_regular_file(contentDir / (layers[i].sprite + ".svg")))
            return false;
        if (!LoadSpriteFile(generatedDir, resources, layers[i].sprite, files[i], error))
            return false;
        width = std::max(width, files[i].frameWidth);
        height = std::max(height, files[i].frameHeight);
    }
    int w = std::max(1, int(std::lround(focus.width * zoom)));
    int h = std::max(1, int(std::lround(focus.height * zoom)));
    out = Engine::Image(w, h);
    fs::path raw = generatedDir / ".preview-zoom.png";
    for (size_t i = 0; i < layers.size(); ++i)
    {
        int baseX = (width - files[i].frameWidth) / 2, baseY = (height - files[i].frameHeight) / 2;
        std::vector<std::string> page = {
            "-z", Engine::Format("{0}", zoom), "--page-width", std::to_string(w), "--page-height", std::to_string(h),
            "--left=" + std::to_string(-int(std::lround((focus.x - baseX) * zoom))),
            "--top=" + std::to_string(-int(std::lround((focus.y - baseY) * zoom))) };
        if (!Rasterise(rasterizer, contentDir / (layers[i].sprite + ".svg"), raw, error, page))
            return false;
        auto picture = Engine::Image::LoadFile(raw.string());
        std::error_code ec;
        fs::remove(raw, ec);
        if (!picture || picture->IsEmpty())
        {
            error = Engine::Format("preview of '{0}': the rasteriser wrote no readable picture", layers[i].sprite);
            return false;
        }
        BlendOver(out, *picture, 0, 0, layers[i].color);
    }
    return true;
}

} // namespace

// Cuts the last four characters without looking at them, as the caller passes names ending in
// ".svg". "icons/hat.svg" becomes "hat", "icons/old/hat.svg" becomes "art/icons/old/hat" and
// "ui/box.svg" becomes "art/ui/box".
std::string ArtAssetName(const std::string& pathBelowArt)
{
    std::string stem = pathBelowArt.size() > 4 ? pathBelowArt.substr(0, pathBelowArt.size() - 4) : pathBelowArt;
    // The search starts at 6, just after "icons/", so a second slash means a subfolder and the
    // plain name is not used.
    if (stem.starts_with("icons/") && stem.find('/', 6) == std::string::npos)
        return stem.substr(6);
    return "art/" + stem;
}

// Scans the alpha byte of each pixel and widens a box around those above 0. A single visible pixel
// at (5, 7) gives { 5, 7, 1, 1 }, as both ends are included.
Engine::RectI VisibleBounds(const Engine::Image& image)
{
    // The box starts inside out, so the first visible pixel sets all four sides. `maxX` still at
    // -1 afterwards means that none was found.
    int minX = image.GetWidth(), minY = image.GetHeight(), maxX = -1, maxY = -1;
    const auto& px = image.GetPixels();
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (px[(size_t(y) * image.GetWidth() + x) * 4 + 3] > 0)
            {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    if (maxX < 0)
        return {};
    return { minX, minY, maxX - minX + 1, maxY - minY + 1 };
}

// Reads the dye sets from the template's first object, then walks its tree depth first, parents
// before children, and adds a layer for each enabled image that ends up with a sprite name.
// `dyeCount` receives the number of dye sets whatever `dye` is. A `dye` outside that range selects
// none, and undyed images then keep their own colour.
bool ModelLayers(const fs::path& contentDir, const std::string& templateName, Engine::Color skin, int dye,
                 std::vector<ArtLayer>& layers, int& dyeCount, std::string& error, bool* multiDeployable)
{
    layers.clear();
    dyeCount = 0;
    json doc;
    if (!ReadJson(contentDir / "resources" / (templateName + ".template.json"), doc, error))
        return false;
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array() || objects->empty())
    {
        error = Engine::Format("template '{0}' has no objects", templateName);
        return false;
    }
    // A copy of the chosen set. `fields` and `sets` below are copies that end with their block, so
    // `dyeSet` has to point at something that outlives them for the walk.
    json dyeValue;
    const json* dyeSet = nullptr;
    for (const auto& component : Items((*objects)[0], "components"))
        if (component.value("type", "") == "Plume.ObjectPart")
        {
            const json& fields = component.value("fields", json::object());
            // Written only when the object has such a component, so the caller must give the flag
            // a starting value.
            if (multiDeployable)
                *multiDeployable = fields.value("m_isMultiDeployable", false);
            const json& sets = fields.value("m_listDyeData", json::array());
            dyeCount = int(sets.size());
            if (dye >= 0 && dye < dyeCount)
            {
                dyeValue = sets[size_t(dye)];
                dyeSet = &dyeValue;
            }
        }
    std::function<void(const json&)> walk = [&](const json& object) {
        // An inactive object hides its whole subtree, while a disabled image further down drops
        // only itself and its children are still visited.
        if (!object.value("active", true))
            return;
        const json* image = nullptr;
        const json* partSprite = nullptr;
        for (const auto& component : Items(object, "components"))
        {
            std::string type = component.value("type", "");
            if (type == "Engine.UIImage")
                image = &component;
            else if (type == "Plume.ObjectPartSprite")
                partSprite = &component;
        }
        if (image && image->value("enabled", true))
        {
            json fields = image->value("fields", json::object());
            // Declared out here because `set` may point into it until the colour and sprite have
            // been read.
            json customs;
            ArtLayer layer;
            if (fields.contains("m_sprite") && fields["m_sprite"].is_string())
                layer.sprite = fields["m_sprite"].get<std::string>();
            Engine::Color original = ReadColor(fields.value("m_color", json()), Engine::Color::White());
            layer.color = original;
            if (partSprite)
            {
                json f = partSprite->value("fields", json::object());
                // Skin comes first, then a fixed dye keeps the image's own colour, and only the
                // rest take the dye set. An image without a part sprite keeps its own colour as
                // well.
                if (f.value("m_isSkin", false))
                    layer.color = skin;
                else if (!f.value("m_isFixedDye", false) && dyeSet)
                {
                    const json* set = dyeSet;
                    customs = f.value("m_customDyeData", json::array());
                    // An image can override the chosen set with an entry of the same name; the
                    // first match wins. Without a match the shared set applies.
                    for (const auto& custom : customs)
                        if (custom.value("m_name", "") == dyeSet->value("m_name", ""))
                        {
                            set = &custom;
                            break;
                        }
                    // A set without a valid colour tints white, which leaves the sprite as drawn,
                    // and does not go back to the image's original colour.
                    layer.color = ReadColor(set->value("m_color", json()), Engine::Color::White());
                    std::string swap = set->value("m_sprite", "");
                    // Only a non-empty name replaces the sprite, so a set may change just the
                    // colour.
                    if (!swap.empty())
                        layer.sprite = swap;
                }
            }
            if (!layer.sprite.empty())
                layers.push_back(layer);
        }
        for (const auto& child : Items(object, "children"))
            walk(child);
    };
    walk((*objects)[0]);
    return true;
}

// Works in two passes: the first loads all sprites and finds the largest frame, the second draws
// in list order, so later layers cover earlier ones. `out` is replaced only after everything has
// loaded.
bool ComposeLayers(const fs::path& generatedDir, const std::vector<ArtLayer>& layers, Engine::Image& out, std::string& error)
{
    // Hand-kept sprites are looked for in a folder named "resources" beside the generated one, so
    // `generatedDir` has to be its sibling.
    fs::path resources = generatedDir / ".." / "resources";
    std::vector<SpriteFile> files(layers.size());
    int width = 0, height = 0;
    for (size_t i = 0; i < layers.size(); ++i)
    {
        if (!LoadSpriteFile(generatedDir, resources, layers[i].sprite, files[i], error))
            return false;
        width = std::max(width, files[i].frameWidth);
        height = std::max(height, files[i].frameHeight);
    }
    // Also the outcome for an empty layer list, since no frame has then raised either size above
    // 0.
    if (width <= 0 || height <= 0)
    {
        error = "nothing to draw";
        return false;
    }
    out = Engine::Image(width, height);
    for (size_t i = 0; i < layers.size(); ++i)
    {
        // Every image of a model covers the model's artboard; a smaller artboard is centred.
        int baseX = (width - files[i].frameWidth) / 2, baseY = (height - files[i].frameHeight) / 2;
        // The crop offset is added to the centring offset. A 300-wide frame on a 400-wide picture
        // starts at 50, so a sprite trimmed at x 20 is drawn at 70.
        BlendOver(out, files[i].image, baseX + files[i].offsetX, baseY + files[i].offsetY, layers[i].color);
    }
    return true;
}

ArtBuildResult BuildArt(const ArtBuildOptions& options)
{
    ArtBuildResult result;
    auto fail = [&](std::string error) {
        result.ok = false;
        result.error = std::move(error);
        return result;
    };
    std::error_code ec;
    fs::path artDir = options.contentDir / "art";
    fs::create_directories(options.outputDir, ec);
    if (ec)
        return fail(Engine::Format("cannot make '{0}': {1}", options.outputDir.string(), ec.message()));

    json cache = json::object();
    {
        std::string ignored;
        fs::path cachePath = options.outputDir / CACHE_FILE;
        if (fs::is_regular_file(cachePath, ec) && (!ReadJson(cachePath, cache, ignored) || !cache.is_object()))
            cache = json::object();
    }
    json newCache = json::object();

    std::vector<std::string> sources;
    if (fs::is_directory(artDir, ec))
        for (auto it = fs::recursive_directory_iterator(artDir, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_regular_file(ec) && it->path().extension() == ".svg")
                sources.push_back(it->path().lexically_relative(artDir).generic_string());
    std::sort(sources.begin(), sources.end());
    result.sources = sources.size();

    std::set<std::string> names;
    for (const auto& rel : sources)
    {
        std::string name = ArtAssetName(rel);
        if (!names.insert(name).second)
            return fail(Engine::Format("art '{0}': the sprite name '{1}' is taken twice", rel, name));
        fs::path source = artDir / rel;
        fs::path described = source;
        described.replace_extension(".sprite.json");
        auto svg = Engine::ReadFileBytes(source);
        if (!svg)
            return fail(Engine::Format("cannot read '{0}'", source.string()));
        std::vector<uint8_t> keyBytes = *svg;
        json extra = json::object();
        if (fs::is_regular_file(described, ec))
        {
            std::string error;
            if (!ReadJson(described, extra, error) || !extra.is_object())
                return fail(Engine::Format("art '{0}': {1}", rel, error.empty() ? "expected an object" : error));
            std::string text = extra.dump();
            keyBytes.insert(keyBytes.end(), text.begin(), text.end());
        }
        // UI art keeps its whole picture (nine-slice borders are counted from its edges).
        bool trim = !rel.starts_with("ui/") && !extra.contains("border");
        keyBytes.push_back(trim ? 1 : 0);
        std::string hash = Engine::Hash128::Compute(keyBytes).ToString();
        fs::path png = options.outputDir / (name + ".png");
        fs::path json_ = options.outputDir / (name + ".sprite.json");
        newCache[rel] = hash;
        if (cache.value(rel, "") == hash && fs::is_regular_file(png, ec) && fs::is_regular_file(json_, ec))
            continue;

        fs::create_directories(png.parent_path(), ec);
        fs::path raw = png;
        raw += ".raw.png";
        std::string error;
        if (!Rasterise(options.rasterizer, source, raw, error))
            return fail(error);
        auto image = Engine::Image::LoadFile(raw.string());
        fs::remove(raw, ec);
        if (!image || image->IsEmpty())
            return fail(Engine::Format("art '{0}': the rasteriser wrote no readable picture", rel));
        json desc = json::object();
        for (const char* key : { "pivot", "border" })
            if (extra.contains(key))
                desc[key] = extra[key];
        Engine::Image out = *image;
        if (trim)
        {
            Engine::RectI bounds = VisibleBounds(*image);
            if (bounds.width == 0)
                bounds = { 0, 0, 1, 1 }; // nothing visible: one clear pixel keeps the asset valid
            out = Crop(*image, bounds);
            desc["trim"] = { bounds.x, bounds.y, image->GetWidth(), image->GetHeight() };
        }
        if (!out.SavePng(png.string()))
            return fail(Engine::Format("art '{0}': cannot write '{1}'", rel, png.string()));
        if (!Engine::WriteFileAtomic(json_, BytesOf(desc.dump()), error))
            return fail(error);
        ++result.rasterised;
    }

    // Previews of the catalogue's models: template order, first dye set, a mid skin tone.
    json catalogue;
    std::string error;
    fs::path cataloguePath = options.contentDir / "resources" / "catalogue" / "CharacterParts.json";
    if (fs::is_regular_file(cataloguePath, ec))
    {
        if (!ReadJson(cataloguePath, catalogue, error))
            return fail(error);
        // Parts and models whose pieces come in pairs far apart: their previews show one, large.
        json pairs = json::object();
        fs::path pairsPath = options.contentDir / "art" / "previews.json";
        if (fs::is_regular_file(pairsPath, ec) && !ReadJson(pairsPath, pairs, error))
            return fail(error);
        const json& skins = catalogue.value("skins", json::array());
        Engine::Color skin { 0.87f, 0.69f, 0.55f, 1 };
        if (!skins.empty())
            skin = ReadColor(skins[skins.size() / 2].value("color", json()), skin);
        for (const auto& model : catalogue.value("models", json::array()))
        {
            std::string preview = model.value("preview", "");
            std::string templateName = model.value("template", "");
            if (preview.empty() || templateName.empty())
                continue;
            std::vector<ArtLayer> layers;
            int dyeCount = 0;
            if (!ModelLayers(options.contentDir, templateName, skin, 0, layers, dyeCount, error))
                return fail(Engine::Format("preview '{0}': {1}", preview, error));
            if (layers.empty())
                continue; // a stand-in without art has no preview yet
            Engine::Image composed;
            if (!ComposeLayers(options.outputDir, layers, composed, error))
                return fail(Engine::Format("preview '{0}': {1}", preview, error));
            Engine::RectI bounds = VisibleBounds(composed);
            if (bounds.width == 0)
                continue;
            if (OneOfAPair(pairs, model))
                bounds = LeftOfMiddle(composed, bounds);
            int room = PREVIEW_SIZE - 2 * PREVIEW_MARGIN;
            float scale = std::min({ float(room) / bounds.width, float(room) / bounds.height, PREVIEW_MAX_ZOOM });
            Engine::Image square(PREVIEW_SIZE, PREVIEW_SIZE);
            if (scale > 1.0f)
            {
                // A small piece is drawn again at the preview's scale, once per change of its sources.
                std::vector<uint8_t> key = BytesOf(Engine::Format("{0} {1} {2} {3} {4}", bounds.x, bounds.y, bounds.width,
                                                                  bounds.height, scale));
                for (const ArtLayer& layer : layers)
                {
                    auto svg = Engine::ReadFileBytes(options.contentDir / (layer.sprite + ".svg"));
                    if (svg)
                        key.insert(key.end(), svg->begin(), svg->end());
                    std::string tint = Engine::Format("{0} {1} {2} {3};", layer.color.r, layer.color.g, layer.color.b,
                                                      layer.color.a);
                    key.insert(key.end(), tint.begin(), tint.end());
                }
                std::string hash = Engine::Hash128::Compute(key).ToString();
                std::string cacheKey = "preview:" + preview;
                fs::path out = options.outputDir / (preview + ".png");
                if (cache.value(cacheKey, "") == hash && fs::is_regular_file(out, ec))
                {
                    newCache[cacheKey] = hash;
                    ++result.previews;
                    continue;
                }
                Engine::Image zoomed;
                error.clear();
                if (ComposeZoomed(options.contentDir, options.outputDir, options.rasterizer, layers, bounds, scale, zoomed,
                                  error))
                {
                    BlendOver(square, zoomed, (PREVIEW_SIZE - zoomed.GetWidth()) / 2,
                              (PREVIEW_SIZE - zoomed.GetHeight()) / 2, Engine::Color::White());
                    fs::create_directories(out.parent_path(), ec);
                    if (!square.SavePng(out.string()))
                        return fail(Engine::Format("preview '{0}': cannot write '{1}'", preview, out.string()));
                    newCache[cacheKey] = hash;
                    ++result.previews;
                    continue;
                }
                if (!error.empty())
                    return fail(error);
            }
            Engine::Image piece = Crop(composed, bounds);
            int w = std::max(1, int(std::lround(bounds.width * scale)));
            int h = std::max(1, int(std::lround(bounds.height * scale)));
            BlendOver(square, Resample(piece, w, h), (PREVIEW_SIZE - w) / 2, (PREVIEW_SIZE - h) / 2, Engine::Color::White());
            fs::path out = options.outputDir / (preview + ".png");
            fs::create_directories(out.parent_path(), ec);
            if (!square.SavePng(out.string()))
                return fail(Engine::Format("preview '{0}': cannot write '{1}'", preview, out.string()));
            ++result.previews;
        }
    }

    if (!Engine::WriteFileAtomic(options.outputDir / CACHE_FILE, BytesOf(newCache.dump(1)), error))
        return fail(error);
    result.ok = true;
    return result;
}

// Collects one cell per model with art, then the cells for single dye sets, and draws them into a
// fixed grid. `legend` is appended to and not cleared, and on failure it may already hold some
// lines.
bool BuildContactSheet(const fs::path& contentDir, const fs::path& generatedDir, const fs::path& outPng,
                       std::vector<std::string>& legend, std::string& error)
{
    json catalogue;
    if (!ReadJson(contentDir / "resources" / "catalogue" / "CharacterParts.json", catalogue, error))
        return false;
    const json& skins = catalogue.value("skins", json::array());
    Engine::Color skin { 0.87f, 0.69f, 0.55f, 1 };
    if (!skins.empty())
        skin = ReadColor(skins[skins.size() / 2].value("color", json()), skin);
    std::string bodyPart = "_def_body", bodyTemplate;
    std::string bodyGuid;
    // The default body is found in two steps: the part gives the guid of its default model, and
    // the model with that guid gives the template.
    for (const auto& part : catalogue.value("parts", json::array()))
        if (part.value("asset", "") == bodyPart)
            bodyGuid = part.value("defaultModel", "");
    for (const auto& model : catalogue.value("models", json::array()))
        if (model.value("guid", "") == bodyGuid)
            bodyTemplate = model.value("template", "");

    // Stays empty when no body template was found; the models are then drawn without a body.
    std::vector<ArtLayer> body;
    int ignored = 0;
    if (!bodyTemplate.empty() && !ModelLayers(contentDir, bodyTemplate, skin, 0, body, ignored, error))
        return false;

    struct Cell
    {
        std::string label;
        std::vector<ArtLayer> layers;
    };
    std::vector<Cell> cells;
    // Kept apart so that these cells follow all first-dye cells, although both lists are filled in
    // one loop.
    std::vector<Cell> dyed;
    for (const auto& model : catalogue.value("models", json::array()))
    {
        std::string guid = model.value("guid", ""), templateName = model.value("template", "");
        if (templateName.empty())
            continue;
        std::vector<ArtLayer> layers;
        int dyeCount = 0;
        bool multi = false;
        if (!ModelLayers(contentDir, templateName, skin, 0, layers, dyeCount, error, &multi))
            return false;
        if (layers.empty())
            continue;
        bool isBody = model.value("part", "") == bodyPart;
        auto withBody = [&](const std::vector<ArtLayer>& own) {
            // Body layers go first, so the model is drawn over them. A model that is itself a body
            // is shown alone, or two bodies would overlap.
            std::vector<ArtLayer> all = isBody ? std::vector<ArtLayer> {} : body;
            all.insert(all.end(), own.begin(), own.end());
            return all;
        };
        cells.push_back({ guid, withBody(layers) });
        // Needs more than one dye set, as a single one would only repeat the first cell.
        // Multi-deployable models get no extra cells.
        if (dyeCount > 1 && !multi)
            for (int d = 0; d < dyeCount; ++d)
            {
                // `layers` and `dyeCount` are refilled on each turn. The count comes from the same
                // template, so the loop limit does not move.
                if (!ModelLayers(contentDir, templateName, skin, d, layers, dyeCount, error))
                    return false;
                dyed.push_back({ guid + " dye " + std::to_string(d), withBody(layers) });
            }
    }
    cells.insert(cells.end(), dyed.begin(), dyed.end());
    if (cells.empty())
    {
        error = "no model has art yet";
        return false;
    }
    const int cellW = 300, cellH = 550, columns = 8;
    // Rounds up: 17 cells need (17 + 7) / 8 = 3 rows.
    int rows = int((cells.size() + columns - 1) / columns);
    Engine::Image sheet(cellW * columns, cellH * rows, Engine::Color::FromBytes(238, 232, 226));
    for (size_t i = 0; i < cells.size(); ++i)
    {
        Engine::Image composed;
        if (!ComposeLayers(generatedDir, cells[i].layers, composed, error))
        {
            error = cells[i].label + ": " + error;
            return false;
        }
        // Leaves at least 4 pixels on each side of a cell. The whole artboard is scaled, not just
        // its visible part, and there is no upper limit as there is for previews.
        float scale = std::min(float(cellW - 8) / composed.GetWidth(), float(cellH - 8) / composed.GetHeight());
        int w = std::max(1, int(composed.GetWidth() * scale)), h = std::max(1, int(composed.GetHeight() * scale));
        // Cells fill row by row. Cell 9 has its corner at (300, 550) and is called row 2 column 2
        // in the legend, which counts from 1.
        int cx = int(i % columns) * cellW, cy = int(i / columns) * cellH;
        BlendOver(sheet, Resample(composed, w, h), cx + (cellW - w) / 2, cy + (cellH - h) / 2, Engine::Color::White());
        legend.push_back(Engine::Format("row {0} column {1}: {2}", i / columns + 1, i % columns + 1, cells[i].label));
    }
    if (!sheet.SavePng(outPng.string()))
    {
        error = Engine::Format("cannot write '{0}'", outPng.string());
        return false;
    }
    return true;
}

namespace
{
bool RasteriseTrimmed(const std::string& program, const fs::path& source, const fs::path& png, std::string& error)
{
    std::error_code ec;
    fs::create_directories(png.parent_path(), ec);
    fs::path raw = png;
    raw += ".raw.png";
    if (!Rasterise(program, source, raw, error))
        return false;
    auto image = Engine::Image::LoadFile(raw.string());
    fs::remove(raw, ec);
    if (!image || image->IsEmpty())
    {
        error = Engine::Format("'{0}': the rasteriser wrote no readable picture", source.string());
        return false;
    }
    Engine::RectI bounds = VisibleBounds(*image);
    if (bounds.width == 0)
        bounds = { 0, 0, 1, 1 };
    if (!Crop(*image, bounds).SavePng(png.string()))
    {
        error = Engine::Format("cannot write '{0}'", png.string());
        return false;
    }
    fs::path desc = png;
    desc.replace_extension(".sprite.json");
    return Engine::WriteFileAtomic(desc, BytesOf("{}"), error);
}
} // namespace

ArtBuildResult BuildBundledArt(const BundledArtOptions& options)
{
    ArtBuildResult result;
    auto fail = [&](std::string error) {
        result.ok = false;
        result.error = std::move(error);
        return result;
    };
    std::error_code ec;
    fs::path adsDir = options.contentDir / "ads";
    fs::path outDir = options.stagingDir / "ads";
    fs::create_directories(outDir, ec);
    if (ec)
        return fail(Engine::Format("cannot make '{0}': {1}", outDir.string(), ec.message()));
    json cache = json::object();
    {
        std::string ignored;
        fs::path cachePath = options.stagingDir / CACHE_FILE;
        if (fs::is_regular_file(cachePath, ec) && (!ReadJson(cachePath, cache, ignored) || !cache.is_object()))
            cache = json::object();
    }
    json newCache = json::object();
    std::string error;

    fs::path artDir = adsDir / "art";
    std::vector<std::string> sources;
    if (fs::is_directory(artDir, ec))
        for (auto it = fs::recursive_directory_iterator(artDir, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_regular_file(ec) && it->path().extension() == ".svg")
                sources.push_back(it->path().lexically_relative(artDir).generic_string());
    std::sort(sources.begin(), sources.end());
    for (const auto& rel : sources)
    {
        ++result.sources;
        auto svg = Engine::ReadFileBytes(artDir / rel);
        if (!svg)
            return fail(Engine::Format("cannot read '{0}'", (artDir / rel).string()));
        std::string hash = Engine::Hash128::Compute(*svg).ToString();
        fs::path png = outDir / "art" / fs::path(rel).replace_extension(".png");
        newCache["art/" + rel] = hash;
        if (cache.value("art/" + rel, "") == hash && fs::is_regular_file(png, ec))
            continue;
        if (!RasteriseTrimmed(options.rasterizer, artDir / rel, png, error))
            return fail(error);
        ++result.rasterised;
    }

    fs::path listPath = adsDir / "pictures.json";
    if (fs::is_regular_file(listPath, ec))
    {
        json list, catalogue;
        if (!ReadJson(listPath, list, error) ||
            !ReadJson(options.contentDir / "resources" / "catalogue" / "CharacterParts.json", catalogue, error))
            return fail(error);
        std::map<std::string, int> layerOfPart;
        for (const auto& part : catalogue.value("parts", json::array()))
            layerOfPart[part.value("asset", "")] = part.value("layer", 0);
        struct Model
        {
            std::string templateName;
            int layer { 0 };
        };
        std::map<std::string, Model> models;
        for (const auto& model : catalogue.value("models", json::array()))
            models[model.value("guid", "")] = { model.value("template", ""), layerOfPart[model.value("part", "")] };
        std::vector<Engine::Color> skins;
        for (const auto& skin : catalogue.value("skins", json::array()))
            skins.push_back(ReadColor(skin.value("color", json()), Engine::Color::White()));
        // What a picture is made of also depends on the catalogue's art: hash that in too.
        std::string artCache;
        if (auto bytes = Engine::ReadFileBytes(options.generatedDir / CACHE_FILE))
            artCache.assign(bytes->begin(), bytes->end());
        for (const auto& picture : list.value("pictures", json::array()))
        {
            std::string name = picture.value("name", "");
            if (name.empty() || !Engine::IsSafeFileName(name))
                return fail(Engine::Format("{0}: a picture needs a plain \"name\"", listPath.string()));
            std::string key = picture.dump() + artCache;
            std::string hash = Engine::Hash128::Compute(BytesOf(key)).ToString();
            fs::path png = outDir / "pics" / (name + ".png");
            newCache["pics/" + name] = hash;
            ++result.previews;
            if (cache.value("pics/" + name, "") == hash && fs::is_regular_file(png, ec))
                continue;
            int skinIndex = picture.value("skin", int(skins.size() / 2));
            Engine::Color skin = skinIndex >= 0 && size_t(skinIndex) < skins.size() ? skins[size_t(skinIndex)]
                                                                                     : Engine::Color { 0.87f, 0.69f, 0.55f, 1 };
            std::vector<std::pair<int, std::vector<ArtLayer>>> pieces;
            std::vector<std::string> guids = picture.value("models", std::vector<std::string> {});
            if (picture.value("body", true) && std::find(guids.begin(), guids.end(), "body_basic") == guids.end())
                guids.insert(guids.begin(), "body_basic");
            const json dyes = picture.value("dyes", json::object());
            for (const auto& guid : guids)
            {
                auto it = models.find(guid);
                if (it == models.end() || it->second.templateName.empty())
                    return fail(Engine::Format("picture '{0}': no model '{1}' with a template", name, guid));
                std::vector<ArtLayer> layers;
                int dyeCount = 0;
                int dye = dyes.contains(guid) && dyes[guid].is_number_integer() ? dyes[guid].get<int>() : 0;
                if (!ModelLayers(options.contentDir, it->second.templateName, skin, dye, layers, dyeCount, error))
                    return fail(Engine::Format("picture '{0}': {1}", name, error));
                pieces.emplace_back(it->second.layer, std::move(layers));
            }
            std::stable_sort(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            std::vector<ArtLayer> all;
            for (auto& [layer, layers] : pieces)
                all.insert(all.end(), layers.begin(), layers.end());
            Engine::Image composed;
            if (!ComposeLayers(options.generatedDir, all, composed, error))
                return fail(Engine::Format("picture '{0}': {1}", name, error));
            Engine::RectI bounds = VisibleBounds(composed);
            if (bounds.width == 0)
                return fail(Engine::Format("picture '{0}' shows nothing", name));
            Engine::Image piece = Crop(composed, bounds);
            int width = std::clamp(picture.value("width", 300), 16, 720);
            float scale = std::min(1.0f, float(width) / float(bounds.width));
            int w = std::max(1, int(std::lround(bounds.width * scale))), h = std::max(1, int(std::lround(bounds.height * scale)));
            fs::create_directories(png.parent_path(), ec);
            if (!Resample(piece, w, h).SavePng(png.string()))
                return fail(Engine::Format("picture '{0}': cannot write '{1}'", name, png.string()));
            fs::path desc = png;
            desc.replace_extension(".sprite.json");
            if (!Engine::WriteFileAtomic(desc, BytesOf("{}"), error))
                return fail(error);
            ++result.rasterised;
        }
    }
    if (!Engine::WriteFileAtomic(options.stagingDir / CACHE_FILE, BytesOf(newCache.dump(1)), error))
        return fail(error);
    result.ok = true;
    return result;
}

} // namespace Tools
