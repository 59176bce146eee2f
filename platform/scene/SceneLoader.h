#pragma once
// Scene and template files: JSON trees of scene objects with their components and the
// components' scene-set fields, read through the component registry.
//
//     { "objects": [
//         { "name": "Canvas", "active": true,
//           "components": [ { "type": "Test.Part", "enabled": true,
//                             "fields": { "m_iCount": 3, "m_target": "Canvas/Panel" } } ],
//           "children": [ { "name": "Panel" } ] } ] }
//
// "layer": 8 or "layer": "Effects" puts the object on a render layer (0, "Default", unless set).
// "rect": { ... } is short for the UI rectangle component ("Engine.UIRect") with those fields.
// Reference paths start at a top-level object of the same file ("Canvas/Panel"). A scene
// file may hold several top-level objects; a template file holds exactly one, its root.
// A file with any error loads nothing: every error is reported with the file, the object
// path and the field, and the world is left as it was.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class Template;

struct SceneFileError
{
    std::string file;
    /// The object the error is on ("Canvas/Panel"); empty for errors about the whole file.
    std::string objectPath;
    /// The component type and field ("Test.Part.m_iCount"), or the object key; may be empty.
    std::string field;
    std::string reason;

    /// "file: 'Canvas/Panel' Test.Part.m_iCount: expected an integer".
    std::string ToString() const;
};

struct SceneFileResult
{
    std::vector<SceneFileError> errors;

    bool IsOk() const { return errors.empty(); }
    /// Whether some error's text contains `fragment` (for tests and tools).
    bool Mentions(std::string_view fragment) const;
};

/// Checks `text` (named `file` in diagnostics) and, when it has no error, unloads the current
/// scene and loads this one as `sceneName` (every component created before any starts).
/// On error nothing changes and every error is logged.
SceneFileResult LoadSceneText(std::string sceneName, std::string_view text, std::string_view file);
/// Reads the file at `path` and loads it as a scene named after the file (without extensions).
SceneFileResult LoadSceneFile(const std::filesystem::path& path);

/// Reads a template file; null (with the errors in `result` and the log) when it has any error.
std::shared_ptr<Template> LoadTemplateText(std::string_view text, std::string_view file,
                                           SceneFileResult* result = nullptr);
std::shared_ptr<Template> LoadTemplateFile(const std::filesystem::path& path, SceneFileResult* result = nullptr);

/// Checks a scene file without touching the world (tools and tests).
SceneFileResult CheckSceneText(std::string_view text, std::string_view file);

} // namespace Engine
