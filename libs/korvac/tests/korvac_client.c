/* A client of libkorvac.so as a program outside the system sees it: loads the library with
 * dlopen, resolves every export by its plain name, and runs scripted sessions on LF and CR LF
 * fixtures. Output files are compared byte for byte with the expected files; the messages the
 * library shows are logged by our hooks and compared with the expected ones.
 * Usage: korvac_client <libkorvac.so> <tests directory> <work directory>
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
static struct { KORVAC_EXPORTS(KORVAC_MEMBER) } K;
#undef KORVAC_MEMBER

enum { kExpectedExports = 114, kMaxLog = 64, kPath = 4096 };

/* The hooks: every message is logged; the dictionary choice answers with `choice` (NULL: cancel).
 */
static struct {
    char messages[kMaxLog][512];
    int count;
    const char* choice;
    char choice_dir[kPath];
} ui;

static void log_message(void* context, const char* caption, const char* text) {
    (void)context;
    if (ui.count < kMaxLog) snprintf(ui.messages[ui.count++], 512, "%s|%s", caption, text);
}

static const char* answer_choice(void* context, const char* initial_dir, const char* ext,
                                 const char* filter) {
    (void)context;
    (void)ext;
    (void)filter;
    snprintf(ui.choice_dir, sizeof ui.choice_dir, "%s", initial_dir);
    return ui.choice;
}

KorvacUiHooks korvac_ui_hooks = {NULL, log_message, answer_choice};

static int passed, failed;
static const char* tests_dir;
static const char* work_dir;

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
    va_list args;
    va_start(args, session);
    int k = 0;
    for (const char* m = va_arg(args, const char*); m != NULL; m = va_arg(args, const char*), ++k) {
        check(k < ui.count && strcmp(ui.messages[k], m) == 0,
              "%s: message %d is \"%s\", expected \"%s\"", session, k,
              k < ui.count ? ui.messages[k] : "(none)", m);
    }
    va_end(args);
    check(ui.count == k, "%s: %d messages shown, %d expected", session, ui.count, k);
    for (int j = k; j < ui.count; ++j) fprintf(stderr, "  extra message: %s\n", ui.messages[j]);
    ui.count = 0;
}

static char* path_in(char* buffer, const char* dir, const char* name) {
    if (strlen(dir) + strlen(name) + 2 > kPath) abort();
    strcpy(buffer, dir);
    strcat(buffer, "/");
    strcat(buffer, name);
    return buffer;
}

static char* fixture(char* buffer, const char* name) {
    char dir[kPath];
    snprintf(dir, sizeof dir, "%s/fixtures", tests_dir);
    return path_in(buffer, dir, name);
}

static char* work(char* buffer, const char* name) { return path_in(buffer, work_dir, name); }

static char* read_all(const char* path, long* size) {
    FILE* f = fopen(path, "rb");
    if (f == NULL) return NULL;
    fseek(f, 0, SEEK_END);
    *size = ftell(f);
    fseek(f, 0, SEEK_SET);
    char* bytes = malloc((size_t)*size + 1);
    if (bytes != NULL && fread(bytes, 1, (size_t)*size, f) != (size_t)*size) *size = -1;
    fclose(f);
    return bytes;
}

/* The work file `name` equals tests/expected/`name` byte for byte. */
static void check_output(const char* name) {
    char got_path[kPath], expected_path[kPath], dir[kPath];
    snprintf(dir, sizeof dir, "%s/expected", tests_dir);
    long got_size = 0, expected_size = 0;
    char* got = read_all(work(got_path, name), &got_size);
    char* expected = read_all(path_in(expected_path, dir, name), &expected_size);
    check(got != NULL && expected != NULL && got_size == expected_size &&
              memcmp(got, expected, (size_t)got_size) == 0,
          "%s differs from %s", got_path, expected_path);
    free(got);
    free(expected);
}

static int entries_in(const char* dir) {
    DIR* d = opendir(dir);
    if (d == NULL) return -1;
    int n = 0;
    for (struct dirent* e = readdir(d); e != NULL; e = readdir(d)) {
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) ++n;
    }
    closedir(d);
    return n;
}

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
    static char copies[8][512];
    static int next;
    char* c = copies[next++ % 8];
    snprintf(c, 512, "%s", text);
    return c;
}

static int resolve(void* library) {
    int resolved = 0;
#define KORVAC_RESOLVE(name)                             \
    *(void**)(&K.name) = dlsym(library, #name);          \
    if (K.name != NULL) {                                \
        ++resolved;                                      \
    } else {                                             \
        fprintf(stderr, "export %s not found\n", #name); \
    }
    KORVAC_EXPORTS(KORVAC_RESOLVE)
#undef KORVAC_RESOLVE
    return resolved;
}

/* A dictionary read, changed and stored: values, labels, records inserted and removed. */
static void dictionary_session(const char* fixture_name) {
    char in[kPath], out[kPath];
    KvDict d = K.DictConstruct();
    check_int(K.DictOpen(d, fixture(in, fixture_name), 0), 1, "DictOpen");
    check_int(K.DictGetNvar(d), 4, "DictGetNvar");
    check_text(K.DictGetValue(d, 1), "RESPID                  ", "first name");
    check_int(K.DictSeek(d, 1), 1, "DictSeek 1");
    check_text(K.DictGetValue(d, 6), "99", "AGE md1");
    check_text(K.DictGetValue(d, 10), "", "value index 10");
    check_int(K.DictSetValue(d, 10, "x"), 0, "DictSetValue 10");
    K.DictSetValue(d, 1, "AGE IN YEARS");
    K.DictSetValue(d, 7, " ");
    KvCRec label = K.CRecConstruct();
    K.CRecSetCode(label, "123456");
    check_text(K.CRecGetCode(label), "12345", "code cut to 5");
    K.CRecSetCode(label, "0");
    K.CRecSetLabel(label, "Under one");
    check_int(K.DictInsertLabelBefore(d, 9, label), 1, "label first");
    check_int(K.DictGetLabelCount(d), 3, "label count");
    K.DictRemoveLabelAt(d, 2);
    check_int(K.DictSeek(d, 2), 1, "DictSeek 2");
    K.DictSetValue(d, 0, "30");
    K.DictSetValue(d, 4, "2");
    K.DictSetValue(d, 6, "99999.5");
    /* A new record added through the new-record position. */
    check_int(K.DictSeek(d, 4), 1, "DictSeek new");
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
    check_text(K.TRecGetName(rec), "REGION CODE OF THE HOUSE", "name cut to 24");
    K.TRecSetLoc(rec, 26);
    K.TRecSetWidth(rec, 1);
    K.TRecSetType(rec, 'A');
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
    check_int(K.TRecInsertLabelAfter(rec, 7, l3), 1, "TRecInsertLabelAfter");
    check_int(K.DictInsertAfter(d, 3, rec), 1, "DictInsertAfter");
    check_int(K.DictRemoveAt(d, 0), 5, "DictRemoveAt");
    check_int(K.DictInsertNewBefore(d, 0), 1, "DictInsertNewBefore");
    check_int(K.DictSeek(d, 0), 1, "DictSeek inserted");
    K.DictSetValue(d, 0, "1");
    K.DictSetValue(d, 1, "RESPONDENT");
    K.DictSetValue(d, 2, "1");
    K.DictSetValue(d, 3, "4");
    /* Pending when the list changes: written back, not lost. */
    check_int(K.DictAppend(d, K.TRecCopyConstruct(K.DictGetAt(d, 4))), 7, "DictAppend");
    KvTRec last = K.DictGetAt(d, 6);
    K.TRecSetNum(last, 7);
    K.TRecSetLoc(last, 27);
    K.TRecDeleteLabels(last);
    KvDRec desc = K.DictGetDRecord(d);
    K.DRecSetLast(desc, 7);
    check_int(K.DictStore(d, work(out, "dict_session.dic")), 1, "DictStore");
    K.DictDelete(d);
    check_output("dict_session.dic");
    check_messages("dictionary session", NULL);

    /* The stored dictionary reads back with the same values. */
    d = K.DictConstruct();
    check_int(K.DictOpen(d, out, 1), 1, "reopen");
    check_int(K.DictGetNvar(d), 7, "reopened count");
    check_text(K.DictGetValue(d, 1), "RESPONDENT              ", "reopened name 0");
    check_int(K.DictSetValue(d, 1, "X"), 0, "read-only");
    K.DictSeek(d, 2);
    check_text(K.DictGetValue(d, 6), "99999.50", "md1 kept through fewer decimals");
    K.DictSeek(d, 1);
    check_int(K.DictGetLabelCount(d), 2, "reopened labels");
    check_text(K.CRecGetLabel(K.DictGetLabelAt(d, 0)),
               "Under one                                          ", "label 0");
    check_text(K.DictGetValue(d, 7), "       ", "md2 made absent");
    KvTRec region = K.DictGetAt(d, 4);
    check_int(K.TRecGetType(region), 'A', "type A");
    check_text(K.TRecGetStid(region), "S01", "stid cut to 3");
    check(K.TRecGetMd1(region) == 1.5e9f, "absent md1 reads 1.5e9");
    check_int(K.TRecGetLabelCount(region), 2, "region labels");
    K.DictDelete(d);
    check_messages("dictionary reopened", NULL);
}

/* A record-and-column dictionary: stored in location-and-width form. */
static void record_column_session(void) {
    char in[kPath], out[kPath];
    KvDict d = K.DictConstruct();
    check_int(K.DictOpen(d, fixture(in, "recol.dic"), 0), 1, "recol open");
    KvDRec desc = K.DictGetDRecord(d);
    check_int(K.DRecGetTformat(desc), 0, "tformat");
    check_int(K.TRecGetLoc(K.DictGetAt(d, 1)), 79, "loc spanning records");
    check_int(K.TRecGetWidth(K.DictGetAt(d, 1)), 4, "width spanning records");
    check_int(K.TRecGetLoc(K.DictGetAt(d, 2)), 90, "loc in record 2");
    check(K.TRecGetMd1(K.DictGetAt(d, 2)) == 9.9f, "md1 in record-and-column form");
    check_int(K.DictStore(d, work(out, "recol_kept.dic")), 1, "store tformat 0");
    K.DRecSetTformat(desc, 1);
    check_int(K.DictStore(d, work(out, "recol_stored.dic")), 1, "store tformat 1");
    K.DictDelete(d);
    check_output("recol_stored.dic");
    long a = 0, b = 0;
    char other[kPath];
    char* kept = read_all(work(other, "recol_kept.dic"), &a);
    char* stored = read_all(out, &b);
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
    check_int(K.DataGetDataRecordSize(data), 21, "case length");
    check_text(K.DataGetValue(data, 3), "Lyon    ", "case 0 town");
    check_text(K.DataGetValue(data, 4), "", "field count as index");
    check_int(K.DataSeek(data, 2), 1, "DataSeek 2");
    check_text(K.DataGetValue(data, 2), "  -1.00", "tab expanded");
    check_text(K.DataGetValue(data, 3), "Brest   ", "town after tab");
    check_int(K.DataSetValue(data, 2, "  45.00"), 1, "DataSetValue");
    check_int(K.DataSetValue(data, 9, "x"), 0, "DataSetValue field 9");
    check_int(K.DataSeek(data, 0), 1, "DataSeek 0");
    check_int(K.DataInsertAt(data, "   5331999.99Quimper", 10), 5, "DataInsertAt 10");
    check_int(K.DataGetCurrentRecord(data), 4, "inserted current");
    check_int(K.DataSeek(data, 3), 1, "DataSeek 3");
    check_int(K.DataDeleteCase(data), 1, "DataDeleteCase");
    check_text(K.DataGetValue(data, 3), "Quimper ", "next case current");
    check_int(K.DataInsertAfter(data), 4, "DataInsertAfter");
    K.DataSetValue(data, 0, "   6");
    K.DataSetValue(data, 3, "Rennes");
    check_int(K.DataSeek(data, 1), 1, "DataSeek 1");
    check_int(K.DataInsertBefore(data), 1, "DataInsertBefore");
    K.DataSetAt(data, "   7  0   0.00Vannes", 1);
    check_int(K.DataSeek(data, 0), 1, "DataSeek 0 again");
    K.DataSetValue(data, 1, "35"); /* saved without moving: the save writes it back */
    check_int(K.DataSave(data, work(out, "data_session.dat")), 1, "DataSave");
    check_int(K.DataGetRecordCount(data), 6, "cases saved");
    K.DataDelete(data);
    check_output("data_session.dat");

    /* Reopened with the dictionary stored beside it, the values are the same. */
    KvDict d = K.DictConstruct();
    K.DictOpen(d, fixture(in, "survey.dic"), 1);
    check_int(K.DictStore(d, work(dic, "data_session.dic")), 1, "dictionary beside the data");
    K.DictDelete(d);
    data = K.DataConstruct();
    K.DataSetApplication(data, appl);
    check_int(K.DataOpen(data, out, 0), 1, "reopen data");
    check_int(K.DataGetRecordCount(data), 6, "reopened cases");
    check_text(K.DataGetValue(data, 1), "35", "edited value kept");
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
    check_text(ui.choice_dir, K.ApplGetDataDirectory(appl), "choice starts in the data directory");
    check_messages("cancelled", expected, NULL);
    ui.choice = fixture(dic, "survey.dic");
    check_int(K.DataOpen(data, in, 0), 1, "DataOpen with a chosen dictionary");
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
    K.DictStore(d, work(none, "absent.dic"));
    K.DictDelete(d);
    data = K.DataConstruct();
    K.DataSetApplication(data, appl);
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
    check_int(K.DataOpen(data, fixture(in, "two_5.dat"), 0), 1, "two_5 open");
    check_int(K.DataGetRecordCount(data), 3, "two_5 cases");
    check_int(K.DataSeek(data, 2), 1, "two_5 seek");
    check_text(K.DataGetValue(data, 1), "   ", "missing record blank");
    K.DataDelete(data);
    check_messages("two_5", "KORVAC_DLL|CData::Load*** Premature End of Data File", NULL);
}

/* An empty data set made for a dictionary, filled and saved. */
static void create_session(KvAppl appl) {
    char in[kPath], out[kPath], name[kPath];
    KvData data = K.DataConstruct();
    K.DataSetApplication(data, appl);
    check_int(K.DataCreate(data, fixture(in, "wave1.dic"), 0), 1, "DataCreate");
    check_text(K.DataGetDataFileName(data), fixture(name, "wave1.dat"), "data file name");
    check_int(K.DataGetRecordCount(data), 0, "no cases");
    check_int(K.DataGetCurrentRecord(data), 0, "new case current");
    for (int k = 0; k < 3; ++k) {
        char id[8], score[8];
        snprintf(id, sizeof id, "%3d", k + 1);
        snprintf(score, sizeof score, "%5.1f", 10.5 * k);
        K.DataSetValue(data, 0, id);
        K.DataSetValue(data, 1, score);
        check_int(K.DataAppend(data), k + 1, "appended case");
        check_int(K.DataSeek(data, k + 1), 1, "next new case");
    }
    check_int(K.DataGetRecordCount(data), 3, "created cases");
    check_int(K.DataSave(data, work(out, "wave1.dat")), 1, "save created");
    K.DataDelete(data);
    check_output("wave1.dat");
    check_messages("create", NULL);
}

/* Settings strings and the one shared returned text. */
static void application_session(KvAppl appl) {
    K.ApplSetAppName(appl, "client");
    K.ApplSetSysDirectory(appl, "/sys");
    K.ApplSetWorkDirectory(appl, "/work");
    KvText first = K.ApplGetAppName(appl);
    const uint32_t length = *(const uint32_t*)(const void*)(first - 4);
    check_int((long)length, 6, "length before the bytes");
    check_text(keep(first), "client", "app name");
    check_text(K.ApplGetSysDirectory(appl), "/sys", "sys directory");
    check_text(K.ApplGetWorkDirectory(appl), "/work", "work directory");
    KvDRec r = K.DRecConstruct();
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
    check_int(K.TRecGetDec(t), 44, "dec in 8 bits");
    K.TRecSetRefno(t, "ABCDEF");
    check_text(K.TRecGetRefno(t), "ABCD", "refno cut");
    K.TRecSetMd2(t, -2.5);
    check(K.TRecGetMd2(t) == -2.5f, "md2");
    KvCRec a = K.CRecConstruct(), b = K.CRecConstruct();
    K.CRecSetLabel(b, "copied");
    K.CRecAssign(a, b);
    K.CRecAssign(a, a);
    check_text(K.CRecGetLabel(a), "copied", "CRecAssign");
    K.CRecDelete(b);
    K.TRecAppendLabel(t, a);
    K.TRecAppendLabel(t, K.CRecConstruct());
    check_int(K.TRecInsertLabelBefore(t, 5, K.CRecConstruct()), 1, "label at front");
    check_int(K.TRecGetLabelCount(t), 3, "labels");
    check(K.TRecGetLabelAt(t, 1) == a, "label order");
    K.TRecAssign(t, t);
    check(K.TRecGetLabelAt(t, 1) == a, "self assignment keeps labels");
    KvTRec u = K.TRecConstruct();
    K.TRecAssign(u, t);
    check_int(K.TRecGetLabelCount(u), 3, "assigned labels");
    check(K.TRecGetLabelAt(u, 1) != a, "labels copied");
    K.TRecSetLabelAt(u, 0, K.CRecCopyConstruct(a));
    K.TRecRemoveLabelAt(u, 2);
    check_text(K.CRecGetLabel(K.TRecGetLabelAt(u, 0)), "copied", "TRecSetLabelAt");
    K.TRecClear(u);
    check_int(K.TRecGetLabelCount(u), 0, "TRecClear");
    check_int(K.TRecGetType(u), 'N', "cleared type");
    K.TRecDelete(u);
    K.TRecDelete(t);
    KvDict d = K.DictConstruct();
    check_int(K.DictGetTRecordCount(d), 0, "empty dictionary");
    K.DictInsertNewAfter(d, 0);
    K.DictSetAt(d, 0, K.TRecConstruct());
    check_int(K.DictSeek(d, 0), 1, "seek record 0");
    check_int(K.DictInsertNewLabelBefore(d, 0) + K.DictAppendLabel(d, K.CRecConstruct()), 3,
              "dictionary labels");
    check_int(K.DictInsertLabelAfter(d, 0, K.CRecConstruct()), 1, "label after");
    K.DictSetLabelAt(d, 2, K.CRecConstruct());
    check_int(K.DictInsertNewLabelAfter(d, 9), 1, "label at end");
    check_int(K.DictInsertBefore(d, 0, K.TRecConstruct()), 1, "DictInsertBefore");
    K.DictDelete(d);
    K.ApplDelete(NULL);
    K.DataDelete(NULL);
    K.DictDelete(NULL);
    check_text(K.DictGetValue(NULL, 1), "", "null dictionary");
    check_messages("application", NULL);
}

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: %s <libkorvac.so> <tests directory> <work directory>\n", argv[0]);
        return 2;
    }
    tests_dir = argv[2];
    work_dir = argv[3];
    mkdir(work_dir, 0777);
    empty_dir(work_dir);
    char temp_dir[kPath], data_dir[kPath];
    path_in(temp_dir, work_dir, "scratch");
    mkdir(temp_dir, 0777);
    empty_dir(temp_dir);
    path_in(data_dir, tests_dir, "fixtures");

    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == NULL) {
        fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
        return 1;
    }
    check_int(resolve(library), kExpectedExports, "exports resolved");
    if (failed == 0) {
        KvAppl appl = K.ApplConstruct();
        K.ApplSetTempDirectory(appl, temp_dir);
        K.ApplSetDataDirectory(appl, data_dir);
        check_text(keep(K.ApplGetTempDirectory(appl)), temp_dir, "temp directory");
        dictionary_session("survey.dic");
        dictionary_session("survey_crlf.dic");
        record_column_session();
        data_session(appl, "survey.dat");
        data_session(appl, "survey_crlf.dat");
        missing_dictionary_session(appl);
        two_record_session(appl);
        create_session(appl);
        application_session(appl);
        K.ApplDelete(appl);
        check_int(entries_in(temp_dir), 0, "scratch directory empty after the objects are deleted");
    }
    dlclose(library);
    printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
