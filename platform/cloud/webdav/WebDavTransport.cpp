/*
 * Talks to a WebDAV server through libcurl to keep device files in one folder per account.
 * Prepare, List, Fetch and Put each build a URL from the base address and pass it to Perform,
 * which runs one blocking request on a fresh handle and returns a Response. They read its error
 * first, then the HTTP status, and turn both into their own results. List hands the XML it gets to
 * ParseMultistatus, a small tag scanner rather than a full XML parser. Abort may come from another
 * thread; it meets Perform through the m_aborted flag and the mutex-guarded set of open sockets.
 */
#include "platform/cloud/webdav/WebDavTransport.h"

#include "platform/net/WebRequest.h"

#include <curl/curl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <thread>
#include <mutex>

namespace Engine
{

namespace
{

void GlobalInit()
{
    // curl_global_init must run before any easy handle exists; call_once keeps two transports
    // built on different threads from both running it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Works in one pass and does not rescan its output, so "&amp;lt;" becomes the text "&lt;" and not
// "<". An ETag often arrives here as &quot;abc&quot; and must regain its quotes to match the form
// the ETag header has.
std::string DecodeEntities(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '&')
        {
            out.push_back(text[i]);
            continue;
        }
        size_t end = text.find(';', i);
        // A ';' more than 8 characters after the '&' is taken as unrelated, so names have at most
        // 7 characters. The '&' is then kept as plain text and scanning goes on right behind it.
        if (end == std::string_view::npos || end - i > 8)
        {
            out.push_back('&');
            continue;
        }
        std::string_view name = text.substr(i + 1, end - i - 1);
        if (name == "amp")
            out.push_back('&');
        else if (name == "lt")
            out.push_back('<');
        else if (name == "gt")
            out.push_back('>');
        else if (name == "quot")
            out.push_back('"');
        else if (name == "apos")
            out.push_back('\'');
        else
        {
            // Names other than the five above are copied through unchanged, with their '&' and
            // ';'.
            out.append(text.substr(i, end - i + 1));
        }
        // Lands on the ';' so that the loop's own increment steps past it.
        i = end;
    }
    return out;
}

std::string Trim(std::string_view text)
{
    size_t a = 0, b = text.size();
    while (a < b && std::isspace(static_cast<unsigned char>(text[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(text[b - 1])))
        --b;
    return std::string(text.substr(a, b - a));
}

} // namespace

// Walks from tag to tag and collects one entry per response element. Entries are added only at the
// closing tag, so an answer cut off in the middle keeps the complete responses and drops the last
// one.
std::vector<RemoteEntry> ParseMultistatus(std::string_view xml)
{
    std::vector<RemoteEntry> entries;
    bool inResponse = false, isCollection = false;
    std::string href, etag, *capture = nullptr;
    size_t textStart = 0;
    size_t pos = 0;
    while ((pos = xml.find('<', pos)) != std::string_view::npos)
    {
        size_t close = xml.find('>', pos);
        if (close == std::string_view::npos)
            break;
        std::string_view tag = xml.substr(pos + 1, close - pos - 1);
        // The previous tag opened an href or getetag, so the text between it and this tag is its
        // value. This has to run before the tag itself is looked at, because a closing response
        // tag uses the values.
        if (capture)
        {
            *capture = Trim(DecodeEntities(xml.substr(textStart, pos - textStart)));
            capture = nullptr;
        }
        // Moves past '>' before any continue, or the search would find the same '<' forever. It is
        // also where the text of an opening tag begins.
        pos = close + 1;
        if (tag.empty() || tag[0] == '?' || tag[0] == '!')
            continue;
        bool closing = tag[0] == '/';
        bool selfClosing = tag.back() == '/';
        std::string_view name = tag.substr(closing ? 1 : 0);
        size_t nameEnd = 0;
        // Cuts off attributes and a trailing '/', then the namespace prefix: both "D:collection/"
        // and "d:collection xmlns:d=..." end up as "collection".
        while (nameEnd < name.size() && !std::isspace(static_cast<unsigned char>(name[nameEnd])) && name[nameEnd] != '/')
            ++nameEnd;
        name = name.substr(0, nameEnd);
        if (size_t colon = name.find(':'); colon != std::string_view::npos)
            name = name.substr(colon + 1);
        std::string local = Lower(name);
        if (local == "response")
        {
            if (!closing)
            {
                // Clears what the last response left behind, so an entry without an ETag does not
                // inherit its neighbour's.
                inResponse = true;
                isCollection = false;
                href.clear();
                etag.clear();
            }
            else if (inResponse)
            {
                inResponse = false;
                // An href of "/dav/plume/me/devices/a%20b.json" gives the name "a b.json". One
                // ending in "devices/" loses its slash, counts as a folder and is skipped, which
                // also drops the listed folder itself.
                std::string path = PercentDecode(href);
                while (!path.empty() && path.back() == '/')
                {
                    path.pop_back();
                    isCollection = true; // a folder's href ends with '/'
                }
                size_t slash = path.rfind('/');
                std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
                if (!isCollection && !last.empty())
                    entries.push_back({ last, etag });
            }
        }
        else if (inResponse && !closing && !selfClosing && (local == "href" || local == "getetag"))
        {
            // A self-closing getetag never gets here: it has no text, and the capture would pick
            // up whatever stands before the next tag.
            capture = local == "href" ? &href : &etag;
            textStart = pos;
        }
        else if (inResponse && !closing && local == "collection")
            isCollection = true;
    }
    return entries;
}

// What one request came back with. A non-empty error means the transfer itself failed; an HTTP
// status such as 404 or 500 leaves it empty. tooLarge and incomplete narrow down a failure and
// come together with an error text.
struct WebDavTransport::Response
{
    long status { 0 };
    std::string body;
    std::string etag;
    std::string error;
    bool tooLarge { false };
    bool incomplete { false };
};

namespace
{

// State for OnBody. The flag is needed because libcurl reports a refused chunk only as a general
// write error.
struct Sink
{
    std::string* body;
    size_t maxBytes;
    bool tooLarge { false };
};

size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    size_t bytes = size * count;
    // The limit is inclusive: with 65536 allowed and 65000 held, a chunk of 536 bytes fits and one
    // of 537 ends the transfer.
    if (sink->body->size() + bytes > sink->maxBytes)
    {
        sink->tooLarge = true;
        return 0; // stops the transfer
    }
    sink->body->append(data, bytes);
    return bytes;
}

// Gets one header line per call, not null-terminated and with its line end, which Trim removes.
// The quotes of the ETag stay. It must return the full size, since libcurl takes any other number
// as a failure.
size_t OnHeader(char* data, size_t size, size_t count, void* user)
{
    auto* etag = static_cast<std::string*>(user);
    std::string_view line(data, size * count);
    if (line.size() > 5 && Lower(line.substr(0, 5)) == "etag:")
        *etag = Trim(line.substr(5));
    return size * count;
}

} // namespace

WebDavTransport::WebDavTransport(WebDavSettings settings, std::string account)
    : m_settings(std::move(settings)), m_account(std::move(account))
{
    GlobalInit();
    // Reads the members, as the parameters have been moved from. A url ending in "/dav" or "/dav/"
    // with account "me" gives the same m_devices, ending in "/dav/plume/me/devices/".
    m_base = m_settings.url;
    if (m_base.empty() || m_base.back() != '/')
        m_base.push_back('/');
    // Account names are checked to be plain path segments (see CloudSettings), no escaping needed.
    m_devices = m_base + "plume/" + m_account + "/devices/";
}

bool WebDavTransport::IsUsableUrl(std::string_view url, std::string& why)
{
    std::string lower = Lower(url);
    // rfind with position 0 is a prefix test; the result is the length of the scheme to skip, or 0
    // when neither matches.
    size_t scheme = lower.rfind("http://", 0) == 0 ? 7 : lower.rfind("https://", 0) == 0 ? 8 : 0;
    if (scheme == 0)
    {
        why = "the WebDAV address must start with http:// or https://";
        return false;
    }
    std::string_view rest = url.substr(scheme);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.empty())
    {
        why = "the WebDAV address has no host";
        return false;
    }
    // Only the part before the first '/', '?' or '#' is searched, so an '@' in the path is fine.
    // Credentials here would show up in Describe and in error texts, which quote the URL.
    if (authority.find('@') != std::string_view::npos)
    {
        why = "the WebDAV address holds a user or password; put them in their own settings";
        return false;
    }
    // Folder and file names are appended to this address; after a '?' or '#' they would land in
    // the query or fragment instead of the path.
    if (url.find_first_of("?# \t\r\n") != std::string_view::npos)
    {
        why = "the WebDAV address must be a plain folder address";
        return false;
    }
    return true;
}

std::string WebDavTransport::Describe() const { return "the WebDAV server " + m_base; }

void WebDavTransport::Abort()
{
    // Set before the lock is taken. The open-socket callback checks the flag under the same lock,
    // so a socket is either in the set for the loop below or never opened. Sockets are shut down
    // but not closed here, because libcurl still owns them.
    m_aborted = true;
    // The progress callback alone notices only about once a second; a shut-down socket ends a
    // wait for the server at once.
    std::lock_guard lock(m_socketsMutex);
    for (int fd : m_sockets)
        ::shutdown(fd, SHUT_RDWR);
}

// Runs one request to its end on the calling thread. Failures of the transfer set m_lastFailure
// and response.error; judging the HTTP status is left to the caller.
WebDavTransport::Response WebDavTransport::Perform(const char* method, const std::string& url,
                                                   const std::vector<std::string>& headers, const std::string* body,
                                                   size_t maxBytes)
{
    Response response;
    if (m_aborted)
    {
        response.error = "the game is closing";
        return response;
    }
    CURL* curl = curl_easy_init();
    if (!curl)
    {
        response.error = "libcurl could not start a transfer";
        return response;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Sink sink { &response.body, maxBytes };
    curl_slist* list = nullptr;
    for (const auto& header : headers)
        list = curl_slist_append(list, header.c_str());
    // An empty "Expect:" stops libcurl from sending "Expect: 100-continue" and waiting for the
    // server's go-ahead before larger bodies.
    list = curl_slist_append(list, "Expect:");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    // Keeps libcurl from using signals for timeouts, which is not safe with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Redirects come back as plain statuses; Prepare relies on seeing the 301 itself.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, m_settings.connectTimeoutSeconds);
    // Below 1 byte per second for stallTimeoutSeconds ends the transfer. There is no limit on the
    // total time, so a slow but moving transfer may finish.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, m_settings.stallTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response.etag);
    // Asked about at least once a second, also while nothing moves: ends the transfer on Abort().
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    // The '+' turns the lambda into a plain function pointer, which the variadic curl_easy_setopt
    // needs. A non-zero return ends the transfer.
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, +[](void* aborted, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
        return static_cast<std::atomic<bool>*>(aborted)->load() ? 1 : 0;
    });
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &m_aborted);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION,
                     +[](void* self, curlsocktype, curl_sockaddr* address) -> curl_socket_t {
                         auto* transport = static_cast<WebDavTransport*>(self);
                         std::lock_guard lock(transport->m_socketsMutex);
                         if (transport->m_aborted)
                             return CURL_SOCKET_BAD;
                         int fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
                         if (fd >= 0)
                             transport->m_sockets.insert(fd);
                         return fd >= 0 ? fd : CURL_SOCKET_BAD;
                     });
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, this);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, +[](void* self, curl_socket_t fd) -> int {
        auto* transport = static_cast<WebDavTransport*>(self);
        // Closed under the lock, so Abort() never shuts down a number already reused.
        std::lock_guard lock(transport->m_socketsMutex);
        transport->m_sockets.erase(fd);
        return ::close(fd);
    });
    if (!m_settings.user.empty() || !m_settings.password.empty())
    {
        // With both allowed, libcurl picks the stronger method the server offers.
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC | CURLAUTH_DIGEST));
        curl_easy_setopt(curl, CURLOPT_USERNAME, m_settings.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, m_settings.password.c_str());
    }
    if (body)
    {
        // libcurl does not copy the body, so it must stay alive until the transfer is over. The
        // custom method set above keeps the request from going out as a POST.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body->size()));
    }
    if (std::string_view(method) == "HEAD")
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    if (code != CURLE_OK)
    {
        // Network trouble counts as Unreachable, including both timeouts set above, which arrive
        // as CURLE_OPERATION_TIMEDOUT.
        switch (code)
        {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_SSL_CONNECT_ERROR:
            m_lastFailure = CloudFailure::Unreachable;
            break;
        default:
            m_lastFailure = CloudFailure::Other;
        }
        response.tooLarge = sink.tooLarge;
        // The connection ended before the length the server had announced was reached.
        response.incomplete = code == CURLE_PARTIAL_FILE;
        // m_aborted is checked as well because a socket shut down by Abort can surface as an
        // ordinary receive error. The buffer may be empty, hence the general text as a fallback.
        response.error = sink.tooLarge                  ? "the answer is larger than " + std::to_string(maxBytes) + " bytes"
                         : code == CURLE_ABORTED_BY_CALLBACK || m_aborted ? std::string("the game is closing")
                                                             : std::string(errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
    }
    // The header list must outlive the transfer. Cleanup closes the connection through the
    // callback above, which locks m_socketsMutex, so that mutex must not be held here.
    curl_slist_free_all(list);
    curl_easy_cleanup(curl);
    return response;
}

std::string WebDavTransport::StatusError(const char* what, const std::string& url, long status)
{
    // Every status other than 401 is recorded as Refused, a 500 as much as a 403.
    m_lastFailure = status == 401 ? CloudFailure::WrongPassword : CloudFailure::Refused;
    std::string reason = status == 401 ? " (the user or password is not accepted)" : status == 403 ? " (refused)" : "";
    return std::string(what) + " " + url + " answered " + std::to_string(status) + reason;
}

// Makes the folders from the outside in, since MKCOL needs an existing parent. Calling it again is
// harmless: folders already there pass as 405. A failed transfer ends it at once; only unexpected
// statuses are retried.
bool WebDavTransport::Prepare(std::string& error)
{
    for (const std::string& folder : { m_base + "plume/", m_base + "plume/" + m_account + "/", m_devices })
    {
        for (int attempt = 0;; ++attempt)
        {
            Response response = Perform("MKCOL", folder, {}, nullptr, 64 * 1024);
            if (!response.error.empty())
            {
                error = "MKCOL " + folder + ": " + response.error;
                return false;
            }
            // 201 made; 405 the folder is already there. Some servers say 301 for an existing folder.
            if (response.status == 201 || response.status == 405 || response.status == 301)
                break;
            // Another device making the same folder at this moment (423 Locked, 409, ...): it may
            // exist now.
            Response probe = Perform("PROPFIND", folder, { "Depth: 0" }, nullptr, 64 * 1024);
            // A failed probe is not an error of its own; it just leads to another try.
            if (probe.error.empty() && probe.status == 207)
                break;
            // Four tries per folder, with pauses of 20, 40 and 60 ms between them. The error names
            // the status of the last MKCOL, not of the probe.
            if (attempt == 3)
            {
                error = StatusError("MKCOL", folder, response.status);
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20 * (attempt + 1)));
        }
    }
    return true;
}

// Leaves entries untouched on failure and replaces their content on success.
bool WebDavTransport::List(std::vector<RemoteEntry>& entries, std::string& error)
{
    static const std::string query = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                                     "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:resourcetype/><D:getetag/></D:prop></D:propfind>";
    // Depth 1 asks for the folder and its direct children. The answer may hold up to 8 MiB (8 <<
    // 20 bytes); a longer one fails as an error, not as a shortened list.
    Response response = Perform("PROPFIND", m_devices, { "Depth: 1", "Content-Type: application/xml; charset=utf-8" }, &query,
                                size_t(8) << 20);
    if (!response.error.empty())
    {
        error = "PROPFIND " + m_devices + ": " + response.error;
        return false;
    }
    if (response.status != 207)
    {
        error = StatusError("PROPFIND", m_devices, response.status);
        return false;
    }
    entries = ParseMultistatus(response.body);
    return true;
}

FetchResult WebDavTransport::Fetch(const std::string& name, size_t maxBytes)
{
    FetchResult result;
    std::string url = m_devices + name;
    Response response = Perform("GET", url, {}, nullptr, maxBytes);
    // tooLarge and incomplete come before the general error check, because both also carry an
    // error text and would otherwise lose their own status.
    if (response.tooLarge)
    {
        result.status = TransferStatus::TooLarge;
        result.error = "GET " + url + ": " + response.error;
        return result;
    }
    if (response.incomplete)
    {
        result.status = TransferStatus::Incomplete;
        result.error = "GET " + url + ": the answer ended short of its length (a torn read)";
        return result;
    }
    if (!response.error.empty())
    {
        result.error = "GET " + url + ": " + response.error;
        return result;
    }
    // A file that is not there gets its own status and no error text, and leaves m_lastFailure
    // alone.
    if (response.status == 404)
    {
        result.status = TransferStatus::Missing;
        return result;
    }
    if (response.status != 200)
    {
        result.error = StatusError("GET", url, response.status);
        return result;
    }
    result.status = TransferStatus::Ok;
    result.bytes.assign(response.body.begin(), response.body.end());
    result.etag = response.etag;
    return result;
}

PutResult WebDavTransport::Put(const std::string& name, const std::string& bytes, const PutCondition& condition)
{
    PutResult result;
    std::string url = m_devices + name;
    std::vector<std::string> headers { "Content-Type: application/json" };
    // A known ETag wins over ifNoneMatch. An empty one cannot be matched and falls through; with
    // neither condition the write is unconditional.
    if (condition.ifMatch && !condition.ifMatch->empty())
        headers.push_back("If-Match: " + *condition.ifMatch);
    else if (condition.ifNoneMatch)
        headers.push_back("If-None-Match: *");
    Response response = Perform("PUT", url, headers, &bytes, 64 * 1024);
    if (!response.error.empty())
    {
        result.error = "PUT " + url + ": " + response.error;
        return result;
    }
    // The server refused the condition sent above, so this is told apart from other statuses and
    // does not touch m_lastFailure.
    if (response.status == 412)
    {
        result.status = TransferStatus::PreconditionFailed;
        result.error = "PUT " + url + ": the file changed since this device last wrote it";
        return result;
    }
    if (response.status != 200 && response.status != 201 && response.status != 204)
    {
        result.error = StatusError("PUT", url, response.status);
        return result;
    }
    result.status = TransferStatus::Ok;
    // Stays empty when the server sends no ETag with its answer; passed back as ifMatch, it then
    // adds no If-Match header.
    result.etag = response.etag;
    return result;
}

} // namespace Engine
