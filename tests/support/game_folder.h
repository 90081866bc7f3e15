// A test fixture: a temporary game folder, the headless platform started on it, a new game set up.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "core/dynstring.h"
#include "game/save.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "support/test_files.h"

class GameFolderTest : public ::testing::Test {
protected:
    explicit GameFolderTest(const char* name) : name_(name) {}
    void SetUp() override {
        base = testfiles::makeBase(name_);
        platform::headless::configure({});
        baseDir.assign(base.c_str());
        platform::setBaseFolder(base.c_str());
        ASSERT_EQ(platform::initialise({}), 0);
        resetNewGame();
    }
    void TearDown() override {
        platform::shutdown();
        std::filesystem::remove_all(base);
    }
    std::filesystem::path base;

private:
    const char* name_;
};
