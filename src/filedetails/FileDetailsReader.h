// Reads the playing file's details on a thread of its own, once per change of file, so that
// neither the thread that reads the player nor any that answers a user waits on a file system:
// asking returns at once with what is known. A read that takes longer than the give-up time
// (a vanished network drive, a pipe that never answers) counts as no details for the moment;
// it is left to end on its own thread, and its details still count if it ends while its file
// is wanted. While a few such reads hang no further one is started, and the wanted file is read
// as soon as one of them ends.
#pragma once

#include "FileDetails.h"

#include <functional>
#include <memory>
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

    // The file's details once read (none for an empty name; pending ones before the read ended
    // or was given up); a file other than the last one asked for is read next.
    FileDetails DetailsFor(const std::string& file);

    // Waits until that file's details are read, given up or refused, for a caller that reads
    // once.
    FileDetails WaitForDetails(const std::string& file);

private:
    struct State;
    void Run();
    void ReadWithinBound(const std::string& file);

    const unsigned giveUpMs_;
    const Read read_;
    // Shared with the reads left hanging, which may end after the reader.
    std::shared_ptr<State> state_;
    std::thread worker_;
};
