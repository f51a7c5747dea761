// Entry routines of the thirty analysis and data-management programs and the pending sort or
// merge run, as the dispatcher calls them. Each reads its statements from unit 1, reaches its
// files by definition name, prints in the results listing and sets rc to 0; one that fails ends
// its step through end_step (engine/core/step_failure.h), and the dispatcher's run of it sets rc
// to the failure's code, 16.
#pragma once

#include <cstdint>

#include "engine/core/workspace.h"

namespace korva {

// Data management.
void AGGREG(Workspace& W, int32_t& rc);
void BUILD(int32_t& rc);
void CHECK(Workspace& W, int32_t& rc);
void CONCHECK(Workspace& W, int32_t& rc);
void CORRECT(Workspace& W, int32_t& rc);
void COPY(int32_t& rc);
void LIST(Workspace& W, int32_t& rc);
void MERCHECK(int32_t& rc);
void SUBSET(Workspace& W, int32_t& rc);
void TRANS(Workspace& W, int32_t& rc);  // runs with the run-mode flag true

// Merging, sorting and data exchange.
void MERGE(Workspace& W, int32_t& rc);
void IMPEX(Workspace& W, int32_t& rc);   // runs with the run-mode flag true
void SORMER(Workspace& W, int32_t& rc);  // leaves RUNMOD.sormer_mode: 1 sort, >1 merge, -1 error
// The sort (mode 1) or merge prepared by SORMER, run by the dispatcher after it.
void SRTRUN(int32_t& rc);

// Tabulation and distributions.
void TABLES(Workspace& W, int32_t& rc);
void SCAT(Workspace& W, int32_t& rc);
void QUANTILE(Workspace& W, int32_t& rc);

// Correlation, regression, variance analysis and ranking.
void PEARSON(Workspace& W, int32_t& rc);
void REGRESSN(Workspace& W, int32_t& rc);
void ONEWAY(Workspace& W, int32_t& rc);
void MANOVA(Workspace& W, int32_t& rc);
void MCA(Workspace& W, int32_t& rc);
void RANK(Workspace& W, int32_t& rc);
void RIVOVA(Workspace& W, int32_t& rc);

// Factor, discriminant and scaling analysis.
void FACTOR(Workspace& W, int32_t& rc);
void ZOVURUZ(Workspace& W, int32_t& rc);
void DADIVU(int32_t& rc);
void CONFIG(int32_t& rc);

// Cluster analysis and typology.
void DAZIVIVU(Workspace& W, int32_t& rc);
void REVOV(Workspace& W, int32_t& rc);

// Segmentation analysis.
void VIZODU(Workspace& W, int32_t& rc);

}  // namespace korva
