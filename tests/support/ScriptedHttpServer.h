#pragma once
// The scripted HTTP server of the remote-service tests (tests/support/scripted_http_server.py)
// as a child process on a free port of 127.0.0.1, with its own folder: files under Root() are
// served with ETags, SetControl() forces a path's answers, Requests() reads what came in.
#include "support/CloudServers.h"
#include "support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace PlumeTest
{

class ScriptedHttpServer
{
public:
    ScriptedHttpServer();
    ~ScriptedHttpServer();

    /// Empty when it runs; else why not (the test skips).
    const std::string& SkipReason() const { return m_skip; }
    /// "http://127.0.0.1:PORT" + path
    std::string Url(const std::string& path = "") const;
    std::filesystem::path Root() const { return m_folder / "root"; }
    /// Writes a file under Root() (replacing it at once).
    void Serve(const std::string& name, const std::string& body) const;
    /// Replaces the forced answers (see the script's description); an empty object clears them.
    void SetControl(const nlohmann::json& control) const;
    /// Every request so far, oldest first.
    std::vector<nlohmann::json> Requests() const;
    /// Requests of one method and path.
    std::vector<nlohmann::json> Requests(const std::string& method, const std::string& path) const;
    void Stop() { m_process.Stop(); }

private:
    TempFolder m_folder { "plume-http" };
    ChildProcess m_process;
    int m_port { 0 };
    std::string m_skip;
};

} // namespace PlumeTest
