/* The call log of the test plug-ins: each call the system makes appends a
 * line "<library file name> <ENTRY>" to the file named by the environment
 * value ZELMOR_TEST_PLUGIN_LOG (nothing when it is not set), and the
 * library appends "<name> unload" when it is unloaded. */
#ifndef ZELMOR_TEST_PLUGIN_LOG_H
#define ZELMOR_TEST_PLUGIN_LOG_H

#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The plain or the "_" form of an export name. */
#if defined(ZM_UNDERSCORE_NAMES)
#define ZM_EXPORT_NAME(name) _##name
#else
#define ZM_EXPORT_NAME(name) name
#endif
#define ZM_EXPORT __attribute__((visibility("default")))

__attribute__((unused)) static void zm_test_log(const char* entry) {
  const char* log_path = getenv("ZELMOR_TEST_PLUGIN_LOG");
  Dl_info info;
  const char* name = "?";
  if (!log_path) return;
  if (dladdr((void*)&zm_test_log, &info) && info.dli_fname) {
    const char* slash = strrchr(info.dli_fname, '/');
    name = slash ? slash + 1 : info.dli_fname;
  }
  FILE* file = fopen(log_path, "a");
  if (!file) return;
  fprintf(file, "%s %s\n", name, entry);
  fclose(file);
}

__attribute__((destructor)) static void zm_test_log_unload(void) { zm_test_log("unload"); }

/* Fills a 50-byte name with `english` or `japanese` and no terminator, so
 * that the system's own termination is what makes it a text. */
__attribute__((unused)) static void zm_fill_name(int* english, char* name, const char* english_text, const char* japanese_text) {
  const char* text = (english && *english) ? english_text : japanese_text;
  size_t length = strlen(text);
  memset(name, 'x', 50);
  memcpy(name, text, length < 50 ? length : 50);
  if (length < 50) name[length] = '\0';
}

#endif
