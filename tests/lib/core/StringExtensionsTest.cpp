/*
 * Checks joining two strings with a separator and taking the file name from a URL. The separator
 * appears only when both sides have text. For URLs, accepted inputs are listed with their results,
 * and refused ones must return an empty string and also log the failing input.
 */
#include "lib/core/StringExtensions.h"
#include "platform/engine/Log.h"

#include <gtest/gtest.h>

namespace
{

using Vireo::StringExtensions;

TEST(StringExtensionsTest, Attach)
{
    EXPECT_EQ("b", StringExtensions::Attach("", "b", ","));
    EXPECT_EQ("a", StringExtensions::Attach("a", "", ","));
    EXPECT_EQ("a, b", StringExtensions::Attach("a", "b", ", "));
    EXPECT_EQ("", StringExtensions::Attach("", "", ","));
}

TEST(StringExtensionsTest, FileNameFromUrl)
{
    struct Case
    {
        const char* url;
        const char* expected;
    };
    // The query and fragment are dropped and percent escapes decoded. Since %2F also counts as a
    // slash, a%2Fb.txt gives b.txt.
    const Case cases[] = {
        { "https://cdn.example.com/bundles/ui.bundle?v=3", "ui.bundle" },
        { "http://host/a/b/my%20file.png#top", "my file.png" },
        { "file:///data/cache/x.bin", "x.bin" },
        { "https://host", "" },
        { "https://host/folder/", "" },
        { "https://host/a%2Fb.txt", "b.txt" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, StringExtensions::GetFileNameFromUrl(c.url)) << c.url;

    // A relative path and an empty string are not absolute URLs. The others decode to "..", a name
    // with a NUL character, and a path with backslashes.
    const char* refused[] = { "bundles/ui.bundle", "", "https://host/a/%2E%2E", "https://host/evil%00.txt",
                              "https://host/a%5C..%5Cb" };
    for (const char* url : refused)
    {
        Engine::LogCapture capture;
        EXPECT_EQ("", StringExtensions::GetFileNameFromUrl(url)) << url;
        EXPECT_TRUE(capture.Contains(std::string("StringExtensions.GetFileNameFromUrl(") + url + ") is failed!"))
            << url;
    }
}

} // namespace
