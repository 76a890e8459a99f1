// The busy state of the long work-model operations on the user-interface
// thread (offset, difference painting, disused-part removal): while one runs,
// the message pump may dispatch window messages, and the shell must refuse any
// command that would replace or free a model meanwhile. This file owns the
// depth counter; the operations set it through ModelOperationScope.
#pragma once

#include <cstdint>

// Returns 1 while at least one ModelOperationScope is alive, else 0. The
// shell's message pump asks it before dispatching a command that creates,
// loads, offsets, cuts, replaces or frees a work or a basic model, and
// refuses such a command while it is 1. Never fails.
int32_t model_operation_in_progress();

// Marks a long work-model operation for its lifetime. Scopes nest: the state
// stays busy until the outermost one ends.
class ModelOperationScope {
 public:
  ModelOperationScope();
  ~ModelOperationScope();
  ModelOperationScope(const ModelOperationScope&) = delete;
  ModelOperationScope& operator=(const ModelOperationScope&) = delete;
};
