#include "platform/services/HttpCall.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <mutex>

namespace Engine
{

namespace
{

struct HttpSink
{
    std::string* body;
    uint64_t maxBytes;
    bool tooLarge { false };
};

size_t OnHttpBody(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<HttpSink*>(user);
    size_t bytes = size * count;
    if (sink->body->size() + bytes > sink->maxBytes)
    {
        sink->tooLarge = true;
        return 0; // ends the transfer
    }
    sink->body->append(data, bytes);
    return bytes;
}

size_t OnHttpHeader(char* data, size_t size, size_t count, void* user)
{
    auto* headers = static_cast<std::map<std::string, std::string>*>(user);
    std::string line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0)
        headers->clear(); // a new answer (after a redirect or a 100 Continue)
    auto colon = line.find(':');
    if (colon != std::string::npos)
    {
        std::string name = line.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        std::string value = line.substr(colon + 1);
        auto first = value.find_first_not_of(" \t");
        auto last = value.find_last_not_of(" \t\r\n");
        (*headers)[name] = first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
    }
    return size * count;
}

std::string Origin(const std::string& url)
{
    CURLU* handle = curl_url();
    std::string origin;
    if (curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK)
    {
        char* scheme = nullptr;
        char* host = nullptr;
        char* port = nullptr;
        if (curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
            curl_url_get(handle, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
        {
            std::string lowerHost = host;
            std::transform(lowerHost.begin(), lowerHost.end(), lowerHost.begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
            origin = std::string(scheme) + "://" + lowerHost + ":" + port;
        }
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(handle);
    return origin;
}

} // namespace

bool SameOrigin(const std::string& a, const std::string& b)
{
    std::string left = Origin(a);
    return !left.empty() && left == Origin(b);
}

HttpAnswer Perform(const HttpCall& call)
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    HttpAnswer answer;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(call.timeoutMs);
    std::string url = call.url;
    for (int hop = 0;; ++hop)
    {
        long remaining = long(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
        if (remaining <= 0)
        {
            answer.error = "timed out";
            return answer;
        }
        CURL* curl = curl_easy_init();
        if (!curl)
        {
            answer.error = "libcurl could not start a transfer";
            return answer;
        }
        answer = HttpAnswer {};
        char errorBuffer[CURL_ERROR_SIZE] = {};
        HttpSink sink { &answer.body, call.maxBytes };
        curl_slist* list = nullptr;
        for (const auto& header : call.headers)
            list = curl_slist_append(list, header.c_str());
        list = curl_slist_append(list, "Expect:");
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, call.method.c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        // Redirects are followed here, one at a time, so none leaves the first address's host.
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::min(call.connectTimeoutMs, remaining));
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, remaining);
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(std::min<uint64_t>(call.maxBytes, INT64_MAX)));
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnHttpBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHttpHeader);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, &answer.headers);
        if (call.abort)
        {
            curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION,
                             +[](void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
                                 return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0;
                             });
            curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(call.abort));
        }
        if (!call.body.empty() || call.method == "POST" || call.method == "PUT")
        {
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, call.body.data());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(call.body.size()));
        }
        CURLcode code = curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
        char* redirect = nullptr;
        curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &redirect);
        std::string next = redirect ? redirect : "";
        if (code != CURLE_OK)
        {
            answer.aborted = code == CURLE_ABORTED_BY_CALLBACK;
            answer.error = sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED
                               ? "the answer is larger than " + std::to_string(call.maxBytes) + " bytes"
                           : code == CURLE_PARTIAL_FILE          ? std::string("the answer was cut short")
                           : code == CURLE_OPERATION_TIMEDOUT    ? std::string("timed out")
                           : answer.aborted                      ? std::string("aborted")
                                                                 : std::string(errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
            answer.body.clear();
        }
        curl_slist_free_all(list);
        curl_easy_cleanup(curl);
        if (!answer.error.empty())
            return answer;
        bool isRedirect = answer.status == 301 || answer.status == 302 || answer.status == 303 || answer.status == 307 ||
                          answer.status == 308;
        if (!isRedirect || next.empty())
            return answer;
        if (!SameOrigin(next, call.url))
        {
            answer.error = "a redirect to another host (" + Origin(next) + ") is not followed";
            answer.body.clear();
            return answer;
        }
        if (hop >= call.maxRedirects)
        {
            answer.error = "too many redirects";
            answer.body.clear();
            return answer;
        }
        url = next;
    }
}

} // namespace Engine
