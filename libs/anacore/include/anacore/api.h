/* anacore32 interface conventions shared by every topic header: the export and calling-convention
   macros, the C linkage brackets and the missing-value constants of the data functions.
   One thread: call the library from one thread only. urand's set-up (its first call) and the
   seed of the shared uniform stream that Jittering, pvreg2, funreg2 and LineEstimation draw from
   are library-wide and unguarded; no other export keeps anything between calls. */
#ifndef ANACORE_API_H
#define ANACORE_API_H

#include <stdint.h>

#if defined(_WIN32)
#define ANACORE_CALL __cdecl
#if defined(ANACORE_BUILD)
#define ANACORE_API __declspec(dllexport)
#else
#define ANACORE_API __declspec(dllimport)
#endif
#else
/* The platform's default calling convention; only the listed names leave the library. */
#define ANACORE_CALL
#define ANACORE_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
#define ANACORE_BEGIN_DECLS extern "C" {
#define ANACORE_END_DECLS }
#else
#define ANACORE_BEGIN_DECLS
#define ANACORE_END_DECLS
#endif

/* A data value of this magnitude or more is missing. */
#define ANACORE_MISSING_LIMIT 1e36
/* Stored where a result cannot be formed (float bits 0xFBC097CE). */
#define ANACORE_NO_RESULT (-2e36f)

#endif
