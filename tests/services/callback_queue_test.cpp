/*
 * Pins down the order in which queued callbacks run and what happens when one of them posts or
 * delivers again.
 */
#include "platform/services/callback_queue.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(CallbackQueue, DeliversByDueTimeThenPostingOrder) {
    CallbackQueue queue;
    std::string order;
    queue.Post(2.0, [&] { order += 'c'; });
    queue.Post(1.0, [&] { order += 'a'; });
    queue.Post(1.0, [&] { order += 'b'; });
    queue.Post(3.0, [&] { order += 'd'; });
    queue.Deliver(0.5);
    EXPECT_EQ(order, "");
    // Due times are inclusive: 2.0 releases a and b (due at 1.0) and also c, leaving only d.
    queue.Deliver(2.0);
    EXPECT_EQ(order, "abc");
    EXPECT_EQ(queue.PendingCount(), 1u);
    queue.Deliver(10.0);
    EXPECT_EQ(order, "abcd");
    EXPECT_EQ(queue.PendingCount(), 0u);
}

TEST(CallbackQueue, CallsPostedWhileDeliveringWaitForTheNextDelivery) {
    CallbackQueue queue;
    int inner = 0;
    queue.Post(0.0, [&] {
        queue.Post(0.0, [&] { ++inner; });
        queue.Deliver(0.0);  // a nested delivery does nothing either
    });
    // The inner call is already due, yet it has to wait; otherwise a callback that posts itself
    // again could loop forever.
    queue.Deliver(1.0);
    EXPECT_EQ(inner, 0);
    queue.Deliver(1.0);
    EXPECT_EQ(inner, 1);
}

}  // namespace
}  // namespace engine
