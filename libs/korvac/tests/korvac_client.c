/* A client of libkorvac.so as a program outside the system sees it: loads the library with
 * dlopen, resolves every export by its plain name, and runs scripted sessions on LF and CR LF
 * fixtures. Output files are compared byte for byte with the expected files; the messages the
 * library shows are logged by our hooks and compared with the expected ones.
 * Usage: korvac_client <libkorvac.so> <tests directory> <work directory> <examples directory>
 * (the examples directory holds the sample survey).
 */
#define _POSIX_C_SOURCE 200809L
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "korvac.h"

/* Every export, by name. */
/* clang-format off */
#define KORVAC_EXPORTS(X)                                                                         \
    X(ApplConstruct) X(ApplDelete) X(ApplGetAppName) X(ApplGetSysDirectory)                       \
    X(ApplGetTempDirectory) X(ApplGetWorkDirectory) X(ApplGetDataDirectory) X(ApplSetAppName)     \
    X(ApplSetSysDirectory) X(ApplSetTempDirectory) X(ApplSetWorkDirectory)                        \
    X(ApplSetDataDirectory) X(DRecConstruct) X(DRecDelete) X(DRecGetType) X(DRecGetNrec)          \
    X(DRecGetTformat) X(DRecGetFirst) X(DRecGetLast) X(DRecSetType) X(DRecSetNrec)                \
    X(DRecSetTformat) X(DRecSetFirst) X(DRecSetLast) X(CRecConstruct) X(CRecCopyConstruct)        \
    X(CRecAssign) X(CRecDelete) X(CRecGetCode) X(CRecGetLabel) X(CRecSetCode) X(CRecSetLabel)     \
    X(TRecConstruct) X(TRecCopyConstruct) X(TRecAssign) X(TRecDelete) X(TRecClear) X(TRecGetNum)  \
    X(TRecGetLoc) X(TRecGetWidth) X(TRecGetDec) X(TRecGetMd1) X(TRecGetMd2) X(TRecGetType)        \
    X(TRecGetName) X(TRecGetRefno) X(TRecGetStid) X(TRecSetNum) X(TRecSetLoc) X(TRecSetWidth)     \
    X(TRecSetDec) X(TRecSetMd1) X(TRecSetMd2) X(TRecSetType) X(TRecSetName) X(TRecSetRefno)       \
    X(TRecSetStid) X(TRecGetLabelCount) X(TRecGetLabelAt) X(TRecSetLabelAt)                       \
    X(TRecInsertLabelBefore) X(TRecInsertLabelAfter) X(TRecRemoveLabelAt) X(TRecAppendLabel)      \
    X(TRecDeleteLabels) X(DictConstruct) X(DictDelete) X(DictOpen) X(DictStore) X(DictSeek)       \
    X(DictGetValue) X(DictSetValue) X(DictGetNvar) X(DictGetTRecordCount) X(DictGetAt)            \
    X(DictSetAt) X(DictInsertBefore) X(DictInsertAfter) X(DictInsertNewBefore)                    \
    X(DictInsertNewAfter) X(DictRemoveAt) X(DictAppend) X(DictGetDRecord) X(DictGetLabelCount)    \
    X(DictGetLabelAt) X(DictAppendLabel) X(DictInsertNewLabelBefore) X(DictInsertNewLabelAfter)   \
    X(DictInsertLabelBefore) X(DictInsertLabelAfter) X(DictSetLabelAt) X(DictRemoveLabelAt)       \
    X(DataConstruct) X(DataDelete) X(DataSetApplication) X(DataOpen) X(DataCreate) X(DataSave)    \
    X(DataSeek) X(DataGetValue) X(DataSetValue) X(DataGetDataFileName) X(DataGetDictFileName)     \
    X(DataGetRecordCount) X(DataGetCurrentRecord) X(DataGetFieldCount) X(DataGetDataRecordSize)   \
    X(DataAppend) X(DataInsertAfter) X(DataInsertBefore) X(DataDeleteCase) X(DataClear)          \
    X(DataInsertAt) X(DataSetAt)
/* clang-format on */

#define KORVAC_MEMBER(name) __typeof__(&name) name;
/* One function pointer for each name in the export list. __typeof__(&name) takes the type from the
   declaration in korvac.h without evaluating it, so calls through K are type-checked although the
   program holds no link-time reference to the library. The members are null until resolve fills
   them. */
static struct { KORVAC_EXPORTS(KORVAC_MEMBER) } K;
#undef KORVAC_MEMBER

/* kExpectedExports is the number of names in KORVAC_EXPORTS, and main compares it with what
   resolve counts, so a name added to or dropped from the list needs this number changed too. kPath
   is the size path_in assumes for the buffers it fills. */
enum { kExpectedExports = 114, kMaxLog = 64, kPath = 4096 };

/* The hooks: every message is logged; the dictionary choice answers with `choice` (NULL: cancel).
 */
static struct {
    /* A message keeps at most 511 characters with its caption. check_messages compares with the
       full expected text, and several messages hold a path, so very long directory names on the
       command line would make those comparisons fail. */
    char messages[kMaxLog][512];
    /* Rows below count are the messages not yet checked. Rows from count on may still hold text of
       an earlier session, because check_messages empties the log by resetting count alone. */
    int count;
    /* Borrowed, not copied: it points into a buffer of the session that set it, so it has to be
       put back to NULL before that session returns. */
    const char* choice;
    char choice_dir[kPath];
} ui;

/* Logs a message in the "caption|text" form that the expected texts of the sessions use, so a
   caption other than KORVAC_DLL fails the comparison as well. */
static void log_message(void* context, const char* caption, const char* text) {
    (void)context;
    /* Once 64 messages wait, further ones are dropped and count stays at 64. The sessions call
       check_messages often enough to stay far below that. */
    if (ui.count < kMaxLog) snprintf(ui.messages[ui.count++], 512, "%s|%s", caption, text);
}

/* Stands in for the file dialog: no window opens, the answer comes from ui.choice, and the
   directory proposed is kept so that missing_dictionary_session can compare it with the data
   directory set. */
static const char* answer_choice(void* context, const char* initial_dir, const char* ext,
                                 const char* filter) {
    (void)context;
    (void)ext;
    (void)filter;
    /* Copied because the text belongs to the caller of the hook and is looked at after DataOpen
       has returned. */
    snprintf(ui.choice_dir, sizeof ui.choice_dir, "%s", initial_dir);
    return ui.choice;
}

/* No call in this program hands the hooks to the library, so they reach it through this symbol's
   name. That is why it is not static, unlike the other objects here. The hooks keep their state in
   ui and need no context. */
KorvacUiHooks korvac_ui_hooks = {NULL, log_message, answer_choice};

/* Counts over the whole run. main runs the sessions while failed is still 0 after resolving, and
   derives the exit status from failed at the end. */
static int passed, failed;
static const char* tests_dir;
static const char* work_dir;

/* Counts one check and prints the formatted text when it fails. It returns either way, so a
   session goes on after a failure and later steps can fail as a consequence: the first FAILED line
   is the one to look at. The format arguments are evaluated even when ok is true, so they must be
   valid then too. */
static void check(int ok, const char* what, ...) {
    if (ok) {
        ++passed;
        return;
    }
    ++failed;
    va_list args;
    va_start(args, what);
    fprintf(stderr, "FAILED: ");
    vfprintf(stderr, what, args);
    fprintf(stderr, "\n");
    va_end(args);
}

/* A NULL from an export counts as a failed check and prints as (null), where a plain strcmp would
   crash the run. */
static void check_text(const char* got, const char* expected, const char* what) {
    check(got != NULL && strcmp(got, expected) == 0, "%s: got \"%s\", expected \"%s\"", what,
          got ? got : "(null)", expected);
}

static void check_int(long got, long expected, const char* what) {
    check(got == expected, "%s: got %ld, expected %ld", what, got, expected);
}

/* The messages logged since the last call equal the NULL-terminated list given; the log is then
 * emptied. */
static void check_messages(const char* session, ...) {
    /* The list must end with NULL, since that is what stops the loop. A session that expects
       silence passes NULL alone, which makes any message shown a failure. */
    va_list args;
    va_start(args, session);
    /* k counts the expected messages. With two expected and three logged it ends at 2, the count
       check below fails, and the third message is printed as an extra one. */
    int k = 0;
    for (const char* m = va_arg(args, const char*); m != NULL; m = va_arg(args, const char*), ++k) {
        /* The test of k against ui.count comes first because a row past the count may hold an old
           text that happens to match. */
        check(k < ui.count && strcmp(ui.messages[k], m) == 0,
              "%s: message %d is \"%s\", expected \"%s\"", session, k,
              k < ui.count ? ui.messages[k] : "(none)", m);
    }
    va_end(args);
    /* Catches messages beyond the expected ones, which the loop above does not look at. */
    check(ui.count == k, "%s: %d messages shown, %d expected", session, ui.count, k);
    for (int j = k; j < ui.count; ++j) fprintf(stderr, "  extra message: %s\n", ui.messages[j]);
    /* The next call then sees just what was shown after this one. A session that skipped its last
       check would leave its messages to fail the following session. */
    ui.count = 0;
}

/* Builds dir/name in buffer, which must hold kPath bytes, and returns buffer so that a call can
   stand inside another call's arguments while the caller keeps the path for later use. */
static char* path_in(char* buffer, const char* dir, const char* name) {
    /* The 2 stands for the slash and the closing NUL. A path that does not fit ends the run,
       because a cut path could name another file. */
    if (strlen(dir) + strlen(name) + 2 > kPath) abort();
    strcpy(buffer, dir);
    strcat(buffer, "/");
    strcat(buffer, name);
    return buffer;
}

/* Gives the path of an input file under the tests directory. A tests directory too long for dir is
   cut to 4095 characters, and then path_in aborts, since 4095 + 2 is already more than 4096. */
static char* fixture(char* buffer, const char* name) {
    char dir[kPath];
    snprintf(dir, sizeof dir, "%s/fixtures", tests_dir);
    return path_in(buffer, dir, name);
}

/* Gives a path in the work directory, where the sessions write. Names are shared between sessions,
   and a later one may overwrite a file of an earlier one. */
static char* work(char* buffer, const char* name) { return path_in(buffer, work_dir, name); }

/* The bytes of the file at path, with a NUL after them; NULL when it cannot be opened. */
static char* read_all(const char* path, long* size) {
    FILE* f = fopen(path, "rb");
    /* *size is left untouched here, which is why callers start it at 0 and test the pointer before
       trusting the size. */
    if (f == NULL) return NULL;
    /* The size is found by going to the end and asking for the position; the second fseek then
       goes back for the read. */
    fseek(f, 0, SEEK_END);
    *size = ftell(f);
    fseek(f, 0, SEEK_SET);
    /* One byte more than the file, so that the contents can also be used as a string by
       check_text. The caller frees the block. */
    char* bytes = malloc((size_t)*size + 1);
    /* A short read sets the size to -1, and the next line then puts the NUL at the start, so the
       caller gets an empty string and not half a file. */
    if (bytes != NULL && fread(bytes, 1, (size_t)*size, f) != (size_t)*size) *size = -1;
    if (bytes != NULL) bytes[*size < 0 ? 0 : *size] = '\0';
    fclose(f);
    return bytes;
}

/* The work file `name` equals tests/expected/`name` byte for byte. */
static void check_output(const char* name) {
    /* Both path buffers are filled by the work and path_in calls below, before check uses them in
       its text. */
    char got_path[kPath], expected_path[kPath], dir[kPath];
    snprintf(dir, sizeof dir, "%s/expected", tests_dir);
    long got_size = 0, expected_size = 0;
    char* got = read_all(work(got_path, name), &got_size);
    char* expected = read_all(path_in(expected_path, dir, name), &expected_size);
    /* The sizes are compared before memcmp, so it does not read past the shorter block. A file
       missing on either side fails the check. */
    check(got != NULL && expected != NULL && got_size == expected_size &&
              memcmp(got, expected, (size_t)got_size) == 0,
          "%s differs from %s", got_path, expected_path);
    /* free takes NULL, so a file that could not be read needs no case of its own. */
    free(got);
    free(expected);
}

/* Counts what a directory holds without the entries "." and "..". A subdirectory counts as one, so
   the work directory's count includes scratch, which does no harm where two counts are compared. */
static int entries_in(const char* dir) {
    DIR* d = opendir(dir);
    /* -1 and not 0, so that a directory that cannot be read does not pass as an empty one in
       main's last check. */
    if (d == NULL) return -1;
    int n = 0;
    for (struct dirent* e = readdir(d); e != NULL; e = readdir(d)) {
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) ++n;
    }
    closedir(d);
    return n;
}

/* Removes the files a previous run left. unlink does not remove directories on Linux, so the
   scratch directory inside the work directory stays, and main empties it by a call of its own. */
static void empty_dir(const char* dir) {
    DIR* d = opendir(dir);
    if (d == NULL) return;
    char path[kPath];
    for (struct dirent* e = readdir(d); e != NULL; e = readdir(d)) {
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
            unlink(path_in(path, dir, e->d_name));
    }
    closedir(d);
}

/* Copies a returned text (the next text-returning export frees it). */
static char* keep(KvText text) {
    /* Eight copies used in rotation: a text kept stays valid through the next seven calls and is
       overwritten by the eighth. text_rule_session holds four at once. A copy is cut at 511
       characters. */
    static char copies[8][512];
    static int next;
    char* c = copies[next++ % 8];
    snprintf(c, 512, "%s", text);
    return c;
}

/* Fills K from the loaded library and returns how many names were found. A missing export is named
   on stderr and leaves a null member, so one run lists them all and main decides whether to go on. */
static int resolve(void* library) {
    int resolved = 0;
/* The address is stored through a void** because ISO C has no conversion from the object pointer
   dlsym returns to a function pointer; this is the form POSIX describes for it. #name turns the
   member name into the symbol looked up, so both come from the one list. */
#define KORVAC_RESOLVE(name)                             \
    *(void**)(&K.name) = dlsym(library, #name);          \
    if (K.name != NULL) {                                \
        ++resolved;                                      \
    } else {                                             \
        fprintf(stderr, "export %s not found\n", #name); \
    }
    /* Expands to one lookup for each name in the list, adding to resolved as it goes. */
    KORVAC_EXPORTS(KORVAC_RESOLVE)
#undef KORVAC_RESOLVE
    return resolved;
}

/* A dictionary read, changed and stored: values, labels, records inserted and removed. */
static void dictionary_session(const char* fixture_name) {
    /* Both buffers are reused: out still holds the path of the stored dictionary when the second
       half of the session opens it. */
    char in[kPath], out[kPath];
    KvDict d = K.DictConstruct();
    /* The third argument 0 opens the dictionary for changes; the second half opens the stored one
       with 1 and expects DictSetValue to be refused. */
    check_int(K.DictOpen(d, fixture(in, fixture_name), 0), 1, "DictOpen");
    check_int(K.DictGetNvar(d), 4, "DictGetNvar");
    /* No DictSeek has been made yet, so this also shows that opening leaves the first record
       current. */
    check_text(K.DictGetValue(d, 1), "RESPID                  ", "first name");
    check_int(K.DictSeek(d, 1), 1, "DictSeek 1");
    check_text(K.DictGetValue(d, 6), "     99", "AGE md1");
    /* 9 is the highest value index, so index 10 reads as an empty text and the set that follows
       gives 0. Neither shows a message. */
    check_text(K.DictGetValue(d, 10), "", "value index 10");
    check_int(K.DictSetValue(d, 10, "x"), 0, "DictSetValue 10");
    K.DictSetValue(d, 1, "AGE IN YEARS");
    /* A blank text removes the second missing-data code. The reopened dictionary must give seven
       blanks for it. */
    K.DictSetValue(d, 7, " ");
    /* The label is made by the client and goes to the dictionary at the insertion below. From then
       on DictDelete frees it, so there is no CRecDelete here. */
    KvCRec label = K.CRecConstruct();
    K.CRecSetCode(label, "123456");
    check_text(K.CRecGetCode(label), "12345", "code cut to 5");
    K.CRecSetCode(label, "0");
    K.CRecSetLabel(label, "Under one");
    /* Index 9 names no label of this record, and an insertion before such an index puts the label
       first. The reopened dictionary shows "Under one" as label 0. */
    check_int(K.DictInsertLabelBefore(d, 9, label), 1, "label first");
    check_int(K.DictGetLabelCount(d), 3, "label count");
    /* Takes away the last of the three labels, which leaves the two that the reopened dictionary
       is checked for. */
    K.DictRemoveLabelAt(d, 2);
    check_int(K.DictSeek(d, 2), 1, "DictSeek 2");
    /* Renumbering this record to 30 leaves the number of variables right but makes the highest
       number 30, which causes the range warning when the stored file is opened again. */
    K.DictSetValue(d, 0, "30");
    K.DictSetValue(d, 4, "2");
    /* With the 2 decimals set just before, 99999.5 is written as 9999950, which just fills the
       code's 7 columns, and reads back as 99999.50. */
    K.DictSetValue(d, 6, "99999.5");
    /* A new record added through the new-record position. */
    check_int(K.DictSeek(d, 4), 1, "DictSeek new");
    /* These values are held for the new record. It joins the list when the next DictSeek moves
       away, and DictGetNvar then gives 5. */
    K.DictSetValue(d, 0, "5");
    K.DictSetValue(d, 1, "WEIGHT");
    K.DictSetValue(d, 2, "22");
    K.DictSetValue(d, 3, "4");
    K.DictSetValue(d, 4, "2");
    K.DictSetValue(d, 5, "F");
    check_int(K.DictSeek(d, 0), 1, "DictSeek back");
    check_int(K.DictGetNvar(d), 5, "count with the new record");
    /* A record made outside, inserted, and one removed. */
    KvTRec rec = K.TRecConstruct();
    K.TRecSetNum(rec, 6);
    K.TRecSetName(rec, "REGION CODE OF THE HOUSEHOLD");
    /* The name field has 24 columns. "REGION CODE OF THE HOUSEHOLD" has 28 characters, so the last
       four are dropped when it is set. */
    check_text(K.TRecGetName(rec), "REGION CODE OF THE HOUSE", "name cut to 24");
    K.TRecSetLoc(rec, 26);
    K.TRecSetWidth(rec, 1);
    K.TRecSetType(rec, 'A');
    /* 1.5e9 and 1.6e9 are the values that the absent first and second codes read as, so setting
       them makes this record one without codes. */
    K.TRecSetMd1(rec, 1.5e9);
    K.TRecSetMd2(rec, 1.6e9);
    K.TRecSetStid(rec, "S0123");
    KvCRec l2 = K.CRecConstruct();
    K.CRecSetCode(l2, "N");
    K.CRecSetLabel(l2, "North");
    check_int(K.TRecAppendLabel(rec, l2), 1, "TRecAppendLabel");
    KvCRec l3 = K.CRecCopyConstruct(l2);
    K.CRecSetCode(l3, "S");
    K.CRecSetLabel(l3, "South");
    /* Index 7 is past the one label there is, and an insertion after such an index goes last, so
       the labels end up as N, S. */
    check_int(K.TRecInsertLabelAfter(rec, 7, l3), 1, "TRecInsertLabelAfter");
    /* The record lands at index 4 and WEIGHT moves to 5. The removal of record 0 then moves it to
       3, and the new record put in front moves it back to 4, where the append below copies it. */
    check_int(K.DictInsertAfter(d, 3, rec), 1, "DictInsertAfter");
    /* The result is the number of records left: six before, five after. */
    check_int(K.DictRemoveAt(d, 0), 5, "DictRemoveAt");
    check_int(K.DictInsertNewBefore(d, 0), 1, "DictInsertNewBefore");
    check_int(K.DictSeek(d, 0), 1, "DictSeek inserted");
    K.DictSetValue(d, 0, "1");
    K.DictSetValue(d, 1, "RESPONDENT");
    K.DictSetValue(d, 2, "1");
    K.DictSetValue(d, 3, "4");
    /* Pending when the list changes: written back, not lost. */
    check_int(K.DictAppend(d, K.TRecCopyConstruct(K.DictGetAt(d, 4))), 7, "DictAppend");
    /* DictGetAt returns the dictionary's own record, so these changes go into what DictStore
       writes. The number and location are changed because the copy still has those of the record
       at index 4. */
    KvTRec last = K.DictGetAt(d, 6);
    K.TRecSetNum(last, 7);
    K.TRecSetLoc(last, 27);
    K.TRecDeleteLabels(last);
    KvDRec desc = K.DictGetDRecord(d);
    /* The descriptor does not follow the list by itself, so its last number is set by hand to
       match seven variables. */
    K.DRecSetLast(desc, 7);
    check_int(K.DictStore(d, work(out, "dict_session.dic")), 1, "DictStore");
    K.DictDelete(d);
    /* survey.dic and survey_crlf.dic are both checked against this one expected file, so the line
       ends of the input must leave no trace in what is stored. */
    check_output("dict_session.dic");
    /* Storing says nothing about the number 30 lying outside the announced range; that warning
       belongs to opening. */
    check_messages("dictionary session", NULL);

    /* The stored dictionary reads back with the same values. */
    d = K.DictConstruct();
    check_int(K.DictOpen(d, out, 1), 1, "reopen");
    check_int(K.DictGetNvar(d), 7, "reopened count");
    check_text(K.DictGetValue(d, 1), "RESPONDENT              ", "reopened name 0");
    check_int(K.DictSetValue(d, 1, "X"), 0, "read-only");
    K.DictSeek(d, 2);
    /* Index 2 is the record renumbered to 30, since one record was removed and one put in ahead of
       it. */
    check_text(K.DictGetValue(d, 6), "99999.50", "md1 kept through fewer decimals");
    K.DictSeek(d, 1);
    check_int(K.DictGetLabelCount(d), 2, "reopened labels");
    check_text(K.CRecGetLabel(K.DictGetLabelAt(d, 0)),
               "Under one                                          ", "label 0");
    check_text(K.DictGetValue(d, 7), "       ", "md2 made absent");
    KvTRec region = K.DictGetAt(d, 4);
    check_int(K.TRecGetType(region), 'A', "type A");
    check_text(K.TRecGetStid(region), "S01", "stid cut to 3");
    /* The codes are floats, and 1.5e9 is exactly representable as one, so comparing with == is
       sound here. */
    check(K.TRecGetMd1(region) == 1.5e9f, "absent md1 reads 1.5e9");
    check_int(K.TRecGetLabelCount(region), 2, "region labels");
    K.DictDelete(d);
    char range[kPath + 512];
    /* Seven variables are announced and seven found, so the count agrees. The warning comes from
       the numbers: the descriptor says 1 to 7 and the highest one is 30. */
    snprintf(range, sizeof range,
             "KORVAC_DLL|Dictionary %s: the descriptor announces 7 variables (1 to 7); the "
             "dictionary describes 7 (1 to 30)",
             out);
    check_messages("dictionary reopened", range, NULL);
}

/* A record-and-column dictionary: stored in location-and-width form. */
static void record_column_session(void) {
    char in[kPath], out[kPath];
    KvDict d = K.DictConstruct();
    check_int(K.DictOpen(d, fixture(in, "recol.dic"), 0), 1, "recol open");
    /* The descriptor belongs to the dictionary: it stays valid until DictDelete and is not deleted
       by the client. */
    KvDRec desc = K.DictGetDRecord(d);
    check_int(K.DRecGetTformat(desc), 0, "tformat");
    /* In this form a position is a record and a column, and the library turns it into one running
       location of 80 columns a record. Location 79 with width 4 covers the last two columns of the
       first record and the first two of the second. */
    check_int(K.TRecGetLoc(K.DictGetAt(d, 1)), 79, "loc spanning records");
    check_int(K.TRecGetWidth(K.DictGetAt(d, 1)), 4, "width spanning records");
    /* Column 10 of the second record: 80 + 10 = 90. */
    check_int(K.TRecGetLoc(K.DictGetAt(d, 2)), 90, "loc in record 2");
    check(K.TRecGetMd1(K.DictGetAt(d, 2)) == 9.9f, "md1 in record-and-column form");
    /* Stored first with the descriptor still at 0 and then at 1. The two files must be the same,
       which shows that the form is converted on reading and not kept for writing. */
    check_int(K.DictStore(d, work(out, "recol_kept.dic")), 1, "store tformat 0");
    K.DRecSetTformat(desc, 1);
    check_int(K.DictStore(d, work(out, "recol_stored.dic")), 1, "store tformat 1");
    K.DictDelete(d);
    check_output("recol_stored.dic");
    long a = 0, b = 0;
    char other[kPath];
    char* kept = read_all(work(other, "recol_kept.dic"), &a);
    char* stored = read_all(out, &b);
    /* a == b is tested first so that memcmp stays inside both blocks. */
    check(a == b && kept && stored && memcmp(kept, stored, (size_t)a) == 0,
          "tformat 0 stores locations as tformat 1 does");
    free(kept);
    free(stored);
    check_messages("record and column", NULL);
}

/* A data set read, changed and saved, then read back. */
static void data_session(KvAppl appl, const char* fixture_name) {
    char in[kPath], out[kPath], dic[kPath];
    KvData data = K.DataConstruct();
    K.DataSetApplication(data, appl);
    check_int(K.DataOpen(data, fixture(in, fixture_name), 0), 1, "DataOpen");
    check_int(K.DataGetRecordCount(data), 4, "cases");
    check_int(K.DataGetFieldCount(data), 4, "fields");
    /* The fields take 4, 2, 7 and 8 columns, which makes 21. The text inserted further down, "
       5331999.99Quimper", splits accordingly into "   5", "33", "1999.99" and "Quimper". */
    check_int(K.DataGetDataRecordSize(data), 21, "case length");
    check_text(K.DataGetValue(data, 3), "Lyon    ", "case 0 town");
    /* Fields count from 0, so the field count itself is the first index that names nothing; it
       reads as an empty text. */
    check_text(K.DataGetValue(data, 4), "", "field count as index");
    check_int(K.DataSeek(data, 2), 1, "DataSeek 2");
    check_text(K.DataGetValue(data, 2), "  -1.00", "tab expanded");
    check_text(K.DataGetValue(data, 3), "Brest   ", "town after tab");
    /* The value is set on case 2 and then the position moves. That it is still there after the
       save and the reopening, by then at index 3, shows that leaving a case keeps its changes. */
    check_int(K.DataSetValue(data, 2, "  45.00"), 1, "DataSetValue");
    check_int(K.DataSetValue(data, 9, "x"), 0, "DataSetValue field 9");
    check_int(K.DataSeek(data, 0), 1, "DataSeek 0");
    /* Index 10 names no case among four, so the text is appended. The result is the new number of
       cases, 5, and the inserted case becomes current at index 4. */
    check_int(K.DataInsertAt(data, "   5331999.99Quimper", 10), 5, "DataInsertAt 10");
    check_int(K.DataGetCurrentRecord(data), 4, "inserted current");
    check_int(K.DataSeek(data, 3), 1, "DataSeek 3");
    /* Case 3 goes, the appended Quimper case moves into its place and is current, so the next
       insertion starts from index 3. */
    check_int(K.DataDeleteCase(data), 1, "DataDeleteCase");
    check_text(K.DataGetValue(data, 3), "Quimper ", "next case current");
    /* The result is the index of the new blank case and not a count: it follows case 3, so it is
       4. DataInsertBefore below gives 1 in the same way. */
    check_int(K.DataInsertAfter(data), 4, "DataInsertAfter");
    K.DataSetValue(data, 0, "   6");
    K.DataSetValue(data, 3, "Rennes");
    check_int(K.DataSeek(data, 1), 1, "DataSeek 1");
    check_int(K.DataInsertBefore(data), 1, "DataInsertBefore");
    /* Replaces the whole text of the blank case just inserted at index 1. The order is now case 0,
       Vannes, case 1, case 2, Quimper, Rennes. */
    K.DataSetAt(data, "   7  0   0.00Vannes", 1);
    check_int(K.DataSeek(data, 0), 1, "DataSeek 0 again");
    K.DataSetValue(data, 1, "35"); /* saved without moving: the save writes it back */
    check_int(K.DataSave(data, work(out, "data_session.dat")), 1, "DataSave");
    check_int(K.DataGetRecordCount(data), 6, "cases saved");
    K.DataDelete(data);
    check_output("data_session.dat");

    /* Reopened with the dictionary stored beside it, the values are the same. */
    KvDict d = K.DictConstruct();
    /* DataOpen looks for a dictionary of the data file's name with the ending .dic, so the saved
       data_session.dat needs a data_session.dic beside it before it can be opened. */
    K.DictOpen(d, fixture(in, "survey.dic"), 1);
    check_int(K.DictStore(d, work(dic, "data_session.dic")), 1, "dictionary beside the data");
    K.DictDelete(d);
    data = K.DataConstruct();
    K.DataSetApplication(data, appl);
    check_int(K.DataOpen(data, out, 0), 1, "reopen data");
    check_int(K.DataGetRecordCount(data), 6, "reopened cases");
    check_text(K.DataGetValue(data, 1), "35", "edited value kept");
    /* Case 2 of the original moved up one place when the Vannes case went in before it. */
    K.DataSeek(data, 3);
    check_text(K.DataGetValue(data, 2), "  45.00", "edited case kept");
    K.DataSeek(data, 5);
    check_text(K.DataGetValue(data, 3), "Rennes  ", "inserted case kept");
    check_text(K.DataGetDictFileName(data), dic, "dictionary name");
    K.DataDelete(data);
    check_messages("data session", NULL);
}

/* The dictionary of a data file is missing: the user is asked, cancels, then chooses one. */
static void missing_dictionary_session(KvAppl appl) {
    /* The expected text is built before the first open because both attempts must show the same
       message, the cancelled one and the answered one. */
    char in[kPath], dic[kPath], expected[kPath];
    KvData data = K.DataConstruct();
    K.DataSetApplication(data, appl);
    fixture(in, "orphan.dat");
    snprintf(expected, sizeof expected,
             "KORVAC_DLL|Dictionary %s/fixtures/orphan.dic not found, please choose a dictionary "
             "in the next dialog",
             tests_dir);
    ui.choice = NULL;
    check_int(K.DataOpen(data, in, 0), 0, "DataOpen cancelled");
    /* The data directory set by main is where the choice must start, whatever directory the data
       file is in. */
    check_text(ui.choice_dir, K.ApplGetDataDirectory(appl), "choice starts in the data directory");
    check_messages("cancelled", expected, NULL);
    /* answer_choice returns this pointer during DataOpen, so dic must keep its contents until that
       call is over. */
    ui.choice = fixture(dic, "survey.dic");
    /* The same object is used again: an open that was cancelled leaves the data set free for
       another attempt. */
    check_int(K.DataOpen(data, in, 0), 1, "DataOpen with a chosen dictionary");
    /* dic is local, and a later session that met a missing dictionary should get a cancel and not
       a stale pointer. */
    ui.choice = NULL;
    check_int(K.DataGetRecordCount(data), 2, "orphan cases");
    check_text(K.DataGetValue(data, 3), "Lyon    ", "orphan value");
    check_text(K.DataGetDictFileName(data), dic, "chosen dictionary");
    K.DataDelete(data);
    check_messages("chosen", expected, NULL);

    /* The dictionary is there but the data file is not. */
    char none[kPath];
    KvDict d = K.DictConstruct();
    K.DictOpen(d, dic, 1);
    /* With a dictionary of the right name in place, the failure that follows can come only from
       the data file. */
    K.DictStore(d, work(none, "absent.dic"));
    K.DictDelete(d);
    data = K.DataConstruct();
    K.DataSetApplication(data, appl);
    /* The code in the message is the system's error number; 2 is ENOENT on Linux, the file not
       being there. */
    check_int(K.DataOpen(data, work(none, "absent.dat"), 0), 0, "unreadable data file");
    check_int(K.DataSeek(data, 0), 0, "nothing opened");
    K.DataDelete(data);
    check_messages("unreadable",
                   "KORVAC_DLL|CData::Load -- Error opening file for reading. Code: 2", NULL);
}

/* Two records per case: six lines give three cases, five lines end early. */
static void two_record_session(KvAppl appl) {
    char in[kPath], out[kPath];
    KvData data = K.DataConstruct();
    K.DataSetApplication(data, appl);
    check_int(K.DataOpen(data, fixture(in, "two_6.dat"), 0), 1, "two_6 open");
    check_int(K.DataGetRecordCount(data), 3, "two_6 cases");
    check_int(K.DataSeek(data, 1), 1, "two_6 seek");
    check_text(K.DataGetValue(data, 1), "003", "second record field");
    check_int(K.DataSave(data, work(out, "two_6.dat")), 1, "two_6 save");
    K.DataDelete(data);
    check_output("two_6.dat");
    check_messages("two_6", NULL);

    data = K.DataConstruct();
    K.DataSetApplication(data, appl);
    /* An incomplete last case does not refuse the file: the open gives 1, with the message checked
       below. Of five lines, the first four make two cases and the fifth has no partner. */
    check_int(K.DataOpen(data, fixture(in, "two_5.dat"), 0), 1, "two_5 open");
    /* The last case lacks its second record: it is left out, and said. */
    check_int(K.DataGetRecordCount(data), 2, "two_5 cases");
    check_int(K.DataSeek(data, 1), 1, "two_5 seek");
    check_text(K.DataGetValue(data, 1), "003", "second record field");
    K.DataDelete(data);
    check_messages("two_5", "KORVAC_DLL|CData::Load*** Premature End of Data File", NULL);
}

/* An empty data set made for a dictionary, filled and saved. */
static void create_session(KvAppl appl) {
    char in[kPath], out[kPath], name[kPath];
    KvData data = K.DataConstruct();
    K.DataSetApplication(data, appl);
    check_int(K.DataCreate(data, fixture(in, "wave1.dic"), 0), 1, "DataCreate");
    /* DataCreate is given the dictionary's path, and the data file's name is derived from it by
       changing the ending. */
    check_text(K.DataGetDataFileName(data), fixture(name, "wave1.dat"), "data file name");
    check_int(K.DataGetRecordCount(data), 0, "no cases");
    /* With no cases, index 0 is the new-case position, so values can be set at once. */
    check_int(K.DataGetCurrentRecord(data), 0, "new case current");
    /* The rounds give the scores 0.0, 10.5 and 21.0. Each sets both fields at the new-case
       position, appends, and then seeks to the new count, which is the next new-case position. */
    for (int k = 0; k < 3; ++k) {
        char id[8], score[8];
        snprintf(id, sizeof id, "%3d", k + 1);
        snprintf(score, sizeof score, "%5.1f", 10.5 * k);
        K.DataSetValue(data, 0, id);
        K.DataSetValue(data, 1, score);
        check_int(K.DataAppend(data), k + 1, "appended case");
        check_int(K.DataSeek(data, k + 1), 1, "next new case");
    }
    /* The last seek left a blank new case current. It is neither counted nor saved. */
    check_int(K.DataGetRecordCount(data), 3, "created cases");
    check_int(K.DataSave(data, work(out, "wave1.dat")), 1, "save created");
    K.DataDelete(data);
    check_output("wave1.dat");
    check_messages("create", NULL);
}

/* Writes a text file for a session to open. fputs stops at the first NUL, so contents that hold
   one need fwrite, as the NUL card in dictionary_line_session does. */
static void write_file(const char* path, const char* bytes) {
    FILE* f = fopen(path, "wb");
    /* Ends the run, because the checks that follow would otherwise test a file left by another
       session. */
    if (f == NULL) abort();
    fputs(bytes, f);
    fclose(f);
}

/* Line `line` (from 1) of the file at path, without its line end, into buffer. */
static const char* file_line(const char* path, int line, char* buffer, size_t size) {
    /* An unreadable file gives an empty text, which fails the comparison at the caller. */
    buffer[0] = '\0';
    FILE* f = fopen(path, "rb");
    if (f == NULL) return buffer;
    /* fgets stops at size - 1 characters, so a line longer than that would count as several; size
       has to exceed the lines read. The work is done in the loop's condition, and the body is
       empty. */
    for (int k = 1; k <= line && fgets(buffer, (int)size, f) != NULL; ++k) {
    }
    fclose(f);
    /* Cuts at the first CR or LF, so the caller compares the columns alone, whether the file has
       CR LF or LF ends. */
    buffer[strcspn(buffer, "\r\n")] = '\0';
    return buffer;
}

/* Opening fails, with a message, where there is no dictionary to use or no settings object. */
static void refused_open_session(KvAppl appl) {
    char none[kPath], dic[kPath], dat[kPath], expected[2][kPath + 512];
    KvData data = K.DataConstruct();
    K.DataSetApplication(data, appl);
    /* This name is not written by the session, so the dictionary is missing. DataCreate reports it
       and does not ask for a choice. */
    work(none, "none.dic");
    check_int(K.DataCreate(data, none, 0), 0, "DataCreate without a dictionary file");
    check_int(K.DataGetFieldCount(data), 0, "no fields");
    check_int(K.DataSeek(data, 0), 0, "nothing to seek");
    /* Two messages are expected in this order: the reason from the dictionary, then the
       consequence for the data set. */
    snprintf(expected[0], sizeof expected[0],
             "KORVAC_DLL|Dictionary %s cannot be opened for reading. Code: 2", none);
    snprintf(expected[1], sizeof expected[1],
             "KORVAC_DLL|Dictionary %s cannot be used: the data set is not opened", none);
    check_messages("no dictionary", expected[0], expected[1], NULL);

    /* A dictionary that is refused: the data file beside it does not open either. */
    write_file(work(dic, "refused.dic"),
               "   3   1   1   1   1\nT   1 ID                         ab   3\n");
    /* The data line is one the fields could take, so the refusal comes from the dictionary, whose
       location holds letters. */
    write_file(work(dat, "refused.dat"), "001\n");
    /* The dictionary file exists, so there is no question to the user either: a dictionary that is
       refused differs from one that is not found. */
    check_int(K.DataOpen(data, dat, 0), 0, "DataOpen with a refused dictionary");
    check_int(K.DataGetFieldCount(data), 0, "refused: no fields");
    check_int(K.DataGetRecordCount(data), 0, "refused: no cases");
    snprintf(expected[0], sizeof expected[0],
             "KORVAC_DLL|Dictionary %s, line 2: the location cannot be read; the dictionary is "
             "not opened",
             dic);
    snprintf(expected[1], sizeof expected[1],
             "KORVAC_DLL|Dictionary %s cannot be used: the data set is not opened", dic);
    check_messages("refused dictionary", expected[0], expected[1], NULL);
    K.DataDelete(data);

    /* Without DataSetApplication. */
    char wave[kPath];
    data = K.DataConstruct();
    check_int(K.DataCreate(data, fixture(wave, "wave1.dic"), 0), 0, "DataCreate without appl");
    check_int(K.DataOpen(data, fixture(wave, "survey.dat"), 0), 0, "DataOpen without appl");
    /* The same text is expected twice, once for DataCreate and once for DataOpen. */
    const char* no_appl = "KORVAC_DLL|DataSetApplication must be called before DataOpen or "
                          "DataCreate";
    check_messages("no application", no_appl, no_appl, NULL);
    K.DataSetApplication(data, appl);
    /* wave holds the path of survey.dat by now, because the second fixture call wrote over the
       first. The refused attempts leave the object usable once the application is set. */
    check_int(K.DataOpen(data, wave, 0), 1, "DataOpen once the application is set");
    /* A successful open is final for the object: the second call is refused and shows a message. */
    check_int(K.DataOpen(data, wave, 0), 0, "a second DataOpen");
    check_messages("second open",
                   "KORVAC_DLL|The data set is already open: use a new data set for another file",
                   NULL);
    K.DataDelete(data);
}

/* bytes (size of them) as lines ended by eol: lines split at CR LF or LF; with cut_first, the
 * first line loses its last column, as an editor that trims trailing blanks leaves a line. */
static char* relined(const char* bytes, long size, const char* eol, int cut_first) {
    /* Twice the size covers a file of bare LF bytes that each become CR LF, and the 2 covers a
       last line without an end. For the one byte "a" the result is "a", CR, LF and a NUL: 4 bytes,
       which is 1 * 2 + 2. */
    char* out = malloc((size_t)size * 2 + 2);
    if (out == NULL) abort();
    size_t n = 0;
    int first = 1;
    for (long from = 0; from < size;) {
        long end = from;
        while (end < size && bytes[end] != '\n') ++end;
        /* A CR just before the LF belongs to the line end. Leaving it in would give CR CR LF when
           eol is CR LF. */
        long stop = end > from && bytes[end - 1] == '\r' ? end - 1 : end;
        /* An empty first line has no column to lose, so stop does not go below from. */
        if (first && cut_first && stop > from) --stop;
        first = 0;
        memcpy(out + n, bytes + from, (size_t)(stop - from));
        n += (size_t)(stop - from);
        memcpy(out + n, eol, strlen(eol));
        n += strlen(eol);
        /* Steps over the LF. After a last line without one, this goes past size and ends the loop,
           and that line has been given an end all the same. */
        from = end + 1;
    }
    out[n] = '\0';
    return out;
}

/* A data file whose first line is shorter than the others: every line is read as written, the
 * case as long as the longest line (or the dictionary), a numeric field past a line's end bad
 * data (an empty text, said once); DataSave writes every line in place as it was read. LF and
 * CR LF line ends. */
static void short_first_line_session(KvAppl appl, const char* examples_dir) {
    /* What is saved ends its lines in CR LF for both kinds of input, so one expected text in each
       row serves the two rounds. */
    static const char* const eols[] = {"\n", "\r\n"};
    static const struct {
        const char* lines; /* with LF ends */
        int length;        /* the case length */
        const char* marks[3];
        const char* saved; /* what DataSave writes */
    } files[] = {
        {"1\n2 15\n3 27\n", 4, {"", "15", "27"}, "1\r\n2 15\r\n3 27\r\n"},
        /* Columns beyond the dictionary are kept, on every line. */
        {"1\n2 15 a\n3 27 bb\n", 7, {"", "15", "27"}, "1\r\n2 15 a\r\n3 27 bb\r\n"},
    };
    char dic[kPath], dat[kPath], what[128];
    char cards[3][64];
    /* The descriptor: type 3, variables 1 to 2, one record per case, location-and-width form.
       Writing the cards with field widths keeps the columns right without counting blanks. */
    snprintf(cards[0], sizeof cards[0], "%4d%4d%4d%4d%4d\n", 3, 1, 2, 1, 1);
    snprintf(cards[1], sizeof cards[1], "T%4d %-24s%5d%4d\n", 1, "CASE", 1, 1);
    /* MARK takes columns 3 and 4, so the dictionary alone makes a case of 4. In the second file
       the line "3 27 bb" has 7 columns, and the case grows to that. */
    snprintf(cards[2], sizeof cards[2], "T%4d %-24s%5d%4d\n", 2, "MARK", 3, 2);
    char dictionary[200];
    snprintf(dictionary, sizeof dictionary, "%s%s%s", cards[0], cards[1], cards[2]);
    write_file(work(dic, "mark.dic"), dictionary);
    for (size_t f = 0; f < sizeof files / sizeof files[0]; ++f) {
        for (int e = 0; e < 2; ++e) {
            char* lines = relined(files[f].lines, (long)strlen(files[f].lines), eols[e], 0);
            write_file(work(dat, "mark.dat"), lines);
            free(lines);
            snprintf(what, sizeof what, "mark file %zu, %s", f, e == 0 ? "LF" : "CR LF");
            KvData data = K.DataConstruct();
            K.DataSetApplication(data, appl);
            check_int(K.DataOpen(data, dat, 0), 1, what);
            check_int(K.DataGetRecordCount(data), 3, what);
            check_int(K.DataGetDataRecordSize(data), files[f].length, what);
            for (int i = 0; i < 3; ++i) {
                /* Makes "1", "2" or "3", the text of the first field in case i. */
                char number[2] = {(char)('1' + i), '\0'};
                K.DataSeek(data, i);
                check_text(K.DataGetValue(data, 0), number, what);
                /* The first line has one column, so MARK there reads as an empty text; the other
                   lines give 15 and 27. */
                check_text(K.DataGetValue(data, 1), files[f].marks[i], what);
            }
            /* The save below writes over the file the data was read from. The number of entries
               before and after tells whether a helper file was left behind. */
            const int before = entries_in(work_dir);
            check_int(K.DataSave(data, dat), 1, what);
            K.DataDelete(data);
            long size = 0;
            char* saved = read_all(dat, &size);
            /* The saved first line is still "1": the case is 4 or 7 columns in memory, but the
               line is written as long as it was read. */
            check_text(saved, files[f].saved, what);
            free(saved);
            check_int(entries_in(work_dir), before, "nothing left aside by the save");
            char cut[kPath + 200];
            snprintf(cut, sizeof cut,
                     "KORVAC_DLL|Data file %s: 1 numeric fields take columns past the end of their "
                     "line and are bad data, given as \"\" (the first: case 0, field 1)",
                     dat);
            /* Checked after the reads, the save and the deletion, so the warning must have come
               once in all and not once for each read of the bad field. */
            check_messages(what, cut, NULL);
        }
    }

    /* The sample survey with its first line one column short: the interviewer's name ends it. */
    char example[kPath], cut_dic[kPath], cut_dat[kPath], reference[kPath];
    long size = 0;
    char* survey_dic = read_all(path_in(example, examples_dir, "survey.dic"), &size);
    check(survey_dic != NULL, "examples/survey.dic read");
    /* Without the sample dictionary the rest of the session has nothing to compare with. */
    if (survey_dic == NULL) return;
    /* The dictionary is copied under the name of the cut data file, so that DataOpen finds it
       without asking. */
    write_file(work(cut_dic, "survey_cut.dic"), survey_dic);
    free(survey_dic);
    KvData ref = K.DataConstruct();
    K.DataSetApplication(ref, appl);
    check_int(K.DataOpen(ref, path_in(example, examples_dir, "survey.dat"), 0), 1, "survey");
    const int cases = K.DataGetRecordCount(ref), fields = K.DataGetFieldCount(ref);
    check_int(K.DataGetDataRecordSize(ref), 23, "survey case length");
    /* The reference is the sample as DataSave writes it, so its lines end in CR LF whatever the
       sample file uses, and the offsets below hold. */
    check_int(K.DataSave(ref, work(reference, "survey_ref.dat")), 1, "survey saved as read");
    long ref_size = 0;
    char* survey = read_all(reference, &ref_size);
    /* The first line has 23 columns, the last six being the name, so MARTIN starts at offset 17
       and the line with its CR LF takes 25 bytes. The size is tested first because memcmp reads up
       to that point. */
    check(survey != NULL && ref_size > 25 && memcmp(survey + 17, "MARTIN\r\n", 8) == 0,
          "survey's first line ends in MARTIN");
    /* The check above counts a failure but does not stop, so the short or missing file is turned
       away here before it is used. */
    if (survey == NULL || ref_size <= 25) {
        free(survey);
        K.DataDelete(ref);
        return;
    }
    for (int e = 0; e < 2; ++e) {
        snprintf(what, sizeof what, "survey cut, %s", e == 0 ? "LF" : "CR LF");
        /* The last argument drops one column from the first line, which then ends in MARTI, as
           after an editor that trims. */
        char* lines = relined(survey, ref_size, eols[e], 1);
        write_file(work(cut_dat, "survey_cut.dat"), lines);
        free(lines);
        KvData data = K.DataConstruct();
        K.DataSetApplication(data, appl);
        check_int(K.DataOpen(data, cut_dat, 0), 1, what);
        check_int(K.DataGetRecordCount(data), cases, what);
        check_int(K.DataGetDataRecordSize(data), 23, what);
        for (int i = 0; i < cases; ++i) {
            K.DataSeek(data, i);
            K.DataSeek(ref, i);
            for (int v = 0; v < fields; ++v) {
                /* The text from ref has to be copied, because the DataGetValue on data that
                   follows frees the text returned before it. */
                const char* expected = keep(K.DataGetValue(ref, v));
                /* The one difference expected is in the last field of case 0. It is a character
                   field, so the lost column reads as a blank and the field is not bad data, which
                   is why no message is expected below. */
                if (i == 0 && v == fields - 1) expected = "MARTI ";
                check_text(K.DataGetValue(data, v), expected, what);
            }
        }
        const int before = entries_in(work_dir);
        check_int(K.DataSave(data, cut_dat), 1, what);
        K.DataDelete(data);
        long saved_size = 0;
        char* saved = read_all(cut_dat, &saved_size);
        /* The expected file is cut in the same way but with CR LF in both rounds, since that is
           what DataSave writes. */
        char* cut_crlf = relined(survey, ref_size, "\r\n", 1);
        const size_t cut_size = strlen(cut_crlf);
        check(saved != NULL && (size_t)saved_size == cut_size &&
                  memcmp(saved, cut_crlf, cut_size) == 0,
              "%s: saved as read, line 1 one column short", what);
        free(cut_crlf);
        free(saved);
        check_int(entries_in(work_dir), before, "nothing left aside by the save");
        check_messages(what, NULL);
    }
    free(survey);
    K.DataDelete(ref);
    check_messages("survey", NULL);
}

/* DataSetValue takes only what the field holds: numbers right-justified in numeric fields,
 * characters left-justified; letters in a number and values wider than the field are refused. */
static void field_value_session(KvAppl appl) {
    char in[kPath], out[kPath], dic[kPath], message[512];
    KvDict d = K.DictConstruct();
    K.DictOpen(d, fixture(in, "survey.dic"), 1);
    K.DictStore(d, work(dic, "values.dic"));
    K.DictDelete(d);
    KvData data = K.DataConstruct();
    K.DataSetApplication(data, appl);
    check_int(K.DataOpen(data, fixture(in, "survey.dat"), 0), 1, "values open");
    /* The rows run in order on case 0, and stored is what the field holds after the row. The two
       refused rows on field 2 therefore still show the 1250.50 read from the file. */
    static const struct {
        int field;
        const char* text;
        int result;
        const char* stored;
        const char* message; /* "" none; else the text after "KORVAC_DLL|" */
    } cases[] = {
        {2, "ab", 0, "1250.50", "Field 2 is numeric: \"ab\" is not a number; the value is not set"},
        {2, "12345678", 0, "1250.50",
         "Field 2 has 7 columns: \"12345678\" does not fit; the value is not set"},
        {2, "5.25", 1, "   5.25", ""},
        {2, "-7", 1, "     -7", ""},
        {1, "7", 1, " 7", ""},
        {1, "", 1, "  ", ""},
        {3, "Saint-Malo", 0, "Lyon    ",
         "Field 3 has 8 columns: \"Saint-Malo\" does not fit; the value is not set"},
        {3, "Brest", 1, "Brest   ", ""},
    };
    for (size_t k = 0; k < sizeof cases / sizeof cases[0]; ++k) {
        /* A refusal gives 0 and one message and leaves the field as it was. An accepted number is
           moved to the right of its field: "-7" in 7 columns becomes five blanks and -7. */
        check_int(K.DataSetValue(data, cases[k].field, cases[k].text), cases[k].result,
                  cases[k].text);
        check_text(K.DataGetValue(data, cases[k].field), cases[k].stored, cases[k].text);
        snprintf(message, sizeof message, "KORVAC_DLL|%s", cases[k].message);
        if (cases[k].message[0] == '\0') {
            check_messages(cases[k].text, NULL);
        } else {
            check_messages(cases[k].text, message, NULL);
        }
    }
    check_int(K.DataSave(data, work(out, "values.dat")), 1, "values saved");
    K.DataDelete(data);
    char line[256];
    /* The line is the sum of the accepted rows: "   1", two blanks from the empty text, "     -7"
       and "Brest   ", 21 columns in all. */
    check_text(file_line(out, 1, line, sizeof line), "   1       -7Brest   ", "saved case");
}

/* Positions: the new-case position and the insertions with an index that names nothing behave as
 * the header says (the new blank case at count; an append; first or last). */
static void position_session(KvAppl appl) {
    char in[kPath];
    KvData data = K.DataConstruct();
    K.DataSetApplication(data, appl);
    check_int(K.DataOpen(data, fixture(in, "survey.dat"), 0), 1, "positions open");
    /* Four cases give the positions 0 to 3, and 4 is the new case. 5 and -1 are refused, and the
       seek does not move to the nearest position. */
    check_int(K.DataSeek(data, 5), 0, "DataSeek past the new case");
    check_int(K.DataSeek(data, -1), 0, "DataSeek -1");
    check_int(K.DataSeek(data, 4), 1, "DataSeek to the new case");
    check_text(K.DataGetValue(data, 0), "    ", "new case blank");
    check_int(K.DataGetRecordCount(data), 4, "the new case is no case yet");
    /* An insertion is more lenient than a seek: an index on either side of the range, 1000 or -5,
       appends. The results 5 and 6 are the new numbers of cases. */
    check_int(K.DataInsertAt(data, "   8", 1000), 5, "DataInsertAt 1000 appends");
    check_int(K.DataGetCurrentRecord(data), 4, "appended case current");
    check_int(K.DataInsertAt(data, "   9", -5), 6, "DataInsertAt -5 appends");
    check_int(K.DataGetCurrentRecord(data), 5, "appended case current again");
    check_text(K.DataGetValue(data, 0), "   9", "appended text");
    K.DataDelete(data);

    KvDict d = K.DictConstruct();
    check_int(K.DictOpen(d, fixture(in, "survey.dic"), 0), 1, "positions dictionary");
    check_int(K.DictSeek(d, 5), 0, "DictSeek past the new record");
    /* For the dictionary the call decides where an index that names nothing leads: the Before form
       puts the record first and the After form last. The numbers read below follow from that: 0,
       1, 2, 3, 4, 0. */
    check_int(K.DictInsertNewBefore(d, 50), 1, "DictInsertNewBefore 50");
    /* A new record has variable number 0 until the client sets one, which tells it from the four
       that were read. */
    check_int(K.TRecGetNum(K.DictGetAt(d, 0)), 0, "new record first");
    check_int(K.TRecGetNum(K.DictGetAt(d, 1)), 1, "old first second");
    check_int(K.DictInsertNewAfter(d, -5), 1, "DictInsertNewAfter -5");
    check_int(K.DictGetNvar(d), 6, "two new records");
    check_int(K.TRecGetNum(K.DictGetAt(d, 4)), 4, "old last before the new one");
    check_int(K.TRecGetNum(K.DictGetAt(d, 5)), 0, "new record last");
    /* Index 2 is variable 2 now that a new record stands first. It came with two labels, so the
       insertion makes three. */
    KvTRec age = K.DictGetAt(d, 2);
    KvCRec label = K.CRecConstruct();
    K.CRecSetCode(label, "0");
    check_int(K.TRecInsertLabelBefore(age, 99, label), 1, "TRecInsertLabelBefore 99");
    /* The pointer is compared and not the text: the record holds the very label it was given and
       not a copy. */
    check(K.TRecGetLabelAt(age, 0) == label, "label 99 put first");
    check_int(K.TRecGetLabelCount(age), 3, "three labels");
    K.DictDelete(d);
    check_messages("positions", NULL);
}

/* Cases built by setting fields, then appending: saved in the order appended. After an append
 * the current index is the one before it, the appended case when the new case was current. */
static void append_session(KvAppl appl) {
    char in[kPath], out[kPath];
    KvData data = K.DataConstruct();
    K.DataSetApplication(data, appl);
    check_int(K.DataCreate(data, fixture(in, "wave1.dic"), 0), 1, "append create");
    for (int k = 0; k < 3; ++k) {
        char id[8];
        snprintf(id, sizeof id, "%d", k + 1);
        /* The first round fills the new case at index 0. In the later rounds case 0 is current, so
           the values go into its edited text, which DataAppend then adds as a case of its own. */
        K.DataSetValue(data, 0, id);
        K.DataSetValue(data, 1, "2.5");
        check_int(K.DataAppend(data), k + 1, "set then append");
        check_int(K.DataGetCurrentRecord(data), 0, "current index unchanged");
        /* After the second and third rounds this shows that the edits went to the appended case
           and were not written into case 0 as well. */
        check_text(K.DataGetValue(data, 0), "  1", "current case shows its stored text");
    }
    check_int(K.DataSeek(data, 2), 1, "seek the last appended");
    check_text(K.DataGetValue(data, 0), "  3", "last appended");
    check_int(K.DataSave(data, work(out, "append.dat")), 1, "append save");
    K.DataDelete(data);
    char line[3][64];
    /* The number comes right-justified in 3 columns and 2.5 in 5 columns, which gives lines of 8
       columns. */
    check_text(file_line(out, 1, line[0], sizeof line[0]), "  1  2.5", "appended 1");
    check_text(file_line(out, 2, line[1], sizeof line[1]), "  2  2.5", "appended 2");
    check_text(file_line(out, 3, line[2], sizeof line[2]), "  3  2.5", "appended 3");
    check_messages("append", NULL);
}

/* A record handed to the dictionary belongs to it: the dictionary deletes it; one it holds
 * already is refused rather than owned twice. */
static void ownership_session(void) {
    char in[kPath];
    KvDict d = K.DictConstruct();
    K.DictOpen(d, fixture(in, "survey.dic"), 0);
    KvTRec rec = K.TRecConstruct();
    K.TRecSetNum(rec, 5);
    /* DictAppend gives the new number of records, and the dictionary owns rec from here on. */
    check_int(K.DictAppend(d, rec), 5, "DictAppend takes the record");
    check(K.DictGetAt(d, 4) == rec, "the appended record is the one given");
    /* Refused with 0, since holding the same record twice would mean deleting it twice. Within one
       dictionary the refusal is silent, as the last check shows; another owner's record brings a
       message, as second_owner_session expects. */
    check_int(K.DictAppend(d, rec), 0, "the same record again is refused");
    check_int(K.DictAppend(d, K.DictGetAt(d, 0)), 0, "a record the dictionary holds is refused");
    check_int(K.DictInsertBefore(d, 0, K.DictGetAt(d, 1)), 0, "held record not inserted");
    /* Record 1 is held in another place of the same dictionary, so the call must change nothing;
       the number of record 0 is still 1. */
    K.DictSetAt(d, 0, K.DictGetAt(d, 1));
    check_int(K.TRecGetNum(K.DictGetAt(d, 0)), 1, "held record not set in another place");
    check_int(K.DictGetNvar(d), 5, "records unchanged");
    K.DictDelete(d); /* deletes rec: the client does not */
    check_messages("ownership", NULL);
}

/* Who may take a label: a variable record of its own (rec) or the current record of a
 * dictionary (dict). */
typedef struct {
    /* Exactly one of the two is set, by label_owner. The helpers below test dict first and fall
       back to rec. */
    KvTRec rec;
    KvDict dict;
} LabelOwner;

static int label_count(LabelOwner o) {
    return o.dict != NULL ? K.DictGetLabelCount(o.dict) : K.TRecGetLabelCount(o.rec);
}
static KvCRec label_at(LabelOwner o, int i) {
    return o.dict != NULL ? K.DictGetLabelAt(o.dict, i) : K.TRecGetLabelAt(o.rec, i);
}
/* Each gives 1 when the label was taken. */
static int append_label(LabelOwner o, KvCRec l) {
    /* The append exports give the new number of labels, which is turned into 1 here so that the
       four ways of taking can be compared alike. */
    return o.dict != NULL ? K.DictAppendLabel(o.dict, l) != 0 : K.TRecAppendLabel(o.rec, l) != 0;
}
static int insert_label_before(LabelOwner o, KvCRec l) {
    /* The insert exports give 1 or 0 already. Index 0 names a label, since an owner made by
       label_owner starts with one. */
    return o.dict != NULL ? K.DictInsertLabelBefore(o.dict, 0, l)
                          : K.TRecInsertLabelBefore(o.rec, 0, l);
}
static int insert_label_after(LabelOwner o, KvCRec l) {
    return o.dict != NULL ? K.DictInsertLabelAfter(o.dict, 0, l)
                          : K.TRecInsertLabelAfter(o.rec, 0, l);
}
/* The set exports are used without a result, so whether the label was taken is found by reading
   position 0 back and comparing pointers. */
static int set_label_at(LabelOwner o, KvCRec l) {
    if (o.dict != NULL)
        K.DictSetLabelAt(o.dict, 0, l);
    else
        K.TRecSetLabelAt(o.rec, 0, l);
    return label_at(o, 0) == l;
}

/* An owner of one label of its own: a record, or a dictionary's new record made current. */
static LabelOwner label_owner(int in_dictionary) {
    /* The one label of its own gives the calls with index 0 something to work on, and label_count
       stays at 1 when a foreign label is refused. */
    LabelOwner o = {NULL, NULL};
    if (in_dictionary) {
        o.dict = K.DictConstruct();
        /* In an empty dictionary index 0 is the new-record position, so the label goes to a record
           that has not joined the list. */
        K.DictSeek(o.dict, 0);
        K.DictInsertNewLabelAfter(o.dict, 0);
    } else {
        o.rec = K.TRecConstruct();
        K.TRecAppendLabel(o.rec, K.CRecConstruct());
    }
    return o;
}
static void delete_owner(LabelOwner o) {
    /* One of the two pointers is NULL for an owner made by label_owner, so both delete exports
       have to accept NULL. */
    K.DictDelete(o.dict);
    K.TRecDelete(o.rec);
}

/* Each gives 1 when the record was taken. */
static int dict_append(KvDict d, KvTRec r) { return K.DictAppend(d, r) != 0; }
static int dict_insert_before(KvDict d, KvTRec r) { return K.DictInsertBefore(d, 0, r); }
static int dict_insert_after(KvDict d, KvTRec r) { return K.DictInsertAfter(d, 0, r); }
/* Like set_label_at, this reads record 0 back to see whether the record was taken. */
static int dict_set_at(KvDict d, KvTRec r) {
    K.DictSetAt(d, 0, r);
    return K.DictGetAt(d, 0) == r;
}

/* A label or record that one owner holds is refused by every export that takes, whoever the
 * second owner is: deleting both owners would delete it twice. A copy is taken. */
static void second_owner_session(void) {
    /* Each way of taking, for labels (TRec and Dict label exports) and for records (Dict). */
    static const struct {
        /* A row pairs the label helper and the record helper of one way of taking, so both loops
           below walk the same table and name the way in their texts. */
        const char* name;
        int (*take_label)(LabelOwner, KvCRec);
        int (*take_record)(KvDict, KvTRec);
    } takers[] = {
        {"append", append_label, dict_append},
        {"insert before", insert_label_before, dict_insert_before},
        {"insert after", insert_label_after, dict_insert_after},
        {"set at", set_label_at, dict_set_at},
    };
    /* The full texts are expected because they tell the client which copy function to use; the
       label and record messages differ in that name. */
    const char* held_label =
        "KORVAC_DLL|The code label is held by another dictionary or variable record, which "
        "deletes it: it is not taken (hand over a copy made with CRecCopyConstruct)";
    const char* held_record =
        "KORVAC_DLL|The variable record is held by another dictionary or variable record, which "
        "deletes it: it is not taken (hand over a copy made with TRecCopyConstruct)";
    char what[128], in[kPath];
    for (size_t t = 0; t < sizeof takers / sizeof takers[0]; ++t) {
        for (int first_in_dict = 0; first_in_dict < 2; ++first_in_dict) {
            /* Four ways, two kinds of first owner and two of second owner make 16 combinations for
               labels. */
            for (int second_in_dict = 0; second_in_dict < 2; ++second_in_dict) {
                snprintf(what, sizeof what, "label %s: held by a %s, handed to a %s",
                         takers[t].name, first_in_dict ? "dictionary" : "record",
                         second_in_dict ? "dictionary" : "record");
                LabelOwner first = label_owner(first_in_dict), second = label_owner(second_in_dict);
                KvCRec label = K.CRecConstruct();
                /* The label belongs to first now. The call on second must give 0, show one message
                   and leave second's own label in place. */
                check_int(append_label(first, label), 1, what);
                check_int(takers[t].take_label(second, label), 0, what);
                check(label_at(second, 0) != label && label_count(second) == 1,
                      "%s: the second owner unchanged", what);
                check_messages(what, held_label, NULL);
                KvCRec copy = K.CRecCopyConstruct(label);
                /* The copy has no owner yet, so it is taken. It is handed over by the same way
                   that was just refused, which shows that the refusal was about the label's owner
                   and not about the call. */
                check_int(takers[t].take_label(second, copy), 1, what);
                /* Both owners are deleted while label is in the first and its copy in the second,
                   so neither deletion touches what the other freed. */
                delete_owner(first);
                delete_owner(second);
                check_messages(what, NULL);
            }
        }
    }
    for (size_t t = 0; t < sizeof takers / sizeof takers[0]; ++t) {
        /* A record may have come to its owner by reading a file or by DictAppend, and both must be
           recognised as held. That makes eight rounds for the four ways. */
        for (int from_file = 0; from_file < 2; ++from_file) {
            snprintf(what, sizeof what, "record %s: a record %s another dictionary", takers[t].name,
                     from_file ? "read by" : "appended to");
            KvDict first = K.DictConstruct(), second = K.DictConstruct();
            K.DictOpen(first, fixture(in, "survey.dic"), 0);
            K.DictOpen(second, fixture(in, "survey.dic"), 0);
            KvTRec rec = K.DictGetAt(first, 0);
            if (!from_file) {
                rec = K.TRecConstruct();
                /* The survey dictionary has four records, so this one is the fifth. */
                check_int(K.DictAppend(first, rec), 5, what);
            }
            /* Kept to show by pointer that record 0 of the second dictionary was neither replaced
               nor pushed along; the count of 4 covers the other positions. */
            KvTRec before = K.DictGetAt(second, 0);
            check_int(takers[t].take_record(second, rec), 0, what);
            check(K.DictGetAt(second, 0) == before && K.DictGetNvar(second) == 4,
                  "%s: the second dictionary unchanged", what);
            check_messages(what, held_record, NULL);
            check_int(takers[t].take_record(second, K.TRecCopyConstruct(rec)), 1, what);
            K.DictDelete(first);
            K.DictDelete(second);
            check_messages(what, NULL);
        }
    }
}

/* Damaged dictionaries: refused where a column cannot be read or a location is below 1, opened
 * with a warning where the engine's reader warns. */
static void damaged_dictionary_session(KvAppl appl) {
    static const struct {
        const char* name;
        const char* text;
        int opened;
        const char* message; /* after "KORVAC_DLL|Dictionary <path>" */
    } cases[] = {
        {"kind.dic",
         "   3   1   2   1   1\nT   1 ID                          1   3\n"
         "X   2 LOST                        4   2\nT   2 KEPT                        6   2\n",
         1, ": 1 lines are neither T nor C records and are skipped (the first is line 3)"},
        {"loc.dic", "   3   1   1   1   1\nT   1 ID                          x   3\n", 0,
         ", line 2: the location cannot be read; the dictionary is not opened"},
        {"dec.dic", "   3   1   1   1   1\nT   1 ID                          1   3z\n", 0,
         ", line 2: the number of decimals cannot be read; the dictionary is not opened"},
        {"md.dic", "   3   1   1   1   1\nT   1 ID                          1   3     nine\n", 0,
         ", line 2: the first missing-data code cannot be read; the dictionary is not opened"},
        {"twice.dic",
         "   3   1   1   1   1\nT   1 ID                          1   3\n"
         "T   1 AGAIN                       4   3\n",
         1, ", line 3: variable number 1 is used by an earlier variable record"},
        {"twenty.dic",
         "   3   1  20   1   1\nT   1 A                           1   1\nT   2 B           "
         "                2   1\nT   3 C                           3   1\nT   4 D            "
         "               4   1\nT   5 E                           5   1\nT   6 F             "
         "              6   1\nT   7 G                           7   1\nT   8 H              "
         "             8   1\nT   9 I                           9   1\n",
         1, ": the descriptor announces 20 variables (1 to 20); the dictionary describes 9 (1 to 9)"},
        {"zero.dic", "   3   1   1   1   1\nT   1 ID                          0   3\n", 0,
         ", line 2: the location is below 1; the dictionary is not opened"},
        {"label_first.dic",
         "   3   1   1   1   1\nC   1             5 Five\n"
         "T   1 ID                          1   3\n",
         1,
         ": 1 code-label records come before any variable record and are skipped (the first is "
         "line 2)"},
    };
    for (size_t k = 0; k < sizeof cases / sizeof cases[0]; ++k) {
        char path[kPath], message[kPath + 512];
        write_file(work(path, cases[k].name), cases[k].text);
        /* The texts in the table start with ":" or ", line", so they join the path without a
           space. Problems of the whole file use the first form and problems of one line the
           second. */
        snprintf(message, sizeof message, "KORVAC_DLL|Dictionary %s%s", path, cases[k].message);
        KvDict d = K.DictConstruct();
        /* opened tells a warning from a refusal: a foreign line, a repeated number, a wrong range
           or an early label still gives a dictionary, while an unreadable column or a location of
           0 does not. */
        check_int(K.DictOpen(d, path, 0), cases[k].opened, cases[k].name);
        K.DictDelete(d);
        check_messages(cases[k].name, message, NULL);
    }
    /* A location of 0 no longer gives a field cut short: the data set is not made. */
    char zero[kPath];
    KvData data = K.DataConstruct();
    K.DataSetApplication(data, appl);
    /* zero.dic is still in the work directory from the loop above, where it was refused. */
    check_int(K.DataCreate(data, work(zero, "zero.dic"), 0), 0, "DataCreate with location 0");
    check_text(K.DataGetValue(data, 0), "", "no field");
    K.DataDelete(data);
    /* The messages of this refusal are dropped without a check; refused_open_session compares
       their form. */
    ui.count = 0;
}

/* Data files read as the engine reads them: each line whole, however long (for several records
 * per case a record is as long as the file's longest line, at least 80 columns), a case that
 * the store cannot hold refused, a byte no text holds refused; what DataSave writes reads back
 * as it was opened. Each row is a fixture pair <name>.dic and <name>.dat. */
static void whole_line_session(KvAppl appl) {
    static const struct {
        const char* name;
        int opened, cases, length;
        /* Up to four values, each a case, a field and the text expected. A row with fewer ends
           with a NULL text, written out or left by the initializer. */
        struct {
            int case_index, field;
            const char* text;
        } values[4];
        /* 26 records of 80 columns come to 2080, which is over the 2047 a case holds, so that file
           is refused before any case is read out. */
        const char* message; /* "" none; else after "KORVAC_DLL|" with %s for the data path */
        int saved_as_read;   /* DataSave writes the fixture back byte for byte */
    } files[] = {
        {"long_records", 1, 2, 180,
         {{0, 0, "0001"}, {0, 1, "12345"}, {0, 2, "R201"}, {1, 1, "54321"}},
         "",
         1},
        {"long_first_record", 1, 4, 176,
         {{0, 0, "0001"}, {1, 0, "0002"}, {2, 1, "C003"}, {3, 0, "0004"}},
         "",
         0},
        {"records_26", 0, 0, 0,
         {{-1, 0, NULL}},
         "Data file %s: a case of 26 records of 80 columns is longer than the 2047 characters a "
         "case holds; the data file is not opened",
         0},
        {"nul_field", 0, 0, 0,
         {{-1, 0, NULL}},
         "Data file %s, line 1, column 3 holds the byte 0, which no text holds; the data file is "
         "not opened",
         0},
        {"lone_cr", 1, 2, 6, {{0, 0, "  1"}, {0, 1, "  2"}, {1, 0, "  3"}, {1, 1, "  4"}}, "", 0},
        {"end_mark", 1, 2, 6, {{0, 0, "  1"}, {1, 1, "  4"}, {-1, 0, NULL}},
         "Data file %s: character 26 ends the file after line 2; the 1 lines after it are not "
         "read",
         0},
    };
    for (size_t f = 0; f < sizeof files / sizeof files[0]; ++f) {
        char dat[kPath], name[kPath], out[kPath], message[2 * kPath];
        snprintf(name, sizeof name, "%s.dat", files[f].name);
        fixture(dat, name);
        KvData data = K.DataConstruct();
        K.DataSetApplication(data, appl);
        /* A refused file also gives 0 cases and a case length of 0 below, so nothing of it stays
           in the data set. */
        check_int(K.DataOpen(data, dat, 0), files[f].opened, files[f].name);
        check_int(K.DataGetRecordCount(data), files[f].cases, files[f].name);
        check_int(K.DataGetDataRecordSize(data), files[f].length, files[f].name);
        for (size_t v = 0; v < 4 && files[f].values[v].text != NULL; ++v) {
            K.DataSeek(data, files[f].values[v].case_index);
            check_text(K.DataGetValue(data, files[f].values[v].field), files[f].values[v].text,
                       files[f].name);
        }
        if (files[f].message[0] != '\0') {
            char format[kPath];
            /* Done in two steps: the first puts the prefix before the row's text and keeps its %s,
               the second fills in the path. The path is an argument and not part of the format, so
               a percent sign in it does no harm. */
            snprintf(format, sizeof format, "KORVAC_DLL|%s", files[f].message);
            snprintf(message, sizeof message, format, dat);
            check_messages(files[f].name, message, NULL);
        } else {
            check_messages(files[f].name, NULL);
        }
        if (files[f].opened == 1) {
            /* What is saved opens again as the same cases. */
            check_int(K.DataSave(data, work(out, name)), 1, files[f].name);
            /* The other rows are not compared byte for byte; for them the reopening below shows
               that the cases survive. */
            if (files[f].saved_as_read) {
                long a = 0, b = 0;
                char* got = read_all(out, &a);
                char* was = read_all(dat, &b);
                /* Equal sizes are required first, so memcmp reads a bytes from blocks that both
                   have them. */
                check(got != NULL && was != NULL && a == b && memcmp(got, was, (size_t)a) == 0,
                      "%s: saved as read", files[f].name);
                free(got);
                free(was);
            }
            char dic_in[kPath], dic_out[kPath];
            /* name is used again, now for the dictionary. out already holds the full path of the
               saved data file and is not affected. */
            snprintf(name, sizeof name, "%s.dic", files[f].name);
            KvDict d = K.DictConstruct();
            K.DictOpen(d, fixture(dic_in, name), 1);
            /* The dictionary goes beside the saved data under the same base name, where DataOpen
               looks for it. */
            K.DictStore(d, work(dic_out, name));
            K.DictDelete(d);
            KvData again = K.DataConstruct();
            K.DataSetApplication(again, appl);
            check_int(K.DataOpen(again, out, 0), 1, files[f].name);
            check_int(K.DataGetRecordCount(again), files[f].cases, files[f].name);
            for (size_t v = 0; v < 4 && files[f].values[v].text != NULL; ++v) {
                K.DataSeek(again, files[f].values[v].case_index);
                check_text(K.DataGetValue(again, files[f].values[v].field),
                           files[f].values[v].text, files[f].name);
            }
            K.DataDelete(again);
            /* The saved file opens without a message, even in the row whose original warned about
               the lines after its end mark. */
            check_messages(files[f].name, NULL);
        }
        K.DataDelete(data);
    }

    /* One line of 100,000 characters in a file of two records per case: refused whole. */
    char dic[kPath], dat[kPath], message[2 * kPath];
    /* The descriptor says two records per case, where a long line might be taken as several
       records; this one is refused as a single line. */
    write_file(work(dic, "huge_line.dic"),
               "   3   1   1   2   1\nT   1 ID                          1   4\n");
    const size_t huge = 100000;
    /* The 32 extra bytes leave room for the second line and the NUL that strcpy adds. */
    char* bytes = malloc(huge + 32);
    if (bytes == NULL) abort();
    memset(bytes, '7', huge);
    strcpy(bytes + huge, "\n0002\n");
    write_file(work(dat, "huge_line.dat"), bytes);
    free(bytes);
    KvData data = K.DataConstruct();
    K.DataSetApplication(data, appl);
    /* The line is 100,000 characters against a limit of 2047. The valid second line does not save
       the file. */
    check_int(K.DataOpen(data, dat, 0), 0, "a line of 100,000 characters");
    check_int(K.DataGetRecordCount(data), 0, "a line of 100,000 characters: no case");
    K.DataDelete(data);
    snprintf(message, sizeof message,
             "KORVAC_DLL|Data file %s, line 1 is longer than the 2047 characters a case holds; "
             "the data file is not opened",
             dat);
    check_messages("a line of 100,000 characters", message, NULL);
}

/* A field that ends past its line (NAME, columns 30-49, over lines an editor trimmed at column
 * 44, SURNAME 30-44 sharing its start): the case reaches every field's last column, so the
 * field reads whole, takes a value whole, and DataSave extends the line to it. */
static void field_past_line_session(KvAppl appl) {
    char in[kPath], out[kPath], dic_in[kPath], dic_out[kPath], line[128];
    KvData data = K.DataConstruct();
    K.DataSetApplication(data, appl);
    check_int(K.DataOpen(data, fixture(in, "name_trimmed.dat"), 0), 1, "name open");
    /* NAME starts at column 30 and is 20 wide: 30 + 20 - 1 = 49. The lines themselves stop at 44,
       so the length comes from the dictionary here. */
    check_int(K.DataGetDataRecordSize(data), 49, "the case reaches column 49");
    check_text(K.DataGetValue(data, 2), "MARTIN-DURAND       ", "the name read whole");
    /* 17 characters from column 30 end at column 46, past the trimmed line's end at 44; before the
       save the value exists in memory alone. */
    check_int(K.DataSetValue(data, 2, "MARTIN-DURAND-LEE"), 1, "a name of 17 characters set");
    check_text(K.DataGetValue(data, 2), "MARTIN-DURAND-LEE   ", "the name kept whole");
    check_int(K.DataSave(data, work(out, "name_trimmed.dat")), 1, "name saved");
    K.DataDelete(data);
    /* 29 columns before the name and 20 for it: the line is written out to column 49, with its
       closing blanks. */
    check_text(file_line(out, 1, line, sizeof line),
               "0001                         MARTIN-DURAND-LEE   ", "the line extended");
    /* The dictionary is read here to copy it beside the saved data. This reading shows the
       shared-columns warning too, which accounts for the second shared[0] in the expected list. */
    KvDict d = K.DictConstruct();
    K.DictOpen(d, fixture(dic_in, "name_trimmed.dic"), 1);
    K.DictStore(d, work(dic_out, "name_trimmed.dic"));
    K.DictDelete(d);
    data = K.DataConstruct();
    K.DataSetApplication(data, appl);
    check_int(K.DataOpen(data, out, 0), 1, "name reopened");
    check_text(K.DataGetValue(data, 2), "MARTIN-DURAND-LEE   ", "the name read back whole");
    K.DataSeek(data, 1);
    check_text(K.DataGetValue(data, 2), "DUPONT-LEGRANDE     ", "the second name");
    K.DataDelete(data);
    /* NAME and SURNAME share columns: each reading of the dictionary says so, and opens it. */
    char shared[2][2 * kPath];
    /* Dictionary messages name variables by number and data messages name fields by index, so
       variable 3 here is field 2 in the message of DataSetValue. */
    snprintf(shared[0], sizeof shared[0],
             "KORVAC_DLL|Dictionary %s: fields share columns (each reads its own): variable 3 "
             "with variable 2",
             fixture(dic_in, "name_trimmed.dic"));
    snprintf(shared[1], sizeof shared[1],
             "KORVAC_DLL|Dictionary %s: fields share columns (each reads its own): variable 3 "
             "with variable 2",
             dic_out);
    /* In order: opening the data, setting the name, reading the dictionary for the copy, and
       opening the saved data, whose dictionary has the other path. */
    check_messages("name past the line", shared[0],
                   "KORVAC_DLL|Field 2 shares columns with field 1: the value set changes that "
                   "field's value too",
                   shared[0], shared[1], NULL);

    /* With two records per case a field past them would not be saved: it takes no value. */
    char dic[kPath], message[2 * kPath];
    /* Two records hold 160 columns. LATE starts at 161, so no part of it would reach the file. */
    write_file(work(dic, "past_records.dic"),
               "   3   1   2   2   1\nT   1 ID                          1   4\n"
               "T   2 LATE                      161   3\n");
    data = K.DataConstruct();
    K.DataSetApplication(data, appl);
    /* The dictionary itself is accepted and the data set is made; the refusal comes when a value
       is set on the field. */
    check_int(K.DataCreate(data, dic, 0), 1, "past the records: created");
    check_int(K.DataSetValue(data, 0, "7"), 1, "a field in the records");
    check_int(K.DataSetValue(data, 1, "7"), 0, "a field past the records");
    K.DataDelete(data);
    snprintf(message, sizeof message,
             "KORVAC_DLL|Field 1 lies past the 2 records of 80 columns a case is saved in; the "
             "value is not set");
    check_messages("past the records", message, NULL);
}

/* What DataSave writes reads back as the data set was read. Each row is a dictionary and a
 * data file (LF ends), the values read, the file DataSave writes, and the message of each open
 * (after "KORVAC_DLL|Data file <path>"; NULL none); the file saved, beside a copy of the
 * dictionary, opens with the same values. */
static void saved_as_read_session(KvAppl appl) {
    /* The saved texts have CR LF ends although the data is written with LF. Otherwise a line keeps
       the length and the bytes it had, so a number cut by its line's end is not completed with
       blanks that would turn it into a value. */
    static const struct {
        const char* name;
        const char* dictionary;
        const char* data;
        struct {
            int case_index, field;
            const char* text;
        } values[3];
        const char* saved;
        const char* message;
    } files[] = {
        /* A short line stays short: B, cut by the first line's end, stays bad data. */
        {"cut_number",
         "   3   1   3   1   1\nT   1 A                           1   3\n"
         "T   2 X                           4   3\nT   3 B                           7   4\n",
         "  2 15 1\n  3 16 123\n",
         {{0, 2, ""}, {1, 2, " 123"}, {0, 1, " 15"}},
         "  2 15 1\r\n  3 16 123\r\n",
         ": 1 numeric fields take columns past the end of their line and are bad data, given as "
         "\"\" (the first: case 0, field 2)"},
        /* The mark that opens the file is passed over; the bytes of a second one are text of
         * the first line, and stay so behind a mark. */
        {"two_marks",
         "   3   1   3   1   1\nT   1 M                           1   31\n"
         "T   2 B                           4   3\nT   3 C                           7   3\n",
         "\xEF\xBB\xBF\xEF\xBB\xBF  1  2\nxyz  3  4\n",
         {{0, 1, "  1"}, {0, 2, "  2"}, {1, 0, "xyz"}},
         "\xEF\xBB\xBF\xEF\xBB\xBF  1  2\r\nxyz  3  4\r\n",
         NULL},
        /* Two records of 80 columns: LATE (159-161) reaches past them, so it is bad data, though
         * its columns in the records hold a 5. */
        {"past_records",
         "   3   1   2   2   1\nT   1 ID                          1   4\n"
         "T   2 LATE                      159   3\n",
         "0001\nR002                                                                           5\n",
         {{0, 1, ""}, {0, 0, "0001"}, {-1, 0, NULL}},
         "0001\r\nR002                                                                           "
         "5\r\n",
         NULL},
    };
    for (size_t f = 0; f < sizeof files / sizeof files[0]; ++f) {
        char dic[kPath], dat[kPath], out[kPath], name[kPath], message[2 * kPath];
        for (int pass = 0; pass < 2; ++pass) {
            /* Pass 0 opens the file written here, pass 1 the file DataSave wrote. */
            snprintf(name, sizeof name, "%s%s.dic", files[f].name, pass == 0 ? "" : "_saved");
            /* Written in both passes, since each data file needs a dictionary of its own base
               name. */
            write_file(work(dic, name), files[f].dictionary);
            snprintf(name, sizeof name, "%s%s.dat", files[f].name, pass == 0 ? "" : "_saved");
            if (pass == 0) write_file(work(dat, name), files[f].data);
            /* Puts the path of the file this pass opens into its own buffer. In pass 1 that is the
               path DataSave wrote to in pass 0. */
            work(pass == 0 ? dat : out, name);
            KvData data = K.DataConstruct();
            K.DataSetApplication(data, appl);
            check_int(K.DataOpen(data, pass == 0 ? dat : out, 0), 1, files[f].name);
            /* The same values are expected in both passes; that is the point of the session. */
            for (size_t v = 0; v < 3 && files[f].values[v].text != NULL; ++v) {
                K.DataSeek(data, files[f].values[v].case_index);
                check_text(K.DataGetValue(data, files[f].values[v].field), files[f].values[v].text,
                           files[f].name);
            }
            if (pass == 0) {
                snprintf(name, sizeof name, "%s_saved.dat", files[f].name);
                check_int(K.DataSave(data, work(out, name)), 1, files[f].name);
                long size = 0;
                char* saved = read_all(out, &size);
                /* The saved bytes are compared as a text; if the file cannot be read, saved is
                   NULL and the check fails. */
                check_text(saved, files[f].saved, files[f].name);
                free(saved);
            }
            K.DataDelete(data);
            if (files[f].message == NULL) {
                check_messages(files[f].name, NULL);
                continue;
            }
            /* The warning must come back for the saved file with nothing but the path changed: a
               field that was bad data when read is still bad data. */
            snprintf(message, sizeof message, "KORVAC_DLL|Data file %s%s", pass == 0 ? dat : out,
                     files[f].message);
            check_messages(files[f].name, message, NULL);
        }
    }
}

/* DataSetValue on a field that shares columns with another changes that one too, and says so
 * when its characters change. Rows are set in turn on the new case of A (1-4), B (3-6) and C
 * (7-8): A's and B's texts after it, and the field the message names (-1 none). */
static void shared_columns_session(KvAppl appl) {
    /* The rows build on one another. The first puts "  12" in columns 1-4, so B, which starts at
       column 3, reads "12  ". The last puts "   7" there while columns 5-6 still hold 99, so B
       reads " 799". */
    static const struct {
        int field;
        const char* text;
        const char *a, *b;
        int changed;
    } rows[] = {
        {0, "12", "  12", "12  ", 1}, {2, "5", "  12", "12  ", -1}, {1, "1234", "  12", "1234", -1},
        {1, "99", "    ", "  99", 0}, {0, "7", "   7", " 799", 1},
    };
    char dic[kPath], message[2 * kPath];
    write_file(
        work(dic, "shared.dic"),
        "   3   1   3   1   1\nT   1 A                           1   4\n"
        "T   2 B                           3   4\nT   3 C                           7   2\n");
    KvData data = K.DataConstruct();
    K.DataSetApplication(data, appl);
    check_int(K.DataCreate(data, dic, 0), 1, "shared columns");
    snprintf(message, sizeof message,
             "KORVAC_DLL|Dictionary %s: fields share columns (each reads its own): variable 2 "
             "with variable 1",
             dic);
    /* Checked apart from the rows, so that they see just the messages of DataSetValue. */
    check_messages("shared columns: the dictionary", message, NULL);
    for (size_t r = 0; r < sizeof rows / sizeof rows[0]; ++r) {
        char what[64];
        snprintf(what, sizeof what, "shared columns, row %zu", r);
        /* The set is accepted in every row, because the shared columns bring a message and not a
           refusal. */
        check_int(K.DataSetValue(data, rows[r].field, rows[r].text), 1, what);
        check_text(K.DataGetValue(data, 0), rows[r].a, what);
        check_text(K.DataGetValue(data, 1), rows[r].b, what);
        /* -1 stands for silence. Setting B to 1234 is such a row: columns 3-4 held 12 before and
           hold 12 after, so A keeps its text. */
        if (rows[r].changed < 0) {
            check_messages(what, NULL);
            continue;
        }
        snprintf(message, sizeof message,
                 "KORVAC_DLL|Field %d shares columns with field %d: the value set changes that "
                 "field's value too",
                 rows[r].field, rows[r].changed);
        check_messages(what, message, NULL);
    }
    K.DataDelete(data);
}

/* Leaves the dictionary as DictConstruct made it, so that this state can stand in the table beside
   those that need a call. */
static void make_nothing(KvDict d) { (void)d; }
static void append_record(KvDict d) { K.DictAppend(d, K.TRecConstruct()); }
/* Record 0 is current after an open and record 1 is the one removed, so the current record is lost
   even though another one was taken away. */
static void remove_record(KvDict d) { K.DictRemoveAt(d, 1); }
static void insert_new_record(KvDict d) { K.DictInsertNewAfter(d, 0); }

/* With no record current every value reads "", as it does for an index that names none. */
static void no_current_record_session(void) {
    static const struct {
        const char* name;
        int opened; /* the survey dictionary read first */
        /* Brings the dictionary into a state with no current record. In the last three rows a
           record was current from the open, and the change to the list ends that. */
        void (*leave)(KvDict);
    } states[] = {
        {"a new dictionary", 0, make_nothing},
        {"after DictAppend", 1, append_record},
        {"after DictRemoveAt", 1, remove_record},
        {"after DictInsertNewAfter", 1, insert_new_record},
    };
    char in[kPath];
    for (size_t k = 0; k < sizeof states / sizeof states[0]; ++k) {
        KvDict d = K.DictConstruct();
        if (states[k].opened) check_int(K.DictOpen(d, fixture(in, "survey.dic"), 0), 1, "open");
        states[k].leave(d);
        /* 0 to 9 are the value indexes a record has. None of them may give the value of some
           remaining record. */
        for (int v = 0; v < 10; ++v) check_text(K.DictGetValue(d, v), "", states[k].name);
        K.DictDelete(d);
        check_messages(states[k].name, NULL);
    }
}

/* DictOpen of the dictionary at path gives opened and nvar variables, with the one message
 * "KORVAC_DLL|Dictionary <path><rest>" (rest NULL: no message). */
static void check_dictionary_open(const char* path, const char* what, int opened, int nvar,
                                  const char* rest) {
    /* rest carries its own punctuation after the path. A refused dictionary is expected to
       describe 0 variables, so callers pass 0 for opened and nvar together. */
    char message[2 * kPath];
    KvDict d = K.DictConstruct();
    check_int(K.DictOpen(d, path, 0), opened, what);
    check_int(K.DictGetNvar(d), nvar, what);
    K.DictDelete(d);
    snprintf(message, sizeof message, "KORVAC_DLL|Dictionary %s%s", path, rest ? rest : "");
    if (rest != NULL) {
        check_messages(what, message, NULL);
    } else {
        check_messages(what, NULL);
    }
}

/* Dictionary lines are read whole: one that holds more than a card (a character other than a
 * blank past column 80) is refused with its line number, so two cards on one line are neither
 * one variable nor two; blanks past column 80 are no part of the card, and the lines after such
 * a line keep their numbers. A byte no text holds refuses the file; a lower-case t is a
 * variable record, as the library has always read it. */
static void dictionary_line_session(void) {
    char path[kPath];
    /* The second card lies past column 80 of the same line. Reading the first alone would lose a
       variable without a word, so the whole file is refused. */
    check_dictionary_open(fixture(path, "two_cards.dic"), "two cards on one line", 0, 0,
                          ", line 2 holds characters past column 80, where a card ends; the "
                          "dictionary is not opened");
    check_dictionary_open(fixture(path, "lower_t.dic"), "a lower-case t", 1, 2, NULL);

    /* 80 columns and two blanks are one card: the warning after it names line 3. */
    char text[512];
    snprintf(text, sizeof text, "   3   1   1   1   1\n%-82s\n%s\n",
             "T   1 ID                          1   3", "T   1 AGAIN                       4   3");
    write_file(work(path, "card_82.dic"), text);
    /* Both records are kept although they share the number 1, so there are 2 variables. */
    check_dictionary_open(path, "a line of 82 characters", 1, 2,
                          ", line 3: variable number 1 is used by an earlier variable record");

    /* A line of 100,000 blanks is read whole: an empty card, a foreign line skipped. */
    const size_t blanks = 100000;
    char* bytes = malloc(blanks + 128);
    if (bytes == NULL) abort();
    strcpy(bytes, "   3   1   1   1   1\nT   1 ID                          1   3\n");
    /* The place where the blanks start; the last card is put right after them, and the 128 spare
       bytes cover both cards and the NUL. */
    const size_t head = strlen(bytes);
    memset(bytes + head, ' ', blanks);
    strcpy(bytes + head + blanks, "\nT   2 AGE                         4   2\n");
    write_file(work(path, "blank_line.dic"), bytes);
    free(bytes);
    /* The blank line brings no message of its own and the card after it is still read, which is
       why two variables are found where the descriptor announces one. */
    check_dictionary_open(path, "a line of 100,000 blanks", 1, 2,
                          ": the descriptor announces 1 variables (1 to 1); the dictionary "
                          "describes 2 (1 to 2)");

    /* A NUL byte in a card. */
    static const char nul_card[] = "   3   1   1   1   1\nT   1 I\0D                        1   3\n";
    /* Written with fwrite and a length because the contents hold a NUL. sizeof counts the one that
       closes the literal too, hence the - 1. */
    FILE* f = fopen(work(path, "nul_card.dic"), "wb");
    if (f == NULL) abort();
    fwrite(nul_card, 1, sizeof nul_card - 1, f);
    fclose(f);
    check_dictionary_open(path, "a NUL in a card", 0, 0,
                          ", line 2, column 8 holds the byte 0, which no text holds; the "
                          "dictionary is not opened");
}

/* A new dictionary of one variable record: number 1, location 1, the width given. */
static KvDict one_variable_dictionary(int width) {
    KvDict d = K.DictConstruct();
    /* A new descriptor ends at 9999. Setting the last number to 1 makes it agree with the one
       record, so that reading the stored file back shows no range warning. */
    K.DRecSetLast(K.DictGetDRecord(d), 1);
    K.DictInsertNewBefore(d, 0);
    /* The record was made by the dictionary and stays its own; the caller deletes the dictionary
       alone. */
    KvTRec r = K.DictGetAt(d, 0);
    K.TRecSetNum(r, 1);
    K.TRecSetLoc(r, 1);
    K.TRecSetWidth(r, width);
    return d;
}

/* Missing-data codes are written in units of the last decimal, as the engine reads them, and
 * read back as the code stored; a code with no such form in 7 columns is refused (the rows of
 * store_refusal_session). */
static void missing_code_session(void) {
    static const struct {
        double md;
        int dec;
        const char* columns; /* columns 45-51 */
        const char* value;   /* DictGetValue 6 after reading the file back */
    } cases[] = {
        {9.9, 1, "     99", "    9.9"},     {-1, 2, "   -100", "  -1.00"},
        {99999.5, 2, "9999950", "99999.50"}, {9999999, 0, "9999999", "9999999"},
        {-999999, 0, "-999999", "-999999"},  {0, 3, "      0", "  0.000"},
    };
    for (size_t k = 0; k < sizeof cases / sizeof cases[0]; ++k) {
        char path[kPath], line[128], what[64];
        snprintf(what, sizeof what, "code %g with %d decimals", cases[k].md, cases[k].dec);
        KvDict d = one_variable_dictionary(8);
        KvTRec r = K.DictGetAt(d, 0);
        K.TRecSetDec(r, cases[k].dec);
        /* The code is given as its true value and written in units of the last decimal: 9.9 with 1
           decimal becomes 99, and -1 with 2 decimals becomes -100. */
        K.TRecSetMd1(r, cases[k].md);
        check_int(K.DictStore(d, work(path, "codes.dic")), 1, what);
        K.DictDelete(d);
        file_line(path, 2, line, sizeof line);
        /* Ends the text after column 51. Starting at index 44, which is column 45, leaves the
           seven columns of the first code. */
        line[51] = '\0';
        check_text(line + 44, cases[k].columns, what);
        d = K.DictConstruct();
        check_int(K.DictOpen(d, path, 1), 1, what);
        check_text(K.DictGetValue(d, 6), cases[k].value, what);
        /* The code is held as a float, so the expected double is narrowed before the comparison;
           9.9 as a double would not be equal. */
        check(K.TRecGetMd1(K.DictGetAt(d, 0)) == (float)cases[k].md, "%s: read back", what);
        K.DictDelete(d);
        check_messages(what, NULL);
    }
    /* A code written with a point is rounded to units of the last decimal, as every reader of
     * the system reads it: -1.00 with 2 decimals is -1 hundredth. */
    char path[kPath];
    write_file(work(path, "point.dic"),
               "   3   1   1   1   1\nT   1 INCOME                      7   72      -1.00\n");
    KvDict d = K.DictConstruct();
    check_int(K.DictOpen(d, path, 1), 1, "a code with a point");
    /* The columns hold -1.00, which counts as -1 unit. With 2 decimals a unit is a hundredth, so
       the code is -0.01. */
    check(K.TRecGetMd1(K.DictGetAt(d, 0)) == -0.01f, "a code with a point in units");
    K.DictDelete(d);
    check_messages("a code with a point", NULL);
}

/* Ways a client can spoil the one variable record (record 0, variable 1) of a dictionary. */
static void spoil_new_record(KvDict d) { K.DictInsertNewAfter(d, 0); }
static void spoil_type(KvDict d) { K.DRecSetType(K.DictGetDRecord(d), 0); }
static void spoil_width(KvDict d) { K.TRecSetWidth(K.DictGetAt(d, 0), -2); }
/* The decimals have one column on the card, and 12 needs two. */
static void spoil_decimals(KvDict d) { K.TRecSetDec(K.DictGetAt(d, 0), 12); }
static void spoil_number(KvDict d) { K.TRecSetNum(K.DictGetAt(d, 0), 12345); }
static void spoil_location(KvDict d) { K.TRecSetLoc(K.DictGetAt(d, 0), 10000); }
/* Written as it is, this name would start a new line that looks like another variable card. */
static void spoil_name(KvDict d) { K.TRecSetName(K.DictGetAt(d, 0), "AGE\nT   2"); }
static void spoil_label(KvDict d) {
    KvCRec c = K.CRecConstruct();
    /* A tab counts as one character but may be expanded to several columns by a reader, so the
       label text could not be trusted to stay in place. */
    K.CRecSetLabel(c, "tab\there");
    K.TRecAppendLabel(K.DictGetAt(d, 0), c);
}
static void spoil_last(KvDict d) { K.DRecSetLast(K.DictGetDRecord(d), 10000); }
/* With its sign the number takes five characters, one more than its columns. */
static void spoil_nrec(KvDict d) { K.DRecSetNrec(K.DictGetDRecord(d), -1000); }
/* A type other than 0 is no obstacle: it is written as 3, and the dictionary opens again. */
static void other_type(KvDict d) { K.DRecSetType(K.DictGetDRecord(d), 7); }
static void width_zero(KvDict d) { K.TRecSetWidth(K.DictGetAt(d, 0), 0); }
/* As a float 123456789 becomes 123456792, which is why the expected message shows that number.
   Either way it has nine digits for 7 columns. */
static void md_nine_digits(KvDict d) { K.TRecSetMd1(K.DictGetAt(d, 0), 123456789); }
/* Seven digits would fit, as missing_code_session shows with 9999999, but the sign makes it eight
   characters. */
static void md_eight_columns(KvDict d) { K.TRecSetMd1(K.DictGetAt(d, 0), -9999999); }
/* With no decimals the unit is 1, so 0.5 has no whole number of units. Rounding it would change
   the code without a word. */
static void md_half_unit(KvDict d) { K.TRecSetMd1(K.DictGetAt(d, 0), 0.5); }
static void md_hundredths(KvDict d) {
    /* With 1 decimal, 3.25 is 32.5 units, again not a whole number. */
    K.TRecSetDec(K.DictGetAt(d, 0), 1);
    K.TRecSetMd2(K.DictGetAt(d, 0), 3.25);
}

/* DictStore refuses what DictOpen would refuse, naming the record; the file at the path stays as
 * it was. What it writes reads back. */
static void store_refusal_session(void) {
    static const struct {
        const char* name;
        void (*spoil)(KvDict);
        /* after "KORVAC_DLL|Dictionary <path> is not written: "; NULL: stored and read back */
        const char* message;
    } cases[] = {
        {"a new record never given a location", spoil_new_record,
         "record 1 (variable 0): the location is below 1"},
        {"descriptor type 0", spoil_type, "the descriptor's type is 0, and a dictionary's is 3"},
        {"a last number of five digits", spoil_last,
         "the descriptor's last variable number does not fit its columns"},
        {"records per case below -999", spoil_nrec,
         "the descriptor's number of records per case does not fit its columns"},
        {"a width below 1", spoil_width, "record 0 (variable 1): the width is below 1"},
        {"decimals beyond their column", spoil_decimals,
         "record 0 (variable 1): the number of decimals does not fit its columns"},
        {"a number of five digits", spoil_number,
         "record 0 (variable 12345): the variable number does not fit its columns"},
        {"a location of five digits", spoil_location,
         "record 0 (variable 1): the location does not fit its columns"},
        {"a line end in a name", spoil_name,
         "record 0 (variable 1): the name holds a tab or a line end, which would move the columns "
         "after it"},
        {"a tab in a label", spoil_label,
         "record 0 (variable 1): the code label holds a tab or a line end, which would move the "
         "columns after it"},
        {"a code of nine digits", md_nine_digits,
         "record 0 (variable 1): the first missing-data code 123456792 has no form in 7 columns "
         "in units of its last decimal (0 decimals)"},
        {"a code of eight columns", md_eight_columns,
         "record 0 (variable 1): the first missing-data code -9999999 has no form in 7 columns "
         "in units of its last decimal (0 decimals)"},
        {"half a unit", md_half_unit,
         "record 0 (variable 1): the first missing-data code 0.5 has no form in 7 columns in "
         "units of its last decimal (0 decimals)"},
        {"hundredths with one decimal", md_hundredths,
         "record 0 (variable 1): the second missing-data code 3.25 has no form in 7 columns in "
         "units of its last decimal (1 decimals)"},
        {"any type but 0 is written as 3", other_type, NULL},
        {"a width of 0 reads as 1", width_zero, NULL},
    };
    static const char old[] = "old contents\n";
    for (size_t k = 0; k < sizeof cases / sizeof cases[0]; ++k) {
        char path[kPath], message[kPath + 512];
        /* An older file stands at the path, so a refusal can be shown to leave its contents alone. */
        write_file(work(path, "refused.dic"), old);
        /* Counted after the old file is written, so the same number is expected when the store is
           refused. */
        const int entries = entries_in(work_dir);
        /* Width 2 and location 1 make a record that can be stored, so a refusal comes from the one
           thing spoil changed. */
        KvDict d = one_variable_dictionary(2);
        cases[k].spoil(d);
        const int stored = K.DictStore(d, path);
        /* Deleted before the file is looked at, so the check covers what is on disk once the
           dictionary is gone. */
        K.DictDelete(d);
        long size = 0;
        char* now = read_all(path, &size);
        if (cases[k].message != NULL) {
            check_int(stored, 0, cases[k].name);
            snprintf(message, sizeof message, "KORVAC_DLL|Dictionary %s is not written: %s", path,
                     cases[k].message);
            check_messages(cases[k].name, message, NULL);
            check(now != NULL && size == (long)strlen(old) && memcmp(now, old, strlen(old)) == 0,
                  "%s: the file is left as it was", cases[k].name);
            check_int(entries_in(work_dir), entries, "no new file left beside the old one");
        } else {
            check_int(stored, 1, cases[k].name);
            d = K.DictConstruct();
            check_int(K.DictOpen(d, path, 1), 1, cases[k].name);
            /* A width of 0 is written as it is but reads as 1, so the stored record has a usable
               width. */
            check_int(K.TRecGetWidth(K.DictGetAt(d, 0)) > 0, 1, cases[k].name);
            K.DictDelete(d);
            check_messages(cases[k].name, NULL);
        }
        /* now is read in both branches and may be NULL, which free accepts. */
        free(now);
    }
}

/* Every text export returns the whole field as a card holds it: padded to its width where the
 * card leaves blanks (after a left-justified text, before a number or a right-justified text),
 * never trimmed; so a text reads the same whether it came from a file or from a client, and
 * the same before a store as after reading the stored file back. */
static void text_rule_session(void) {
    char path[kPath];
    write_file(work(path, "texts.dic"),
               "   3   1   1   1   1\n"
               "T   1 AGE                        10   3         999         R7          S01\n"
               "C   1             5  Five\n");
    KvDict d = K.DictConstruct();
    check_int(K.DictOpen(d, path, 0), 1, "texts open");
    /* The same texts as in the file but given without blanks, so the loop can expect one result
       from both records. Number and location differ because they are a second variable. */
    KvTRec set = K.TRecConstruct();
    K.TRecSetNum(set, 2);
    K.TRecSetName(set, "AGE");
    K.TRecSetLoc(set, 13);
    K.TRecSetWidth(set, 1);
    K.TRecSetMd1(set, 999);
    K.TRecSetRefno(set, "R7");
    K.TRecSetStid(set, "S01");
    KvCRec two = K.CRecConstruct();
    K.CRecSetCode(two, "2");
    K.CRecSetLabel(two, "Five");
    K.TRecAppendLabel(set, two);
    /* set and its label belong to the dictionary from here on. */
    K.DictAppend(d, set);
    /* Keeps the descriptor in step with the two records; otherwise opening the stored file would
       show the range warning and fail the last check. */
    K.DRecSetLast(K.DictGetDRecord(d), 2);
    static const struct {
        const char* what;
        const char* text;
    } expected[] = {
        {"name", "AGE                     "},
        {"refno", "  R7"},
        {"stid", "S01"},
        {"label", "Five                                               "},
    };
    /* What the file held and what the client set read alike. */
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 2; ++i) {
            KvTRec t = K.DictGetAt(d, i);
            KvCRec c = K.TRecGetLabelAt(t, 0);
            /* The four texts are alive at the same time, while the library holds just one returned
               text, so each is copied as soon as it is returned. */
            const char* got[] = {keep(K.TRecGetName(t)), keep(K.TRecGetRefno(t)),
                                 keep(K.TRecGetStid(t)), keep(K.CRecGetLabel(c))};
            for (size_t k = 0; k < sizeof expected / sizeof expected[0]; ++k)
                check_text(got[k], expected[k].text, expected[k].what);
            /* DictGetValue works on the current record, so the position has to follow i; the
               getters above take the record itself. */
            K.DictSeek(d, i);
            check_text(K.DictGetValue(d, 1), "AGE                     ", "value name");
            check_text(K.DictGetValue(d, 6), "    999", "value md1 present");
            check_text(K.DictGetValue(d, 7), "       ", "value md2 absent");
            check_text(K.DictGetValue(d, 8), "  R7", "value refno");
            check_text(K.DictGetValue(d, 0), i == 0 ? "   1" : "   2", "value number");
            check_text(K.DictGetValue(d, 4), "0", "value decimals");
        }
        /* A code keeps the blanks its file gave it; one set by the client is left-justified, as
         * DictStore writes it. */
        check_text(K.CRecGetCode(K.TRecGetLabelAt(K.DictGetAt(d, 0), 0)), "    5", "code read");
        check_text(K.CRecGetCode(K.TRecGetLabelAt(K.DictGetAt(d, 1), 0)), "2    ", "code set");
        if (round == 0) {
            /* The store replaces the file the dictionary was read from. */
            check_int(K.DictStore(d, path), 1, "texts stored");
            K.DictDelete(d);
            d = K.DictConstruct();
            check_int(K.DictOpen(d, path, 0), 1, "texts read back");
        }
    }
    K.DictDelete(d);
    /* An empty text is a blank field. */
    KvCRec c = K.CRecConstruct();
    K.CRecSetCode(c, "");
    check_text(K.CRecGetCode(c), "     ", "empty code");
    /* This label was not handed to a record or a dictionary, so the client deletes it itself. */
    K.CRecDelete(c);
    check_messages("texts", NULL);
}

/* A new variable record has no missing-data codes, and is stored with none. */
static void new_record_session(void) {
    char path[kPath], line[128];
    KvTRec t = K.TRecConstruct();
    check(K.TRecGetMd1(t) == 1.5e9f && K.TRecGetMd2(t) == 1.6e9f, "new record: codes absent");
    /* 0 is a code like any other and not a sign of absence, so TRecClear has to put the absent
       value back. */
    K.TRecSetMd1(t, 0);
    K.TRecClear(t);
    check(K.TRecGetMd1(t) == 1.5e9f, "cleared record: codes absent");
    K.TRecDelete(t);
    KvDict d = K.DictConstruct();
    /* One variable is announced, as the new descriptor would otherwise claim numbers up to 9999. */
    K.DRecSetLast(K.DictGetDRecord(d), 1);
    check_int(K.DictInsertNewBefore(d, 0), 1, "new record");
    KvTRec r = K.DictGetAt(d, 0);
    K.TRecSetNum(r, 1);
    K.TRecSetName(r, "NEW");
    K.TRecSetLoc(r, 1);
    K.TRecSetWidth(r, 3);
    check(K.TRecGetMd1(r) == 1.5e9f && K.TRecGetMd2(r) == 1.6e9f, "inserted record: absent");
    check_int(K.DictStore(d, work(path, "new_record.dic")), 1, "store new record");
    K.DictDelete(d);
    /* The decimals are written as 0 right after the width, so "30" is width 3 and decimals 0. The
       columns of both codes stay blank. */
    check_text(file_line(path, 2, line, sizeof line),
               "T   1 NEW                         1   30                                        ",
               "no codes written");
    d = K.DictConstruct();
    check_int(K.DictOpen(d, path, 1), 1, "reopen new record");
    check_text(K.DictGetValue(d, 6), "       ", "md1 blank");
    check_text(K.DictGetValue(d, 7), "       ", "md2 blank");
    /* The absent codes are blank on the card and come back as 1.5e9 and 1.6e9, so a client tests
       for those values and not for 0. */
    check(K.TRecGetMd1(K.DictGetAt(d, 0)) == 1.5e9f, "blank md1 reads as absent, 1.5e9");
    check(K.TRecGetMd2(K.DictGetAt(d, 0)) == 1.6e9f, "blank md2 reads as absent, 1.6e9");
    K.DictDelete(d);
    check_messages("new record", NULL);
}

/* Settings strings and the one shared returned text. */
static void application_session(KvAppl appl) {
    K.ApplSetAppName(appl, "client");
    K.ApplSetSysDirectory(appl, "/sys");
    K.ApplSetWorkDirectory(appl, "/work");
    /* Each text export reuses one returned text, so the length has to be read before another such
       call is made. */
    KvText first = K.ApplGetAppName(appl);
    /* The byte count is a 32-bit number in the four bytes before the text; for "client" it is 6,
       without the closing NUL. */
    const uint32_t length = *(const uint32_t*)(const void*)(first - 4);
    check_int((long)length, 6, "length before the bytes");
    check_text(keep(first), "client", "app name");
    check_text(K.ApplGetSysDirectory(appl), "/sys", "sys directory");
    check_text(K.ApplGetWorkDirectory(appl), "/work", "work directory");
    KvDRec r = K.DRecConstruct();
    /* Packs four defaults into one number: type 3, 1 record per case, form 1 and first variable 1
       give 30000 + 1000 + 100 + 1 = 31101. */
    check_int(K.DRecGetType(r) * 10000 + K.DRecGetNrec(r) * 1000 + K.DRecGetTformat(r) * 100 +
                  K.DRecGetFirst(r),
              31101, "DRec defaults");
    check_int(K.DRecGetLast(r), 9999, "DRec last");
    K.DRecSetType(r, 2);
    K.DRecSetNrec(r, 3);
    K.DRecSetFirst(r, 4);
    check_int(K.DRecGetType(r) + K.DRecGetNrec(r) + K.DRecGetFirst(r), 9, "DRec set");
    K.DRecDelete(r);
    KvTRec t = K.TRecConstruct();
    K.TRecSetDec(t, 300);
    /* The decimals are kept in 8 bits: 300 - 256 = 44. DictStore would refuse such a value, but
       the setter does not. */
    check_int(K.TRecGetDec(t), 44, "dec in 8 bits");
    K.TRecSetRefno(t, "ABCDEF");
    check_text(K.TRecGetRefno(t), "ABCD", "refno cut");
    K.TRecSetMd2(t, -2.5);
    check(K.TRecGetMd2(t) == -2.5f, "md2");
    KvCRec a = K.CRecConstruct(), b = K.CRecConstruct();
    K.CRecSetLabel(b, "copied");
    K.CRecAssign(a, b);
    /* Assigning a label to itself must leave its text as it is. */
    K.CRecAssign(a, a);
    check_text(K.CRecGetLabel(a), "copied                                             ",
               "CRecAssign");
    K.CRecDelete(b);
    /* t owns a from here on, so a is not deleted by itself below. b was only copied from and is
       deleted by the client. */
    K.TRecAppendLabel(t, a);
    K.TRecAppendLabel(t, K.CRecConstruct());
    /* Index 5 names none of the two labels, so the new one goes to the front and a moves to index
       1. */
    check_int(K.TRecInsertLabelBefore(t, 5, K.CRecConstruct()), 1, "label at front");
    check_int(K.TRecGetLabelCount(t), 3, "labels");
    check(K.TRecGetLabelAt(t, 1) == a, "label order");
    K.TRecAssign(t, t);
    /* The same pointer is expected: assigning a record to itself must not delete the labels it is
       about to copy. */
    check(K.TRecGetLabelAt(t, 1) == a, "self assignment keeps labels");
    KvTRec u = K.TRecConstruct();
    K.TRecAssign(u, t);
    check_int(K.TRecGetLabelCount(u), 3, "assigned labels");
    /* The copy has labels of its own, so u and t can both be deleted at the end. */
    check(K.TRecGetLabelAt(u, 1) != a, "labels copied");
    /* Replaces the first label of u by a copy; a itself is held by t and would be refused. */
    K.TRecSetLabelAt(u, 0, K.CRecCopyConstruct(a));
    K.TRecRemoveLabelAt(u, 2);
    check_text(K.CRecGetLabel(K.TRecGetLabelAt(u, 0)),
               "copied                                             ", "TRecSetLabelAt");
    K.TRecClear(u);
    check_int(K.TRecGetLabelCount(u), 0, "TRecClear");
    check_int(K.TRecGetType(u), 'N', "cleared type");
    K.TRecDelete(u);
    K.TRecDelete(t);
    KvDict d = K.DictConstruct();
    check_int(K.DictGetTRecordCount(d), 0, "empty dictionary");
    /* In an empty dictionary an insertion after index 0 makes the first record, which the next
       line replaces by one from the client. */
    K.DictInsertNewAfter(d, 0);
    K.DictSetAt(d, 0, K.TRecConstruct());
    /* The changes to the list left no current record, and the label exports of the dictionary work
       on the current one. */
    check_int(K.DictSeek(d, 0), 1, "seek record 0");
    check_int(K.DictInsertNewLabelBefore(d, 0) + K.DictAppendLabel(d, K.CRecConstruct()), 3,
              "dictionary labels");
    check_int(K.DictInsertLabelAfter(d, 0, K.CRecConstruct()), 1, "label after");
    K.DictSetLabelAt(d, 2, K.CRecConstruct());
    /* Index 9 names no label, and the After form then goes last. */
    check_int(K.DictInsertNewLabelAfter(d, 9), 1, "label at end");
    check_int(K.DictInsertBefore(d, 0, K.TRecConstruct()), 1, "DictInsertBefore");
    K.DictDelete(d);
    /* Deleting NULL does nothing, and a read on a NULL dictionary gives an empty text, so a client
       may clean up without testing its handles. */
    K.ApplDelete(NULL);
    K.DataDelete(NULL);
    K.DictDelete(NULL);
    check_text(K.DictGetValue(NULL, 1), "", "null dictionary");
    check_messages("application", NULL);
}

int main(int argc, char** argv) {
    if (argc != 5) {
        fprintf(stderr, "usage: %s <libkorvac.so> <tests> <work> <examples directory>\n",
                argv[0]);
        /* A wrong call gives 2, to be told from 1, which means that the library could not be
           loaded or that a check failed. */
        return 2;
    }
    tests_dir = argv[2];
    work_dir = argv[3];
    /* The result is not looked at, because the directory may be there from an earlier run. If it
       could not be made, the first write into it fails. */
    mkdir(work_dir, 0777);
    empty_dir(work_dir);
    char temp_dir[kPath], data_dir[kPath];
    /* The library's work files go to a directory of their own, so that they do not change the
       entry counts of the work directory and can be counted at the end. */
    path_in(temp_dir, work_dir, "scratch");
    mkdir(temp_dir, 0777);
    empty_dir(temp_dir);
    path_in(data_dir, tests_dir, "fixtures");

    /* RTLD_NOW makes a symbol the library cannot resolve fail here and not in the middle of a
       session. RTLD_LOCAL keeps its exports out of the global scope, so they are reached through
       dlsym alone. */
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == NULL) {
        fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
        return 1;
    }
    check_int(resolve(library), kExpectedExports, "exports resolved");
    /* With an export missing, its member in K is null and a call through it would crash, so the
       sessions are skipped and the failed count makes the exit status 1. */
    if (failed == 0) {
        KvAppl appl = K.ApplConstruct();
        /* Both directories are set before the sessions: the data directory is where
           missing_dictionary_session expects the choice to start. */
        K.ApplSetTempDirectory(appl, temp_dir);
        K.ApplSetDataDirectory(appl, data_dir);
        /* This text is a path from the command line, and keep cuts it at 511 characters, so a
           longer scratch path would fail here. */
        check_text(keep(K.ApplGetTempDirectory(appl)), temp_dir, "temp directory");
        /* The LF and CR LF fixtures run through the same session with the same expected files,
           here and for the data session below. */
        dictionary_session("survey.dic");
        dictionary_session("survey_crlf.dic");
        record_column_session();
        data_session(appl, "survey.dat");
        data_session(appl, "survey_crlf.dat");
        missing_dictionary_session(appl);
        two_record_session(appl);
        create_session(appl);
        refused_open_session(appl);
        short_first_line_session(appl, argv[4]);
        field_value_session(appl);
        position_session(appl);
        append_session(appl);
        ownership_session();
        second_owner_session();
        damaged_dictionary_session(appl);
        new_record_session();
        store_refusal_session();
        missing_code_session();
        whole_line_session(appl);
        field_past_line_session(appl);
        saved_as_read_session(appl);
        shared_columns_session(appl);
        no_current_record_session();
        dictionary_line_session();
        text_rule_session();
        application_session(appl);
        K.ApplDelete(appl);
        /* The scratch files are deleted with the objects that made them. Every session deletes its
           own objects, so anything left here points to one that did not clean up. */
        check_int(entries_in(temp_dir), 0, "scratch directory empty after the objects are deleted");
    }
    /* The pointers in K are dead after this, so no export may be called below. */
    dlclose(library);
    printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
