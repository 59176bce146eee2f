/*
 * Packs named byte blocks into one buffer and reads them back by name, as bytes or as objects.
 * BundleWriter::Build and Bundle::FromBytes share the layout: magic, version, entry count, an
 * index of name, offset and size, then the data, with numbers low byte first. FromBytes checks the
 * whole index before it hands out a bundle, so later reads slice without further bounds checks.
 * Objects are made by the asset registry, which reads through a BundleSource; after Unload,
 * lookups find nothing and loads fail.
 */
#include "platform/bundle/Bundle.h"
#include "platform/file/FileIO.h"

#include "platform/assets/AssetRegistry.h"
#include "platform/bundle/BundleManifest.h"
#include "platform/bundle/SafeName.h"
#include "platform/engine/Format.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace Engine
{

namespace
{

constexpr char MAGIC[4] = { 'P', 'L', 'B', 'N' };

// Writes the lowest byte first whatever the host's order: the 16-bit value 0x0102 becomes 02 01.
// The width of T is part of the format, so callers name it.
template <typename T>
void Put(std::vector<uint8_t>& out, T value)
{
    for (size_t i = 0; i < sizeof(T); ++i)
        out.push_back(uint8_t((uint64_t(value) >> (8 * i)) & 0xff));
}

// Reads back what Put wrote. m_pos never passes the end, so the subtraction in the length checks
// can't wrap, while adding a large count to m_pos could. A failed read changes neither the output
// nor the position.
class Reader
{
public:
    explicit Reader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    template <typename T>
    bool Get(T& value)
    {
        if (m_bytes.size() - m_pos < sizeof(T))
            return false;
        uint64_t v = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            v |= uint64_t(m_bytes[m_pos + i]) << (8 * i);
        value = T(v);
        m_pos += sizeof(T);
        return true;
    }
    bool GetBytes(size_t count, std::string& out)
    {
        if (m_bytes.size() - m_pos < count)
            return false;
        out.assign(reinterpret_cast<const char*>(m_bytes.data() + m_pos), count);
        m_pos += count;
        return true;
    }
    size_t Position() const { return m_pos; }

private:
    std::span<const uint8_t> m_bytes;
    size_t m_pos { 0 };
};

/// A bundle seen as an asset source while one of its assets is made.
class BundleSource final : public AssetSource
{
public:
    // Holds only a reference, so it must not outlive the bundle; LoadAssetErased keeps it on the
    // stack for one load.
    explicit BundleSource(const Bundle& bundle) : m_bundle(bundle) {}
    std::string Describe() const override { return Format("bundle '{0}'", m_bundle.GetName()); }
    bool Exists(std::string_view path) const override { return m_bundle.Contains(std::string(path)); }
    std::optional<std::vector<uint8_t>> Read(std::string_view path) const override
    {
        return m_bundle.LoadBytes(std::string(path));
    }
    std::optional<std::filesystem::path> LocalPath(std::string_view) const override { return std::nullopt; }

private:
    const Bundle& m_bundle;
};

} // namespace

void InstallBundleLoaders()
{
    // Once per process: loaders outlive engine resets, and the manifest is only ever in bundles.
    static const bool installed = [] {
        GetAssets().SetLoader<BundleManifest>("Engine.BundleManifest", [](AssetLoadContext& context) -> std::shared_ptr<BundleManifest> {
            auto bytes = context.Read(context.GetName());
            if (!bytes)
            {
                context.Fail(Format("no file '{0}'", context.GetName()));
                return nullptr;
            }
            std::string error;
            auto manifest = BundleManifest::Parse(
                std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), error);
            if (!manifest)
                context.Fail(error);
            return manifest;
        });
        return true;
    }();
    (void)installed;
}

bool BundleWriter::Add(std::string name, std::vector<uint8_t> bytes)
{
    // The length field has 16 bits, so a longer name would not match its stored length and the
    // index after it would be misread. A duplicate is refused, not replaced; FromBytes refuses
    // duplicates and unsafe names too.
    if (!IsSafeRelativePath(name) || name.size() > 0xffff || m_entries.contains(name))
        return false;
    m_entries.emplace(std::move(name), std::move(bytes));
    return true;
}

std::vector<uint8_t> BundleWriter::Build() const
{
    std::vector<uint8_t> out(MAGIC, MAGIC + 4);
    Put<uint32_t>(out, VERSION);
    Put<uint32_t>(out, uint32_t(m_entries.size()));
    // Offsets count from the end of the index, and the data loop below must keep the same order.
    // With "a" of 3 bytes written before "b" of 5, they are 0 and 3; the header takes 12 bytes and
    // each entry 19, so the data starts at 50 and "b" at 53.
    uint64_t offset = 0;
    for (const auto& [name, bytes] : m_entries)
    {
        Put<uint16_t>(out, uint16_t(name.size()));
        out.insert(out.end(), name.begin(), name.end());
        Put<uint64_t>(out, offset);
        Put<uint64_t>(out, bytes.size());
        offset += bytes.size();
    }
    for (const auto& [name, bytes] : m_entries)
        out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

std::shared_ptr<Bundle> Bundle::FromBytes(std::string name, std::vector<uint8_t> bytes, std::string& error)
{
    auto fail = [&](std::string_view why) {
        error = Format("'{0}' is not a valid bundle: {1}", name, why);
        return nullptr;
    };
    // The reader only views `bytes`, which is therefore moved into the bundle last; `name`
    // likewise, since fail() still quotes it.
    Reader reader(bytes);
    std::string magic;
    if (!reader.GetBytes(4, magic) || std::memcmp(magic.data(), MAGIC, 4) != 0)
        return fail("bad magic");
    uint32_t version = 0, count = 0;
    if (!reader.Get(version) || !reader.Get(count))
        return fail("truncated header");
    if (version != BundleWriter::VERSION)
        return fail(Format("unsupported version {0}", version));
    // Every entry needs at least 18 index bytes: a count beyond that is a lie.
    if (uint64_t(count) * 18 > bytes.size())
        return fail("entry count exceeds the file");

    auto bundle = std::shared_ptr<Bundle>(new Bundle());
    for (uint32_t i = 0; i < count; ++i)
    {
        uint16_t length = 0;
        std::string entryName;
        Entry entry;
        if (!reader.Get(length) || !reader.GetBytes(length, entryName) || !reader.Get(entry.offset) ||
            !reader.Get(entry.size))
            return fail("truncated index");
        if (!IsSafeRelativePath(entryName))
            return fail(Format("unsafe asset name '{0}'", entryName));
        if (!bundle->m_index.emplace(entryName, entry).second)
            return fail(Format("duplicate asset name '{0}'", entryName));
    }
    // The index has been read to its end, so the data starts here and bounds can be checked. Size
    // is compared with what remains after the offset because a sum could wrap: offset 8 and size
    // 2^64 - 4 would add up to 4.
    bundle->m_dataStart = reader.Position();
    const uint64_t dataSize = bytes.size() - bundle->m_dataStart;
    for (const auto& [entryName, entry] : bundle->m_index)
        if (entry.offset > dataSize || entry.size > dataSize - entry.offset)
            return fail(Format("asset '{0}' lies outside the file", entryName));
    bundle->m_name = std::move(name);
    bundle->m_bytes = std::move(bytes);
    return bundle;
}

bool Bundle::Contains(const std::string& assetName) const { return m_loaded && m_index.contains(assetName); }

std::vector<std::string> Bundle::GetAssetNames() const
{
    std::vector<std::string> names;
    if (!m_loaded)
        return names;
    for (const auto& [name, entry] : m_index)
        names.push_back(name);
    return names;
}

std::optional<std::vector<uint8_t>> Bundle::LoadBytes(const std::string& assetName) const
{
    if (!m_loaded)
        return std::nullopt;
    auto it = m_index.find(assetName);
    if (it == m_index.end())
        return std::nullopt;
    // FromBytes has proved this range. The result is a copy that survives Unload; an empty asset
    // gives an empty vector, not nullopt.
    auto begin = m_bytes.begin() + std::ptrdiff_t(m_dataStart + it->second.offset);
    return std::vector<uint8_t>(begin, begin + std::ptrdiff_t(it->second.size));
}

std::shared_ptr<Object> Bundle::LoadAssetErased(const AssetTypeId& type, const std::string& assetName,
                                                std::string& error) const
{
    if (!m_loaded)
    {
        error = Format("bundle '{0}' is unloaded; cannot load '{1}'", m_name, assetName);
        return nullptr;
    }
    // Must come before the HasLoader test, or a manifest asked for first could find no loader.
    InstallBundleLoaders();
    auto& registry = GetAssets();
    if (!registry.HasLoader(type.type))
    {
        error = Format("bundle '{0}': no asset loader for type '{1}' (asset '{2}')", m_name, type.type.name(), assetName);
        return nullptr;
    }
    BundleSource source(*this);
    std::string reason;
    auto made = registry.LoadFromSource(type.type, assetName, source, reason);
    if (!made)
    {
        error = Format("bundle '{0}': '{1}' as {2}: {3}", m_name, assetName, registry.GetTypeName(type.type), reason);
        return nullptr;
    }
    auto object = type.toObject(made);
    if (object && object->GetName().empty())
    {
        std::string_view stem = assetName;
        if (auto slash = stem.rfind('/'); slash != std::string_view::npos)
            stem.remove_prefix(slash + 1);
        // Cuts at the first dot, unlike AssetTypes::LoadErased: "ui/button.sprite.json" gives
        // "button". A name the loader set is left alone.
        if (auto dot = stem.find('.'); dot != std::string_view::npos && dot > 0)
            stem = stem.substr(0, dot);
        object->SetName(std::string(stem));
    }
    return object;
}

std::shared_ptr<AssetLoadOperation> Bundle::LoadAssetAsyncErased(const AssetTypeId& type, const std::string& assetName)
{
    // The operation keeps the bundle alive until it has run.
    auto self = shared_from_this();
    // Nothing is read until the first poll, which then does the whole load. Type and name are
    // captured by value, as the caller's may be gone by then; a bundle unloaded meanwhile gives an
    // error.
    return std::make_shared<DeferredAssetLoad>(
        [self, type, assetName](std::string& error) { return self->LoadAssetErased(type, assetName, error); });
}

void Bundle::Unload()
{
    // m_name is kept, since the error text of later loads quotes it.
    m_loaded = false;
    m_index.clear();
    m_bytes.clear();
    // clear() keeps the capacity; this asks for the memory back.
    m_bytes.shrink_to_fit();
}

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path)
{
    // Bundles and content lists are large but bounded; anything past this is not ours.
    FileIO::ReadResult result = FileIO::ReadWhole(path, uint64_t(4) << 30);
    if (!result.ok())
        return std::nullopt;
    // A member of a local isn't moved by a plain return, so without std::move the bytes would be
    // copied.
    return std::move(result.bytes);
}

bool WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string& error)
{
    FileIO::WriteError failure;
    if (FileIO::WriteAtomic(path, bytes, &failure))
        return true;
    error = failure.text;
    return false;
}

} // namespace Engine
