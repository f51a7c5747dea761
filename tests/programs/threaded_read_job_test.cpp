// Reading a data file on several threads gives what reading it on one gives: the listing, the
// console and the exit status of each step, byte for byte, over files whose blocks (the first
// of 512 bytes, each next one twice as long) end inside a line, between a CR and its LF,
// inside a case of several records, on a bad field, and over files with fewer cases than
// threads, lines the byte rules read (a tab, an empty line, a short line), a byte-order mark,
// LF and lone CR line ends, and a last line without a line end; and over files of blocks of the
// largest size, whose cases programs take many at once, up to a case limit inside a block and
// through a labelled filter; and over files where lines the byte rules read come here and
// there, after which the lines are found ahead again; and the analyses whose read threads make
// each case ready for the sums, under missing-data codes, bad fields and short lines. A thread
// count the readers cannot take as it is set is named by a warning with the count they take
// instead.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "platform/read_threads.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dataset_cards.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::threaded_read_job {
namespace {

// ID in columns 1-4, a code G in 5, a number Y in 6-8, a number Z with a decimal in 9-13 and
// a name in 14-17: lines of 17 characters, 19 bytes with CR LF, so the first block ends
// between the CR and the LF of the 27th line.
const std::vector<std::string> kDictionary = {
    descriptor(1, 5),           t_record(1, "ID", 1, 4), t_record(2, "G", 5, 1),
    t_record(3, "Y", 6, 3),     t_record(4, "Z", 9, 5, "1"),
    t_record(5, "NAME", 14, 4, "", "1")};
// The same fields, a Y of 0 missing.
std::vector<std::string> zero_y_missing() {
    std::vector<std::string> dictionary = kDictionary;
    dictionary[3] = t_record(3, "Y", 6, 3, "", "", "0");
    return dictionary;
}
const std::vector<std::string> kZeroMissing = zero_y_missing();
// The same fields in two records of a case: ID, G and Y in the first, Z and NAME in the second.
const std::vector<std::string> kTwoRecords = {
    card({{4, "3"}, {5, right(1, 4)}, {9, right(5, 4)}, {13, right(2, 4)}, {20, "1"}}),
    t_record(1, "ID", 1, 4),  t_record(2, "G", 5, 1),
    t_record(3, "Y", 6, 3),   t_record(4, "Z", 89, 5, "1"),
    t_record(5, "NAME", 94, 4, "", "1")};

std::string case_line(int id) {
    char line[32];
    std::snprintf(line, sizeof line, "%04d%1d%3d%5d%-4s", id, 1 + id % 3, (id * 37) % 1000,
                  (id * 7919) % 100000, id % 2 ? "ANNA" : "BO");
    return line;
}

// n cases, each line ended by end; change(id, line) may alter a case's line.
template <class Change>
std::string data(int n, const std::string& end, Change change) {
    std::string bytes;
    for (int id = 1; id <= n; ++id) {
        std::string line = case_line(id);
        change(id, line);
        bytes += line + end;
    }
    return bytes;
}
std::string data(int n, const std::string& end = "\r\n") {
    return data(n, end, [](int, std::string&) {});
}
// n cases of two records each: the first line ID, G and Y, the second Z and NAME (at their
// columns of the second record when in_place, else at its start).
std::string two_record_data(int n, bool in_place = false) {
    std::string bytes;
    for (int id = 1; id <= n; ++id) {
        const std::string line = case_line(id);
        bytes += line.substr(0, 8) + "\r\n" + std::string(in_place ? 8 : 0, ' ') + line.substr(8) +
                 "\r\n";
    }
    return bytes;
}

struct Step {
    std::string program;
    std::vector<std::string> statements;  // the title first
    std::vector<std::string> recode;
    int status = -1;  // the status every run is to end with; -1: whatever the first gives
};
const Step kList = {"LIST", {"EVERY CASE", "IDVA=V1 VARS=(V2-V5) PRINT=SEQN BADD=MD1"}, {}};
const Step kTables = {"TABLES", {"CODES", "MDVA=NONE BADD=MD1", "TABLES", "R=V2 C=V3"}, {}};
const Step kPearson = {"PEARSON", {"NUMBERS", "ROWV=(V2,V3,V4) BADD=MD1"}, {}};
// The other analysis programs: weighted, with a case limit inside a block of the largest size,
// with a local filter and behind the step's filter.
const std::vector<Step> kAnalyses = {
    {"REGRESSN", {"Y ON ID", "WEIG=2 BADD=MD1 MDHA=99999", "DEPV=3 VARS=(1)"}, {}, 0},
    {"REGRESSN", {"ID ON Y, LIMITED", "MAXC=15001 BADD=MD1 MDHA=99999", "DEPV=1 VARS=(3)"}, {}, 0},
    {"QUANTILE",
     {"QUARTILES", "BADD=MD1 MDVA=NONE", "LOW INCLUDE V2=1", "QUANTILE", "VAR=3 N=4",
      "VAR=1 N=5 WEIG=2", "VAR=3 N=4 FILT=LOW"},
     {}, 0},
    {"QUANTILE",
     {"QUARTILES, LIMITED", "MAXC=15001 BADD=MD1 MDVA=NONE", "QUANTILE", "VAR=3 N=4"}, {}, 0},
    {"ONEWAY", {"Y BY G, WEIGHTED", "BADD=MD1", "CONV=(2) DEPV=(3) WEIG=1"}, {}, 0},
    {"ONEWAY", {"Y BY G, LIMITED", "MAXC=15001 BADD=MD1", "CONV=(2) DEPV=(3)"}, {}, 0},
    {"MCA", {"Y BY G", "BADD=MD1", "DEPV=3 CONV=(2) WEIG=1"}, {}, 0},
    // Residuals listed by an alphabetic identifier, whose whole text each case gives.
    {"REGRESSN", {"RESIDUALS BY NAME", "IDVA=5 BADD=MD1 MDHA=99999", "DEPV=3 VARS=(1) PRIN=RESI"},
     {}, 0},
    {"MCA", {"RESIDUALS BY NAME", "BADD=MD1", "DEPV=3 CONV=(2) IDVA=5 PRIN=RESI"}, {}, 0},
    {"MANOVA", {"Y AND ID BY G", "BADD=MD1 DEPV=(3,1)", "FACT=(2,1,2,3)", "TEST=CONSTANT", "TEST=G"},
     {}, 0},
    {"MANOVA", {"Y BY G, LIMITED", "MAXC=15001 BADD=MD1 DEPV=3", "FACT=(2,1,2,3)", "TEST=G"}, {}, 0},
    {"FACTOR", {"Y AND G", "IDVA=1 PVAR=(3,2) NFAC=1 PLOT=NOPL PRIN=STAT BADD=MD1"}, {}, 0},
    {"REGRESSN", {"INCLUDE V2=1,2", "Y ON ID OF TWO GROUPS", "BADD=MD1 MDHA=99999", "DEPV=3 VARS=(1)"},
     {}, 0},
    {"ONEWAY", {"INCLUDE V2=1,2", "Y BY G OF TWO GROUPS", "BADD=MD1", "CONV=(2) DEPV=(3)"}, {}, 0},
    {"RANK",
     {"G AND Y AS RANKS", "DATA=RANK VARS=(2,3) METH=(NOND,RANK) BADD=MD1",
      "DCON=1 PCON=51 DDIS=2 PDIS=10"},
     {}},
    // Supplementary values left out case by case; supplementary cases after a counting pass,
    // weighted, behind the step's filter (none is left where Z lies past the lines).
    {"FACTOR",
     {"Y AND G, Z BESIDE",
      "IDVA=1 PVAR=(3,2) SVAR=(4) ANAL=(NOCR,CORR) NFAC=1 PLOT=NOPL PRIN=STAT BADD=MD1"},
     {}, 0},
    {"FACTOR",
     {"INCLUDE V2=1,2", "Y AND Z, WEIGHTED, FIVE CASES BESIDE",
      "IDVA=1 PVAR=(3,4) WEIG=2 NSCA=5 ANAL=(NOCR,COVA) NFAC=1 PLOT=NOPL BADD=MD1"},
     {}},
    // Weights whose total passes, on the larger files, the whole numbers single precision holds.
    {"RANK",
     {"G AND Y AS RANKS, WEIGHTED BY ID",
      "DATA=RANK VARS=(2,3) WEIG=1 PREF=WEAK METH=(NOND,RANK) BADD=MD1",
      "DCON=1 PCON=51 DDIS=2 PDIS=10"},
     {}},
    // The programs whose read threads make each case's record: up to a limit inside a block of
    // the largest size, behind the step's filter, weighted; MCA's residuals of two predictors
    // listed and written by the alphabetic identifier; RANK of choice codes.
    {"MCA", {"Y BY G, LIMITED", "MAXC=15001 BADD=MD1", "DEPV=3 CONV=(2)"}, {}, 0},
    // Two predictors without residuals, weighted: the pass's own loop for two.
    {"MCA", {"Y BY G AND ID, WEIGHTED BY Z", "BADD=MD1", "DEPV=3 CONV=(2,1) WEIG=4"}, {}},
    {"MCA", {"INCLUDE V2=1,2", "Y BY G OF TWO GROUPS", "BADD=MD1", "DEPV=3 CONV=(2) WEIG=1"}, {}, 0},
    {"MCA",
     {"RESIDUALS OF TWO PREDICTORS BY NAME, LIMITED", "MAXC=2000 BADD=MD1",
      "DEPV=3 CONV=(2,1) IDVA=5 PRIN=RESI WRIT=RESI"},
     {}},
    {"MANOVA",
     {"INCLUDE V2=1,2", "Y AND ID BY G OF TWO GROUPS", "BADD=MD1 DEPV=(3,1)", "FACT=(2,1,2)",
      "TEST=G"},
     {}, 0},
    {"RANK",
     {"G AND Y AS RANKS, LIMITED", "MAXC=15001 DATA=RANK VARS=(2,3) METH=(NOND,RANK) BADD=MD1",
      "DCON=1 PCON=51 DDIS=2 PDIS=10"},
     {}},
    {"RANK",
     {"INCLUDE V2=1,2", "G AS CHOICES OF TWO GROUPS, WEIGHTED",
      "DATA=RAWC NALT=3 VARS=(2) WEIG=1 METH=RANK BADD=MD1", "DCON=1 PCON=51 DDIS=2 PDIS=10"},
     {}},
};
// AGGREG, whose written dataset is compared too, and LIST: groups by a code with every
// statistic and a transferred name; by the alphabetic name, up to a limit inside a block of
// the largest size; behind the step's filter; LIST of every 97th case by the alphabetic name,
// and of every 7th up to a limit inside a block.
const std::vector<Step> kDataSteps = {
    {"AGGREG",
     {"GROUPS BY G", "IDVA=V2 TRAN=V5 AGGV=(V3,V4) STAT=(SUM,MEAN,VARI,SD,COUN,MIN,MAX) BADD=MD1 "
                     "PRIN=(GROU,DATA)"},
     {}, 0},
    {"AGGREG",
     {"GROUPS BY NAME, LIMITED", "IDVA=V5 AGGV=(V1,V4) STAT=(SUM,COUN,MAX) MAXC=15001 BADD=SKIP"},
     {}, 0},
    {"AGGREG", {"INCLUDE V2=1,2", "GROUPS BY G OF TWO", "IDVA=V2 AGGV=(V3) STAT=SUM BADD=MD1"}, {}, 0},
    {"LIST", {"EVERY 97TH CASE BY NAME", "IDVA=V5 VARS=(V1-V4) SKIP=97 BADD=MD1"}, {}, 0},
    {"LIST", {"EVERY 7TH CASE, LIMITED", "IDVA=V1 VARS=(V2-V5) SKIP=7 MAXC=2143 BADD=MD1"}, {}, 0},
};
// Missing-data codes on G (3), Y (0 and from 990) and Z (a second code), in one record and in
// two.
std::vector<std::string> with_codes(std::vector<std::string> dictionary) {
    const bool two_records = dictionary == kTwoRecords;
    dictionary[2] = t_record(2, "G", 5, 1, "", "", "3");
    dictionary[3] = t_record(3, "Y", 6, 3, "", "", "0", "990");
    dictionary[4] = t_record(4, "Z", two_records ? 89 : 9, 5, "1", "", "", "90000");
    return dictionary;
}
const std::vector<std::string> kCoded = with_codes(kDictionary);
const std::vector<std::string> kCodedTwoRecords = with_codes(kTwoRecords);
// REGRESSN, ONEWAY, FACTOR and QUANTILE, whose read threads make each case ready for the sums:
// under each BADD and MDVA, weighted, with categories, local filters, several analyses of a
// step, a case limit inside a block of the largest size and a stop at a bad field.
const std::vector<Step> kPreparedCases = {
    {"REGRESSN", {"Y ON ID AND Z BY G", "WEIG=2 BADD=SKIP MDHA=99999 MDVA=MD1", "DEPV=3 VARS=(1,4)"},
     {}},
    {"REGRESSN",
     {"TWO REGRESSIONS, LIMITED", "BADD=MD2 MDHA=99999 MDVA=MD2 MAXC=15001", "DEPV=3 VARS=(1)",
      "DEPV=4 VARS=(3,1)"},
     {}},
    {"REGRESSN", {"DUMMIES OF G", "CATE BADD=MD1 MDHA=99999 MDVA=NONE", "V2(1-2)", "DEPV=3 VARS=(2,4)"},
     {}},
    {"REGRESSN", {"STOPS AT A BAD FIELD", "MDHA=99999", "DEPV=3 VARS=(4)"}, {}},
    {"REGRESSN",
     {"RESIDUALS BY ID", "IDVA=1 BADD=MD1 MDHA=99999 MAXC=2500", "DEPV=3 VARS=(4) PRIN=RESI"}, {}},
    {"REGRESSN", {"TOO MANY MISSING", "BADD=MD1 MDHA=100", "DEPV=3 VARS=(4)"}, {}},
    {"ONEWAY",
     {"Y AND Z BY G, TWO ANALYSES", "BADD=SKIP MAXC=15001", "CONV=(2) DEPV=(3,4) WEIG=1 MDVA=MD1",
      "CONV=(2) DEPV=(4) F1=(3,100,500) MDHA=KEEP MDVA=MD2"},
     {}},
    {"ONEWAY", {"Y BY G, NO CODES", "BADD=MD2", "CONV=(2) DEPV=(3) MDVA=NONE F2=(4,10,9000)"}, {}},
    {"ONEWAY", {"STOPS AT A BAD FIELD", "BADD=STOP", "CONV=(2) DEPV=(3)"}, {}},
    {"FACTOR",
     {"Y AND Z, ALL VALID, WEIGHTED",
      "IDVA=1 PVAR=(3,4) MDHA=ALL MDVA=MD1 WEIG=2 NFAC=1 PLOT=NOPL PRIN=STAT BADD=SKIP"},
     {}},
    {"FACTOR",
     {"Y AND Z, G BESIDE, LIMITED",
      "IDVA=1 PVAR=(3,4) SVAR=(2) MDVA=MD2 MAXC=15001 ANAL=(NOCR,COVA) NFAC=1 PLOT=NOPL BADD=MD2"},
     {}},
    {"FACTOR", {"STOPS AT A BAD FIELD", "IDVA=1 PVAR=(3,4) NFAC=1 PLOT=NOPL"}, {}},
    {"QUANTILE",
     {"THREE ANALYSES", "BADD=SKIP MDVA=MD1", "QUANTILE", "VAR=3 N=4 ANAL=FIRST",
      "VAR=4 N=10 WEIG=2", "VAR=3 N=5 KS=FIRST"},
     {}},
    {"QUANTILE",
     {"Y AND Z, LIMITED", "BADD=MD2 MDVA=MD2 MAXC=15001", "QUANTILE", "VAR=3 N=4", "VAR=4 N=4"}, {}},
    {"QUANTILE", {"STOPS AT A BAD FIELD", "MDVA=BOTH", "QUANTILE", "VAR=3 N=4"}, {}},
};

// kAnalyses and kDataSteps after the steps.
std::vector<Step> with_analyses(std::vector<Step> steps) {
    steps.insert(steps.end(), kAnalyses.begin(), kAnalyses.end());
    steps.insert(steps.end(), kDataSteps.begin(), kDataSteps.end());
    return steps;
}

struct Row {
    const char* label;
    const std::vector<std::string>* dictionary;
    std::string data;
    std::vector<Step> steps;
};

class ThreadedReadJob : public InputDatasetJob {
protected:
    // The listing, console and status of the steps on `threads` threads, and the dataset a
    // step writes.
    std::string run_on(const Step& step, int threads) {
        job.set_environment("KORVA_THREADS=" + std::to_string(threads));
        for (const char* written : {"out.dic", "out.dat"}) job.write_bytes(written, "");
        std::vector<std::string> setup = {"$RUN " + step.program};
        if (!step.recode.empty()) {
            setup.push_back("$RECODE");
            setup.insert(setup.end(), step.recode.begin(), step.recode.end());
        }
        setup.push_back("$SETUP");
        setup.insert(setup.end(), step.statements.begin(), step.statements.end());
        const int status = exit_status(job.run(setup));
        std::string console;
        for (const std::string& line : job.console()) console += line + "\n";
        return "status " + std::to_string(status) + "\n" + job.read("ft06.tmp") + console +
               job.read("out.dic") + job.read("out.dat");
    }
    // Each row's steps on 2, 3, 4 and 8 threads give what they give on one, which ends with
    // the step's status when it names one.
    void expect_same_on_every_count(const std::vector<Row>& rows) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.label);
            job.write_lines("in.dic", *row.dictionary);
            job.write_bytes("in.dat", row.data);
            job.define("DICTIN", "in.dic");
            job.define("DATAIN", "in.dat");
            job.define("DICTOUT", "out.dic");
            job.define("DATAOUT", "out.dat");
            for (const Step& step : row.steps) {
                SCOPED_TRACE(step.statements.front());
                const std::string one = run_on(step, 1);
                if (step.status >= 0) {
                    EXPECT_TRUE(one.starts_with("status " + std::to_string(step.status) + "\n"))
                        << one;
                }
                for (int threads : {2, 3, 4, 8}) {
                    SCOPED_TRACE(threads);
                    EXPECT_TRUE(run_on(step, threads) == one) << one;
                }
            }
        }
    }
};

TEST_F(ThreadedReadJob, EveryStepGivesOnSeveralThreadsWhatItGivesOnOne) {
    const Step bad_stop = {"LIST", {"STOP AT BAD DATA", "IDVA=V1 VARS=(V2-V5)"}, {}};
    const Step filtered = {"LIST",
                           {"INCLUDE V2=1,2", "FILTERED AND RECODED", "IDVA=V1 VARS=(V3,R1,R2)"},
                           {" R1 = V3 + V4", " R2 = R2 + V3", " NAME R1 'SUM'"}};
    const Step ten = {"LIST", {"TEN CASES", "IDVA=V1 VARS=(V2-V5) MAXC=10"}, {}};
    const Step aggreg_stop = {"AGGREG", {"STOPS AT A BAD VALUE", "IDVA=V2 AGGV=(V4)"}, {}, 16};
    // Groups of equal IDs, a key that is no number taken as the bad-data option says.
    auto aggreg_by_id = [](const std::string& bad_data) {
        return Step{"AGGREG",
                    {"GROUPS BY ID, BADD=" + bad_data,
                     "IDVA=V1 TRAN=V5 AGGV=(V2,V3,V4) STAT=(SUM,MEAN,COUN,MIN) BADD=" + bad_data},
                    {}};
    };
    // Cases taken many at once, up to a limit inside a block, through a labelled filter.
    const Step tables_limited = {
        "TABLES",
        {"CODES OF ODD GROUPS", "MDVA=NONE BADD=MD1 MAXC=15001", "ODD INCLUDE V2=1,3", "TABLES",
         "R=V2 FILT=ODD"},
        {}};
    const Step pearson_limited = {
        "PEARSON", {"WEIGHTED NUMBERS", "ROWV=(V3,V4) WEIG=2 MAXC=15001 BADD=MD1"}, {}};
    const std::vector<Row> rows = {
        {"CR LF lines, blocks ending inside lines and between CR and LF", &kDictionary, data(700),
         with_analyses({kList, kTables, kPearson, filtered, ten})},
        {"LF lines", &kDictionary, data(650, "\n"), {kList, kPearson}},
        {"blocks of the largest size", &kDictionary, data(20000),
         with_analyses({kTables, kPearson, tables_limited, pearson_limited})},
        {"bad fields among blocks of the largest size", &kDictionary,
         data(20000, "\r\n",
              [](int id, std::string& line) {
                  if (id % 4999 == 0) line[6] = 'X';
              }),
         with_analyses({kTables, kPearson, pearson_limited})},
        {"a step stopped inside a run of cases, after a case passed over", &kZeroMissing,
         data(20000, "\r\n",
              [](int id, std::string& line) {
                  if (id == 499) line[6] = 'X';
              }),
         {{"REGRESSN", {"STOPS AT THE FIRST MISSING Y", "BADD=SKIP", "DEPV=3 VARS=(1)"}, {}, 16}}},
        {"lone CR line ends", &kDictionary, data(600, "\r"), {kList}},
        {"a byte-order mark", &kDictionary, "\xEF\xBB\xBF" + data(500), {kList, kPearson}},
        {"fewer cases than threads", &kDictionary, data(3), {kList, kTables, kPearson}},
        {"no case", &kDictionary, "", {kList, kTables}},
        {"bad fields here and there", &kDictionary,
         data(700, "\r\n",
              [](int id, std::string& line) {
                  if (id % 29 == 0) line[6] = 'X';
              }),
         with_analyses({kList, kTables, kPearson})},
        {"a bad field stopping the step", &kDictionary,
         data(700, "\r\n",
              [](int id, std::string& line) {
                  if (id == 377) line[10] = '?';
              }),
         {bad_stop, aggreg_stop}},
        {"groups of seven cases, a key that is no number here and there", &kDictionary,
         data(20000, "\r\n",
              [](int id, std::string& line) {
                  char key[8];
                  std::snprintf(key, sizeof key, "%04d", id / 7 % 10000);
                  line.replace(0, 4, key);
                  if (id % 3001 == 0) line[2] = 'K';
              }),
         {aggreg_by_id("SKIP"), aggreg_by_id("MD1"), aggreg_by_id("STOP")}},
        {"short lines, an empty line and a tab", &kDictionary,
         data(700, "\r\n",
              [](int id, std::string& line) {
                  if (id % 41 == 0) line.resize(11);
                  if (id == 333) line.clear();
                  if (id == 555) line[13] = '\t';
              }),
         {kList, kPearson, aggreg_by_id("MD1"), aggreg_by_id("STOP"), kDataSteps[3]}},
        {"a last line without a line end", &kDictionary, data(600) + case_line(601), {kList}},
        {"a tab near the top, then tabs here and there and a bad field far after",
         &kDictionary,
         data(6000, "\r\n",
              [](int id, std::string& line) {
                  if (id == 5 || id % 1500 == 0) line[13] = '\t';
                  if (id == 4321) line[10] = '?';
              }),
         {kList, kTables, kPearson, bad_stop}},
        {"several records per case", &kTwoRecords, two_record_data(400),
         with_analyses({kList, kPearson})},
        {"an incomplete last case", &kTwoRecords, two_record_data(400) + "9999 \r\n",
         {kList}},
        {"missing-data codes, bad fields and short lines among blocks of the largest size",
         &kCoded,
         data(20000, "\r\n",
              [](int id, std::string& line) {
                  if (id % 4999 == 0) line[6] = 'X';
                  if (id % 3001 == 0) line[11] = '?';
                  if (id % 4111 == 0) line.resize(10);
              }),
         kPreparedCases},
        {"missing-data codes, several records per case", &kCodedTwoRecords,
         two_record_data(700, true), kPreparedCases},
    };
    expect_same_on_every_count(rows);
}

// MCA's sums over a case file of many blocks, split over threads by sum and tested a block a
// thread: on several threads what one thread gives, for one, two and three predictors, weights
// missing or not positive, dependent values missing, above the maximum or outliers left out,
// codes beyond 31 or not among the predictor's, and a case limit inside a block.
TEST_F(ThreadedReadJob, McaSumsOverManyBlocksAreThoseOfOneThread) {
    // ID in 1-6, codes G in 7 (1-8, 9 beyond the given codes of K's analysis), H in 8-9 (0-40)
    // and K in 10, Y in 11-14 (9999 missing), W in 15-16 (99 missing, 0 not positive).
    const std::vector<std::string> dictionary = {
        descriptor(1, 6),          t_record(1, "ID", 1, 6),
        t_record(2, "G", 7, 1),    t_record(3, "H", 8, 2),
        t_record(4, "K", 10, 1),   t_record(5, "Y", 11, 4, "", "", "9999"),
        t_record(6, "W", 15, 2, "", "", "99")};
    std::string bytes;
    uint32_t x = 12345;
    const auto next = [&x](uint32_t n) {
        x = x * 1103515245u + 12345u;
        return (x >> 8) % n;
    };
    for (int id = 1; id <= 150000; ++id) {
        const uint32_t y = next(50) == 0 ? 9999 : next(9000);
        const uint32_t w = next(40) == 0 ? 99 : next(20);
        char line[32];
        std::snprintf(line, sizeof line, "%06d%1u%02u%1u%4u%2u", id, 1 + next(9), next(41),
                      next(5), y, w);
        bytes += std::string(line) + "\r\n";
    }
    const std::vector<std::string> analyses = {
        "DEPV=5 CONV=(2,3) WEIG=6 OUTL=EXCL OUTD=1.5",
        "DEPV=(5,8000) CONV=(2)",
        "DEPV=5 CONV=(2,3,4) WEIG=6",
        "DEPV=5 CONV=(4,2)",
    };
    std::vector<std::string> all = {"FOUR ANALYSES", "BADD=MD1"};
    all.insert(all.end(), analyses.begin(), analyses.end());
    std::vector<std::string> limited = {"TWO PREDICTORS, LIMITED", "BADD=MD1 MAXC=70001",
                                        analyses[0]};
    expect_same_on_every_count(
        {{"many blocks of the case file", &dictionary, bytes,
          {{"MCA", all, {}, 0}, {"MCA", limited, {}, 0}}}});
}

// TABLES and PEARSON take their cases in runs: each option that changes what a case gives
// (weights, every bad-data option, missing-data codes, a case limit inside a run, several
// requests, pairwise and casewise sums, the rectangular shape) gives on several threads what it
// gives on one, over runs of whole lines with bad fields and missing values among them, over
// values too large for the programs and over cases of two records.
TEST_F(ThreadedReadJob, TablesAndPearsonGiveOnSeveralThreadsWhatTheyGiveOnOne) {
    // Y 0 is missing, and so is a Z of 9000 or more; Y's last digit and Z's first as codes of
    // few values, for tables of two variables.
    const std::vector<std::string> missing_codes = {
        descriptor(1, 7),
        t_record(1, "ID", 1, 4),
        t_record(2, "G", 5, 1),
        t_record(3, "Y", 6, 3, "", "", "0"),
        t_record(4, "Z", 9, 5, "1", "", "", "9000"),
        t_record(5, "NAME", 14, 4, "", "1"),
        t_record(6, "Y DIGIT", 8, 1),
        t_record(7, "Z DIGIT", 9, 1)};
    auto bad_now_and_then = [](int id, std::string& line) {
        if (id % 2477 == 0) line[6] = 'X';  // Y
        if (id % 3331 == 0) line[10] = '?';  // Z
    };
    std::vector<Step> steps;
    for (const char* bad_data : {"MD1", "MD2", "SKIP"}) {
        const std::string badd = std::string("BADD=") + bad_data;
        steps.push_back({"TABLES",
                         {"SEVERAL REQUESTS, " + badd, "MDVA=BOTH " + badd, "TABLES",
                          "R=V2 C=V6 STAT=CHI", "R=V3 USTA=(MEAN,MEDM) NTIL=4",
                          "R=V2 C=V6 WEIG=V7 CELL=(ROWP,MEAN) VARC=V4", "R=V3 WEIG=V2 USTA=MEAN"},
                         {}, 0});
        steps.push_back({"PEARSON", {"PAIRWISE, " + badd, "ROWV=(V1,V3,V4) " + badd}, {}, 0});
        steps.push_back(
            {"PEARSON", {"CASEWISE, WEIGHTED, " + badd, "ROWV=(V3,V4) WEIG=2 MDHA=CASE " + badd},
             {}, 0});
    }
    const std::vector<Step> more = {
        {"TABLES", {"STOPS AT A BAD VALUE", "MDVA=NONE", "TABLES", "R=V3"}, {}, 16},
        {"PEARSON", {"STOPS AT A BAD VALUE", "ROWV=(V3,V4)"}, {}, 16},
        {"TABLES",
         {"WEIGHTED, LIMITED INSIDE A RUN", "MDVA=MD1 BADD=MD1 MAXC=12345", "TABLES",
          "R=V6 C=V2 WEIG=V3 STAT=CHI", "R=V3 USTA=MEAN"},
         {}, 0},
        {"PEARSON", {"LIMITED INSIDE A RUN", "ROWV=(V3,V4,V1) MAXC=12345 MDVA=MD2 BADD=MD1"}, {},
         0},
        {"PEARSON",
         {"RECTANGULAR, WEIGHTED", "MATR=RECT ROWV=(V3) COLV=(V4,V1) WEIG=2 BADD=MD1"}, {}, 0},
    };
    steps.insert(steps.end(), more.begin(), more.end());
    const std::vector<Step> two_records = {
        {"TABLES",
         {"TWO RECORDS", "MDVA=NONE BADD=MD1", "TABLES", "R=V2 USTA=MEAN", "R=V3 WEIG=V2 USTA=MEAN"},
         {}, 0},
        {"PEARSON", {"TWO RECORDS, CASEWISE", "ROWV=(V1,V3) MDHA=CASE BADD=MD1"}, {}, 0},
    };
    // X of ten columns after each line: now and then a value past the largest PEARSON takes
    // (2147000000 beyond the marker 1.5E9, 1400000128 above 1.4E9), counted per variable
    // whichever thread made the case.
    const std::vector<std::string> large_values = {
        descriptor(1, 4), t_record(1, "ID", 1, 4), t_record(2, "G", 5, 1),
        t_record(3, "Y", 6, 3), t_record(4, "X", 18, 10)};
    auto large_now_and_then = [](int id, std::string& line) {
        line += id % 1013 == 0 ? "2147000000" : id % 787 == 0 ? "1400000128" : "     12345";
    };
    const std::vector<Step> large = {
        {"PEARSON", {"VALUES TOO LARGE", "ROWV=(V2,V4,V3)"}, {}, 0},
        {"PEARSON", {"WEIGHTED, VALUES TOO LARGE", "ROWV=(V4,V3) WEIG=2"}, {}, 0},
    };
    const std::vector<Row> rows = {
        {"runs of whole lines, bad fields and missing values among them", &missing_codes,
         data(20000, "\r\n", bad_now_and_then), steps},
        {"several records per case", &kTwoRecords, two_record_data(3000), two_records},
        {"values too large among runs of whole lines", &large_values,
         data(9999, "\r\n", large_now_and_then), large},
    };
    expect_same_on_every_count(rows);
}

TEST_F(ThreadedReadJob, ABadFieldIsSaidOfTheSameCaseOnEveryThreadCount) {
    job.write_lines("in.dic", kDictionary);
    job.write_bytes("in.dat", data(2000, "\r\n", [](int id, std::string& line) {
                        if (id == 1377) line[10] = '?';
                    }));
    job.define("DICTIN", "in.dic");
    job.define("DATAIN", "in.dat");
    for (int threads : {1, 3, 4, 8}) {
        SCOPED_TRACE(threads);
        job.set_environment("KORVA_THREADS=" + std::to_string(threads));
        EXPECT_EQ(exit_status(job.run({"$RUN PEARSON", "$SETUP", "STOPS", "ROWV=(V3,V4)"})), 16);
        EXPECT_TRUE(job.listing().has(message_line(msg::kBadDataStop, {"V4", 1377})))
            << job.read("ft06.tmp");
    }
}

TEST_F(ThreadedReadJob, ASettingTheReadersCannotTakeIsNamedWithTheThreadsTaken) {
    job.write_lines("in.dic", kDictionary);
    job.write_bytes("in.dat", data(50));
    job.define("DICTIN", "in.dic");
    job.define("DATAIN", "in.dat");
    // The processors' count: this process's affinity is the run's.
    const int processors = read_threads();
    struct Row {
        std::string setting;
        int taken;  // 0: no warning
    };
    const Row rows[] = {{"0", processors},  {"-1", processors}, {"many", processors},
                        {"4x", processors}, {"1000", 64},       {"4", 0},
                        {"64", 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.setting);
        job.set_environment("KORVA_THREADS=" + row.setting);
        EXPECT_EQ(exit_status(job.run({"$RUN PEARSON", "$SETUP", "NUMBERS",
                                       "ROWV=(V2,V3,V4) BADD=MD1"})),
                  0);
        const Listing listing = job.listing();
        const std::string warning =
            message_line(msg::kThreadsSettingRefused, {row.setting.c_str(), row.taken});
        EXPECT_EQ(listing.count(warning), row.taken > 0 ? 1 : 0) << job.read("ft06.tmp");
        EXPECT_EQ(listing.find_prefix(" ***W* FLM317") >= 0, row.taken > 0);
        EXPECT_TRUE(listing.has(step_ended("PEARSON")));
    }
}

}  // namespace
}  // namespace korva::jobtest::threaded_read_job
