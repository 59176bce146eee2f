/*
 * Reads a script of one JSON object per line into a list of typed steps, without running any of
 * them. LoadScript fetches the file and ParseScript splits it into lines, skipping blank ones and
 * those starting with '#'. For each remaining line it makes a StepReader, which checks and
 * converts single keys, and ReadStep picks the keys that belong to the step's kind. The first
 * problem stops the parse and is reported with the script's name and line number. Callers should
 * use the steps only after a true result, since those before a bad line stay in the script.
 */
#include "platform/automation/Script.h"

#include "platform/file/FileIO.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace Engine
{

// The path takes precedence over the coordinates, so an empty path is what marks a point target.
std::string ScriptTarget::ToString() const
{
    if (!objectPath.empty())
        return "'" + objectPath + "'";
    std::ostringstream out;
    out << "(" << x << ", " << y << ")";
    return out.str();
}

namespace
{

using nlohmann::json;

/// A name from the script as a diagnostic quotes it: control characters escaped, so a reason
/// stays on one line.
std::string Printable(std::string_view text)
{
    static const char* const kHex = "0123456789abcdef";
    std::string out;
    for (char c : text)
    {
        // Plain char may be signed, so bytes above 0x7f could turn negative, pass as control
        // characters and index outside kHex. As unsigned they are copied unchanged, which keeps
        // UTF-8 names readable.
        auto u = static_cast<unsigned char>(c);
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (u < 0x20 || u == 0x7f)
            out += std::string("\\x") + kHex[u >> 4] + kHex[u & 15];
        else
            out += c;
    }
    return out;
}

// Typed access to the keys of one step. Each reader returns true on success and otherwise records
// a reason through Fail, so ReadStep can chain them with && and stop at the first problem. A
// missing optional key leaves the output untouched, which is how defaults set beforehand survive.
class StepReader
{
public:
    StepReader(const json& j, std::string where) : m_json(j), m_where(std::move(where)) {}

    // Keeps only the first reason, and always returns false so that callers can return its result
    // directly.
    bool Fail(std::string reason)
    {
        if (m_error.empty())
            m_error = m_where + reason;
        return false;
    }
    const std::string& Error() const { return m_error; }

    /// Only `allowed` keys (besides "step") may appear.
    bool Keys(std::initializer_list<const char*> allowed)
    {
        // Refusing unknown keys catches misspelt optional ones, such as "second" for "seconds",
        // which would otherwise quietly leave the default in place.
        std::set<std::string> known { "step" };
        for (const char* key : allowed)
            known.insert(key);
        for (auto it = m_json.begin(); it != m_json.end(); ++it)
            if (!known.count(it.key()))
                return Fail("unknown key '" + Printable(it.key()) + "'");
        return true;
    }
    bool Has(const char* key) const { return m_json.contains(key); }

    // Fills either the path or the coordinates. An empty string is refused because an empty path
    // would read as a point target.
    bool Target(const char* key, ScriptTarget& target)
    {
        auto it = m_json.find(key);
        if (it == m_json.end())
            return Fail(std::string("needs \"") + key + "\"");
        if (it->is_string() && !it->get<std::string>().empty())
        {
            target.objectPath = it->get<std::string>();
            return true;
        }
        if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number())
        {
            target.x = (*it)[0].get<float>();
            target.y = (*it)[1].get<float>();
            // Checked after the conversion to float, since a number that is finite as a double,
            // such as 1e300, can lie outside float's range.
            if (std::isfinite(target.x) && std::isfinite(target.y))
                return true;
        }
        return Fail(std::string("\"") + key + "\" must be [x, y] or an object path");
    }
    bool String(const char* key, std::string& out, bool required = true)
    {
        auto it = m_json.find(key);
        if (it == m_json.end())
            return required ? Fail(std::string("needs \"") + key + "\"") : true;
        if (!it->is_string())
            return Fail(std::string("\"") + key + "\" must be a string");
        out = it->get<std::string>();
        return true;
    }
    bool Bool(const char* key, bool& out, bool required = false)
    {
        auto it = m_json.find(key);
        if (it == m_json.end())
            return required ? Fail(std::string("needs \"") + key + "\"") : true;
        if (!it->is_boolean())
            return Fail(std::string("\"") + key + "\" must be true or false");
        out = it->get<bool>();
        return true;
    }
    bool Seconds(const char* key, double& out, bool required)
    {
        auto it = m_json.find(key);
        if (it == m_json.end())
            return required ? Fail(std::string("needs \"") + key + "\"") : true;
        // The type test comes first because get would throw on a string or an object. Both ends of
        // the range are accepted, so a caller that needs more than 0 must test that itself.
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0 || it->get<double>() > 3600)
            return Fail(std::string("\"") + key + "\" must be a number of seconds, 0..3600");
        out = it->get<double>();
        return true;
    }
    // The key must be present, because the iterator is used without a test for the end. ReadStep
    // calls this only after finding that "frames" is there.
    bool Frames(const char* key, int& out)
    {
        auto it = m_json.find(key);
        // Compared as 64-bit before narrowing to int, so a huge value is refused instead of being
        // cut down to a plausible one. A decimal such as 5.0 is not an integer here and is refused
        // too.
        if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 1000000)
            return Fail(std::string("\"") + key + "\" must be a whole number of frames, 0..1000000");
        out = it->get<int>();
        return true;
    }

    // Always optional: a missing key succeeds and leaves out as it was. A step that requires a
    // seed has to test for the key first.
    bool Seed(const char* key, uint64_t& out)
    {
        auto it = m_json.find(key);
        if (it == m_json.end())
            return true;
        // Non-negative integers are parsed as unsigned, which allows the full 64-bit range; the
        // second test accepts one that is stored as signed.
        if (!it->is_number_unsigned() && !(it->is_number_integer() && it->get<int64_t>() >= 0))
            return Fail(std::string("\"") + key + "\" must be a whole number of at least 0");
        out = it->get<uint64_t>();
        return true;
    }
    bool Megabytes(const char* key, double& out)
    {
        auto it = m_json.find(key);
        if (it == m_json.end())
            return true;
        // Unlike Seconds, zero is refused here. Leaving the key out is the way to keep the step's
        // default.
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() <= 0 || it->get<double>() > 65536)
            return Fail(std::string("\"") + key + "\" must be a number of megabytes above 0");
        out = it->get<double>();
        return true;
    }

private:
    const json& m_json;
    std::string m_where;
    std::string m_error;
};

// Relies on the caller having checked that "step" exists and is a string. Fields that a kind does
// not use keep the defaults of ScriptStep, and on false the step may be partly filled and must be
// dropped.
bool ReadStep(const json& j, StepReader& r, ScriptStep& step)
{
    std::string kind = j["step"].get<std::string>();
    if (kind == "tap")
    {
        step.kind = ScriptStep::Kind::Tap;
        // Equal answers mean both keys or neither, so this one comparison enforces exactly one of
        // them. The target is stored in from, the field a drag uses for its start.
        if (r.Has("at") == r.Has("on"))
            return r.Fail("tap needs one of \"at\": [x, y] or \"on\": object path");
        return r.Keys({ "at", "on" }) && r.Target(r.Has("at") ? "at" : "on", step.from);
    }
    if (kind == "drag")
    {
        step.kind = ScriptStep::Kind::Drag;
        // Set before the keys are read, so that a drag without "seconds" lasts a quarter of a
        // second.
        step.seconds = 0.25;
        return r.Keys({ "from", "to", "seconds" }) && r.Target("from", step.from) && r.Target("to", step.to) &&
               r.Seconds("seconds", step.seconds, false);
    }
    if (kind == "back")
    {
        step.kind = ScriptStep::Kind::Back;
        return r.Keys({});
    }
    if (kind == "key")
    {
        // A key with its modifiers, as a keyboard gives it: "ctrl+z", "ctrl+shift+z", "f11".
        step.kind = ScriptStep::Kind::Key;
        return r.Keys({ "key" }) && r.String("key", step.text);
    }
    if (kind == "type")
    {
        step.kind = ScriptStep::Kind::Type;
        return r.Keys({ "text", "confirm", "ime" }) && r.String("text", step.text) && r.Bool("confirm", step.confirm) &&
               r.Bool("ime", step.ime);
    }
    if (kind == "wait")
    {
        step.kind = ScriptStep::Kind::Wait;
        // Exactly one of the two must be given, which also guarantees that "frames" exists
        // whenever the Frames branch below is taken.
        if (r.Has("seconds") == r.Has("frames"))
            return r.Fail("wait needs one of \"seconds\" or \"frames\"");
        return r.Keys({ "seconds", "frames" }) &&
               (r.Has("seconds") ? r.Seconds("seconds", step.seconds, true) : r.Frames("frames", step.frames));
    }
    if (kind == "screenshot" || kind == "dump")
    {
        step.kind = kind == "dump" ? ScriptStep::Kind::Dump : ScriptStep::Kind::Screenshot;
        std::string file;
        if (!r.Keys({ "file" }) || !r.String("file", file))
            return false;
        if (file.empty())
            return r.Fail("\"file\" must not be empty");
        step.file = file;
        return true;
    }
    if (kind == "expect")
    {
        // "object" decides the form first. A step with both "object" and "text" is then refused by
        // Keys, which does not list "text" here.
        if (r.Has("object"))
        {
            // "active" is required, so the script has to say which state it expects.
            step.kind = ScriptStep::Kind::ExpectActive;
            return r.Keys({ "object", "active", "within" }) && r.String("object", step.objectPath) &&
                   r.Bool("active", step.active, true) && r.Seconds("within", step.within, false);
        }
        if (r.Has("text"))
        {
            // In this form "text" holds the path of the object and "equals" the text it should
            // show, hence the crossed-over fields below.
            step.kind = ScriptStep::Kind::ExpectText;
            return r.Keys({ "text", "equals", "within" }) && r.String("text", step.objectPath) &&
                   r.String("equals", step.text) && r.Seconds("within", step.within, false);
        }
        return r.Fail("expect needs \"object\" (with \"active\") or \"text\" (with \"equals\")");
    }
    if (kind == "monkey")
    {
        step.kind = ScriptStep::Kind::Monkey;
        std::string log;
        if (!r.Keys({ "seconds", "seed", "log", "memory_mb" }) || !r.Seconds("seconds", step.seconds, true) ||
            !r.Seed("seed", step.seed) || !r.String("log", log, false) || !r.Megabytes("memory_mb", step.memoryMB))
            return false;
        // Seconds accepts 0, but a run of no length makes no sense here, so it is refused
        // separately.
        if (step.seconds <= 0)
            return r.Fail("\"seconds\" must be above 0");
        // Without a "log" key the local string is still empty, and so is the file.
        step.file = log;
        return true;
    }
    if (kind == "invoke")
    {
        step.kind = ScriptStep::Kind::Invoke;
        if (!r.Keys({ "object", "operation", "arg", "mark" }) || !r.String("object", step.objectPath) ||
            !r.String("operation", step.operation) || !r.String("mark", step.mark, false))
            return false;
        // Optional, and read directly because its type is open: an integer that fits 32 bits or a
        // string. For example 7 is stored as an int and "7" as a string, while 7.5 and true are
        // refused.
        if (auto it = j.find("arg"); it != j.end())
        {
            if (it->is_number_integer() && it->get<int64_t>() >= INT32_MIN && it->get<int64_t>() <= INT32_MAX)
                step.argument = it->get<int>();
            else if (it->is_string())
                step.argument = it->get<std::string>();
            else
                return r.Fail("\"arg\" must be an integer or a text");
        }
        return true;
    }
    if (kind == "resize")
    {
        step.kind = ScriptStep::Kind::Resize;
        auto it = j.find("size");
        // The order of the tests matters: array and length come before the elements are indexed,
        // and integer types before they are read. The limits are tested on 64-bit values, so
        // narrowing to int below cannot change them.
        if (it == j.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number_integer() ||
            !(*it)[1].is_number_integer() || (*it)[0].get<int64_t>() < 16 || (*it)[1].get<int64_t>() < 16 ||
            (*it)[0].get<int64_t>() > 8192 || (*it)[1].get<int64_t>() > 8192)
            return r.Fail("resize needs \"size\": [width, height], each 16..8192 pixels");
        step.width = (*it)[0].get<int>();
        step.height = (*it)[1].get<int>();
        return r.Keys({ "size" });
    }
    if (kind == "clock")
    {
        step.kind = ScriptStep::Kind::Clock;
        auto it = j.find("advance");
        if (it == j.end() || !it->is_number())
            return r.Fail("clock needs \"advance\": seconds");
        step.seconds = it->get<double>();
        // The limit is 10 years of 365.25 days of 86400 seconds, in either direction, so a
        // negative advance is accepted. Written as a negated range, the test would refuse NaN as
        // well.
        if (!(step.seconds >= -315576000.0 && step.seconds <= 315576000.0))
            return r.Fail("\"advance\" must be within ten years");
        return r.Keys({ "advance" });
    }
    if (kind == "seed")
    {
        step.kind = ScriptStep::Kind::Seed;
        // Seed treats a missing key as success, so without this test a step lacking "value" would
        // pass with the default seed.
        if (!r.Has("value"))
            return r.Fail("needs \"value\"");
        return r.Keys({ "value" }) && r.Seed("value", step.seed);
    }
    return r.Fail("unknown step '" + Printable(kind) + "'");
}

} // namespace

// Replaces whatever steps the script held. A text with only blank lines and comments succeeds with
// no steps.
bool ParseScript(std::string_view text, std::string name, Script& script, std::string& error)
{
    script.name = name;
    script.steps.clear();
    int lineNumber = 0;
    size_t at = 0;
    // The condition includes equality so that the last line is handled with or without a newline.
    // For "a\nb", of size 3, at goes 0, 2, 4 and the loop ends; after a final newline one empty
    // line is read and skipped.
    while (at <= text.size())
    {
        size_t end = text.find('\n', at);
        std::string_view line = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        at = end == std::string_view::npos ? text.size() + 1 : end + 1;
        // Counted before the skip below, so blank lines and comments count and the numbers match
        // those in an editor, starting at 1.
        ++lineNumber;
        // Carriage returns count as blank, so files with Windows line endings work: an empty line
        // holding only \r is skipped, and the JSON parser ignores one at the end.
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos || line[first] == '#')
            continue;
        std::string where = name + ":" + std::to_string(lineNumber) + ": ";
        json j;
        try
        {
            j = json::parse(line);
        }
        // A syntax error, or a number out of range ("1e999").
        catch (const json::exception&)
        {
            error = where + "not a JSON object";
            return false;
        }
        if (!j.is_object() || !j.contains("step") || !j["step"].is_string())
        {
            error = where + "expected an object with \"step\"";
            return false;
        }
        ScriptStep step;
        step.line = lineNumber;
        // The reader keeps a reference to j, so it must not outlive this pass of the loop.
        StepReader reader(j, where);
        if (!ReadStep(j, reader, step))
        {
            error = reader.Error();
            return false;
        }
        script.steps.push_back(std::move(step));
    }
    return true;
}

bool LoadScript(const std::filesystem::path& path, Script& script, std::string& error)
{
    // A script is a few thousand lines at most: a FIFO, a device or a folder is refused before
    // it is opened, and a file past the cap is not read.
    FileIO::ReadResult read = FileIO::ReadWhole(path, kMaxScriptBytes);
    if (!read.ok())
    {
        // The path in front tells which script failed. A missing file gets its own wording, and
        // other failures pass on the reader's reason.
        error = path.string() + ": " + (read.status == FileIO::ReadStatus::Missing ? std::string("cannot be opened (no such file)") : read.error);
        return false;
    }
    // The temporary string lives until ParseScript returns, and the steps keep copies, so no view
    // into it remains. Passing the path as the name makes errors start with the path and the line
    // number.
    return ParseScript(std::string(read.bytes.begin(), read.bytes.end()), path.string(), script, error);
}

} // namespace Engine
