/*
 * Checks the two parsers that tell a run what to do: the command line options and the script of
 * JSON steps, one to a line. Both fill an object given by the caller, return whether the input was
 * good and put the reason for a refusal in a string. Good input is checked field by field. Bad
 * input goes through tables that pair it with a fragment of the expected message, which must also
 * fit on one line.
 */
#include "platform/app/RunOptions.h"
#include "platform/automation/Script.h"

#include <gtest/gtest.h>

namespace
{

TEST(RunOptionsTest, ReadsEveryOption)
{
    Engine::RunOptions options;
    std::string error;
    // "--frames" is given without "--seconds", because the two are refused together.
    ASSERT_TRUE(Engine::ParseRunOptions({ "--headless", "--size", "360x640", "--frames", "12", "--script", "s.jsonl",
                                          "--screenshot", "out.png", "--lang", "zh_TW", "--data-dir", "/tmp/d",
                                          "--scene", "home" },
                                        options, error))
        << error;
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(360, options.width);
    EXPECT_EQ(640, options.height);
    // value_or turns an option that was not read into a failed comparison instead of an exception.
    EXPECT_EQ(12, options.frames.value_or(0));
    // An option that was not given stays empty, so it can be told from one given a value.
    EXPECT_FALSE(options.seconds);
    EXPECT_EQ("s.jsonl", options.script->string());
    EXPECT_EQ("out.png", options.screenshot->string());
    // The code is stored in its canonical form, not as typed: zh_TW becomes zh-Hant.
    EXPECT_EQ("zh-Hant", options.language);
    EXPECT_EQ("/tmp/d", options.dataDir->string());
    EXPECT_EQ("home", options.scene);

    Engine::RunOptions monkey;
    // This seed is the largest unsigned 64-bit value. It would not survive a trip through a signed
    // integer or a double.
    ASSERT_TRUE(Engine::ParseRunOptions({ "--monkey", "1800", "--seed", "18446744073709551615", "--monkey-log",
                                          "a.txt", "--dump-tree", "tree.json" },
                                        monkey, error))
        << error;
    EXPECT_DOUBLE_EQ(1800, monkey.monkeySeconds.value_or(0));
    EXPECT_EQ(18446744073709551615ull, monkey.seed.value_or(0));
    EXPECT_EQ("a.txt", monkey.monkeyLog->string());
    EXPECT_EQ("tree.json", monkey.dumpTree->string());

    Engine::RunOptions defaults;
    // No arguments at all is valid and leaves the defaults.
    ASSERT_TRUE(Engine::ParseRunOptions({}, defaults, error));
    EXPECT_FALSE(defaults.headless);
    EXPECT_EQ(720, defaults.width);
    EXPECT_EQ(1280, defaults.height);
}

TEST(RunOptionsTest, BadArgumentsGiveOneLine)
{
    struct Case
    {
        std::vector<std::string> args;
        // A fragment to find in the message, so the wording around it may change.
        const char* error;
    };
    // Several rows sit just beside valid input. "72ax1280" must not be read as 72, and "0x100" is
    // a well-formed size that is too small. "nan" is a number to many parsers and fails every
    // ordering test, so a plain "not above 0" check written as a comparison can miss it. "1e308"
    // is finite but over the limit of 604800, seven days in seconds. "--script" followed by
    // "--headless" lacks a value: the next option is not taken for one. "/dev/null" exists but is
    // not a folder.
    const Case cases[] = {
        { { "--fly" }, "unknown option '--fly'" },
        { { "--size", "720" }, "--size wants WIDTHxHEIGHT" },
        { { "--size", "0x100" }, "each 16..8192" },
        { { "--size", "72ax1280" }, "got '72ax1280'" },
        { { "--frames", "-3" }, "--frames wants a whole number" },
        { { "--frames", "2.5" }, "--frames wants a whole number" },
        { { "--seconds", "0" }, "--seconds wants a number above 0" },
        { { "--seconds", "1e308" }, "at most 604800" },
        { { "--cloud-account", "../x" }, "--cloud-account wants 1 to 64" },
        { { "--cloud-dir", "/nonexistent/plume-cloud" }, "--cloud-dir wants a folder that exists" },
        { { "--gallery-dir", "/dev/null" }, "--gallery-dir wants a folder" },
        { { "--seconds", "nan" }, "--seconds wants a number above 0" },
        { { "--seconds" }, "'--seconds' needs a value" },
        { { "--script", "--headless" }, "'--script' needs a value" },
        { { "--lang", "fr" }, "--lang knows ko, en, zh-Hans, zh-Hant and ja" },
        { { "--frames", "3", "--seconds", "1" }, "cannot be used together" },
        { { "--monkey", "0" }, "--monkey wants seconds of game time above 0" },
        { { "--monkey", "1e9" }, "at most 86400" },
        { { "--monkey", "60", "--seed", "-1" }, "--seed wants a whole number" },
        { { "--monkey", "60", "--seed", "7x" }, "--seed wants a whole number" },
        { { "--seed", "7" }, "--seed only goes with --monkey" },
        { { "--monkey-log", "a.txt" }, "--monkey-log only goes with --monkey" },
        { { "--dump-tree", "" }, "needs a non-empty path" },
    };
    for (const Case& c : cases)
    {
        Engine::RunOptions options;
        std::string error;
        EXPECT_FALSE(Engine::ParseRunOptions(c.args, options, error)) << c.args[0];
        EXPECT_NE(std::string::npos, error.find(c.error)) << error;
        // A line break inside the message would split the report.
        EXPECT_EQ(std::string::npos, error.find('\n')) << error;
    }
}

TEST(RunOptionsTest, LanguageCodes)
{
    // Case and the choice of "-" or "_" make no difference, and a region is dropped where it does
    // not matter. For Chinese it does: "zh" alone and CN give the simplified code, TW the
    // traditional one, and a script name such as Hant counts even with a region behind it.
    const std::pair<const char*, const char*> cases[] = {
        { "ko", "ko" },           { "ko-KR", "ko" },        { "EN_us", "en" }, { "ja", "ja" },
        { "zh", "zh-Hans" },      { "zh-CN", "zh-Hans" },   { "zh-Hans", "zh-Hans" },
        { "zh-TW", "zh-Hant" },   { "zh-Hant-HK", "zh-Hant" }, { "kor", "" }, { "", "" },
    };
    for (auto [code, canonical] : cases)
        EXPECT_EQ(canonical, Engine::CanonicalLanguageCode(code)) << code;
}

TEST(ScriptTest, ReadsEveryStep)
{
    // Fifteen lines, of which the comment and the blank one give no step: thirteen remain. Adding
    // a line shifts the indexes used below.
    const char* text = R"(# a comment, then a blank line

{"step": "tap", "at": [10, 20.5]}
{"step": "tap", "on": "Canvas/Button"}
{"step": "drag", "from": [1, 2], "to": "Canvas/Bin", "seconds": 0.5}
{"step": "back"}
{"step": "type", "text": "한글", "confirm": true, "ime": true}
{"step": "wait", "seconds": 1.5}
{"step": "wait", "frames": 3}
{"step": "screenshot", "file": "shot.png"}
{"step": "expect", "object": "Canvas/Panel", "active": false}
{"step": "expect", "text": "Canvas/Field/Text", "equals": "hello", "within": 2.5}
{"step": "dump", "file": "tree.json"}
{"step": "monkey", "seconds": 60, "seed": 7, "log": "actions.txt", "memory_mb": 200}
{"step": "monkey", "seconds": 0.5})";
    Engine::Script script;
    std::string error;
    ASSERT_TRUE(Engine::ParseScript(text, "s.jsonl", script, error)) << error;
    ASSERT_EQ(13u, script.steps.size());
    using Kind = Engine::ScriptStep::Kind;
    const auto& s = script.steps;
    EXPECT_EQ(Kind::Tap, s[0].kind);
    // Lines are counted in the text, not among the steps: the first step stands on the third line.
    EXPECT_EQ(3, s[0].line);
    // A tap keeps its place in "from", the same field where a drag starts; "to" is read only for
    // the drag.
    EXPECT_FLOAT_EQ(20.5f, s[0].from.y);
    EXPECT_EQ("Canvas/Button", s[1].from.objectPath);
    EXPECT_EQ(Kind::Drag, s[2].kind);
    EXPECT_EQ("Canvas/Bin", s[2].to.objectPath);
    EXPECT_DOUBLE_EQ(0.5, s[2].seconds);
    EXPECT_EQ(Kind::Back, s[3].kind);
    EXPECT_EQ("한글", s[4].text);
    EXPECT_TRUE(s[4].confirm && s[4].ime);
    EXPECT_DOUBLE_EQ(1.5, s[5].seconds);
    EXPECT_EQ(3, s[6].frames);
    EXPECT_EQ("shot.png", s[7].file.string());
    // "expect" becomes one of two kinds, by whether the step names an "object" or a "text".
    EXPECT_EQ(Kind::ExpectActive, s[8].kind);
    EXPECT_FALSE(s[8].active);
    // Without "within" the wait is 0 seconds.
    EXPECT_DOUBLE_EQ(0, s[8].within);
    EXPECT_EQ(Kind::ExpectText, s[9].kind);
    // The value of "equals" lands in the same field as the text of a type step.
    EXPECT_EQ("hello", s[9].text);
    EXPECT_DOUBLE_EQ(2.5, s[9].within);
    EXPECT_EQ(Kind::Dump, s[10].kind);
    EXPECT_EQ("tree.json", s[10].file.string());
    EXPECT_EQ(Kind::Monkey, s[11].kind);
    EXPECT_DOUBLE_EQ(60, s[11].seconds);
    EXPECT_EQ(7u, s[11].seed);
    // The "log" key shares the file field with screenshot and dump.
    EXPECT_EQ("actions.txt", s[11].file.string());
    EXPECT_DOUBLE_EQ(200, s[11].memoryMB);
    // Without a seed or a log: seed 1, no log file, the default memory bound.
    EXPECT_EQ(1u, s[12].seed);
    EXPECT_TRUE(s[12].file.empty());
    // A script cannot write 0 here, since "memory_mb" must be above 0, so 0 can stand for a bound
    // that was not given.
    EXPECT_DOUBLE_EQ(0, s[12].memoryMB);
}

TEST(ScriptTest, BadLinesNameTheLine)
{
    const std::pair<const char*, const char*> cases[] = {
        { R"({"step": "jump"})", "s:1: unknown step 'jump'" },
        { "\n{\"step\": \"tap\"", "s:2: not a JSON object" },
        { R"(["tap"])", "s:1: expected an object with \"step\"" },
        { R"({"step": "tap"})", "tap needs one of" },
        { R"({"step": "tap", "at": [1]})", "\"at\" must be [x, y]" },
        { R"({"step": "tap", "at": [1, 2], "on": "A"})", "tap needs one of" },
        { R"({"step": "drag", "from": [1, 2]})", "needs \"to\"" },
        { R"({"step": "wait", "seconds": -1})", "0..3600" },
        { R"({"step": "wait", "frames": 1.5})", "whole number of frames" },
        { R"({"step": "wait"})", "wait needs one of" },
        { R"({"step": "back", "twice": true})", "unknown key 'twice'" },
        { R"({"step": "expect", "object": "A"})", "needs \"active\"" },
        { R"({"step": "expect", "object": "A", "active": "yes"})", "must be true or false" },
        { R"({"step": "expect"})", "expect needs" },
        { R"({"step": "expect", "object": "A", "active": true, "within": -1})", "\"within\" must be a number of seconds" },
        { R"({"step": "screenshot", "file": ""})", "must not be empty" },
        { R"({"step": "type", "text": 5})", "\"text\" must be a string" },
        { R"({"step": "dump"})", "needs \"file\"" },
        { R"({"step": "dump", "file": ""})", "must not be empty" },
        { R"({"step": "monkey", "seed": 7})", "needs \"seconds\"" },
        { R"({"step": "monkey", "seconds": 0})", "\"seconds\" must be above 0" },
        { R"({"step": "monkey", "seconds": 5000})", "0..3600" },
        { R"({"step": "monkey", "seconds": 5, "seed": -2})", "\"seed\" must be a whole number" },
        { R"({"step": "monkey", "seconds": 5, "seed": 1.5})", "\"seed\" must be a whole number" },
        { R"({"step": "monkey", "seconds": 5, "memory_mb": 0})", "megabytes above 0" },
        { R"({"step": "monkey", "seconds": 5, "quit": true})", "unknown key 'quit'" },
        // Names from the script are quoted with their control characters escaped: one line.
        { R"({"step": "ju\nmp\u0001"})", "unknown step 'ju\\nmp\\x01'" },
        { R"({"step": "back", "a\tb": 1})", "unknown key 'a\\tb'" },
        { R"({"step": "wait", "seconds": 1e999})", "s:1: not a JSON object" },
    };
    for (auto [text, fragment] : cases)
    {
        // A new script and error for each row, so nothing from the row before can satisfy the
        // checks.
        Engine::Script script;
        std::string error;
        EXPECT_FALSE(Engine::ParseScript(text, "s", script, error)) << text;
        EXPECT_NE(std::string::npos, error.find(fragment)) << text << " -> " << error;
        // Matters most for the rows whose names hold a decoded line break.
        EXPECT_EQ(std::string::npos, error.find('\n')) << text << " -> " << error;
    }
}

} // namespace
