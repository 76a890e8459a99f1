// The part model names and offsets and their clearing. This file owns
// `g_machine_part_models`.
#include "machine/machine_part_models.h"

// Holds the shared part model record and offers two ways to empty it. Clearing the names touches
// names, counts and offsets but leaves loaded meshes and free boxes alone, while the reset
// replaces the whole record, meshes included.
MachinePartModels g_machine_part_models;

namespace {

void clear_offset(double* offset) {
  for (int i = 0; i < 3; i++) offset[i] = 0.0;
}

// Every name and offset that is not a vice's or a basic model's.
void clear_table_head_and_slide_entries(MachinePartModels& m) {
  m.table_model_file.clear();
  m.table1_model_file.clear();
  m.table2_model_file.clear();
  m.head_model_file.clear();
  m.head1_model_file.clear();
  m.head2_model_file.clear();
  for (std::string& name : m.slide_model_files) name.clear();
  clear_offset(m.table_model_offset);
  clear_offset(m.table1_model_offset);
  clear_offset(m.table2_model_offset);
  clear_offset(m.head_model_offset);
  clear_offset(m.head1_model_offset);
  clear_offset(m.head2_model_offset);
  for (double* offset : m.slide_model_offsets) clear_offset(offset);
}

}  // namespace

void clear_machine_model_names(int32_t reset_vices) {
  MachinePartModels& m = g_machine_part_models;
  for (std::string& name : m.basic_model_files) name.clear();
  m.basic_model_count = 0;
  clear_offset(m.basic_model_offset);
  clear_table_head_and_slide_entries(m);
  for (double* offset : m.vice_model_offsets) clear_offset(offset);
  // The vice offsets are already zeroed here on either path. With one chosen vice the offset count
  // becomes 1, so the loader takes entry 0, now zero.
  if (reset_vices == 0 && m.vices_chosen) {
    m.vice_offset_count = m.vice_model_count;
    return;
  }
  m.vices_chosen = 0;
  for (std::string& name : m.vice_model_files) name.clear();
  m.vice_model_count = 0;
  m.vice_offset_count = 0;
}

void reset_machine_part_models() {
  // Assigning a fresh record also releases the memory held by the old strings.
  g_machine_part_models = MachinePartModels{};
}
