#pragma once
// Downloads over HTTPS with libcurl: bounded in time and size, written to the
// destination only when complete.
#include <atomic>

#include "platform/Ports.h"

namespace varnholm {

class CurlDownload : public DownloadPort {
public:
    CurlDownload();
    ~CurlDownload() override;
    IoResult Download(const std::string& url, const std::string& destination) override;
    void Cancel() override { cancelled_ = true; }

private:
    std::atomic<bool> cancelled_{false};
};

// HTTPS only; plain HTTP only to this machine (a test server on 127.0.0.1).
bool AllowedDownloadAddress(const std::string& url);

}  // namespace varnholm
