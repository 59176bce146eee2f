/*
 * Runs web requests over HTTP and on local paths, and checks their body, error, size cap and
 * release. The fixture fills a temporary folder and then starts a test server on it, so a test can
 * still add files that the server will find. A request is not done when Get returns: the tests
 * pump the network until it is, and only then read its error and bytes. The release test is the
 * exception, as it ends its requests without a poll. Escaping a path segment and decoding it are
 * checked too.
 */
#include "platform/net/WebRequest.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace
{

namespace fs = std::filesystem;

class WebRequestTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = std::make_unique<PlumeTest::TempFolder>("plume-web");
        m_root = m_folder->Path();
        // Has to exist before the write to sub/big.bin, since an ofstream creates no folders.
        fs::create_directories(m_root / "sub");
        Write("hello.txt", "hello world");
        // 3145745 bytes: the odd 17 at the end leave a partial last piece for a reader that works
        // in power-of-two blocks.
        std::string big(3 * 1024 * 1024 + 17, '\0');
        // The bytes run 7, 38, 69 and so on, and repeat only after 256, so a piece that is lost,
        // doubled or out of place shows up in a comparison.
        for (size_t i = 0; i < big.size(); ++i)
            big[i] = char(i * 31 + 7);
        Write("sub/big.bin", big);
        m_big = big;
        m_server = std::make_unique<PlumeTest::TestHttpServer>(m_root);
        // A fatal failure here keeps the test body from running without a server.
        ASSERT_TRUE(m_server->IsRunning());
    }
    void TearDown() override
    {
        // The server goes first, as it serves files from the folder that the next line removes.
        m_server.reset();
        m_folder.reset();
    }
    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(m_root / name, std::ios::binary) << text;
    }
    // Polls until the request is done and returns whether that happened; callers assert on it
    // before they look at the result.
    static bool Finish(const std::shared_ptr<Engine::WebRequest>& request)
    {
        return PlumeTest::PumpNetworkUntil([&] { return request->IsDone(); });
    }

    std::unique_ptr<PlumeTest::TempFolder> m_folder;
    fs::path m_root;
    // A copy of what was written to sub/big.bin, to compare with the bytes a request brings back.
    std::string m_big;
    std::unique_ptr<PlumeTest::TestHttpServer> m_server;
};

TEST_F(WebRequestTest, HttpBodyArrivesThroughPolling)
{
    auto request = Engine::WebRequest::Get(m_server->BaseUrl() + "/hello.txt");
    EXPECT_FALSE(request->IsDone()) << "nothing completes before the first poll";
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request->GetError(), "");
    EXPECT_EQ(request->GetResponseCode(), 200);
    EXPECT_EQ(request->GetText(), "hello world");
    EXPECT_FLOAT_EQ(request->GetProgress(), 1.0f);
    // A finished request leaves the count even while the test still holds it.
    EXPECT_EQ(Engine::WebRequest::RunningCount(), 0u);
}

TEST_F(WebRequestTest, FailuresEndWithErrorAndNoBody)
{
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so the
    // request has to refuse it by its kind.
    ASSERT_EQ(0, ::mkfifo((m_root / "pipe").c_str(), 0600));
    // hello.txt does exist, so this 404 comes from the forced status; missing.txt below gets its
    // 404 because there is no such file.
    m_server->SetStatus("/hello.txt", 404);
    m_server->SetTruncated("/sub/big.bin");
    struct Case
    {
        std::string url;
        // An empty fragment is found at position 0 of any text, so such a case only requires that
        // there is some error.
        std::string errorFragment;
        uint64_t maxBytes { Engine::WebRequest::DEFAULT_MAX_BYTES };
    };
    const Case cases[] = {
        { m_server->BaseUrl() + "/hello.txt", "404" },
        { m_server->BaseUrl() + "/sub/big.bin", "body larger than the 1000 bytes expected", 1000 },
        { (m_root / "sub/big.bin").string(), "body larger than the 1000 bytes expected", 1000 },
        { "file://", "no file path" },
        { m_server->BaseUrl() + "/missing.txt", "404" },
        { m_server->BaseUrl() + "/sub/big.bin", "" }, // cut short: curl's own wording
        { (m_root / "missing.bin").string(), "cannot open" },
        { (m_root / "sub").string(), "folder" },
        { (m_root / "pipe").string(), "not a regular file" },
        { "/dev/zero", "not a regular file" },
        { "ftp://127.0.0.1/x", "unsupported URL" },
        { "", "empty URL" },
    };
    for (const auto& c : cases)
    {
        auto request = Engine::WebRequest::Get(c.url, c.maxBytes);
        ASSERT_TRUE(Finish(request)) << c.url;
        EXPECT_NE(request->GetError(), "") << c.url;
        EXPECT_NE(request->GetError().find(c.errorFragment), std::string::npos) << c.url << ": " << request->GetError();
        // Bytes that arrived before the failure, as in the truncated and the capped cases, must
        // not be left in the request.
        EXPECT_TRUE(request->GetBytes().empty()) << c.url;
    }
}

// "hello world" is 11 bytes long and the cap is 11: the cap is the largest size allowed, not the
// first one refused.
TEST_F(WebRequestTest, ABodyOfExactlyTheCapArrives)
{
    auto request = Engine::WebRequest::Get(m_server->BaseUrl() + "/hello.txt", 11);
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request->GetError(), "");
    EXPECT_EQ(request->GetText(), "hello world");
}

TEST_F(WebRequestTest, AnEscapedNameReachesTheServerAsItself)
{
    // The test server decodes paths as real servers do; unescaped, "?" would start a query and
    // "%41" would be read as "A".
    for (const std::string name : { "what?.txt", "100%41.txt", "a b#c.txt" })
    {
        Write(name, "file " + name);
        // A decoy: "what?.txt" sent unescaped would ask for "what" with a query, and would get
        // this text rather than a 404.
        Write("what", "wrong file");
        auto request = Engine::WebRequest::Get(m_server->BaseUrl() + "/" + Engine::PercentEncodeSegment(name));
        ASSERT_TRUE(Finish(request)) << name;
        EXPECT_EQ(request->GetError(), "") << name;
        EXPECT_EQ(request->GetText(), "file " + name) << name;
    }
    // The slash is escaped as well, so a path has to be encoded one segment at a time.
    EXPECT_EQ(Engine::PercentEncodeSegment("Az09-._~/?%"), "Az09-._~%2F%3F%25");
}

TEST_F(WebRequestTest, LocalFilesReadOnAWorkerAndFinishAtAPoll)
{
    for (const std::string& url : { (m_root / "sub/big.bin").string(), "file://" + (m_root / "sub/big.bin").string() })
    {
        auto request = Engine::WebRequest::Get(url);
        EXPECT_FALSE(request->IsDone());
        ASSERT_TRUE(Finish(request)) << url;
        EXPECT_EQ(request->GetError(), "");
        // The sizes must match before memcmp, which would otherwise read past the end of a shorter
        // body.
        ASSERT_EQ(request->GetBytes().size(), m_big.size());
        EXPECT_EQ(std::memcmp(m_big.data(), request->GetBytes().data(), m_big.size()), 0);
    }
}

TEST_F(WebRequestTest, ReleaseStopsARunningRequest)
{
    auto request = Engine::WebRequest::Get(m_server->BaseUrl() + "/sub/big.bin");
    auto file = Engine::WebRequest::Get((m_root / "sub/big.bin").string());
    request->Release();
    file->Release();
    // Done without any poll since Get: Release ends the request at once.
    EXPECT_TRUE(request->IsDone());
    EXPECT_TRUE(request->GetBytes().empty());
    EXPECT_EQ(Engine::WebRequest::RunningCount(), 0u);
    Engine::WebRequest::PollAll(); // nothing left to poll, nothing dangles
}

TEST(PercentDecodeTest, Escapes)
{
    // %20 and %41 become a space and "A". "%zz" has no hex digits and the last "%" has nothing
    // after it, so both stay as they are.
    EXPECT_EQ(Engine::PercentDecode("/a%20b/%41%zz%"), "/a b/A%zz%");
}

} // namespace
