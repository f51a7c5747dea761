/* Flat C interface of the dictionary and data access library (libkorvac.so).
 * Six families of exports over opaque handles: Appl (settings), DRec (descriptor records), CRec
 * (code labels), TRec (variable records), Dict (dictionary files), Data (data files with their
 * dictionary). The conventions every export follows stand before the first one. Message boxes
 * and the dictionary choice go to the hooks below.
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

/* Conventions of every export below.
 * - A null handle is ignored: the export changes nothing and returns 0, NULL or "".
 * - Indexes count from 0. An index that names nothing gives 0, NULL or "" and changes nothing,
 *   except where a comment says otherwise (the insertions put an element first or last).
 * - Texts passed in are NUL-terminated; NULL reads as "". The library copies what it keeps.
 * - A returned text (KvText) is the library's one shared string: the next export that returns a
 *   text frees it. Do not free it; copy it before that next call.
 * - A returned text that a dictionary card holds in fixed columns (TRecGetName, TRecGetRefno,
 *   TRecGetStid, CRecGetCode, CRecGetLabel and every DictGetValue) comes back at the full width
 *   of those columns, placed as DictStore writes it: a shorter text gets blanks after it where the
 *   card left-justifies it (name 24, code 5, label 51, study identifier 3, type 1) and before it
 *   where the card right-justifies it (number, location and width 4, decimals 1, missing-data
 *   codes 7, reference number 4); a longer one (a number of more digits) comes whole. Blanks are
 *   never cut, so a text reads the same whether a file or the client gave it, and the same
 *   before DictStore as after DictOpen of the file written (but for a width of 0, read back as
 *   "   1", and a type other than 'A', 'I' and 'F', read back as "N"). Blanks a file holds are
 *   kept: a code another program wrote right-justified reads "    5", one set to "5" reads
 *   "5    "; the system's readers take a code as the number in its columns, so compare codes
 *   with atoi. DataGetValue gives the field's columns of the case as they stand (but for a number
 *   cut by its line's end or past a case's records, see DataOpen); settings and
 *   file names come back exactly as given.
 * - Failures of files and of values are also shown to the user through korvac_ui_hooks (or on
 *   standard error), most with the caption KORVAC_DLL; the comments give the return that goes
 *   with each.
 * - Ownership: the client deletes what it constructs with the matching Delete export, except a
 *   record or label it has handed to a dictionary or a variable record with an export that
 *   takes it (a set, insert or append whose comment says "taken"): from then on the dictionary
 *   or record owns it and deletes it, and the client must not delete it. A record or label that
 *   was not taken (the export refused it) stays the client's. Handles obtained from a dictionary
 *   or a record (DictGetAt, DictGetDRecord, DictGetLabelAt, TRecGetLabelAt) belong to it: never
 *   delete them. A record or label has one owner at a time: one that a dictionary or a record
 *   holds (taken earlier, or obtained from it) is refused by every export that takes, which
 *   returns 0 (or changes nothing) and takes nothing; the same owner refuses it without a word,
 *   another with a message. To give another owner such a record or label, hand it a copy
 *   (TRecCopyConstruct, CRecCopyConstruct).
 * - One thread: the shared string and the scratch-file counter are library-wide and unguarded. */

/* The file format. Dictionaries and data files are read by the one rule of every reader of the
 * system (the engine, this library and the windowed programs): the dictionary records, the lines
 * and the numbers in fields. docs/jobs.md states it (Dictionaries, Data files, "One rule for
 * every reader") and names there the differences below. DictStore writes missing-data codes as
 * integers in units of the last decimal, and refuses a code that would read back as another.
 * What this library does otherwise, as its own rules give it:
 * - 't' and 'c' in column 1 are variable and code-label records, as 'T' and 'C' (the engine reads
 *   upper case only); other lines, the engine's 'R' records among them, are foreign lines.
 * - A code-label record keeps its code (columns 15-19) and label (22-72) as text, whatever they
 *   hold, and belongs to the variable record before it whatever number it gives.
 * - The descriptor's first and last variable numbers (columns 5-8, 9-12) only announce the range:
 *   blank or not a number they read as 0, and a range that is not the one described is warned
 *   about; the engine refuses such a descriptor. Records per case left blank or 0 read as 1
 *   without a word.
 * - An alphabetic variable's missing-data codes are read as numbers, as any variable's (the
 *   engine keeps the field's characters).
 * - A location below 1 is refused whatever the variable number.
 * - A last line without its line end is read (the engine stops the run).
 * - A case holds at most 2047 characters: a data file whose case would be longer is refused. */

/* Application settings: five texts, all "" when made. The library uses two of them: the
 * temporary directory (where a data set makes its scratch file) and the data directory (where
 * the dictionary choice of DataOpen starts). */

/* A new settings object, or NULL when no memory is left. The client deletes it with ApplDelete,
 * after every data set that uses it (DataSetApplication) has been deleted. */
KORVAC_API KvAppl KORVAC_CALL ApplConstruct(void);
/* Deletes appl (NULL is ignored). */
KORVAC_API void KORVAC_CALL ApplDelete(KvAppl appl);
/* The application name, system, temporary, work or data directory of appl ("" for NULL). */
KORVAC_API KvText KORVAC_CALL ApplGetAppName(KvAppl appl);
KORVAC_API KvText KORVAC_CALL ApplGetSysDirectory(KvAppl appl);
KORVAC_API KvText KORVAC_CALL ApplGetTempDirectory(KvAppl appl);
KORVAC_API KvText KORVAC_CALL ApplGetWorkDirectory(KvAppl appl);
KORVAC_API KvText KORVAC_CALL ApplGetDataDirectory(KvAppl appl);
/* Sets the application name, system, temporary, work or data directory of appl to a copy of
 * text (any length). A data set reads the directories when it opens. */
KORVAC_API void KORVAC_CALL ApplSetAppName(KvAppl appl, const char* text);
KORVAC_API void KORVAC_CALL ApplSetSysDirectory(KvAppl appl, const char* text);
KORVAC_API void KORVAC_CALL ApplSetTempDirectory(KvAppl appl, const char* text);
KORVAC_API void KORVAC_CALL ApplSetWorkDirectory(KvAppl appl, const char* text);
KORVAC_API void KORVAC_CALL ApplSetDataDirectory(KvAppl appl, const char* text);

/* Descriptor records: the first card of a dictionary. Fields: type (3 for a dictionary), nrec
 * (records per case of the data file), tformat (1: variables give location and width, other
 * values: record and column), first and last (the numbers of the first and last variable). */

/* A new stand-alone descriptor (type 3, nrec 1, tformat 1, first 1, last 9999), or NULL when no
 * memory is left; delete it with DRecDelete. A dictionary's own descriptor comes from
 * DictGetDRecord and is never deleted by the client. */
KORVAC_API KvDRec KORVAC_CALL DRecConstruct(void);
/* Deletes a descriptor made by DRecConstruct (NULL is ignored). */
KORVAC_API void KORVAC_CALL DRecDelete(KvDRec rec);
/* The type, nrec, tformat, first or last field of rec (0 for NULL). */
KORVAC_API int32_t KORVAC_CALL DRecGetType(KvDRec rec);
KORVAC_API int32_t KORVAC_CALL DRecGetNrec(KvDRec rec);
KORVAC_API int32_t KORVAC_CALL DRecGetTformat(KvDRec rec);
KORVAC_API int32_t KORVAC_CALL DRecGetFirst(KvDRec rec);
KORVAC_API int32_t KORVAC_CALL DRecGetLast(KvDRec rec);
/* Sets the type, nrec, tformat, first or last field of rec to value. DictStore writes '3' in
 * column 4 for any type but 0 (a dictionary of type 0 is refused, since no reader would take
 * it), first, last and nrec in columns 5-16, and always writes locations and widths (column 20
 * '1'). DictOpen warns when first and last are not the lowest and highest variable numbers
 * described. */
KORVAC_API void KORVAC_CALL DRecSetType(KvDRec rec, int32_t value);
KORVAC_API void KORVAC_CALL DRecSetNrec(KvDRec rec, int32_t value);
KORVAC_API void KORVAC_CALL DRecSetTformat(KvDRec rec, int32_t value);
KORVAC_API void KORVAC_CALL DRecSetFirst(KvDRec rec, int32_t value);
KORVAC_API void KORVAC_CALL DRecSetLast(KvDRec rec, int32_t value);

/* Code-label records: a code (at most 5 characters) and its label (at most 51). */

/* A new label with code and label "", or NULL when no memory is left. */
KORVAC_API KvCRec KORVAC_CALL CRecConstruct(void);
/* A new label holding copies of source's code and label; NULL for a NULL source or when no
 * memory is left. */
KORVAC_API KvCRec KORVAC_CALL CRecCopyConstruct(KvCRec source);
/* Copies source's code and label into rec; nothing when either is NULL or both are the same. */
KORVAC_API void KORVAC_CALL CRecAssign(KvCRec rec, KvCRec source);
/* Deletes a label the client owns (NULL is ignored); never one taken by a record. */
KORVAC_API void KORVAC_CALL CRecDelete(KvCRec rec);
/* The code or the label of rec ("" for NULL). */
KORVAC_API KvText KORVAC_CALL CRecGetCode(KvCRec rec);
KORVAC_API KvText KORVAC_CALL CRecGetLabel(KvCRec rec);
/* Sets the code to the first 5 characters of text ("123456" keeps "12345"). */
KORVAC_API void KORVAC_CALL CRecSetCode(KvCRec rec, const char* text);
/* Sets the label to the first 51 characters of text. */
KORVAC_API void KORVAC_CALL CRecSetLabel(KvCRec rec, const char* text);

/* Variable records: number, name (at most 24 characters), loc (first column in the case, from
 * 1), width (columns), dec (implied decimals, 0-255), md1 and md2 (missing-data codes, single
 * precision; 1.5e9 for md1 and 1.6e9 for md2 mean "no code", and a blank code field of a
 * dictionary file reads as these), type ('N' numeric digits, 'A' characters, 'I' binary integer,
 * 'F' binary real), refno (at most 4 characters), stid (at most 3) and the code labels, which
 * the record owns. */

/* A new record: numbers 0, no missing-data codes (md1 1.5e9, md2 1.6e9), type 'N', texts "",
 * no labels; NULL when no memory is left. */
KORVAC_API KvTRec KORVAC_CALL TRecConstruct(void);
/* A new copy of source, with copies of its labels; NULL for a NULL source or when no memory is
 * left. */
KORVAC_API KvTRec KORVAC_CALL TRecCopyConstruct(KvTRec source);
/* Makes rec a copy of source, labels included (rec's own labels are deleted); nothing when
 * either is NULL or both are the same record. */
KORVAC_API void KORVAC_CALL TRecAssign(KvTRec rec, KvTRec source);
/* Deletes a record the client owns with its labels (NULL is ignored); never one taken by a
 * dictionary or obtained with DictGetAt. */
KORVAC_API void KORVAC_CALL TRecDelete(KvTRec rec);
/* Back to the new state of TRecConstruct: labels deleted, no missing-data codes. */
KORVAC_API void KORVAC_CALL TRecClear(KvTRec rec);
/* The number, location, width and decimals of rec (0 for NULL). */
KORVAC_API int32_t KORVAC_CALL TRecGetNum(KvTRec rec);
KORVAC_API int32_t KORVAC_CALL TRecGetLoc(KvTRec rec);
KORVAC_API int32_t KORVAC_CALL TRecGetWidth(KvTRec rec);
KORVAC_API int32_t KORVAC_CALL TRecGetDec(KvTRec rec);
/* The first and second missing-data code; 1.5e9 (md1) or 1.6e9 (md2) when there is none; 0 for
 * NULL. */
KORVAC_API float KORVAC_CALL TRecGetMd1(KvTRec rec);
KORVAC_API float KORVAC_CALL TRecGetMd2(KvTRec rec);
/* The type character ('\0' for NULL). */
KORVAC_API char KORVAC_CALL TRecGetType(KvTRec rec);
/* The name, reference number or study identifier ("" for NULL). */
KORVAC_API KvText KORVAC_CALL TRecGetName(KvTRec rec);
KORVAC_API KvText KORVAC_CALL TRecGetRefno(KvTRec rec);
KORVAC_API KvText KORVAC_CALL TRecGetStid(KvTRec rec);
/* Set the number, location and width. A dictionary holding a location or width below 1 is
 * refused when read (DictOpen, DataOpen), and DictStore refuses to write one; DictStore refuses
 * too a number, location or width that does not fit its 4 columns (-999..9999). A width of 0 is
 * written as the 1 that a blank or 0 width reads as (DictOpen warns of a blank or 0 width in a
 * file, naming the variable). */
KORVAC_API void KORVAC_CALL TRecSetNum(KvTRec rec, int32_t value);
KORVAC_API void KORVAC_CALL TRecSetLoc(KvTRec rec, int32_t value);
KORVAC_API void KORVAC_CALL TRecSetWidth(KvTRec rec, int32_t value);
/* Sets the decimals to the low 8 bits of value (300 keeps 44). A dictionary file holds them in
 * one column: DictStore refuses a record with more than 9. */
KORVAC_API void KORVAC_CALL TRecSetDec(KvTRec rec, int32_t value);
/* Set the first and second missing-data code (stored in single precision); 1.5e9 (md1) or 1.6e9
 * (md2) removes the code. A dictionary file holds a code as a whole number of units of the last
 * decimal in 7 columns (-999999 to 9999999 units): DictStore refuses a code that has no such form
 * (123456789; -9999999; 0.5 with 0 decimals; 3.25 with 1 decimal). */
KORVAC_API void KORVAC_CALL TRecSetMd1(KvTRec rec, double value);
KORVAC_API void KORVAC_CALL TRecSetMd2(KvTRec rec, double value);
/* Sets the type to the low 8 bits of value; DictStore writes 'A' as 1, 'I' as 2, 'F' as 3 and
 * any other type as a blank (numeric) in column 41. */
KORVAC_API void KORVAC_CALL TRecSetType(KvTRec rec, int32_t value);
/* Set the name (first 24 characters), reference number (first 4) or study identifier (first 3). */
KORVAC_API void KORVAC_CALL TRecSetName(KvTRec rec, const char* text);
KORVAC_API void KORVAC_CALL TRecSetRefno(KvTRec rec, const char* text);
KORVAC_API void KORVAC_CALL TRecSetStid(KvTRec rec, const char* text);
/* The number of labels of rec. */
KORVAC_API int32_t KORVAC_CALL TRecGetLabelCount(KvTRec rec);
/* Label i of rec, owned by rec; NULL when i names no label. */
KORVAC_API KvCRec KORVAC_CALL TRecGetLabelAt(KvTRec rec, int32_t i);
/* Puts label in place of label i and deletes the old one: label is taken. Nothing is taken when
 * i names no label, label is NULL or already held (Ownership above; check with TRecGetLabelAt).
 * Setting a label in its own place changes nothing. */
KORVAC_API void KORVAC_CALL TRecSetLabelAt(KvTRec rec, int32_t i, KvCRec label);
/* Insert label before (after) label i; an i that names no label inserts at the front (at the
 * end): TRecInsertLabelBefore(rec, 99, label) puts it first. Returns 1, label taken; 0, not
 * taken, for a NULL label or one already held. */
KORVAC_API int32_t KORVAC_CALL TRecInsertLabelBefore(KvTRec rec, int32_t i, KvCRec label);
KORVAC_API int32_t KORVAC_CALL TRecInsertLabelAfter(KvTRec rec, int32_t i, KvCRec label);
/* Deletes label i (nothing when i names none). */
KORVAC_API void KORVAC_CALL TRecRemoveLabelAt(KvTRec rec, int32_t i);
/* Appends label: the new number of labels, label taken; 0, not taken, for a NULL label or one
 * already held. */
KORVAC_API int32_t KORVAC_CALL TRecAppendLabel(KvTRec rec, KvCRec label);
/* Deletes all labels of rec. */
KORVAC_API void KORVAC_CALL TRecDeleteLabels(KvTRec rec);

/* Dictionaries. A dictionary holds its descriptor, its variable records in file order and one
 * current record: a copy of record i selected by DictSeek, or a new blank record. DictGetValue
 * and DictSetValue read and change the current record's values, given by a value index (each
 * reads at the width of its card columns, as every returned text does: Number 5 reads "   5"):
 *   0 Number  decimal integer; set: the integer the text begins with (C's atoi; 0 when none)
 *   1 Name    the name in 24 characters; set: the first 24 characters of the text
 *   2 Loc     decimal integer; set as Number
 *   3 Width   decimal integer; set as Number
 *   4 Dec     decimal integer 0-255; set as Number, low 8 bits kept
 *   5 Type    the type character; set: the text's first character
 *   6 Md1     7 blanks when there is no code, else the code with Dec decimals ("  -1.00"); set: a
 *             text of blanks (or "") removes the code, another text gives its leading number
 *             (C's atof)
 *   7 Md2     as Md1
 *   8 Refe    the reference number; set: the first 4 characters
 *   9 StId    the study identifier; set: the first 3 characters
 * Changes of the current record are pending until they are written back into its record (or
 * appended as a new record when the new blank record was current) by DictSeek to another
 * record, by a record-list change or by DictStore. Every record-list change (DictSetAt, the
 * insertions, DictRemoveAt, DictAppend) writes pending changes back first and then leaves no
 * record current until the next DictSeek: DictGetValue then gives "", DictGetLabelCount 0 and
 * DictGetLabelAt NULL, and DictSetValue and the label changes (append, insert, set, remove)
 * return 0 with a message that no record is current and change nothing (a label passed in is
 * not taken), since a change then would belong to no record. */

/* A new empty dictionary (no records, default descriptor, no record current, not read-only), or
 * NULL when no memory is left. */
KORVAC_API KvDict KORVAC_CALL DictConstruct(void);
/* Deletes dict with every record and label it holds (records and labels taken included). */
KORVAC_API void KORVAC_CALL DictDelete(KvDict dict);
/* Empties dict, then reads the dictionary file at path. read_only non-zero makes DictSetValue
 * refuse every change (return 0); it does not guard the file, the record exports or the list
 * exports. Returns 1, with record 0 current (the new blank record when the file has no
 * variables); 0, dict left empty, when the file cannot be opened, is not a dictionary (type in
 * column 4 not 3; more than 10 lines before the first variable that are neither T nor C records),
 * or breaks the file format (above: a line holding more than a card, a byte no text holds, a
 * descriptor or a variable record the rule refuses, such as more than 50 records per case, a
 * number, location, width, decimals, record, column or missing-data column that is not a
 * number, or a location or width below 1; a
 * message names the line and the field or fault); 0 too, with a message giving the cause, when
 * reading stops at a read error after the first line. Opens with a warning: code-label records
 * before the first variable record (they belong to no variable: skipped, and never a reason to
 * refuse the file), other lines that are neither T nor C records (skipped), a variable number
 * used twice, a descriptor whose first and last are not the lowest and highest numbers
 * described, fields that share columns (said once, each such field named with the one it
 * meets), lines after a
 * character 26 (not read). A location and the codes may stand anywhere in their columns, other
 * numbers right-justified; a blank column reads as 0 (a blank or 0 width as 1; a blank location
 * is refused as unreadable), a blank missing-data column as no code, a code in units of the last
 * decimal. */
KORVAC_API int32_t KORVAC_CALL DictOpen(KvDict dict, const char* path, int32_t read_only);
/* Writes pending changes back (see above), then writes dict to path as a dictionary file
 * (80-column cards, CR LF, locations and widths, a blank missing-data field for a missing code)
 * through a new file renamed into place. Every card is first read back as DictOpen reads it, and
 * what would not read back as it stands is not written: a descriptor of type 0, or whose first,
 * last or nrec does not fit its 4 columns (-999..9999); a record whose location or width is
 * below 1 (such as one made by DictInsertNewBefore or DictInsertNewAfter and never given a
 * location), a number, location, width or decimals too long for its columns, a width below its
 * decimals, a missing-data code with no 7-column form in units of the last decimal (see
 * TRecSetMd1), a name, reference number, study identifier or label holding a tab, a line end,
 * character 26 or a byte no text holds (the reader would move, end or refuse every column after
 * it); the message names the record by its index (as DictGetAt takes it) and its
 * variable number. A descriptor of more than 50 records per case (nrec), which every reader
 * refuses, is not written either. So a file DictStore writes always opens. Returns 1 when the file was
 * written, 0 when it was not (with a message; an existing file at path is then left as it was). */
KORVAC_API int32_t KORVAC_CALL DictStore(KvDict dict, const char* path);
/* Makes record i current, after writing pending changes back; i == DictGetNvar(dict) selects a
 * new blank record (no missing-data codes), added to the records once a value set on it is
 * written back. Returns 1 (also when i is already current: nothing is written back then), 0
 * for i outside 0..DictGetNvar(dict). */
KORVAC_API int32_t KORVAC_CALL DictSeek(KvDict dict, int32_t i);
/* Value value_index (0-9, table above) of the current record as text; "" for another index and
 * when no record is current. */
KORVAC_API KvText KORVAC_CALL DictGetValue(KvDict dict, int32_t value_index);
/* Sets value value_index (0-9, table above) of the current record from text, pending until
 * written back. Returns 1; 0, nothing changed, when dict was opened read-only, for another
 * index, or when no record is current (with a message). */
KORVAC_API int32_t KORVAC_CALL DictSetValue(KvDict dict, int32_t value_index, const char* text);
/* The number of variable records (both exports give the same). */
KORVAC_API int32_t KORVAC_CALL DictGetNvar(KvDict dict);
KORVAC_API int32_t KORVAC_CALL DictGetTRecordCount(KvDict dict);
/* Variable record i, owned by dict, for the TRec exports (changes go straight into it; those of
 * the record that is current are overwritten when pending changes are written back); NULL when
 * i names no record. */
KORVAC_API KvTRec KORVAC_CALL DictGetAt(KvDict dict, int32_t i);
/* Puts rec in place of record i and deletes the old one: rec is taken. Nothing is taken when i
 * names no record, rec is NULL or already held at another place (check with DictGetAt). */
KORVAC_API void KORVAC_CALL DictSetAt(KvDict dict, int32_t i, KvTRec rec);
/* Insert rec before (after) record i; an i that names no record inserts at the front (at the
 * end). Returns 1, rec taken; 0, not taken, for a NULL rec or one already held. */
KORVAC_API int32_t KORVAC_CALL DictInsertBefore(KvDict dict, int32_t i, KvTRec rec);
KORVAC_API int32_t KORVAC_CALL DictInsertAfter(KvDict dict, int32_t i, KvTRec rec);
/* Insert a new record (as TRecConstruct makes it) before (after) record i; an i that names no
 * record inserts at the front (at the end): DictInsertNewBefore(dict, 50) on a dictionary of 4
 * records puts it first, DictInsertNewAfter(dict, -5) last. Returns 1. */
KORVAC_API int32_t KORVAC_CALL DictInsertNewBefore(KvDict dict, int32_t i);
KORVAC_API int32_t KORVAC_CALL DictInsertNewAfter(KvDict dict, int32_t i);
/* Deletes record i with its labels: the new number of records, or 0 when i names no record
 * (compare with DictGetNvar to tell that from removing the last record). */
KORVAC_API int32_t KORVAC_CALL DictRemoveAt(KvDict dict, int32_t i);
/* Appends rec: the new number of records, rec taken (dict deletes it: do not call TRecDelete on
 * it); 0, not taken, for a NULL rec or one already held. To keep a record of your own,
 * append a copy (TRecCopyConstruct). */
KORVAC_API int32_t KORVAC_CALL DictAppend(KvDict dict, KvTRec rec);
/* The descriptor of dict, owned by dict, for the DRec exports (NULL for a NULL dict). */
KORVAC_API KvDRec KORVAC_CALL DictGetDRecord(KvDict dict);
/* The label exports below act on the labels of the current record (of the copy that DictSeek
 * made): each change is pending, as values are. */
/* The number of labels of the current record; 0 when no record is current. */
KORVAC_API int32_t KORVAC_CALL DictGetLabelCount(KvDict dict);
/* Label i of the current record, owned by it; NULL when i names no label or no record is
 * current. Changing it with
 * CRecSetCode or CRecSetLabel changes the current record without making it pending: it is
 * written back only with another pending change. */
KORVAC_API KvCRec KORVAC_CALL DictGetLabelAt(KvDict dict, int32_t i);
/* Appends label: the new number of labels, label taken; 0, not taken, for a NULL label, one
 * already held, or when no record is current (with a message). */
KORVAC_API int32_t KORVAC_CALL DictAppendLabel(KvDict dict, KvCRec label);
/* Insert a new empty label before (after) label i; an i that names no label inserts at the
 * front (at the end). Returns 1; 0, nothing inserted, when no record is current (with a
 * message). */
KORVAC_API int32_t KORVAC_CALL DictInsertNewLabelBefore(KvDict dict, int32_t i);
KORVAC_API int32_t KORVAC_CALL DictInsertNewLabelAfter(KvDict dict, int32_t i);
/* Insert label before (after) label i; an i that names no label inserts at the front (at the
 * end). Returns 1, label taken; 0, not taken, for a NULL label, one already held, or when no
 * record is current (with a message). */
KORVAC_API int32_t KORVAC_CALL DictInsertLabelBefore(KvDict dict, int32_t i, KvCRec label);
KORVAC_API int32_t KORVAC_CALL DictInsertLabelAfter(KvDict dict, int32_t i, KvCRec label);
/* Puts label in place of label i and deletes the old one: label taken. Nothing is taken when i
 * names no label, label is NULL or already held at another place (check with DictGetLabelAt),
 * or no record is current (with a message). */
KORVAC_API void KORVAC_CALL DictSetLabelAt(KvDict dict, int32_t i, KvCRec label);
/* Deletes label i of the current record (nothing when i names none; nothing, with a message,
 * when no record is current). */
KORVAC_API void KORVAC_CALL DictRemoveLabelAt(KvDict dict, int32_t i);

/* Data sets. A data set is a data file with its dictionary: its cases are kept in a scratch file
 * in the application's temporary directory, and one current case in a buffer. Cases count from
 * 0 to n - 1 (n = DataGetRecordCount); index n is the new blank case, which becomes case n once
 * a value set on it is written back. Field i is variable i of the dictionary, in dictionary
 * order. Changes of the current case are pending until written back to its case (appended when
 * the new case is current) by DataSeek to another case, by DataSave or by DataInsertAfter,
 * DataInsertBefore, DataInsertAt and DataSetAt; DataDeleteCase and DataClear drop them.
 * Calling order: ApplConstruct and ApplSetTempDirectory (ApplSetDataDirectory); DataConstruct;
 * DataSetApplication; DataOpen or DataCreate, once; the other Data exports; DataDelete; then
 * ApplDelete. */

/* A new data set with nothing open (no cases, no fields, current -1), or NULL when no memory is
 * left. */
KORVAC_API KvData KORVAC_CALL DataConstruct(void);
/* Deletes data with its dictionary, its cases and its scratch file; not its settings object. */
KORVAC_API void KORVAC_CALL DataDelete(KvData data);
/* Gives data the settings object whose temporary and data directories it uses; appl stays the
 * client's and must live until DataDelete. Required before DataOpen and DataCreate. */
KORVAC_API void KORVAC_CALL DataSetApplication(KvData data, KvAppl appl);
/* Opens the data file at path with the dictionary of the same name ending in .dic (path up to
 * its last '.', then ".dic"). When that file does not exist, a message says so and the
 * dictionary choice of korvac_ui_hooks (starting in the data directory) gives one. The case
 * length is the larger of what the dictionary describes (the last column of every field, and
 * the sum of the widths) and what the file's lines give: with one record per case the longest
 * line, tabs widened, never the first line's; with several, records per case times the record
 * length, the longest line's and at least 80 columns. Every line is read whole as written, never
 * cut or split into two records, and a shorter line (the first one too, as an editor that trims
 * trailing blanks leaves it) is padded with blanks, so a field past its end takes a value whole.
 * Those blanks are missing columns: a character field reads them as blanks, while a numeric field
 * that takes any of them is cut by its line's end, bad data by the rule, and DataGetValue gives
 * it as "" (a message at the open counts such fields and names the first) until a value is set
 * there. With several records per case, a numeric field that reaches past the records (records
 * per case times the record length) is bad data too, given as "", whatever the columns it has
 * in the records hold. A last case that lacks some of its records is left out, with a message.
 * ignored is not used (pass 0). Returns 1 with case 0 current (the new blank case when the file
 * holds no case); 0, nothing open, when DataSetApplication was not called, data is already
 * open, the choice is cancelled, the dictionary is refused (as DictOpen refuses one) or cannot
 * be opened, the data file cannot be read or holds a byte no text holds, a case (any line of the
 * file, or records per case times the record length) would be longer than 2047 characters or the
 * scratch file cannot be made in the temporary directory (each with a message). Character 26
 * ends the file with a message when lines follow it. */
KORVAC_API int32_t KORVAC_CALL DataOpen(KvData data, const char* path, int32_t ignored);
/* Makes an empty data set for the dictionary at dict_path; the data file name becomes dict_path
 * up to its last '.' followed by ".dat" (nothing is written until DataSave). ignored is not used
 * (pass 0). Returns 1, no cases, the new blank case (index 0) current; 0, nothing open, as for
 * DataOpen (no settings object, already open, a dictionary refused or missing, a case longer
 * than 2047 characters, no scratch file), with a message. */
KORVAC_API int32_t KORVAC_CALL DataCreate(KvData data, const char* dict_path, int32_t ignored);
/* Writes the current case's pending changes back, then writes every case to path (one line per
 * case, or nrec lines of the record length per case; CR LF) through a new file renamed into
 * place. Each line is written as long as it was read: a line read short stays short (a number
 * its end cuts stays bad data), and reaches the last column of a field a value was set in; a
 * case given whole or new is written at the case length (at the record length per record). A
 * first line that begins with the bytes of a byte-order mark (a file that opened with two) is
 * written behind a mark, so that those bytes stay text of it. Returns 1
 * when the file was written, 0 when it was not (nothing open, or a file error with a message; an
 * existing file at path is then left as it was). */
KORVAC_API int32_t KORVAC_CALL DataSave(KvData data, const char* path);
/* Makes case i current after writing pending changes back; i == DataGetRecordCount(data) gives
 * the new blank case (so DataSeek to it, DataSetValue, then DataSeek elsewhere adds a case).
 * Returns 1 (also when i is current already: nothing is written back then), 0 for i outside
 * 0..DataGetRecordCount(data) or when nothing is open. */
KORVAC_API int32_t KORVAC_CALL DataSeek(KvData data, int32_t i);
/* The text of field i (its width characters) in the current case; "" when i names no field, for
 * a numeric field cut by its line's end or past the records (see DataOpen), which no text reads
 * as a number, and for a variable numbered below 1, a recoded variable's record whose columns no
 * reader reads (DictOpen says so). */
KORVAC_API KvText KORVAC_CALL DataGetValue(KvData data, int32_t field);
/* Sets field i of the current case from text, pending until written back. A numeric field
 * (type 'N', or any type but 'A', 'I' and 'F') takes blanks (the field becomes blank) or a
 * number as the file format's rule reads one (blanks around it; an optional sign, with blanks
 * between it and the digits only when they run to the end; digits with at most one point, a
 * digit beside it; an optional exponent, E, e, D or d and an integer; at most 2147000000 units
 * of the last decimal in magnitude, as docs/jobs.md states); it is placed
 * right-justified, so that a number without a point is read with the variable's implied
 * decimals. The field keeps the whole text: the case reaches the last column of every field. A
 * character field (type 'A') takes text left-justified (blanks after it do not count); a binary
 * field (type 'I' or 'F') takes text as it stands. A field that shares columns with another
 * (DictOpen names them) changes that one's characters too: a message names each field whose
 * value changes so. Returns 1; 0, the field unchanged, when i names no field, when the text does not fit the field's width, when a numeric field's text is
 * not a number, when the field's variable is numbered below 1, or when, with several records per
 * case, the field lies past the records DataSave writes (these four with a message). */
KORVAC_API int32_t KORVAC_CALL DataSetValue(KvData data, int32_t field, const char* text);
/* The data file name (the path given to DataOpen, or made by DataCreate). */
KORVAC_API KvText KORVAC_CALL DataGetDataFileName(KvData data);
/* The dictionary file name in use. */
KORVAC_API KvText KORVAC_CALL DataGetDictFileName(KvData data);
/* The number of cases (the new blank case not counted). */
KORVAC_API int32_t KORVAC_CALL DataGetRecordCount(KvData data);
/* The index of the current case (DataGetRecordCount for the new blank case; -1 when nothing is
 * open). */
KORVAC_API int32_t KORVAC_CALL DataGetCurrentRecord(KvData data);
/* The number of fields (variables of the dictionary). */
KORVAC_API int32_t KORVAC_CALL DataGetFieldCount(KvData data);
/* The case length in characters. */
KORVAC_API int32_t KORVAC_CALL DataGetDataRecordSize(KvData data);
/* Adds the current case's text, pending changes included, as a new last case, and returns the
 * new number of cases (0 when nothing is open). Nothing is written back and the current index
 * does not change: when the new blank case was current (index n), the current case is now the
 * appended case n, which the next DataSetValue changes; when case k was current, k stays
 * current with its stored text (its pending changes went only into the appended case). So
 * cases are built by setting the fields, then appending: DataSetValue ..., DataAppend,
 * DataSetValue ..., DataAppend appends each set of values in turn. */
KORVAC_API int32_t KORVAC_CALL DataAppend(KvData data);
/* Writes pending changes back, inserts a blank case after the current one (appends it when the
 * new case is current) and makes the case after the old current one current. Returns the new
 * current index (0 when nothing is open). */
KORVAC_API int32_t KORVAC_CALL DataInsertAfter(KvData data);
/* Writes pending changes back and inserts a blank case in the current place (appends it when the
 * new case is current); it is current. Returns the current index, or 0 when nothing is open
 * (compare DataGetRecordCount before and after to tell that from inserting before case 0). */
KORVAC_API int32_t KORVAC_CALL DataInsertBefore(KvData data);
/* Drops pending changes and removes the current case (nothing when the new case is current);
 * the case that now has its index is current (the new blank case after the last). Returns 1, 0
 * when nothing is open. */
KORVAC_API int32_t KORVAC_CALL DataDeleteCase(KvData data);
/* Drops pending changes and makes the current case blank, in the store too (with the new case
 * current, only its buffer). Returns 1, 0 when nothing is open. */
KORVAC_API int32_t KORVAC_CALL DataClear(KvData data);
/* Writes pending changes back and inserts case_text (padded with blanks to the case length) as
 * case i: i 0 first, i 1..n after case i - 1; an i below 0 or above n appends it
 * (DataInsertAt(data, text, 1000) and (data, text, -5) both append). The inserted case is
 * current. Returns the new number of cases; 0, nothing inserted, when nothing is open or when
 * case_text holds a character other than a blank past the columns DataSave writes (the case
 * length; with several records per case the records), which would be lost (with a message). */
KORVAC_API int32_t KORVAC_CALL DataInsertAt(KvData data, const char* case_text, int32_t i);
/* Writes pending changes back, replaces case i by case_text (padded with blanks to the case
 * length) and makes it current; nothing when i names no case, or when case_text holds a
 * character other than a blank past the columns DataSave writes (with a message, as for
 * DataInsertAt). */
KORVAC_API void KORVAC_CALL DataSetAt(KvData data, const char* case_text, int32_t i);

#ifdef __cplusplus
}
#endif

#endif /* KORVAC_H */
