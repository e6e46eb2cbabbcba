// A history file of the test's own, in a folder removed afterwards, and listens to fill it.
#pragma once

#include "Listen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

class HistoryFile : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string folder_;
    std::string path_;
};

// A listen of that artist and title at that time; the rest filled in plausibly.
Listen MakeListen(const std::string& artist, const std::string& title, std::int64_t startedAt,
                  const std::string& album = "");
