#include "platform/linux/CurlDownload.h"

#include <curl/curl.h>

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

CurlDownload::CurlDownload() { curl_global_init(CURL_GLOBAL_DEFAULT); }
CurlDownload::~CurlDownload() { curl_global_cleanup(); }

IoResult CurlDownload::Download(const std::string& url, const std::string& destination) {
    if (!AllowedDownloadAddress(url)) return IoResult::Fail("只从 HTTPS 地址下载：" + url);
    CURL* curl = curl_easy_init();
    if (!curl) return IoResult::Fail("无法下载 " + url);
    std::string body;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, StartsWith(url, "https://") ? "https" : "http");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 5L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);  // the window is never kept waiting longer
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    if (code != CURLE_OK) return IoResult::Fail("无法下载 " + url + "：" + curl_easy_strerror(code));
    // Only a complete download replaces version.ini.
    return WriteFileAtomically(destination, body);
}

}  // namespace varnholm
