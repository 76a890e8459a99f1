/* Test plug-ins of the families other than the NC reader, one family per
 * build: ZM_FAMILY_SIM, ZM_FAMILY_MOD, ZM_FAMILY_LOAD, ZM_FAMILY_SAVE,
 * ZM_FAMILY_NCCOM, ZM_FAMILY_EDITOR or ZM_FAMILY_SYNC; ZM_UNDERSCORE_NAMES
 * exports the "_" forms, ZM_INIT_REFUSES makes INIT refuse, ZM_LONG_NAME
 * gives a name that fills the whole 50-byte buffer. Every call is logged
 * (test_plugin_log.h). */
#include "test_plugin_log.h"
#include "zelmor_plugin.h"

/* The declaration and the definition of each entry both go through this macro, so they cannot
   disagree on the form: N(ZMSIMINIT) is ZMSIMINIT, or _ZMSIMINIT in a ZM_UNDERSCORE_NAMES build. */
#define N(name) ZM_EXPORT_NAME(name)

#if defined(ZM_LONG_NAME)
/* 68 characters, so zm_fill_name copies the first 50, up to "fifty b", and writes no terminator.
   This holds for the English name only; the Japanese one stays short. */
#define ZM_ITEM_TEXT "A plug-in name that is far longer than the fifty bytes of its buffer"
#else
#define ZM_ITEM_TEXT "Test item"
#endif

/* Logs before it answers, so a refused INIT leaves a line in the call log too. Marked unused
   because some families have no INIT entry. */
__attribute__((unused)) static void init_answer(int* ok) {
  zm_test_log("INIT");
#if defined(ZM_INIT_REFUSES)
  *ok = 0;
#else
  *ok = 1;
#endif
}

/* Body of the entries typed ZmUncalledEntry. It logs like the others, so a call to one of them
   shows up in the call log. */
__attribute__((unused)) static void uncalled(const char* entry) { zm_test_log(entry); }

#if defined(ZM_FAMILY_SIM)
/* Declaring the entry by its function type first makes the compiler check the definition below
   against the plug-in interface, and gives the symbol its default visibility. */
ZM_EXPORT ZmSimMenuItemEntry N(ZMSIMMENUITEM);
void N(ZMSIMMENUITEM)(int* english, char name[ZM_NAME_SIZE]) {
  zm_test_log("MENUITEM");
  /* "Test item" takes 9 bytes, name[9] becomes the terminator and the other 40 bytes stay 'x', so
     a reader that runs past the terminator shows it. */
  zm_fill_name(english, name, ZM_ITEM_TEXT, "テスト項目");
}
ZM_EXPORT ZmUncalledEntry N(ZMSIMGETWORK), N(ZMSIMCUTWORK);
void N(ZMSIMGETWORK)(void) { uncalled("GETWORK"); }
void N(ZMSIMCUTWORK)(void) { uncalled("CUTWORK"); }
ZM_EXPORT ZmInitEntry N(ZMSIMINIT);
void N(ZMSIMINIT)(int* ok) { init_answer(ok); }
ZM_EXPORT ZmFreeEntry N(ZMSIMFREE);
void N(ZMSIMFREE)(void) { zm_test_log("FREE"); }
#endif

#if defined(ZM_FAMILY_MOD)
/* Same shape as the SIM family but without an INIT entry, so ZM_INIT_REFUSES has no effect on this
   build. */
ZM_EXPORT ZmModMenuItemEntry N(ZMMODMENUITEM);
void N(ZMMODMENUITEM)(int* english, char name[ZM_NAME_SIZE]) {
  zm_test_log("MENUITEM");
  zm_fill_name(english, name, ZM_ITEM_TEXT, "テスト項目");
}
ZM_EXPORT ZmUncalledEntry N(ZMMODMODWORK);
void N(ZMMODMODWORK)(void) { uncalled("MODWORK"); }
ZM_EXPORT ZmFreeEntry N(ZMMODFREE);
void N(ZMMODFREE)(void) { zm_test_log("FREE"); }
#endif

#if defined(ZM_FAMILY_LOAD)
ZM_EXPORT ZmSuffixEntry N(ZMLOADSUFFIX);
void N(ZMLOADSUFFIX)(char list[ZM_SUFFIX_SIZE]) {
  zm_test_log("SUFFIX");
  memset(list, 'x', ZM_SUFFIX_SIZE); /* no terminator: the system adds it */
  /* Nine bytes are the text without its terminator, so the 'x' filling follows the last ';'
     directly. The copy has to come after the memset, which would otherwise wipe it. */
  memcpy(list, ".wk;.WKZ;", 9);
}
ZM_EXPORT ZmLoadKindEntry N(ZMLOADKIND);
void N(ZMLOADKIND)(int* english, char name[ZM_NAME_SIZE]) {
  zm_test_log("KIND");
  zm_fill_name(english, name, "Test loader", "テスト");
}
ZM_EXPORT ZmUncalledEntry N(ZMLOADGETWORKSIZE), N(ZMLOADLOADWORK);
void N(ZMLOADGETWORKSIZE)(void) { uncalled("GETWORKSIZE"); }
void N(ZMLOADLOADWORK)(void) { uncalled("LOADWORK"); }
#endif

#if defined(ZM_FAMILY_SAVE)
ZM_EXPORT ZmSuffixEntry N(ZMSAVESUFFIX);
void N(ZMSAVESUFFIX)(char list[ZM_SUFFIX_SIZE]) {
  zm_test_log("SUFFIX");
  /* Unlike the loader's list, this one brings its own terminator; the bytes after it keep what the
     caller had there. */
  strcpy(list, ".sv");
}
ZM_EXPORT ZmSaveKindEntry N(ZMSAVEKIND);
void N(ZMSAVEKIND)(int* english, char name[ZM_NAME_SIZE]) {
  zm_test_log("KIND");
  zm_fill_name(english, name, "Test saver", "テスト");
}
ZM_EXPORT ZmUncalledEntry N(ZMSAVESAVEWORK);
void N(ZMSAVESAVEWORK)(void) { uncalled("SAVEWORK"); }
ZM_EXPORT ZmSaveParameterEntry N(ZMSAVEPARAMETER);
void N(ZMSAVEPARAMETER)(int* value) {
  zm_test_log("PARAMETER");
  *value = 7;
}
#endif

#if defined(ZM_FAMILY_NCCOM)
/* A line holding "ZD=<diameter> ZK=<kind> ZS=<status>" defines a tool; a
 * line holding "ZL=<length> ZS=<status>" a length; the F entries read the
 * first such line of the file. */
static int parse_tool(const char* text, int* kind, float* diameter, int* status) {
  const char* at = strstr(text, "ZD=");
  if (!at) return 0;
  /* Succeeds only when all three fields are read: "M6 ZD=10.5 ZK=2 ZS=1" gives diameter 10.5, kind
     2 and status 1. sscanf stores as it goes, so a line that breaks off early may already have set
     the diameter. */
  return sscanf(at, "ZD=%f ZK=%d ZS=%d", diameter, kind, status) == 3;
}

/* Returns 1 only when both fields are read, as parse_tool does for its three. */
static int parse_length(const char* text, float* length, int* status) {
  const char* at = strstr(text, "ZL=");
  if (!at) return 0;
  return sscanf(at, "ZL=%f ZS=%d", length, status) == 2;
}

/* Leaves `line` empty when the file does not open or no line holds `mark`; the parsers then find
   no mark and return 0. */
static void first_line_with(const char* path, const char* mark, char* line, int size) {
  FILE* file = fopen(path, "r");
  line[0] = '\0';
  if (!file) return;
  while (fgets(line, size, file)) {
    if (strstr(line, mark)) break;
    /* At the end of the file fgets leaves the buffer as it was, so without this the last line read
       would pass for a match. */
    line[0] = '\0';
  }
  fclose(file);
}

/* Common end of TOOL and TOOLF. When the text defines no tool, radius and name stay untouched;
   otherwise only radius[0] is set, and the status is the one written in the text. */
static void define_tool(const char* text, int* kind, float* diameter, float* radius, char* name, int* status) {
  if (!parse_tool(text, kind, diameter, status)) return;
  radius[0] = 0.0f;
  strcpy(name, "nccom");
}

ZM_EXPORT ZmInitEntry N(ZMNCCOMINIT);
void N(ZMNCCOMINIT)(int* ok) { init_answer(ok); }

/* Both entries share one type, but the first argument differs: TOOL gets the text itself, TOOLF
   the path of a file to search. */
ZM_EXPORT ZmNcComToolEntry N(ZMNCCOMTOOL), N(ZMNCCOMTOOLF);
void N(ZMNCCOMTOOL)(char* text, int* kind, float* diameter, float radius[6], float* e, float* f,
                    float* bottom_angle, float side[2], float shape[2], float* length, char name[ZM_TEXT_SIZE],
                    float* length_shift, int* pen, int* status) {
  (void)e, (void)f, (void)bottom_angle, (void)side, (void)shape, (void)length, (void)length_shift, (void)pen;
  zm_test_log("TOOL");
  define_tool(text, kind, diameter, radius, name, status);
}
void N(ZMNCCOMTOOLF)(char* path, int* kind, float* diameter, float radius[6], float* e, float* f,
                     float* bottom_angle, float side[2], float shape[2], float* length, char name[ZM_TEXT_SIZE],
                     float* length_shift, int* pen, int* status) {
  char line[512];
  (void)e, (void)f, (void)bottom_angle, (void)side, (void)shape, (void)length, (void)length_shift, (void)pen;
  zm_test_log("TOOLF");
  /* Only the first line with "ZD=" counts; if that line does not parse, later ones are not tried. */
  first_line_with(path, "ZD=", line, sizeof line);
  define_tool(line, kind, diameter, radius, name, status);
}

ZM_EXPORT ZmNcComToolLengthEntry N(ZMNCCOMTOOLLEN), N(ZMNCCOMTOOLLENF);
void N(ZMNCCOMTOOLLEN)(char* text, int* length_kind, float* length, float* second, float* third, float extra[3],
                       int* status) {
  (void)second, (void)third, (void)extra;
  zm_test_log("TOOLLEN");
  /* The length kind is set to 1 only after a full match, so a text without a length leaves the
     caller's kind as it was. */
  if (parse_length(text, length, status)) *length_kind = 1;
}
void N(ZMNCCOMTOOLLENF)(char* path, int* length_kind, float* length, float* second, float* third, float extra[3],
                        int* status) {
  char line[512];
  (void)second, (void)third, (void)extra;
  zm_test_log("TOOLLENF");
  first_line_with(path, "ZL=", line, sizeof line);
  if (parse_length(line, length, status)) *length_kind = 1;
}

ZM_EXPORT ZmFreeEntry N(ZMNCCOMFREE);
void N(ZMNCCOMFREE)(void) { zm_test_log("FREE"); }
#endif

#if defined(ZM_FAMILY_EDITOR)
static void log_value(const char* entry, int value) {
  char text[64];
  snprintf(text, sizeof text, "%s %d", entry, value);
  zm_test_log(text);
}
ZM_EXPORT ZmEditorFindWindowEntry N(ZMEDITORFINDWINDOW);
void N(ZMEDITORFINDWINDOW)(char* path, int* found) {
  char text[300];
  /* snprintf cuts a long path: after "FINDWINDOW " there is room for 288 characters of it. */
  snprintf(text, sizeof text, "FINDWINDOW %s", path);
  zm_test_log(text);
  *found = 1;
}
ZM_EXPORT ZmEditorTextEntry N(ZMEDITOREXECPROGRAM), N(ZMEDITOREXECOPTION);
void N(ZMEDITOREXECPROGRAM)(char text[ZM_TEXT_SIZE]) {
  zm_test_log("EXECPROGRAM");
  memset(text, 'p', ZM_TEXT_SIZE); /* no terminator: the system adds it */
}
void N(ZMEDITOREXECOPTION)(char text[ZM_TEXT_SIZE]) {
  zm_test_log("EXECOPTION");
  /* The "%2" and "%1" are copied as they stand, with the second ahead of the first; nothing is
     replaced here. */
  strcpy(text, "-l %2 %1");
}
ZM_EXPORT ZmEditorTopEntry N(ZMEDITORTOP);
void N(ZMEDITORTOP)(int editor_kind, int line) {
  (void)editor_kind;
  log_value("TOP", line);
}
/* DOWN and JUMP get the line by pointer, where TOP gets it by value; they read it and never change
   it. */
ZM_EXPORT ZmEditorLineEntry N(ZMEDITORDOWN), N(ZMEDITORJUMP);
void N(ZMEDITORDOWN)(int* line) { log_value("DOWN", *line); }
void N(ZMEDITORJUMP)(int* line) { log_value("JUMP", *line); }
ZM_EXPORT ZmEditorExitEntry N(ZMEDITOREXIT);
void N(ZMEDITOREXIT)(int editor_kind) { log_value("EXIT", editor_kind); }
#endif

#if defined(ZM_FAMILY_SYNC)
ZM_EXPORT ZmInitEntry N(ZMSYNCINIT);
void N(ZMSYNCINIT)(int* ok) { init_answer(ok); }
ZM_EXPORT ZmSyncGetNameEntry N(ZMSYNCGETNAME);
void N(ZMSYNCGETNAME)(char* machine_name, int* enable) {
  char text[300];
  snprintf(text, sizeof text, "GETNAME %s", machine_name);
  zm_test_log(text);
  *enable = 1;
}
/* GET: D1 = 2.5, H2 = 100.25, G54 = (10, 20, 30), G55 X unchanged. */
ZM_EXPORT ZmSyncTableEntry N(ZMSYNCGET), N(ZMSYNCPUT);
/* Tool numbers count from 1 and the arrays from 0, so D1 is d[0] and H2 is h[1]. The values are
   exact as floats, and the wear tables are not written. */
void N(ZMSYNCGET)(float* d, float* d_wear, float* h, float* h_wear, float* work_offsets, int* changed) {
  (void)d_wear, (void)h_wear;
  zm_test_log("GET");
  d[0] = 2.5f;
  h[1] = 100.25f;
  work_offsets[0] = 10.0f;
  work_offsets[1] = 20.0f;
  work_offsets[2] = 30.0f;
  *changed = 0;
}
void N(ZMSYNCPUT)(float* d, float* d_wear, float* h, float* h_wear, float* work_offsets, int* result) {
  char text[128];
  (void)d, (void)d_wear, (void)h, (void)h_wear;
  /* Logs the first value of two neighbouring offset sets, G54 X and G55 X, which lie
     ZM_WORK_OFFSET_VALUES apart. An X of 10 is logged as "10.000". */
  snprintf(text, sizeof text, "PUT %.3f %.3f", work_offsets[0], work_offsets[ZM_WORK_OFFSET_VALUES]);
  zm_test_log(text);
  *result = 1;
}
ZM_EXPORT ZmFreeEntry N(ZMSYNCFREE);
void N(ZMSYNCFREE)(void) { zm_test_log("FREE"); }
#endif
