#pragma once
// Input scripts: one JSON object per line, run in order as a player would act.
//
//   {"step": "tap", "at": [x, y]}                  or "on": "Canvas/Home/Button"
//   {"step": "drag", "from": [x, y], "to": "Canvas/Bin", "seconds": 0.5}   (points or object paths)
//   {"step": "back"}                               the back key, pressed and released
//   {"step": "type", "text": "한글", "confirm": true, "ime": true}   ime: composed syllable by syllable
//   {"step": "wait", "seconds": 1.5}               or "frames": 3
//   {"step": "screenshot", "file": "shot.png"}
//   {"step": "expect", "object": "Canvas/Panel", "active": false}
//   {"step": "expect", "text": "Canvas/Field/Text", "equals": "hello"}
//                                                  either expect with "within": 10 waits up to that
//                                                  many real seconds for it (an outside server's
//                                                  answer does not follow the game's clock)
//   {"step": "dump", "file": "tree.json"}         the live scene tree (see SceneTree.h)
//   {"step": "monkey", "seconds": 60, "seed": 7, "log": "actions.txt"}   a random player (Monkey.h)
//   {"step": "resize", "size": [1280, 720]}      the window (or the headless picture) takes this
//                                                  size, as a player dragging its corner would
//   {"step": "clock", "advance": 180}              moves the UTC clock forward (or back, negative) by
//                                                  that many seconds, as a player changing the
//                                                  device's clock; game and real time go on as before
//   {"step": "seed", "value": 7}                   seeds the engine's random source, so what is drawn
//                                                  from here on is the same in every run; seeds at the
//                                                  head of a script apply before the scene loads
//   {"step": "invoke", "object": "GameState", "operation": "ScriptBuyFromShop", "arg": 10, "mark": "buy 1"}
//                                                  runs a named operation of the object's components;
//                                                  with "mark", prints "mark buy 1" on stdout once
//                                                  what it changed is on disk
//
// Points are screen pixels with the origin at the bottom-left, y up (the engine's world space).
// Blank lines and lines starting with '#' are skipped.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <cstdint>
#include <vector>

namespace Engine
{

/// A place on the screen: a point, or the centre of an object's UI rectangle.
struct ScriptTarget
{
    float x { 0 };
    float y { 0 };
    /// When set, the target is this object's centre, found when the step runs.
    std::string objectPath;

    std::string ToString() const;
};

struct ScriptStep
{
    enum class Kind
    {
        Tap,
        Drag,
        Back,
        Key,
        Type,
        Wait,
        Screenshot,
        ExpectActive,
        ExpectText,
        Dump,
        Monkey,
        Invoke,
        Seed,
        Resize,
        Clock,
    };

    Kind kind { Kind::Wait };
    /// The script line, for messages ("script.jsonl:4").
    int line { 0 };
    ScriptTarget from;
    ScriptTarget to;
    double seconds { 0 };
    int frames { 0 };
    std::string text;
    bool confirm { false };
    bool ime { false };
    std::filesystem::path file;
    std::string objectPath;
    bool active { true };
    /// Expect: how long to wait for it, in real seconds (0: it must hold now).
    double within { 0 };
    /// The random player's seed and its growth bound for resident memory after warm-up (MB;
    /// 0: the default).
    uint64_t seed { 1 };
    double memoryMB { 0 };
    /// Invoke: the operation, its argument (none, an integer or a text) and the mark to print.
    std::string operation;
    std::variant<std::monostate, int, std::string> argument;
    std::string mark;
    /// Resize: the new size in pixels.
    int width { 0 };
    int height { 0 };
};

struct Script
{
    std::string name;
    std::vector<ScriptStep> steps;
};

/// Reads a script's text; false with a one-line `error` ("name:3: unknown step 'jump'").
bool ParseScript(std::string_view text, std::string name, Script& script, std::string& error);
/// The largest script file read.
constexpr uint64_t kMaxScriptBytes = uint64_t(16) << 20;
bool LoadScript(const std::filesystem::path& path, Script& script, std::string& error);

} // namespace Engine
