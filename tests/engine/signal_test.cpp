/*
 * Tests signals and the connection objects that tie slots to them. A connection owns its link, so
 * most cases vary who goes first: the connection, the signal, or either of them in the middle of
 * an emission. Slots write to local variables, which show who was called and in what order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.h"

namespace yt {
namespace {

TEST(Signal, CallsInConnectionOrderWithTheValues) {
  Signal<int, const std::string&> sig;
  std::vector<std::string> got;
  Connection a = sig.connect([&](int n, const std::string& s) { got.push_back("a" + std::to_string(n) + s); });
  Connection b = sig.connect([&](int n, const std::string& s) { got.push_back("b" + std::to_string(n) + s); });
  sig.emit(1, "x");
  EXPECT_EQ(got, (std::vector<std::string>{"a1x", "b1x"}));
}

TEST(Signal, AConnectionDisconnectsWhenItsOwnerGoes) {
  Signal<> sig;
  int calls = 0;
  {
    Connection c = sig.connect([&] { ++calls; });
    EXPECT_EQ(sig.connection_count(), 1u);
  }
  EXPECT_EQ(sig.connection_count(), 0u);
  sig.emit();
  EXPECT_EQ(calls, 0);
}

TEST(Signal, MovedConnectionsKeepExactlyOneLink) {
  Signal<> sig;
  int calls = 0;
  Connection outer;
  {
    Connection c = sig.connect([&] { ++calls; });
    outer = std::move(c);
  }
  sig.emit();
  EXPECT_EQ(calls, 1);
  Connection other = sig.connect([&] { calls += 10; });
  // The first slot adds 1 and this one adds 10, so 11 after the next emission proves that the old
  // slot was not called again.
  outer = std::move(other);  // assigning over a live connection drops the old one
  sig.emit();
  EXPECT_EQ(calls, 11);
  EXPECT_EQ(sig.connection_count(), 1u);
}

TEST(Signal, ASlotDisconnectedDuringEmissionIsNotCalledAfterwards) {
  Signal<> sig;
  std::vector<std::string> got;
  Connection second;
  // The slot refers to both connections by reference, so they may be filled in after it is made,
  // as long as that happens before emit.
  Connection first = sig.connect([&] {
    got.push_back("first");
    second.disconnect();
    first.disconnect();  // and itself
  });
  second = sig.connect([&] { got.push_back("second"); });
  Connection third = sig.connect([&] { got.push_back("third"); });
  sig.emit();
  EXPECT_EQ(got, (std::vector<std::string>{"first", "third"}));
  sig.emit();
  EXPECT_EQ(got, (std::vector<std::string>{"first", "third", "third"}));
}

TEST(Signal, ASlotConnectedDuringEmissionWaitsForTheNextOne) {
  Signal<> sig;
  int late_calls = 0;
  Connection late;
  Connection c = sig.connect([&] {
    // The guard keeps later emissions from connecting again, which would replace the slot under
    // test.
    if (!late.connected()) late = sig.connect([&] { ++late_calls; });
  });
  sig.emit();
  EXPECT_EQ(late_calls, 0);
  sig.emit();
  EXPECT_EQ(late_calls, 1);
}

TEST(Signal, ASlotMayDestroyTheSignalItIsCalledFrom) {
  // A widget whose pressed handler deletes the widget, signal and all.
  struct Widget {
    Signal<> pressed;
  };
  auto w = std::make_unique<Widget>();
  std::vector<std::string> got;
  Connection a = w->pressed.connect([&] {
    got.push_back("close");
    // This destroys the signal while its emit is still running. The slot goes on using just the
    // test's own variables, none that belong to the widget.
    w.reset();
  });
  Connection b = w->pressed.connect([&] { got.push_back("after"); });
  w->pressed.emit();
  EXPECT_EQ(got, (std::vector<std::string>{"close"})) << "a gone signal calls no one else";
  a.disconnect();  // the signal is gone: harmless
  EXPECT_FALSE(a.connected());
}

TEST(Signal, ConnectionsOutliveTheirSignal) {
  Connection c;
  {
    Signal<int> sig;
    c = sig.connect([](int) {});
  }
  // connected() tells whether the connection has been let go, not whether its signal still exists.
  EXPECT_TRUE(c.connected());
  c.disconnect();
  EXPECT_FALSE(c.connected());
}

}  // namespace
}  // namespace yt
