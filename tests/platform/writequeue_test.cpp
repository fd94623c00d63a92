// The writes the window does not wait for: they run in the order posted, a
// post never waits for a write, and nothing posted is lost at the end.
#include "platform/writequeue.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <vector>

TEST(WriteQueue, PostingNeverWaitsAndTheWritesRunInOrderOffTheCallersThread)
{
    std::vector<int> order;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::thread::id ranOn;
    {
        plat::WriteQueue queue;
        // The first write holds the thread until the test lets it go: the
        // posts after it return all the same.
        queue.Post([&, released] {
            ranOn = std::this_thread::get_id();
            released.wait();
            order.push_back(0);
        });
        for (int i = 1; i <= 3; ++i)
            queue.Post([&order, i] { order.push_back(i); });
        release.set_value();
        queue.Wait();
        EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
        EXPECT_NE(ranOn, std::this_thread::get_id());

        // Posted and not waited for: the queue's end runs them.
        std::promise<void> second;
        std::shared_future<void> secondReleased = second.get_future().share();
        queue.Post([secondReleased] { secondReleased.wait(); });
        queue.Post([&order] { order.push_back(4); });
        second.set_value();
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(WriteQueue, AQueueThatNeverGotAWriteEndsAtOnce)
{
    plat::WriteQueue queue;
    queue.Wait();
}
