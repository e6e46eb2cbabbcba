// TagLib's view of a file opened with OpenLocalFile: reading only, and no single read over
// 16 MiB (a tag that claims more is read as cut short), so a hostile size field cannot make
// TagLib allocate gigabytes.
#pragma once

#include "LocalFile.h"

#include <taglib/tiostream.h>

#include <string>

class LocalFileStream : public TagLib::IOStream {
public:
    LocalFileStream(LocalFile file, std::wstring name);

    TagLib::FileName name() const override;
    TagLib::ByteVector readBlock(unsigned long length) override;
    void writeBlock(const TagLib::ByteVector&) override {}
    void insert(const TagLib::ByteVector&, unsigned long, unsigned long) override {}
    void removeBlock(unsigned long, unsigned long) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return file_.handle != nullptr; }
    void seek(long offset, Position from = Beginning) override;
    long tell() const override;
    long length() override;
    void truncate(long) override {}

private:
    LocalFile file_;
    std::wstring name_;
};
