// Program dispatcher: the constant program table, RUNPGM and the run-mode hooks. The table is
// the one place where program names meet their entry routines.
#include "engine/jobs/program_dispatcher.h"

#include <memory>
#include <new>
#include <string_view>
#include <variant>

#include "engine/core/guarded_files.h"
#include "engine/core/host_hooks.h"
#include "engine/core/message_lines.h"
#include "engine/core/print_service.h"
#include "engine/core/run_flags.h"
#include "engine/core/workspace_allocator.h"
#include "engine/files/formatted_io.h"
#include "engine/files/logical_units.h"
#include "engine/jobs/setup_interpreter.h"
#include "engine/jobs/step_outputs.h"
#include "engine/jobs/step_refusal.h"
#include "engine/programs/program_entries.h"
#include "platform/console.h"
#include "platform/platform.h"

namespace korva {

using namespace std::string_view_literals;

namespace {

using WorkEntry = void (*)(Workspace&, int32_t&);
using PlainEntry = void (*)(int32_t&);
using Entry = std::variant<std::monostate, WorkEntry, PlainEntry>;

enum class Before { kPrepgm, kNoop, kNothing };

struct Program {
    std::string_view name;
    Entry entry;
    Before before = Before::kPrepgm;
    bool run_mode = false;  // the case reader runs in run mode (TRANS, IMPEX)
};

// The program table in index order; GTEST and the blank entry call no routine.
constexpr Program kPrograms[kProgramCount] = {
    {"GTEST", {}},
    {"ONEWAY", ONEWAY},
    {"MANOVA", MANOVA},
    {"RANK", RANK},
    {"LIST", LIST},
    {"TABLES", TABLES},
    {"MERGE", MERGE},
    {"TRANS", TRANS, Before::kPrepgm, true},
    {"AGGREG", AGGREG},
    {"BUILD", BUILD},
    {"SUBSET", SUBSET},
    {"CHECK", CHECK},
    {"CORRECT", CORRECT},
    {"IMPEX", IMPEX, Before::kPrepgm, true},
    {"PEARSON", PEARSON},
    {"REGRESSN", REGRESSN},
    {"SORMER", SORMER},
    {"", {}, Before::kNoop},
    {"MERCHECK", MERCHECK, Before::kNoop},
    {"SCAT", SCAT},
    {"REVOV", REVOV},
    {"MCA", MCA},
    {"DADIVU", DADIVU, Before::kNoop},
    {"CONFIG", CONFIG, Before::kNoop},
    {"QUANTILE", QUANTILE},
    {"FACTOR", FACTOR},
    {"RIVOVA", RIVOVA},
    {"ZOVURUZ", ZOVURUZ},
    {"CONCHECK", CONCHECK},
    {"COPY", COPY, Before::kNothing},
    {"DAZIVIVU", DAZIVIVU},
    {"VIZODU", VIZODU},
};

constexpr std::array<char, kProgramCount * kProgramNameWidth> build_names() {
    std::array<char, kProgramCount * kProgramNameWidth> names{};
    for (int i = 0; i < kProgramCount; ++i) {
        for (int c = 0; c < kProgramNameWidth; ++c) {
            const std::string_view n = kPrograms[i].name;
            names[i * kProgramNameWidth + c] = c < int(n.size()) ? n[c] : ' ';
        }
    }
    return names;
}

constexpr std::array<char, kProgramCount* kProgramNameWidth> kProgramNames = build_names();

enum : int32_t {
    kMsgNoWorkspace = 13,
    kMsgHostProgramLine = 14,
};
constexpr int32_t kWorkspacePages = 5;
constexpr int32_t kHostLineWidth = 79;
constexpr char kHostRule = char(196);  // the host's horizontal-rule character

// The two program-run lines a host may show; the hooks ignore them, they are built as a host
// would receive them.
void host_lines(TextView name, int32_t run_count) {
    PRTBUF.ref().fill(' ');
    for (int c = 1; c <= 80; ++c) PRTBUF.set(c, kHostRule);
    std::string label = " Print=" + PLATFORM.units.name(kResultsUnit).substr(0, 80);
    // A long listing name keeps its end, the part a reader needs, inside the line.
    if (label.size() > size_t(kHostLineWidth)) label.erase(0, label.size() - kHostLineWidth);
    PRTBUF.ref().sub(kHostLineWidth - int(label.size()) + 1, int(label.size())).assign(label);
    int32_t status = 0;
    HSTTXT(24, 1, status, PRTBUF.view().sub(1, kHostLineWidth), kHostLineWidth);
    write_text(std::span<char>(PRTBUF.data(), PRTBUF.size()), message_format(kMsgHostProgramLine),
               {FormatValue(name.sub(1, kProgramNameWidth).str()), FormatValue(run_count)});
    HSTTXT(25, 1, status, PRTBUF.view().sub(1, kHostLineWidth), kHostLineWidth);
}

void call_program(const Program& p, Workspace& w, int32_t& rc) {
    switch (p.before) {
        case Before::kPrepgm:
            PREPGM();
            break;
        case Before::kNoop:
            NOOP();
            break;
        case Before::kNothing:
            break;
    }
    if (p.run_mode) SETMOD(-1);
    if (const auto* e = std::get_if<WorkEntry>(&p.entry)) (*e)(w, rc);
    if (const auto* e = std::get_if<PlainEntry>(&p.entry)) (*e)(rc);
}

}  // namespace

TextView program_names() { return TextView(kProgramNames.data(), int(kProgramNames.size())); }

int32_t FNDNAM(TextView list, int32_t n, TextView name, int32_t w) {
    if (w <= 0) return 0;
    for (int32_t i = 1; i <= n; ++i) {
        const TextView entry = list.sub((i - 1) * w + 1, w);
        bool equal = true;
        const int32_t len = std::max(w, name.size());
        for (int32_t c = 1; c <= len && equal; ++c) equal = entry(c) == name(c);
        if (equal) return i;
    }
    return 0;
}

void PREPGM() {}
void NOOP() {}

int32_t RUNPGM(TextView name, int32_t index, int32_t& run_count, int32_t& rc) {
    std::unique_ptr<Workspace> w;
    try {
        w = std::make_unique<Workspace>();
    } catch (const std::bad_alloc&) {
        print_message(kMsgNoWorkspace, {FormatValue(int32_t(1))});
        console_line(PRTBUF.view().sub(1, PRTBUF.view().trimmed_size()).str());
        rc = kStepFailed;
        PAGOPT(true);
        SETMOD(0);
        return rc;
    }
    WSFREE(-kWorkspacePages);
    UOPEN(kStatementUnit, 'R', 'S');
    LSTINI();
    ++run_count;
    HSTRUN();
    host_lines(name, run_count);
    RUNFLG.first_open = -1;
    SETMOD(0);
    // The step's usual input dataset is protected before the program opens anything: a work
    // unit opened first must not empty the dictionary the program reads next.
    start_program_guards();
    guard_step_input(std::string_view("DICTIN"));
    stage_step_outputs();
    // The one place a program's failure becomes the step's return code.
    if (index >= 1 && index <= kProgramCount)
        run_refusable([&] { call_program(kPrograms[index - 1], *w, rc); }, rc);
    w.reset();
    if (name.sub(1, 4).str() == "SORM") {
        if (RUNMOD.sormer_mode > 0) {
            NOOP();
            // The pending sort is the step's own: a refused output ends it as it ends a program.
            run_refusable([&] { SRTRUN(rc); }, rc);
        }
        RUNMOD.sormer_mode = -1;
    }
    name_step_outputs(rc);
    keep_step_outputs(run_count);
    end_step_guards();
    // Every run leaves unit 1 closed, whatever the program did with it: the next step's
    // setup reading opens it again.
    bool open = false;
    UISOPN(kStatementUnit, open);
    if (open) UCLOSE(kStatementUnit, 'K');
    PAGOPT(true);
    SETMOD(0);
    return rc;
}

}  // namespace korva
