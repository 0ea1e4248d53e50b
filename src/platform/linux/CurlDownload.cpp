#include "platform/linux/CurlDownload.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <mutex>
#include <string>

#include "common/FileIo.h"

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

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

bool AllowedDownloadAddress(const std::string& url) {
    if (StartsWith(url, "https://")) return true;
    for (const char* local : {"http://127.0.0.1:", "http://127.0.0.1/", "http://localhost:", "http://localhost/",
                              "http://[::1]:", "http://[::1]/"})
        if (StartsWith(url, local)) return true;
    return false;
}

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
    bool ready = false;
};

std::once_flag curlOpened;
Curl curlApi;

const Curl& OpenCurl() {
    std::call_once(curlOpened, [] {
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return;
        Curl c;
        c.globalInit = reinterpret_cast<decltype(c.globalInit)>(dlsym(lib, "curl_global_init"));
        c.globalCleanup = reinterpret_cast<decltype(c.globalCleanup)>(dlsym(lib, "curl_global_cleanup"));
        c.easyInit = reinterpret_cast<decltype(c.easyInit)>(dlsym(lib, "curl_easy_init"));
        c.easySetopt = reinterpret_cast<decltype(c.easySetopt)>(dlsym(lib, "curl_easy_setopt"));
        c.easyPerform = reinterpret_cast<decltype(c.easyPerform)>(dlsym(lib, "curl_easy_perform"));
        c.easyCleanup = reinterpret_cast<decltype(c.easyCleanup)>(dlsym(lib, "curl_easy_cleanup"));
        c.easyStrerror = reinterpret_cast<decltype(c.easyStrerror)>(dlsym(lib, "curl_easy_strerror"));
        c.ready = c.globalInit && c.globalCleanup && c.easyInit && c.easySetopt && c.easyPerform && c.easyCleanup &&
                  c.easyStrerror && c.globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        curlApi = c;
    });
    return curlApi;
}

}  // namespace

CurlDownload::CurlDownload() = default;
CurlDownload::~CurlDownload() {
    if (curlApi.ready) curlApi.globalCleanup();
}

IoResult CurlDownload::Download(const std::string& url, const std::string& destination) {
    if (!AllowedDownloadAddress(url)) return IoResult::Fail("只从 HTTPS 地址下载：" + url);
    const Curl& api = OpenCurl();
    if (!api.ready) return IoResult::Fail("无法下载 " + url + "：找不到 libcurl");
    CURL* curl = api.easyInit();
    if (!curl) return IoResult::Fail("无法下载 " + url);
    std::string body;
    api.easySetopt(curl, CURLOPT_URL, url.c_str());
    api.easySetopt(curl, CURLOPT_PROTOCOLS_STR, StartsWith(url, "https://") ? "https" : "http");
    api.easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    api.easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    api.easySetopt(curl, CURLOPT_MAXREDIRS, 5L);
    api.easySetopt(curl, CURLOPT_CONNECTTIMEOUT, 5L);
    api.easySetopt(curl, CURLOPT_TIMEOUT, 10L);  // the window is never kept waiting longer
    api.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    api.easySetopt(curl, CURLOPT_FAILONERROR, 1L);
    api.easySetopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    api.easySetopt(curl, CURLOPT_WRITEDATA, &body);
    const CURLcode code = api.easyPerform(curl);
    api.easyCleanup(curl);
    if (code != CURLE_OK) return IoResult::Fail("无法下载 " + url + "：" + api.easyStrerror(code));
    // Only a complete download replaces version.ini.
    return WriteFileAtomically(destination, body);
}

}  // namespace varnholm
