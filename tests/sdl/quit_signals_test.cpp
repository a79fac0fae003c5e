// SIGINT and SIGTERM become quit requests that every backend answers.
#include "platform/quit_signals.h"

#include <gtest/gtest.h>

#include <csignal>

#include "platform/headless/headless_platform.h"

namespace {

TEST(QuitSignals, SignalActsAsAQuitRequestUntilCleared) {
  InstallQuitSignals();
  for (int sig : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(sig);
    HeadlessPlatform p;
    p.PushKey('q');
    ASSERT_FALSE(p.QuitRequested());
    ASSERT_EQ(std::raise(sig), 0);  // the process lives on: the handler only notes it
    EXPECT_TRUE(QuitSignalled());
    EXPECT_TRUE(p.QuitRequested());
    // Keys already typed come first, then every read answers ESC.
    EXPECT_EQ(p.ReadKey(), 'q');
    EXPECT_TRUE(p.KeyAvailable());
    EXPECT_EQ(p.ReadKey(), kKeyEsc);
    EXPECT_EQ(p.ReadKey(), kKeyEsc);
    p.ClearQuitRequest();
    EXPECT_FALSE(QuitSignalled());
    EXPECT_FALSE(p.QuitRequested());
    EXPECT_FALSE(p.KeyAvailable());
  }
}

}  // namespace
