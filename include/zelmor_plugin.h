/* The entries of ZELMOR's plug-in libraries, as C function types: a plug-in
 * declares each entry it exports with its type (for example
 * `ZmReadSuffixEntry ZMREADSUFFIX;`) and defines it with C linkage. Every
 * entry returns nothing; results come back through the pointers given.
 * Texts are 8-bit and NUL-terminated; the system terminates every buffer it
 * hands over at its last byte after the call. Numbers are millimetres,
 * degrees and feeds per minute in the NC program's coordinates. */
#ifndef ZELMOR_PLUGIN_H
#define ZELMOR_PLUGIN_H

#ifdef __cplusplus
extern "C" {
#endif

/* Buffer and array sizes. */
#define ZM_NAME_SIZE 50           /* KIND and MENUITEM display names */
#define ZM_SUFFIX_SIZE 10         /* a suffix list: endings separated by ';' */
#define ZM_PATH_COLOUR_COUNT 10   /* PATHCOLOR colours, 0x00BBGGRR */
#define ZM_TEXT_SIZE 256          /* tool names, editor program and option texts */
#define ZM_MACHINE_NAME_SIZE 256  /* sync GETNAME machine name */
#define ZM_TOOL_RADIUS_VALUES 6   /* TOOL radius area */
#define ZM_TOOL_SIDE_VALUES 2     /* TOOL side area */
#define ZM_TOOL_SHAPE_VALUES 2    /* TOOL shape area */
#define ZM_TOOL_LENGTH_EXTRA 3    /* TOOLLEN extra length area */
#define ZM_ARBOR_STEPS 10         /* ARBOR diameters, heights and flags */
#define ZM_START_POINT_VALUES 5   /* STARTPOINT: X, Y, Z, rotary 1, rotary 2 */
#define ZM_PATH_START_VALUES 6    /* PATH start area (not read) */
#define ZM_PATH_END_VALUES 6      /* PATH end area: X, Y, Z, tool axis I, J, K */
#define ZM_PATH_CENTRE_VALUES 3   /* PATH arc centre, PATHIJK tool vector */
#define ZM_PATH_AREA_SIZE 804     /* PATH area the system neither fills nor reads */
#define ZM_OFFSET_TABLE_SIZE 999  /* sync: D and H tables from offset number 1 */
#define ZM_WORK_OFFSET_COUNT 200  /* sync: work coordinate systems from G54 */
#define ZM_WORK_OFFSET_VALUES 5   /* per work offset: X, Y, Z, rotary 1, rotary 2 */

/* Common to most families. */
typedef void ZmInitEntry(int* ok);                          /* ok = 0 refuses: the library is unloaded */
typedef void ZmFreeEntry(void);                             /* releases the plug-in's resources */
typedef void ZmSuffixEntry(char list[ZM_SUFFIX_SIZE]);      /* reader, loader, saver */
typedef void ZmNameEntry(int* english, char name[ZM_NAME_SIZE]); /* KIND and MENUITEM */
typedef void ZmUncalledEntry(void); /* looked up for the keep rule; never called by the system */

/* TOOL of the reader: kind, D, radius area, E, F, bottom angle, side area,
 * shape area, length, name, length shift, pen. Kind codes: below 100 the
 * shape code; 100 to 999 shape code + 100 with the second ';' value; 1000
 * shape code 0 with the first ';' value; 1100 shape code 0 with both;
 * negative: no tool. */
typedef void ZmReadToolEntry(int* kind, float* diameter, float radius[ZM_TOOL_RADIUS_VALUES], float* e, float* f,
                             float* bottom_angle, float side[ZM_TOOL_SIDE_VALUES],
                             float shape[ZM_TOOL_SHAPE_VALUES], float* length, char name[ZM_TEXT_SIZE],
                             float* length_shift, int* pen);
/* TOOLLEN: length kind, length, second and third section values, extra area
 * (shank diameter, fourth and fifth section values). */
typedef void ZmReadToolLengthEntry(int* length_kind, float* length, float* second, float* third,
                                   float extra[ZM_TOOL_LENGTH_EXTRA]);
/* ARBOR: defined, holder kind (0 ARBOR, 1 ARBOR2, 2 ARBOR3), step count,
 * diameters, heights, flags. */
typedef void ZmReadArborEntry(int* defined, int* holder_kind, int* step_count, float diameter[ZM_ARBOR_STEPS],
                              float height[ZM_ARBOR_STEPS], int flag[ZM_ARBOR_STEPS]);

/* NC reader family: ZMREADSUFFIX, ZMREADINIT, ZMREADKIND, ZMREADPATHCOLOR,
 * ZMREADTOTALBLOCK, ZMREADOPEN, ZMREADTOOL, ZMREADTOOLLEN, ZMREADARBOR,
 * ZMREADSTARTPOINT, ZMREADPATH, ZMREADPATHIJK, ZMREADCLOSE, ZMREADFREE. */
typedef ZmSuffixEntry ZmReadSuffixEntry;
typedef ZmInitEntry ZmReadInitEntry;
typedef ZmNameEntry ZmReadKindEntry;
typedef void ZmReadPathColourEntry(int* count, int colours[ZM_PATH_COLOUR_COUNT]);
typedef void ZmReadTotalBlockEntry(char* path, int* total);
typedef void ZmReadOpenEntry(char* path);
typedef void ZmReadStartPointEntry(double start[ZM_START_POINT_VALUES]);
/* PATH: line (0: the system counts), motion (0 rapid, 1 linear, 2 and 3 arcs,
 * 1000 + t a tool change), start area, end area, absolute arc centre, plane
 * (17, 18, 19), feed, two areas not read, more (0 at the end). */
typedef void ZmReadPathEntry(int* line, int* motion, double start[ZM_PATH_START_VALUES],
                             double end[ZM_PATH_END_VALUES], double centre[ZM_PATH_CENTRE_VALUES], int* plane,
                             double* feed, char area[ZM_PATH_AREA_SIZE], int* extra, int* more);
/* PATHIJK: line, motion, end point X, Y, Z, tool vector I, J, K, feed, two
 * areas not read, more. Its arcs count as plane 17. */
typedef void ZmReadPathIjkEntry(int* line, int* motion, double end[ZM_PATH_END_VALUES],
                                double ijk[ZM_PATH_CENTRE_VALUES], double* feed, char area[ZM_PATH_AREA_SIZE],
                                int* extra, int* more);
typedef void ZmReadCloseEntry(void);
typedef ZmFreeEntry ZmReadFreeEntry;

/* Simulation family: ZMSIMMENUITEM, ZMSIMINIT, ZMSIMFREE are called; the
 * others (ZMSIMGETWORK, ZMSIMCUTWORK, ZMSIMPARAMETER, ZMSIMPATHTYPE,
 * ZMSIMSTART, ZMSIMGETTOOL, ZMSIMGETTOOLLEN, ZMSIMGETARBOR, ZMSIMEND) are
 * looked up only. */
typedef ZmNameEntry ZmSimMenuItemEntry;

/* Work loader family: ZMLOADSUFFIX, ZMLOADINIT, ZMLOADKIND, ZMLOADFREE are
 * called; ZMLOADGETWORKSIZE, ZMLOADLOADWORK, ZMLOADPARAMETER,
 * ZMLOADSTARTPOINT are looked up only. */
typedef ZmNameEntry ZmLoadKindEntry;

/* Work modifier family: ZMMODMENUITEM, ZMMODINIT, ZMMODFREE are called;
 * ZMMODMODWORK, ZMMODPARAMETER, ZMMODGETBASICMODEL are looked up only. */
typedef ZmNameEntry ZmModMenuItemEntry;

/* Work saver family: ZMSAVESUFFIX, ZMSAVEINIT, ZMSAVEKIND, ZMSAVEPARAMETER,
 * ZMSAVEFREE are called; ZMSAVESAVEWORK, ZMSAVEGETBASICMODEL,
 * ZMSAVEGETSAVELEVEL are looked up only. */
typedef ZmNameEntry ZmSaveKindEntry;
typedef void ZmSaveParameterEntry(int* value);

/* NC-communication family: ZMNCCOMINIT, ZMNCCOMTOOL, ZMNCCOMTOOLF,
 * ZMNCCOMTOOLLEN, ZMNCCOMTOOLLENF, ZMNCCOMARBOR, ZMNCCOMARBORF, ZMNCCOMFREE.
 * The first argument is the current NC line (per-line entries) or the NC
 * file path (the F entries); status: above 0 applies the data, 2 also stops
 * that entry's calls until the next pass. */
typedef void ZmNcComToolEntry(char* text, int* kind, float* diameter, float radius[ZM_TOOL_RADIUS_VALUES], float* e,
                              float* f, float* bottom_angle, float side[ZM_TOOL_SIDE_VALUES],
                              float shape[ZM_TOOL_SHAPE_VALUES], float* length, char name[ZM_TEXT_SIZE],
                              float* length_shift, int* pen, int* status);
typedef void ZmNcComToolLengthEntry(char* text, int* length_kind, float* length, float* second, float* third,
                                    float extra[ZM_TOOL_LENGTH_EXTRA], int* status);
typedef void ZmNcComArborEntry(char* text, int* defined, int* holder_kind, int* step_count,
                               float diameter[ZM_ARBOR_STEPS], float height[ZM_ARBOR_STEPS],
                               int flag[ZM_ARBOR_STEPS], int* status);

/* Editor family (no INIT, no FREE): ZMEDITORFINDWINDOW, ZMEDITOREXECPROGRAM,
 * ZMEDITOREXECOPTION, ZMEDITORTOP, ZMEDITORDOWN, ZMEDITORDOWN2,
 * ZMEDITORJUMP, ZMEDITORJUMP2, ZMEDITOREXIT. */
typedef void ZmEditorFindWindowEntry(char* path, int* found);
typedef void ZmEditorTextEntry(char text[ZM_TEXT_SIZE]); /* EXECPROGRAM, EXECOPTION */
typedef void ZmEditorTopEntry(int editor_kind, int line);
typedef void ZmEditorLineEntry(int* value); /* DOWN (line), DOWN2 (progress), JUMP (line), JUMP2 (extra) */
typedef void ZmEditorExitEntry(int editor_kind);

/* Sync family: ZMSYNCINIT, ZMSYNCGETNAME, ZMSYNCGET, ZMSYNCPUT, ZMSYNCFREE.
 * GET and PUT: the D, D-wear, H and H-wear tables from offset number 1, the
 * work offsets from G54 (ZM_WORK_OFFSET_VALUES floats each), then changed
 * (GET) or result (PUT). */
typedef void ZmSyncGetNameEntry(char* machine_name, int* enable);
typedef void ZmSyncTableEntry(float* d, float* d_wear, float* h, float* h_wear, float* work_offsets, int* flag);

#ifdef __cplusplus
}
#endif

#endif /* ZELMOR_PLUGIN_H */
