// RMAIN: start-up (parameter file, message database, print service, markup, unit table and
// listing), the job loop that takes each step from RDSETP and runs it through RUNPGM, the run
// log, and the clean-up. The fatal stop learns the parameter file to delete through the
// service seam.
#include "engine/jobs/main_program.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "engine/core/dd_files.h"
#include "engine/core/guarded_files.h"
#include "engine/core/host_hooks.h"
#include "engine/core/job_state.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_catalogue.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/core/run_flags.h"
#include "engine/core/run_mode.h"
#include "engine/core/text_chars.h"
#include "engine/core/unit_table.h"
#include "engine/files/fatal_stop.h"
#include "engine/files/file_manager.h"
#include "engine/files/formatted_io.h"
#include "engine/files/logical_units.h"
#include "engine/files/service_seam.h"
#include "engine/jobs/parameter_file.h"
#include "engine/jobs/program_dispatcher.h"
#include "engine/jobs/setup_interpreter.h"
#include "engine/jobs/step_refusal.h"
#include "engine/recode/recode_compiler.h"
#include "platform/clock.h"
#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/platform.h"
#include "platform/read_threads.h"

namespace korva {

namespace {

using namespace std::string_view_literals;

enum : int32_t {
    kMsgBanner = 1,
    kMsgJobSection = 3,
    kMsgStepSkipped = 4,
    kMsgStepFaulty = 5,
    kMsgRecodeSection = 6,
    kMsgProgramUnknown = 7,
    kMsgProgramSection = 8,
    kMsgProgramEnded = 9,
    kMsgProgramFailed = 10,
    kMsgJobEnded = 11,
    kMsgJobCompleted = 12,
    kMsgGuardedSetup = msg::kGuardedSetup,
    kMsgGuardedDefinitions = msg::kGuardedDefinitions,
    kMsgGuardedParameterFile = msg::kGuardedParameterFile,
    kMsgGuardedMessageDatabase = msg::kGuardedMessageDatabase,
};

constexpr int kArguments = 5;  // the main program's argument list
constexpr int kPathWidth = 255;
constexpr int32_t kParameterDeleteUnit = 21;
constexpr int32_t kCompiledRecodeUnit = 49;
constexpr int32_t kHostMode = 3;
constexpr int kSectionWidth = 132;
// The run log line: date, time, program, the two $DOC words and the title.
constexpr std::string_view kRunLogFormat = "(6I2.2,A8,2A20,A80)";
// The host's start text, passed before the job begins.
constexpr std::string_view kStartText = "Starting Interpretation of Setup ...";
const TextView kNulText("\0", 1);
const TextView kLineEnd("\n\0", 2);

using Path = FixedText<kPathWidth>;

// State of the job kept by the main program for the whole run.
struct Job {
    Path parfnm;     // the parameter file, deleted at the end
    Path defname;    // the file-definitions file
    Path setupname;  // the setup file (also the work area of $FILES lines)
    Path database;   // the message database without extension
    StepName name;   // the current step's program name
    int32_t threshold = 0;
    int32_t run_count = 0;
    int32_t rc = 0;
    int32_t highest = 0;  // the highest return code of a step: the process's exit status
    int32_t first = 1;
    int32_t saved_mode = 0;
    bool mode_changed = false;
    std::string end_text;  // message 11 or 12 for the host
};

std::string_view until_nul_trimmed(TextView t) {
    const TextView v(t.until_nul());
    return v.sub(1, v.trimmed_size()).str();
}

void take_arguments(Job& job) {
    std::array<ArgumentText, kArguments> args{};
    int32_t count = 0;
    CMDARG(count, args);
    job.parfnm.ref().assign("korparm.tmp"sv);
    job.parfnm.set(12, '\0');
    for (int32_t i = 0; i < count && i < kArguments; ++i) {
        const TextView arg(args[size_t(i)].data(), int(kArgumentLength));
        if (arg(1) != '-') continue;
        FixedText<int(kArgumentLength)> upper;
        UPCASE(arg, upper);
        // The option letter is taken in either case; the file name as it was written, since on
        // a host that tells letter cases apart the upper-cased name may be another file (which
        // the end of the run would delete).
        if (upper(2) == 'P' && upper(3) == ':') {
            job.parfnm.ref().assign(arg.sub(4, kPathWidth));
        }
    }
}

void start_up(Job& job) {
    HSTBEG();
    job.saved_mode = HSTGMD();
    if (job.saved_mode != kHostMode) {
        HSTSMD(kHostMode);
        job.mode_changed = true;
    }
    HSTCLR();
    PRTBUF.ref().assign(kStartText);
    int32_t status = 0;
    HSTTXT(7, 7, status, PRTBUF, int32_t(kStartText.size()));
    SERVICES.parameter_file = [&job] { return std::string(job.parfnm.view().until_nul()); };
    FLMINIT();

    take_arguments(job);
    const TextView file = job.parfnm;
    for (auto* path : {&SETCOM.sys_path, &SETCOM.data_path, &SETCOM.work_path, &SETCOM.temp_path})
        path->ref().fill(' ');
    GETINI("KorvaPath"sv, "SysPath"sv, "\\KORVA"sv, SETCOM.sys_path, kPathWidth, file);
    GETINI("KorvaPath"sv, "DataPath"sv, "\\KORVA\\DATA"sv, SETCOM.data_path, kPathWidth, file);
    GETINI("KorvaPath"sv, "WorkPath"sv, "\\KORVA\\WORK"sv, SETCOM.work_path, kPathWidth, file);
    GETINI("KorvaPath"sv, "TempPath"sv, "\\KORVA\\TEMP"sv, SETCOM.temp_path, kPathWidth, file);
    GETINI("KorvaFiles"sv, "KorvaDef"sv, TextView("KORVA.DEF\0", 10), job.defname, kPathWidth,
           file);
    GETINI("KorvaFiles"sv, "Setup"sv, TextView("$$$\0", 4), job.setupname, kPathWidth, file);
    job.database.ref().fill(' ');
    GETINI("KorvaFiles"sv, "OrcaDb"sv, SETCOM.sys_path, job.database, kPathWidth, file);
    MSGOPN(job.database);
    guard_run_file(job.parfnm, kMsgGuardedParameterFile);
    for (std::string_view extension : {".MST"sv, ".XRF"sv}) {
        std::string name(until_nul_trimmed(job.database));
        guard_run_file(name + std::string(extension), kMsgGuardedMessageDatabase);
    }

    DATDAY(SETCOM.year, SETCOM.month, SETCOM.day);
    SETCOM.copy_unit = kCopyUnit;
    SETCOM.banner.ref().assign(message_text(kMsgBanner));
    UINIT();
    PAGINI();
    SETHDR(kNulText);
    TAGINI();
    SETCOM.results_unit = kResultsUnit;
    FILINI(job.defname, 0);
    guard_run_file(job.defname, kMsgGuardedDefinitions);
    if (job.setupname.str().substr(0, 3) != "$$$") guard_run_file(job.setupname, kMsgGuardedSetup);
    install_output_refusal();
    UOPEN(kResultsUnit, 'W', 'F');
    int32_t tag = 0;
    int32_t parent = 0;
    TAGNEW(1, tag, parent);
    SECOUT(tag, 1, 0, message_text(kMsgJobSection), 2, 6);
    TAGLEV(2);
}

// A catalogue format applied to items into PRTBUF.
void format_print_line(int32_t number, std::initializer_list<FormatValue> items) {
    write_text(std::span<char>(PRTBUF.data(), PRTBUF.size()), message_format(number), items);
}

void error_block_format(int32_t level, int32_t number,
                        std::initializer_list<FormatValue> items = {}) {
    EBEGIN(level);
    format_print_line(number, items);
    PRTLIN(PRTBUF);
    EEND();
}

void section(int32_t number) {
    int32_t tag = 0;
    int32_t parent = 0;
    TAGNEW(3, tag, parent);
    FixedText<kSectionWidth> line;
    int32_t length = 0;
    SECLIN(tag, 3, parent, message_text(number), 0, 0, line, length);
    write_listing_record(line.view().sub(1, length));
}

// A thread count the readers cannot take as it is set is said once, at the top of the run.
void warn_of_threads_setting() {
    if (const std::optional<std::string> set = refused_threads_setting())
        error_block_format(1, msg::kThreadsSettingRefused,
                           {FormatValue(std::string_view(*set)), int32_t(read_threads())});
}

std::string_view program_name8(const Job& job) { return job.name.view().sub(1, 8).str(); }

void write_run_log(const Job& job) {
    int32_t unit = 0;
    FileName file;
    int32_t reclen = 0;
    ALLUN("DOC"sv, unit, file, reclen, 0);
    // A name that ends at once (NUL and blanks) means no run log is kept.
    if (file(1) == '\0' && file(2) == ' ' && file(3) == ' ') {
        FREUNT(unit);
        return;
    }
    UnitSpec spec;
    spec.action = UnitAction::Write;
    spec.status = UnitStatus::Unknown;
    spec.append = true;
    PLATFORM.units.open(unit, until_nul_trimmed(file), spec);
    int16_t hour = 0, minute = 0, second = 0, hundredths = 0;
    TIMDAY(hour, minute, second, hundredths);
    write_unit(unit, kRunLogFormat,
               {int16_t(SETCOM.year % 100), SETCOM.month, SETCOM.day, hour, minute, second,
                FormatValue(program_name8(job)), FormatValue(SETCOM.doc_word1.str()),
                FormatValue(SETCOM.doc_word2.str()), FormatValue(SETCOM.setup_title.str())});
    PLATFORM.units.close(unit, false);
    FREUNT(unit);
}

void run_step(Job& job, int32_t index) {
    section(kMsgProgramSection);
    const int32_t result = RUNPGM(job.name, index, job.run_count, job.rc);
    TAGLEV(2);
    const std::initializer_list<FormatValue> items = {FormatValue(program_name8(job)),
                                                      FormatValue(kLineEnd.str())};
    if (result != 0) {
        error_block_format(2, kMsgProgramFailed, items);
        return;
    }
    format_print_line(kMsgProgramEnded, items);
    SPACE(1);
    PRTLIN(PRTBUF);
    write_run_log(job);
}

void delete_unit(int32_t unit, char form) {
    UOPEN(unit, 'W', form);
    UCLOSE(unit, 'D');
}

// One step; false when the job ends.
bool job_step(Job& job, DdfcbRecord& setup, SetupLine& line) {
    int32_t recflag = 0;
    int32_t compile = 0;
    end_step_guards();
    // Only a step whose program runs reports the $FILES names it did not open.
    take_unused_step_names();
    RUNFLG.recode_active = 0;
    UOPEN(kCopyUnit, 'W', 'S');
    SETCOM.copy_flag = true;
    const int32_t result = RDSETP(job.name, recflag, job.first, job.threshold, kRecodeUnit,
                                  job.setupname, job.defname, setup, line);
    SETCOM.copy_flag = false;
    UCLOSE(kCopyUnit, 'D');
    if (result == 1) return false;
    if (job.name.view().trimmed_size() == 0) {
        if (job.run_count > 0) {
            job.rc = 0;
            job.end_text = message_text(kMsgJobCompleted);
        } else {
            // The setup ended before a program ran (an empty setup, or one without a $RUN):
            // the job did nothing it was asked to, which its caller must learn.
            job.highest = kStepFailed;
        }
        return false;
    }
    if (job.threshold > 0 && job.rc > job.threshold) {
        error_block_format(1, kMsgStepSkipped);
        return true;
    }
    if (job.threshold < 0) {
        error_block_format(1, kMsgStepFaulty);
        job.highest = kStepFailed;
        return true;
    }
    if (recflag != 0) {
        section(kMsgRecodeSection);
        recflag = 1;
        RUNFLG.recode_active = 1;
        UOPEN(kRecodeUnit, 'R', 'S');
        int32_t first_word = 0;
        int32_t length = 0;
        RECOMP(first_word, length, recflag, compile, kRecodeUnit);
        UCLOSE(kRecodeUnit, 'K');
        if (compile > 8) {
            job.rc = job.highest = kStepFailed;
            return true;
        }
    }
    // The whole name is looked up: a name longer than the table's 8 characters matches none.
    const int32_t index = FNDNAM(program_names(), kProgramCount, job.name, kProgramNameWidth);
    if (index == 0) {
        if (until_nul_trimmed(job.name) != "IEFBR14") {
            error_block_format(2, kMsgProgramUnknown, {FormatValue(program_name8(job))});
            console_line(PRTBUF.view().sub(1, PRTBUF.view().trimmed_size()).str());
            job.highest = kStepFailed;
        }
        return false;
    }
    run_step(job, index);
    // A step that failed may have stopped before its files: only one that ended normally
    // names what it did not open.
    for (const DdName& name : take_unused_step_names()) {
        if (job.rc != 0) continue;
        const std::string_view text = name.str();
        error_block_format(1, msg::kFilesNameUnused,
                           {FormatValue(text.substr(0, TextView(text).trimmed_size()))});
    }
    job.highest = std::max(job.highest, job.rc);
    // The compiled program serves every opening of the step's dataset and ends with the step.
    if (recflag != 0) delete_unit(kCompiledRecodeUnit, 'U');
    return true;
}

void clean_up(Job& job) {
    for (int32_t unit : {kInlineDictUnit, kInlineDataUnit, kRecodeUnit, kStatementUnit})
        delete_unit(unit, 'F');
    delete_unit(kCompiledRecodeUnit, 'U');
    if (job.end_text.empty()) job.end_text = message_text(kMsgJobEnded);
    int32_t status = 0;
    const std::string host = job.end_text + std::string(1, '\0');
    HSTTXT(10, 17, status, host, int32_t(host.size()));
    if (job.rc != 0) {
        const std::string ended = message_text(kMsgJobEnded);
        HSTTXT(22, 50, status, ended, int32_t(ended.size()));
    }
    if (job.mode_changed) HSTSMD(job.saved_mode);
    UnitSpec spec;
    spec.action = UnitAction::Read;
    spec.status = UnitStatus::Old;
    if (PLATFORM.units.connect(kParameterDeleteUnit, until_nul_trimmed(job.parfnm), spec) == 0)
        PLATFORM.units.close(kParameterDeleteUnit, true);
}

int32_t run_job(Job& job) {
    start_up(job);
    warn_of_threads_setting();
    if (job.setupname.str().substr(0, 3) != "$$$") {
        // No record length: the setup is read as lines of up to 255 characters, the longest
        // the interpreter takes; a length of 80 here would cut every longer line at 80.
        int32_t reclen = 0;
        int32_t ierr = 0;
        DEFDD("SETUP"sv, job.setupname, reclen, 1, ierr);
        RUNMOD.sormer_mode = 0;
        DdfcbRecord setup;
        SetupLine line;
        while (job_step(job, setup, line)) {
        }
    }
    if (job.end_text.empty()) job.rc = 1;
    clean_up(job);
    return std::clamp(job.highest, 0, kStepFailed);
}

}  // namespace

int32_t RMAIN() {
    Job job;
    // A failure outside any step ends the run as a fatal error does: said, the parameter file
    // deleted, status 16.
    try {
        return run_job(job);
    } catch (const std::exception& failure) {
        fatal_report(msg::kRunFailedInside, {FormatValue(failure_description(failure))});
    }
}

}  // namespace korva
