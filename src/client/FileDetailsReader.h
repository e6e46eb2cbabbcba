// Reads the playing file's details on a thread of its own, once per change of file, so that
// neither the thread that reads the player nor any that answers a user waits on a file system:
// asking returns at once with what is known. A read that takes longer than the give-up time
// (a vanished network drive, a pipe that never answers) counts as no details; it is left to
// end on its own thread, and while a few such reads hang, no further one is started.
#pragma once

#include "FileDetails.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class FileDetailsReader {
public:
    // How a file's details are read: ReadFileDetails, or what a test puts in its place.
    using Read = std::function<FileDetails(const std::string& file)>;

    explicit FileDetailsReader(unsigned giveUpMs = 1000, Read read = nullptr);
    ~FileDetailsReader();
    FileDetailsReader(const FileDetailsReader&) = delete;
    FileDetailsReader& operator=(const FileDetailsReader&) = delete;

    // The file's details once read (none before, and for an empty name); a file other than the
    // last one asked for is read next.
    FileDetails DetailsFor(const std::string& file);

    // Waits until that file's details are read or given up, for a caller that reads once.
    FileDetails WaitForDetails(const std::string& file);

private:
    struct Hanging;
    void Run();
    FileDetails ReadWithinBound(const std::string& file);

    const unsigned giveUpMs_;
    const Read read_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string wanted_;
    std::string readFor_;
    FileDetails details_;
    bool stopping_ = false;
    std::shared_ptr<Hanging> hanging_;
    std::thread worker_;
};
