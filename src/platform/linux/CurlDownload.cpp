#include "platform/linux/CurlDownload.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <mutex>
#include <string>

#include "common/FileIo.h"
#include "platform/linux/LateSymbols.h"

namespace varnholm {
namespace {

constexpr std::size_t kMaxBytes = 64 * 1024;  // a version file is a few bytes

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* out) {
    auto* body = static_cast<std::string*>(out);
    const std::size_t n = size * count;
    if (body->size() + n > kMaxBytes) return 0;  // aborts the transfer
    body->append(data, n);
    return n;
}

}  // namespace

// libcurl and the TLS and network libraries behind it are opened at the
// first download, never at start-up: they cost the launcher's start time and
// memory for a check that runs rarely. Downloads run one at a time, on one worker.
namespace {

struct Curl {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_global_cleanup) globalCleanup = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_url) url = nullptr;
    decltype(&curl_url_set) urlSet = nullptr;
    decltype(&curl_url_get) urlGet = nullptr;
    decltype(&curl_url_cleanup) urlCleanup = nullptr;
    decltype(&curl_free) free = nullptr;
    bool ready = false;
};

std::once_flag curlOpened;
Curl curlApi;

const Curl& OpenCurl() {
    std::call_once(curlOpened, [] {
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return;
        Curl c;
        bool ok = true;
        LateSymbol(lib, c.globalInit, "curl_global_init", ok);
        LateSymbol(lib, c.globalCleanup, "curl_global_cleanup", ok);
        LateSymbol(lib, c.easyInit, "curl_easy_init", ok);
        LateSymbol(lib, c.easySetopt, "curl_easy_setopt", ok);
        LateSymbol(lib, c.easyPerform, "curl_easy_perform", ok);
        LateSymbol(lib, c.easyCleanup, "curl_easy_cleanup", ok);
        LateSymbol(lib, c.easyStrerror, "curl_easy_strerror", ok);
        LateSymbol(lib, c.url, "curl_url", ok);
        LateSymbol(lib, c.urlSet, "curl_url_set", ok);
        LateSymbol(lib, c.urlGet, "curl_url_get", ok);
        LateSymbol(lib, c.urlCleanup, "curl_url_cleanup", ok);
        LateSymbol(lib, c.free, "curl_free", ok);
        c.ready = ok && c.globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        curlApi = c;
    });
    return curlApi;
}

// Asked by libcurl while it waits and transfers: a quitting program stops it.
int StopWhenCancelled(void* cancelled, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(cancelled)->load() ? 1 : 0;
}

// One part of an address as libcurl reads it, "" when it has none.
std::string UrlPart(const Curl& api, CURLU* url, CURLUPart what) {
    char* part = nullptr;
    if (api.urlGet(url, what, &part, 0) != CURLUE_OK || !part) return {};
    std::string text(part);
    api.free(part);
    return text;
}

}  // namespace

bool AllowedDownloadAddress(const std::string& address) {
    // Read as libcurl will read it, not by its first letters: in
    // "http://localhost:80@example.org/" the host is example.org.
    const Curl& api = OpenCurl();
    if (!api.ready) return false;
    CURLU* url = api.url();
    if (!url) return false;
    bool allowed = false;
    if (api.urlSet(url, CURLUPART_URL, address.c_str(), 0) == CURLUE_OK) {
        const std::string scheme = UrlPart(api, url, CURLUPART_SCHEME);
        const std::string host = UrlPart(api, url, CURLUPART_HOST);
        // Plain HTTP only to this machine (a test server); everything else over HTTPS.
        allowed = !host.empty() && (scheme == "https" || (scheme == "http" && (host == "127.0.0.1" || host == "[::1]" ||
                                                                              host == "localhost")));
    }
    api.urlCleanup(url);
    return allowed;
}

CurlDownload::CurlDownload() = default;
CurlDownload::~CurlDownload() {
    if (curlApi.ready) curlApi.globalCleanup();
}

IoResult CurlDownload::Download(const std::string& url, const std::string& destination) {
    const Curl& api = OpenCurl();
    if (!api.ready) return IoResult::Fail("无法下载 " + url + "：找不到 libcurl");
    if (cancelled_) return IoResult::Fail("下载已取消：" + url);
    if (!AllowedDownloadAddress(url)) return IoResult::Fail("只从 HTTPS 地址下载：" + url);
    CURL* curl = api.easyInit();
    if (!curl) return IoResult::Fail("无法下载 " + url);
    std::string body;
    api.easySetopt(curl, CURLOPT_URL, url.c_str());
    api.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "https,http");  // http only to this machine, checked above
    api.easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    api.easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    api.easySetopt(curl, CURLOPT_MAXREDIRS, 5L);
    api.easySetopt(curl, CURLOPT_CONNECTTIMEOUT, 5L);
    api.easySetopt(curl, CURLOPT_TIMEOUT, 10L);  // the window is never kept waiting longer
    api.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    api.easySetopt(curl, CURLOPT_FAILONERROR, 1L);
    api.easySetopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    api.easySetopt(curl, CURLOPT_WRITEDATA, &body);
    api.easySetopt(curl, CURLOPT_XFERINFOFUNCTION, StopWhenCancelled);
    api.easySetopt(curl, CURLOPT_XFERINFODATA, &cancelled_);
    api.easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    const CURLcode code = api.easyPerform(curl);
    api.easyCleanup(curl);
    if (code != CURLE_OK) return IoResult::Fail("无法下载 " + url + "：" + api.easyStrerror(code));
    // Only a complete download replaces version.ini.
    return WriteFileAtomically(destination, body);
}

}  // namespace varnholm
