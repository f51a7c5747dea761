/* Flat C interface of the dictionary and data access library (libkorvac.so).
 * Six families of exports over opaque handles: Appl, DRec, CRec, TRec, Dict, Data. Indexes count
 * from 0; every text returned is the library's one shared string, freed by the next export that
 * returns a text, so copy it first. Message boxes and the dictionary choice go to the hooks below.
 */
#ifndef KORVAC_H
#define KORVAC_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#define KORVAC_CALL __stdcall
#else
#define KORVAC_CALL
#endif

#if defined(KORVAC_BUILDING) && defined(__GNUC__)
#define KORVAC_API __attribute__((visibility("default")))
#else
#define KORVAC_API
#endif

typedef struct KorvacAppl* KvAppl;
typedef struct KorvacDRec* KvDRec;
typedef struct KorvacCRec* KvCRec;
typedef struct KorvacTRec* KvTRec;
typedef struct KorvacDict* KvDict;
typedef struct KorvacData* KvData;

/* A returned text: NUL-terminated bytes, its byte length in the 4 bytes before it. */
typedef const char* KvText;

/* Client hooks. A client (or test) that wants to see the messages or answer the dictionary
 * choice defines one object of this type named korvac_ui_hooks with external linkage; the
 * library finds it through the dynamic linker (an executable that loads the library with
 * dlopen must export it: link with -rdynamic). Without it, or with a null member, a message is
 * written to standard error as "caption: text" and the choice answers cancel.
 * choose_dictionary returns the chosen path (kept by the client until its next call) or NULL for
 * cancel; initial_dir is the application's data directory. */
typedef struct KorvacUiHooks {
    void* context;
    void (*message)(void* context, const char* caption, const char* text);
    const char* (*choose_dictionary)(void* context, const char* initial_dir,
                                     const char* default_ext, const char* filter);
} KorvacUiHooks;

/* Application settings. */
KORVAC_API KvAppl KORVAC_CALL ApplConstruct(void);
KORVAC_API void KORVAC_CALL ApplDelete(KvAppl appl);
KORVAC_API KvText KORVAC_CALL ApplGetAppName(KvAppl appl);
KORVAC_API KvText KORVAC_CALL ApplGetSysDirectory(KvAppl appl);
KORVAC_API KvText KORVAC_CALL ApplGetTempDirectory(KvAppl appl);
KORVAC_API KvText KORVAC_CALL ApplGetWorkDirectory(KvAppl appl);
KORVAC_API KvText KORVAC_CALL ApplGetDataDirectory(KvAppl appl);
KORVAC_API void KORVAC_CALL ApplSetAppName(KvAppl appl, const char* text);
KORVAC_API void KORVAC_CALL ApplSetSysDirectory(KvAppl appl, const char* text);
KORVAC_API void KORVAC_CALL ApplSetTempDirectory(KvAppl appl, const char* text);
KORVAC_API void KORVAC_CALL ApplSetWorkDirectory(KvAppl appl, const char* text);
KORVAC_API void KORVAC_CALL ApplSetDataDirectory(KvAppl appl, const char* text);

/* Descriptor records. */
KORVAC_API KvDRec KORVAC_CALL DRecConstruct(void);
KORVAC_API void KORVAC_CALL DRecDelete(KvDRec rec);
KORVAC_API int32_t KORVAC_CALL DRecGetType(KvDRec rec);
KORVAC_API int32_t KORVAC_CALL DRecGetNrec(KvDRec rec);
KORVAC_API int32_t KORVAC_CALL DRecGetTformat(KvDRec rec);
KORVAC_API int32_t KORVAC_CALL DRecGetFirst(KvDRec rec);
KORVAC_API int32_t KORVAC_CALL DRecGetLast(KvDRec rec);
KORVAC_API void KORVAC_CALL DRecSetType(KvDRec rec, int32_t value);
KORVAC_API void KORVAC_CALL DRecSetNrec(KvDRec rec, int32_t value);
KORVAC_API void KORVAC_CALL DRecSetTformat(KvDRec rec, int32_t value);
KORVAC_API void KORVAC_CALL DRecSetFirst(KvDRec rec, int32_t value);
KORVAC_API void KORVAC_CALL DRecSetLast(KvDRec rec, int32_t value);

/* Code-label records. */
KORVAC_API KvCRec KORVAC_CALL CRecConstruct(void);
KORVAC_API KvCRec KORVAC_CALL CRecCopyConstruct(KvCRec source);
KORVAC_API void KORVAC_CALL CRecAssign(KvCRec rec, KvCRec source);
KORVAC_API void KORVAC_CALL CRecDelete(KvCRec rec);
KORVAC_API KvText KORVAC_CALL CRecGetCode(KvCRec rec);
KORVAC_API KvText KORVAC_CALL CRecGetLabel(KvCRec rec);
KORVAC_API void KORVAC_CALL CRecSetCode(KvCRec rec, const char* text);
KORVAC_API void KORVAC_CALL CRecSetLabel(KvCRec rec, const char* text);

/* Variable records. A label handed in belongs to the record from then on. */
KORVAC_API KvTRec KORVAC_CALL TRecConstruct(void);
KORVAC_API KvTRec KORVAC_CALL TRecCopyConstruct(KvTRec source);
KORVAC_API void KORVAC_CALL TRecAssign(KvTRec rec, KvTRec source);
KORVAC_API void KORVAC_CALL TRecDelete(KvTRec rec);
KORVAC_API void KORVAC_CALL TRecClear(KvTRec rec);
KORVAC_API int32_t KORVAC_CALL TRecGetNum(KvTRec rec);
KORVAC_API int32_t KORVAC_CALL TRecGetLoc(KvTRec rec);
KORVAC_API int32_t KORVAC_CALL TRecGetWidth(KvTRec rec);
KORVAC_API int32_t KORVAC_CALL TRecGetDec(KvTRec rec);
KORVAC_API float KORVAC_CALL TRecGetMd1(KvTRec rec);
KORVAC_API float KORVAC_CALL TRecGetMd2(KvTRec rec);
KORVAC_API char KORVAC_CALL TRecGetType(KvTRec rec);
KORVAC_API KvText KORVAC_CALL TRecGetName(KvTRec rec);
KORVAC_API KvText KORVAC_CALL TRecGetRefno(KvTRec rec);
KORVAC_API KvText KORVAC_CALL TRecGetStid(KvTRec rec);
KORVAC_API void KORVAC_CALL TRecSetNum(KvTRec rec, int32_t value);
KORVAC_API void KORVAC_CALL TRecSetLoc(KvTRec rec, int32_t value);
KORVAC_API void KORVAC_CALL TRecSetWidth(KvTRec rec, int32_t value);
KORVAC_API void KORVAC_CALL TRecSetDec(KvTRec rec, int32_t value);
KORVAC_API void KORVAC_CALL TRecSetMd1(KvTRec rec, double value);
KORVAC_API void KORVAC_CALL TRecSetMd2(KvTRec rec, double value);
KORVAC_API void KORVAC_CALL TRecSetType(KvTRec rec, int32_t value);
KORVAC_API void KORVAC_CALL TRecSetName(KvTRec rec, const char* text);
KORVAC_API void KORVAC_CALL TRecSetRefno(KvTRec rec, const char* text);
KORVAC_API void KORVAC_CALL TRecSetStid(KvTRec rec, const char* text);
KORVAC_API int32_t KORVAC_CALL TRecGetLabelCount(KvTRec rec);
KORVAC_API KvCRec KORVAC_CALL TRecGetLabelAt(KvTRec rec, int32_t i);
KORVAC_API void KORVAC_CALL TRecSetLabelAt(KvTRec rec, int32_t i, KvCRec label);
KORVAC_API int32_t KORVAC_CALL TRecInsertLabelBefore(KvTRec rec, int32_t i, KvCRec label);
KORVAC_API int32_t KORVAC_CALL TRecInsertLabelAfter(KvTRec rec, int32_t i, KvCRec label);
KORVAC_API void KORVAC_CALL TRecRemoveLabelAt(KvTRec rec, int32_t i);
KORVAC_API int32_t KORVAC_CALL TRecAppendLabel(KvTRec rec, KvCRec label);
KORVAC_API void KORVAC_CALL TRecDeleteLabels(KvTRec rec);

/* Dictionaries. DictStore returns 1 when the file was written, 0 when it was not (the old file
 * is then left as it was). */
KORVAC_API KvDict KORVAC_CALL DictConstruct(void);
KORVAC_API void KORVAC_CALL DictDelete(KvDict dict);
KORVAC_API int32_t KORVAC_CALL DictOpen(KvDict dict, const char* path, int32_t read_only);
KORVAC_API int32_t KORVAC_CALL DictStore(KvDict dict, const char* path);
KORVAC_API int32_t KORVAC_CALL DictSeek(KvDict dict, int32_t i);
KORVAC_API KvText KORVAC_CALL DictGetValue(KvDict dict, int32_t value_index);
KORVAC_API int32_t KORVAC_CALL DictSetValue(KvDict dict, int32_t value_index, const char* text);
KORVAC_API int32_t KORVAC_CALL DictGetNvar(KvDict dict);
KORVAC_API int32_t KORVAC_CALL DictGetTRecordCount(KvDict dict);
KORVAC_API KvTRec KORVAC_CALL DictGetAt(KvDict dict, int32_t i);
KORVAC_API void KORVAC_CALL DictSetAt(KvDict dict, int32_t i, KvTRec rec);
KORVAC_API int32_t KORVAC_CALL DictInsertBefore(KvDict dict, int32_t i, KvTRec rec);
KORVAC_API int32_t KORVAC_CALL DictInsertAfter(KvDict dict, int32_t i, KvTRec rec);
KORVAC_API int32_t KORVAC_CALL DictInsertNewBefore(KvDict dict, int32_t i);
KORVAC_API int32_t KORVAC_CALL DictInsertNewAfter(KvDict dict, int32_t i);
KORVAC_API int32_t KORVAC_CALL DictRemoveAt(KvDict dict, int32_t i);
KORVAC_API int32_t KORVAC_CALL DictAppend(KvDict dict, KvTRec rec);
KORVAC_API KvDRec KORVAC_CALL DictGetDRecord(KvDict dict);
KORVAC_API int32_t KORVAC_CALL DictGetLabelCount(KvDict dict);
KORVAC_API KvCRec KORVAC_CALL DictGetLabelAt(KvDict dict, int32_t i);
KORVAC_API int32_t KORVAC_CALL DictAppendLabel(KvDict dict, KvCRec label);
KORVAC_API int32_t KORVAC_CALL DictInsertNewLabelBefore(KvDict dict, int32_t i);
KORVAC_API int32_t KORVAC_CALL DictInsertNewLabelAfter(KvDict dict, int32_t i);
KORVAC_API int32_t KORVAC_CALL DictInsertLabelBefore(KvDict dict, int32_t i, KvCRec label);
KORVAC_API int32_t KORVAC_CALL DictInsertLabelAfter(KvDict dict, int32_t i, KvCRec label);
KORVAC_API void KORVAC_CALL DictSetLabelAt(KvDict dict, int32_t i, KvCRec label);
KORVAC_API void KORVAC_CALL DictRemoveLabelAt(KvDict dict, int32_t i);

/* Data sets. DataSave writes back the case being edited, then returns 1 when the file was
 * written and 0 when it was not (the old file is then left as it was). */
KORVAC_API KvData KORVAC_CALL DataConstruct(void);
KORVAC_API void KORVAC_CALL DataDelete(KvData data);
KORVAC_API void KORVAC_CALL DataSetApplication(KvData data, KvAppl appl);
KORVAC_API int32_t KORVAC_CALL DataOpen(KvData data, const char* path, int32_t ignored);
KORVAC_API int32_t KORVAC_CALL DataCreate(KvData data, const char* dict_path, int32_t ignored);
KORVAC_API int32_t KORVAC_CALL DataSave(KvData data, const char* path);
KORVAC_API int32_t KORVAC_CALL DataSeek(KvData data, int32_t i);
KORVAC_API KvText KORVAC_CALL DataGetValue(KvData data, int32_t field);
KORVAC_API int32_t KORVAC_CALL DataSetValue(KvData data, int32_t field, const char* text);
KORVAC_API KvText KORVAC_CALL DataGetDataFileName(KvData data);
KORVAC_API KvText KORVAC_CALL DataGetDictFileName(KvData data);
KORVAC_API int32_t KORVAC_CALL DataGetRecordCount(KvData data);
KORVAC_API int32_t KORVAC_CALL DataGetCurrentRecord(KvData data);
KORVAC_API int32_t KORVAC_CALL DataGetFieldCount(KvData data);
KORVAC_API int32_t KORVAC_CALL DataGetDataRecordSize(KvData data);
KORVAC_API int32_t KORVAC_CALL DataAppend(KvData data);
KORVAC_API int32_t KORVAC_CALL DataInsertAfter(KvData data);
KORVAC_API int32_t KORVAC_CALL DataInsertBefore(KvData data);
KORVAC_API int32_t KORVAC_CALL DataDeleteCase(KvData data);
KORVAC_API int32_t KORVAC_CALL DataClear(KvData data);
KORVAC_API int32_t KORVAC_CALL DataInsertAt(KvData data, const char* case_text, int32_t i);
KORVAC_API void KORVAC_CALL DataSetAt(KvData data, const char* case_text, int32_t i);

#ifdef __cplusplus
}
#endif

#endif /* KORVAC_H */
