#pragma once
// One blocking HTTP exchange through libcurl, for the services' worker threads (never the main
// thread): bounded body, an overall timeout, an abort flag checked while the transfer runs, and
// redirects followed only to the same scheme, host and port.
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Engine
{

struct HttpCall
{
    std::string method { "GET" };
    std::string url;
    std::vector<std::string> headers;
    std::string body;
    /// An answer longer than this is an error (the transfer stops once that is known).
    uint64_t maxBytes { 1u << 20 };
    long connectTimeoutMs { 5000 };
    /// The whole exchange, redirects included.
    long timeoutMs { 15000 };
    int maxRedirects { 3 };
    /// Set from another thread to end the transfer at once.
    const std::atomic<bool>* abort { nullptr };
};

struct HttpAnswer
{
    /// 0 when no answer came (see `error`).
    long status { 0 };
    /// Header names in lower case; the last value of a repeated header.
    std::map<std::string, std::string> headers;
    std::string body;
    /// Empty when an answer came whole; otherwise why not (too large, cut short, timed out, a
    /// redirect to another host, aborted, ...).
    std::string error;
    bool aborted { false };
    std::string Header(const std::string& lowerName) const
    {
        auto it = headers.find(lowerName);
        return it == headers.end() ? std::string() : it->second;
    }
};

/// Performs `call`; never throws.
HttpAnswer Perform(const HttpCall& call);

/// Whether two absolute http(s) URLs name the same scheme, host and port.
bool SameOrigin(const std::string& a, const std::string& b);

} // namespace Engine
