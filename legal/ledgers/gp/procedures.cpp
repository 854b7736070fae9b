/*
 * Gives each exporter version an entry point without arguments and registers it under its name.
 * The entry points pass their version to run_exporter, which builds a fresh exporter for the call,
 * so runs share no exporter object. Two of them return the result text to a direct caller. Called
 * by name, those two go through wrappers that split the text and show it, since the registered
 * functions return nothing.
 */
#include "legal/ledgers/gp/procedures.h"

#include "common/trace.h"
#include "legal/ledgers/frame.h"
#include "legal/ledgers/gp/exporter.h"
#include "legal/ledgers/gp/profile.h"
#include "runtime/callbyname.h"
#include "runtime/errors.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/ui.h"

namespace gp {

std::string run_exporter(Version v) {
    ExportadorGP exporter(v);
    const std::string result = exporter.run();
    // The version's own settings decide whether the text is handed on; otherwise the caller gets
    // an empty string.
    return exporter.p.returns_text ? result : std::string();
}

void show_returned_text(const std::string& result, std::string& message, std::string& state) {
    ledgers::split_result(result, message, state);
    // On a web host the result goes to the trace instead of a notice on screen.
    if (is_web_host()) {
        rt::append_trace_line(message + " " + state);
    } else {
        rt::notice(message, state, rt::Icon::Exclamation);
    }
}

}  // namespace gp

void SRCEXPGP8() {
    gp::run_exporter(gp::Version::V8);
}
void SRCEXPGP9() {
    gp::run_exporter(gp::Version::V9);
}
void SRCEXPGP10() {
    gp::run_exporter(gp::Version::V10);
}
std::string SRCEXPGP10A() {
    return gp::run_exporter(gp::Version::V10A);
}
void SRCEXPGP10B() {
    gp::run_exporter(gp::Version::V10B);
}
std::string SRCEXPGP10_R2() {
    return gp::run_exporter(gp::Version::V10R2);
}
void SRCEXPGP13() {
    gp::run_exporter(gp::Version::V13);
}
void SRCEXPGP18() {
    gp::run_exporter(gp::Version::V18);
}

namespace {

// Called by name, the versions that return a text have it shown as their caller shows it.
void by_name_10a() {
    std::string message, state;
    gp::show_returned_text(SRCEXPGP10A(), message, state);
}
void by_name_10r2() {
    std::string message, state;
    gp::show_returned_text(SRCEXPGP10_R2(), message, state);
}

// The constant exists for its initialiser, which registers the names during static initialisation.
const bool registered = [] {
    rt::register_procedure("SRCEXPGP8", &SRCEXPGP8);
    rt::register_procedure("SRCEXPGP9", &SRCEXPGP9);
    rt::register_procedure("SRCEXPGP10", &SRCEXPGP10);
    rt::register_procedure("SRCEXPGP10A", &by_name_10a);
    rt::register_procedure("SRCEXPGP10B", &SRCEXPGP10B);
    rt::register_procedure("SRCEXPGP10_R2", &by_name_10r2);
    rt::register_procedure("SRCEXPGP13", &SRCEXPGP13);
    rt::register_procedure("SRCEXPGP18", &SRCEXPGP18);
    return true;
}();

}  // namespace
