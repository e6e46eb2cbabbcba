#include "FileDetailsReader.h"

#include "FileDetailsReading.h"

#include <chrono>

namespace {

// Reads that hang are each a thread; at most this many are left waiting at once.
constexpr int kMaxHangingReads = 4;

// One read on its own thread; whoever ends last frees it.
struct Attempt {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool givenUp = false;
    FileDetails details;
};

} // namespace

struct FileDetailsReader::Hanging {
    std::mutex mutex;
    int count = 0;
};

FileDetailsReader::FileDetailsReader(unsigned giveUpMs, Read read)
    : giveUpMs_(giveUpMs), read_(read ? std::move(read) : Read(ReadFileDetails)),
      hanging_(std::make_shared<Hanging>()), worker_([this] { Run(); }) {}

FileDetailsReader::~FileDetailsReader() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

FileDetails FileDetailsReader::DetailsFor(const std::string& file) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (file != wanted_) {
        wanted_ = file;
        changed_.notify_all();
    }
    return readFor_ == file ? details_ : FileDetails();
}

FileDetails FileDetailsReader::WaitForDetails(const std::string& file) {
    DetailsFor(file);
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, std::chrono::milliseconds(giveUpMs_ + 1000),
                      [&] { return stopping_ || readFor_ == file; });
    return readFor_ == file ? details_ : FileDetails();
}

void FileDetailsReader::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || wanted_ != readFor_; });
        if (stopping_)
            return;
        const std::string file = wanted_;
        lock.unlock();
        FileDetails details = file.empty() ? FileDetails() : ReadWithinBound(file);
        lock.lock();
        readFor_ = file;
        details_ = std::move(details);
        changed_.notify_all();
    }
}

FileDetails FileDetailsReader::ReadWithinBound(const std::string& file) {
    {
        std::lock_guard<std::mutex> lock(hanging_->mutex);
        if (hanging_->count >= kMaxHangingReads)
            return {};
    }
    auto attempt = std::make_shared<Attempt>();
    std::thread([attempt, file, read = read_, hanging = hanging_] {
        FileDetails details = read(file);
        std::lock_guard<std::mutex> lock(attempt->mutex);
        attempt->details = std::move(details);
        attempt->done = true;
        attempt->finished.notify_all();
        if (attempt->givenUp) {
            std::lock_guard<std::mutex> count(hanging->mutex);
            --hanging->count;
        }
    }).detach();
    std::unique_lock<std::mutex> lock(attempt->mutex);
    if (attempt->finished.wait_for(lock, std::chrono::milliseconds(giveUpMs_),
                                   [&] { return attempt->done; }))
        return std::move(attempt->details);
    attempt->givenUp = true;
    std::lock_guard<std::mutex> count(hanging_->mutex);
    ++hanging_->count;
    return {};
}
