#include "platform/web/internal/web_transfer.h"

#include "platform/web/internal/curl_api.h"

#include <cstdio>
#include <cstring>

namespace pz {
namespace {

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<WebRequest::Transfer*>(user);
    size_t n = size * count;
    if (t->body.size() + n > t->settings.maxReplyBytes) {
        t->overCap = true;
        return 0;  // curl aborts with CURLE_WRITE_ERROR
    }
    t->body.append(data, n);
    return n;
}

std::string seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", s);
    return buf;
}

bool contains(const char* text, const char* part) { return std::strstr(text, part) != nullptr; }

}  // namespace

WebRequest::Transfer::~Transfer() {
    if (easy) curl->easy_cleanup(easy);
}

bool WebRequest::Transfer::setUp(const std::string& url, const WebSettings& s, void* owner) {
    settings = s;
    curl = loadCurl();
    easy = curl ? curl->easy_init() : nullptr;
    if (!easy) return false;
    auto set = curl->easy_setopt;
    auto ms = [](double sec) { return static_cast<long>(sec * 1000 + 0.5); };
    set(easy, CURLOPT_URL, url.c_str());
    set(easy, CURLOPT_PRIVATE, owner);
    set(easy, CURLOPT_ERRORBUFFER, errbuf);
    set(easy, CURLOPT_NOSIGNAL, 1L);
    set(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    set(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(easy, CURLOPT_FOLLOWLOCATION, 1L);
    set(easy, CURLOPT_MAXREDIRS, static_cast<long>(s.maxRedirects));
    set(easy, CURLOPT_CONNECTTIMEOUT_MS, ms(s.connectTimeoutSec));
    set(easy, CURLOPT_TIMEOUT_MS, ms(s.totalTimeoutSec));
    set(easy, CURLOPT_LOW_SPEED_LIMIT, s.lowSpeedBytesPerSec);
    set(easy, CURLOPT_LOW_SPEED_TIME, s.lowSpeedTimeSec);
    set(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s.maxReplyBytes));
    set(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    set(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    set(easy, CURLOPT_USERAGENT, "PilotZarvok/1");
    set(easy, CURLOPT_WRITEFUNCTION, onBody);
    set(easy, CURLOPT_WRITEDATA, this);
    return true;
}

long WebRequest::Transfer::status() const {
    long code = 0;
    if (easy) curl->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    return code;
}

std::string WebRequest::Transfer::outcome(CURLcode code, const std::string& url) const {
    // Errors name the host the transfer last talked to (after redirects), never the path.
    std::string where = url;
    char* effective = nullptr;
    if (easy && curl->easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
        where = effective;
    const std::string peer = hostAndPort(where);

    if (overCap || code == CURLE_FILESIZE_EXCEEDED)
        return "reply too large (over " + std::to_string(settings.maxReplyBytes) + " bytes)";
    switch (code) {
    case CURLE_OK: {
        long st = status();
        if (st >= 200 && st < 300) return "";
        return "HTTP " + std::to_string(st);
    }
    case CURLE_UNSUPPORTED_PROTOCOL:
        // Also what curl says to a reply without a status line (HTTP/0.9).
        if (contains(errbuf, "HTTP/0.9")) return "not an HTTP/1 reply from " + peer + " (HTTP/0.9)";
        return "unsupported address";
    case CURLE_URL_MALFORMAT:
        return "malformed address";
    case CURLE_COULDNT_RESOLVE_HOST:
        return "could not resolve host " + peer.substr(0, peer.rfind(':'));
    case CURLE_COULDNT_CONNECT:
        return "could not connect to " + peer;
    case CURLE_OPERATION_TIMEDOUT: {
        if (contains(errbuf, "too slow"))
            return "reply too slow from " + peer + " (under " + std::to_string(settings.lowSpeedBytesPerSec) +
                   " bytes/s for " + std::to_string(settings.lowSpeedTimeSec) + " s)";
        curl_off_t connectUs = 0;
        curl->easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connectUs);
        if (connectUs == 0 && contains(errbuf, "onnect"))
            return "timed out after " + seconds(settings.connectTimeoutSec) + " s connecting to " + peer;
        return "timed out after " + seconds(settings.totalTimeoutSec) + " s waiting for " + peer;
    }
    case CURLE_TOO_MANY_REDIRECTS:
        return "too many redirects (more than " + std::to_string(settings.maxRedirects) + ")";
    case CURLE_GOT_NOTHING:
        return "empty reply from " + peer;
    case CURLE_PARTIAL_FILE:
        return "reply cut short by " + peer;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        return "connection to " + peer + " broke off";
    case CURLE_PEER_FAILED_VERIFICATION:
        return "TLS certificate of " + peer + " not trusted";
    case CURLE_SSL_CONNECT_ERROR:
        return "TLS handshake with " + peer + " failed";
    default:
        // curl's own words; its messages name hosts, not paths.
        return std::string(errbuf[0] ? errbuf : curl->easy_strerror(code));
    }
}

std::string hostAndPort(const std::string& url) {
    std::string host = "?", port = "?";
    const CurlApi* c = loadCurl();
    if (CURLU* u = c ? c->url() : nullptr) {
        if (c->url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
            char* h = nullptr;
            char* p = nullptr;
            if (c->url_get(u, CURLUPART_HOST, &h, 0) == CURLUE_OK) host = h;
            if (c->url_get(u, CURLUPART_PORT, &p, CURLU_DEFAULT_PORT) == CURLUE_OK) port = p;
            c->free(h);
            c->free(p);
        }
        c->url_cleanup(u);
    }
    return host + ":" + port;
}

}  // namespace pz
