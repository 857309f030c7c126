#pragma once

#include <cstdio>
#include <exception>

namespace morvik {

// Handlers catch their failures and report them as one line on the diagnostic output (stdout).
inline void printDiagnostic(const char* where, const char* what) {
    std::fprintf(stdout, "%s: %s\n", where, what);
    std::fflush(stdout);
}

// Runs one handler body; a failure is reported and the caller goes on.
template <typename Body> void runReportingFailures(const char* where, Body&& body) {
    try {
        body();
    } catch (const std::exception& failure) {
        printDiagnostic(where, failure.what());
    } catch (...) {
        printDiagnostic(where, "unknown failure");
    }
}

} // namespace morvik
