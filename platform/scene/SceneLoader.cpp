/*
 * Turns JSON text into scene objects and reports every problem it meets instead of stopping at the
 * first. One Loader parses the text and checks the outer shape, then a Loader walks the objects,
 * adds components through the registry and lets each field's reader set its value. References to
 * other objects are kept until the whole tree exists and are resolved last. A scene is built
 * twice, first under a temporary template to find errors and then for real, while a template is
 * built once and dropped if anything failed.
 */
#include "platform/scene/SceneLoader.h"

#include "platform/file/FileIO.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/engine/RenderLayers.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <sstream>

namespace Engine
{

// An empty object path or field is left out together with its space, so an error about the whole
// file reads "file: reason".
std::string SceneFileError::ToString() const
{
    std::string text = file;
    if (!objectPath.empty())
        text += " '" + objectPath + "'";
    if (!field.empty())
        text += " " + field;
    text += ": " + reason;
    return text;
}

// Searches the finished ToString() text, so a fragment may span the object path, the field and the
// reason.
bool SceneFileResult::Mentions(std::string_view fragment) const
{
    for (const auto& error : errors)
        if (error.ToString().find(fragment) != std::string::npos)
            return true;
    return false;
}

namespace
{

using nlohmann::json;

/// The registered name of the UI rectangle component that "rect" stands for.
constexpr const char* kRectTypeName = "Engine.UIRect";

/// Reads one file's tree under a parent, collecting every error instead of stopping at the
/// first, then resolves the references the fields deferred.
class Loader final : public FieldReadContext
{
public:
    explicit Loader(std::string file) : m_file(std::move(file)) {}

    // Files the error under m_objectPath and m_field, which ReadComponent and ResolveReferences
    // set before they call out to a reader or an assign function.
    void Fail(std::string reason) override
    {
        m_result.errors.push_back({ m_file, m_objectPath, m_field, std::move(reason) });
    }
    // The object at `path` may come later in the file, so nothing is looked up yet. The current
    // object path and field are saved with the entry because both will have changed by the time it
    // is resolved.
    void DeferReference(std::string path, std::function<bool(Object*)> assign) override
    {
        m_deferred.push_back({ std::move(path), std::move(assign), m_objectPath, m_field });
    }

    // For errors whose place the caller knows; it neither reads nor changes m_objectPath and
    // m_field.
    void Error(std::string objectPath, std::string field, std::string reason)
    {
        m_result.errors.push_back({ m_file, std::move(objectPath), std::move(field), std::move(reason) });
    }

    /// Parses the text and checks the outer shape; null when the file is unusable.
    const json* Parse(std::string_view text)
    {
        try
        {
            // The null is the unused parser callback, and the `true` after it makes bad input
            // throw, which the catch below turns into an error entry.
            m_json = json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments*/ true);
        }
        // A syntax error, or a number out of range ("1e999").
        catch (const json::exception& e)
        {
            Error("", "", Format("not valid JSON: {0}", e.what()));
            return nullptr;
        }
        if (!m_json.is_object())
        {
            Error("", "", "expected an object with \"objects\"");
            return nullptr;
        }
        // Unknown keys and a wrong version are recorded but do not stop the parse, so a non-null
        // return is not enough: callers must also check Result().IsOk().
        for (auto it = m_json.begin(); it != m_json.end(); ++it)
            if (it.key() != "objects" && it.key() != "version")
                Error("", it.key(), "unknown key");
        // A file without "version" is accepted; only a value other than 1 is an error.
        if (auto version = m_json.find("version"); version != m_json.end() && *version != 1)
            Error("", "version", "only version 1 is known");
        auto objects = m_json.find("objects");
        if (objects == m_json.end() || !objects->is_array())
        {
            Error("", "objects", "expected an array of objects");
            return nullptr;
        }
        // Points into m_json, so it holds only while this Loader lives and Parse is not called
        // again.
        return &*objects;
    }

    /// Makes the object `j` describes (and its subtree) under `parent`; null parent: a root of
    /// the scene that is loading.
    SceneObject* MakeObject(const json& j, SceneObject* parent, const std::string& parentPath)
    {
        // A bad name comes back as "?" with an error recorded, so the object is still made and the
        // rest of its description gets checked in the same run.
        std::string name = ReadName(j, parentPath);
        // With parent path "Canvas" and name "Panel" this gives "Canvas/Panel"; a top-level object
        // has just its own name.
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        SceneObject* object = SceneObject::Create(name, parent);
        ReadObject(j, *object, path);
        return object;
    }

    /// Reads `j` onto an object that already exists with its name.
    void ReadObject(const json& j, SceneObject& object, const std::string& path)
    {
        // Silent because both callers run ReadName first, which has already reported a description
        // that is not an object.
        if (!j.is_object())
            return;
        for (auto it = j.begin(); it != j.end(); ++it)
        {
            const std::string& key = it.key();
            if (key != "name" && key != "active" && key != "layer" && key != "rect" && key != "components" &&
                key != "children")
                Error(path, key, "unknown key");
        }
        if (auto layer = j.find("layer"); layer != j.end())
        {
            std::string reason;
            // A negative number means the layer did not parse, and `reason` then says why.
            int number = RenderLayers::Parse(*layer, reason);
            if (number < 0)
                Error(path, "layer", reason);
            else
                object.SetLayer(number);
        }
        // Read before "components", so the rectangle is added ahead of the components listed
        // there. A bad key "foo" in it is reported as "Engine.UIRect.foo", just as if the
        // component had been written out in full.
        if (auto rect = j.find("rect"); rect != j.end())
        {
            // The UI rectangle is an ordinary component; "rect" only spares writing its type.
            if (!rect->is_object())
                Error(path, "rect", "expected an object of UI rectangle fields");
            else
                ReadComponent(json { { "type", kRectTypeName }, { "fields", *rect } }, object, path);
        }
        // Applied before the listed components and the children are added, so those are made under
        // an object whose own active flag is already set.
        if (auto active = j.find("active"); active != j.end())
        {
            if (!active->is_boolean())
                Error(path, "active", "expected true or false");
            else
                object.SetActive(active->get<bool>());
        }
        if (auto components = j.find("components"); components != j.end())
        {
            if (!components->is_array())
                Error(path, "components", "expected an array");
            else
                for (const auto& component : *components)
                    ReadComponent(component, object, path);
        }
        // Children come last, when this object already has its components; the recursion passes
        // `path` on so that their errors show the full path.
        if (auto children = j.find("children"); children != j.end())
        {
            if (!children->is_array())
                Error(path, "children", "expected an array");
            else
                for (const auto& child : *children)
                    MakeObject(child, &object, path);
        }
    }

    // Returns the object's name, or "?" after recording an error. Each "?" comes with an error, so
    // it cannot be the result of a file that passes its check.
    std::string ReadName(const json& j, const std::string& parentPath)
    {
        // An empty object path would make the error read as one about the whole file, so top-level
        // objects get a readable place instead.
        std::string where = parentPath.empty() ? std::string("(top level)") : parentPath;
        if (!j.is_object())
        {
            Error(where, "", "expected an object description");
            return "?";
        }
        auto name = j.find("name");
        if (name == j.end() || !name->is_string() || name->get<std::string>().empty())
        {
            Error(where, "name", "every object needs a non-empty \"name\"");
            return "?";
        }
        std::string text = name->get<std::string>();
        // Resolve splits reference paths at '/', so an object with a slash in its name could never
        // be reached by one.
        if (text.find('/') != std::string::npos)
        {
            Error(where, "name", "'" + text + "' holds '/', which separates path names");
            return "?";
        }
        return text;
    }

    // Adds one component and sets its fields. Problems with the type end the work on this
    // component, since there is nothing to set fields on; a bad "enabled", an unknown key or a bad
    // field is recorded and the rest is still read.
    void ReadComponent(const json& j, SceneObject& object, const std::string& path)
    {
        if (!j.is_object())
            return Error(path, "components", "expected a component description (object)");
        auto typeIt = j.find("type");
        if (typeIt == j.end() || !typeIt->is_string())
            return Error(path, "components", "a component needs a \"type\" (registered type name)");
        std::string typeName = typeIt->get<std::string>();
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields")
                Error(path, typeName, "unknown key '" + it.key() + "'");
        // The lookup, CanCreate and AddComponent can each fail on their own, and each gets its own
        // reason so the file's author can tell a misspelt type from one that cannot be made from a
        // file.
        const ComponentType* type = ComponentRegistry::Find(typeName);
        if (!type)
            return Error(path, typeName, "unknown component type");
        if (!type->CanCreate())
            return Error(path, typeName, "the type cannot be made by name (no default constructor)");
        Component* component = object.AddComponent(*type);
        if (!component)
            return Error(path, typeName, "the component could not be made");
        // Set before any field is read, so the readers below work on a component that already has
        // its final enabled state.
        if (auto enabled = j.find("enabled"); enabled != j.end())
        {
            if (!enabled->is_boolean())
                Error(path, typeName + ".enabled", "expected true or false");
            else
                component->SetEnabled(enabled->get<bool>());
        }
        auto fields = j.find("fields");
        if (fields == j.end())
            return;
        if (!fields->is_object())
            return Error(path, typeName + ".fields", "expected an object of field values");
        // nlohmann::json keeps object keys sorted, so fields are read in key order and not in the
        // order the file lists them. A reader must not count on another field having been written
        // above it.
        for (auto it = fields->begin(); it != fields->end(); ++it)
        {
            // Readers report through Fail and DeferReference, which take no place of their own, so
            // it has to be set before each read.
            m_objectPath = path;
            m_field = typeName + "." + it.key();
            const FieldInfo* field = type->FindField(it.key());
            if (!field)
                Fail("unknown field");
            else if (!field->read)
                Fail("this field cannot be set from a file");
            else
            {
                try
                {
                    // The reader gets this Loader as its context: it may record an error or defer
                    // a reference instead of setting the value at once.
                    field->read(*component, it.value(), *this);
                }
                catch (const std::exception& e)
                {
                    // A reader that trusted a json type too far; the file is at fault, not us.
                    Fail(Format("unreadable value: {0}", e.what()));
                }
            }
        }
        // Cleared so that a later Fail cannot be blamed on the last field read here.
        m_objectPath.clear();
        m_field.clear();
    }

    // Resolve begins its search with these objects, so every top-level object has to be added
    // before ResolveReferences runs.
    void AddTop(SceneObject* object) { m_tops.push_back(object); }

    /// Resolves every deferred reference against this file's objects.
    void ResolveReferences()
    {
        // Index by index: resolving may defer more (a reader of a reader), never fewer.
        for (size_t i = 0; i < m_deferred.size(); ++i)
        {
            // A copy, not a reference: `assign` may defer another entry, and the growing vector
            // could move its elements while this one is in use.
            Deferred entry = m_deferred[i];
            // Puts back the place where the reference was read, so an error names the field that
            // holds it and not the object it points to.
            m_objectPath = entry.objectPath;
            m_field = entry.field;
            std::string reason;
            // Two ways to fail: no single object matches the path, or `assign` returns false
            // because the object found is not what the field accepts.
            Object* target = Resolve(entry.path, reason);
            if (!target)
                Fail(reason);
            else if (!entry.assign(target))
                Fail("'" + entry.path + "' is not of the kind this field refers to");
        }
        m_objectPath.clear();
        m_field.clear();
    }

    const SceneFileResult& Result() const { return m_result; }
    // Moves the errors out, so call it once, when this Loader's work is done.
    SceneFileResult TakeResult() { return std::move(m_result); }

private:
    struct Deferred
    {
        std::string path;
        std::function<bool(Object*)> assign;
        std::string objectPath;
        std::string field;
    };

    /// The object at `path`, whose first name is a top-level object of this file. Paths that
    /// could mean two objects are refused rather than guessed.
    Object* Resolve(const std::string& path, std::string& reason)
    {
        std::vector<std::string_view> names;
        std::string_view rest = path;
        // Cuts the path at each '/' and skips empty names, so "Canvas//Panel/" gives "Canvas" and
        // "Panel". The pieces are views into `path`, not copies.
        while (!rest.empty())
        {
            size_t slash = rest.find('/');
            std::string_view name = rest.substr(0, slash);
            if (!name.empty())
                names.push_back(name);
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        }
        // Reached for "" and also for a path of slashes only, such as "/".
        if (names.empty())
        {
            reason = "an empty reference path";
            return nullptr;
        }
        // The first name is matched against the top-level objects, and each later name against the
        // children of the object matched before it.
        std::vector<SceneObject*> candidates = m_tops;
        SceneObject* at = nullptr;
        for (size_t depth = 0; depth < names.size(); ++depth)
        {
            SceneObject* match = nullptr;
            int count = 0;
            for (SceneObject* candidate : candidates)
                if (candidate->GetName() == names[depth])
                {
                    // Keeps the first match but goes on counting, since a second one makes the
                    // path ambiguous.
                    match = match ? match : candidate;
                    ++count;
                }
            if (count == 0)
            {
                reason = "no object at '" + path + "'";
                return nullptr;
            }
            // Checked at each level without looking ahead: with two top-level objects named
            // "Canvas", "Canvas/Panel" is refused even if only one of them has a "Panel".
            if (count > 1)
            {
                reason = "'" + path + "' is ambiguous: two objects are named '" + std::string(names[depth]) + "'";
                return nullptr;
            }
            at = match;
            candidates = at->GetChildren();
        }
        return at;
    }

    std::string m_file;
    // Owns the tree that the pointer returned by Parse leads into.
    json m_json;
    SceneFileResult m_result;
    // This and m_field are the place that Fail and DeferReference use; both are empty outside
    // field reading and reference resolving.
    std::string m_objectPath;
    std::string m_field;
    std::vector<Deferred> m_deferred;
    std::vector<SceneObject*> m_tops;
};

// Writes one log line per error, and skips the formatting altogether when logging is off.
void LogErrors(std::string_view call, const SceneFileResult& result)
{
    if (result.IsOk() || !Log::IsEnabled())
        return;
    for (const auto& error : result.errors)
        Log::Write(LogLevel::Error, Format("{0} is failed. {1}", call, error.ToString()));
}

/// Builds the file's top-level objects under a throwaway template: the whole check with the
/// same readers a real load uses, with nothing reaching the world.
SceneFileResult CheckScene(const json& objects, std::string file)
{
    Loader loader(std::move(file));
    Template staging("(checking)");
    // The objects hang under the staging root, but the empty parent path keeps that root out of
    // error texts, so paths read as they do in the file.
    for (const auto& j : objects)
        loader.AddTop(loader.MakeObject(j, &staging.Root(), ""));
    // Has to run while `staging` is alive, because the loader holds plain pointers to the objects
    // under it.
    loader.ResolveReferences();
    return loader.TakeResult();
}

// Cuts at the first dot, so "Home.scene.json" becomes "Home". A name that starts with a dot, or
// has none, is kept whole.
std::string StemOf(const std::filesystem::path& path)
{
    std::string name = path.filename().string();
    size_t dot = name.find('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Returns false with `reason` set and `text` untouched when the read fails; a missing file is told
// apart from one that exists but cannot be read.
bool ReadWholeFile(const std::filesystem::path& path, std::string& text, std::string& reason)
{
    FileIO::ReadResult read = FileIO::ReadWhole(path);
    if (!read.ok())
    {
        reason = read.status == FileIO::ReadStatus::Missing ? std::string("cannot be opened") : "cannot be read: " + read.error;
        return false;
    }
    text.assign(read.bytes.begin(), read.bytes.end());
    return true;
}

} // namespace

// `shape` has to outlive the check, as `objects` points into its JSON. Errors in the outer shape
// end the work here, so the objects are only examined once the file's top level is right.
SceneFileResult CheckSceneText(std::string_view text, std::string_view file)
{
    Loader shape { std::string(file) };
    const json* objects = shape.Parse(text);
    if (!objects || !shape.Result().IsOk())
        return shape.TakeResult();
    return CheckScene(*objects, std::string(file));
}

SceneFileResult LoadSceneText(std::string sceneName, std::string_view text, std::string_view file)
{
    Loader shape { std::string(file) };
    const json* objects = shape.Parse(text);
    // Exactly one of the two supplies the result: the object check if the outer shape was fine,
    // otherwise the shape errors themselves.
    SceneFileResult result = objects && shape.Result().IsOk() ? CheckScene(*objects, std::string(file))
                                                              : shape.TakeResult();
    if (!result.IsOk())
    {
        LogErrors("LoadSceneText()", result);
        return result;
    }
    // The check passed with the same readers, so the real build cannot meet a new error; any
    // that shows anyway (an asset unloaded between the passes) is reported all the same.
    Loader builder { std::string(file) };
    // The lambda captures `builder` and `objects` by reference, and the result is taken right
    // after the call, so LoadScene must run it before returning.
    LoadScene(std::move(sceneName), [&] {
        for (const auto& j : *objects)
            builder.AddTop(builder.MakeObject(j, nullptr, ""));
        builder.ResolveReferences();
    });
    // An error found in this second pass is logged and returned, but it does not undo the scene
    // that was just built.
    result = builder.TakeResult();
    LogErrors("LoadSceneText()", result);
    return result;
}

// Logs only a failed read; errors in the content are logged by LoadSceneText, so nothing is logged
// twice.
SceneFileResult LoadSceneFile(const std::filesystem::path& path)
{
    std::string text, reason;
    if (!ReadWholeFile(path, text, reason))
    {
        SceneFileResult result;
        result.errors.push_back({ path.string(), "", "", reason });
        LogErrors("LoadSceneFile()", result);
        return result;
    }
    return LoadSceneText(StemOf(path), text, path.string());
}

// Needs no separate checking pass: the tree is built in its own Template, which is dropped on any
// error. `result` may be null; the errors are logged either way.
std::shared_ptr<Template> LoadTemplateText(std::string_view text, std::string_view file, SceneFileResult* result)
{
    Loader loader { std::string(file) };
    std::shared_ptr<Template> made;
    const json* objects = loader.Parse(text);
    if (objects && loader.Result().IsOk())
    {
        if (objects->size() != 1)
            loader.Error("", "objects", Format("a template holds exactly one root object, not {0}", objects->size()));
        else
        {
            // The Template makes its own root object, so the name is read first and the rest of
            // the description is then read onto that root instead of going through MakeObject.
            const json& root = (*objects)[0];
            std::string name = loader.ReadName(root, "");
            made = std::make_shared<Template>(name);
            // Makes the root the one top-level object, so reference paths in a template start with
            // the root's name.
            loader.AddTop(&made->Root());
            loader.ReadObject(root, made->Root(), name);
            loader.ResolveReferences();
        }
    }
    SceneFileResult outcome = loader.TakeResult();
    LogErrors("LoadTemplateText()", outcome);
    if (!outcome.IsOk())
        made.reset();
    // Moved only after the IsOk() test above, which needs the errors still in place.
    if (result)
        *result = std::move(outcome);
    return made;
}

std::shared_ptr<Template> LoadTemplateFile(const std::filesystem::path& path, SceneFileResult* result)
{
    std::string text, reason;
    if (!ReadWholeFile(path, text, reason))
    {
        SceneFileResult outcome;
        outcome.errors.push_back({ path.string(), "", "", reason });
        LogErrors("LoadTemplateFile()", outcome);
        if (result)
            *result = std::move(outcome);
        return nullptr;
    }
    return LoadTemplateText(text, path.string(), result);
}

} // namespace Engine
