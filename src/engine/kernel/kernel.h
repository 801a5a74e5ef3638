// What every task of one engine shares: the scheduler, the worker, the background queue and the clock.
#pragma once

#include "engine/kernel/child_tasks.h"
#include "engine/kernel/engine_time.h"
#include "engine/kernel/engine_worker.h"
#include "engine/kernel/task_scheduler.h"

namespace qvl {

struct Kernel {
  TaskScheduler scheduler;
  CCHLDServerBase children{scheduler};
  EngineTime time;
  CEngineWorker worker{scheduler};
};

}  // namespace qvl
