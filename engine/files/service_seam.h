// The services that the file manager, the logical units and the fatal stop call upward:
// catalogue texts, the print service and whether its listing is open, the unit table, the host hook, the parameter file name
// and the end of a refused step. They sit behind one record so those services can be plugged in
// as they land and so tests can record which message numbers were printed. Written by: main,
// the step refusal, tests.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace korva {

struct ServiceSeamRecord {
    ServiceSeamRecord();

    // Catalogue message n as a line (MSGTXT): its text; empty when the message is absent.
    std::function<std::string(int n)> message_text;
    // Catalogue message n as a format text (MSGFMT); "(1X)" when the message is absent.
    std::function<std::string(int n)> message_format;
    // Prints one listing line whose column 1 is carriage control (PRTLIN).
    std::function<void(std::string_view line)> print_line;
    // Whether print_line reaches a results listing: before one is open, everything goes to the
    // console.
    std::function<bool()> listing_open;
    // Prints text1 + text2 in pieces of 100 characters on unit 0 (console) or 6 (PRTLNG).
    std::function<void(std::string_view text1, std::string_view text2, int unit)> print_long;
    // Passes the current catalogue text to the host's status hook (HSTMSG).
    std::function<void(std::string_view text)> host_message;
    // Allocates unit 1-50 in the unit table and gives its file name (UNTPTH); use mode 0 for
    // writing, 1 for reading. Blank or empty when the table has none.
    std::function<std::string(int unit, int use_mode)> unit_path;
    // Marks a unit free in the unit table (FREUNT).
    std::function<void(int unit)> free_unit;
    // The parameter file the run was started with (PARFNM); empty when there is none.
    std::function<std::string()> parameter_file;
    // Ends the running program's step after a refusal its caller has printed (handed down by
    // the step refusal while a program runs); outside a program it returns and the caller's
    // fatal stop follows.
    std::function<void()> refuse_step;
    // Whether a file the running step created (a host path) is one of its outputs, which a stop
    // before the step's end removes; the others are its work files, left for a look.
    std::function<bool(const std::string& path)> step_output;
};

extern ServiceSeamRecord SERVICES;

// Puts the standalone services back into SERVICES (used at start and by tests).
void reset_services();

}  // namespace korva
