// The lock between the cutting worker and the view over the work model. In
// cut-and-show-result mode the worker does not wait for frames, so a repaint
// on the user-interface thread may read the dexels while a step cuts them:
// the worker holds this lock while a step changes the work, the view while
// it rebuilds the work's display lists. This file owns the mutex.
#pragma once

// Takes the lock, waiting while the other side holds it. Not re-entrant:
// the holder never takes it a second time. Never fails.
void lock_work_model();

// Gives the lock back; only its holder calls it. Never fails.
void unlock_work_model();

// Holds the lock for the lifetime of the object.
class WorkModelLock {
 public:
  WorkModelLock() { lock_work_model(); }
  ~WorkModelLock() { unlock_work_model(); }
  WorkModelLock(const WorkModelLock&) = delete;
  WorkModelLock& operator=(const WorkModelLock&) = delete;
};
