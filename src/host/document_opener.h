// Opening a finished report or log in the program the desktop uses for its
// kind of file. This file owns the installed opener; the shell installs it at
// start-up (it starts the desktop's opener without a shell). Until then
// nothing is opened.
#pragma once

// Makes `open_document` the opener; nullptr restores the default (nothing).
void install_document_opener(void (*open_document)(const char* path));

// Asks the shell to show the file at `path` (null counts as nothing to
// open). Default: nothing. Never fails.
void open_document_in_shell(const char* path);
