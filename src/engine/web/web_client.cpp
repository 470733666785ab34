#include "engine/web/web_client.h"

#include <curl/curl.h>

#include <utility>

namespace skidline::engine {

namespace {

CURLM* asMulti(void* multi) {
    return static_cast<CURLM*>(multi);
}

}  // namespace

// One transfer in flight. The easy handle points back at it for the body callback.
struct WebClient::Transfer {
    RequestId id = 0;
    Completion done;
    CURL* easy = nullptr;
    std::string body;
    size_t maxBodyBytes = 0;
    bool tooLarge = false;
    char curlError[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
    }

    static size_t receive(char* data, size_t size, size_t count, void* self) {
        auto* transfer = static_cast<Transfer*>(self);
        size_t bytes = size * count;
        if (transfer->body.size() + bytes > transfer->maxBodyBytes) {
            // Returning less than was given makes curl abort the transfer at once.
            transfer->tooLarge = true;
            return 0;
        }
        transfer->body.append(data, bytes);
        return bytes;
    }
};

WebClient::WebClient(WebLimits limits) : limits_(std::move(limits)) {
    // Counted by curl, so clients may come and go.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
}

WebClient::~WebClient() {
    for (auto& [id, transfer] : running_) curl_multi_remove_handle(asMulti(multi_), transfer->easy);
    running_.clear();
    if (multi_) curl_multi_cleanup(asMulti(multi_));
    curl_global_cleanup();
}

RequestId WebClient::get(const std::string& url, Completion done) {
    RequestId id = nextId_++;
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->done = std::move(done);
    transfer->maxBodyBytes = limits_.maxBodyBytes;
    transfer->easy = curl_easy_init();
    CURL* easy = transfer->easy;
    if (!easy || !multi_) {
        finishNow(id, std::move(transfer->done), "the web client could not start a request");
        return id;
    }
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->curlError);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::receive);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
    // Stops early when the server announces a body over the limit; the body callback catches
    // bodies that do not say their size.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(limits_.maxBodyBytes));
    // Timeouts by signal do not mix with a game's threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    if (!limits_.certificateAuthorities.empty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, limits_.certificateAuthorities.c_str());
    CURLcode urlSet = curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    if (urlSet != CURLE_OK || curl_multi_add_handle(asMulti(multi_), easy) != CURLM_OK) {
        finishNow(id, std::move(transfer->done),
                  urlSet != CURLE_OK ? curl_easy_strerror(urlSet) : "the request could not start");
        return id;
    }
    running_.emplace(id, std::move(transfer));
    return id;
}

void WebClient::finishNow(RequestId id, Completion done, std::string error) {
    // Still delivered from update(), like every other completion.
    finished_.push_back({id, std::move(done), {true, {}, 0, std::move(error)}});
}

void WebClient::cancel(RequestId id) {
    if (auto it = running_.find(id); it != running_.end()) {
        curl_multi_remove_handle(asMulti(multi_), it->second->easy);
        running_.erase(it);
        return;
    }
    std::erase_if(finished_, [id](const Finished& f) { return f.id == id; });
}

size_t WebClient::pending() const {
    return running_.size() + finished_.size();
}

void WebClient::collectEnded() {
    int stillRunning = 0;
    curl_multi_perform(asMulti(multi_), &stillRunning);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(asMulti(multi_), &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* raw = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &raw);
        CURLcode result = message->data.result;
        auto it = running_.find(raw->id);
        if (it == running_.end()) continue;
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        running_.erase(it);
        curl_multi_remove_handle(asMulti(multi_), transfer->easy);

        WebResponse response;
        curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &response.status);
        if (result == CURLE_OK) response.text = std::move(transfer->body);
        if (result != CURLE_OK) {
            response.failed = true;
            if (transfer->tooLarge || result == CURLE_FILESIZE_EXCEEDED)
                response.error =
                    "the answer was larger than " + std::to_string(limits_.maxBodyBytes) + " bytes";
            else
                response.error =
                    transfer->curlError[0] ? transfer->curlError : curl_easy_strerror(result);
        }
        finished_.push_back({transfer->id, std::move(transfer->done), std::move(response)});
    }
}

void WebClient::update(double) {
    // With nothing under way curl has nothing to do (it would still read the clock).
    if (multi_ && !running_.empty()) collectEnded();
    // What has ended by now is delivered; completions may start requests (those run from the
    // next frame on) or cancel ones still queued here, which then never arrive.
    size_t due = finished_.size();
    while (due-- > 0 && !finished_.empty()) {
        Finished next = std::move(finished_.front());
        finished_.pop_front();
        if (next.done) next.done(next.response);
    }
}

}  // namespace skidline::engine
