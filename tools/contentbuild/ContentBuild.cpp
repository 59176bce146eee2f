/*
 * Turns a text list of bundles into packed bundle files, a manifest bundle and two JSON
 * description files. ParseBundleList yields the bundles in list order, and BuildContent checks
 * their names, expands their patterns, gives each file one owner, packs everything in memory and
 * then derives hashes, sizes and checksums from the packed bytes. Writing comes last, so an error
 * in the list, the patterns or the assets leaves the output folder untouched. Later steps rely on
 * earlier ones: the asset table must be complete before its bundle is packed, and all bundles
 * before the manifest.
 */
#include "tools/contentbuild/ContentBuild.h"

#include "platform/bundle/Bundle.h"
#include "platform/bundle/BundleManifest.h"
#include "platform/bundle/SafeName.h"
#include "platform/engine/Format.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <array>
#include <map>
#include <set>
#include <sstream>

namespace Tools
{

namespace fs = std::filesystem;

namespace
{

constexpr const char* ASSET_INFO_BUNDLE = "vireo_assetinfo";
constexpr const char* ASSET_INFO_FILE = "AssetInfo.txt";

// Greedy match that backtracks only to the latest star: star is its place in the pattern, mark the
// text position where the star's run currently ends. With "*.png" and "a.p.png", the try at the
// first dot fails at the second dot, so the star takes one more character at a time until the last
// ".png" fits. Earlier stars need no retry, since the latest one can absorb whatever they could.
bool WildcardMatch(std::string_view pattern, std::string_view text)
{
    size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
    while (t < text.size())
    {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t]))
            ++p, ++t;
        else if (p < pattern.size() && pattern[p] == '*')
            star = p++, mark = t;
        else if (star != std::string_view::npos)
            p = star + 1, t = ++mark;
        else
            return false;
    }
    // Stars left over match nothing, so "a*" accepts "a"; other leftover pattern characters mean
    // no match.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// Purely textual, without looking at the disk. The generic form uses forward slashes on every
// platform, which the suffix and slash searches on asset names depend on.
std::string Relative(const fs::path& path, const fs::path& root)
{
    return path.lexically_relative(root).generic_string();
}

/// The content files a pattern names, sorted; false with `error` when it names none.
bool Expand(const fs::path& contentDir, const std::string& pattern, std::vector<std::string>& out, std::string& error)
{
    std::error_code ec;
    std::vector<std::string> found;
    bool folder = !pattern.empty() && pattern.back() == '/';
    std::string trimmed = folder ? pattern.substr(0, pattern.size() - 1) : pattern;
    // Checked before the pattern is joined to a folder, so no disk access happens for a path that
    // would lead outside it.
    if (!Engine::IsSafeRelativePath(trimmed))
    {
        error = Engine::Format("pattern '{0}' leaves the content folder", pattern);
        return false;
    }
    auto slash = trimmed.rfind('/');
    std::string dirPart = slash == std::string::npos ? "" : trimmed.substr(0, slash);
    std::string namePart = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
    if (folder)
    {
        fs::path dir = contentDir / trimmed;
        if (fs::is_directory(dir, ec))
            for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
                 it.increment(ec))
                if (it->is_regular_file(ec))
                    found.push_back(Relative(it->path(), contentDir));
    }
    else if (namePart.find_first_of("*?") != std::string::npos)
    {
        // Looks at this one folder without descending, unlike a pattern ending in a slash, which
        // takes the whole tree below it.
        fs::path dir = contentDir / dirPart;
        if (fs::is_directory(dir, ec))
            for (const auto& entry : fs::directory_iterator(dir, ec))
                if (entry.is_regular_file(ec) && WildcardMatch(namePart, entry.path().filename().string()))
                    found.push_back(Relative(entry.path(), contentDir));
    }
    else if (fs::is_regular_file(contentDir / trimmed, ec))
        found.push_back(trimmed);
    if (found.empty())
    {
        error = Engine::Format("pattern '{0}' matches no file", pattern);
        return false;
    }
    // Directory iteration has no specified order, so sorting keeps the packing order the same
    // between machines. It applies within one pattern; the patterns themselves stay in list order.
    std::sort(found.begin(), found.end());
    out.insert(out.end(), found.begin(), found.end());
    return true;
}

} // namespace

// Gives a picture and its description the same name: "art/hat.png" and "art/hat.sprite.json" both
// become "art/hat". The double suffixes are tried first, because cutting at the last dot alone
// would leave "art/hat.sprite".
std::string LogicalAssetName(const std::string& path)
{
    for (const char* suffix : { ".template.json", ".scene.json", ".sprite.json", ".sheet.json" })
    {
        std::string_view tail(suffix);
        // The strict size comparison keeps a path made of nothing but the suffix from becoming an
        // empty name.
        if (path.size() > tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0)
            return path.substr(0, path.size() - tail.size());
    }
    auto slash = path.rfind('/');
    auto dot = path.rfind('.');
    // A dot counts as an extension only inside the file name and not at its start, so "a.b/c" and
    // "x/.hid" are returned unchanged.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == (slash == std::string::npos ? 0 : slash + 1))
        return path;
    return path.substr(0, dot);
}

// The common reflected CRC-32, with all bits set at the start and inverted at the end. Empty input
// gives 0, and the ASCII text "123456789" gives 0xCBF43926.
uint32_t Crc32(const std::vector<uint8_t>& bytes)
{
    // Built once, on the first call. Each entry is the effect of eight single-bit steps on one
    // byte value: 128 shifts down to 1 in seven steps, and the eighth turns it into 0xEDB88320.
    static const auto table = [] {
        std::array<uint32_t, 256> t {};
        for (uint32_t i = 0; i < 256; ++i)
        {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xffffffffu;
    for (uint8_t b : bytes)
        crc = table[(crc ^ b) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

// Reads a line-based list: a "bundle" line opens a bundle with its options, and the lines after it
// each add one path to that bundle. Specs are appended as they are read, so after a failure the
// vector still holds the bundles before the bad line.
bool ParseBundleList(const std::string& text, const std::string& fileName, std::vector<BundleSpec>& specs,
                     std::string& error)
{
    std::istringstream in(text);
    std::string line;
    int number = 0;
    // Captures the line counter by reference, so the message names the line being read when it is
    // called.
    auto fail = [&](const std::string& why) {
        error = Engine::Format("{0}:{1}: {2}", fileName, number, why);
        return false;
    };
    while (std::getline(in, line))
    {
        ++number;
        // Everything from the first hash sign on is dropped, so neither a path nor a bundle name
        // can contain one.
        if (auto hash = line.find('#'); hash != std::string::npos)
            line.resize(hash);
        // Splitting on whitespace also swallows the carriage return that getline leaves at the end
        // of lines from Windows editors.
        std::istringstream words(line);
        std::vector<std::string> tokens;
        for (std::string word; words >> word;)
            tokens.push_back(word);
        if (tokens.empty())
            continue;
        if (tokens[0] == "bundle")
        {
            if (tokens.size() < 2)
                return fail("bundle without a name");
            BundleSpec spec;
            spec.name = tokens[1];
            if (!Engine::IsSafeFileName(spec.name))
                return fail(Engine::Format("unsafe bundle name '{0}'", spec.name));
            for (size_t i = 2; i < tokens.size(); ++i)
            {
                const auto& option = tokens[i];
                if (option == "preload")
                    spec.preload = true;
                else if (option == "stream")
                    spec.stream = true;
                else if (option.starts_with("depends="))
                {
                    // The 8 is the length of "depends=". Empty items are skipped, so
                    // "depends=a,,b" yields a and b.
                    std::istringstream list(option.substr(8));
                    for (std::string dependency; std::getline(list, dependency, ',');)
                        if (!dependency.empty())
                            spec.dependencies.push_back(dependency);
                }
                else
                    return fail(Engine::Format("unknown option '{0}'", option));
            }
            specs.push_back(std::move(spec));
        }
        else
        {
            if (specs.empty())
                return fail("asset line before any bundle line");
            // Since words are split at blanks, a path with a space in it ends up here and is
            // refused.
            if (tokens.size() != 1)
                return fail("one path per line");
            specs.back().patterns.push_back(tokens[0]);
        }
    }
    return true;
}

// Any failure returns through the local fail helper, which sets the error and clears ok. Names are
// settled first, then file ownership, then contents, because each stage uses the tables filled by
// the one before.
ContentBuildResult BuildContent(const ContentBuildOptions& options)
{
    ContentBuildResult result;
    auto fail = [&](std::string error) {
        result.ok = false;
        result.error = std::move(error);
        return result;
    };
    // The platform name serves both as the output folder and as the manifest bundle's file name,
    // so it has to be a single plain name.
    if (!Engine::IsSafeFileName(options.platform))
        return fail(Engine::Format("unsafe platform folder '{0}'", options.platform));

    fs::path listPath = options.listFile.is_absolute() ? options.listFile : options.contentDir / options.listFile;
    auto listBytes = Engine::ReadFileBytes(listPath);
    if (!listBytes)
        return fail(Engine::Format("cannot read the bundle list '{0}'", listPath.string()));
    std::vector<BundleSpec> specs;
    std::string error;
    if (!ParseBundleList(std::string(listBytes->begin(), listBytes->end()), listPath.filename().string(), specs, error))
        return fail(error);

    // The asset-information bundle is always built; a list line may only set its options.
    auto info = std::find_if(specs.begin(), specs.end(), [](const auto& s) { return s.name == ASSET_INFO_BUNDLE; });
    if (info == specs.end())
        specs.insert(specs.begin(), BundleSpec { ASSET_INFO_BUNDLE, {}, false, false, {} });
    else if (!info->patterns.empty() || !info->dependencies.empty())
        return fail(Engine::Format("'{0}' is written by the build; list no assets or dependencies for it",
                                   ASSET_INFO_BUNDLE));

    std::set<std::string> names;
    // Files the build writes beside the bundles and names the runtime asks a bundle folder for:
    // a bundle of such a name would overwrite them, or be fetched in their place. Compared
    // without case, as some file systems and servers do.
    auto lower = [](std::string text) {
        for (auto& c : text)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    const std::set<std::string> reserved { "bundleinfo.txt", "bundlelistinfo.txt", "standalones", "webgl",
                                           "android", "ios", "none" };
    for (const auto& spec : specs)
    {
        // The manifest bundle is written under the platform's name into the same folder, so one of
        // the two files would replace the other.
        if (lower(spec.name) == lower(options.platform))
            return fail(Engine::Format("bundle '{0}' has the name of the manifest bundle", spec.name));
        if (reserved.contains(lower(spec.name)))
            return fail(Engine::Format("bundle '{0}' has a name the runtime reserves for its own files", spec.name));
        if (!names.insert(spec.name).second)
            return fail(Engine::Format("bundle '{0}' is listed twice", spec.name));
    }

    // Gather assets; each file goes into one bundle only.
    std::map<std::string, std::string> bundleOfAsset;
    std::map<std::string, std::vector<std::string>> assetsOfBundle;
    for (const auto& spec : specs)
        for (const auto& pattern : spec.patterns)
        {
            std::vector<std::string> files;
            // "@path" patterns name what the content build made (rasterised art, encoded
            // sounds) in the staging folder; the files keep the "@" mark until they are read.
            bool staged = pattern.starts_with("@");
            if (staged && options.stagingDir.empty())
                return fail(Engine::Format("bundle '{0}': pattern '{1}' needs the staging folder", spec.name, pattern));
            if (!Expand(staged ? options.stagingDir : options.contentDir, staged ? pattern.substr(1) : pattern, files, error))
                return fail(Engine::Format("bundle '{0}': {1}", spec.name, error));
            if (staged)
                for (auto& file : files)
                    file = "@" + file;
            for (const auto& file : files)
            {
                auto [it, added] = bundleOfAsset.emplace(file, spec.name);
                if (!added && it->second != spec.name)
                    return fail(Engine::Format("'{0}' is listed in bundles '{1}' and '{2}'", file, it->second,
                                               spec.name));
                if (added)
                    assetsOfBundle[spec.name].push_back(file);
            }
        }

    // AssetInfo.txt: one row per asset name (a picture and its description are one asset), so
    // the files of one asset must share a bundle.
    nlohmann::ordered_json assetInfo = nlohmann::ordered_json::object();
    std::map<std::string, std::string> bundleOfName;
    for (const auto& spec : specs)
        for (const auto& file : assetsOfBundle[spec.name])
        {
            // The mark is removed so that a staged picture and a description from the content
            // folder count as one asset. Without that, they could land in different bundles
            // unnoticed.
            std::string name = LogicalAssetName(file.starts_with("@") ? file.substr(1) : file);
            auto [it, added] = bundleOfName.emplace(name, spec.name);
            if (!added && it->second != spec.name)
                return fail(Engine::Format("the files of asset '{0}' are split over bundles '{1}' and '{2}'", name,
                                           it->second, spec.name));
            // Only the first file of an asset adds a row; its companions would produce an
            // identical one. Rows keep list order because the object is an ordered one.
            if (added)
                assetInfo[name] = { { "bundleName", spec.name }, { "assetPath", name }, { "managedName", name } };
        }

    // The packed bytes stay in memory because the manifest hash, the size, the checksum and the
    // written file must all describe the same data.
    std::map<std::string, std::vector<uint8_t>> packed;
    for (const auto& spec : specs)
    {
        Engine::BundleWriter writer;
        if (spec.name == ASSET_INFO_BUNDLE)
        {
            // The table is already complete here, wherever this bundle stands in the list, because
            // the loop above has gone through all specs.
            std::string text = assetInfo.dump(2);
            writer.Add(ASSET_INFO_FILE, std::vector<uint8_t>(text.begin(), text.end()));
        }
        for (const auto& file : assetsOfBundle[spec.name])
        {
            bool staged = file.starts_with("@");
            // The mark only selects the folder to read from; the name inside the bundle goes
            // without it, matching the names in the asset table.
            std::string stored = staged ? file.substr(1) : file;
            auto bytes = Engine::ReadFileBytes(staged ? options.stagingDir / stored : options.contentDir / file);
            if (!bytes)
                return fail(Engine::Format("cannot read '{0}'", file));
            if (!writer.Add(stored, std::move(*bytes)))
                return fail(Engine::Format("asset name '{0}' cannot be stored", file));
            // Counts stored files, not logical assets: a picture with its description adds 2. The
            // generated asset table is not counted.
            ++result.assetCount;
        }
        packed[spec.name] = writer.Build();
    }

    std::vector<Engine::BundleManifest::Entry> entries;
    // The hash is taken over the finished bundle, so a change in any packed byte shows up in the
    // manifest.
    for (const auto& spec : specs)
        entries.push_back({ spec.name, Engine::Hash128::Compute(packed[spec.name]), spec.dependencies, {} });
    auto manifest = Engine::BundleManifest::Build(std::move(entries), error);
    if (!manifest)
        return fail(error);

    nlohmann::ordered_json bundleInfo = nlohmann::ordered_json::object();
    nlohmann::json streaming = nlohmann::json::array();
    for (const auto& spec : specs)
    {
        const auto& bytes = packed[spec.name];
        bundleInfo[spec.name] = { { "name", spec.name },
                                  { "preload", spec.preload },
                                  { "size", int64_t(bytes.size()) },
                                  { "crc", Crc32(bytes) } };
        // With no streamed bundle the array stays empty but is still written, so the key is
        // present in every build.
        if (spec.stream)
            streaming.push_back(spec.name);
    }
    nlohmann::json bundleListInfo = { { "streamingBundleList", streaming } };

    // The manifest travels as a bundle itself, holding its JSON text under a fixed asset name.
    Engine::BundleWriter manifestWriter;
    std::string manifestText = manifest->ToJson();
    manifestWriter.Add(Engine::BundleManifest::MANIFEST_ASSET_NAME,
                       std::vector<uint8_t>(manifestText.begin(), manifestText.end()));

    result.platformDir = options.outputDir / "Vireo" / "AssetBundles" / options.platform;
    // A failed write leaves its reason in the shared error string, which the callers below pass to
    // fail.
    auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        return Engine::WriteFileAtomic(result.platformDir / name, bytes, error);
    };
    auto text = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
    // Bundles go out before the manifest and the information files, so a run that stops at a
    // failed bundle has not yet replaced the files describing them.
    for (const auto& spec : specs)
        if (!write(spec.name, packed[spec.name]))
            return fail(error);
    if (!write(options.platform, manifestWriter.Build()) || !write("BundleInfo.txt", text(bundleInfo.dump(2))) ||
        !write("BundleListInfo.txt", text(bundleListInfo.dump(2))))
        return fail(error);

    result.bundles = manifest->GetAllBundles();
    result.ok = true;
    return result;
}

} // namespace Tools
