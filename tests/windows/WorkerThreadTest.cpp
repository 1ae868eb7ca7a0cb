// The controllers' worker thread: stopping it ends the tool a job runs instead of waiting for it,
// and a stopped worker takes jobs again.
#include "gui/WorkerThread.h"
#include "process/ConRun.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <gtest/gtest.h>

TEST(WorkerThreadTest, StopEndsTheRunningToolAndTheWorkerRunsAgainAfterwards)
{
    ConRun runner;
    WorkerThread worker(QStringLiteral("Test"));
    worker.SetInterrupt([&runner] { runner.KillChild(); });
    QSemaphore started;
    std::atomic_bool returned{false};
    worker.Post([&] {
        started.release();
        try {
            runner.RunConsoleApp(QStringLiteral("/bin/sleep"), {QStringLiteral("600")}, nullptr, {}, {}, 5);
        } catch (const ConRunError&) {
        }
        returned = true;
    });
    ASSERT_TRUE(started.tryAcquire(1, 30000));
    while (!runner.IsRunning())
        QThread::msleep(10);
    QElapsedTimer clock;
    clock.start();
    worker.Stop();
    EXPECT_TRUE(returned);
    // A hang check, not a speed goal: the ten-minute tool did not run out its time.
    EXPECT_LT(clock.elapsed(), 60000);

    QSemaphore ranAgain;
    worker.Post([&] { ranAgain.release(); });
    EXPECT_TRUE(ranAgain.tryAcquire(1, 30000));
}
