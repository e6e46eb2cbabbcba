#include "FileDetailsReader.h"

#include "FileDetailsReading.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// Reads that hang are each a thread; at most this many are left waiting at once.
constexpr int kMaxHangingReads = 4;

enum class Outcome {
    Reading, // its read has not ended nor been given up yet
    Read,    // the details are the file's
    GivenUp, // its read still runs; its details count if it ends while the file is wanted
    Refused, // not tried, as too many reads hang: tried again once one of them ends
};

} // namespace

struct FileDetailsReader::State {
    std::mutex mutex;
    std::condition_variable changed;
    std::string wanted;
    std::string readFor; // the file that the outcome and the details are of
    Outcome outcome = Outcome::Read;
    unsigned attempt = 0; // the number of the latest read started for readFor
    FileDetails details;
    int hanging = 0;
    bool stopping = false;

    bool ReadDue() const {
        return wanted != readFor || (outcome == Outcome::Refused && hanging < kMaxHangingReads);
    }
};

namespace {

// One read on its own thread; whoever ends last frees it.
struct Attempt {
    std::string file;
    unsigned number = 0;
    bool done = false;
    bool givenUp = false;
    FileDetails details;
};

} // namespace

FileDetailsReader::FileDetailsReader(unsigned giveUpMs, Read read)
    : giveUpMs_(giveUpMs), read_(read ? std::move(read) : Read(ReadFileDetails)),
      state_(std::make_shared<State>()), worker_([this] { Run(); }) {}

FileDetailsReader::~FileDetailsReader() {
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->stopping = true;
    }
    state_->changed.notify_all();
    worker_.join();
}

FileDetails FileDetailsReader::DetailsFor(const std::string& file) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (file != state_->wanted) {
        state_->wanted = file;
        state_->changed.notify_all();
    }
    FileDetails details;
    if (state_->readFor == file && state_->outcome != Outcome::Reading)
        details = state_->details;
    else
        details.pending = true;
    return details;
}

FileDetails FileDetailsReader::WaitForDetails(const std::string& file) {
    DetailsFor(file);
    std::unique_lock<std::mutex> lock(state_->mutex);
    State& state = *state_;
    state.changed.wait_for(lock, std::chrono::milliseconds(giveUpMs_ + 1000), [&] {
        return state.stopping ||
               (state.readFor == file && state.outcome != Outcome::Reading && !state.ReadDue());
    });
    return state.readFor == file ? state.details : FileDetails();
}

void FileDetailsReader::Run() {
    State& state = *state_;
    std::unique_lock<std::mutex> lock(state.mutex);
    for (;;) {
        state.changed.wait(lock, [&] { return state.stopping || state.ReadDue(); });
        if (state.stopping)
            return;
        const std::string file = state.wanted;
        if (file.empty()) {
            state.readFor = file;
            state.outcome = Outcome::Read;
            state.details = {};
            continue;
        }
        lock.unlock();
        ReadWithinBound(file);
        lock.lock();
    }
}

// Tells the outcome under the state's lock; a read that ends after it was given up hands its
// details over itself.
void FileDetailsReader::ReadWithinBound(const std::string& file) {
    auto attempt = std::make_shared<Attempt>();
    attempt->file = file;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->readFor = file;
        state_->details = {};
        state_->outcome = Outcome::Reading;
        if (state_->hanging >= kMaxHangingReads) {
            state_->outcome = Outcome::Refused;
            state_->changed.notify_all();
            return;
        }
        attempt->number = ++state_->attempt;
    }
    std::thread([attempt, read = read_, state = state_] {
        FileDetails details = read(attempt->file);
        std::lock_guard<std::mutex> lock(state->mutex);
        attempt->done = true;
        if (!attempt->givenUp) {
            attempt->details = std::move(details);
        } else {
            --state->hanging;
            if (state->readFor == attempt->file && state->attempt == attempt->number &&
                state->outcome == Outcome::GivenUp) {
                state->details = std::move(details);
                state->outcome = Outcome::Read;
            }
        }
        state->changed.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(state_->mutex);
    state_->changed.wait_for(lock, std::chrono::milliseconds(giveUpMs_),
                             [&] { return attempt->done; });
    if (attempt->done) {
        state_->details = std::move(attempt->details);
        state_->outcome = Outcome::Read;
    } else {
        attempt->givenUp = true;
        ++state_->hanging;
        state_->outcome = Outcome::GivenUp;
    }
    state_->changed.notify_all();
}
