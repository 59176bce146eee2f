/*
 * Builds a part catalogue from JSON, or yields null with one message saying what was wrong.
 * LoadFile reads and parses a file, LoadJson starts from JSON already parsed; both then make a
 * Reader, run Parse and end in Finish. Parse reads the parts, then the models, which look their
 * part up by asset name, and the skins last. The Reader is the state shared along the way: its
 * getters check and copy single fields and note a failure, and Finish turns that note into the log
 * line and the caller's error text.
 */
#include "game/state/CharacterPartsLoader.h"

#include "lib/core/DebugEmpty.h"
#include "platform/engine/Log.h"
#include "platform/file/FileIO.h"
#include "platform/engine/Format.h"
#include "platform/engine/Template.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <unordered_map>

namespace Plume
{

namespace
{

// Collects the first problem with where it was found; every reader stops at the first one.
class Reader
{
public:
    // The source is copied, since LoadFile passes a temporary string that is gone once the reader
    // is built.
    explicit Reader(std::string_view source) : m_source(source) {}

    bool Failed() const { return m_failed; }
    const std::string& Message() const { return m_message; }

    // An empty `field` marks a problem with the entry as a whole. With source "a.json", a wrong
    // layer gives "'a.json' parts[2], field 'layer': expected an integer"; an entry of the wrong
    // type gives "'a.json' parts[2]: expected an object".
    void Fail(std::string_view entry, std::string_view field, std::string_view reason)
    {
        // The first message stands, so a follow-up problem cannot cover the original cause.
        if (m_failed)
            return;
        m_failed = true;
        m_message = field.empty() ? Engine::Format("'{0}' {1}: {2}", m_source, entry, reason)
                                  : Engine::Format("'{0}' {1}, field '{2}': {3}", m_source, entry, field, reason);
    }

    // Each getter leaves `out` unchanged when the field is absent and not required.
    bool String(const nlohmann::json& obj, std::string_view entry, const char* field, std::string& out,
                bool required = false)
    {
        // False means a failure has been noted, here and in the getters below, so callers can
        // chain them with || and return at once. A null counts as absent for strings; Int, Bool
        // and Color refuse it as a wrong type.
        auto it = obj.find(field);
        if (it == obj.end() || it->is_null())
        {
            if (required)
                Fail(entry, field, "is missing");
            return !required;
        }
        if (!it->is_string())
        {
            Fail(entry, field, "expected a string");
            return false;
        }
        out = it->get<std::string>();
        return true;
    }
    bool Int(const nlohmann::json& obj, std::string_view entry, const char* field, int& out, bool required = false)
    {
        auto it = obj.find(field);
        if (it == obj.end())
        {
            if (required)
                Fail(entry, field, "is missing");
            return !required;
        }
        if (!it->is_number_integer())
        {
            Fail(entry, field, "expected an integer");
            return false;
        }
        // Taken as 64 bits so that 3000000000 still has its own value when the range is tested;
        // taken as int it would already have been changed.
        auto value = it->get<int64_t>();
        if (value < INT32_MIN || value > INT32_MAX)
        {
            Fail(entry, field, "is out of the 32-bit range");
            return false;
        }
        out = static_cast<int>(value);
        return true;
    }
    bool Bool(const nlohmann::json& obj, std::string_view entry, const char* field, bool& out)
    {
        auto it = obj.find(field);
        if (it == obj.end())
            return true;
        if (!it->is_boolean())
        {
            Fail(entry, field, "expected true or false");
            return false;
        }
        out = it->get<bool>();
        return true;
    }
    bool Color(const nlohmann::json& obj, std::string_view entry, const char* field, Engine::Color& out)
    {
        auto it = obj.find(field);
        if (it == obj.end())
        {
            Fail(entry, field, "is missing");
            return false;
        }
        if (!it->is_array() || (it->size() != 3 && it->size() != 4))
        {
            Fail(entry, field, "expected [r, g, b] or [r, g, b, a]");
            return false;
        }
        // Starting at 1 makes alpha opaque when it is left out: [0.5, 0, 0] gives (0.5, 0, 0, 1).
        // The values are kept as given, with no scaling, and `out` is written after the last
        // channel has passed, so a bad one leaves it alone.
        float channels[4] { 1, 1, 1, 1 };
        for (size_t i = 0; i < it->size(); ++i)
        {
            if (!(*it)[i].is_number())
            {
                Fail(entry, field, "expected colour channels as numbers");
                return false;
            }
            channels[i] = (*it)[i].get<float>();
        }
        out = { channels[0], channels[1], channels[2], channels[3] };
        return true;
    }
    // Rejects fields the format does not have: a misspelt field would otherwise load silently.
    bool KnownFields(const nlohmann::json& obj, std::string_view entry, std::initializer_list<const char*> fields)
    {
        // `obj` must be an object, as key() throws for the items of an array; Parse tests for that
        // before calling.
        for (auto it = obj.begin(); it != obj.end(); ++it)
        {
            bool known = false;
            for (const char* field : fields)
                known = known || it.key() == field;
            if (!known)
            {
                Fail(entry, it.key(), "is not a catalogue field");
                return false;
            }
        }
        return true;
    }

private:
    std::string m_source;
    std::string m_message;
    bool m_failed { false };
};

// Hands back a pointer into `root`, so `root` must outlive its use. An empty array is accepted.
const nlohmann::json* Array(Reader& reader, const nlohmann::json& root, const char* name)
{
    auto it = root.find(name);
    if (it == root.end())
    {
        reader.Fail("catalogue", name, "is missing");
        return nullptr;
    }
    if (!it->is_array())
    {
        reader.Fail("catalogue", name, "expected an array");
        return nullptr;
    }
    return &*it;
}

// Every null returned here follows a Fail() on the reader, which is what Finish relies on. The
// order of the tests matters: an entry's type before its fields, and its field names before their
// values.
CharacterPartsPtr Parse(Reader& reader, const nlohmann::json& root, const TemplateResolver& resolver)
{
    if (!root.is_object())
    {
        reader.Fail("catalogue", "", "expected an object with 'parts', 'models' and 'skins'");
        return nullptr;
    }
    if (!reader.KnownFields(root, "catalogue", { "version", "parts", "models", "skins" }))
        return nullptr;
    // A catalogue without a version counts as version 1. The number is passed on to the catalogue
    // and not judged here.
    int version = 1;
    if (!reader.Int(root, "catalogue", "version", version))
        return nullptr;
    const nlohmann::json* parts = Array(reader, root, "parts");
    const nlohmann::json* models = parts ? Array(reader, root, "models") : nullptr;
    const nlohmann::json* skins = models ? Array(reader, root, "skins") : nullptr;
    // A lookup above is skipped once an earlier one has failed, so a null `skins` stands for a
    // failure of any of the three.
    if (!skins)
        return nullptr;

    auto catalogue = std::make_shared<CharacterParts>();
    catalogue->m_iVersion = version;
    // Serves both to spot a repeated asset and to resolve the `part` names of the models, so it
    // must be complete before the first model is read, wherever the lists stand in the file.
    std::unordered_map<std::string, PartDataPtr> partsByName;
    for (size_t i = 0; i < parts->size(); ++i)
    {
        const nlohmann::json& item = (*parts)[i];
        std::string entry = Engine::Format("parts[{0}]", i);
        if (!item.is_object())
        {
            reader.Fail(entry, "", "expected an object");
            return nullptr;
        }
        std::string asset;
        if (!reader.KnownFields(item, entry,
                                { "asset", "partName", "layer", "uiOrder", "reversible", "icon", "defaultModel", "frame" }) ||
            !reader.String(item, entry, "asset", asset, true))
            return nullptr;
        if (asset.empty())
        {
            reader.Fail(entry, "asset", "is empty");
            return nullptr;
        }
        if (partsByName.contains(asset))
        {
            reader.Fail(entry, "asset", Engine::Format("'{0}' is defined twice", asset));
            return nullptr;
        }
        // The fields below are optional; those left out keep the values PartData starts with.
        auto part = std::make_shared<PartData>(asset);
        if (!reader.String(item, entry, "partName", part->m_partName) ||
            !reader.Int(item, entry, "layer", part->m_layer) || !reader.Int(item, entry, "uiOrder", part->m_uiOrder) ||
            !reader.Bool(item, entry, "reversible", part->m_reversible) ||
            !reader.String(item, entry, "icon", part->m_spriteIcon) ||
            !reader.String(item, entry, "defaultModel", part->m_defaultModelGUID))
            return nullptr;
        // The base body is what every character stands on: it is never left empty.
        if (asset == "_def_body" && part->m_defaultModelGUID.empty())
        {
            reader.Fail(entry, "defaultModel", "the base body needs a default model");
            return nullptr;
        }
        std::string frame;
        if (!reader.String(item, entry, "frame", frame))
            return nullptr;
        // Asks whether the field is there, not whether it is empty: a part without one keeps its
        // starting frame, while a written "" goes to ParseDressingFrame like other text.
        if (item.contains("frame"))
        {
            auto parsed = ParseDressingFrame(frame);
            if (!parsed)
            {
                reader.Fail(entry, "frame", "expected one of whole, head, upper, lower, feet");
                return nullptr;
            }
            part->m_dressingFrame = *parsed;
        }
        // The map and the catalogue share one PartData object, so a model linked through the map
        // points at the very part the catalogue lists.
        partsByName[asset] = part;
        catalogue->m_listPartData.push_back(part);
    }

    std::unordered_map<int, std::string> idEntries;
    for (size_t i = 0; i < models->size(); ++i)
    {
        const nlohmann::json& item = (*models)[i];
        std::string entry = Engine::Format("models[{0}]", i);
        if (!item.is_object())
        {
            reader.Fail(entry, "", "expected an object");
            return nullptr;
        }
        auto model = std::make_shared<PartModelData>();
        // An absent or null getType ends up as SHOP; an absent part leaves the name empty and the
        // model unlinked.
        std::string part, getType = "SHOP";
        if (!reader.KnownFields(item, entry,
                                { "uniqueID", "guid", "name", "part", "getType", "price", "preview", "template" }) ||
            !reader.Int(item, entry, "uniqueID", model->m_uniqueID, true) ||
            !reader.String(item, entry, "guid", model->m_guid, true) ||
            !reader.String(item, entry, "name", model->m_modelName) || !reader.String(item, entry, "part", part) ||
            !reader.String(item, entry, "getType", getType) || !reader.Int(item, entry, "price", model->m_iPrice) ||
            !reader.String(item, entry, "preview", model->m_spritePreview) ||
            !reader.String(item, entry, "template", model->m_templateName))
            return nullptr;
        if (model->m_guid.empty())
        {
            reader.Fail(entry, "guid", "is empty");
            return nullptr;
        }
        // Stored records name models by identifier: one identifier, one model. A price below 0
        // would pay the player for buying.
        if (auto [seen, added] = idEntries.emplace(model->m_uniqueID, entry); !added)
        {
            // emplace() keeps the older pair when the key exists and returns it, so `seen` names
            // the first user: if models[0] and models[3] both have 7, models[3] is reported with
            // "7 is also the identifier of models[0]".
            reader.Fail(entry, "uniqueID", Engine::Format("{0} is also the identifier of {1}", model->m_uniqueID, seen->second));
            return nullptr;
        }
        if (model->m_iPrice < 0)
        {
            reader.Fail(entry, "price", Engine::Format("{0} is below 0", model->m_iPrice));
            return nullptr;
        }
        if (getType == "BEGINNING")
            model->m_getType = PartModelData::GET_TYPE::BEGINNING;
        else if (getType == "SHOP")
            model->m_getType = PartModelData::GET_TYPE::SHOP;
        else
        {
            reader.Fail(entry, "getType", Engine::Format("'{0}' is neither BEGINNING nor SHOP", getType));
            return nullptr;
        }
        // A model may go without a part, but a name that is given has to match an asset read
        // above.
        if (!part.empty())
        {
            auto found = partsByName.find(part);
            if (found == partsByName.end())
            {
                reader.Fail(entry, "part", Engine::Format("no part '{0}'", part));
                return nullptr;
            }
            model->m_partData = found->second;
        }
        // An empty std::function throws when called, so the resolver itself is tested too.
        if (!model->m_templateName.empty() && resolver)
        {
            model->m_template = resolver(model->m_templateName);
            if (!model->m_template)
            {
                reader.Fail(entry, "template", Engine::Format("no object template '{0}'", model->m_templateName));
                return nullptr;
            }
        }
        catalogue->m_listPartModels.push_back(model);
    }

    for (size_t i = 0; i < skins->size(); ++i)
    {
        const nlohmann::json& item = (*skins)[i];
        std::string entry = Engine::Format("skins[{0}]", i);
        if (!item.is_object())
        {
            reader.Fail(entry, "", "expected an object");
            return nullptr;
        }
        SkinData skin;
        if (!reader.KnownFields(item, entry, { "name", "color" }) || !reader.String(item, entry, "name", skin.m_name) ||
            !reader.Color(item, entry, "color", skin.m_color))
            return nullptr;
        catalogue->m_arrSkinData.push_back(skin);
    }
    return catalogue;
}

// Goes by the reader, not by the pointer. On success `error` is not touched, so a text the caller
// left in it stays.
CharacterPartsPtr Finish(Reader& reader, CharacterPartsPtr catalogue, std::string* error)
{
    if (reader.Failed())
    {
        // Content with errors is reported in every build, never taken silently.
        Engine::Log::Report(Engine::LogLevel::Error, "CharacterPartsLoader.Load() is failed. " + reader.Message());
        if (error)
            *error = reader.Message();
        return nullptr;
    }
    return catalogue;
}

} // namespace

CharacterPartsPtr CharacterPartsLoader::LoadJson(const nlohmann::json& json, std::string_view source,
                                                 const TemplateResolver& resolver, std::string* error)
{
    Reader reader(source);
    auto catalogue = Parse(reader, json, resolver);
    return Finish(reader, std::move(catalogue), error);
}

CharacterPartsPtr CharacterPartsLoader::LoadFile(const std::filesystem::path& file, const TemplateResolver& resolver,
                                                 std::string* error)
{
    // Made before the file is read, so that read and parse failures take the same message and log
    // path as content errors.
    Reader reader(file.string());
    Engine::FileIO::ReadResult read = Engine::FileIO::ReadWhole(file);
    if (!read.ok())
    {
        reader.Fail("file", "", read.status == Engine::FileIO::ReadStatus::Missing ? std::string("cannot be opened")
                                                                                  : "cannot be read: " + read.error);
        return Finish(reader, nullptr, error);
    }
    // The last argument turns exceptions off: malformed text gives a discarded value, which has to
    // be caught before Parse sees it.
    nlohmann::json json = nlohmann::json::parse(read.bytes.begin(), read.bytes.end(), nullptr, false);
    if (json.is_discarded())
    {
        reader.Fail("file", "", "is not valid JSON");
        return Finish(reader, nullptr, error);
    }
    // `json` has to live through this call, since Parse works with pointers into it; the catalogue
    // holds copies.
    auto catalogue = Parse(reader, json, resolver);
    return Finish(reader, std::move(catalogue), error);
}

} // namespace Plume
