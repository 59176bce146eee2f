/*
 * Runs a Python script as a child process and exchanges everything but the HTTP traffic with it
 * through files in one temp folder. The constructor waits until a port number can be read there,
 * and Url() builds addresses from it. Serve() and SetControl() put files in place for the child,
 * and Requests() reads its request log afresh on each call. A failed start leaves a skip reason
 * instead of throwing.
 */
#include "support/ScriptedHttpServer.h"

#include <chrono>
#include <fstream>
#include <thread>

namespace PlumeTest
{

namespace fs = std::filesystem;

namespace
{
void WriteReplacing(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    fs::path temporary = path;
    temporary += ".tmp";
    {
        // The inner block closes the stream, so the whole text is written out before the rename
        // below.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
    }
    // The temporary file lies in the target's own folder, so the rename swaps it in whole and a
    // reader does not meet half a file.
    fs::rename(temporary, path);
}
} // namespace

ScriptedHttpServer::ScriptedHttpServer()
{
    fs::create_directories(Root());
    fs::path script = fs::path(PLUME_SOURCE_DIR) / "tests/support/scripted_http_server.py";
    if (!m_process.Start({ "python3", script.string(), m_folder.Path().string() }, m_folder / "server.log"))
    {
        m_skip = "python3 cannot be started";
        return;
    }
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end)
    {
        std::ifstream in(m_folder / "port");
        // While the port file is absent or empty the extraction fails and the loop polls again,
        // for up to ten seconds.
        if (in >> m_port && m_port > 0)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::ifstream log(m_folder / "server.log");
    m_skip = "the scripted server did not start: " + std::string(std::istreambuf_iterator<char>(log), {});
}

ScriptedHttpServer::~ScriptedHttpServer() { m_process.Stop(); }

std::string ScriptedHttpServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void ScriptedHttpServer::Serve(const std::string& name, const std::string& body) const { WriteReplacing(Root() / name, body); }

void ScriptedHttpServer::SetControl(const nlohmann::json& control) const
{
    WriteReplacing(m_folder / "control.json", control.dump());
}

std::vector<nlohmann::json> ScriptedHttpServer::Requests() const
{
    std::vector<nlohmann::json> requests;
    std::ifstream in(m_folder / "requests.jsonl");
    std::string line;
    while (std::getline(in, line))
    {
        // With exceptions off, a malformed line, such as one still being written, gives a
        // discarded value that is_object() turns away.
        auto json = nlohmann::json::parse(line, nullptr, false);
        if (json.is_object())
            requests.push_back(std::move(json));
    }
    return requests;
}

std::vector<nlohmann::json> ScriptedHttpServer::Requests(const std::string& method, const std::string& path) const
{
    std::vector<nlohmann::json> matching;
    for (auto& request : Requests())
        if (request.value("method", "") == method && request.value("path", "") == path)
            matching.push_back(std::move(request));
    return matching;
}

} // namespace PlumeTest
